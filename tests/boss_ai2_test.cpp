// Ai in the second year: the choice and its story closing, the schedule of
// her acts, the lasers tied to anchors, the widening rings, and what a full
// barrage or blade table leaves out.
#include "action/geometry.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/ai2.h"
#include "shell/gl.h"
#include "tests/boss_act_clock.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>

using Ai2Fight = BossWorld;

namespace {

int lasers() {
    int n = 0;
    for (const Blade& b : blade) n += b.active != 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(Ai2Fight, RollBandsPickTheMoveActs) {
    struct Case { int r, act; };
    for (const Case& k : {Case{1, 1}, Case{10, 1}, Case{11, 11}, Case{30, 21}, Case{31, 31}, Case{70, 61}, Case{71, 71},
                          Case{75, 71}, Case{76, 81}, Case{80, 81}, Case{81, 91}, Case{90, 91}, Case{91, 101},
                          Case{100, 101}}) {
        EXPECT_EQ(ai2_band_act(k.r), k.act) << k.r;
    }
}

// Below 2 HP the closing act comes with the special condition; the player's
// half HP and the boss's three fifths are strict bounds; both rules also
// override a recovery act.
TEST_F(Ai2Fight, StoryClosingRules) {
    struct Case { double boss_hp, player_hp; int act_in, act, special; };
    const Case cases[] = {
        {1.5, 1000, 11, 200, 1},  {2, 1000, 11, 11, 0},    {5999, 500, 11, 11, 0}, {5999, 499.9, 11, 200, 0},
        {6000, 499.9, 11, 11, 0}, {5999, 499.9, -3, 200, 0}, {1.5, 1000, -1, 200, 1},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        battle.special = 0;
        boss.hp = k.boss_hp;
        player.hp = k.player_hp;
        EXPECT_EQ(ai2_story_act(k.act_in), k.act) << k.boss_hp << " " << k.player_hp;
        EXPECT_EQ(battle.special, k.special) << k.boss_hp;
    }
    // Training never closes.
    reset_boss_world();
    boss.hp = 1;
    boss.act = 0;
    bossact_ai2_t();
    EXPECT_NE(boss.act, 200);
}

// The barrage opens at windup + 84; the act ends where its pattern's counter
// meets the end frame, or the 600 cut comes first (act 36).
TEST_F(Ai2Fight, AttackActsOpenAndEndOnSchedule) {
    struct Case { int act, opened, ended; };
    for (const Case& k : {Case{6, 86, 501}, Case{36, 186, 600}, Case{66, 86, 551}, Case{76, 86, 400},
                          Case{86, 120, 400}, Case{96, 120, 502}, Case{106, 120, 502}}) {
        const ActClock t = clock_act(bossact_ai2_t, k.act);
        EXPECT_EQ(t.opened, k.opened) << k.act;
        EXPECT_EQ(t.ended, k.ended) << k.act;
        EXPECT_EQ(boss.act, 0) << k.act;
    }
}

TEST_F(Ai2Fight, PatternsHandOverOnTheirOwnCounter) {
    for (const HandOver& e : {HandOver{ai2_cross_sway, 414, false}, HandOver{ai2_twin_orbs, 414, false},
                              HandOver{ai2_orbit_ring, 414, false}, HandOver{ai2_double_ring, 514, false},
                              HandOver{ai2_sway_fan, 414, false}, HandOver{ai2_side_spray, 414, false, true},
                              HandOver{ai2_tri_petals, 464, false, true}, HandOver{ai2_orbit_lasers, 400, true},
                              HandOver{ai2_orbit_lasers_turn, 400, true}, HandOver{ai2_fan_lasers, 502, true},
                              HandOver{ai2_arc_lasers, 502, true}}) {
        expect_hand_over(e);
    }
}

// Four anchors circle her; at t = 10 each takes two thin harmless lasers that
// follow it and turn harmful at their 50th frame; boss.cnt 290 removes them.
TEST_F(Ai2Fight, OrbitLasersFollowTheirAnchorsAndTurnHarmful) {
    boss.cnt = 100;
    for (int t = 0; t <= 10; ++t) {
        current_barrage().cnt = t;
        ai2_orbit_lasers(0, 0);
        boss.cnt += 1;
    }
    EXPECT_EQ(live_bullets(0), 4);
    ASSERT_EQ(lasers(), 8);
    for (int i = 0; i < 8; ++i) {
        const Blade& b = blade[i];
        EXPECT_EQ(b.image_frame, i % 2) << i;
        EXPECT_EQ(b.half_width, 2);
        EXPECT_EQ(b.length, 0);
        EXPECT_EQ(b.reach, 700);
        EXPECT_EQ(b.damage, 25);
        EXPECT_EQ(b.angle, PI) << "she stands right of the centre";
        EXPECT_EQ(b.x, slot(i / 2).x);
    }
    for (Blade& b : blade) {
        if (b.active != 0) b.cnt = 50;
    }
    se_request[32] = se_request[12] = 0;
    current_barrage().cnt = 11;
    ai2_orbit_lasers(0, 0);
    const double f = TWO_PI * std::sin(11 * PI / 200);
    EXPECT_DOUBLE_EQ(slot(0).x, boss.x + 100 * std::cos(f));
    EXPECT_EQ(blade[0].x, slot(0).x) << "the base follows the anchor";
    EXPECT_EQ(blade[0].half_width, 30);
    EXPECT_EQ(blade[0].length, 0.8);
    EXPECT_EQ(se_request[32], 1);
    EXPECT_EQ(se_request[12], 1);
    boss.cnt = 290;
    ai2_orbit_lasers(0, 0);
    EXPECT_EQ(lasers(), 0);
    EXPECT_EQ(live_bullets(0), 4) << "the anchors stay";
}

// The fan's anchors take one laser every five frames from t = 25 in slot
// order; a full blade table makes none and the anchor stays without one.
TEST_F(Ai2Fight, FanLasersTakeFreeBladesOnly) {
    for (bool full : {false, true}) {
        reset_boss_world();
        for (Blade& b : blade) clear_blade(b);
        if (full) {
            for (Blade& b : blade) {
                b.active = 1;
                b.follow = 1;   // the player's own
            }
        }
        boss.cnt = 100;
        for (int t = 0; t <= 25; ++t) {
            current_barrage().cnt = t;
            ai2_fan_lasers(0, 999);
        }
        EXPECT_EQ(live_bullets(0), 10 + 13) << "ten anchors and a lance on every even frame";
        int boss_lasers = 0;
        for (const Blade& b : blade) boss_lasers += b.active != 0 && b.follow == 0 ? 1 : 0;
        EXPECT_EQ(boss_lasers, full ? 0 : 1);
        if (!full) {
            EXPECT_EQ(blade[0].angle, slot(1).ang) << "slot (25 - 20) / 5 = 1";
            EXPECT_EQ(blade[0].x, slot(1).x);
        }
    }
}

// The two rings widen with t and turn in opposite senses; from t = 150 every
// even frame draws a speed and then an angle for one lance.
TEST_F(Ai2Fight, DoubleRingWidensAndSpraysFromOneHundredFifty) {
    current_barrage().cnt = 0;
    EXPECT_EQ(draws_made([] { ai2_double_ring(0, 999); }), 0);
    EXPECT_EQ(live_bullets(0), 20);
    EXPECT_EQ(slot(10).col, 1);
    current_barrage().cnt = 150;
    EXPECT_EQ(draws_made([] { ai2_double_ring(0, 999); }), 2);
    EXPECT_EQ(live_bullets(0), 21);
    EXPECT_EQ(slot(20).kind, 20);
    EXPECT_EQ(slot(20).additive, 1);
    const double o3 = TWO_PI * std::sin(150 * PI / 200) + 3 * TWO_PI / 10;
    const double o13 = -1 * TWO_PI * std::sin(150 * PI / 200) + 13 * TWO_PI / 10;
    EXPECT_DOUBLE_EQ(slot(3).x, boss.x + std::cos(o3) * 160 * 1);
    EXPECT_DOUBLE_EQ(slot(13).y, boss.y + std::sin(o13) * 160 * 2);
    EXPECT_EQ(slot(13).ang, o13);
}

// A full barrage: nothing spawns and no slot is marked additive.
TEST_F(Ai2Fight, FullBarrageMarksNothing) {
    for (Bullet& b : current_barrage().bullet) {
        b.active = 1;
        b.additive = 0;
    }
    current_barrage().cnt = 0;
    ai2_sway_fan(0, 999);
    ai2_side_spray(0, 999);
    int marked = 0;
    for (const Bullet& b : current_barrage().bullet) marked += b.additive;
    EXPECT_EQ(marked, 0);
}

// Act 200 keeps the gauge full and raises the section once, on its 200th frame.
TEST_F(Ai2Fight, FinishRaisesTheSectionOnceAtTwoHundred) {
    gl.section = 0;
    boss.gauge_max = 500;
    for (int t = 0; t <= 260; ++t) {
        boss.gauge = 0;
        current_barrage().cnt = t;
        ai2_finish();
        EXPECT_EQ(boss.gauge, 500);
        EXPECT_EQ(gl.section, t >= 200 ? 1 : 0) << t;
    }
}
