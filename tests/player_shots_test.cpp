// Player shots: the allocator, the mover's behaviour codes, homing and lasers,
// bombs, the dash start and the heal pool.
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PlayerShots = PlayerWorld;

// Calls the shot, bomb, dash and healing functions directly, without a whole player frame, and
// checks the records they change. Shots are claimed through shot_alloc(), which clears the slot,
// so whatever is not filled in here, such as cnt, frame and trail_max, starts at 0 and is set by
// the test before shot_move() advances a frame. A free slot is required, because the allocator's
// -1 would be used as an index.
int new_shot(double x, double y, double angle, double speed, int behaviour) {
    const int i = shot_alloc();
    Shot& s = shot[i];
    s.active = 1;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.speed = speed;
    s.behaviour = behaviour;
    return i;
}

}  // namespace

TEST_F(PlayerShots, AllocatorTakesTheFirstFreeSlotAndCountsIt) {
    shot[0].active = 1;
    shot[2].active = 1;
    shot[1].power = 99;   // stale bytes in a free slot are cleared
    EXPECT_EQ(shot_alloc(), 1);
    EXPECT_EQ(shot[1].power, 0);
    EXPECT_EQ(battle.shots_fired, 1);
    for (Shot& s : shot) s.active = 1;
    EXPECT_EQ(shot_alloc(), -1);
    // A refused shot is not counted as fired.
    EXPECT_EQ(battle.shots_fired, 1);
}

TEST_F(PlayerShots, AttributesFromTheEquipment) {
    struct Case {
        int chara, s0;
        int behaviour, pierce, stagger, graphic, frame;
    };
    // The frame column equals chara in each row. Item 1 gives chara 0 behaviour 1 but leaves chara
    // 5 at 0, while chara 1 pierces without an item, as chara 0 does with item 16.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 1, 0},  {5, 1, 0, 0, 0, 0, 5}, {0, 16, 0, 1, 0, 2, 0},
        {0, 2, 0, 0, 1, 3, 0},  {0, 4, 0, 0, 0, 4, 0},  {1, 0, 0, 1, 0, 2, 1},
    };
    for (const Case& k : cases) {
        reset_player_world();
        player.chara = k.chara;
        player.shot_power = 33;
        progress.equip[k.chara][0] = k.s0;
        progress.item_flag[k.s0] = 1;
        const int i = shot_alloc();
        shot_set_attributes(i);
        EXPECT_EQ(shot[i].behaviour, k.behaviour) << k.chara << "/" << k.s0;
        EXPECT_EQ(shot[i].pierce, k.pierce);
        EXPECT_EQ(shot[i].stagger, k.stagger);
        EXPECT_EQ(shot[i].graphic, k.graphic);
        EXPECT_EQ(shot[i].frame, k.frame);
        EXPECT_EQ(shot[i].power, 33);
    }
}

TEST_F(PlayerShots, HomingTurnsOnceWithinRangeAndFortyFiveDegrees) {
    struct Case {
        double ex, ey;
        bool in_range, turns;
    };
    // A shot flying right from (100, 100) at frame 3; a target in range makes it
    // step twice this frame, and turns it only within 45 degrees of its heading.
    const Case cases[] = {{200, 130, true, true}, {300, 100, false, false}, {100, 200, true, false}};
    // The first target starts about 17 degrees off the heading, the second is dead ahead but 200
    // px away, and the third is 100 px away at 90 degrees, so it earns the extra step without a
    // turn.
    for (const Case& k : cases) {
        reset_player_world();
        enemy[0].active = 1;
        enemy[0].x = k.ex;
        enemy[0].y = k.ey;
        const int i = new_shot(100, 100, PI / 2, 10, 1);
        shot[i].cnt = 3;
        shot_move();
        SCOPED_TRACE(k.ey);
        if (k.turns) {
            EXPECT_NE(shot[i].angle, PI / 2);
            // The first step keeps the old heading and ends at 110; only the second follows the
            // new angle.
            EXPECT_NEAR(shot[i].x, 110 + std::sin(shot[i].angle) * 10, 1e-9);
            const double turned = shot[i].angle;
            shot_move();
            EXPECT_EQ(shot[i].angle, turned);   // never turns again
        } else {
            EXPECT_EQ(shot[i].angle, PI / 2);
            EXPECT_DOUBLE_EQ(shot[i].x, k.in_range ? 120 : 110);
        }
    }
}

TEST_F(PlayerShots, LaserWithoutTargetFliesStraightAndFillsItsRibbon) {
    const int i = new_shot(100, 100, PI / 2, 8, 11);
    shot[i].trail_max = 4;
    for (int n = 0; n < 10; ++n) shot_move();
    EXPECT_DOUBLE_EQ(shot[i].x, 180);
    EXPECT_EQ(shot[i].trail_count, 4);
    EXPECT_EQ(shot[i].cnt, 10);
    // The ribbon points back along the step, 6 px to each side.
    const TrailPoint& p = shot[i].trail[0];
    // This heading does not share the shots' clockwise-from-up angles, where PI points down: it is
    // atan2(0, -8), a step back to the left.
    EXPECT_NEAR(p.heading, PI, 1e-12);
    EXPECT_NEAR(p.left_y - p.right_y, 12, 1e-9);

    // With an enemy picked on frame 1 the laser bends toward it.
    reset_player_world();
    enemy[0].active = 1;
    enemy[0].x = 300;
    enemy[0].y = 300;
    const int j = new_shot(100, 100, PI / 2, 8, 11);
    shot[j].trail_max = 32;
    shot[j].cnt = 1;
    shot_move();
    EXPECT_EQ(shot[j].target_kind, 1);
    EXPECT_GT(shot[j].angle, PI / 2);   // the target lies clockwise
    enemy[0].active = 0;
    shot_move();
    EXPECT_EQ(shot[j].target_kind, 3);
}

TEST_F(PlayerShots, OrbitEndsAtFrame320AndScrollShiftsShots) {
    const int i = new_shot(0, 0, 0, 0, 16);
    shot[i].frame = 2;
    shot_move();
    // At cnt 0 the sine is 0, so frame alone sets the phase, a quarter turn per unit: frame 2
    // gives cos(PI) * 50, which is 50 px left of the player, at 110.
    EXPECT_NEAR(shot[i].x, player.x + std::cos(std::sin(0.0) * PI + 2 * PI / 2) * 50, 1e-9);
    shot[i].cnt = 319;
    shot_move();
    EXPECT_EQ(shot[i].active, 0);

    const int j = new_shot(300, 100, PI / 2, 5, 0);
    scroll_speed = 3;
    shot_move();
    // 5 px of flight less 3 px of scroll.
    EXPECT_DOUBLE_EQ(shot[j].x, 302);
}

TEST_F(PlayerShots, BombUseTakesTheStock) {
    player.bombs = 3;
    bomb_use();
    EXPECT_EQ(player.bombs, 2);
    EXPECT_EQ(player.bomb_scale, 1);
    EXPECT_EQ(player.bomb_mult, 1);
    progress.equip[0][0] = 19;
    progress.item_flag[19] = 2;
    player.bombs = 3;
    bomb_use();
    EXPECT_DOUBLE_EQ(player.bomb_scale, 3.3);   // the whole stock in one bomb
    EXPECT_EQ(player.bombs, 0);
    progress.item_level[17] = 1;
    // The stock is already 0, yet the call still counts as a use and sets the multiplier, so the
    // stock has to be checked before calling.
    bomb_use();
    EXPECT_EQ(player.bomb_mult, 3);
    EXPECT_EQ(battle.bombs_used, 3);

    dash_start();
    EXPECT_EQ(player.state, 5);
    EXPECT_EQ(player.dash_cnt, 1);
    EXPECT_EQ(player.move_lock, 1);
}

TEST_F(PlayerShots, HealPoolPaysOnePerFrameAndDropsAtFullHp) {
    player.hp_max = 100;
    player.hp = 97;
    gl.count = 1;
    add_heal(10);
    EXPECT_EQ(player.heal, 10);
    EXPECT_EQ(se_request[13], 1);
    heal_update();
    EXPECT_EQ(player.hp, 98);
    heal_update();
    heal_update();
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(player.heal, 7);
    // Three frames have paid 3 of the 10; at full HP the next one drops the remaining 7 instead of
    // saving them for a later hit.
    heal_update();
    EXPECT_EQ(player.heal, 0);
    progress.item_level[8] = 1;
    add_heal(10);
    EXPECT_EQ(player.heal, 12);
}

TEST_F(PlayerShots, HealKitOncePerStageAndTheMysteryHealer) {
    player.hp_max = 400;
    player.hp = 150;
    gl.count = 7;
    progress.equip[0][4] = 20;   // the kit in the extra slot
    heal_update();
    EXPECT_EQ(player.heal, 100);
    EXPECT_EQ(heal_kit_used, 1);
    EXPECT_EQ(std::string(player.msg[0]), std::string("■簡易回復キット：回復"));
    // The kit stays equipped, so with the pool emptied by hand it is heal_kit_used that keeps it
    // from paying again.
    player.heal = 0;
    heal_update();
    EXPECT_EQ(player.heal, 0);

    player.hp = 90;
    progress.temp_item[2] = 1;
    progress.temp_stock[2] = 1;
    heal_update();
    EXPECT_EQ(player.heal, 66);
    EXPECT_EQ(progress.temp_item[2], 0);
    EXPECT_EQ(progress.temp_stock[2], 0);
}

TEST_F(PlayerShots, ShotKeyHold) {
    pad[PAD_SHOT] = 0;
    EXPECT_EQ(shot_key_hold(), 0);
    pad[PAD_SHOT] = 7;
    EXPECT_EQ(shot_key_hold(), 1);
    EXPECT_EQ(player.firing, 0);
    // The return value follows the key alone; this option decides whether holding it also sets
    // firing, the flag that stops player_main() from turning the player.
    progress.option[1] = 1;
    EXPECT_EQ(shot_key_hold(), 1);
    EXPECT_EQ(player.firing, 1);
}
