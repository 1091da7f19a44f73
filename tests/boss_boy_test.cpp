// Boy's choice with its forced acts, the warps, the jumping bullets and the
// draws the patterns make.
#include "boss/boy.h"
#include "boss/second/kei.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using BoyPatterns = BossWorld;

// Mode 1 forces act 61 once the count passes 20, mode 2 once it passes 15, and only that act
// clears the count. Mode 2 also forces 71 at 5 for a roll of 85 and at 10 for a roll of 5, while
// 15 with the same roll gives the plain act 1.
TEST_F(BoyPatterns, ForcedActsByChoiceCount) {
    struct Case { int mode, count, r, act, count_after; };
    for (const Case& k : {Case{1, 20, 95, 1, 20}, Case{1, 21, 95, 61, 0}, Case{1, 5, 85, 51, 5},
                          Case{2, 5, 85, 71, 5}, Case{2, 10, 5, 71, 10}, Case{2, 15, 5, 1, 15},
                          Case{2, 16, 5, 61, 0}, Case{1, 3, 45, 31, 3}, Case{1, 3, 65, 41, 3}}) {
        boss.act_count = k.count;
        EXPECT_EQ(boy_choice_act(k.mode, k.r), k.act) << k.mode << " " << k.count << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after);
    }
}

TEST_F(BoyPatterns, WarpNearPlayerLandsFiftyAwayFacingThePlayer) {
    player.x = 200;
    player.y = 150;
    boss.act = 21;
    boss.cnt = 1;
    EXPECT_EQ(draws_made([] { boss_warp_near_player(); }), 0);
    boss.cnt = 2;
    // The one draw can only choose the direction, since the distance is always 50. The warp runs
    // on cnt 2 alone; the act then waits until 31 and moves on by five, from 21 to 26.
    EXPECT_EQ(draws_made([] { boss_warp_near_player(); }), 1);
    EXPECT_NEAR(std::hypot(boss.x - player.x, boss.y - player.y), 50, 1e-9);
    EXPECT_DOUBLE_EQ(boss.ang, std::atan2(player.y - boss.y, player.x - boss.x));
    EXPECT_DOUBLE_EQ(boss.move_ang, boss.ang);
    boss.cnt = 30;
    boss_warp_near_player();
    EXPECT_EQ(boss.act, 21);
    boss.cnt = 31;
    boss_warp_near_player();
    EXPECT_EQ(boss.act, 26);
    EXPECT_EQ(boss.cnt, 1);
}

TEST_F(BoyPatterns, RingScatterDiscardsOneDrawAtForty) {
    struct Case { int c, phase2, draws; };
    // Frame 42 takes 3 draws, doubled to 6 in phase 2. The single draws at 40 and 41 must stay
    // too, or later random choices would shift.
    for (const Case& k : {Case{40, 0, 1}, Case{41, 0, 1}, Case{42, 0, 3}, Case{42, 1, 6}, Case{150, 0, 0}}) {
        boss.phase2 = k.phase2;
        EXPECT_EQ(draws_made([&] { pattern_at(boy_ring_scatter, k.c); }), k.draws) << k.c;
    }
}

TEST_F(BoyPatterns, LargeBulletsJumpForwardInOneFrame) {
    for (int mode : {1, 2}) {
        clear_barrage(barrage[0]);
        barrage[0].flag = 1;
        gl.mode = mode;
        pattern_at(boy_blink_shot, 0);
        Bullet* big = nullptr;
        for (Bullet& b : barrage[0].bullet) {
            if (b.active && b.behaviour == 1) big = &b;
        }
        ASSERT_NE(big, nullptr);
        const double jump = mode == 2 ? 100 : 80;
        // The jump lasts one frame: at age 5 the speed is 6 plus 80, or plus 100 in hard training,
        // and at age 6 it is 6 again. Without that reset the bullet would keep leaping.
        big->cnt = 5;
        pattern_at(boy_blink_shot, 1);
        EXPECT_DOUBLE_EQ(big->spd, 6 + jump);
        big->cnt = 6;
        pattern_at(boy_blink_shot, 2);
        EXPECT_DOUBLE_EQ(big->spd, 6);
    }
}

TEST_F(BoyPatterns, WarpSpiralLimitIsLongOnlyInCategoryTwoHardTraining) {
    gl.mode = 2;
    for (int category : {0, 1}) {
        gl.category = category;
        // Put back for each category, because a warp shows only as a changed position. Count 145
        // is past the short limit but within the long one, and the warp makes no draw.
        boss.x = 400;
        boss.y = 176;
        EXPECT_EQ(draws_made([] { pattern_at(boy_warp_spiral, 145); }), 0);
        const bool warped = boss.x != 400 || boss.y != 176;
        EXPECT_EQ(warped, category == 1) << category;
    }
}
