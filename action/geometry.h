// Angles and distances every actor of the action scene uses. Replays depend on
// their exact bits, so the constants derive from the program's pi and the
// evaluation order follows the formulas as written.
#pragma once

#include "platform/constants.h"

#include <cstdint>

constexpr double HALF_PI = PI / 2;                 // 1.570796326794894
constexpr double QUARTER_PI = PI / 4;              // 0.785398163397447
constexpr double THREE_QUARTER_PI = 3 * PI / 4;    // 2.356194490192341
constexpr double THREE_HALF_PI = 3 * PI / 2;       // 4.712388980384682
constexpr double TWO_PI = 2 * PI;                  // 6.283185307179576
constexpr double SIXTH_PI = PI / 6;                // 0.5235987755982979
constexpr double THIRD_PI = PI / 3;                // 1.0471975511965959

struct Vec3 {
    double x, y, z;
};

// A double truncated to int as the x86 conversion does: INT32_MIN when it does
// not fit or is not a number (a plain cast would be undefined).
int32_t trunc_to_int(double v);

double rad_normalize(double a);
double swing_mod(double a, double b);
double swing_mod_i(int a, double b);

// Bullet i of the current barrage (boss.barrage).
double rad_bullet_to_player(int i);
double rad_bullet_to_point(int i, double x, double y);
double rad_bullet_to_boss(int i);
double rad_bullet_to_bullet(int k, int from, int to);
double dist_player_boss();
double rad_boss_to_player();

// Distance from q to the line through p1 and p2; not a number when rounding
// makes the squared difference negative or when p1 equals p2.
double dist_point_line3(const Vec3& q, const Vec3& p1, const Vec3& p2);

// Angle 0..pi between the player's facing and the direction to a target.
double facing_offset_boss();
double facing_offset_group_bullet(int g, int i);
double facing_offset_barrage_bullet(int k, int i);
double facing_offset_block(int b);
double facing_offset(int e);   // enemy e

// Distance from (x, y) to the edge line of the blade sector at facing a + half-angle h.
double edge_distance(double x, double y, double px, double py, double a, double h);
