// Character slot 3 through player_main: the sword on the shot key (tap, hold,
// release), weapon time, queued combos and their fatigue, dash cancels with
// and without story flag 3, the fifth move's cooldown and the lock-on bomb.
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs player_main(3) frame by frame and checks the swing in blade_combo, its fatigue in penalty,
// and the blades, bombs and cooldown around it. A plain swing starts when the shot key is let go,
// so tap() needs two frames, and a press during a running swing queues the next one.
// run_until_free() lets a swing finish, which a test needs before it can start a fresh one.
// frame() moves gl.count on but leaves se_request alone, so a test that wants the sounds of one
// frame clears the requests itself.
struct Chara3 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 3;
        gl.count = 100;
        player.blade_power = 20;
        player.bomb_power = 30;
        player.hp = player.hp_max = 500;
        player.bombs = 2;
        player.gauge_max = 100;
        player.slash_cool = 600;   // the fifth move ready; no announcement on the way
    }
    void hold(int index, bool held) { pad[index] = held ? pad[index] + 1 : 0; }
    // The key order here is shot, blade, slow, bomb. A flag left out counts as released, so
    // frame() with no arguments lets go of all four keys.
    void frame(bool shot_k = false, bool blade_k = false, bool slow_k = false, bool bomb_k = false) {
        hold(PAD_SHOT, shot_k);
        hold(PAD_BLADE, blade_k);
        hold(PAD_SLOW, slow_k);
        hold(PAD_BOMB, bomb_k);
        player_main(3);
        ++gl.count;
    }
    void tap() {
        frame(true);
        frame(false);
    }
    void run_until_free(int limit = 300) {
        for (int n = 0; n < limit && player.state != 0; ++n) frame();
    }
    int blades(int follow) const {
        int n = 0;
        for (const Blade& b : blade) n += b.active != 0 && b.follow == follow;
        return n;
    }
};

}  // namespace

TEST_F(Chara3, ReleaseSwingsByHoldLengthAndWeaponTime) {
    // Without tension the charge is complete at 100 held frames; 99 still gives swing 1. With
    // tension_up at 1 the border is 67. With weapon time left, a single frame is enough for swing
    // 4, at a price of 360: 500 leaves 140, while 200 is used up and stops at 0.
    struct Case {
        int hold, tension, weapon;
        int swing, weapon_after;
    } cases[] = {{1, 0, 0, 1, 0}, {99, 0, 0, 1, 0}, {100, 0, 0, 4, 0}, {66, 1, 0, 1, 0}, {67, 1, 0, 4, 0},
                 {1, 0, 500, 4, 140}, {1, 0, 200, 4, 0}};
    for (const Case& c : cases) {
        SetUp();
        player.tension_up = c.tension;
        player.weapon_time = c.weapon;
        for (int n = 0; n < c.hold; ++n) frame(true);
        EXPECT_EQ(blade_combo.state, 0) << "nothing while held";
        frame(false);
        EXPECT_EQ(blade_combo.state, c.swing) << "held " << c.hold << " tension " << c.tension;
        EXPECT_EQ(player.state, 2);
        EXPECT_EQ(player.weapon_time, c.weapon_after);
        EXPECT_EQ(blades(2), c.swing == 4 ? 1 : 0) << "swing 4's slash quad";
        EXPECT_EQ(player.gauge, 0);
    }
}

TEST_F(Chara3, SwingOneLengthDamageAndFloor) {
    tap();
    EXPECT_EQ(blade_combo.length, 18 + 5 + 10);
    EXPECT_EQ(blade_combo.damage, 400);
    EXPECT_EQ(blade_combo.hit_from, 5);
    EXPECT_EQ(se_request[8], 1);
    run_until_free();
    // This power falls under the damage floor, so the sum is 250 x 1.25 = 312.5 and the fraction
    // is dropped.
    player.blade_power = 5;
    player.hyper = 1;
    tap();
    EXPECT_EQ(blade_combo.damage, 312) << "at least 250, then x1.25 truncated";
}

TEST_F(Chara3, QueuedCombosAndTheirFatigue) {
    // Fatigue grows faster than the number of swings: unhurt, one costs nothing, two cost 120 and
    // three 360; when hurt, one costs 160 and two 640.
    struct Case {
        int swings, hurt, fatigue;
    } cases[] = {{1, 0, 0}, {2, 0, 120}, {3, 0, 360}, {1, 1, 160}, {2, 1, 640}};
    for (const Case& c : cases) {
        SetUp();
        player.hurt = c.hurt;
        tap();
        for (int s = 2; s <= c.swings; ++s) {
            frame(true);   // pressed during the running swing: queued
            // A queued follow-up adds 10 to the state of the running swing, so 11 is swing 1 with
            // the second waiting and 12 is swing 2 with the third.
            EXPECT_EQ(blade_combo.state, s == 2 ? 11 : 12);
            frame(false);
            for (int n = 0; n < 100 && blade_combo.state != s; ++n) frame();
            ASSERT_EQ(blade_combo.state, s);
        }
        run_until_free();
        EXPECT_EQ(blade_combo.penalty, c.fatigue) << c.swings << " hurt " << c.hurt;
    }
}

TEST_F(Chara3, DashCancelsWithAndWithoutStoryFlag) {
    // State 101 is swing 1 with a dash queued behind it. With the flag the dash is taken as early
    // as frame 1 and cuts 20 frames, 33 - 20 = 13. Without it, a dash on frame 5 is ignored and
    // one on frame 11 is queued, but the length stays 33.
    struct Case {
        int flag, frames_in, state, length;
    } cases[] = {{1, 1, 101, 13}, {0, 5, 1, 33}, {0, 11, 101, 33}, {1, 15, 101, 13}};
    for (const Case& c : cases) {
        SetUp();
        progress.story_flag[3] = c.flag;
        tap();
        while (blade_combo.active < c.frames_in) frame();
        frame(false, true);
        EXPECT_EQ(blade_combo.state, c.state) << "flag " << c.flag << " at " << c.frames_in;
        EXPECT_EQ(blade_combo.length, c.length);
        if (c.state == 101) {
            for (int n = 0; n < 60 && player.state != 5; ++n) frame();
            EXPECT_EQ(player.state, 5) << "the queued dash starts when the swing ends";
        }
    }
    // A swing cut in its first frames keeps ten.
    SetUp();
    progress.story_flag[3] = 1;
    player.tension_up = 1;   // swing 1 is 28 long: cut to 8, kept at 10
    tap();
    frame(false, true);
    EXPECT_EQ(blade_combo.length, 10);
}

TEST_F(Chara3, FifthMoveCooldownAndSounds) {
    progress.story_flag[3] = 1;
    frame(true, false, true);
    frame(true, false, true);
    EXPECT_EQ(blade_combo.state, 5);
    EXPECT_EQ(player.slash_cool, 1) << "0, then one step";
    EXPECT_EQ(blade_combo.hit_from, 25);
    EXPECT_EQ(blade_combo.damage, 2400);
    frame(false);
    run_until_free();
    EXPECT_EQ(blade_combo.penalty, 0) << "swing 5 adds no fatigue";
    while (player.slash_cool < 599) frame();
    for (int32_t& r : se_request) r = 0;
    // Called directly with the counter at 599, so this one step reaches 600 and both sounds
    // checked below belong to it.
    player_main(3);
    EXPECT_EQ(player.slash_cool, 600);
    EXPECT_EQ(se_request[17], 1);
    EXPECT_EQ(se_request[47], 1);
    int circles = 0;
    for (const Effect& e : effect) circles += e.active != 0;
    EXPECT_GE(circles, 1);
}

TEST_F(Chara3, LockOnBombOnePerPressNoneWithoutTarget) {
    // No target within 240 px: the special ends at once, no bomb is spent.
    enemy[0].active = 1;
    enemy[0].x = player.x + 300;
    enemy[0].y = player.y;
    frame(false, false, false, true);
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(special.active, 0);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_EQ(blades(1), 0);

    enemy[0].x = player.x + 100;
    // Releases the bomb key, so that the next frame is a new press and not a continued hold.
    frame();
    frame(false, false, false, true);
    EXPECT_EQ(player.bombs, 1);
    EXPECT_EQ(battle.bombs_used, 1);
    EXPECT_EQ(blades(1), 1);
    // The key is down on even n. At n = 0 it is still held from the frame before, so the loop
    // makes 14 new presses, at 2 to 28.
    for (int n = 0; n < 30; ++n) frame(false, false, false, n % 2 == 0);
    EXPECT_EQ(player.bombs, 1) << "presses during the special spend nothing";
    EXPECT_EQ(blades(1), 1);
}

TEST_F(Chara3, HeldCountRestartsOnTheStagesFirstFrame) {
    riel_held = 40;
    gl.count = 1;
    // The key reads as held for 5 frames, and the old count of 40 must be dropped all the same.
    pad[PAD_SHOT] = 5;
    player_main(3);
    EXPECT_EQ(riel_held, 0);
}

TEST_F(Chara3, AnimationPoses) {
    struct Case {
        double facing;
        int combo, active, special_cnt, dash, anim, frame;
    } cases[] = {
        {PI / 2, 1, 8, 0, 0, 3, 12},    {PI, 2, 30, 0, 0, 4, 4},     {3 * PI / 2, 4, 14, 0, 0, 6, 7},
        {0, 5, 50, 0, 0, 11, 43},       {PI, 5, 4, 0, 0, 11, 1},     {PI / 2, 0, 0, 1, 0, 9, 16},
        {0, 0, 0, 2, 0, 9, 25},         {PI, 0, 0, 40, 0, 3, 4},     {PI / 2, 0, 0, 60, 0, 4, 14},
        {PI / 2, 0, 0, 0, 12, 10, 15},  {0, 0, 0, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        player.angle = c.facing;
        blade_combo.state = c.combo;
        blade_combo.active = c.active;
        // With no combo running, the special's count picks the pose: 1 and 2 give set 9, 40 gives
        // set 3 and 60 gives set 4.
        special.active = c.special_cnt > 0 ? 1 : 0;
        special.cnt = c.special_cnt;
        player.dash_cnt = c.dash;
        player.anim = 0;
        riel_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.combo << " " << c.active << " " << c.special_cnt;
        EXPECT_EQ(player.frame, c.frame) << c.combo << " " << c.active << " " << c.special_cnt;
    }
}
