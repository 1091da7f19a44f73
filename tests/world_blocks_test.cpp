// Stage blocks at run time: range and activity, and each gameplay type's
// behaviour and reaction (barrel, bell, containers, turret, spring, hazard).
#include "action/blocks.h"

#include "action/items.h"
#include "platform/constants.h"
#include "tests/world_fixture.h"

#include <cmath>

namespace {

class WorldBlocks : public WorldTest {
protected:
    static Block& make(int i, int type, double x, double y, int collidable, int hp) {
        Block& b = block[i];
        clear_block(b);
        b.state = 1;
        b.type = type;
        b.stage_x = x;
        b.x = x;
        b.y = y;
        b.collidable = collidable;
        b.hp = hp;
        b.hp_reset = hp;
        if (gl.block_num < i + 1) gl.block_num = i + 1;
        return b;
    }
    static int active_shots() {
        int n = 0;
        for (const Shot& s : shot) n += s.active == 1;
        return n;
    }
    static int effects_of(int kind) {
        int n = 0;
        for (const Effect& e : effect) n += e.active == 1 && e.kind == kind;
        return n;
    }
};

TEST_F(WorldBlocks, RangeDecidesActivityAndTheScrollWakesEverything) {
    scroll_pos = 100;
    make(0, 3, 150, 100, 1, 5);    // screen x 50: active
    make(1, 3, 760, 100, 1, 5);    // screen x 660: out for a collidable block
    make(2, 100, 760, 100, 0, 0);  // ... but a decoration is drawn up to 790
    make(3, 3, 100, 100, 1, 5);    // screen x 0: not strictly inside
    block[4].state = 3;            // spent blocks keep their state
    block[4].stage_x = 300;
    block_main();
    EXPECT_EQ(block[0].x, 50);
    EXPECT_EQ(block[0].state, 1);
    EXPECT_EQ(block[1].state, 2);
    EXPECT_EQ(block[2].state, 1);
    EXPECT_EQ(block[3].state, 2);
    EXPECT_EQ(block[4].state, 3);
    EXPECT_EQ(block[4].x, 200);
    stage_moving = 1;
    block_main();
    EXPECT_EQ(block[1].state, 1);
    EXPECT_EQ(block[3].state, 1);
    EXPECT_EQ(block[4].state, 3);
    EXPECT_EQ(block[0].cnt, 2);
    EXPECT_EQ(block[1].cnt, 1);   // only active frames count
}

TEST_F(WorldBlocks, BarrelExplodesAfterFiveShotsOrOneComboHit) {
    Block& b = make(0, 3, 200, 150, 1, 5);
    for (int n = 0; n < 4; ++n) block_hit(0, 0);
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(active_shots(), 0);
    block_hit(0, 0);
    EXPECT_EQ(b.state, 3);
    ASSERT_EQ(active_shots(), 1);
    EXPECT_EQ(shot[0].behaviour, 19);
    EXPECT_EQ(shot[0].radius, 120);
    EXPECT_EQ(shot[0].power, 10000);
    EXPECT_EQ(shot[0].burst, 1);
    EXPECT_EQ(shot[0].pierce, 1);
    EXPECT_EQ(shot[0].x, 200);
    EXPECT_EQ(se_request[25], 1);
    ASSERT_EQ(effects_of(8), 1);
    EXPECT_EQ(effect[0].follow_x, &b.x);

    Block& c = make(1, 3, 300, 150, 1, 5);
    block_hit(-1, 1);   // the combo takes every hit point at once
    EXPECT_EQ(c.state, 3);
}

TEST_F(WorldBlocks, BellRingsOnceReadyClearsBulletsAndRechargesAfter400Frames) {
    Block& b = make(0, 4, 200, 150, 1, 5);
    BulletGroup& plain = bullet_group[2];
    plain.state = 1;
    for (int i = 0; i < 3; ++i) {
        plain.bullet[i].active = 1;
        plain.bullet[i].x = 100 + i;
        plain.bullet[i].y = 50;
    }
    BulletGroup& body = bullet_group[5];
    body.state = 1;
    body.bullet[0].active = 1;
    body.bullet[0].hit_state = 1;   // a body bullet: the bell leaves its group alone
    for (int n = 0; n < 4; ++n) block_hit(0, 0);
    EXPECT_EQ(plain.bullet[0].active, 1);
    block_hit(0, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plain.bullet[i].active, 0);
    EXPECT_EQ(body.bullet[0].active, 1);
    EXPECT_EQ(effects_of(28), 3);
    EXPECT_EQ(battle.bullets_broken, 3);
    EXPECT_EQ(battle.items_dropped, 3);   // each broken bullet leaves a shard
    EXPECT_EQ(item[0].kind, 6);
    EXPECT_EQ(shake.active, 1);
    EXPECT_EQ(shake.duration, 30);
    EXPECT_EQ(shake.amplitude, 3);
    EXPECT_EQ(se_request[32], 1);
    EXPECT_EQ(b.frame, 1);

    // Ringing and recharging: hits take no hit points.
    block_hit(0, 0);
    EXPECT_EQ(b.hp, 0);
    for (int f = 1; f <= 10; ++f) block_main();
    EXPECT_EQ(b.frame, 2);
    block_hit(-1, 0);
    EXPECT_EQ(b.hp, 0);
    while (b.cnt < 400) block_main();
    EXPECT_EQ(b.frame, 2);
    block_main();   // the 401st active frame: ready again
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.hp, 5);
}

TEST_F(WorldBlocks, ContainersLeaveAPickupByHealthAndBombsThenBreakAway) {
    struct Case {
        int type;
        double hp;
        int bombs;
        int kind;
    };
    const Case cases[] = {
        {50, 600, 2, 0},    // below two thirds of 1000: heal
        {50, 700, 2, 1},    // bomb while fewer than 3
        {50, 1000, 3, 3},   // tension-up
        {51, 100, 0, 4},    // the other container always gives the weapon
    };
    for (const Case& c : cases) {
        clear_world();
        player.hp_max = 1000;
        player.hp = c.hp;
        player.bombs = c.bombs;
        Block& b = make(0, c.type, 250, 120, 1, 5);
        b.stage_x = 350;   // the pickup is placed in stage coordinates
        for (int n = 0; n < 5; ++n) block_hit(3, 0);
        EXPECT_EQ(pickup[0].active, 1) << c.type << " " << c.hp;
        EXPECT_EQ(pickup[0].kind, c.kind) << c.type << " " << c.hp;
        EXPECT_EQ(pickup[0].x, 350);
        EXPECT_EQ(pickup[0].y, 120);
        EXPECT_EQ(b.collidable, 0);
        EXPECT_EQ(b.frame, 6);
        EXPECT_EQ(se_request[31], 1);
    }
    // The breaking frames 6..9, then the block is gone.
    scroll_pos = 100;
    for (int f = 1; f <= 31; ++f) {
        block_main();
        ASSERT_EQ(block[0].frame, f / 8 + 6) << f;
        ASSERT_EQ(block[0].state, 1);
    }
    block_main();
    EXPECT_EQ(block[0].state, 0);
}

TEST_F(WorldBlocks, TurretWakesWhenThePlayerIsAwayFiresAndWearsDown) {
    player.x = 230;   // 30 px from the turret
    player.y = 200;
    Block& b = make(0, 5, 200, 200, 0, 10);
    for (int f = 0; f < 520; ++f) block_main();
    EXPECT_EQ(b.collidable, 0);   // the player stayed near
    player.x = 320;
    block_main();
    EXPECT_EQ(b.collidable, 1);
    EXPECT_EQ(b.cnt, 0);
    for (int n = 0; n < 10; ++n) block_wear(0);   // unfolding: no wear
    EXPECT_EQ(b.hp, 10);
    int volleys = 0;
    for (int f = 1; f <= 100; ++f) {
        block_main();
        if (active_shots() > 0) {
            ++volleys;
            EXPECT_EQ(active_shots(), 4);
            EXPECT_EQ(b.cnt % 20, 0);
            EXPECT_EQ(shot[1].angle, PI / 2);
            EXPECT_EQ(shot[1].x, 200 + 20 * std::sin(PI / 2));
            EXPECT_EQ(shot[1].y, 200 - 20 * std::cos(PI / 2) - 5);   // odd shots sit 5 px higher
            for (Shot& s : shot) clear_shot(s);
        }
    }
    EXPECT_EQ(b.frame, 5);
    EXPECT_EQ(volleys, 3);   // counts 60, 80, 100
    stage_moving = 1;        // scrolling: it counts but does not fire
    for (int f = 0; f < 40; ++f) block_main();
    EXPECT_EQ(active_shots(), 0);
    stage_moving = 0;
    for (int n = 0; n < 9; ++n) block_wear(0);
    EXPECT_EQ(b.frame, 5);
    block_wear(0);
    EXPECT_EQ(b.frame, 6);
    for (int f = 0; f < 60; ++f) block_main();
    EXPECT_EQ(active_shots(), 0);
}

TEST_F(WorldBlocks, SpringPlacesItsHealAndHazardBurnsAllButTheComputerPlayer) {
    scroll_pos = 40;
    make(0, 60, 300, 150, 0, 0);
    block_main();
    ASSERT_EQ(pickup[0].active, 1);
    EXPECT_EQ(pickup[0].kind, 5);
    EXPECT_EQ(pickup[0].x, 300);
    EXPECT_EQ(pickup[0].no_shadow, 1);
    EXPECT_EQ(pickup[0].block, 0);
    block_main();
    EXPECT_EQ(pickup[1].active, 0);   // only on the first active frame

    clear_world();
    make(0, 61, 300, 150, 0, 0);
    player.hp = 50;
    player.x = 300;
    player.y = 130 + 29;   // 29 px below (x, y - 20)
    block_main();
    block_main();
    EXPECT_EQ(player.hp, 48);
    EXPECT_EQ(se_request[4], 1);
    player.y = 130 + 30;   // exactly 30 px: out of reach
    block_main();
    EXPECT_EQ(player.hp, 48);
    player.y = 130;
    player.chara = 8;
    block_main();
    EXPECT_EQ(player.hp, 48);
}

}  // namespace
