// Ai's choices by form and mode with their scripted ends, the form change,
// route 2's finale, and the patterns' launch and laser rules.
#include "boss/ai.h"
#include "boss/ai_patterns.h"
#include "boss/boss_tables.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests write the boss, player and gl globals, then either call a driver once to see which act
// it chooses, or run a pattern at chosen barrage counts and read what it left in the bullets,
// blades and section. Both ways share the AiWorld set-up, and the loops over cases do not reset
// it, so each case writes the fields it depends on. boss_lasers leaves out blades with follow set,
// which are the player's own.
int boss_lasers() {
    int n = 0;
    for (const Blade& b : blade) n += b.active == 1 && b.follow == 0 ? 1 : 0;
    return n;
}

struct AiWorld : BossWorld {
    // The base set-up runs first, since the values here go on top of it. Blades, shake and flash
    // start empty because the finale test checks exact totals, and barrage 0 starts at count 0,
    // from where step_pattern goes on.
    void SetUp() override {
        BossWorld::SetUp();
        boss.kind = 9;
        gl.mode = 0;
        gl.section = 0;
        gl.count = 0;
        barrage[0].cnt = 0;
        for (Blade& b : blade) clear_blade(b);
        clear_shake();
        flash.strength = 0;
    }
};

}  // namespace

TEST_F(AiWorld, StoryChoiceEndsTheFormsByHpAndClock) {
    struct Case { int form, route; double hp; int count, act_count, clock, act; };
    // The bounds are strict: form 1 closes at 7499 HP, while 7500 gives the recovery act -1. The
    // clock closes at 9001 but not at 9000, even with HP well above the bound. In form 3 only the
    // route 2 rows reach 201, and there 10 HP is still too much.
    for (const Case& k : {
             Case{1, 0, 7499, 0, 1, 0, 200},   Case{1, 0, 7500, 0, 1, 0, -1},
             Case{2, 0, 4999, 0, 1, 0, 200},   Case{2, 0, 5000, 0, 1, 0, -1},
             Case{1, 0, 9000, 0, 1, 9001, 200}, Case{2, 0, 9000, 0, 1, 9000, -1},
             Case{3, 2, 9, 0, 1, 9001, 201},   Case{3, 1, 9, 0, 1, 0, -1},
             Case{3, 2, 10, 0, 1, 0, -1},
         }) {
        gl.route = k.route;
        gl.count = k.clock;
        boss.form = k.form;
        boss.hp = k.hp;
        boss.act = 0;
        boss.act_count = k.act_count - 1;
        boss.x = -10;   // off the field: the scripted acts go over the recovery act
        bossact_ai();
        EXPECT_EQ(boss.act, k.act) << k.form << " " << k.hp << " " << k.clock;
    }
}

TEST_F(AiWorld, ForcedChoicesByFormAndMode) {
    struct Case { void (*driver)(); int mode, form, count, act; };
    for (const Case& k : {Case{bossact_ai, 0, 1, 11, 61}, Case{bossact_ai, 0, 2, 4, 91}, Case{bossact_ai, 0, 2, 8, 81},
                          Case{bossact_ai, 0, 3, 12, 71}, Case{bossact_ai, 0, 3, 16, 101},
                          Case{bossact_ai_t, 1, 3, 4, 101}, Case{bossact_ai_t, 1, 3, 8, 91},
                          Case{bossact_ai_h, 2, 3, 12, 81}, Case{bossact_ai_h, 2, 3, 16, 111}}) {
        gl.mode = k.mode;
        boss.form = k.form;
        boss.act = 0;
        // The table gives the count as the choice sees it, after it was raised by one: a row with
        // 12 starts from 11.
        boss.act_count = k.count - 1;
        k.driver();
        EXPECT_EQ(boss.act, k.act) << k.mode << " " << k.form << " " << k.count;
    }
    // A forced form-1 choice can still be replaced by the HP test.
    gl.mode = 0;
    boss.form = 1;
    boss.hp = 100;
    boss.act = 0;
    boss.act_count = 11;
    bossact_ai();
    EXPECT_EQ(boss.act, 200);
    // Taking the closing act also sets the count of choices back to zero.
    EXPECT_EQ(boss.act_count, 0);
}

TEST_F(AiWorld, FormChangeHoldsTheTimeStopAndRaisesTheSectionAt200) {
    boss.gauge = 10;
    boss.gauge_max = 3000;
    // Any value but 1 would do here: the pattern must overwrite it, not count it down.
    player.stop_cycle = 600;
    pattern_at(ai_form_change, 199);
    EXPECT_EQ(boss.gauge, 3000);
    EXPECT_EQ(player.stop_cycle, 1);
    EXPECT_EQ(gl.section, 0);
    pattern_at(ai_form_change, 200);
    EXPECT_EQ(gl.section, 1);
}

TEST_F(AiWorld, FinaleSwingsAnchorsAndWidensHarmlessLasers) {
    player.x = 100;
    player.y = 300;
    // 151 steps from count 0 cover counts 0 to 150, so the next 50 end at 200 and the last 50 at
    // 250.
    step_pattern(ai_final_burst, 151);
    int anchors = 0;
    for (const Bullet& b : barrage[0].bullet) anchors += b.active && b.pierce == 3 ? 1 : 0;
    EXPECT_EQ(anchors, 32);
    // The blade table runs out before the anchors do: 32 anchors share 30 blades, so two stay
    // without a laser.
    EXPECT_EQ(boss_lasers(), 30) << "one laser per anchor while blades last";
    for (const Blade& b : blade) EXPECT_EQ(b.damage, 0);
    step_pattern(ai_final_burst, 50);   // c = 151..200
    EXPECT_EQ(blade[0].half_width, 50);
    EXPECT_EQ(blade[0].length, 0.8);
    EXPECT_EQ(shake.duration, 70);
    EXPECT_EQ(player.anim, 7);
    EXPECT_EQ(player.input_lock, 1);
    EXPECT_EQ(gl.section, 0);
    step_pattern(ai_final_burst, 50);
    EXPECT_EQ(gl.section, 1);
    // Steps of 3 over 101 to 154 inclusive, 54 of them, give 162.
    EXPECT_EQ(flash.strength, 3 * (154 - 101 + 1));
}

TEST_F(AiWorld, PetalShotLaunchesWhatItLaidOnTheSameFrame) {
    pattern_at(ai_petal_shot, 59);
    pattern_at(ai_petal_shot, 60);
    for (const Bullet& b : barrage[0].bullet) {
        if (b.active) {
            EXPECT_EQ(b.spd, 4);
        }
    }
    // The loop above skips inactive bullets and would pass on an empty barrage; this count shows
    // that there were bullets to check.
    EXPECT_EQ(live_bullets(0), 2);
}

TEST_F(AiWorld, OrbitLasersEndOnTheBossCount) {
    gl.route = 1;
    pattern_at(ai_orbit_lasers, 0);
    pattern_at(ai_orbit_lasers, 10);
    EXPECT_EQ(boss_lasers(), 8);
    boss.act = 106;
    // The boss's own count decides, not the barrage count passed to the pattern: at 290 the lasers
    // go, at 400 the act falls from 106 back to 0.
    boss.cnt = 290;
    pattern_at(ai_orbit_lasers, 20);
    EXPECT_EQ(boss_lasers(), 0);
    boss.cnt = 400;
    pattern_at(ai_orbit_lasers, 30);
    EXPECT_EQ(boss.act, 0);
}
