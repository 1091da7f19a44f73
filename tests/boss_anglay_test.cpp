// Anglay's choice with its phase rule, the timing of her acts, what each
// pattern fires on a frame, the fields of a few shapes, and the sprite rule
// shared with Calm and Flor.
#include "boss/boss_tables.h"
#include "boss/second/anglay.h"
#include "boss/second/records.h"
#include "shell/gl.h"
#include "tests/boss_act_timing.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using AnglayFight = BossWorld;

namespace {

// The player 300 px left of the boss: the aim is PI, rows lie along y.
void place() {
    player.x = 100;
    // The same y as the boss, which stands at (400, 176), so the aim is PI. Shapes laid across the
    // aim then change only y, and the expected coordinates below rest on that.
    player.y = 176;
}

}  // namespace

// In phase 1 the roll alone picks the act: 5 gives 1, 25 gives 11, 45 gives 21, 65 gives 31, and
// the top rolls 85 and 95 fall back to 1 and 11. In phase 2 those top rolls give 41 instead. A
// count of seven forces act 51 ahead of the stuck and off-field answers.
TEST_F(AnglayFight, ChoiceByBandsPhaseAndTheForcedCentreAct) {
    struct Case { double hp; int count, r, stuck; double x; int act, count_after, phase2; };
    const Case cases[] = {
        {10000, 1, 5, 0, 400, 1, 1, 0},     {10000, 1, 25, 0, 400, 11, 1, 0},   {10000, 1, 45, 0, 400, 21, 1, 0},
        {10000, 1, 65, 0, 400, 31, 1, 0},   {10000, 1, 85, 0, 400, 1, 1, 0},    {10000, 1, 95, 0, 400, 11, 1, 0},
        // Phase 1 forces nothing; three quarters exactly is still phase 1.
        {10000, 7, 85, 0, 400, 1, 7, 0},    {7500, 1, 85, 0, 400, 1, 1, 0},
        {7499, 1, 85, 0, 400, 41, 1, 1},    {7499, 6, 95, 0, 400, 41, 6, 1},
        // The first phase-2 choice after six earlier ones is act 51, over -3 and -1.
        {7499, 7, 85, 0, 400, 51, 0, 1},    {5000, 7, 5, 201, 400, 51, 0, 1},   {5000, 7, 5, 0, 700, 51, 0, 1},
        {5000, 3, 5, 201, 400, -3, 3, 1},   {5000, 3, 5, 0, 700, -1, 3, 1},
    };
    for (const Case& k : cases) {
        boss.hp = k.hp;
        // Cleared for each row, so the phase read back afterwards was set by the choice itself
        // from the HP: 7500 leaves it 0, 7499 makes it 1.
        boss.phase2 = 0;
        boss.act_count = k.count;
        boss.stuck = k.stuck;
        boss.x = k.x;
        EXPECT_EQ(anglay_choice_act(k.r), k.act) << k.hp << " " << k.count << " " << k.r;
        // Only the forced act 51 puts the counter back to 0. The escapes keep it, so a count of 3
        // is still 3 after -3 or -1, and the forced act is delayed rather than lost.
        EXPECT_EQ(boss.act_count, k.count_after) << k.hp << " " << k.count;
        EXPECT_EQ(boss.phase2, k.phase2) << k.hp;
    }
}

TEST_F(AnglayFight, AttackActsOpenAndHandOverOnTheirFrames) {
    // After the act come the boss.cnt at which the barrage opens and the one at which the next act
    // takes over. The spray ends on its barrage counter: it opens at 66, its pattern first runs at
    // 67 with that counter at 0, and 264 frames on gives 67 + 264 = 331. The hard cross wheel
    // would need 117 + 514 = 631, so the cut at 600 comes first.
    const ActTiming rows[] = {
        {"story rows", bossact_anglay, 0, 6, 46, 244, 0},
        {"story spray ends on t", bossact_anglay, 0, 16, 66, 331, 0},
        {"ice bars", bossact_anglay_ice, 0, 26, 56, 214, 0},
        {"training rows", bossact_anglay_t, 1, 6, 46, 284, 0},
        {"training wheel", bossact_anglay_t, 1, 46, 116, 364, 0},
        {"hard bars", bossact_anglay_h, 2, 26, 86, 414, 0},
        {"hard cross wheel runs into the cut", bossact_anglay_h, 2, 56, 116, 600, 0},
        {"ice tri wheel", bossact_anglay_ice, 0, 56, 86, 464, 0},
    };
    expect_act_timings(rows);
}

TEST_F(AnglayFight, PatternsEndOnTheirCounter) {
    // The flag tells which counter the end frame is compared with: true for boss.cnt, false for
    // the barrage's own counter. This is why the rows end at 244 in the timing table as well,
    // while the spray's 264 shows there as 331.
    const HandOver cases[] = {
        {anglay_rows, 244, true},          {anglay_spray, 264, false},       {anglay_spray_ice, 264, false},
        {anglay_bars_h, 414, true},        {anglay_scatter, 294, true},      {anglay_scatter_ice, 294, true},
        {anglay_wheel, 364, true},         {anglay_tri_wheel_ice, 464, true}, {anglay_cross_wheel_h, 514, false, true},
    };
    for (const HandOver& c : cases) expect_hand_over(c);
}

TEST_F(AnglayFight, EachPatternFiresItsCountAndDrawsOnAFrame) {
    // The numbers are mode, barrage counter, bullets fired and random draws. Sums show what
    // overlaps: bars_t fires 11 a sweep and 22 at 160, where both sweeps run; the hard cross wheel
    // fires 24 at 50, 24 plus one marker at 60, and at 65, off the wheel's period, the marker
    // alone. Draw counts matter because an extra draw would shift the random sequence for
    // everything after it.
    const FireCase rows[] = {
        {"rows low side", anglay_rows, 0, 0, 9, 0},        {"rows high side", anglay_rows, 0, 10, 9, 0},
        {"rows end at 150", anglay_rows, 0, 150, 0, 0},    {"rows_t", anglay_rows_t, 1, 0, 10, 0},
        {"rows_t high", anglay_rows_t, 1, 10, 10, 0},      {"rows_ice 15", anglay_rows_ice, 0, 15, 9, 0},
        {"rows_ice 30 fires the high side", anglay_rows_ice, 0, 30, 9, 0},
        {"rows_ice 20 is off its period", anglay_rows_ice, 0, 20, 0, 0},
        {"rows_h", anglay_rows_h, 2, 0, 8, 0},             {"rows_h high", anglay_rows_h, 2, 10, 8, 0},
        {"spray", anglay_spray, 0, 0, 1, 3},               {"spray last", anglay_spray, 0, 199, 1, 3},
        {"spray over", anglay_spray, 0, 200, 0, 0},        {"spray_t", anglay_spray_t, 1, 7, 1, 3},
        {"spray_h", anglay_spray_h, 2, 3, 1, 3},           {"spray_ice", anglay_spray_ice, 0, 3, 1, 3},
        {"scatter", anglay_scatter, 0, 0, 1, 3},           {"scatter off period", anglay_scatter, 0, 2, 0, 0},
        {"scatter over", anglay_scatter, 0, 180, 0, 0},    {"scatter_ice story odd", anglay_scatter_ice, 0, 1, 0, 0},
        {"scatter_ice story", anglay_scatter_ice, 0, 2, 1, 2},
        {"scatter_ice story over", anglay_scatter_ice, 0, 180, 0, 0},
        {"scatter_ice training every frame", anglay_scatter_ice, 1, 1, 1, 2},
        {"scatter_ice hard late", anglay_scatter_ice, 2, 250, 1, 2},
        {"bars", anglay_bars, 0, 0, 11, 0},                {"bars 170", anglay_bars, 0, 170, 11, 0},
        {"bars over", anglay_bars, 0, 180, 0, 0},          {"bars_t both sweeps", anglay_bars_t, 1, 160, 22, 0},
        {"bars_t second sweep", anglay_bars_t, 1, 320, 11, 0},
        {"bars_t over", anglay_bars_t, 1, 330, 0, 0},      {"bars_ice", anglay_bars_ice, 0, 0, 7, 0},
        {"bars_h both sweeps", anglay_bars_h, 2, 150, 14, 0},
        {"wheel story", anglay_wheel, 0, 0, 35, 0},        {"wheel training mirrored", anglay_wheel, 1, 0, 70, 0},
        {"wheel off period", anglay_wheel, 1, 5, 0, 0},    {"wheel over", anglay_wheel, 0, 300, 0, 0},
        {"wheel_ice story", anglay_wheel_ice, 0, 10, 35, 0},
        {"wheel_ice hard mirrored", anglay_wheel_ice, 2, 10, 70, 0},
        {"cross wheel", anglay_cross_wheel, 0, 15, 32, 0}, {"cross wheel off period", anglay_cross_wheel, 0, 10, 0, 0},
        {"cross_wheel_t", anglay_cross_wheel_t, 1, 10, 36, 0},
        {"cross_wheel_h with a marker", anglay_cross_wheel_h, 2, 60, 25, 0},
        {"cross_wheel_h marker alone", anglay_cross_wheel_h, 2, 65, 1, 0},
        {"cross_wheel_h before markers", anglay_cross_wheel_h, 2, 50, 24, 0},
        {"cross_wheel_h over", anglay_cross_wheel_h, 2, 350, 0, 0},
        {"tri wheel", anglay_tri_wheel_ice, 0, 15, 21, 0}, {"tri wheel over", anglay_tri_wheel_ice, 0, 300, 0, 0},
    };
    expect_fire_rows(rows, place);
}

TEST_F(AnglayFight, RowsLieAcrossTheAimWithTheirSpeedsAndColours) {
    place();
    int draws = 0;
    fire_once(anglay_rows, 0, &draws);
    const Bullet& first = barrage[0].bullet[0];   // j = -9
    // The row lies across the aim, so x stays on the boss while y moves: 176 - 90 = 86. The
    // tolerance takes up the rounding of the sine and cosine.
    EXPECT_NEAR(first.x, 400, 1e-9);
    EXPECT_NEAR(first.y, 86, 1e-9);
    EXPECT_EQ(first.col, 9);
    EXPECT_EQ(first.kind, 4);
    EXPECT_EQ(first.pierce, 1);
    EXPECT_EQ(first.life, 100);
    EXPECT_DOUBLE_EQ(first.spd, 5);
    EXPECT_NEAR(first.ang, PI, 1e-12);

    // Slots 0 and 9 are read after each volley, which counts on every fire_once starting from an
    // empty barrage. Otherwise the second volley would land in later slots and these reads would
    // see the first one.
    gl.mode = 1;
    fire_once(anglay_rows_t, 0, &draws);   // j = -7..2, 5 - 0.1 j
    // The two halves tilt opposite ways, so each is fastest at its far end: j = -7 flies at 5.7
    // and j = 2 at 4.8 here, then j = -3 at 4.7 and j = 6 at 5.6 in the volley at 10.
    EXPECT_DOUBLE_EQ(barrage[0].bullet[0].spd, 5 - 0.1 * -7);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[9].spd, 5 - 0.1 * 2);
    EXPECT_NEAR(barrage[0].bullet[0].y, 176 - 7 * 30, 1e-9);
    fire_once(anglay_rows_t, 10, &draws);   // j = -3..6, 5 + 0.1 j
    EXPECT_DOUBLE_EQ(barrage[0].bullet[0].spd, 5 + 0.1 * -3);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[9].spd, 5 + 0.1 * 6);
    EXPECT_EQ(barrage[0].bullet[9].col, 6);
}

TEST_F(AnglayFight, BarsSweepBothWaysWithCosineSpeeds) {
    place();
    gl.mode = 1;
    int draws = 0;
    fire_once(anglay_bars_t, 160, &draws);
    const Bullet* b = barrage[0].bullet;
    // The first sweep turns back half a degree a frame from 45 degrees past the aim: 225 - 80 =
    // 145 degrees at 160. The second began at 150 and turns the other way, so after 10 frames it
    // is at 135 + 5 = 140 degrees. It starts in slot 11 because the first sweep filled slots 0 to
    // 10 with j = -5 to 5.
    EXPECT_NEAR(b[0].ang, PI + QUARTER_PI - 160 * PI / 360, 1e-12);
    EXPECT_NEAR(b[11].ang, PI - QUARTER_PI + 10 * PI / 360, 1e-12);
    EXPECT_NEAR(b[0].spd, 2, 1e-12);   // |j| = 5: 2 cos(PI) + 4
    EXPECT_DOUBLE_EQ(b[5].spd, 6);     // j = 0
    EXPECT_EQ(b[0].col, 5);
}

TEST_F(AnglayFight, ScatterIsTurnedOnlyInTraining) {
    for (int mode : {0, 1, 2}) {
        // The reset empties the barrage, so slot 0 holds this mode's bullet and not the last
        // one's. The player and the mode are set after it, so that it cannot undo them.
        reset_boss_world();
        place();
        gl.mode = mode;
        int draws = 0;
        fire_once(anglay_scatter, 0, &draws);
        const Bullet& b = barrage[0].bullet[0];
        EXPECT_EQ(b.turned, mode == 0 ? 0 : 1) << mode;
        EXPECT_EQ(b.additive, 1);
        EXPECT_EQ(b.behaviour, 1);
        EXPECT_TRUE(b.col == 6 || b.col == 7) << b.col;
        // Speed and colour are drawn at random, so only their bounds can be checked.
        EXPECT_GE(b.spd, 1);
        EXPECT_LE(b.spd, 5);
    }
}

TEST_F(AnglayFight, SpraySlowsEverySlotAndTakesNewSpeedsFromTheSpawn) {
    place();
    clear_barrage(barrage[0]);
    barrage[0].flag = 1;
    barrage[0].bullet[700].spd = 2;     // a free slot
    barrage[0].bullet[701].spd = 1.5;   // at the floor: kept
    // Past the last firing frame, 199, so nothing spawns and only the slowing acts. The slowing
    // does not look at the active flag: free slot 700 loses 0.04 as well. That does no harm, since
    // a spawn writes the slot's speed anew. The end frame 9999 keeps the act from being handed
    // over.
    barrage[0].cnt = 300;
    anglay_spray(0, 9999);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[700].spd, 2 - 0.04);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[701].spd, 1.5);
    EXPECT_EQ(live_bullets(0), 0);
}

TEST_F(AnglayFight, HardCrossWheelMarkersAndTheTriWheelFreeze) {
    place();
    gl.mode = 2;
    int draws = 0;
    fire_once(anglay_cross_wheel_h, 60, &draws);
    // The wheel's 24 bullets fill slots 0 to 23 first, so the marker is in slot 24.
    const Bullet& m = barrage[0].bullet[24];
    EXPECT_EQ(m.kind, 25);
    EXPECT_DOUBLE_EQ(m.scale, 0.5);
    EXPECT_EQ(m.additive, 1);
    EXPECT_EQ(m.turned, 1);
    EXPECT_EQ(m.behaviour, 2);
    EXPECT_DOUBLE_EQ(m.ang, -HALF_PI);
    // The marker's place widens with the counter. At 60 the half axes are 78 and 36 px and the
    // angle is 337.5 degrees, which puts it near (472.1, 142.2), the fixed 20 px lift included.
    EXPECT_DOUBLE_EQ(m.x, 400 + 1.3 * 60 * std::cos(60 * PI / 32));
    EXPECT_DOUBLE_EQ(m.y, 176 + 0.6 * 60 * std::sin(60 * PI / 32) - 20);
    EXPECT_EQ(se_request[1], 1);

    // Behaviour 35 stops at age 20 and starts again at 50; split products
    // (kind 5) fly at 3.
    clear_barrage(barrage[0]);
    barrage[0].flag = 1;
    // The tri wheel fires nothing from 300 on, so the four bullets set by hand stay the only ones
    // and their speeds change only through the per-bullet rule.
    barrage[0].cnt = 301;
    Bullet* b = barrage[0].bullet;
    b[0] = Bullet{};
    b[0].active = 1, b[0].behaviour = 35, b[0].cnt = 20, b[0].spd = 4.5;
    b[1].active = 1, b[1].behaviour = 35, b[1].cnt = 50, b[1].spd = 0;
    b[2].active = 1, b[2].kind = 5, b[2].spd = 1;
    b[3].active = 1, b[3].kind = 6, b[3].spd = 1;
    anglay_tri_wheel_ice(0, 9999);
    EXPECT_EQ(b[0].spd, 0);
    EXPECT_EQ(b[1].spd, 3);
    EXPECT_EQ(b[2].spd, 3);
    EXPECT_EQ(b[3].spd, 1);
}

TEST_F(AnglayFight, SpriteBlinksOnlyWhileStandingAndFlinchesOnItsOwnHalves) {
    // A blink pick costs one draw, made at cnt 32 but not at 33, and only when the boss stands
    // still in pose 0. Moving turns pose 0 into 1 without a draw, and the other poses draw nothing
    // even at speed 0.
    struct Case { double spd; int pose, cnt, draws, pose_after; };
    const Case cases[] = {
        {0, 0, 32, 1, 0}, {0, 0, 33, 0, 0}, {1, 0, 32, 0, 1}, {0, 3, 32, 0, 3}, {0, 1, 64, 0, 1},
    };
    for (const Case& k : cases) {
        boss.act = 1;
        boss.spd = k.spd;
        boss.pose = k.pose;
        boss.cnt = k.cnt;
        EXPECT_EQ(draws_made(anglay_frame), k.draws) << k.spd << " " << k.pose << " " << k.cnt;
        EXPECT_EQ(boss.pose, k.pose_after);
    }
    // A blink pick of 6 shows frame 5 of the facing's block at the cycle start.
    boss.pose = 0;
    boss.spd = 0;
    // Just past the drawing frame 32, so the pick set by hand below is used and not replaced by a
    // random one.
    boss.cnt = 33;
    boss.ang = PI;   // q = 3 PI / 2: the first block
    anglay_idle_pick = 6;
    anglay_frame();
    EXPECT_EQ(boss.frame, 5);

    // q = 2 PI exactly: the defeat counts it to the left half, the flinch not.
    boss.ang = std::nextafter(-HALF_PI, -2.0);
    // One step below -PI / 2 the sum with PI / 2 is about -2.2e-16, and adding a full turn rounds
    // to 2 PI itself. At this edge the flinch shows frame 3 and the defeat further down frame 0,
    // so the two must not share one facing test.
    boss.act = -2;
    anglay_frame();
    EXPECT_EQ(boss.pose, 5);
    EXPECT_EQ(boss.frame, 3);
    boss.active = 0;
    boss.state = 3;
    boss.cnt = 0;
    anglay_frame();
    EXPECT_EQ(boss.frame, 0);
}
