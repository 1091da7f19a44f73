// Angle and distance helpers of the action scene.
#include "action/geometry.h"

#include "boss/records.h"
#include "enemy/records.h"
#include "player/records.h"
#include "stage/records.h"

#include <cmath>

// Turns the positions in the shared player, boss, enemy, block and bullet records into angles and
// distances, changing none of them. Directions between two records come from atan2, with 0 along
// +x, while the player's facing has 0 along -y; facing_to and edge_distance build their vectors as
// (sin, -cos) for that reason. The bullet helpers that take only i read the barrage chosen by
// boss.barrage, so that index must be valid first.
int32_t trunc_to_int(double v) {
    // The test is negated so that NaN fails it too. The lower bound is one below INT32_MIN because
    // -2147483648.5 still truncates to a value that fits.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double rad_normalize(double a) {
    // Infinities and NaN would never leave the loop; they go back unchanged.
    if (!std::isfinite(a)) return a;
    // A value this far out would take too long to walk down; no angle the game
    // builds gets near it, so the loop's exact bits do not matter there.
    if (std::fabs(a) >= 1e6) a = std::fmod(a, TWO_PI);
    // A negative angle ends above 0 and may land on TWO_PI itself: -TWO_PI passes 0 and gives
    // TWO_PI. Other angles end below TWO_PI.
    if (a < 0) {
        while (!(a > 0)) a += TWO_PI;
    } else if (a >= TWO_PI) {
        while (a >= TWO_PI) a -= TWO_PI;
    }
    return a;
}

namespace {
double swing_rest(double c, double b) {
    if (c >= b) {
        // For 7 and 3 this leaves 1; the loop takes off what a rounded quotient may leave. b must
        // be positive.
        c = c - b * std::trunc(c / b);
        while (b < c) c = c - b;
    }
    return c;
}
}  // namespace

double swing_mod(double a, double b) {
    // The remainder of a truncating division keeps the dividend's sign: every
    // negative a lands on -1.
    const double t = std::trunc(a);
    const double r = std::fmod(t, 4.0);
    // The sign changes every two whole steps: 6.5 with b 4 gives 2.5, and 5 gives -1.
    const double s = (r == 2.0 || r == 3.0) ? 1.0 : -1.0;
    return s * swing_rest(std::fabs(a), b);
}

double swing_mod_i(int a, double b) {
    const int r = a % 4;
    const double s = (r == 2 || r == 3) ? 1.0 : -1.0;
    return s * swing_rest(std::fabs(static_cast<double>(a)), b);
}

namespace {
const Bullet& current_bullet(int i) { return barrage[boss.barrage].bullet[i]; }

double facing_to(double tx, double ty) {
    const double dx = tx - player.x;
    const double dy = ty - player.y;
    const double a = player.angle;
    // A target exactly on the player divides 0 by 0 and gives NaN.
    return std::acos((std::sin(a) * dx - std::cos(a) * dy) / std::sqrt(dx * dx + dy * dy));
}
}  // namespace

double rad_bullet_to_player(int i) {
    const Bullet& b = current_bullet(i);
    return std::atan2(player.y - b.y, player.x - b.x);
}

double rad_bullet_to_point(int i, double x, double y) {
    const Bullet& b = current_bullet(i);
    return std::atan2(y - b.y, x - b.x);
}

double rad_bullet_to_boss(int i) {
    const Bullet& b = current_bullet(i);
    return std::atan2(boss.y - b.y, boss.x - b.x);
}

double rad_bullet_to_bullet(int k, int from, int to) {
    const Bullet& f = barrage[k].bullet[from];
    const Bullet& t = barrage[k].bullet[to];
    return std::atan2(t.y - f.y, t.x - f.x);
}

double dist_player_boss() {
    return std::sqrt((player.x - boss.x) * (player.x - boss.x) + (player.y - boss.y) * (player.y - boss.y));
}

double rad_boss_to_player() { return std::atan2(player.y - boss.y, player.x - boss.x); }

double dist_point_line3(const Vec3& q, const Vec3& p1, const Vec3& p2) {
    const Vec3 d{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const Vec3 v{q.x - p1.x, q.y - p1.y, q.z - p1.z};
    const double t = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const double m = (d.x / l) * v.x + (d.y / l) * v.y + (d.z / l) * v.z;
    // Pythagoras: an offset 5 long with 3 of it along the line lies 4 away.
    return std::sqrt(t * t - m * m);
}

double facing_offset_boss() { return facing_to(boss.x, boss.y); }

double facing_offset_group_bullet(int g, int i) {
    const Bullet& b = bullet_group[g].bullet[i];
    return facing_to(b.x, b.y);
}

double facing_offset_barrage_bullet(int k, int i) {
    const Bullet& b = barrage[k].bullet[i];
    return facing_to(b.x, b.y);
}

double facing_offset_block(int b) { return facing_to(block[b].x, block[b].y); }

double facing_offset(int e) { return facing_to(enemy[e].x, enemy[e].y); }

double edge_distance(double x, double y, double px, double py, double a, double h) {
    const double s = a + h;
    // The line has no ends, so points behind the player are measured to it as well.
    return dist_point_line3(Vec3{x, y, 0}, Vec3{px, py, 0}, Vec3{px + std::sin(s), py - std::cos(s), 0});
}
