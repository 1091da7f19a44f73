// Character slot 0: shot pattern, the three swings with their fatigue, the
// charge slash, the beam bomb, the laser and the time stop with its stored hits.
#include "platform/platform.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Chara0 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        gl.count = 100;
        player.blade_power = 10;
        player.shot_power = 20;
        player.bomb_power = 50;
        player.hp = player.hp_max = 500;
        player.bombs = 2;
    }
    // One slot-0 step without movement: action, then upkeep, then the bound objects.
    void frame() {
        ao_action();
        ao_upkeep();
        blade_update(1);
    }
    // Runs frames until the swing in progress has ended or queued swings ran.
    void run_until_free(int limit = 200) {
        for (int n = 0; n < limit && player.state != 0; ++n) frame();
    }
    int live_shots() const {
        int n = 0;
        for (const Shot& s : shot) n += s.active != 0;
        return n;
    }
};

}  // namespace

TEST_F(Chara0, SwingStartsOnTheSecondBladeFrameAndAddsFatigue) {
    pad[PAD_BLADE] = 1;
    frame();
    EXPECT_EQ(blade_combo.state, 0);
    pad[PAD_BLADE] = 2;
    frame();
    EXPECT_EQ(blade_combo.state, 1);
    EXPECT_EQ(player.state, 2);
    EXPECT_EQ(player.move_lock, 1);
    EXPECT_EQ(blade_combo.length, 25);
    EXPECT_EQ(blade_combo.damage, 200);
    EXPECT_EQ(blade_combo.radius, 30);
    EXPECT_EQ(blade_combo.half_angle, PI / 4);
    EXPECT_EQ(blade_combo.hit_to, 20);
    EXPECT_EQ(se_request[8], 1);
    pad[PAD_BLADE] = 0;
    run_until_free();
    EXPECT_EQ(blade_combo.state, 0);
    EXPECT_EQ(blade_combo.penalty, 60);

    // A swing ended without a queued one leaves the shot free.
    pad[PAD_SHOT] = 1;
    frame();
    EXPECT_GT(live_shots(), 0);
}

TEST_F(Chara0, FullComboAddsOnlyTheLastSwingsFatigue) {
    pad[PAD_BLADE] = 2;
    frame();
    pad[PAD_BLADE] = 0;
    frame();
    pad[PAD_BLADE] = 2;   // pressed again during swing 1
    frame();
    EXPECT_EQ(blade_combo.state, 11);
    pad[PAD_BLADE] = 0;
    for (int n = 0; n < 40 && blade_combo.state != 2; ++n) frame();
    EXPECT_EQ(blade_combo.state, 2);
    EXPECT_EQ(blade_combo.damage, 400);
    pad[PAD_BLADE] = 2;
    frame();
    EXPECT_EQ(blade_combo.state, 21);
    pad[PAD_BLADE] = 0;
    for (int n = 0; n < 40 && blade_combo.state != 3; ++n) frame();
    EXPECT_EQ(blade_combo.state, 3);
    EXPECT_EQ(blade_combo.damage, 700);
    EXPECT_EQ(blade_combo.half_angle, PI / 3);
    run_until_free();
    EXPECT_EQ(blade_combo.penalty, 540);

    // Fatigue grows only while below 1000, so it can pass 1000 once.
    blade_combo.penalty = 990;
    ao_swing3();
    run_until_free();
    EXPECT_EQ(blade_combo.penalty, 1530);
    ao_swing1();
    run_until_free();
    EXPECT_EQ(blade_combo.penalty, 1530);
}

TEST_F(Chara0, SwingDamageDuringTheTimeStopAndHyper) {
    struct Case {
        int freeze, hyper;
        int d1, d2, d3;
    };
    const Case cases[] = {{0, 0, 200, 400, 700}, {1, 0, 200, 1200, 2100}, {0, 10, 200, 800, 1750}, {1, 10, 200, 2400, 5250}};
    for (const Case& k : cases) {
        player.freeze = k.freeze;
        player.hyper = k.hyper;
        ao_swing1();
        EXPECT_EQ(blade_combo.damage, k.d1);
        ao_swing2();
        EXPECT_EQ(blade_combo.damage, k.d2);
        ao_swing3();
        EXPECT_EQ(blade_combo.damage, k.d3);
    }
    progress.equip[0][4] = 6;    // quicker swings
    progress.equip[0][0] = 17;   // wider at level 2
    progress.item_flag[17] = 2;
    ao_swing1();
    EXPECT_EQ(blade_combo.length, 23);
    EXPECT_EQ(blade_combo.half_angle, PI / 4 + PI / 6 + PI / 12);
}

TEST_F(Chara0, DashBladeJumpsToTheSecondSwing) {
    player.dash_cnt = 5;
    player.state = 5;
    player.move_lock = 1;
    pad[PAD_BLADE] = 2;
    ao_action();
    EXPECT_EQ(blade_combo.state, 2);
    EXPECT_EQ(blade_combo.active, 1);
    EXPECT_EQ(player.dash_cnt, 0);
}

TEST_F(Chara0, ChargeSlashOncePerCooldown) {
    pad[PAD_BLADE] = 3;
    pad[PAD_SHOT] = 3;
    frame();
    EXPECT_EQ(blade_combo.state, 0);   // no swing while both are held
    int slash = -1;
    for (int i = 0; i < SHOT_COUNT; ++i) {
        if (shot[i].active && shot[i].behaviour == 15) slash = i;
    }
    ASSERT_GE(slash, 0);
    EXPECT_EQ(shot[slash].power, 160);
    EXPECT_EQ(shot[slash].pierce, 1);
    EXPECT_EQ(shot[slash].cnt, 1);   // moved once in the frame it was made
    EXPECT_EQ(shake.duration, 10);
    int frames = 1;
    while (player.slash_cool != 0 && frames < 200) {
        frame();
        ++frames;
        int count = 0;
        for (const Shot& s : shot) count += s.active && s.behaviour == 15;
        EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(player.slash_cool, 0);
    EXPECT_EQ(frames, 118);   // 1 -> 119 clears it
    EXPECT_EQ(se_request[47], 1);
}

TEST_F(Chara0, ShotPatterns) {
    pad[PAD_SHOT] = 1;
    for (int n = 0; n < 8; ++n) {
        ao_action();
        pad[PAD_SHOT] += 1;
    }
    EXPECT_EQ(live_shots(), 3);   // counts 0, 3 and 6
    EXPECT_DOUBLE_EQ(shot[1].x, 160 + 70);   // the middle one starts further ahead
    EXPECT_DOUBLE_EQ(shot[0].x, 160 + 40);
    EXPECT_EQ(shot[0].angle, PI / 2);
    EXPECT_EQ(shot[0].speed, 20);

    for (Shot& s : shot) clear_shot(s);
    player.shot_cnt = 0;
    player.tension_up = 100;
    player.hyper = 5;
    for (int n = 0; n < 10; ++n) {
        ao_action();
        pad[PAD_SHOT] += 1;
    }
    EXPECT_EQ(live_shots(), 5);
    EXPECT_EQ(shot[1].angle, PI / 2 + PI / 60);
    EXPECT_EQ(shot[3].angle, PI / 2 - PI / 60);
    EXPECT_EQ(shot[0].radius, 10);
    EXPECT_EQ(shot[0].power, 50);   // x 2.5 in hyper
}

TEST_F(Chara0, BombBeamRunsWithTheSpecial) {
    pad[PAD_BOMB] = 1;
    frame();
    EXPECT_EQ(player.bombs, 1);
    EXPECT_EQ(player.state, 3);
    EXPECT_EQ(special.active, 1);
    EXPECT_EQ(battle.bombs_used, 1);
    const Blade& beam = blade[0];
    EXPECT_EQ(beam.active, 1);
    EXPECT_EQ(beam.follow, 1);
    EXPECT_EQ(beam.reach, 900);
    EXPECT_EQ(beam.damage, 50);
    EXPECT_EQ(beam.length, 0);   // charging: drawn, hits nothing
    const double heading = beam.angle;
    pad[PAD_BOMB] = 0;
    int n = 1;
    for (; n < 400 && special.active == 1; ++n) {
        if (beam.cnt == 20) player.x += 30;   // the beam's base follows, its heading does not
        frame();
        if (beam.cnt == 21) {
            EXPECT_EQ(beam.half_width, 60);
            EXPECT_EQ(beam.length, 1);
            EXPECT_EQ(beam.x, player.x - std::sin(player.angle) * 5);
        }
        if (beam.active == 1) {
            EXPECT_EQ(beam.angle, heading);
        }
    }
    EXPECT_EQ(n, 321);
    EXPECT_EQ(special.cnt, 321);
    EXPECT_EQ(beam.active, 0);   // ends in the frame the special ends
    EXPECT_EQ(player.state, 0);
}

TEST_F(Chara0, BombPressWithFullGaugeAndSlowStopsTime) {
    player.gauge = 1200;
    pad[PAD_BOMB] = 1;
    pad[PAD_SLOW] = 4;
    pad[PAD_SHOT] = 4;
    ao_action();
    EXPECT_EQ(player.freeze, 1);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_EQ(live_shots(), 0);   // the bomb press takes the frame

    // Nothing to spend: no bomb, no special, and the press still takes the frame.
    reset_player_world();
    gl.count = 100;
    pad[PAD_BOMB] = 1;
    pad[PAD_SHOT] = 4;
    ao_action();
    EXPECT_EQ(special.active, 0);
    EXPECT_EQ(live_shots(), 0);
}

TEST_F(Chara0, ChargedTimeStopRunsThreeHundredFramesOrEndsWithTheFight) {
    progress.story_flag[0] = 1;
    boss.active = 1;
    boss.hp = 100;
    player.gauge = 1200;
    player.freeze = 1;
    player.stored_slashes = 3;
    int frames = 0;
    while (player.freeze == 1 && frames < 1000) {
        ao_upkeep();
        ++frames;
    }
    EXPECT_EQ(frames, 301);   // frozen through gauge 1201..1500, released on the next frame
    EXPECT_EQ(player.gauge, 0);
    EXPECT_EQ(player.stored_slashes, 0);
    EXPECT_EQ(boss.break_req, 1);   // from the third stored slash on

    // An empty fight ends it at its first frame.
    boss.active = 0;
    player.gauge = 1200;
    player.freeze = 1;
    ao_upkeep();
    EXPECT_EQ(player.freeze, 0);
    EXPECT_EQ(player.gauge, 0);

    // The charge runs 1 a frame and stops at full.
    for (int n = 0; n < 1300; ++n) ao_upkeep();
    EXPECT_EQ(player.gauge, 1200);
}

TEST_F(Chara0, StoredHitsPayFiveAFrameWithFourDrawsEach) {
    // Every effect slot busy, so the hit sparks draw nothing of their own.
    for (Effect& e : effect) {
        clear_effect(e);
        e.active = 1;
        e.kind = 14;
    }
    player.stored_hits = 7;
    player.freeze = 1;
    seed_random(1234);
    ao_upkeep();
    EXPECT_EQ(player.stored_hits, 7);   // held while time stands
    player.freeze = 0;
    ao_upkeep();
    EXPECT_EQ(player.stored_hits, 2);
    ao_upkeep();
    EXPECT_EQ(player.stored_hits, 0);
    const int next = random_int(10000);
    seed_random(1234);
    for (int n = 0; n < 7 * 4; ++n) random_int(1);
    EXPECT_EQ(next, random_int(10000));
    for (Effect& e : effect) clear_effect(e);
}

TEST_F(Chara0, ScriptedTimeStopCyclesForSlotZeroOnly) {
    player.stop_cycle = 1199;
    boss.active = 1;
    boss.hp = 10;
    ao_upkeep();
    EXPECT_EQ(player.freeze, 1);
    EXPECT_EQ(se_request[28], 1);
    player.stop_cycle = 1500;
    ao_upkeep();
    EXPECT_EQ(player.stop_cycle, 1);
    EXPECT_EQ(player.freeze, 0);
    player.chara = 6;
    player.stop_cycle = 1199;
    ao_upkeep();
    EXPECT_EQ(player.stop_cycle, 1199);
}

TEST_F(Chara0, LaserWhileTheWeaponLasts) {
    player.weapon_time = 100;
    pad[PAD_SHOT] = 1;
    frame();
    EXPECT_EQ(blade[0].active, 1);
    EXPECT_EQ(blade[0].follow, 2);
    EXPECT_EQ(blade[0].reach, 800);
    EXPECT_EQ(blade[0].damage, 15);
    EXPECT_EQ(live_shots(), 0);
    EXPECT_EQ(player.weapon_time, 97);
    pad[PAD_SHOT] = 2;
    frame();
    EXPECT_EQ(blade[0].active, 1);
    pad[PAD_SHOT] = 0;
    frame();
    EXPECT_EQ(blade[0].active, 0);
    // Weapon time drains 3 a frame even without a laser, never below 0.
    player.weapon_time = 2;
    ao_upkeep();
    EXPECT_EQ(player.weapon_time, 0);
}

TEST_F(Chara0, NothingInTheFirstSixtyFramesOrKnockedDown) {
    gl.count = 60;
    pad[PAD_SHOT] = 1;
    ao_action();
    EXPECT_EQ(live_shots(), 0);
    gl.count = 61;
    player.anim = 7;
    ao_action();
    EXPECT_EQ(live_shots(), 0);
    ao_anim(player.x, player.y);
    EXPECT_EQ(player.frame, 1);
    EXPECT_EQ(player.hit_dy, 8);
}

TEST_F(Chara0, AnimationPosesByFacingAndState) {
    player.cnt = 0;
    player.angle = PI;
    ao_anim(player.x, player.y);
    EXPECT_EQ(player.anim, 0);
    EXPECT_EQ(player.frame, 0);
    player.angle = 0;
    ao_anim(player.x, player.y + 3);   // moved up
    EXPECT_EQ(player.anim, 1);
    EXPECT_EQ(player.frame, 24);
    player.angle = PI / 2;
    ao_anim(player.x + 3, player.y);   // stepped back while facing right
    EXPECT_EQ(player.anim, 2);
    EXPECT_EQ(player.frame, 6);
    blade_combo.state = 2;
    blade_combo.active = 8;
    ao_anim(player.x, player.y);
    EXPECT_EQ(player.anim, 4);
    EXPECT_EQ(player.frame, 7);
    EXPECT_EQ(player.hit_dx, 6);
    blade_combo.state = 0;
    player.dash_cnt = 9;
    player.angle = PI;
    ao_anim(player.x, player.y);
    EXPECT_EQ(player.anim, 10);
    EXPECT_EQ(player.frame, 2);
    EXPECT_EQ(player.hit_dy, 5);
}
