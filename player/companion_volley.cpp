// The volley step that every companion barrage shares: the facing source by
// family, the interval test, the sound, and shots placed in the shot table.
#include <algorithm>
#include <cmath>

#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

namespace vuzuriv_volley {

// Takes a snapshot of the unit, the player and the target, decides whether a volley fires, and
// places its shots. A barrage builds on the angles from make, asks begin whether to go on, then
// calls fire or one of its variants for each shot. The values are fixed for the volley, except
// that fire_across_aimed searches again from each start point.
Volley make(int unit, int kind) {
    const Companion& c = companion[unit];
    Volley v{};
    v.unit = unit;
    v.kind = kind;
    v.n = c.atk_cnt;
    v.R = c.cnt * PI / 64;
    v.R2 = c.cnt * PI / 96;
    v.aP = player.angle;
    v.A = vuzuriv_aim(c.x, c.y);
    v.side = vuzuriv_aim_facing(c.x, c.y);
    v.H = v.side != 0.0 ? v.side : c.facing;
    return v;
}

bool begin(const Volley& v, Family f, bool due) {
    int32_t& mode = companion[v.unit].aim_mode;
    // The highest mode wins when two barrages run in one frame. Modes are raised before the due
    // test, so the unit keeps its facing between volleys as well.
    if (f == Family::target && v.A != 0.0) mode = std::max(mode, 4);
    if (f == Family::synchro) mode = std::max(mode, 3);
    if (f == Family::horizon && v.side != 0.0) mode = std::max(mode, 2);
    // Only the target family needs a target to fire.
    if (!due || (f == Family::target && v.A == 0.0)) return false;
    se_request[2] = 1;
    return true;
}

int fire(const Volley& v, double sx, double sy, double angle, double speed) {
    const int s = shot_alloc();
    if (s < 0) return -1;
    // Speed and position must be in place before vuzuriv_shot, which scales the one and may
    // replace the other.
    shot[s].speed = speed;
    shot[s].x = sx;
    shot[s].y = sy;
    shot[s].angle = angle;
    vuzuriv_shot(s, v.unit, v.kind);
    return s;
}

// For a shot going up (theta 0), i = 1 and d = 10 start it 10 to the left; a negative i starts it
// to the right.
double across_x(const Volley& v, double i, double d, double theta) { return companion[v.unit].x + i * d * std::cos(theta + PI); }
double across_y(const Volley& v, double i, double d, double theta) { return companion[v.unit].y + i * d * std::sin(theta + PI); }
double along_x(const Volley& v, double i, double d, double theta) { return companion[v.unit].x + i * d * std::cos(theta); }
double along_y(const Volley& v, double i, double d, double theta) { return companion[v.unit].y + i * d * std::sin(theta); }

int fire_across(const Volley& v, double i, double d, double theta, double angle, double speed) {
    return fire(v, across_x(v, i, d, theta), across_y(v, i, d, theta), angle, speed);
}

int fire_across_aimed(const Volley& v, double i, double d, double theta, double delta, double speed) {
    // Aiming from the shifted point makes the shots converge on the target instead of flying
    // parallel. With no target the angle is delta alone.
    const double sx = across_x(v, i, d, theta);
    const double sy = across_y(v, i, d, theta);
    return fire(v, sx, sy, vuzuriv_aim(sx, sy) + delta, speed);
}

}  // namespace vuzuriv_volley
