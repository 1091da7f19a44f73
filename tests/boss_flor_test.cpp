// Flor's choice with its phase counts and forced acts, the cloak through a
// frame of her drivers, the timing of her acts, and what each pattern fires.
#include "boss/boss_tables.h"
#include "boss/second/flor.h"
#include "shell/gl.h"
#include "tests/boss_act_timing.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

using FlorFight = BossWorld;

namespace {

// Puts the player level with the boss of the fixture and 300 px to its left. It comes after a
// reset, which rebuilds the player's world.
void place() {
    player.x = 100;
    player.y = 176;
}

}  // namespace

TEST_F(FlorFight, ChoiceByBandsPhaseCountsAndForcedActs) {
    // The inputs are the mode, HP, phase, choice count, roll and stuck count; the last three
    // fields are the act returned and what the call leaves in boss.act_count and boss.phase2.
    struct Case { int mode; double hp; int phase, count, r, stuck; int act, count_after, phase_after; };
    // The HP pairs pin strict limits against the full 10000: story enters the phase at 3333 but
    // not at 3334, training and hard at 3999, with training still outside it at 4000. The stuck
    // rows pin the order: at count 6 a stuck count of 201 gives act -3 and the count stays 6,
    // while at count 7 the forced act 41 wins and the count returns to 0.
    const Case cases[] = {
        {0, 10000, 0, 1, 5, 0, 1, 1, 0},    {0, 10000, 0, 1, 25, 0, 11, 1, 0},  {0, 10000, 0, 1, 35, 0, 21, 1, 0},
        {0, 10000, 0, 1, 55, 0, 31, 1, 0},  {0, 10000, 0, 1, 75, 0, 41, 1, 0},  {0, 10000, 0, 1, 85, 0, 51, 1, 0},
        {1, 10000, 0, 1, 85, 0, 41, 1, 0},  {2, 10000, 0, 1, 95, 0, 51, 1, 0},
        // Story: every seventh choice is act 41, stuck or not.
        {0, 10000, 0, 7, 5, 0, 41, 0, 0},   {0, 10000, 0, 7, 5, 201, 41, 0, 0}, {0, 10000, 0, 6, 5, 201, -3, 6, 0},
        {0, 3333, 0, 1, 5, 0, 1, 1, 1},     {0, 3334, 0, 1, 5, 0, 1, 1, 0},
        // Training's phase start sets the count to 6 (forced on the next choice), hard's to 5.
        {1, 3999, 0, 1, 5, 0, 1, 6, 1},     {1, 4000, 0, 1, 5, 0, 1, 1, 0},     {2, 3999, 0, 2, 5, 0, 1, 5, 1},
        {1, 3000, 1, 7, 5, 0, 61, 0, 1},    {1, 10000, 0, 7, 5, 0, 51, 0, 0},
        {2, 3000, 1, 7, 5, 0, 71, 0, 1},    {2, 10000, 0, 7, 5, 0, 61, 0, 0},
    };
    // No reset between rows: each one writes the four boss fields it depends on, so a choice's own
    // changes to the count and phase do not reach the next row.
    for (const Case& k : cases) {
        boss.hp = k.hp;
        boss.phase2 = k.phase;
        boss.act_count = k.count;
        boss.stuck = k.stuck;
        EXPECT_EQ(flor_choice_act(k.mode, k.r), k.act) << k.mode << " " << k.hp << " " << k.count << " " << k.r;
        EXPECT_EQ(boss.act_count, k.count_after) << k.mode << " " << k.hp << " " << k.count;
        EXPECT_EQ(boss.phase2, k.phase_after) << k.hp;
    }
}

// Each row is one call of the story driver from a fresh fight. Act and count select the rule,
// cloak is the value before the call and after the value it must leave.
TEST_F(FlorFight, CloakThroughOneFrameOfTheDriver) {
    struct Case { const char* name; int act, cnt, cloak; double hp; int after; };
    // Half is 200 and full is 255. A move's gain and the early easing can meet in one frame: act 1
    // at count 10 takes +1 and -1, so 230 stays 230. The quick move's +2 is capped, so 254 becomes
    // 255 and not 256.
    const Case cases[] = {
        {"the choice raises it to half", 0, 100, 50, 10000, 200},
        {"a move adds 1", 1, 100, 210, 10000, 211},
        {"a quick move adds 2 up to full", 41, 100, 254, 10000, 255},
        {"early in an act it eases back", 6, 10, 230, 10000, 229},
        {"and not below half", 6, 10, 200, 10000, 200},
        {"later it stays", 6, 60, 230, 10000, 230},
        {"early in a move both", 1, 10, 230, 10000, 230},
        {"a flinch shows her", -2, 5, 255, 10000, 0},
        {"at 0 HP she is seen", 1, 100, 230, 0, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        place();
        boss.act = k.act;
        boss.cnt = k.cnt;
        boss.cloak = k.cloak;
        boss.hp = k.hp;
        bossact_flor();
        EXPECT_EQ(boss.cloak, k.after) << k.name;
    }
    // Entering, the cloak rises by one a frame up to half.
    for (int c : {150, 199, 200}) {
        reset_boss_world();
        // State 1 replaces the fixture's 2 to reach the entering branch; 199 and 200 sit on both
        // sides of the stop.
        boss.state = 1;
        boss.cloak = c;
        bossact_flor();
        EXPECT_EQ(boss.cloak, c < 200 ? c + 1 : c);
    }
}

TEST_F(FlorFight, AttackActsOpenAndHandOverOnTheirFrames) {
    // The orbit row follows the barrage's count, not boss.cnt: opened at 86, the barrage counts 0
    // on frame 87, so its end count of 414 falls on 87 + 414 = 501. The chevrons end on boss.cnt
    // itself, at the same 274 the hand-over test below passes in.
    const ActTiming rows[] = {
        {"chevrons", bossact_flor, 0, 6, 46, 274, 0},
        {"fan spray", bossact_flor, 0, 16, 66, 314, 0},
        {"orbit shots end on t", bossact_flor_t, 1, 26, 86, 501, 0},
        {"scissors wind up longer", bossact_flor, 0, 36, 54, 364, 0},
        {"chevron ring", bossact_flor_h, 2, 46, 86, 264, 0},
        {"burst runs into the cut", bossact_flor_t, 1, 66, 86, 600, 0},
        {"spin runs into the cut", bossact_flor_h, 2, 76, 86, 600, 0},
    };
    expect_act_timings(rows);
}

TEST_F(FlorFight, PatternsEndOnTheirCounter) {
    // The flag tells which counter ends the pattern: true for boss.cnt, false for the barrage's
    // count. Each case runs twice with the two counters one frame apart, so a pattern that reads
    // the wrong one fails.
    const HandOver cases[] = {
        {flor_chevrons, 274, true}, {flor_fan_spray, 314, true},     {flor_scissors, 364, true},
        {flor_chevron_ring, 264, true}, {flor_orbit_shots, 414, false},
    };
    for (const HandOver& c : cases) expect_hand_over(c);
    // The circling sense goes back to 0 at the end.
    boss.summon = 1;
    // The last hand-over left boss.cnt at 1, so here the barrage count of 414 alone brings on the
    // end.
    boss.act = 26;
    current_barrage().cnt = 414;
    flor_orbit_shots(0, 414);
    EXPECT_EQ(boss.summon, 0);
}

TEST_F(FlorFight, EachPatternFiresItsCountAndDrawsOnAFrame) {
    // After the mode and the count at which the pattern is called come the bullets and random
    // draws expected of that single call. Silent counts are listed beside firing ones to pin the
    // rhythm: the ring fires 120 in story at 20 and nothing at 25, where training fires 140.
    // Scissors at the odd count 19 fire in training but not in story.
    const FireCase rows[] = {
        {"chevrons", flor_chevrons, 0, 0, 14, 0},          {"chevrons off", flor_chevrons, 0, 10, 0, 0},
        {"chevrons_t", flor_chevrons_t, 1, 20, 14, 0},     {"chevrons over", flor_chevrons, 0, 160, 0, 0},
        {"fan spray", flor_fan_spray, 0, 0, 1, 2},         {"fan spray side shots", flor_fan_spray, 0, 2, 4, 2},
        {"fan spray training", flor_fan_spray, 1, 2, 7, 2}, {"fan spray odd", flor_fan_spray, 0, 3, 0, 0},
        {"orbit first shot and speed", flor_orbit_shots, 0, 0, 1, 1},
        {"orbit phase-1 gap", flor_orbit_shots, 0, 6, 0, 0},
        {"orbit between", flor_orbit_shots, 0, 2, 1, 0},   {"orbit over", flor_orbit_shots, 0, 320, 0, 0},
        {"scissors first half", flor_scissors, 0, 1, 1, 0}, {"scissors odd second half", flor_scissors, 0, 19, 0, 0},
        {"scissors odd in training", flor_scissors, 1, 19, 1, 0},
        {"scissors over", flor_scissors, 0, 180, 0, 0},
        {"ring story", flor_chevron_ring, 0, 20, 120, 0},  {"ring training", flor_chevron_ring, 1, 25, 140, 0},
        {"ring hard", flor_chevron_ring, 2, 30, 160, 0},   {"ring story off", flor_chevron_ring, 0, 25, 0, 0},
        {"burst training", flor_chevron_burst, 1, 60, 112, 0},
        {"burst hard", flor_chevron_burst, 2, 50, 112, 0}, {"burst training off", flor_chevron_burst, 1, 50, 0, 0},
        {"burst over", flor_chevron_burst, 1, 180, 0, 0},  {"spin", flor_chevron_spin, 2, 280, 112, 0},
        {"spin over", flor_chevron_spin, 2, 300, 0, 0},
    };
    expect_fire_rows(rows, place);
}

// Checks the look of the first shot by mode, then the state flor_orbit_shots leaves in the boss
// when it is called without her driver.
TEST_F(FlorFight, HiddenOnlyInTrainingAndTheOrbitShotBeforeTheSpeed) {
    for (int mode : {0, 1}) {
        reset_boss_world();
        place();
        gl.mode = mode;
        int draws = 0;
        fire_once(flor_scissors, 0, &draws);
        EXPECT_EQ(barrage[0].bullet[0].fade, mode == 0 ? 0 : 255);
        EXPECT_EQ(barrage[0].bullet[0].additive, mode == 0 ? 1 : 0);
        fire_once(flor_chevron_ring, 0, &draws);
        // In story the slot's additive has to go from 1 to 0 between the two patterns, so a
        // scissors shot still lying there would fail the next check.
        EXPECT_EQ(barrage[0].bullet[0].fade, mode == 0 ? 0 : 255);
        EXPECT_EQ(barrage[0].bullet[0].additive, 0);
    }
    reset_boss_world();
    place();
    int draws = 0;
    fire_once(flor_orbit_shots, 0, &draws);
    EXPECT_EQ(barrage[0].bullet[0].kind, 20);
    EXPECT_DOUBLE_EQ(barrage[0].bullet[0].scale, 3);
    // The speed is drawn at random, so only its range of 3 to 5 is checked; it stays in boss.spd
    // for the circling.
    EXPECT_GE(boss.spd, 3);
    EXPECT_LE(boss.spd, 5);
    EXPECT_EQ(boss.summon, -1);
    EXPECT_EQ(boss.cloak, 200);
    // The pattern itself writes the cloak: 200 after the call at count 0, full at count 5.
    fire_once(flor_orbit_shots, 5, &draws);
    EXPECT_EQ(boss.cloak, 255);
}
