// The 23 companion movement patterns. Each only steers (speed, heading,
// facing) and then makes exactly one vuzuriv_step.
#include <cmath>

#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "player/records.h"

namespace {

constexpr double CX = 320;   // field centre
constexpr double CY = 176;

double dist(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

enum class Standing { player, heading };

// The common step: stand within `s` of the goal, else approach it.
void approach(int u, double gx, double gy, double s, Standing standing, bool fixed_speed = false,
              double heading_offset = 0) {
    Companion& c = companion[u];
    const double d = dist(c.x, c.y, gx, gy);
    if (d < s) {
        c.speed = 0;
        if (standing == Standing::player) vuzuriv_facing_from_player(u);
        else vuzuriv_facing_from_heading(u);
    } else {
        // The approach normally slows near the goal; fixed_speed holds 1.5 for a goal that keeps
        // moving.
        c.speed = fixed_speed ? 1.5 : vuzuriv_approach_speed(1.5, d, s);
        // An offset steers aside from the goal, so the unit curves in: move_03 aims 45° off all
        // the way.
        c.heading = std::atan2(gy - c.y, gx - c.x) + heading_offset;
        vuzuriv_facing_from_heading(u);
    }
    vuzuriv_step(u);
}

bool axis_facing(double a) { return a == 0 || a == PI; }

void move_00(int u) {
    const double a = player.angle;
    // At a = 0 the goal is 70 ahead in x and about 49.5 to the side in y; the other branch puts
    // the 45° shift on x instead.
    if (axis_facing(a)) approach(u, player.x + 70 * std::cos(a), player.y + 70 * std::sin(a + QUARTER_PI), 4, Standing::player);
    else approach(u, player.x + 70 * std::cos(a + QUARTER_PI), player.y + 70 * std::sin(a), 4, Standing::player);
}

void move_01(int u) { approach(u, player.x, player.y, 100, Standing::player); }

void move_02(int u) {
    companion[u].speed = 0;
    vuzuriv_step(u);
}

void move_03(int u) { approach(u, player.x, player.y, 100, Standing::player, false, QUARTER_PI); }

void move_04(int u) {
    const double a = player.angle;
    // At a = 0 this is the point 70 ahead; at a diagonal such as π/4 it is 70 off to the side
    // instead.
    if (axis_facing(a)) approach(u, player.x + 70 * std::cos(a), player.y + 70 * std::sin(a + PI), 4, Standing::player);
    else approach(u, player.x + 70 * std::cos(a + PI), player.y + 70 * std::sin(a), 4, Standing::player);
}

void move_05(int u) {
    const double a = player.angle;
    // The opposite point to move_04: 70 behind when facing along an axis, the other side on a
    // diagonal.
    if (axis_facing(a)) approach(u, player.x + 70 * std::cos(a + PI), player.y + 70 * std::sin(a), 4, Standing::player);
    else approach(u, player.x + 70 * std::cos(a), player.y + 70 * std::sin(a + PI), 4, Standing::player);
}

void move_06(int u) {
    const double a = player.angle;
    approach(u, player.x - 70 * std::sin(a), player.y + 70 * std::cos(a), 4, Standing::player);
}

// Spirals out inside r1, circles between r1 and r2, spirals in beyond r2.
void orbit(int u, double cx, double cy, double r1, double r2, bool player_inside) {
    Companion& c = companion[u];
    const double d = dist(c.x, c.y, cx, cy);
    // Points from the unit to the centre, so a turn of 72° from it closes in, 90° circles and 120°
    // backs away.
    const double theta = std::atan2(cy - c.y, cx - c.x);
    if (d < r1) c.heading = theta + 2 * PI / 3;
    else if (d < r2) c.heading = theta + HALF_PI;
    else c.heading = theta + 2 * PI / 5;
    c.speed = 1.5;
    if (player_inside && d < r2) vuzuriv_facing_from_player(u);
    else vuzuriv_facing_from_heading(u);
    vuzuriv_step(u);
}

void move_07(int u) { orbit(u, player.x, player.y, 40, 60, true); }
void move_08(int u) { orbit(u, player.x, player.y, 80, 100, true); }
void move_09(int u) { orbit(u, player.x, player.y, 130, 150, true); }
void move_10(int u) { orbit(u, CX, CY, 130, 150, false); }

// Half a degree per count, so a full round takes 720 counts.
double field_t(int u) { return companion[u].cnt * PI / 360; }

void move_11(int u) {
    const double t = field_t(u);
    // The goal runs round an ellipse at about 0.87 to 1.75 px per count; slowing down near it
    // would let it get away.
    approach(u, CX + 200 * std::cos(t), CY + 100 * std::sin(t), 4, Standing::heading, true);
}

void move_12(int u) {
    static constexpr double CORNERS[4][2] = {{120, 76}, {120, 276}, {520, 76}, {520, 276}};
    Companion& c = companion[u];
    // C++ remainders keep the sign, so a corner of -1 gives -1 and needs the + 4 to read entry 3.
    const double* g = CORNERS[c.corner % 4 < 0 ? c.corner % 4 + 4 : c.corner % 4];
    // The next corner is taken up on the following call; this one still finishes at g.
    if (dist(c.x, c.y, g[0], g[1]) < 4) c.corner += 1;
    approach(u, g[0], g[1], 4, Standing::heading);
}

void move_13(int u) {
    // Points from the player through the centre, so the goal is on the far side: a player left of
    // centre sends the unit to the right.
    const double phi = std::atan2(CY - player.y, CX - player.x);
    approach(u, CX + 200 * std::cos(phi), CY + 100 * std::sin(phi), 4, Standing::heading);
}

// 100 px beyond (outer) or short of (inner) the player, seen from the centre.
void from_centre(int u, double extra) {
    const double d = dist(player.x, player.y, CX, CY);
    // Turned round to point from the centre to the player. With the player at (420, 176), d is
    // 100: extra 100 gives (520, 176), extra -100 the centre itself.
    const double psi = std::atan2(CY - player.y, CX - player.x) + PI;
    approach(u, CX + (d + extra) * std::cos(psi), CY + (d + extra) * std::sin(psi), 4, Standing::heading);
}

void move_14(int u) { from_centre(u, 100); }
void move_15(int u) { from_centre(u, -100); }

// The target-relative patterns: no target, the unit stands.
template <class Goal>
void toward_target(int u, double s, Goal goal) {
    Companion& c = companion[u];
    double tx = 0, ty = 0;
    if (nearest_target(&tx, &ty, c.x, c.y) == 0) {
        c.speed = 0;
        vuzuriv_step(u);
        return;
    }
    const double beta = std::atan2(ty - player.y, tx - player.x);
    double gx = 0, gy = 0;
    goal(tx, ty, beta, &gx, &gy);
    approach(u, gx, gy, s, Standing::heading);
}

void move_16(int u) {
    // b + PI leads away from the target, so the player ends up between target and unit.
    toward_target(u, 4, [](double, double, double b, double* gx, double* gy) {
        *gx = player.x + 100 * std::cos(b + PI);
        *gy = player.y + 100 * std::sin(b + PI);
    });
}

void move_17(int u) {
    toward_target(u, 4, [](double, double, double b, double* gx, double* gy) {
        *gx = player.x + 100 * std::cos(b);
        *gy = player.y + 100 * std::sin(b);
    });
}

void move_18(int u) {
    // The goal is 100 beyond the target, seen from the player; move_19 takes the near side.
    toward_target(u, 4, [](double tx, double ty, double b, double* gx, double* gy) {
        *gx = tx + 100 * std::cos(b);
        *gy = ty + 100 * std::sin(b);
    });
}

void move_19(int u) {
    toward_target(u, 4, [](double tx, double ty, double b, double* gx, double* gy) {
        *gx = tx + 100 * std::cos(b + PI);
        *gy = ty + 100 * std::sin(b + PI);
    });
}

void move_20(int u) {
    // An s of 100 makes the unit stop within 100 px of the target itself.
    toward_target(u, 100, [](double tx, double ty, double, double* gx, double* gy) {
        *gx = tx;
        *gy = ty;
    });
}

void move_21(int u) {
    toward_target(u, 4, [](double, double ty, double, double* gx, double* gy) {
        *gx = player.x - 70 * std::sin(player.angle);
        *gy = ty;
    });
}

void move_22(int u) {
    const double t = field_t(u);
    // x swings between 120 and 520 over 720 counts while y follows the target's row.
    toward_target(u, 4, [t](double, double ty, double, double* gx, double* gy) {
        *gx = CX + 200 * std::cos(t);
        *gy = ty;
    });
}

}  // namespace

double vuzuriv_approach_speed(double v, double d, double near) {
    // The nearest band is tested first, as the later tests would also accept small distances. For
    // v = 1.5 the speeds are 0.675, 0.9, 1.25 and then 1.5.
    if (d < near + 10) return v / 4 + 0.3;
    if (d < near + 20) return v / 3 + 0.4;
    if (d < near + 30) return v / 2 + 0.5;
    return v;
}

const VuzurivMove vuzuriv_move_table[VUZURIV_MOVES] = {
    move_00, move_01, move_02, move_03, move_04, move_05, move_06, move_07, move_08, move_09, move_10, move_11,
    move_12, move_13, move_14, move_15, move_16, move_17, move_18, move_19, move_20, move_21, move_22,
};
