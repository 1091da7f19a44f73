// Steering routines. Random draws happen only on the frames each routine names,
// so that replays stay in step.
#include "enemy/steering.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/enemy_act.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"

#include <cmath>

namespace {

// Half the width and half the height of the 640x352 field.
constexpr double CENTRE_X = 320;
constexpr double CENTRE_Y = 176;
constexpr double NEAR = 70;
constexpr double TWO_THIRD_PI = 2.0943951023931917;
constexpr double TWO_FIFTH_PI = 1.256637061435915;
// PI / 60, so a sine stepped by it completes one wave in 120 frames.
constexpr double SINE_STEP = 0.0523598775598298;

bool near_player(int i) { return enemy_dist_to(i, player.x, player.y) < NEAR; }

void set_both(int i, double heading) { enemy[i].angle = enemy[i].move_angle = heading; }

double toward_centre(int i) { return std::atan2(CENTRE_Y - enemy[i].y, CENTRE_X - enemy[i].x); }

// A heading anywhere around the aim, from one draw.
double random_turn(double aim) {
    const int r = random_int(10000);
    // A draw of 5000 gives the aim itself, and 0 gives the aim minus PI.
    return aim + r * TWO_PI / 10000 - PI;
}

// The strafe sign: drawn on the act's first frame, then kept by the speed's sign.
int strafe_sign(int i) {
    if (enemy[i].cnt == 2) return rand_sign();
    // This reads last frame's speed, so callers must ask before they write a new one. A speed of 0
    // counts as -1. The callers need a positive v, since a negative one would flip the sign every
    // frame.
    return enemy[i].speed > 0 ? 1 : -1;
}

// Around a point: the turn from the line to it grows as the enemy gets close.
double orbit_heading(int i, double cx, double cy, double close, double mid) {
    // A quarter turn circles the point. The 120 degree turn used inside close also moves outward,
    // and the 72 degree turn used beyond mid also moves inward, so the enemy drifts back to the
    // band between the two.
    const double d = enemy_dist_to(i, cx, cy);
    const double t = std::atan2(cy - enemy[i].y, cx - enemy[i].x);
    if (d < close) return t + TWO_THIRD_PI;
    if (d < mid) return t + HALF_PI;
    return t + TWO_FIFTH_PI;
}

}  // namespace

void enemy_approach(int i, double v) {
    enemy[i].speed = near_player(i) ? 0 : v;
    set_both(i, rad_enemy_to_player(i));
}

// Inside 70 pixels the negative speed backs it off along the same slanted heading, without turning
// it round.
void enemy_approach_slant(int i, double v) {
    enemy[i].speed = near_player(i) ? -v : v;
    set_both(i, rad_enemy_to_player(i) + QUARTER_PI);
}

// Negating the angle flips only the vertical part of the heading. With the player to the lower
// right at 0.5, it moves to the upper right at -0.5.
void enemy_flee_mirror(int i, int v) {
    enemy[i].speed = v;
    set_both(i, -rad_enemy_to_player(i));
}

void enemy_strafe(int i, double v) {
    Enemy& e = enemy[i];
    if (e.cnt == 2) {
        const int r = random_int(1);
        e.speed = v * (r == 1 ? 1 : -1);
    }
    // Recomputed each frame, so the path bends around the player. The facing is left alone.
    e.move_angle = rad_enemy_to_player(i) + HALF_PI;
}

// On the player's own spot facing_offset is not a number and the test fails,
// so the enemy keeps still; that is deterministic and stays so.
void enemy_strafe_front(int i, double v) {
    Enemy& e = enemy[i];
    const int g = strafe_sign(i);
    if (facing_offset(i) < 0.17) {
        const double aim = rad_enemy_to_player(i);
        e.speed = g * v;
        e.move_angle = aim + HALF_PI;
        e.angle = aim;
    } else {
        // Both headings stay as they were, and strafe_sign reads this 0 as -1 on the next frame.
        e.speed = 0;
    }
}

void enemy_strafe_slant(int i, double v) {
    Enemy& e = enemy[i];
    const int g = strafe_sign(i);
    const double aim = rad_enemy_to_player(i);
    if (facing_offset(i) < 0.17) {
        // At 60 degrees off the aim, a positive sign closes in while strafing and a negative one
        // retreats.
        e.speed = g * v;
        e.move_angle = aim + THIRD_PI;
        e.angle = aim;
    } else {
        e.speed = 1;
        set_both(i, aim + QUARTER_PI);
    }
    // Comes last so that it overrides the speed of either branch.
    if (near_player(i)) e.speed = 0;
}

void enemy_stalk(int i, double v) {
    Enemy& e = enemy[i];
    // Walks for 30 frames, then stands for 50. The headings change only while it walks, so it
    // holds its facing during the pause.
    e.speed = e.cnt % 80 < 30 ? v : 0;
    if (near_player(i)) e.speed = 0;
    if (e.speed != 0) {
        set_both(i, e.total % 700 > 550 ? swing_mod_i(i, PI) : rad_enemy_to_player(i));
    }
}

void enemy_zigzag(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = near_player(i) ? 0 : v;
    const double aim = rad_enemy_to_player(i);
    // Swaps sides every 25 frames, while the aim itself is renewed each frame.
    set_both(i, e.cnt % 50 < 25 ? aim + QUARTER_PI : aim - QUARTER_PI);
}

void enemy_ring(int i) {
    enemy[i].speed = 2.5;
    const double d = enemy_dist_to(i, CENTRE_X, CENTRE_Y);
    const double t = toward_centre(i);
    if (d > 200) {
        set_both(i, t);
    } else if (d < 150) {
        // Mirrors the bearing over the x axis, which points straight outward only from directly
        // above or below the centre. From directly left or right it still leads inward.
        set_both(i, -t);
    } else {
        set_both(i, t + HALF_PI);
    }
}

void enemy_hover(int i) {
    Enemy& e = enemy[i];
    if (enemy_dist_to(i, CENTRE_X, CENTRE_Y) > 200) {
        e.speed = 2.5;
        e.move_angle = toward_centre(i);
    } else if (e.cnt % 200 >= 150) {
        // A negative speed along the aim makes it retreat while it faces the player.
        e.speed = -0.5;
        e.move_angle = rad_enemy_to_player(i);
    } else {
        e.speed = 1;
        // An act's first frame has cnt 2, so the old heading carries on until the first draw at
        // cnt 100.
        if (e.cnt % 100 == 0) {
            const double aim = rad_enemy_to_player(i);
            const double turn = rand_spread(THIRD_PI);
            e.move_angle = aim + turn;
        }
    }
    e.angle = e.move_angle;
}

void enemy_wander(int i, double v) {
    Enemy& e = enemy[i];
    // Between draws, speed and heading are simply kept, including those left by the previous act
    // until cnt 50.
    if (e.cnt % 50 == 0) {
        e.speed = v;
        e.move_angle = random_turn(rad_enemy_to_player(i));
    }
    e.angle = e.move_angle;
}

void enemy_wander_centre(int i, double v) {
    Enemy& e = enemy[i];
    // Outside the 200 pixel circle no random number is drawn, even on a tenth frame.
    if (enemy_dist_to(i, CENTRE_X, CENTRE_Y) > 200) {
        e.speed = v;
        e.move_angle = toward_centre(i);
    } else if (e.cnt % 10 == 0) {
        e.speed = v;
        e.move_angle = random_turn(rad_enemy_to_player(i));
    }
    e.angle = e.move_angle;
}

void enemy_circle_point(int i, double v) {
    Enemy& e = enemy[i];
    if (e.cnt == 2) {
        // The point circled is the player's place on the act's first frame.
        e.shot_mode = trunc_to_int(player.x);
        e.shot_flag = trunc_to_int(player.y);
        e.angle = e.move_angle;
        return;
    }
    e.speed = v;
    // The heading is at right angles to the line to the stored point. Nothing corrects the
    // distance.
    set_both(i, std::atan2(e.shot_flag - e.y, e.shot_mode - e.x) + HALF_PI);
}

void enemy_cross_h(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = near_player(i) ? 0 : v;
    // Heads for the far side, chosen once. Later frames change only the speed, so it resumes the
    // same way after a stop near the player.
    if (e.cnt == 2) e.move_angle = e.x < 320 ? 0 : PI;
}

void enemy_cross_v(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = near_player(i) ? 0 : v;
    if (e.cnt == 2) e.move_angle = e.y < 176 ? HALF_PI : THREE_HALF_PI;
}

void enemy_rush_pause(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = e.cnt % 72 < 36 ? v : 0;
    // The aim is taken once, so every later rush of the act follows the same line.
    if (e.cnt == 2) set_both(i, rad_enemy_to_player(i));
}

void enemy_sine_cross(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = v;
    if (e.cnt == 2) set_both(i, e.x < 320 ? 0 : PI);
    // Added straight to the position, apart from the movement by speed. It sways about 38 pixels
    // between its extremes.
    e.y += std::sin(e.cnt * SINE_STEP);
}

void enemy_approach_arc(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = near_player(i) ? -v : v;
    set_both(i, e.total % 700 > 550 ? swing_mod_i(i, PI) : rad_enemy_to_player(i) + QUARTER_PI);
}

void enemy_approach_slot(int i, double v) {
    Enemy& e = enemy[i];
    e.speed = near_player(i) ? -v : v;
    if (e.total % 700 > 550) {
        set_both(i, swing_mod_i(i, PI));
    } else {
        // Neighbouring slots fan out to different sides at different widths.
        const double k = i % 2 == 0 ? 1 : -1;
        // Slots 0 to 3 get +45, -36, +30 and about -26 degrees, and slot 4 starts over.
        set_both(i, rad_enemy_to_player(i) + k * PI / (i % 4 + 4));
    }
}

void enemy_orbit(int i) {
    enemy[i].speed = 1.5;
    const bool on_boss = boss.active > 0;
    const double cx = on_boss ? boss.x : CENTRE_X;
    const double cy = on_boss ? boss.y : CENTRE_Y;
    set_both(i, orbit_heading(i, cx, cy, 80, 100));
}

void enemy_orbit_pair(int i) {
    Enemy& e = enemy[i];
    e.speed = 1.5;
    e.move_angle = orbit_heading(i, boss.x, boss.y, 40, 60);
    e.angle = PI;
    auto paired = [](const Enemy& p) { return p.active == 1 && p.pattern == 46 && (p.variant == 0 || p.variant == 2); };
    if (i == 1 && paired(enemy[0]) && paired(enemy[1])) {
        // The second of the pair keeps opposite the first around the boss.
        const double r = enemy_dist_to(0, boss.x, boss.y);
        const double a = std::atan2(boss.y - enemy[0].y, boss.x - enemy[0].x);
        // The bearing from slot 0 to the boss is carried on past the boss by the same distance.
        // With slot 0 50 pixels left of the boss, slot 1 lands 50 pixels right of it.
        e.x = boss.x + std::cos(a) * r;
        e.y = boss.y + std::sin(a) * r;
    }
}
