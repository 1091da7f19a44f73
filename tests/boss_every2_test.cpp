// Every in the second year: the choice and the form ends, the later forms'
// deadly touch, the stage-17 clock, the form shift, and the orbs, wheels and
// rings of her patterns.
#include "action/geometry.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/every2.h"
#include "boss/second/records.h"
#include "player/records.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using Every2Fight = BossWorld;

TEST_F(Every2Fight, RollBandsOfTheFirstAndLaterForms) {
    const int first[10] = {1, 1, 11, 21, 21, 31, 61, 41, 51, 51};
    const int later[10] = {1, 11, 21, 21, 31, 41, 51, 61, 71, 81};
    for (int b = 0; b < 10; ++b) {
        for (int r : {b * 10 + 1, b * 10 + 10}) {
            EXPECT_EQ(every2_band_act(false, r), first[b]) << r;
            EXPECT_EQ(every2_band_act(true, r), later[b]) << r;
        }
    }
}

// Form 1 ends below half HP on stage 17 only; form 2 after 3600 frames with
// the player below a quarter, or after 7200; form 3 never. Each overrides a
// recovery act.
TEST_F(Every2Fight, FormEndRules) {
    struct Case { bool later; int stage, form; double boss_hp, player_hp; int d, act_in, act; };
    const Case cases[] = {
        {false, 17, 1, 4999, 1000, 0, 11, 200}, {false, 17, 1, 5000, 1000, 0, 11, 11},
        {false, 14, 1, 10, 1000, 0, 11, 11},    {false, 17, 1, 4999, 1000, 0, -3, 200},
        {true, 17, 2, 10, 249, 3601, 21, 200},  {true, 17, 2, 10, 249, 3600, 21, 21},
        {true, 17, 2, 10, 250, 3601, 21, 21},   {true, 17, 2, 10, 1000, 7201, -1, 200},
        {true, 17, 2, 10, 1000, 7200, 21, 21},  {true, 17, 3, 10, 1, 9000, 21, 21},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.stage = k.stage;
        boss.form = k.form;
        boss.hp = k.boss_hp;
        player.hp = k.player_hp;
        every2_form2_start = 1000;
        gl.boss_time = 1000 + k.d;
        EXPECT_EQ(every2_form_end_act(k.later, k.act_in), k.act) << k.later << " " << k.form << " " << k.d;
    }
}

// The touch of forms 2 and 3: reach 70 px, or 45 with a unit of ability 57
// present, which itself stays; a unit of ability 52 keeps everyone safe. Each
// unit removed gets three punches (four draws each).
TEST_F(Every2Fight, TouchKillsWithinReach) {
    struct Case { double player_dx; int ability0; double unit0_dx; int ability1; double unit1_dx;
                  bool player_falls; int present0, present1, draws; };
    const Case cases[] = {
        {69, 0, 300, -1, 0, true, 1, 0, 0},    {70, 0, 300, -1, 0, false, 1, 0, 0},
        {69, 0, 69, -1, 0, true, 0, 0, 12},    {69, 0, 70, -1, 0, true, 1, 0, 0},
        {44, 57, 10, 0, 44, true, 1, 0, 12},   {46, 57, 10, 0, 46, false, 1, 1, 0},
        {10, 52, 10, 0, 10, false, 1, 1, 0},   {10, 0, 10, 52, 300, false, 1, 1, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        player.x = boss.x + k.player_dx;
        player.y = boss.y;
        const int abilities[2] = {k.ability0, k.ability1};
        const double dx[2] = {k.unit0_dx, k.unit1_dx};
        for (int u = 0; u < 2; ++u) {
            companion[u].present = abilities[u] >= 0 ? 1 : 0;
            companion[u].record.ability = abilities[u] < 0 ? 0 : abilities[u];
            companion[u].x = boss.x - dx[u];
            companion[u].y = boss.y;
        }
        EXPECT_EQ(draws_made(every2_contact), k.draws) << k.player_dx << " " << k.ability0;
        EXPECT_EQ(player.hp == 0, k.player_falls) << k.player_dx << " " << k.ability0;
        EXPECT_EQ(companion[0].present, k.present0) << k.player_dx;
        EXPECT_EQ(companion[1].present, k.present1 * (k.ability1 >= 0 ? 1 : 0)) << k.player_dx;
    }
    for (Companion& c : companion) c.present = 0;
}

// The later forms test the touch on every fighting frame, before the act
// switch (an unknown act too); form 1 and training never.
TEST_F(Every2Fight, LaterFormsTouchOnEveryFightingFrame) {
    struct Case { void (*driver)(); int form; bool falls; };
    for (const Case& k : {Case{bossact_every17, 2, true}, Case{bossact_every17, 3, true}, Case{bossact_every17, 1, false},
                          Case{bossact_every2_t, 1, false}}) {
        reset_boss_world();
        gl.stage = 17;
        boss.form = k.form;
        boss.act = 5;
        player.x = boss.x + 30;
        player.y = boss.y;
        k.driver();
        EXPECT_EQ(player.hp == 0, k.falls) << k.form;
    }
}

// Form 1 of stage 17 keeps the clock of its last frame for the later forms.
TEST_F(Every2Fight, StageSeventeenKeepsTheFirstFormsLastClock) {
    boss.form = 1;
    boss.act = 11;
    gl.boss_time = 4321;
    bossact_every17();
    EXPECT_EQ(every2_form2_start, 4321);
    boss.form = 2;
    gl.boss_time = 5000;
    bossact_every17();
    EXPECT_EQ(every2_form2_start, 4321);
}

// The shift shakes her with two draws on every frame and raises the section
// once, on its second call.
TEST_F(Every2Fight, FormShiftRaisesTheSectionOnce) {
    gl.section = 0;
    boss.gauge_max = 800;
    for (int t = 0; t < 5; ++t) {
        current_barrage().cnt = t;
        EXPECT_EQ(draws_made(every2_form_shift), 2) << t;
        EXPECT_EQ(gl.section, t >= 1 ? 1 : 0) << t;
        EXPECT_EQ(boss.gauge, 800);
        EXPECT_GE(boss.shake_x, -1);
        EXPECT_LT(boss.shake_x, 1);
    }
}

TEST_F(Every2Fight, PatternsHandOverOnBossCount) {
    for (barrage_fn fn : {every2_spin_pairs, every2_spin_cross, every2_seed_ring, every2_seed_ring2, every2_wheel,
                          every2_ring_burst, every2_ring_burst2, every2_scatter, every2_scatter2, every2_turret,
                          every2_turret2, every2_twin_lines}) {
        expect_hand_over({fn, 414, true});
    }
    // The walking patterns hand over on boss.cnt too, still walking.
    for (barrage_fn fn : {every2_orbs, every2_wheel2}) {
        reset_boss_world();
        boss.act = 9;
        boss.cnt = 414;
        current_barrage().cnt = 100;
        fn(7, 414);
        EXPECT_EQ(boss.act, 7);
        EXPECT_EQ(boss.cnt, 1);
        EXPECT_EQ(current_barrage().end, 1);
        EXPECT_EQ(boss.spd, 0.5);
    }
}

// Three orbs; an orb whose slot no longer holds a pierce-2 bullet sheds
// nothing and draws nothing.
TEST_F(Every2Fight, OrbsShedOnlyWhileTheyLast) {
    gl.mode = 0;
    current_barrage().cnt = 0;
    every2_orbs(0, 999);
    ASSERT_EQ(live_bullets(0), 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(slot(j).pierce, 2);
    current_barrage().cnt = 42;
    EXPECT_EQ(draws_made([] { every2_orbs(0, 999); }), 3);
    EXPECT_EQ(live_bullets(0), 6);
    clear_bullet(slot(1));
    current_barrage().cnt = 45;
    EXPECT_EQ(draws_made([] { every2_orbs(0, 999); }), 2);
    current_barrage().cnt = 44;
    EXPECT_EQ(draws_made([] { every2_orbs(0, 999); }), 0) << "story sheds every third frame";
    current_barrage().cnt = 320;
    every2_orbs(0, 999);
    EXPECT_EQ(slot(0).active, 0);
    EXPECT_EQ(slot(2).active, 0);
    EXPECT_EQ(boss.spd, 0.5);
}

// The spokes travel with the hub in slot 0 and turn about it; once the hub is
// gone they all turn onto the player.
TEST_F(Every2Fight, WheelSpokesCircleTheHub) {
    current_barrage().cnt = 0;
    every2_wheel(0, 999);
    ASSERT_EQ(live_bullets(0), 40);
    EXPECT_EQ(slot(0).behaviour, 103);
    EXPECT_EQ(slot(39).spd, 39 * 0.25);
    Bullet& s = slot(5);
    s.x = boss.x + 50;
    s.y = boss.y;
    const double a = current_barrage().ang;
    current_barrage().cnt = 16;
    every2_wheel(0, 999);
    EXPECT_EQ(slot(0).spd, 5);
    EXPECT_DOUBLE_EQ(s.x, boss.x + 50 + std::cos(a) * 5);
    EXPECT_DOUBLE_EQ(s.ang, std::atan2(slot(0).y - s.y, slot(0).x - s.x) + HALF_PI);
    clear_bullet(slot(0));
    player.x = boss.x;
    player.y = boss.y - 100;
    every2_wheel(0, 999);
    EXPECT_EQ(s.ang, std::atan2(-100.0, 0.0));
}

// Of the paired rings the additive ones curve until t = 135; the others stop
// at 135 and set off again at 150 a third of a turn round.
TEST_F(Every2Fight, RingBurstTwoCurvesOneRingAndStopsTheOther) {
    current_barrage().cnt = 0;
    every2_ring_burst2(0, 999);
    ASSERT_EQ(live_bullets(0), 60);
    const double a0 = slot(0).ang;
    EXPECT_EQ(slot(0).behaviour, 2004);
    EXPECT_EQ(slot(1).behaviour, 2104);
    EXPECT_EQ(slot(1).additive, 1);
    EXPECT_EQ(slot(0).additive, 0);
    EXPECT_DOUBLE_EQ(slot(1).ang, a0 - 0.01);
    current_barrage().cnt = 135;
    every2_ring_burst2(0, 999);
    EXPECT_EQ(slot(0).spd, 0);
    EXPECT_EQ(slot(1).spd, 4);
    EXPECT_DOUBLE_EQ(slot(1).ang, a0 - 0.01);
    current_barrage().cnt = 150;
    every2_ring_burst2(0, 999);
    EXPECT_EQ(slot(0).spd, 2);
    EXPECT_DOUBLE_EQ(slot(0).ang, a0 + TWO_PI / 3);
}
