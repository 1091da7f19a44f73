// Luna's, Sumire's and Win's choices, phase rules and hand-overs, Luna's sprite
// rule, Sumire's orb, splitters, endurance rule and time-up, and Win's gale and
// her random hand-overs with the hard-training coin.
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/luna.h"
#include "boss/second/records.h"
#include "boss/second/sumire.h"
#include "boss/second/win.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum Who { LUNA, SUMIRE, WIN, WIN_HARD };

// Win's choice takes a hard-training flag and no list, so which is ignored for her and her rows
// carry 0.
int choice(Who b, int which, int r, int recovery) {
    switch (b) {
    case LUNA: return luna_choice_act(which, r, recovery);
    case SUMIRE: return sumire_choice_act(which, r, recovery);
    case WIN: return win_choice_act(false, r, recovery);
    case WIN_HARD: return win_choice_act(true, r, recovery);
    }
    return 0;
}

int bullets_of(int behaviour) {
    int n = 0;
    // Free slots are skipped, since a freed bullet can still hold its old behaviour.
    for (const Bullet& b : current_barrage().bullet) n += b.active != 0 && b.behaviour == behaviour ? 1 : 0;
    return n;
}

}  // namespace

using LunaSumireWin = BossWorld;

TEST_F(LunaSumireWin, ChoiceByBandForcedActAndTimeUp) {
    // A forced act beats the recovery and puts the count back to 0. Story Luna at count 7 gives 41
    // in spite of r 95 and recovery -3; at count 6 the same call returns -3 and the count stays 6.
    struct Case { Who who; int which, count, r, recovery, boss_time, act, count_after; };
    // boss_time counts for stage 17 alone, and strictly above 14400: at 14400 r 60 still gives act
    // 31, at 14401 act 200 comes before both the forced act of count 7 and the recovery. Stage 15
    // goes on choosing by band even at 20000.
    const Case cases[] = {
        {LUNA, LUNA_STORY, 1, 15, 0, 0, 1, 1},         {LUNA, LUNA_TRAINING, 1, 15, 0, 0, 11, 1},
        {LUNA, LUNA_STORY, 7, 95, -3, 0, 41, 0},       {LUNA, LUNA_STORY, 6, 95, -3, 0, -3, 6},
        {LUNA, LUNA_EX, 2, 45, 0, 0, 71, 2},           {LUNA, LUNA_EX, 2, 85, 0, 0, 71, 2},
        {LUNA, LUNA_TRAINING, 2, 85, 0, 0, 41, 2},     {LUNA, LUNA_TRAINING, 9, 85, -1, 0, 61, 0},
        {LUNA, LUNA_EX, 8, 100, 0, 0, 51, 8},          {SUMIRE, SUMIRE_STORY, 1, 15, 0, 0, 1, 1},
        {SUMIRE, SUMIRE_15, 1, 15, 0, 0, 51, 1},       {SUMIRE, SUMIRE_17, 1, 15, 0, 0, 71, 1},
        {SUMIRE, SUMIRE_STORY, 7, 50, 0, 0, 41, 0},    {SUMIRE, SUMIRE_15, 7, 50, -1, 0, 61, 0},
        {SUMIRE, SUMIRE_17, 1, 60, 0, 14400, 31, 1},   {SUMIRE, SUMIRE_17, 7, 60, -3, 14401, 200, 0},
        {SUMIRE, SUMIRE_15, 1, 60, 0, 20000, 31, 1},   {WIN, 0, 1, 25, 0, 0, 61, 1},
        {WIN, 0, 1, 15, 0, 0, 1, 1},                   {WIN_HARD, 0, 1, 15, 0, 0, 81, 1},
        {WIN_HARD, 0, 1, 65, 0, 0, 81, 1},             {WIN_HARD, 0, 7, 65, -3, 0, 41, 0},
        {WIN, 0, 3, 90, -1, 0, -1, 3},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        boss.act_count = k.count;
        gl.boss_time = k.boss_time;
        EXPECT_EQ(choice(k.who, k.which, k.r, k.recovery), k.act) << k.who << " " << k.which << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after) << k.who << " " << k.which << " " << k.r;
    }
}

TEST_F(LunaSumireWin, PhaseTwoBeginsStrictlyBelowTheThreshold) {
    struct Case { void (*driver)(); int mode; double hp; int phase; };
    // The threshold itself still belongs to phase one. Luna's and Sumire's is 30000 / 3, so 10000
    // stays and 9999 moves on; Win's is 30000 / 2.5, so 12000 stays and 11999 moves on. Stage-17
    // Sumire is in phase two at full HP, as a lost HP ends that fight.
    const Case cases[] = {
        {bossact_luna, 0, 30000.0 / 3, 0},  {bossact_luna, 0, 9999, 1},       {bossact_sumire, 0, 30000.0 / 3, 0},
        {bossact_sumire17, 0, 30000, 1},    {bossact_win, 0, 30000 / 2.5, 0}, {bossact_win_h, 2, 11999, 1},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.mode = k.mode;
        boss.hp_max = 30000;
        boss.hp = k.hp;
        boss.act = 0;
        k.driver();
        EXPECT_EQ(boss.phase2, k.phase) << k.hp;
        EXPECT_EQ(boss.act_count, 1);
        EXPECT_EQ(boss.cnt, 2) << "the choice leaves 1, the frame adds 1";
    }
}

TEST_F(LunaSumireWin, PatternsHandOverOnTheirCounter) {
    // The number is the end frame. Luna's ex patterns end on the same frame as their plain
    // namesakes, so a change to one end belongs in both rows. The hard crescent runs 80 frames
    // longer than the plain one, 394 against 314, and stage 17's homing 50 longer, 344 against
    // 294.
    const HandOver endings[] = {
        {luna_rings, 274, true},           {luna_crescent, 314, true},          {luna_crescent_h, 394, true},
        {luna_strafe, 294, false},         {luna_spiral_rings, 364, true},      {luna_crescent_fan, 364, true},
        {luna_moon_sweep, 214, true},      {luna_split_burst, 214, true},       {luna_rings_ex, 274, true},
        {luna_crescent_ex, 314, true},     {luna_strafe_ex, 294, false},        {luna_spiral_rings_ex, 364, true},
        {luna_crescent_fan_ex, 364, true}, {luna_moon_sweep_ex, 214, true},     {luna_split_burst_ex, 214, true},
        {luna_triple_spiral_ex, 464, true}, {sumire_line_volley, 244, true},     {sumire_twin_spiral, 314, false},
        {sumire_twin_spiral_15, 414, false}, {sumire_orb, 324, true},            {sumire_homing, 294, true},
        {sumire_curl_fan, 364, true},      {sumire_mother_spray, 374, true},    {sumire_splitters, 514, true},
        {sumire_line_volley_17, 244, true}, {sumire_burst_rings_17, 414, false}, {sumire_orb_17, 324, true},
        {sumire_homing_17, 344, true},     {sumire_curl_emitters_17, 514, true}, {sumire_mother_spray_17, 374, true},
        {sumire_splitters_17, 514, true},  {sumire_curl_trail_17, 584, true},    {win_chevron, 274, true},
        {win_gust_strafe, 294, false},     {win_gust_strafe_slow, 294, false},  {win_gale, 314, true},
        {win_gale_in, 314, true},
    };
    for (const HandOver& e : endings) expect_hand_over(e);
}

// The others draw at their end frame: act 61 unless the draw is 0, and
// boss.cnt 0, so that act 61 sees 1 on its first frame.
TEST_F(LunaSumireWin, WinRandomHandOversLeaveTheCountAtZero) {
    struct Case { barrage_fn fn; int n; };
    const Case cases[] = {{win_scatter, 2},       {win_boomerang_12, 2}, {win_half_rings_t, 2}, {win_big_sweep, 2},
                          {win_spiral_h, 2},      {win_half_rings, 1},   {win_half_rings_12, 1}};
    for (const Case& k : cases) {
        for (int seed = 1; seed <= 6; ++seed) {
            reset_boss_world();
            boss.act = 9;
            boss.cnt = 363;
            // Already past 364, so a pattern that ended on the barrage's counter would hand over
            // at once. Nothing happens until boss.cnt gets there.
            current_barrage().cnt = 400;
            EXPECT_EQ(draws_made([&] { k.fn(47, 364); }), 0) << "no draw before the end frame";
            EXPECT_EQ(boss.act, 9);
            // The seed is set twice: once to read the number the pattern is going to draw, then
            // again to rewind the sequence so that the pattern draws that same number. n has to
            // match the pattern's own range, or the forecast fails.
            seed_random(seed);
            const int r = random_int(k.n);
            seed_random(seed);
            boss.cnt = 364;
            k.fn(47, 364);
            EXPECT_EQ(boss.act, r != 0 ? 61 : 47) << seed;
            EXPECT_EQ(boss.cnt, 0);
            EXPECT_EQ(current_barrage().end, 1);
        }
    }
}

TEST_F(LunaSumireWin, HardTrainingCoinTurnsAHandedOverGaleInward) {
    for (int seed = 1; seed <= 8; ++seed) {
        // A gale handed over by another pattern starts from cnt 0 and so sees 1 on its first
        // frame. One picked by the choice starts from 1 and sees 2, so it gets no toss. The toss
        // on cnt 1 alone also keeps the act from being drawn again every frame.
        for (int cnt : {1, 2}) {
            reset_boss_world();
            gl.mode = 2;
            boss.act = 61;
            boss.cnt = cnt;
            seed_random(seed);
            const int r = random_int(1);
            seed_random(seed);
            bossact_win_h();
            EXPECT_EQ(boss.act, cnt == 1 && r == 0 ? 71 : 61) << seed << " " << cnt;
        }
    }
}

TEST_F(LunaSumireWin, LunaFrameByStateWithItsIdleDraw) {
    // a = ang + pi/2: ang pi faces left (a 3 pi/2), ang 0 right; ang -pi/2 + 0.1 gives block 18.
    struct Case { int active, state, act, pose, cnt; double ang, spd; int roll; int pose_after, frame, draws; };
    // A frame of -1 marks the row that draws a new roll, whose frame can't be written down
    // beforehand. The rows at cnt 16 and 22 share roll 6 and block 18 and differ only in the step,
    // 5 and 4.
    const Case cases[] = {
        {0, 3, 6, 0, 3, PI, 0, 0, 5, 0, 0},          {0, 3, 6, 0, 13, 0, 0, 0, 5, 5, 0},
        {1, 2, -2, 0, 5, PI, 0, 0, 5, 0, 0},         {1, 2, -2, 0, 5, 0, 0, 0, 5, 3, 0},
        {1, 2, 6, 3, 5, PI, 0, 0, 3, 7, 0},          {1, 2, 1, 0, 5, PI, 1, 0, 1, 3, 0},
        {1, 2, 0, 0, 64, -HALF_PI + 0.1, 0, 0, 0, -1, 1}, {1, 2, 0, 0, 16, -HALF_PI + 0.1, 0, 6, 0, 23, 0},
        {1, 2, 0, 0, 22, -HALF_PI + 0.1, 0, 6, 0, 22, 0}, {1, 2, 0, 0, 8, PI, 0, 2, 0, 2, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        boss.active = k.active;
        boss.state = k.state;
        boss.act = k.act;
        boss.pose = k.pose;
        // No other row expects 7, so the row with pose 3 shows that a pose already set leaves the
        // frame alone.
        boss.frame = 7;
        boss.cnt = k.cnt;
        boss.ang = k.ang;
        boss.spd = k.spd;
        // The roll outlives a frame: it is drawn at cnt 64 and used on the frames after it, so
        // rows without a draw need it set by hand.
        luna_idle_roll = k.roll;
        EXPECT_EQ(draws_made(luna_frame), k.draws) << k.cnt << " " << k.act;
        EXPECT_EQ(boss.pose, k.pose_after) << k.cnt << " " << k.act;
        if (k.frame >= 0) {
            EXPECT_EQ(boss.frame, k.frame) << k.cnt << " " << k.act;
        } else {
            // Read after the call, so this is the roll just drawn: a 6 gives 23, any other value
            // 18.
            EXPECT_EQ(boss.frame, 18 + (luna_idle_roll == 6 ? 5 : 0)) << "the new roll";
        }
    }
}

TEST_F(LunaSumireWin, ItemFiftyPicksTheStrongerLunaEveryFrame) {
    for (bool item : {false, true}) {
        reset_boss_world();
        gl.mode = 1;
        progress.equip[player.chara][4] = item ? 50 : 0;
        // The act is set by hand and no choice runs, so the item must be looked up by the driver
        // on this very frame. Without it act 71 is unknown and leaves a line on the overlay.
        boss.act = 71;
        boss.cnt = 10;
        bossact_luna_t();
        EXPECT_EQ(debug_overlay_line_count() > 0, !item) << "act 71 is only the item-50 fight's";
    }
    // Emptied again, so that a later training test does not meet the item-50 Luna.
    progress.equip[player.chara][4] = 0;
}

TEST_F(LunaSumireWin, HardSplitBurstStopsColourZeroAtSixty) {
    reset_boss_world();
    gl.mode = 2;
    player.x = 100;
    pattern_at([] { luna_split_burst(0, 999); }, 0);
    ASSERT_EQ(live_bullets(0), 192);
    for (int f = 1; f <= 61; ++f) {
        // The pattern does not age its bullets, so their cnt is moved on here together with the
        // pattern's counter.
        for (Bullet& b : current_barrage().bullet) b.cnt = f;
        pattern_at([] { luna_split_burst(0, 999); }, f);
    }
    const Bullet& first = slot(0);   // i 0: colour 0
    EXPECT_EQ(first.col, 0);
    EXPECT_NEAR(first.spd, 0.2, 1e-12) << "stopped at 60, 0.2 faster at 61";
    EXPECT_DOUBLE_EQ(first.ang, boss.ang);
    // Twelve slots share one i, so slot 60 is the first with i 5. At 60 the speed becomes the
    // colour's number, and 61 adds 0.2 to each.
    EXPECT_NEAR(slot(12 * 5).spd, 5.2, 1e-12) << "colour 5 takes speed 5";
}

TEST_F(LunaSumireWin, SplittersMultiplyAndFreeDuplicates) {
    reset_boss_world();
    pattern_at([] { sumire_splitters(0, 999); }, 10);
    ASSERT_EQ(bullets_of(6), 3);
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 0) b.x += 50;   // apart from the boss, as they fly
    }
    // Three from one point: every one but the first in index order is freed.
    pattern_at([] { sumire_splitters(0, 999); }, 60);
    // The two duplicates are freed and the one left splits in three, so the total is 3 again and
    // not 9.
    EXPECT_EQ(bullets_of(6), 3);
    EXPECT_EQ(live_bullets(0), 3);
    // Apart, each splits in three.
    for (int k = 0; k < 1500; ++k) {
        Bullet& b = slot(k);
        // Slots are at least 10 apart in y now, so none counts as a duplicate and 3 become 9.
        if (b.active != 0) b.y = 10.0 * k;
    }
    pattern_at([] { sumire_splitters(0, 999); }, 120);
    EXPECT_EQ(bullets_of(6), 9);
    // A leftover 7 would be a bullet that the count of sixes above misses.
    EXPECT_EQ(bullets_of(7), 0);
    // A full barrage: the splitter is freed all the same.
    reset_boss_world();
    for (Bullet& b : current_barrage().bullet) {
        // All 1500 slots are taken and the others sit far from the splitter at x 300.
        b.active = 1;
        b.x = -500;
    }
    slot(4).behaviour = 6;
    slot(4).x = 300;
    pattern_at([] { sumire_splitters(0, 999); }, 60);
    EXPECT_EQ(slot(4).active, 0);
    // One fewer than 1500: the pieces look for a slot while the splitter still holds its own. Were
    // it freed first, a piece would land in slot 4.
    EXPECT_EQ(live_bullets(0), 1499);
}

TEST_F(LunaSumireWin, OrbGrowsItsReachThenLaunches) {
    for (int mode : {0, 1}) {
        reset_boss_world();
        gl.mode = mode;
        // The orb grows by a step on each call, so every c has to be run in order. From 0 to 150
        // that is 151 steps: scale 10.06 in story with range 5.53, and 13.08 in training with
        // range 7.04.
        for (int c = 0; c <= 150; ++c) pattern_at([] { sumire_orb(0, 999); }, c);
        const Bullet& o = slot(0);
        const double g = mode == 0 ? 0.06 : 0.08;
        EXPECT_NEAR(o.scale, 1 + 151 * g, 1e-9) << mode;
        EXPECT_DOUBLE_EQ(o.range, (o.scale + 1) / 2);
        EXPECT_EQ(o.spd, 10);
        EXPECT_EQ(o.spin, 1);
        EXPECT_EQ(se_request[27], 1);
    }
}

TEST_F(LunaSumireWin, HomingDrawsItsColourForEveryBullet) {
    reset_boss_world();
    gl.mode = 0;
    // The single draw at c 3 is the colour's. Which of 6 and 7 it gives hangs on the seed, so
    // either is accepted below.
    EXPECT_EQ(draws_made([] { pattern_at([] { sumire_homing(0, 999); }, 3); }), 1);
    const Bullet& b = slot(0);
    EXPECT_TRUE(b.col == 6 || b.col == 7);
    EXPECT_EQ(b.behaviour, 4);
    EXPECT_EQ(b.additive, 1);
}

TEST_F(LunaSumireWin, EnduranceFightAndItsTimeUp) {
    // A loss of 1 is enough: the driver sets the player's HP to 0 in the middle of an act, without
    // waiting for a choice.
    for (double lost : {0.0, 1.0}) {
        reset_boss_world();
        boss.hp = boss.hp_max - lost;
        boss.act = 6;
        boss.cnt = 10;
        bossact_sumire17();
        EXPECT_EQ(player.hp, lost > 0 ? 0 : 1000) << lost;
    }
    reset_boss_world();
    gl.section = 3;
    boss.gauge_max = 50;
    // The frames on both sides of 100 are run too, since a step on each of them would take the
    // section to 6.
    for (int c : {99, 100, 101}) pattern_at(sumire_time_up, c);
    EXPECT_EQ(gl.section, 4) << "once, at c 100";
    EXPECT_EQ(boss.gauge, 50);
    // Act 200 opens its barrage at boss.cnt 50 and runs the time-up after it.
    reset_boss_world();
    boss.act = 200;
    boss.cnt = 50;
    // The last of the three barrages, so that opening the next one has to wrap round to 0.
    boss.barrage = 2;
    bossact_sumire17();
    EXPECT_EQ(boss.barrage, 0) << "the next barrage opened";
    EXPECT_EQ(barrage[0].flag, 1);
}

TEST_F(LunaSumireWin, GaleBlowsTheOtherOpenBarragesAndTheHaze) {
    reset_boss_world();
    boss.x = 500;   // the right half: the gale blows left
    player.x = 100;
    barrage[1].flag = 1;
    // A blank bullet has speed 0, so the speed read later is the gale's push and nothing else.
    barrage[1].bullet[0] = Bullet{};
    barrage[1].bullet[0].active = 1;
    barrage[1].bullet[0].spin = 2;
    barrage[2].flag = 0;
    barrage[2].bullet[0].active = 1;
    barrage[2].bullet[0].spd = 1;
    haze_dir = 0;
    boss.barrage = 0;
    pattern_at([] { win_gale(0, 999); }, 1);
    EXPECT_EQ(haze_dir, -1);
    const Bullet& p = slot(0);
    EXPECT_EQ(p.power, 0) << "the particle never hurts";
    EXPECT_EQ(p.behaviour, 1);
    EXPECT_EQ(p.ang, PI);
    EXPECT_EQ(boss.ang, PI) << "facing the player on the left";
    pattern_at([] { win_gale(0, 999); }, 31);
    EXPECT_EQ(barrage[1].bullet[0].ang, PI);
    // Exactly one push: the call at c 1 added none, and the one at c 31 added 0.07 to a speed of
    // 0.
    EXPECT_DOUBLE_EQ(barrage[1].bullet[0].spd, 0.07);
    EXPECT_EQ(barrage[1].bullet[0].spin, 6);
    EXPECT_EQ(barrage[2].bullet[0].spd, 1) << "a closed barrage is left alone";
    pattern_at([] { win_gale(0, 999); }, 100);
    EXPECT_DOUBLE_EQ(barrage[1].bullet[0].spd, 0.07) << "only up to c 99";
    boss.x = 100;
    pattern_at([] { win_gale(0, 999); }, 1);
    // From the left half the haze goes one step up, from -1 to 0, and not straight to 1.
    EXPECT_EQ(haze_dir, 0);
}

TEST_F(LunaSumireWin, HalfRingsFireTwelveWaysAtTwoHundred) {
    reset_boss_world();
    pattern_at([] { win_half_rings(0, 999); }, 200);
    // One call at c 200 puts out 13 bullets in each of 12 ways, 156 in all. The barrage was empty,
    // so they fill it from slot 0 and the loop sees every one.
    EXPECT_EQ(live_bullets(0), 13 * 12);
    for (int i = 0; i < 13 * 12; ++i) EXPECT_EQ(slot(i).col, 5);
}
