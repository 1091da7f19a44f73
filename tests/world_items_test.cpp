// Items and pickups: the drop draws, the full table, attraction and the
// radius shake, collection with the orb conversion and the material barrier,
// pickups that may be refused, and the ageing turret's fan.
#include "action/items.h"

#include "platform/constants.h"
#include "tests/world_fixture.h"

#include <cmath>

namespace {

using WorldItems = WorldTest;

TEST_F(WorldItems, DropsDrawThreeNumbersPerEntryAndAFourthForAnEnemyDropKind) {
    enemy[3].drop_kind = 5;
    enemy[3].drop_chance = 140;   // every roll below 140 replaces the kind
    const int32_t kinds[3] = {0, -1, 2};
    seed_random(8);
    const int ry = random_int(10000), rd = random_int(10000), rs = random_int(10000);
    const int rk = random_int(140);
    seed_random(8);
    item_drop(3, kinds, 3, 10, 0, 100, 200);
    EXPECT_EQ(item[0].y, 200 + ry * 2.0 * 10 / 10000 - 10);   // spread in double
    EXPECT_EQ(item[0].direction, rd * (PI / 3) / 10000 - PI / 6 + PI / 2);
    EXPECT_EQ(item[0].spin, rs * 2 * PI / 10000 - PI);
    EXPECT_EQ(item[0].x, 100);
    EXPECT_LT(rk, 140);
    EXPECT_EQ(item[0].kind, 5);
    EXPECT_EQ(item[0].scale, 1);
    EXPECT_EQ(item[1].kind, 5);   // the -1 entry took nothing
    EXPECT_EQ(item[2].active, 0);
    EXPECT_EQ(battle.items_dropped, 2);
    EXPECT_EQ(drop_sound_count, 2);
    // Two entries of four draws each: the ninth draw of the seed comes next.
    seed_random(8);
    for (int i = 0; i < 8; ++i) random_int(i < 3 || (i >= 4 && i < 7) ? 10000 : 140);
    const int ninth = random_int(10000);
    seed_random(8);
    item_drop(3, kinds, 3, 10, 0, 100, 200);
    EXPECT_EQ(random_int(10000), ninth);
}

TEST_F(WorldItems, FullTableLetsOnlyCompanionItemsDisplaceSmallOrbs) {
    for (Item& it : item) {
        it.active = 1;
        it.kind = 3;
    }
    item[40].kind = 1;
    item[90].kind = 0;
    const int32_t orb[1] = {2};
    seed_random(2);
    const int next = random_int(10000);
    seed_random(2);
    item_drop(-1, orb, 1, 20, 0, 0, 0);   // no slot: no draw
    EXPECT_EQ(random_int(10000), next);
    const int32_t unit_item[1] = {7};
    item_drop(-1, unit_item, 1, 20, 0, 50, 60);
    EXPECT_EQ(item[40].kind, 7);
    EXPECT_EQ(item[40].scale, 1.2);
    EXPECT_EQ(item[90].kind, 0);
}

// A kind outside 0..9, from a list or an enemy's drop kind, is logged and takes scale 1.
TEST_F(WorldItems, KindsOutsideTheScaleTableTakeScaleOne) {
    const int32_t odd[2] = {12, -7};
    item_drop(-1, odd, 2, 0, 0, 10, 10);
    EXPECT_EQ(item[0].scale, 1);
    EXPECT_EQ(item[1].scale, 1);
    EXPECT_TRUE(logged("item.kind"));
    enemy[0].drop_kind = 99;
    enemy[0].drop_chance = 140;
    const int32_t orb[1] = {6};
    item_drop(0, orb, 1, 0, 0, 10, 10);
    EXPECT_EQ(item[2].kind, 99);
    EXPECT_EQ(item[2].scale, 1);
    EXPECT_EQ(item_scale_of(6), 0.7);
}

TEST_F(WorldItems, HyperModeDrawsItemsInFromFarAndTheRiseShakesOnce) {
    gl.count = 5;
    magnet_prev = 180;
    gl.kill_count = 1;   // not the required kills
    required_kills = 3;
    player.x = 0;
    player.y = 100;
    player.hyper = 50;
    item[0].active = 1;
    item[0].count = 17;
    item[0].direction = 3 * PI / 2;   // sin < 0: the arc is over
    item[0].x = 700;
    item[0].y = 100;
    item[1] = item[0];
    item[1].x = 790;   // beyond 780
    item_main();
    EXPECT_EQ(magnet_prev, 780);
    EXPECT_EQ(shake.active, 1);
    EXPECT_EQ(shake.duration, 20);
    EXPECT_EQ(shake.amplitude, 5);
    EXPECT_EQ(se_request[52], 1);
    EXPECT_EQ(item[0].magnet, 1);
    EXPECT_NEAR(std::hypot(item[0].x - 700, item[0].y - 100), 8, 1e-9);
    EXPECT_EQ(item[1].magnet, 0);
    EXPECT_EQ(item[1].x, 790);
    shake.active = 0;
    se_request[52] = 0;
    item_main();   // the radius stays up: no second shake
    EXPECT_EQ(shake.active, 0);
    EXPECT_EQ(se_request[52], 0);
    // Past 600 frames an item is gone.
    item[1].count = 600;
    item_main();
    EXPECT_EQ(item[1].active, 0);
}

TEST_F(WorldItems, CollectionGivesMaterialOrbsBombsAndConvertsTheTenthOrb) {
    struct Case {
        int kind;
        double hp;
        int orbs_before;
        int32_t material, orbs_after, bombs_after;
        const char* msg;
    };
    const Case cases[] = {
        {0, 1000, 0, 3, 0, 1, ""},                                   // full HP: 3 points
        {0, 500, 0, 2, 0, 1, ""},
        {1, 500, 3, 0, 4, 1, "■「虫玉」を入手した"},
        {1, 500, 9, 100, 9, 1, "■「虫玉」所持上限（100MPに変換）"},
        {5, 1000, 9, 150, 9, 1, "■「獣玉」所持上限（150MPに変換）"},
        {9, 1000, 0, 0, 0, 2, "■ボム追加"},
    };
    for (const Case& c : cases) {
        clear_world();
        progress.material_point = 0;
        player.hp_max = 1000;
        player.hp = c.hp;
        player.bombs = 1;
        const int family = c.kind >= 1 && c.kind <= 5 ? c.kind - 1 : 0;
        progress.orbs[family] = c.orbs_before;
        item[7].active = 1;
        item[7].kind = c.kind;
        item[7].x = player.x;
        item[7].y = player.y;
        item_collect();
        EXPECT_EQ(item[7].active, 0) << c.kind;
        EXPECT_EQ(progress.material_point, c.material) << c.kind << " hp " << c.hp;
        if (c.kind >= 1 && c.kind <= 5) {
            EXPECT_EQ(progress.orbs[family], c.orbs_after) << c.kind;
        }
        EXPECT_EQ(player.bombs, c.bombs_after) << c.kind;
        EXPECT_EQ(message(0), c.msg) << c.kind;
        EXPECT_EQ(battle.items_collected, 1);
        EXPECT_EQ(player.hp, c.hp < 1000 ? c.hp + 0.5 : c.hp);
    }
    // A bomb item at 3 bombs is used up with the limit message.
    clear_world();
    player.bombs = 3;
    item[0].active = 1;
    item[0].kind = 9;
    item_collect();
    EXPECT_EQ(item[0].active, 0);
    EXPECT_EQ(player.bombs, 3);
    EXPECT_EQ(message(0), "■ボム数上限越え");
    // During playback the material points stay, the orb counts still rise.
    clear_world();
    replay.state = 1;
    progress.material_point = 10;
    item[0].active = 1;
    item[0].kind = 0;
    item[1].active = 1;
    item[1].kind = 2;
    item_collect();
    EXPECT_EQ(progress.material_point, 10);
    EXPECT_EQ(progress.orbs[1], 1);
}

TEST_F(WorldItems, TheHundredthCollectionGivesTheMaterialBarrier) {
    for (int chara : {0, 3}) {
        clear_world();
        player.chara = chara;
        const int need = chara == 3 ? 150 : 100;
        for (int n = 1; n <= need; ++n) {
            item[0].active = 1;
            item[0].x = player.x;
            item[0].y = player.y;
            ASSERT_EQ(item_touch(0), 1);
            item[0].active = 0;
            if (n < need) {
                ASSERT_EQ(player.invincible, 0) << n;
            }
        }
        EXPECT_EQ(player.invincible, 400) << chara;
        EXPECT_EQ(player.barrier_count, 0);
        EXPECT_EQ(battle.barriers, 1);
        EXPECT_EQ(se_request[68], 1);
        EXPECT_EQ(message(0), "■マテリアルバリア：無敵");
    }
    // While invincible the collections do not count toward the next barrier.
    clear_world();
    player.invincible = 5;
    item[0].active = 1;
    item_touch(0);
    EXPECT_EQ(player.barrier_count, 0);
    EXPECT_EQ(battle.items_collected, 1);
    // An item out of reach is not touched.
    item[1].active = 1;
    item[1].x = player.x + 20;
    EXPECT_EQ(item_touch(1), 0);
}

TEST_F(WorldItems, PickupsTakeEffectOrWaitWhenRefused) {
    scroll_pos = 100;
    player.x = 50;
    player.y = 100;
    player.bombs = 3;
    const int b = pickup_find_slot();
    pickup[b].active = 1;
    pickup[b].kind = 1;
    pickup[b].x = 150;   // stage x: on the player's screen position
    pickup[b].y = 100;
    pickup_main();
    EXPECT_EQ(pickup[b].active, 1);   // at 3 bombs the bomb stays on the field
    player.bombs = 2;
    pickup_main();
    EXPECT_EQ(pickup[b].active, 0);
    EXPECT_EQ(player.bombs, 3);
    EXPECT_EQ(message(0), "■ボム追加");

    // A spring's heal marks its block spent and shows the block effect on it.
    block[4].state = 1;
    block[4].x = 50;
    block[4].y = 100;
    const int h = pickup_find_slot();
    pickup[h].active = 1;
    pickup[h].kind = 5;
    pickup[h].block = 4;
    pickup[h].x = 150;
    pickup[h].y = 100;
    pickup_main();
    EXPECT_EQ(block[4].state, 3);
    EXPECT_EQ(player.heal, 50);
    bool block_effect = false;
    for (const Effect& e : effect) block_effect |= e.active == 1 && e.kind == 22 && e.follow_x == &block[4].x;
    EXPECT_TRUE(block_effect);

    // Invincibility and the weapon.
    pickup[0] = Pickup{1, 2, 0, 0, 0, 150, 100, 0};
    pickup[1] = Pickup{1, 4, 0, 0, 0, 150, 100, 0};
    pickup_main();
    EXPECT_EQ(player.invincible, 600);
    EXPECT_EQ(player.weapon_time, 3600);
}

TEST_F(WorldItems, TheTurretFanNarrowsAsItAgesAndStopsAt1800) {
    player.x = 600;   // far from the turret
    player.y = 300;
    pickup[0].active = 1;
    pickup[0].kind = 9;
    pickup[0].x = 100;
    pickup[0].y = 100;
    pickup[0].angle = PI / 2;
    int fired[2000] = {};
    for (int t = 0; t < 1810; ++t) {
        ASSERT_EQ(pickup[0].timer, t);
        pickup_main();
        for (Shot& s : shot) {
            if (s.active == 1) {
                fired[t] += 1;
                clear_shot(s);
            }
        }
    }
    auto window = [&](int from) {
        int n = 0;
        for (int t = from; t < from + 9; ++t) n += fired[t];
        return n;
    };
    EXPECT_EQ(window(0), 9);
    EXPECT_EQ(window(450), 7);
    EXPECT_EQ(window(900), 5);
    EXPECT_EQ(window(1350), 3);
    EXPECT_EQ(window(1800), 0);
    EXPECT_EQ(pickup[0].active, 1);
    // Once the stage scrolls on the timer is -1; the turret goes when the scroll stops.
    stage_moving = 1;
    pickup_main();
    EXPECT_EQ(pickup[0].timer, -1);
    stage_moving = 0;
    pickup_main();
    EXPECT_EQ(pickup[0].active, 0);
}

}  // namespace
