// Kei's choice with its forced acts, the warps and their timing, the sprite
// rule, and the hand-over and draws of her patterns.
#include "boss/boss_tables.h"
#include "boss/second/kei.h"
#include "boss/second/records.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using KeiFight = BossWorld;

// Passes the roll in directly, so the result depends only on mode, count and roll. Some rows sit
// on either side of a limit: in story, roll 60 gives act 41 at count 20, but at 21 the same roll
// gives act 61 and the count drops to 0. In training, roll 75 gives 51 at count 10, then act 1
// with a reset at 11. Hard training's rows all leave the count as it was.
TEST_F(KeiFight, ChoiceByRollBandAndForcedActsOfEachMode) {
    struct Case { int mode, count, r, act, count_after; };
    const Case cases[] = {
        {0, 5, 5, 1, 5},    {0, 5, 95, 1, 5},   {0, 5, 15, 11, 5},  {0, 5, 40, 21, 5},  {0, 5, 45, 31, 5},
        {0, 5, 70, 41, 5},  {0, 5, 71, 51, 5},  {0, 20, 60, 41, 20}, {0, 21, 60, 61, 0},
        {1, 5, 5, 61, 5},   {1, 5, 95, 31, 5},  {1, 10, 75, 51, 10}, {1, 11, 75, 1, 0},
        {2, 5, 5, 31, 5},   {2, 5, 95, 11, 5},  {2, 4, 55, 41, 4},   {2, 3, 30, 61, 3},
        {2, 8, 30, 61, 8},  {2, 16, 90, 61, 16}, {2, 12, 90, 51, 12},
    };
    for (const Case& k : cases) {
        boss.act_count = k.count;
        EXPECT_EQ(kei_choice_act(k.mode, k.r), k.act) << k.mode << " " << k.count << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after);
    }
}

// The whole driver runs here and makes its own roll, so the act is known only where a recovery
// overrides the choice: -3 when stuck passes 200, -1 at x 700. An act of 0 in a row means the
// rolled act is not checked. In hard training the second phase starts somewhere between 3400 and
// 3000 HP: there count 6 becomes 1, otherwise 7.
TEST_F(KeiFight, DriverChoiceRecoversAndStartsTheSecondPhase) {
    struct Case { void (*driver)(); double x; int stuck; double hp; int count; int act, count_after, phase2; };
    const Case cases[] = {
        {bossact_kei, 400, 201, 10000, 4, -3, 5, 0},
        {bossact_kei, 700, 0, 10000, 4, -1, 5, 0},
        {bossact_kei, 400, 200, 3000, 4, 0, 5, 1},
        // Hard training's first second-phase choice starts the count again at 1.
        {bossact_kei_h, 400, 0, 3000, 6, 0, 1, 1},
        {bossact_kei_h, 400, 0, 3400, 6, 0, 7, 0},
    };
    for (const Case& k : cases) {
        boss.x = k.x;
        boss.stuck = k.stuck;
        boss.hp = k.hp;
        // Cleared for each row, as the world is not reset in this loop: the 1 set by the fourth
        // row would otherwise still be there in the fifth, which expects 0.
        boss.phase2 = 0;
        boss.act = 0;
        boss.act_count = k.count;
        k.driver();
        if (k.act != 0) {
            EXPECT_EQ(boss.act, k.act) << k.x << " " << k.stuck;
        }
        EXPECT_EQ(boss.act_count, k.count_after) << k.hp;
        EXPECT_EQ(boss.phase2, k.phase2) << k.hp;
    }
}

// The side targets are x 106 and 533, so their midpoint is 319.5, where both distances are 213.5.
// At that tie the near-side and the far-side warp both pick 533; a change from < to <= in either
// comparison would show up in these rows.
TEST_F(KeiFight, WarpTargetsAndTheTieBetweenTheSides) {
    struct Case { void (*warp)(); double bx, px, py, x, y; };
    const Case cases[] = {
        {[] { boss_warp_near_side(46); }, 100, 300, 300, 106, 176},
        {[] { boss_warp_near_side(46); }, 500, 300, 300, 533, 176},
        {[] { boss_warp_near_side(46); }, 319.5, 300, 300, 533, 176},
        {boss_warp_far_side, 100, 300, 300, 533, 176},
        {boss_warp_far_side, 500, 300, 300, 106, 176},
        {boss_warp_far_side, 319.5, 300, 300, 533, 176},
        {[] { boss_warp_center(16); }, 600, 100, 100, 320, 176},
        // 50 px beyond the player as seen from the centre.
        {[] { boss_warp_past_player(26); }, 600, 420, 176, 470, 176},
        {[] { boss_warp_past_player(26); }, 600, 320, 76, 320, 26},
    };
    for (const Case& k : cases) {
        boss.x = k.bx;
        boss.y = 100;
        player.x = k.px;
        player.y = k.py;
        // Frame 1 must leave her where she is; the jump belongs to frame 2. Neither frame may draw
        // a random number.
        boss.cnt = 1;
        EXPECT_EQ(draws_made(k.warp), 0);
        EXPECT_EQ(boss.x, k.bx);
        boss.cnt = 2;
        EXPECT_EQ(draws_made(k.warp), 0);
        EXPECT_NEAR(boss.x, k.x, 1e-9) << k.bx;
        EXPECT_NEAR(boss.y, k.y, 1e-9) << k.bx;
        // The heading is taken from the new position, not the old one: after a jump to (533, 176)
        // with the player at (300, 300) it is atan2(124, -233).
        EXPECT_DOUBLE_EQ(boss.ang, std::atan2(player.y - boss.y, player.x - boss.x));
        EXPECT_DOUBLE_EQ(boss.move_ang, boss.ang);
    }
    // The world is not reset between rows, so the effects add up: nine rows with one jump each
    // leave nine.
    int warps = 0;
    for (const Effect& e : effect) warps += e.active != 0 ? 1 : 0;
    EXPECT_EQ(warps, 9) << "one warp effect where she left";
}

TEST_F(KeiFight, WarpWaitsThirtyFramesThenHandsOn) {
    boss.act = 41;
    boss.spd = 1;
    for (int cnt : {3, 30}) {
        // The warp is called without its driver, so the count is set by hand. At 30 it still holds
        // the act; at 31 it moves on, restarts the count at 1 and stops her.
        boss.cnt = cnt;
        boss_warp_near_side(46);
        EXPECT_EQ(boss.act, 41) << cnt;
    }
    boss.cnt = 31;
    boss_warp_near_side(46);
    EXPECT_EQ(boss.act, 46);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(boss.spd, 0);
    // The far-side warp takes no next act as an argument, yet it also leads from 41 to 46.
    boss.act = 41;
    boss.cnt = 31;
    boss_warp_far_side();
    EXPECT_EQ(boss.act, 46);
}

// Within 100 px of the centre act 11 passes straight on; far away the warp
// jumps there on frame 2 and the next frame passes on.
TEST_F(KeiFight, CentreActCutsShortNearTheCentre) {
    // At x 380 she is 60 px from the centre at 320, so the first driver call already leaves act
    // 11. The count reads 2 after that full call.
    boss.x = 380;
    boss.y = 176;
    boss.act = 11;
    boss.cnt = 1;
    bossact_kei();
    EXPECT_EQ(boss.act, 16);
    EXPECT_EQ(boss.cnt, 2);
    // From x 100 the distance is 220 px. The first call only waits, the second jumps to 320 but
    // stays in act 11, and the third finds her at the centre and moves on, without the 30 frames
    // the other warps wait.
    boss.x = 100;
    boss.act = 11;
    boss.cnt = 1;
    bossact_kei_t();
    EXPECT_EQ(boss.act, 11);
    bossact_kei_t();
    EXPECT_DOUBLE_EQ(boss.x, 320);
    EXPECT_EQ(boss.act, 11);
    bossact_kei_t();
    EXPECT_EQ(boss.act, 16);
}

// In the defeat and flinch rows the right half uses frames three higher than the left: a flinch at
// count 7 shows frame 0 facing PI and frame 3 facing 0. In the expected column, -1 means the frame
// is untouched and -2 means it depends on the idle draw.
TEST_F(KeiFight, SpriteRuleStatesAndItsIdleDraw) {
    struct Case { int active, state, act, pose; double spd, ang; int cnt, variant; int pose_after, frame, draws; };
    const Case cases[] = {
        {0, 3, 0, 0, 0, PI, 3, 0, 5, 0, 0},   // defeated, left half
        {0, 3, 0, 0, 0, 0, 8, 0, 5, 4, 0},    // defeated, right half
        {0, 3, 0, 0, 0, 0, 12, 0, 5, 5, 0},
        {1, 2, -2, 0, 0, PI, 7, 0, 5, 0, 0},  // flinch
        {1, 2, -2, 0, 0, 0, 7, 0, 5, 3, 0},
        {1, 2, 6, 3, 0, PI, 32, 0, 3, -1, 0},  // a cast pose is left alone
        {1, 2, 1, 0, 2, HALF_PI, 4, 0, 1, 3, 0},  // walking, facing down: block 0
        {1, 2, 0, 0, 0, HALF_PI, 33, 6, 0, 5, 0}, // standing, variant 6
        {1, 2, 0, 0, 0, HALF_PI, 34, 6, 0, 1, 0},
        {1, 2, 0, 0, 0, HALF_PI, 64, 0, 0, -2, 1}, // the 32nd standing frame draws
    };
    for (const Case& k : cases) {
        boss.active = k.active;
        boss.state = k.state;
        boss.act = k.act;
        boss.pose = k.pose;
        // No row expects the rule itself to produce -1, so finding it afterwards proves that the
        // cast pose's frame was not written.
        boss.frame = -1;
        boss.spd = k.spd;
        boss.ang = k.ang;
        boss.cnt = k.cnt;
        kei_idle_variant = k.variant;
        EXPECT_EQ(draws_made(kei_frame), k.draws) << k.cnt;
        EXPECT_EQ(boss.pose, k.pose_after) << k.cnt;
        // Worked out after the call because the draw replaces kei_idle_variant: if it comes up 6
        // the frame must be 5, otherwise 0.
        const int want = k.frame == -2 ? (kei_idle_variant == 6 ? 5 : 0) : k.frame;
        EXPECT_EQ(boss.frame, want) << k.cnt;
    }
}

TEST_F(KeiFight, PatternsHandOverOnTheirOwnCounter) {
    for (const HandOver& e : {HandOver{kei_wall, 214, false, true}, HandOver{kei_twin_stream, 244, false, true},
                              HandOver{kei_hex_bloom, 244, false, true}, HandOver{kei_scatter, 134, false, true},
                              HandOver{kei_player_ring, 314, false, true}, HandOver{kei_mine_lines, 334, true, false}}) {
        expect_hand_over(e);
    }
    // The closing ring never ends: only the cut at 600 does.
    boss.act = 56;
    // The second argument is the pattern's end count. Both counters are set to that same 334, so a
    // pattern that could end would hand over here.
    boss.cnt = 334;
    current_barrage().cnt = 334;
    kei_closing_ring(0, 334);
    EXPECT_EQ(boss.act, 56);
}

// Counts random draws rather than bullets: one draw more or fewer shifts every later roll, and a
// recorded fight would no longer play back in step. The end count 999 keeps the patterns from
// finishing in these frames.
TEST_F(KeiFight, PatternDrawsIncludeTheDiscardedOnes) {
    struct Case { barrage_fn fn; int mode, phase2, c, draws; };
    const Case cases[] = {
        {kei_twin_stream, 0, 0, 200, 1}, {kei_twin_stream, 0, 0, 1, 13}, {kei_twin_stream, 0, 1, 1, 13},
        {kei_twin_stream, 0, 1, 4, 19},  {kei_hex_bloom, 0, 0, 5, 1},    {kei_hex_bloom, 0, 0, 10, 25},
        {kei_hex_bloom, 1, 0, 10, 25},   {kei_hex_bloom, 1, 0, 20, 31},  {kei_scatter, 1, 0, 1, 4},
        {kei_scatter, 1, 0, 2, 5},       {kei_scatter, 1, 1, 2, 6},      {kei_scatter, 1, 1, 120, 0},
        {kei_wall, 0, 0, 10, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.mode = k.mode;
        boss.phase2 = k.phase2;
        current_barrage().cnt = k.c;
        EXPECT_EQ(draws_made([&] { k.fn(0, 999); }), k.draws) << k.c;
    }
}

TEST_F(KeiFight, WallLiesBehindThePlayerAndFliesAtHim) {
    player.x = 200;
    player.y = 176;
    pattern_at([] { kei_wall(0, 999); }, 0);
    EXPECT_EQ(live_bullets(0), 14);
    // The boss is to the right: the wall stands 150 px to the player's left.
    for (const Bullet& b : barrage[0].bullet) {
        if (b.active == 0) continue;
        EXPECT_NEAR(b.x, 50, 1e-9);
        // The remainder is the signed distance to the nearest multiple of 30, so bullets above the
        // player pass as well: y 116 is -60 away and leaves 0.
        EXPECT_NEAR(std::remainder(b.y - 176, 30), 0, 1e-6);
        EXPECT_DOUBLE_EQ(b.ang, std::atan2(player.y - b.y, player.x - b.x));
    }
    // A full barrage spawns nothing and changes none of the bullets it holds.
    for (Bullet& b : barrage[0].bullet) {
        b.active = 1;
        // 7 lies outside atan2's range of -PI to PI, so a bullet aimed anew would be noticed.
        b.ang = 7;
    }
    pattern_at([] { kei_wall(0, 999); }, 10);
    for (const Bullet& b : barrage[0].bullet) EXPECT_EQ(b.ang, 7);
}

// The rows mark the last spawns of each mode and phase: training still spawns at 145 but not at
// 150, and its second phase still does at 165; hard training goes on to 195, and in its second
// phase to 215 but not 220.
TEST_F(KeiFight, PlayerRingTurnsOnThePlayerAndAcceleratesUntilItsLimit) {
    struct Case { int mode, phase2, c; bool spawns; };
    for (const Case& k : {Case{1, 0, 145, true}, Case{1, 0, 150, false}, Case{1, 1, 165, true}, Case{2, 0, 195, true},
                          Case{2, 1, 215, true}, Case{2, 1, 220, false}, Case{1, 0, 146, false}}) {
        reset_boss_world();
        gl.mode = k.mode;
        boss.phase2 = k.phase2;
        pattern_at([] { kei_player_ring(0, 999); }, k.c);
        EXPECT_EQ(live_bullets(0), k.spawns ? 2 : 0) << k.mode << " " << k.c;
    }
    reset_boss_world();
    player.x = 100;
    player.y = 100;
    Bullet& turning = barrage[0].bullet[0];
    turning.active = 1;
    // At a count of 15 a bullet is turned towards the player and given speed 4.5. From (300, 100)
    // to (100, 100) the heading is atan2(0, -200), which is PI.
    turning.cnt = 15;
    turning.x = 300;
    turning.y = 100;
    Bullet& fast = barrage[0].bullet[1];
    fast.active = 1;
    // This bullet is past its turn and gains 0.05 in the frame, from 4.5 to 4.55.
    fast.cnt = 41;
    fast.spd = 4.5;
    pattern_at([] { kei_player_ring(0, 999); }, 1);
    EXPECT_DOUBLE_EQ(turning.spd, 4.5);
    EXPECT_DOUBLE_EQ(turning.ang, std::atan2(0.0, -200.0));
    EXPECT_DOUBLE_EQ(fast.spd, 4.55);
}
