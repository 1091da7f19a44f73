// Jey's choice with its scripted events, her marks, and the blasts of the
// story fights.
#include "boss/jey.h"
#include "boss/boss_tables.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives Jey's choice and patterns through the shared boss, player, barrage and replay globals,
// then reads the results back from those same globals. The fixture lets BossWorld build the common
// world first and then sets what her tests rely on, such as sound requests, route flag, section,
// flash and shake, so the base call has to come first. Choice tests put the act at 0 and call a
// driver once, which makes it choose. Pattern tests leave the driver out and advance the barrage
// count, so slots and effects can be checked at exact frames.
struct JeyWorld : BossWorld {
    void SetUp() override {
        BossWorld::SetUp();
        std::memset(se_request, 0, sizeof se_request);
        boss.kind = 11;
        barrage[0].cnt = 0;
        replay.route_flag = 0;
        gl.section = 0;
        flash.strength = 0;
        clear_shake();
    }
};

}  // namespace

TEST_F(JeyWorld, StoryEventsEndTheFight) {
    struct Case {
        void (*driver)();
        int flag, form;
        double hp, player_hp;
        int act_count, act, special;
    };
    // Rows come in pairs around a limit: 4999 against 5000 HP, the fifth choice against the
    // fourth. Where no event fires, the result is the recovery act -1, forced by the position set
    // below.
    for (const Case& k : {
             Case{bossact_jey9, 1, 1, 4999, 1000, 0, 200, 0},    // flag not set, below half
             Case{bossact_jey9, 2, 1, 4999, 1000, 0, -1, 0},     // flag set: fought to the end
             Case{bossact_jey9, 1, 1, 5000, 1000, 0, -1, 0},
             Case{bossact_jey10, 0, 1, 1, 1000, 0, 200, 1},      // held at 1 HP
             Case{bossact_jey10, 0, 1, 5000, 499, 5, 200, 0},    // player low from the fifth choice
             Case{bossact_jey10, 0, 1, 5000, 499, 4, -1, 0},
             Case{bossact_jey10, 0, 2, 1, 499, 5, -1, 0},        // only in form 1
         }) {
        reset_boss_world();
        gl.mode = 0;
        gl.route = 1;
        gl.stage = 9;
        replay.route_flag = k.flag;
        battle.special = 0;
        boss.form = k.form;
        boss.hp = k.hp;
        player.hp = k.player_hp;
        boss.act = 0;
        // The choice raises the count before testing it, so the row's number goes in one lower: 5
        // is stored as 4 and judged as the fifth choice.
        boss.act_count = k.act_count - 1;
        boss.x = -10;   // off the field: the event goes over the recovery act
        k.driver();
        EXPECT_EQ(boss.act, k.act) << k.flag << " " << k.hp << " " << k.player_hp << " " << k.act_count;
        EXPECT_EQ(battle.special, k.special);
    }
    replay.route_flag = 0;
}

TEST_F(JeyWorld, RouteFlagOfTheReplayOverridesTheProgressRecord) {
    gl.route = 2;
    progress.mission_clear[9][2] = 1;
    struct Case { int flag; bool cleared; };
    // Flag 0 defers to the progress record, which is set here for route 2. Flag 1 answers no
    // although the record says cleared, and flag 2 answers yes.
    for (const Case& k : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        replay.route_flag = k.flag;
        EXPECT_EQ(jey_route_cleared(), k.cleared) << k.flag;
    }
    progress.mission_clear[9][2] = 0;
    replay.route_flag = 0;
    EXPECT_FALSE(jey_route_cleared());
}

TEST_F(JeyWorld, TrainingCyclesItsForcedActs) {
    struct Case { void (*driver)(); int count, act; };
    // The same counts 4, 8 and 12 lead to different acts in the two drivers, so neither table can
    // stand in for the other.
    for (const Case& k : {Case{bossact_jey_t, 4, 71}, Case{bossact_jey_t, 8, 61}, Case{bossact_jey_t, 12, 81},
                          Case{bossact_jey_h, 4, 81}, Case{bossact_jey_h, 8, 71}, Case{bossact_jey_h, 12, 91}}) {
        gl.mode = 1;
        boss.act = 0;
        boss.act_count = k.count - 1;
        k.driver();
        EXPECT_EQ(boss.act, k.act) << k.count;
    }
}

TEST_F(JeyWorld, MarksAreSmallTurnedAndAnnounced) {
    gl.mode = 0;
    player.x = 200;
    player.y = 200;
    pattern_at(jey_mark_burst, 0);
    ASSERT_EQ(live_bullets(0), 8) << "n = 0..7 in story mode";
    for (int j = 0; j < 8; ++j) {
        const Bullet& b = barrage[0].bullet[j];
        EXPECT_TRUE(b.kind == 21 || b.kind == 22);
        EXPECT_EQ(b.scale, 0.5);
        EXPECT_EQ(b.turned, 1);
        EXPECT_EQ(b.pierce, 2);
        EXPECT_EQ(b.behaviour, 2);
    }
    EXPECT_EQ(se_request[55], 1);
    // A request stays set until something clears it. Without this line the 1 from the first volley
    // would still be there when the empty frame is checked.
    se_request[55] = 0;
    pattern_at(jey_mark_burst, 1);
    EXPECT_EQ(se_request[55], 0) << "no marks, no announcement";
    // The scatter draws on every call, also when it lays nothing.
    EXPECT_EQ(draws_made([] { pattern_at(jey_mark_scatter, 1); }), 1);
    // Draw counts matter because one draw more or less shifts every later random number. Count 20
    // costs three draws beyond the one made on a quiet frame, count 60 one beyond it.
    EXPECT_EQ(draws_made([] { pattern_at(jey_mark_scatter, 20); }), 4);
    EXPECT_EQ(draws_made([] { pattern_at(jey_mark_scatter, 60); }), 2);
}

TEST_F(JeyWorld, BlastEventKnocksThePlayerDownAndRaisesTheSection) {
    gl.mode = 0;
    player.x = 500;
    player.y = 100;
    boss.act = 200;
    // The three step_pattern calls continue one count: 31, 30 and 40 frames cover c = 0..100.
    // Changing one length moves the checks after it.
    step_pattern(jey_blast_event, 31);
    const Bullet& marker = barrage[0].bullet[0];
    ASSERT_EQ(marker.kind, 28);
    EXPECT_EQ(marker.turned, 1);
    EXPECT_EQ(player.slow_request, 0);
    step_pattern(jey_blast_event, 30);   // c = 31..60: the marker turns into the blast at its 30th frame
    EXPECT_EQ(player.slow_request, 1);
    EXPECT_EQ(barrage[0].bullet[0].active, 0) << "marker cleared";
    // The blast sits in slot 1 because the marker still held slot 0 when the blast was laid.
    const Bullet& blast = barrage[0].bullet[1];
    EXPECT_EQ(blast.kind, 29);
    EXPECT_EQ(blast.behaviour, 11);
    EXPECT_GT(blast.scale, 1);
    EXPECT_EQ(shake.active, 1);
    EXPECT_EQ(shake.amplitude, 5);
    EXPECT_EQ(gl.section, 0);
    step_pattern(jey_blast_event, 40);   // c = 61..100
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(player.anim, 7);
    EXPECT_EQ(player.input_lock, 1);
    // Both bounds are included, so this is 44 steps of 3, or 132.
    EXPECT_EQ(flash.strength, 3 * (99 - 56 + 1));
    EXPECT_EQ(boss.act, 200) << "the event never ends its act";
}

TEST_F(JeyWorld, BlastCannotBeAvoidedAndPushesTheTimeStop) {
    gl.mode = 0;
    boss.act = 101;
    for (int chara : {0, 1}) {
        // Emptying the barrage between the characters frees the slots again, so the second blast
        // also lands in slot 1. The flag and count are set afterwards, since clearing would undo
        // them.
        clear_barrage(barrage[0]);
        barrage[0].flag = 1;
        barrage[0].cnt = 50;
        player.chara = chara;
        player.stop_cycle = 400;
        player.hp_max = 2200;
        boss.atk_rate = 2;
        for (int c = 50; c < 160; ++c) {
            // Invincibility is granted anew on each of the 110 passes, so the blast has to strip
            // it every time and not just once.
            player.invincible = 30;
            jey_blast();
            EXPECT_EQ(player.invincible, 0);
            barrage_move();
        }
        EXPECT_EQ(player.stop_cycle, chara == 0 ? 1199 : 400) << chara;
        const Bullet& blast = barrage[0].bullet[1];
        EXPECT_EQ(blast.kind, 29);
        EXPECT_EQ(blast.behaviour, 12);
        // Power follows the player's maximum HP and is divided by the boss's attack rate: 2200 /
        // 220 = 10, halved to 5.
        EXPECT_DOUBLE_EQ(blast.power, 2200.0 / 220 / 2);
    }
}
