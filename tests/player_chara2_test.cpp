// Character slot 2 through player_main: the one bomb shot at a time, the guard
// with its shot gap and its costs, the turret toss, and its animation.
#include "action/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs player_main(2) one call per frame against a prepared world and checks the global records it
// leaves behind: player, shot, pickup, special, blade_combo and battle. SetUp lets the base
// fixture run first, then sets its own values over it, and a test may call it again between cases.
// frame() turns key flags into counters in pad before each call. Some tests write a counter such
// as shot_cnt by hand to reach a step at once.
struct Chara2 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 2;
        gl.count = 100;
        player.blade_power = 10;
        player.shot_power = 20;
        player.hp = player.hp_max = 500;
        player.bombs = 3;
        progress.item_level[11] = 2;
        for (Pickup& p : pickup) clear_pickup(p);   // the fixture leaves pickups as they were
    }
    // A key counter holds the number of frames in a row the key has been down, so three held
    // frames read 1, 2, 3 and a release gives 0.
    void hold(int index, bool held) { pad[index] = held ? pad[index] + 1 : 0; }
    void frame(bool shot_k = false, bool slow_k = false, bool blade_k = false, bool bomb_k = false) {
        hold(PAD_SHOT, shot_k);
        hold(PAD_SLOW, slow_k);
        hold(PAD_BLADE, blade_k);
        hold(PAD_BOMB, bomb_k);
        // Cleared before the call, so a sound seen afterwards was requested in this very frame.
        for (int32_t& r : se_request) r = 0;
        player_main(2);
    }
    int shots(int behaviour) const {
        int n = 0;
        for (const Shot& s : shot) n += s.active != 0 && s.behaviour == behaviour;
        return n;
    }
    int turrets() const {
        int n = 0;
        for (const Pickup& p : pickup) n += p.active != 0 && p.kind == 9;
        return n;
    }
};

}  // namespace

TEST_F(Chara2, OneBombShotAtATimeAndThePressTakesTheFrame) {
    frame(false, false, false, true);
    EXPECT_EQ(player.state, 3);
    EXPECT_EQ(player.bombs, 2);
    // The press was the first frame, so n from 1 to 19 makes twenty in all.
    for (int n = 1; n < 20; ++n) frame();
    EXPECT_EQ(player.state, 0);
    ASSERT_EQ(shots(13), 1);
    EXPECT_EQ(special.active, 0);
    // A second press while the bomb shot lives: no bomb, and no guard or shot that frame.
    frame(true, true, false, true);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(player.shot_cnt, 0);
    EXPECT_EQ(battle.shots_fired, 1);
}

TEST_F(Chara2, GuardSkipsTheCentreShotButKeepsItsSound) {
    frame(false, true);
    ASSERT_EQ(player.state, 2);
    player.shot_cnt = 3;   // the centre step
    const int fired = battle.shots_fired;
    frame(true, true);
    EXPECT_EQ(battle.shots_fired, fired);
    EXPECT_EQ(se_request[2], 1);
    player.shot_cnt = 6;
    frame(true, true);
    EXPECT_EQ(battle.shots_fired, fired + 1);
    // Outside the guard the centre shot flies, piercing, graphic 2.
    frame(false, false);
    EXPECT_EQ(player.state, 0);
    player.shot_cnt = 3;
    frame(true);
    EXPECT_EQ(battle.shots_fired, fired + 2);
    bool centre = false;
    for (const Shot& s : shot) centre = centre || (s.active != 0 && s.graphic == 2 && s.pierce == 1);
    EXPECT_TRUE(centre);
}

TEST_F(Chara2, GuardDrainsWeaponTimeFirstThenFatigue) {
    // Three guarded frames cost 6 in total, 2 each. With 4 of weapon time, two frames are paid
    // from it and the third adds 2 fatigue; with 6 nothing is left over; with none, all 6 become
    // fatigue. Under hyper the guard adds no fatigue.
    struct Case {
        int weapon, hyper, weapon_after, fatigue;
    } cases[] = {{4, 0, 0, 2}, {6, 0, 0, 0}, {0, 0, 0, 6}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        player.weapon_time = c.weapon;
        player.hyper = c.hyper;
        for (int n = 0; n < 3; ++n) frame(false, true);
        EXPECT_EQ(player.state, 2);
        EXPECT_EQ(player.weapon_time, c.weapon_after) << c.weapon;
        EXPECT_EQ(blade_combo.penalty, c.fatigue) << c.weapon << " hyper " << c.hyper;
    }
}

TEST_F(Chara2, TurretTossFromTheGuardOneAtATime) {
    frame(false, true);
    ASSERT_EQ(player.state, 2);
    frame(false, true, true);
    EXPECT_EQ(player.state, 4);
    for (int n = 1; n < 20; ++n) frame(false, true);   // the guard stays up through the wind-up
    EXPECT_EQ(pickup[0].x, scroll_pos + player.x);
    EXPECT_EQ(turrets(), 1);
    EXPECT_EQ(player.cyan_flag, 1);
    EXPECT_EQ(player.state, 0);
    frame(false, false, true);
    EXPECT_EQ(player.state, 0) << "one turret at a time";
    progress.item_level[11] = 1;
    // Cleared by hand, and the empty frame releases the blade key, so neither the flag nor a key
    // still held can be what refuses the next toss.
    player.cyan_flag = 0;
    frame();
    frame(false, false, true);
    EXPECT_EQ(player.state, 0) << "item 11 at level 1 throws nothing";
}

TEST_F(Chara2, AnimationPoses) {
    struct Case {
        double facing;
        int state, special_cnt, dash, anim, frame;
    } cases[] = {
        {PI / 2, 3, 19, 0, 8, 3}, {PI, 4, 5, 0, 8, 0},   {3 * PI / 2, 2, 0, 0, 3, 2},
        {0, 0, 0, 20, 10, 23},    {PI / 2, 0, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        player.angle = c.facing;
        player.state = c.state;
        special.cnt = c.special_cnt;
        special.active = c.special_cnt > 0 ? 1 : 0;
        player.dash_cnt = c.dash;
        player.cnt = 0;
        // Reset for each row, because the first two rows both expect 8 and the second could
        // otherwise pass on the pose left by the first.
        player.anim = 0;
        cyan_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.state << " " << c.dash;
        EXPECT_EQ(player.frame, c.frame) << c.state << " " << c.dash;
    }
}
