// Character slot 1 through player_main: the charge and its release by length,
// the cooldown, the heavy shots of the weapon time, the shield bomb with its
// two spread lasers a frame, and its animation.
#include "action/records.h"
#include "platform/platform.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// gauge serves as both charge and cooldown for this slot: it counts up while charging and sits
// below 0 while the shot recovers.
struct Chara1 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 1;
        gl.count = 100;
        player.shot_power = 20;
        player.bomb_power = 30;
        player.bomb_scale = 1;
        player.bomb_mult = 1;
        player.hp = player.hp_max = 500;
        player.bombs = 2;
        player.gauge_max = 90;
    }
    // One frame with the pad counters moved on for the held buttons.
    void frame(bool shot_held, bool blade_held, bool bomb_held = false) {
        // A counter is 1 on the first held frame and 0 once the button is up, so a release shows
        // as the first 0 after a hold.
        pad[PAD_SHOT] = shot_held ? pad[PAD_SHOT] + 1 : 0;
        pad[PAD_BLADE] = blade_held ? pad[PAD_BLADE] + 1 : 0;
        pad[PAD_BOMB] = bomb_held ? pad[PAD_BOMB] + 1 : 0;
        player_main(1);
    }
    // The newest shot made since `before` shots were fired, or nullptr.
    const Shot* newest_heavy() const {
        const Shot* found = nullptr;
        // The scan covers the whole table, so with several heavy shots alive the one in the
        // highest slot is returned.
        for (const Shot& s : shot)
            if (s.active != 0 && s.behaviour == 18) found = &s;
        return found;
    }
    void clear_shots() {
        for (Shot& s : shot) clear_shot(s);
    }
};

}  // namespace

TEST_F(Chara1, ChargeReleaseByLengthAndStoryFlag) {
    // The steps lie just above 50, 90 and 120 frames. Radius goes 15, 20, 30 and then 50 with a
    // burst, the last only with the story flag set. Power goes 60, 660, 900 at shot_power 20 and
    // does not rise for the last step.
    struct Case {
        int frames, flag;
        double radius;
        double power;   // times shot_power
    } cases[] = {{50, 0, 15, 3}, {51, 0, 20, 33}, {90, 0, 20, 33}, {91, 0, 30, 45},
                 {121, 0, 30, 45}, {121, 1, 50, 45}, {120, 1, 30, 45}};
    for (const Case& c : cases) {
        // SetUp runs again by hand because gtest calls it once per test, and the case before
        // leaves the gauge at -23, which would hold back the next charge.
        SetUp();
        clear_shots();
        progress.story_flag[1] = c.flag;
        for (int n = 0; n < c.frames; ++n) frame(true, true);
        // gauge_max is 90, but the charge counts on past it, and the cases above 90 frames rely on
        // that.
        ASSERT_EQ(player.gauge, c.frames);
        EXPECT_EQ(newest_heavy(), nullptr);
        frame(false, false);
        const Shot* s = newest_heavy();
        ASSERT_NE(s, nullptr) << c.frames;
        EXPECT_EQ(s->radius, c.radius) << c.frames << " flag " << c.flag;
        EXPECT_EQ(s->power, 20 * c.power) << c.frames;
        EXPECT_EQ(s->pierce, 1);
        EXPECT_EQ(s->burst, c.radius == 50 ? 1 : 0);
        EXPECT_EQ(se_request[2], 1);
        EXPECT_EQ(player.gauge, -23) << "set to -24, then one cooldown step";
    }
}

TEST_F(Chara1, NothingFiresThroughTheCooldown) {
    for (int n = 0; n < 30; ++n) frame(true, true);
    frame(false, false);
    const int fired = battle.shots_fired;
    // The release frame leaves -23, so 23 more steps bring the gauge to 0. The action is skipped
    // in each of them, even the one that reaches 0.
    for (int n = 0; n < 23; ++n) {
        frame(true, false);
        ASSERT_EQ(battle.shots_fired, fired) << "silent frame " << n + 1;
    }
    EXPECT_EQ(player.gauge, 0);
    EXPECT_EQ(player.shot_cnt, 2) << "the counter rests with the action";
    frame(true, false);   // the 24th frame acts again: step 2 of the three-way is silent
    EXPECT_EQ(player.shot_cnt, 3);
    frame(true, false);
    EXPECT_EQ(battle.shots_fired, fired + 1);
}

// The blade key alone goes on charging: 30 + 10 = 40. That is still within the first step, up to
// 50, so letting go gives radius 15.
TEST_F(Chara1, ChargeStaysWhileTheBladeAloneIsHeld) {
    for (int n = 0; n < 30; ++n) frame(true, true);
    for (int n = 0; n < 10; ++n) frame(false, true);
    EXPECT_EQ(player.gauge, 40);
    EXPECT_EQ(newest_heavy(), nullptr);
    frame(false, false);
    ASSERT_NE(newest_heavy(), nullptr);
    EXPECT_EQ(newest_heavy()->radius, 15);
}

TEST_F(Chara1, TensionUpAddsOneMoreOnEveryFourthValue) {
    player.tension_up = 1;
    // The extra point comes when the value before the step is a multiple of 4: 0 goes to 2, 2 to
    // 3, 3 to 4, 4 to 6 and 8 to 10.
    const int expected[] = {2, 3, 4, 6, 7, 8, 10};
    for (int want : expected) {
        frame(true, true);
        EXPECT_EQ(player.gauge, want);
    }
}

TEST_F(Chara1, WeaponTimeGivesTenHeavyShotsFrom3600) {
    player.weapon_time = 3600;
    int heavy = 0;
    for (int n = 0; n < 200 && player.weapon_time > 0; ++n) {
        // shots_fired marks the frame of a new shot, since an active heavy shot may be an earlier
        // one still flying. Ten shots use up 3600, 360 each on average.
        const int before = battle.shots_fired;
        frame(true, false);
        if (battle.shots_fired > before) {
            const Shot* s = newest_heavy();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->radius, 30);
            EXPECT_EQ(shake.active, 0) << "no shake for the weapon's heavy shot";
            ++heavy;
        }
    }
    EXPECT_EQ(heavy, 10);
    EXPECT_EQ(player.weapon_time, 0);
}

TEST_F(Chara1, BladeKeyFiresTheLaserThreeWay) {
    for (int n = 0; n < 8; ++n) frame(false, true);
    int lasers = 0;
    for (const Shot& s : shot) lasers += s.active != 0 && s.behaviour == 11;
    EXPECT_EQ(lasers, 3);
    EXPECT_EQ(shot[0].trail_max, 8);
    EXPECT_EQ(shot[0].power, 15);
}

TEST_F(Chara1, ShieldBombPoursTwoLasersAFrameAndSkipsAFullTable) {
    frame(false, false, true);
    EXPECT_EQ(player.state, 3);
    EXPECT_EQ(special.active, 1);
    EXPECT_EQ(player.bombs, 1);
    EXPECT_EQ(battle.bombs_used, 1);
    int lasers = 0;
    for (const Shot& s : shot) {
        if (s.active == 0 || s.behaviour != 12) continue;
        ++lasers;
        EXPECT_GE(s.angle, PI / 2 - 0.8975979010256536);
        EXPECT_LE(s.angle, PI / 2 + 0.8975979010256536);
        EXPECT_EQ(s.power, 10);
        EXPECT_EQ(s.trail_max, 24);
    }
    EXPECT_EQ(lasers, 2);
    EXPECT_EQ(shake.duration, 300);

    // A full table: no laser, and no random draw for one.
    for (Shot& s : shot) s.active = 1;
    // A draw would change the generator's words or its position, so both are compared around the
    // call.
    uint32_t before[RANDOM_STATE_WORDS], after[RANDOM_STATE_WORDS];
    int nb = 0, na = 0;
    random_state(before, &nb);
    bisq_bomb_lasers();
    random_state(after, &na);
    EXPECT_EQ(nb, na);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    clear_shots();

    // The press was the first frame, so 320 more bring special.cnt to 321, where the special ends
    // and the player returns to state 0.
    for (int n = 1; n < 321 && player.state == 3; ++n) frame(false, false);
    EXPECT_EQ(special.cnt, 321);
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(special.active, 0);
}

TEST_F(Chara1, AnimationPoses) {
    struct Case {
        double facing;
        int gauge, dash, shot_cnt, anim, frame;
    } cases[] = {
        {PI / 2, -5, 0, 0, 8, 4},      // cooling down, standing
        {0, 0, 0, 0, 0, 6},            // standing up
        {PI, 0, 0, 3, 6, 0},           // shooting, facing down
        {PI / 2, 0, 2, 0, 10, 16},     // dash stage 0
        {PI / 2, 0, 24, 0, 10, 23},    // last horizontal dash frame
        {0, 0, 30, 0, 10, 30},         // last vertical dash frame: 6 + 24, the table's highest
    };
    // Nothing is reset between rows, so each sets every field it relies on. At most one of gauge,
    // dash and shot_cnt is nonzero in a row, so the rows do not settle which pose wins over
    // another.
    for (const Case& c : cases) {
        player.angle = c.facing;
        player.gauge = c.gauge;
        player.dash_cnt = c.dash;
        player.shot_cnt = c.shot_cnt;
        player.cnt = 0;
        bisq_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.facing << " " << c.dash;
        EXPECT_EQ(player.frame, c.frame) << c.facing << " " << c.dash;
    }
}
