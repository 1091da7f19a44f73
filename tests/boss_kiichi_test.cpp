// Kiichi's choice with the forced act and the standstill over a knocked-down
// player, the hand-over of each pattern, her orbs as they lie in the barrage,
// the anchor picks and the draws her patterns make.
#include "action/records.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/kiichi.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using KiichiFight = BossWorld;

// A recovery of 0 means none is wanted. Roll 15 gives act 1 normally but act 11 in stage 17, whose
// bands are shifted. At count 6 the recovery -3 wins over the roll; at 7 act 81 wins over both and
// the count goes back to 0. The function does not raise the count itself: the drivers do that.
TEST_F(KiichiFight, ChoiceBandsAndTheSeventhChoiceOverridesARecovery) {
    struct Case { bool stage17; int count, r, recovery, act, count_after; };
    const Case cases[] = {
        {false, 1, 10, 0, 1, 1},  {false, 1, 15, 0, 1, 1},  {true, 1, 15, 0, 11, 1},  {false, 1, 25, 0, 11, 1},
        {false, 1, 35, 0, 21, 1}, {false, 1, 60, 0, 31, 1}, {false, 1, 65, 0, 41, 1}, {false, 1, 75, 0, 51, 1},
        {false, 1, 85, 0, 61, 1}, {true, 1, 95, 0, 71, 1},  {false, 6, 95, -3, -3, 6}, {false, 7, 95, 0, 81, 0},
        {false, 7, 5, -3, 81, 0}, {true, 7, 5, -1, 81, 0},
    };
    for (const Case& k : cases) {
        boss.act_count = k.count;
        EXPECT_EQ(kiichi_choice_act(k.stage17, k.r, k.recovery), k.act) << k.count << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after);
    }
}

// In story she chooses anew on every frame while the player lies in pose 7:
// the roll draws and the count grows each frame.
TEST_F(KiichiFight, StoryStandsWhileThePlayerIsDownAndTrainingDoesNot) {
    struct Case { void (*driver)(); bool stands; };
    for (const Case& k : {Case{bossact_kiichi14, true}, Case{bossact_kiichi17, true}, Case{bossact_kiichi_t, false}}) {
        reset_boss_world();
        player.anim = 7;
        boss.act = 0;
        boss.act_count = 0;
        for (int f = 0; f < 3; ++f) {
            // Training leaves act 0 on its first call, so the loop must stop there. Later calls
            // would run the chosen act, which need not draw anything, and the count would no
            // longer say how many choices were made.
            if (boss.act != 0) break;
            EXPECT_GT(draws_made(k.driver), 0);
        }
        EXPECT_EQ(boss.act == 0, k.stands);
        EXPECT_EQ(boss.act_count, k.stands ? 3 : 1);
    }
}

// At 4999 HP stage 14 is already in its second phase while training is not; training's row at 3333
// is. Only stage 14 raises the special flag at 1 HP: stage 17 with the same HP leaves it at 0.
TEST_F(KiichiFight, PhaseRuleAndTheSpecialFlagOfStageFourteen) {
    struct Case { void (*driver)(); double hp; int phase2, special; };
    const Case cases[] = {
        {bossact_kiichi14, 4999, 1, 0}, {bossact_kiichi14, 1, 1, 1},  {bossact_kiichi17, 1, 1, 0},
        {bossact_kiichi_t, 4999, 0, 0}, {bossact_kiichi_t, 3333, 1, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        // Cleared by hand so that the 1 from the stage 14 row cannot reach the stage 17 row, which
        // expects 0.
        battle.special = 0;
        boss.hp = k.hp;
        boss.act = 0;
        k.driver();
        EXPECT_EQ(boss.phase2, k.phase2) << k.hp;
        EXPECT_EQ(battle.special, k.special) << k.hp;
    }
}

TEST_F(KiichiFight, PatternsHandOverOnTheirCounterKeepingTheSpeed) {
    const HandOver endings[] = {
        {kiichi_line_volley, 294, true},
        {kiichi_line_volley17, 294, true},
        {kiichi_ring_wave, 414, false},
        {kiichi_seed_shot, 534, true},
        {kiichi_cross_sweep17, 534, true},
        {kiichi_swing_shot, 294, true},
        {kiichi_swing_shot17, 294, true},
        {kiichi_spiral_burst, 364, true},
        {kiichi_spiral_burst17, 364, true},
        {kiichi_streak, 214, false},
        {kiichi_orb_lasers, 514, false},
        {kiichi_spin_burst, 414, true},
        {kiichi_spin_burst17, 414, true},
        {kiichi_orb_field, 444, false},
    };
    // Each row pairs a pattern with the count at which it hands over, so a change to a pattern's
    // length has to be made here too.
    for (const HandOver& e : endings) expect_hand_over(e);
}

// Act 66's own end would come at boss.cnt 601: the cut at 600 ends it.
TEST_F(KiichiFight, OrbLasersEndOnlyByTheCut) {
    boss.act = 66;
    // Starting at 1 makes f equal to boss.cnt during each call. The barrage count runs 87 behind:
    // at 600 the pattern sees 513, one short of its end at 514.
    boss.cnt = 1;
    for (int f = 1; f < 600; ++f) {
        bossact_kiichi_t();
        // Stops at the first frame with a wrong act instead of reporting each frame after it as
        // well.
        ASSERT_EQ(boss.act, 66) << f;
    }
    bossact_kiichi_t();
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(current_barrage().end, 1);
    EXPECT_EQ(current_barrage().cnt, 514) << "the pattern saw 513; the move counted on";
}

// Sub-bullets that entered the new barrage first keep slots 0 and 1: the orbs
// lie in 2..7 and the stop at c = 50 reaches slots 0..5 as they are.
TEST_F(KiichiFight, OrbsAreAddressedBySlotAsTheyLie) {
    // Two foreign bullets take the first slots, so the six orbs spawned at c 0 go into the next
    // free ones.
    for (int j : {0, 1}) {
        slot(j).active = 1;
        slot(j).kind = 4;
        slot(j).spd = 5;
    }
    pattern_at([] { kiichi_orb_lasers(0, 999); }, 0);
    EXPECT_EQ(live_bullets(0), 8);
    for (int j = 2; j < 8; ++j) EXPECT_EQ(slot(j).kind, 21) << j;
    // The stop goes by slot number and not by kind: it halts both foreign bullets and the orbs in
    // 2 to 5, while the orbs in 6 and 7 keep flying at 2.6.
    pattern_at([] { kiichi_orb_lasers(0, 999); }, 50);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(slot(j).spd, 0) << j;
    for (int j = 6; j < 8; ++j) EXPECT_DOUBLE_EQ(slot(j).spd, 2.6) << j;
    // An anchor pick that lands on a sub-bullet keeps the last laser heading.
    current_barrage().work[0].d = 1.25;
    // With none of the slots 0 to 5 holding an orb, whichever one the roll picks is a miss, so the
    // test does not depend on the random number.
    for (int j = 0; j < 6; ++j) slot(j).kind = 4;
    pattern_at([] { kiichi_orb_lasers(0, 999); }, 100);
    EXPECT_EQ(current_barrage().work[0].d, 1.25);
    // In this pattern the barrage's ang holds the picked slot number, not an angle.
    const int anchor = static_cast<int>(current_barrage().ang);
    EXPECT_GE(anchor, 0);
    EXPECT_LE(anchor, 5);
}

// The rows with 0 matter as much as the others, since they pin frames that must leave the random
// sequence alone. The swing shot draws at c 3 but not at 4, and at c 198 training still draws
// while story has stopped by 150.
TEST_F(KiichiFight, PatternDrawsIncludeEveryAnchorPick) {
    struct Case { barrage_fn fn; int mode, phase2, c, draws; };
    const Case cases[] = {
        {kiichi_orb_lasers, 0, 0, 100, 52}, {kiichi_orb_lasers, 0, 0, 101, 2},  {kiichi_orb_lasers, 0, 0, 50, 0},
        {kiichi_swing_shot, 0, 0, 3, 1},    {kiichi_swing_shot, 0, 0, 4, 0},    {kiichi_swing_shot, 0, 0, 150, 0},
        {kiichi_swing_shot, 1, 0, 198, 1},  {kiichi_streak, 0, 0, 0, 3},        {kiichi_streak, 0, 1, 59, 6},
        {kiichi_streak, 0, 0, 60, 0},       {kiichi_orb_field, 0, 0, 0, 44},    {kiichi_orb_field, 0, 0, 100, 2},
        {kiichi_orb_field, 1, 1, 100, 4},   {kiichi_spin_burst, 0, 0, 3, 10},   {kiichi_spin_burst, 0, 0, 6, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.mode = k.mode;
        boss.phase2 = k.phase2;
        current_barrage().cnt = k.c;
        EXPECT_EQ(draws_made([&] { k.fn(0, 999); }), k.draws) << k.c;
    }
}

// The speed is 5 plus a tenth of c: 100 gives 15 and 240 gives 29. At 245 it is still 29, not
// 29.5.
TEST_F(KiichiFight, RingsSpeedUpAndTurnInTraining) {
    struct Case { int mode, c; double speed; };
    for (const Case& k : {Case{0, 0, 5}, Case{0, 240, 29}, Case{0, 245, 29}, Case{1, 100, 15}}) {
        reset_boss_world();
        gl.mode = k.mode;
        pattern_at([] { kiichi_ring_wave(0, 999); }, k.c);
        EXPECT_EQ(live_bullets(0), 22) << k.c;
        EXPECT_DOUBLE_EQ(slot(0).spd, k.speed) << k.c;
        // The leading 0 is the slot's place in the ring, in steps of PI / 5. The last term turns
        // the ring as c grows, by a full circle at c 100. Training has already added its first
        // turn of 0.01 within the same frame.
        const double h = 0 * PI / 5 + current_barrage().ang + k.c * PI / 50;
        EXPECT_DOUBLE_EQ(slot(0).ang, h + (k.mode != 0 ? 0.01 : 0)) << k.c;
        EXPECT_EQ(slot(10).kind, 5);
        EXPECT_EQ(slot(10).behaviour, 3);
    }
}
