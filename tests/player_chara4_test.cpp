// Character slot 4 through player_main: the chain of nine swings and its
// fatigue, the dashing slash with and without a hit, the spin's gauge, the
// bomb shots with their crosses, and the animation's highest frames.
#include "action/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs player_main(4) frame by frame and follows the chain in blade_combo: state is the swing,
// active its frame, extra feeds the size of the charge and penalty is the fatigue. Presses during
// a swing keep the chain going, and run_until_free() lets it end so that the charge can be read.
// Tests that need a long build-up write extra, gauge or weapon_time directly.
struct Chara4 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 4;
        gl.count = 100;
        player.blade_power = 10;
        player.bomb_power = 40;
        player.bomb_scale = 1;
        player.bomb_mult = 1;
        player.hp = player.hp_max = 500;
        player.bombs = 2;
        player.gauge_max = 300;
    }
    void hold(int index, bool held) { pad[index] = held ? pad[index] + 1 : 0; }
    void frame(bool shot_k = false, bool blade_k = false, bool bomb_k = false) {
        hold(PAD_SHOT, shot_k);
        hold(PAD_BLADE, blade_k);
        hold(PAD_BOMB, bomb_k);
        player_main(4);
    }
    // The limit keeps a state that never clears from hanging the test. The caller isn't told, so
    // the checks that follow must catch it.
    void run_until_free(int limit = 300) {
        for (int n = 0; n < limit && player.state != 0; ++n) frame();
    }
};

}  // namespace

TEST_F(Chara4, TenPressesGiveNineSwingsAndTheChainsFatigue) {
    for (int hurt : {0, 1}) {
        SetUp();
        player.hurt = hurt;
        std::vector<int> swings;
        int presses = 0;
        // A press on the third frame of each swing queues the next one.
        for (int n = 0; n < 600 && (presses == 0 || player.state != 0); ++n) {
            const int s = blade_combo.state;
            // The first press opens the chain. Later ones wait for the third frame of swing 1, 2
            // or 3, and a state outside that range gets none.
            const bool press = presses < 10 && (presses == 0 || (s >= 1 && s <= 3 && blade_combo.active == 3));
            if (press) ++presses;
            frame(press);
            // active is 1 on a swing's first frame, so a swing is recorded once however long it
            // runs.
            if (blade_combo.state >= 1 && blade_combo.state <= 3 && blade_combo.active == 1) swings.push_back(blade_combo.state);
        }
        // Press 1 starts the first swing and presses 2 to 9 queue the next eight; the tenth falls
        // in the ninth swing and starts nothing.
        EXPECT_EQ(presses, 10);
        run_until_free();
        EXPECT_EQ(swings, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3})) << "hurt " << hurt;
        // Nine swings are three rounds of three, charged 60 each, or 160 each when hurt: 180 or
        // 480.
        EXPECT_EQ(blade_combo.penalty, 3 * (hurt ? 160 : 60));
        EXPECT_EQ(blade_combo.extra, 0);
    }
}

TEST_F(Chara4, DashingSlashChargesTheChainOnlyWhenItHit) {
    for (int hit : {0, 1}) {
        SetUp();
        frame(true);   // swing 1: chain 1
        frame(false);
        run_until_free();
        EXPECT_EQ(blade_combo.penalty, 60);
        blade_combo.penalty = 0;
        frame(true);
        frame(false);
        run_until_free();   // chain 1 again
        blade_combo.penalty = 0;
        blade_combo.extra = 2;
        frame(false, true);
        EXPECT_EQ(player.state, 6);
        EXPECT_EQ(blade_combo.state, 6);
        EXPECT_EQ(blade_combo.damage, 500);
        EXPECT_EQ(blade_combo.radius, 60);
        EXPECT_EQ(blade_combo.extra, 3) << "the swing-4 start counts it";
        // Written by hand in place of a real hit, and after the start frame so that frame cannot
        // overwrite it. With extra at 3, a hit costs 3 x 60 = 180 and a miss nothing.
        blade_combo.extra_hit = hit;
        frame(false, false);
        run_until_free();
        EXPECT_EQ(blade_combo.penalty, hit ? 180 : 0) << "hit " << hit;
        EXPECT_EQ(blade_combo.extra, 0);
    }
}

TEST_F(Chara4, SpinNeedsTheFullGaugeOrWeaponTime) {
    struct Case {
        // At 1 a frame the gauge takes 300 frames to fill. With sub-weapon 10 it is full 37 frames
        // sooner.
        int subweapon10, frames;
    } cases[] = {{0, 300}, {1, 263}};
    for (const Case& c : cases) {
        SetUp();
        if (c.subweapon10) progress.equip[4][4] = 10;
        int n = 0;
        while (player.gauge < 300 && n < 400) {
            frame();
            ++n;
        }
        EXPECT_EQ(n, c.frames) << "sub-weapon 10: " << c.subweapon10;
    }
    SetUp();
    player.gauge = 299;
    frame(true, true);
    EXPECT_EQ(blade_combo.state, 1) << "one short of full: the press swings";
    frame(false, false);
    run_until_free();
    player.gauge = 300;
    frame(false, true);   // the blade alone: the dashing slash, which the spin may cut
    EXPECT_EQ(player.state, 6);
    frame(true, true);
    EXPECT_EQ(blade_combo.state, 5);
    EXPECT_EQ(blade_combo.half_angle, 2 * PI);
    EXPECT_EQ(blade_combo.x, player.x);
    run_until_free();
    SetUp();
    // Weapon time takes the place of the full gauge and pays 360 for the spin: 500 - 360 = 140.
    player.weapon_time = 500;
    frame(true, true);
    EXPECT_EQ(blade_combo.state, 5);
    EXPECT_EQ(player.weapon_time, 140);
}

TEST_F(Chara4, BombShotsCarryCrossesRebuiltEveryFrame) {
    frame(false, false, true);
    ASSERT_EQ(player.state, 3);
    auto crosses = [] {
        int n = 0;
        for (const Blade& b : blade) n += b.active == 1 && b.follow == 1 && b.image == -1;
        return n;
    };
    // Ends up at the last live shot with graphic 20, since the loop runs on past a match.
    const Shot* first = nullptr;
    for (const Shot& s : shot)
        if (s.active && s.graphic == 20) first = &s;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->power, 2000 * 0.7);
    EXPECT_EQ(first->radius, 150);
    frame();
    EXPECT_EQ(crosses(), 2);
    // Keeps the x of the last cross found. A frame later both crosses must lie to the right of it,
    // so crosses left in place would fail.
    double x = 0;
    for (const Blade& b : blade)
        if (b.active && b.image == -1) x = b.x;
    frame();
    EXPECT_EQ(crosses(), 2) << "last frame's crosses freed, new ones made";
    for (const Blade& b : blade)
        if (b.active && b.image == -1) EXPECT_GT(b.x, x) << "at the shot's new place";
    for (int n = 0; n < 130 && player.state == 3; ++n) frame();
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(special.cnt, 126);
}

TEST_F(Chara4, AnimationPoses) {
    struct Case {
        double facing;
        int combo, active, state, special_cnt, anim, frame;
    } cases[] = {
        {0, 1, 30, 2, 0, 3, 19},  {PI / 2, 11, 30, 2, 0, 3, 12}, {0, 12, 25, 2, 0, 4, 27},
        {0, 13, 40, 2, 0, 5, 31}, {0, 4, 36, 2, 0, 6, 27},       {0, 5, 39, 2, 0, 8, 31},
        {PI, 6, 20, 6, 0, 6, 4},  {3 * PI / 2, 0, 0, 3, 41, 4, 27}, {0, 0, 0, 3, 125, 6, 27},
    };
    for (const Case& c : cases) {
        player.angle = c.facing;
        // States 1 and 11 give the same set, 3, while 12 and 13 give 4 and 5. In the rows with
        // combo 0 the special's count decides: 41 gives set 4 and 125 gives set 6.
        blade_combo.state = c.combo;
        blade_combo.active = c.active;
        player.state = c.state;
        special.active = c.special_cnt > 0 ? 1 : 0;
        special.cnt = c.special_cnt;
        sepia_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.combo << " " << c.active << " " << c.special_cnt;
        EXPECT_EQ(player.frame, c.frame) << c.combo << " " << c.active << " " << c.special_cnt;
    }
}
