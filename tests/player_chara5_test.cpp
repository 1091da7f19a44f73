// Character slot 5 through player_main: the nine-shot burst and its spread,
// the turned columns' power, the volley's period, the fan counter, the stroke
// with its wind-up, the orbit bomb's slow movement and the set restarts.
#include "action/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Chara5 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 5;
        gl.count = 100;
        player.blade_power = 10;
        player.shot_power = 20;
        player.bomb_power = 30;
        player.hp = player.hp_max = 500;
        player.bombs = 2;
        player.gauge_max = 200;
    }
    void hold(int index, bool held) { pad[index] = held ? pad[index] + 1 : 0; }
    void frame(bool shot_k = false, bool blade_k = false, bool slow_k = false, bool bomb_k = false) {
        hold(PAD_SHOT, shot_k);
        hold(PAD_BLADE, blade_k);
        hold(PAD_SLOW, slow_k);
        hold(PAD_BOMB, bomb_k);
        for (int32_t& r : se_request) r = 0;
        player_main(5);
    }
    void clear_shots() {
        for (Shot& s : shot) clear_shot(s);
    }
};

}  // namespace

TEST_F(Chara5, NineShotBurstEveryElevenFramesWithItsSpreadAndPower) {
    for (int slow : {0, 1}) {
        SetUp();
        std::vector<int> fired_on;
        for (int n = 0; n < 23; ++n) {
            const int before = battle.shots_fired;
            // The slots are emptied before the third burst, so its nine shots take entries 0 to 8,
            // the ones read below.
            if (n == 22) clear_shots();
            frame(true, false, slow != 0);
            if (battle.shots_fired > before) fired_on.push_back(n);
            if (n == 22) {
                EXPECT_EQ(battle.shots_fired - before, 9);
            }
        }
        EXPECT_EQ(fired_on, (std::vector<int>{0, 11, 22})) << "slow " << slow;
        // The spread is 15 degrees a side, or 7.5 with the slow key held.
        const double f = slow ? PI / 24 : PI / 12;
        // Columns by heading: the one turned by -f keeps full power.
        for (int i = 0; i < 9; ++i) {
            const Shot& s = shot[i];
            ASSERT_EQ(s.active, 1);
            // The shots come in three groups of three headings: j = 0 is turned by -f and keeps
            // power 20, j = 1 flies straight and j = 2 is turned by +f, both at 20 x 3 / 5 = 12.
            const int j = i % 3;
            EXPECT_EQ(s.angle, PI / 2 - f + j * f) << "slow " << slow << " shot " << i;
            EXPECT_EQ(s.power, j == 0 ? 20.0 : 20.0 * 3 / 5) << i;
        }
    }
}

TEST_F(Chara5, VolleyEvery118Or98Frames) {
    struct Case {
        int subweapon10, period;
    } cases[] = {{0, 118}, {1, 98}};
    for (const Case& c : cases) {
        SetUp();
        progress.equip[5][4] = 1;
        if (c.subweapon10) {
            progress.equip[5][0] = 10;
            progress.item_flag[10] = 1;
        }
        std::vector<int> volleys;
        // Five frames past two periods leave room for a third volley: with 118 the loop runs n = 0
        // to 240 and the last volley falls on 236.
        for (int n = 0; n < 2 * c.period + 5; ++n) {
            const int before = battle.shots_fired;
            frame(true);
            int lasers = 0;
            // A count of at most 1 picks out lasers just made. Seven of them are asked for,
            // because the held shot key raises shots_fired for the burst too.
            for (const Shot& s : shot) lasers += s.active && s.behaviour == 12 && s.cnt <= 1;
            if (battle.shots_fired > before && lasers == 7) volleys.push_back(n);
        }
        EXPECT_EQ(volleys, (std::vector<int>{0, c.period, 2 * c.period})) << "sub-weapon 10: " << c.subweapon10;
    }
}

TEST_F(Chara5, BladeFanCounterFiresOnItsValuesAndStaysSpentWhileHeld) {
    std::vector<int> fired_at;
    for (int n = 0; n < 60; ++n) {
        // Read before the call, which moves the counter on. Shots come on values that leave 0 or 6
        // when divided by 8, such as 16 and 22, and stop after 88.
        const int v = player.slash_cool;
        const int before = battle.shots_fired;
        frame(false, true);
        if (battle.shots_fired > before) fired_at.push_back(v);
    }
    EXPECT_EQ(fired_at, (std::vector<int>{0, 6, 8, 14, 16, 22, 24, 30, 32, 38, 40, 46, 48, 54, 56, 62, 64, 70, 72, 78, 80, 86, 88}));
    for (int n = 0; n < 600; ++n) frame(false, true);
    EXPECT_GT(player.slash_cool, 0) << "held: even values only, never 599";
    EXPECT_EQ(player.slash_cool % 2, 0);
    int n = 0;
    while (player.slash_cool != 0 && n < 700) {
        frame();
        ++n;
    }
    EXPECT_EQ(player.slash_cool, 0);
    // The requests are cleared each frame, so this sound comes from the frame that brought the
    // counter back to 0.
    EXPECT_EQ(se_request[47], 1);
}

TEST_F(Chara5, StrokeWindsUpTenFramesAndEndsAfterSixty) {
    player.gauge = 199;
    frame(true, true);
    EXPECT_EQ(player.state, 0) << "the gauge must be exactly full";
    player.gauge = 200;
    frame(false, false);
    // Set a second time because the release frame may have moved the gauge, and the stroke needs
    // exactly 200.
    player.gauge = 200;
    frame(true, true);
    ASSERT_EQ(player.state, 2);
    // This fits a count that starts at -10 and has taken one step. It reaches 1 ten frames later,
    // which makes the 11 checked below.
    EXPECT_EQ(blade_combo.active, -9);
    EXPECT_EQ(player.gauge, 1);
    int frames = 1;
    while (blade_combo.active < 1) {
        frame(true, true);
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(se_request[27], 1);
    EXPECT_EQ(shake.duration, 18);
    while (player.state == 2 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(blade_combo.penalty, 300);
}

TEST_F(Chara5, OrbitBombMovesSlowly) {
    frame(false, false, false, true);
    ASSERT_EQ(player.state, 3);
    EXPECT_EQ(player.slow_request, 1);
    // frame() does not write this key, so it stays down for the rest of the test.
    pad[PAD_RIGHT] = 1;
    const double x = player.x;
    frame();
    const double step = player.x - x;
    EXPECT_GT(step, 0);
    for (int n = 0; n < 330 && player.state == 3; ++n) frame();
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(player.slow_request, 0);
    const double x2 = player.x;
    frame();
    EXPECT_GT(player.x - x2, step * 2) << "full speed once the bomb ends";
}

TEST_F(Chara5, AChangeOfSetRestartsTheCounter) {
    player.cnt = 37;
    aim_pose = 0;
    player.anim = 0;
    aim_anim(player.x, player.y);   // standing: set 0, no change
    EXPECT_EQ(player.cnt, 37);
    EXPECT_EQ(player.frame, 8 + 1);   // facing right, breathing step 1 of 37 mod 30
    // The arguments are the position before the move, so 3 less than player.x means a step of 3 to
    // the right.
    aim_anim(player.x - 3, player.y);   // moving forward out of set 0: set 3
    EXPECT_EQ(player.anim, 3);
    EXPECT_EQ(player.cnt, 0);
    EXPECT_EQ(aim_prev_pose, 0);
    player.cnt = 6;
    aim_anim(player.x - 3, player.y);   // the first six values are over: set 1
    EXPECT_EQ(player.anim, 1);
    EXPECT_EQ(player.cnt, 0);
    EXPECT_EQ(aim_prev_pose, 3);
    struct Case {
        int combo, active, anim, frame;
    } cases[] = {{1, -5, 4, 2}, {1, 19, 11, 11}, {1, 45, 11, 11}, {0, 0, 0, 8}};
    for (const Case& c : cases) {
        blade_combo.state = c.combo;
        blade_combo.active = c.active;
        player.cnt = 0;
        aim_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.active;
        EXPECT_EQ(player.frame, c.frame) << c.active;
    }
}
