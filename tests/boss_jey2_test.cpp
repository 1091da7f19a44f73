// Jey in the second year: the choice with its forced act and story closing,
// the schedule of her acts, the marks' draws and shapes, and the sidestep.
#include "action/geometry.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/jey2.h"
#include "shell/gl.h"
#include "tests/boss_act_clock.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using Jey2Fight = BossWorld;

// Drivers: 0 stages 9 and 10, 1 stage 18, 2 training. The forced act is part
// of the band choice (never over a recovery, whose count then stays); the
// closing rules of stages 9 and 10 override everything.
TEST_F(Jey2Fight, ChoiceBandsForcedActsAndClosing) {
    struct Case { int driver, count, r, rec; double boss_hp, player_hp; int act, count_after, special; };
    const Case cases[] = {
        {0, 5, 25, 0, 9000, 1000, 21, 5, 0},   {2, 5, 25, 0, 9000, 1000, 11, 5, 0},
        {1, 5, 65, 0, 9000, 1000, 61, 5, 0},   {0, 5, 65, 0, 9000, 1000, 51, 5, 0},
        {1, 5, 75, 0, 9000, 1000, 71, 5, 0},   {0, 5, 75, 0, 9000, 1000, 1, 5, 0},
        {2, 5, 85, 0, 9000, 1000, 81, 5, 0},   {0, 11, 5, 0, 9000, 1000, 101, 0, 0},
        {1, 11, 5, 0, 9000, 1000, 101, 0, 0},  {2, 11, 5, 0, 9000, 1000, 81, 0, 0},
        {0, 10, 5, 0, 9000, 1000, 1, 10, 0},   {0, 11, 5, -3, 9000, 1000, -3, 11, 0},
        {0, 5, 5, -1, 1.5, 1000, 200, 5, 1},   {0, 5, 5, 0, 2, 1000, 1, 5, 0},
        {0, 5, 5, 0, 5999, 333, 200, 5, 0},    {0, 5, 5, 0, 5999, 334, 1, 5, 0},
        {0, 5, 5, 0, 6000, 333, 1, 5, 0},      {1, 5, 5, 0, 1, 10, 1, 5, 0},
        {2, 5, 5, 0, 1, 10, 1, 5, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        battle.special = 0;
        boss.form = 1;
        boss.act_count = k.count;
        boss.hp = k.boss_hp;
        player.hp = k.player_hp;
        EXPECT_EQ(jey2_choice_act(k.driver, k.r, k.rec), k.act) << k.driver << " " << k.count << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after) << k.driver << " " << k.count;
        EXPECT_EQ(battle.special, k.special) << k.boss_hp;
    }
}

// Only stage 18 enters its second phase, below half HP.
TEST_F(Jey2Fight, OnlyStageEighteenTurnsToItsSecondPhase) {
    struct Case { void (*driver)(); int phase; };
    for (const Case& k : {Case{bossact_jey18, 1}, Case{bossact_jey2, 0}, Case{bossact_jey2_t, 0}}) {
        reset_boss_world();
        boss.form = 1;
        boss.phase2 = 0;
        boss.hp = 4999;
        boss.act = 0;
        k.driver();
        EXPECT_EQ(boss.phase2, k.phase);
    }
}

TEST_F(Jey2Fight, AttackActsOpenAndEndOnSchedule) {
    struct Case { void (*driver)(); int act, opened, ended; };
    for (const Case& k : {Case{bossact_jey2, 6, 86, 521}, Case{bossact_jey2, 41, 120, 535},
                          Case{bossact_jey2, 86, 120, 600}, Case{bossact_jey18, 76, 86, 537},
                          Case{bossact_jey18, 66, 86, 351}, Case{bossact_jey2_t, 11, 86, 401}}) {
        const ActClock t = clock_act(k.driver, k.act);
        EXPECT_EQ(t.opened, k.opened) << k.act;
        EXPECT_EQ(t.ended, k.ended) << k.act;
    }
}

TEST_F(Jey2Fight, PatternsHandOverOnBarrageCountAndStop) {
    for (barrage_fn fn : {jey2_mark_scatter, jey2_mark_scatter18, jey2_flank_spread, jey2_flank_spread18, jey2_mark_ring,
                          jey2_mark_ring18, jey2_mark_sweep, jey2_mark_sweep18, jey2_mark_burst, jey2_mark_burst18,
                          jey2_mark_cross, jey2_mark_lines, jey2_mark_lines18, jey2_mark_rain, jey2_mark_rain18}) {
        expect_hand_over({fn, 434, false, true});
    }
    expect_hand_over({[](int next, int) { jey2_big_shot(next, 314); }, 450, false, true});
}

// Draws per call, worked from the text: the scatters' and flank spread's
// angle every frame, the ring's spread also on the exact-distance frames, the
// burst's three angles and a kind per scattered mark and a kind per ring mark.
TEST_F(Jey2Fight, DrawsPerCall) {
    struct Case { const char* name; barrage_fn fn; int mode, phase, t, draws, marks; };
    const Case cases[] = {
        {"scatter, quiet frame", jey2_mark_scatter, 0, 0, 1, 1, 0},
        {"scatter, near frame", jey2_mark_scatter, 0, 0, 0, 2, 1},
        {"scatter, far frame", jey2_mark_scatter, 0, 0, 8, 4, 1},
        {"flank spread 18, quiet", jey2_flank_spread18, 0, 0, 1, 1, 0},
        {"flank spread 18, both", jey2_flank_spread18, 0, 0, 0, 8, 2},
        {"ring, spread frame", jey2_mark_ring, 0, 0, 20, 16, 15},
        {"ring, exact frame", jey2_mark_ring, 0, 0, 80, 16, 15},
        {"ring 18, both rings", jey2_mark_ring18, 0, 0, 80, 30, 30},
        {"burst, story", jey2_mark_burst, 0, 0, 0, 47, 23},
        {"burst, training", jey2_mark_burst, 1, 0, 0, 55, 25},
        {"burst 18, phase 2", jey2_mark_burst18, 0, 1, 0, 47, 23},
        {"cross", jey2_mark_cross, 0, 0, 0, 48, 24},
        {"lines 18", jey2_mark_lines18, 0, 0, 0, 5, 5},
        {"rain, fixed angle", jey2_mark_rain, 0, 0, 0, 7, 3},
        {"rain, drawn angle", jey2_mark_rain, 0, 0, 200, 8, 3},
        {"big shot", jey2_big_shot, 0, 0, 60, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_boss_world();
        gl.mode = k.mode;
        boss.phase2 = k.phase;
        player.x = 200;
        player.y = 200;
        static barrage_fn fn;
        fn = k.fn;
        current_barrage().cnt = k.t;
        EXPECT_EQ(draws_made([] { fn(0, 999); }), k.draws);
        EXPECT_EQ(live_bullets(0), k.marks);
    }
}

// Marks are kind 21 or 22, turned, pierce 2, half size; the burst's ring
// closes on the player and the cross lays round the stored centre.
TEST_F(Jey2Fight, MarkShapes) {
    player.x = 200;
    player.y = 150;
    current_barrage().cnt = 0;
    jey2_mark_burst(0, 999);
    for (int j = 0; j < live_bullets(0); ++j) {
        const Bullet& b = slot(j);
        EXPECT_TRUE(b.kind == 21 || b.kind == 22) << j;
        EXPECT_EQ(b.turned, 1);
        EXPECT_EQ(b.pierce, 2);
        EXPECT_EQ(b.scale, 0.5);
        EXPECT_EQ(b.life, 100);
        EXPECT_EQ(b.behaviour, 2);
    }
    const Bullet& ring = slot(8 + 4);
    EXPECT_DOUBLE_EQ(ring.x, 200 + 200 * std::cos(4 * (TWO_PI / 15)));
    EXPECT_EQ(ring.spd, 0.5);
    EXPECT_DOUBLE_EQ(ring.ang, std::atan2(150 - ring.y, 200 - ring.x));

    reset_boss_world();
    player.x = 300;
    player.y = 100;
    current_barrage().cnt = 0;
    jey2_mark_cross(0, 999);
    player.x = 0;   // later frames of the volley keep the centre
    current_barrage().cnt = 1;
    jey2_mark_cross(0, 999);
    ASSERT_EQ(live_bullets(0), 48);
    const double th = 2 * HALF_PI + PI / 100 + 1 / 95;
    EXPECT_DOUBLE_EQ(slot(24 + 2).x, 300 - 240 * std::cos(th));
    EXPECT_DOUBLE_EQ(slot(24 + 2).y, 100 - 240 * std::sin(th));
    EXPECT_EQ(slot(26).behaviour, 2007);
    EXPECT_EQ(slot(26).life, 100);
}

// At age 40 marks step aside, a quarter turn left on even slots and right on
// odd ones, and the scatter's drift sends them off at random.
TEST_F(Jey2Fight, MarksStepAsideAtForty) {
    for (int j : {4, 5}) {
        slot(j).active = 1;
        slot(j).cnt = 40;
        slot(j).ang = 1;
    }
    slot(6).active = 1;
    slot(6).cnt = 39;
    current_barrage().cnt = 400;
    jey2_mark_lines(0, 999);
    EXPECT_EQ(slot(4).ang, 1 + HALF_PI);
    EXPECT_EQ(slot(5).ang, 1 - HALF_PI);
    EXPECT_EQ(slot(4).spd, 0.8);
    EXPECT_EQ(slot(6).spd, 0);
    EXPECT_EQ(draws_made([] { jey2_mark_scatter(0, 999); }), 1 + 2) << "A, then a heading per mark at 40";
    EXPECT_EQ(slot(4).spd, 0.5);
}
