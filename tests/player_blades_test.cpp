// Blade objects: the allocator, quads and the angle animation, and each
// character's creator and follower driven by direct calls.
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PlayerBlades = PlayerWorld;

// Followers first, then the bound-object update, as the frame runs them.
template <class F>
void run_frames(int n, F follower) {
    // The follower runs before blade_update(1), so it reads the blade's count as the frame before
    // left it: the first call sees 0, the twentieth sees 19.
    for (int k = 0; k < n; ++k) {
        follower();
        blade_update(1);
    }
}

}  // namespace

TEST_F(PlayerBlades, FullTableCreatesNothing) {
    for (Blade& b : blade) b.active = 1;
    EXPECT_EQ(blade_find_slot(), -1);
    bisq_shield();
    cyan_guard();
    for (const Blade& b : blade) EXPECT_EQ(b.follow, 0);
    blade[4].active = 0;
    // The stale 7 shows that finding a slot also wipes it, so a caller must set its fields after
    // the call, not before.
    blade[4].damage = 7;
    EXPECT_EQ(blade_find_slot(), 4);
    EXPECT_EQ(blade[4].damage, 0);   // cleared whole
}

TEST_F(PlayerBlades, QuadsAndTheirHitScale) {
    Blade& b = blade[0];
    b.active = 1;
    b.follow = 0;
    b.x = 100;
    b.y = 50;
    b.angle = 0;   // pointing right
    b.half_width = 10;
    b.reach = 200;
    // length scales the hit quad about the middle of the outer quad, here x = 100 + 200 / 2 = 200
    // and y = 50, while outer keeps its full size.
    b.length = 0;
    blade_update(0);
    EXPECT_NEAR(b.outer[0].y, 60, 1e-9);
    EXPECT_NEAR(b.outer[1].y, 40, 1e-9);
    EXPECT_NEAR(b.outer[2].x, 300, 1e-9);
    // Scale 0: a quad of no size at the centre, so it hits nothing.
    for (const BladePoint& p : b.quad) {
        EXPECT_NEAR(p.x, 200, 1e-9);
        EXPECT_NEAR(p.y, 50, 1e-9);
    }
    b.length = 0.5;
    blade_update(0);
    EXPECT_NEAR(b.quad[0].x, 150, 1e-9);
    EXPECT_NEAR(b.quad[2].x, 250, 1e-9);
    EXPECT_NEAR(b.quad[0].y, 55, 1e-9);
    EXPECT_EQ(b.cnt, 2);
    blade_update(1);   // pass 1 takes bound objects only
    EXPECT_EQ(b.cnt, 2);
}

TEST_F(PlayerBlades, AngleAnimationAndPivot) {
    Blade& b = blade[0];
    b.active = 1;
    b.spin_time = 10;
    b.spin_base = 1;
    b.spin_span = 2;
    b.spin_ease = 0;
    b.cnt = 5;
    b.spin_start = 0;
    blade_update(0);
    EXPECT_DOUBLE_EQ(b.angle, 2);   // 1 + 5 x 2 / 10
    // With ease the swing runs ahead of the linear one: halfway through it has covered 0.75 of the
    // span, giving 2.5 instead of 2. cnt is set back to 5 because each update advances it.
    b.spin_ease = 1;
    b.cnt = 5;
    blade_update(0);
    EXPECT_DOUBLE_EQ(b.angle, 1 + 2 * (1.0 - 0.25));
    // The pivot turns the base point with the heading.
    b.pivot_on = 1;
    // The base point turns by the angle gained since spin_base, not by the full heading. The
    // heading here is 1 + PI / 2, but (10, 0) turns about (0, 0) by PI / 2 only and lands on (0,
    // 10).
    b.pivot_from = {10, 0};
    b.pivot = {0, 0};
    b.spin_ease = 0;
    b.spin_span = PI;
    b.cnt = 5;
    blade_update(0);
    EXPECT_NEAR(b.x, 0, 1e-9);
    EXPECT_NEAR(b.y, 10, 1e-9);   // a quarter turn clockwise on the y-down screen
    b.cnt = 11;
    blade_update(0);
    EXPECT_EQ(b.spin_time, 0);
    EXPECT_EQ(b.pivot_on, 0);
    // Without animation time the object never turns.
    const double a = b.angle;
    for (int n = 0; n < 5; ++n) blade_update(0);
    EXPECT_EQ(b.angle, a);
}

TEST_F(PlayerBlades, RotatePointTurnsByMinusE) {
    double x = 0, y = 0;
    // The offset from the centre (1, 5) is (10, 0); turned by -PI / 2 it becomes (0, -10), giving
    // (1, -5). The results come back y first, and as both are doubles a swapped pair would still
    // compile.
    blade_rotate_point(11, 5, 1, 5, PI / 2, &y, &x);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, -5, 1e-9);
}

TEST_F(PlayerBlades, BisqShieldFollowsBehindAndEnds) {
    bisq_shield();
    Blade& b = blade[0];
    EXPECT_EQ(b.image, -1);
    EXPECT_EQ(b.half_width, 70);
    EXPECT_DOUBLE_EQ(b.x, 155);
    player.x = 200;
    run_frames(1, bisq_shield_follow);
    EXPECT_DOUBLE_EQ(b.x, 195);
    run_frames(320, bisq_shield_follow);
    EXPECT_EQ(b.active, 0);
}

TEST_F(PlayerBlades, CyanGuardHoldsWhileSlowIsHeld) {
    player.blade_power = 5;
    pad[PAD_SLOW] = 3;
    cyan_guard();
    run_frames(3, cyan_guard_follow);
    EXPECT_EQ(blade[0].active, 1);
    EXPECT_EQ(player.firing, 1);
    player.blade_power = 0;   // fatigue took the blade away
    // These two are planted so that the follower's release of the player is visible. Slow is still
    // held, so the lost blade power alone ends the guard.
    player.state = 7;
    player.move_lock = 1;
    run_frames(1, cyan_guard_follow);
    EXPECT_EQ(blade[0].active, 0);
    EXPECT_EQ(player.state, 0);
    EXPECT_EQ(player.move_lock, 0);
    EXPECT_EQ(blade_combo.penalty, 50);
}

TEST_F(PlayerBlades, RielSlashGrowsAndEnds) {
    player.blade_power = 12;
    riel_slash();
    Blade& b = blade[0];
    EXPECT_EQ(b.damage, 60);
    EXPECT_EQ(b.length, 0);
    // After counts 0 to 18 length has reached 1 and reach is still 0. Reach first appears at count
    // 19, as 8 x 19 + 20 = 172.
    run_frames(19, riel_slash_update);
    EXPECT_EQ(b.length, 1);
    EXPECT_EQ(b.half_width, 20);
    EXPECT_EQ(b.reach, 0);
    run_frames(1, riel_slash_update);
    EXPECT_EQ(b.reach, 8 * 19 + 20);
    run_frames(22, riel_slash_update);
    EXPECT_EQ(b.active, 0);
}

TEST_F(PlayerBlades, LockOnDashGoesThereAndBack) {
    enemy[2].active = 1;
    enemy[2].x = 160 + 200;
    enemy[2].y = 176;
    player.bombs = 2;
    player.bomb_power = 10;
    player.bomb_scale = 1;
    player.bomb_mult = 1;
    special.active = 1;
    special.cnt = 1;
    player.state = 3;
    riel_lockon();
    Blade& b = blade[0];
    ASSERT_EQ(b.active, 1);
    EXPECT_EQ(b.follow, 1);
    EXPECT_NEAR(b.angle, 0, 1e-12);
    EXPECT_EQ(player.bombs, 1);
    run_frames(4, riel_slash_update);   // frames 0..3
    // The dash covers 240 px along the heading to the enemy, so with the enemy 200 px away the
    // player stops 40 px beyond it.
    EXPECT_NEAR(player.x, 160 + 240, 1e-9);
    EXPECT_EQ(player.afterimage, 1);
    run_frames(30, riel_slash_update);   // through frame 33
    EXPECT_NEAR(player.x, 160, 1e-9);
    run_frames(17, riel_slash_update);   // frame 50
    EXPECT_EQ(b.damage, 70);
    EXPECT_EQ(shake.duration, 70);
    run_frames(51, riel_slash_update);   // past 100
    EXPECT_EQ(b.damage, 0);
    run_frames(50, riel_slash_update);
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(special.active, 0);
    EXPECT_EQ(player.state, 0);

    // Nothing within 240 px: the special ends and no bomb is spent.
    reset_player_world();
    enemy[0].active = 1;
    enemy[0].x = 160 + 300;
    enemy[0].y = 176;
    player.bombs = 2;
    special.active = 1;
    player.state = 3;
    riel_lockon();
    EXPECT_EQ(blade[0].active, 0);
    EXPECT_EQ(special.active, 0);
    EXPECT_EQ(player.bombs, 2);
}

TEST_F(PlayerBlades, AimOrbitMakesEightOrbitsAndThePlayerBlade) {
    player.bomb_power = 100;
    player.bomb_scale = 1;
    player.bomb_mult = 1;
    aim_orbit();
    int shots = 0;
    for (const Shot& s : shot) shots += s.active == 1 && s.behaviour == 16;
    EXPECT_EQ(shots, 8);
    int orbit = 0;
    for (int k = 0; k < 8; ++k) {
        // Blade k pairs with shot k because both tables start empty and fill in order. anchor
        // tells the kind, 0 for an orbit blade and 1 for the player's, and is not a shot index.
        orbit += blade[k].active == 1 && blade[k].anchor == 0 && blade[k].damage == 65;
        EXPECT_EQ(blade[k].image_frame, shot[k].frame % 2);
    }
    EXPECT_EQ(orbit, 8);
    EXPECT_EQ(blade[8].anchor, 1);
    EXPECT_DOUBLE_EQ(blade[8].x, 110);
    EXPECT_EQ(blade[9].active, 0);

    // The orbit blades ride on their shots.
    for (int n = 0; n < 5; ++n) {
        // Shots move first, so the follower takes over this frame's position and the exact
        // comparison below holds.
        shot_move();
        aim_orbit_follow();
        blade_update(1);
    }
    EXPECT_EQ(blade[3].x, shot[3].x);
    EXPECT_EQ(blade[3].half_width, 4);
    for (int n = 0; n < 316; ++n) {   // the blades run one frame behind their shots
        shot_move();
        aim_orbit_follow();
        blade_update(1);
    }
    for (const Blade& b : blade) EXPECT_EQ(b.active, 0);
    for (const Shot& s : shot) EXPECT_EQ(s.active, 0);
}
