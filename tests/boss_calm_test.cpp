// Calm's choice with the story's closing rules, the timing of her acts and
// coins, what each pattern fires on a frame, her lance pairs, and the wind.
#include "action/records.h"
#include "boss/boss_tables.h"
#include "boss/second/calm.h"
#include "shell/gl.h"
#include "tests/boss_act_timing.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using CalmFight = BossWorld;

namespace {

void place() {
    // Left of the boss and level with it, so the aim is PI; the lance angles below are worked out
    // from that.
    player.x = 100;
    player.y = 176;
}

}  // namespace

// The bands are the same in the three modes. The closing act 200 belongs to story alone: training
// at 1 HP after 20000 frames still answers the roll. In story it also wins over a stuck boss,
// where hard training gives -3.
TEST_F(CalmFight, ChoiceByBandsAndTheStoryClosingRules) {
    struct Case { int mode; double hp; int time, r, stuck; int act, phase2; };
    const Case cases[] = {
        {0, 10000, 0, 5, 0, 1, 0},     {0, 10000, 0, 25, 0, 21, 0},   {0, 10000, 0, 35, 0, 81, 0},
        {0, 10000, 0, 55, 0, 31, 0},   {0, 10000, 0, 75, 0, 41, 0},   {0, 10000, 0, 85, 0, 51, 0},
        {0, 10000, 0, 95, 0, 91, 0},   {1, 10000, 0, 45, 0, 81, 0},   {2, 10000, 0, 100, 0, 91, 0},
        // The phase only changes the lance size.
        {0, 3999, 0, 5, 0, 1, 1},      {0, 4000, 0, 5, 0, 1, 0},
        // Story closes below a fifth, below 2 HP, or after 14400 frames, over -3.
        {0, 1999, 0, 5, 0, 200, 1},    {0, 2000, 0, 5, 0, 1, 1},      {0, 1, 0, 5, 201, 200, 1},
        {0, 10000, 14400, 5, 0, 1, 0}, {0, 10000, 14401, 5, 0, 200, 0}, {0, 10000, 14401, 5, 201, 200, 0},
        {1, 1, 20000, 5, 0, 1, 1},     {2, 10000, 20000, 5, 201, -3, 0},
    };
    for (const Case& k : cases) {
        boss.hp = k.hp;
        // Cleared for each row so that the phase comes from this call. It is set even when the
        // choice is the closing act: 1999 HP gives act 200 and phase 1 together.
        boss.phase2 = 0;
        boss.stuck = k.stuck;
        gl.boss_time = k.time;
        EXPECT_EQ(calm_choice_act(k.mode, k.r), k.act) << k.mode << " " << k.hp << " " << k.time << " " << k.r;
        EXPECT_EQ(boss.phase2, k.phase2) << k.hp;
    }
}

TEST_F(CalmFight, AttackActsOpenAndHandOverOnTheirFrames) {
    // The two counters are the boss.cnt of the opening and of the hand-over. The lance dash ends
    // on its barrage counter: it opens at 86, its pattern starts at 87 with the counter at 0, and
    // 87 + 294 = 381. The line sweep compares boss.cnt itself, so its 324 appears unchanged.
    const ActTiming rows[] = {
        {"line sweep", bossact_calm, 0, 6, 46, 324, 0},
        {"lance dash ends on t", bossact_calm, 0, 26, 86, 381, 0},
        {"slow dash", bossact_calm_t, 1, 26, 86, 381, 0},
        {"ring spin and its coin", bossact_calm, 0, 46, 16, 464, -1},
        {"flower and its coin", bossact_calm_h, 2, 86, 16, 424, -1},
        {"wind", bossact_calm, 0, 66, 96, 434, 0},
        {"far wind of training", bossact_calm_t, 1, 66, 96, 434, 0},
        {"far wind of hard training", bossact_calm_h, 2, 76, 96, 434, 0},
        {"wheel lances", bossact_calm_h, 2, 96, 16, 424, 0},
    };
    expect_act_timings(rows);
}

TEST_F(CalmFight, PatternsEndOnTheirCounterAndLeaveTheirCount) {
    const HandOver cases[] = {
        {calm_line_sweep, 324, true}, {calm_lance_dash_slow, 294, false}, {calm_wind, 434, true},
    };
    for (const HandOver& c : cases) expect_hand_over(c);
    // "End to 0": the frame's count-up makes it 1 before the next act runs.
    struct Left { barrage_fn fn; int end, cnt; };
    // The last column decides how the next act begins. A pattern that leaves 0 lets it start at
    // cnt 1; one that leaves 1 makes it start at 2, past anything done on cnt 1, such as the coin
    // of act 61. Changing how a pattern ends can therefore drop a coin.
    const Left left[] = {{calm_line_sweep, 324, 1}, {calm_fan_sweep, 364, 0}, {calm_lance_fan, 214, 0},
                         {calm_wind, 434, 1},       {calm_wind_far, 434, 0},  {calm_wheel_lances, 424, 0}};
    for (const Left& l : left) {
        reset_boss_world();
        boss.act = 9;
        boss.cnt = l.end;
        // Matches none of the end frames, so the hand-over can only come from boss.cnt.
        current_barrage().cnt = 500;
        l.fn(7, l.end);
        EXPECT_EQ(boss.act, 7);
        EXPECT_EQ(boss.cnt, l.cnt) << l.end;
    }
}

TEST_F(CalmFight, TheHardCoinAtActSixtyOneDrawsOnceOnItsFirstFrame) {
    for (int cnt : {1, 2}) {
        for (void (*driver)() : {bossact_calm_t, bossact_calm_h}) {
            reset_boss_world();
            place();
            boss.act = 61;
            boss.cnt = cnt;
            const int n = draws_made(driver);
            const bool hard = driver == bossact_calm_h;
            EXPECT_EQ(n, hard && cnt == 1 ? 1 : 0) << cnt;
            // The coin may fall either way, so both 61 and 71 are accepted, but 71 only for the
            // hard driver on cnt 1.
            EXPECT_TRUE(boss.act == 61 || (hard && cnt == 1 && boss.act == 71)) << boss.act;
        }
    }
}

TEST_F(CalmFight, EachPatternFiresItsCountAndDrawsOnAFrame) {
    // The wind fires one streak with 3 draws a frame and one more draw for its tilt at 0. At 100 a
    // lance pair joins it, 1 + 2 = 3 bullets, and in training three pairs, 1 + 6 = 7. The flower's
    // rays grow by 8 every 50 frames: 5 * 8 at 0, 5 * 24 at 100, and 7 * 16 at 50 in hard
    // training.
    const FireCase rows[] = {
        {"line sweep story", calm_line_sweep, 0, 5, 5, 0},   {"line sweep training off", calm_line_sweep, 1, 5, 0, 0},
        {"line sweep hard", calm_line_sweep, 2, 8, 5, 0},    {"line sweep over", calm_line_sweep, 0, 200, 0, 0},
        {"lance dash pair", calm_lance_dash, 0, 50, 2, 0},   {"lance dash between", calm_lance_dash, 0, 40, 0, 0},
        {"slow dash pair", calm_lance_dash_slow, 1, 40, 2, 0},
        {"fan sweep", calm_fan_sweep, 0, 10, 10, 0},         {"ring spin", calm_ring_spin, 0, 3, 8, 0},
        {"ring spin training", calm_ring_spin, 1, 3, 6, 0},  {"ring spin over", calm_ring_spin, 0, 360, 0, 0},
        {"lance fan", calm_lance_fan, 0, 20, 2, 0},          {"lance fan over", calm_lance_fan, 0, 120, 0, 0},
        {"wind opens with its tilt", calm_wind, 0, 0, 1, 4}, {"wind streak", calm_wind, 0, 5, 1, 3},
        {"wind lances", calm_wind, 0, 100, 3, 3},            {"wind training lances", calm_wind, 2, 110, 7, 3},
        {"wind over", calm_wind, 0, 400, 0, 0},              {"far wind", calm_wind_far, 1, 100, 7, 3},
        {"flower first", calm_flower, 0, 0, 5 * 8, 0},       {"flower third", calm_flower, 0, 100, 5 * 24, 0},
        {"flower hard", calm_flower, 2, 50, 7 * 16, 0},      {"flower off", calm_flower, 0, 60, 0, 0},
        {"wheel lances", calm_wheel_lances, 0, 3, 12, 0},    {"wheel lances late", calm_wheel_lances, 0, 300, 10, 0},
        {"wheel lances over", calm_wheel_lances, 0, 420, 0, 0},
    };
    expect_fire_rows(rows, place);
}

TEST_F(CalmFight, LancePairsLieOnePixelApartWithTheSecondGrazed) {
    place();
    int draws = 0;
    fire_once(calm_lance_fan, 0, &draws);
    const Bullet& a = barrage[0].bullet[0];
    const Bullet& b = barrage[0].bullet[1];
    // The two bullets of a pair are one pixel apart and fly as one lance. They differ in
    // hit_state, 0 for the first and 2 for the second, so code that spawns a pair must set the
    // second one apart.
    EXPECT_DOUBLE_EQ(b.x, a.x + 1);
    EXPECT_DOUBLE_EQ(b.y, a.y);
    EXPECT_EQ(a.hit_state, 0);
    EXPECT_EQ(b.hit_state, 2);
    for (const Bullet* l : {&a, &b}) {
        EXPECT_EQ(l->kind, 20);
        EXPECT_EQ(l->additive, 1);
        EXPECT_EQ(l->turned, 1);
        EXPECT_DOUBLE_EQ(l->draw_ang, -PI);
        EXPECT_DOUBLE_EQ(l->scale, 0.7);
        EXPECT_DOUBLE_EQ(l->power, 2);
        EXPECT_EQ(l->pierce, 2);
        EXPECT_EQ(l->behaviour, 2);
    }
    EXPECT_NEAR(a.ang, PI - HALF_PI, 1e-12);
    EXPECT_EQ(se_request[59], 1);
    // Phase 2 enlarges the lances from 0.7 to 0.9. The dash's lances are also not turned, unlike
    // the fan's.
    boss.phase2 = 1;
    fire_once(calm_lance_dash, 0, &draws);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[0].scale, 0.9);
    EXPECT_EQ(barrage[0].bullet[0].turned, 0);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[0].spd, 6);
}

TEST_F(CalmFight, WindBlowsTheOtherBarragesAndTheBackground) {
    struct Case { barrage_fn fn; double bx; int haze; bool lances_blown; };
    const Case cases[] = {
        {calm_wind, 400, -1, true}, {calm_wind, 200, 0, true}, {calm_wind_far, 400, 0, false}, {calm_wind_far, 200, -1, false},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        place();
        boss.x = k.bx;
        // Neither -1 nor 0, so a pattern that failed to write the direction would show. The two
        // winds set opposite values for the same side of the field.
        haze_dir = 5;
        clear_barrage(barrage[0]);
        barrage[0].flag = 1;
        // Frame 0 has to run first: it draws the tilt, which is kept in work[0] and added to the
        // barrage's angle on later frames.
        barrage[0].cnt = 0;
        k.fn(0, 9999);
        barrage[0].cnt = 1;
        k.fn(0, 9999);
        EXPECT_EQ(haze_dir, k.haze) << k.bx;
        const double A = barrage[0].ang + barrage[0].work[0].d;
        EXPECT_GE(barrage[0].work[0].d, -PI / 8);
        EXPECT_LT(barrage[0].work[0].d, PI / 8);

        // The boss's current barrage is 0. The wind pushes bullets of the others, so its targets
        // are placed in barrage 2, which must be open.
        barrage[2].flag = 1;
        Bullet* b = barrage[2].bullet;
        // A blown bullet takes the wind's angle and its speed without the sign plus 0.07, so -2
        // becomes 2.07 and then 2.14. Its spin goes from 2 to 6 once and stays there at 99.
        // Behaviour 3 is pushed by the near wind only, and the inactive slot is left alone.
        b[0].active = 1, b[0].spd = -2, b[0].spin = 2, b[0].behaviour = 0;
        b[1].active = 1, b[1].spd = 1, b[1].spin = 1, b[1].behaviour = 3;
        b[2].active = 0, b[2].spd = 1;
        barrage[0].cnt = 31;
        k.fn(0, 9999);
        EXPECT_DOUBLE_EQ(b[0].ang, A);
        EXPECT_DOUBLE_EQ(b[0].spd, 2.07);
        EXPECT_EQ(b[0].spin, 6);
        EXPECT_DOUBLE_EQ(b[1].spd, k.lances_blown ? 1.07 : 1) << k.bx;
        EXPECT_EQ(b[2].spd, 1);
        barrage[0].cnt = 99;
        k.fn(0, 9999);
        EXPECT_DOUBLE_EQ(b[0].spd, 2.14);
        EXPECT_EQ(b[0].spin, 6);
    }
}

TEST_F(CalmFight, StoryClosingKeepsTheGaugeAndMovesTheStageOnAtFrameTwoHundred) {
    place();
    boss.act = 200;
    boss.cnt = 1;
    boss.gauge_max = 500;
    gl.section = 0;
    int opened = -1;
    for (int f = 0; f < 300; ++f) {
        // Both values are read before the driver runs, because it counts boss.cnt up and may open
        // a barrage. The opening is then booked on the frame it happened, 50.
        const int cnt = boss.cnt;
        const int k = boss.barrage;
        bossact_calm();
        if (boss.barrage != k) opened = cnt;
        if (cnt == 250) EXPECT_EQ(gl.section, 0);
    }
    EXPECT_EQ(opened, 50);
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(boss.gauge, 500);
    EXPECT_EQ(live_bullets(boss.barrage), 12);   // six turned pairs
}
