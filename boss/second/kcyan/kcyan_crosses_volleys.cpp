// Kcyan's mirror crosses, side volleys and square bursts, each with a later
// form whose orbs fire as well.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "platform/platform.h"

#include <cmath>

namespace {

// Three attack patterns run once per frame on the cast's frame counter t: crosses of mirrored
// bullets, random shots from beside the boss, and rings that spread as a square. A plain and a
// later form share the helpers of a pattern, and the later form adds orbs around the boss that
// fire too. The crosses keep the aim taken at t == 0 in boss.ang, while volleys and squares aim
// anew as they fire. Each entry point ends with its end helper, on silent frames as well.
constexpr double HUNDRED_TWENTIETH_PI = 0.0261799387799149;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double TWO_FIFTHS_PI = 1.256637061435915;
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;
constexpr double EIGHTH_PI = 0.3926990816987235;
constexpr double TWENTIETH_PI = PI / 20;
constexpr double THIRTIETH_PI = 0.10471975511965959;
constexpr double SIXTEENTH_PI = PI / 16;
constexpr int CROSS_COL[4] = {2, 2, 4, 4};

Bullet& slot(int j) { return current_barrage().bullet[j]; }

// Sums three steps: 1.5 degrees a frame, a jump of 120 degrees every 20 frames and 72 more every
// 60. The divisions must stay integer to make the jumps. At t = 45 the sum is 67.5 - 60 + 240 + 0
// = 247.5 degrees.
double cross_angle(int t) {
    const int u = t % 60;
    return u * HUNDRED_TWENTIETH_PI - THIRD_PI + (u / 20) * TWO_THIRDS_PI + (t / 60) * TWO_FIFTHS_PI;
}

// The four orbs swinging with L; shot(orb, L) fires from each on t divisible by 3 up to 449.
template <typename Shot>
void swing_orbs(int t, Shot shot) {
    // L runs from 0 at t = 0 to PI at t = 100, back through 0 at 200 and down to -PI at 300.
    const double L = std::sin(t * TWO_HUNDREDTH_PI) * PI;
    for (int k = 0; k < 4; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double a = L + HALF_PI + k * HALF_PI;
        o->x = boss.x + 100 * std::cos(a);
        o->y = boss.y + 100 * std::sin(a);
        if (t % 3 == 0 && 0 <= t && t <= 449) shot(*o, L, k);
    }
}

void mirror_cross(int t) {
    // Only the first frame sets the axis, so callers must let t == 0 through.
    if (t == 0) boss.ang = kcyan_aim();
    const double A = boss.ang;
    const double f = cross_angle(t);
    for (int k = 0; k < 4; ++k) {
        const double arm = f + k * HALF_PI;
        // Starts 48 out along A + arm but flies along A - arm, that arm's reflection in the axis
        // A.
        const int j = kcyan_shot(1, 48, A + arm, A - arm, 2, 15, CROSS_COL[k], 12, 2, 120, 1, true);
        // ang2 keeps the unreflected direction. A negative index means no slot was taken and must
        // not reach slot().
        if (j >= 0) slot(j).ang2 = A + arm;
    }
}

void side_shot(double x, double y, double ang, int col) { kcyan_shot_at(21, x, y, ang, 10, 10, col, 13, 0, 16, 1, true); }

// The square: 41 angles whose speeds keep the bullets on one square.
double square_speed(double m) {
    const bool fold = (0.785398163397447 <= m && m <= 2.356194490192341) ||
                      (3.9269908169872347 <= m && m <= 5.497787143782128);
    // Folding by a quarter turn keeps tan(o) between -1 and 1; unfolded, m = 90 degrees would give
    // a huge speed. The result equals 2 / |cos o|, so 2 at a side's middle and about 2.83 at a
    // corner.
    const double o = fold ? m - HALF_PI : m;
    const double k = std::tan(o);
    return 2 * std::sqrt(k * k + 1);
}

void square_burst(int t, int period, bool direct) {
    boss.ang = kcyan_aim();
    // Adds 6 degrees per frame of the volley, and 11.25 on every second volley. With period 50, t
    // = 52 gives 12 + 11.25 = 23.25 degrees.
    const double turn = (t % period) * THIRTIETH_PI + (t % (2 * period) >= period ? SIXTEENTH_PI : 0);
    for (int i = 0; i <= 40; ++i) {
        const double m = i * TWENTIETH_PI;
        const double ang = turn + boss.ang + m;
        if (direct) {
            // The colour divisor repeats the caller's period, 40 here and 50 below, so a volley
            // keeps one colour; change them together.
            kcyan_direct(2, boss.x, boss.y, ang, square_speed(m), 10, (t / 40) % 4, 14, 0, 100, 0.75, false);
        } else {
            barrage_add_se(2, boss.x, boss.y, ang, 0, square_speed(m), 10, (t / 50) % 6, 14, 0, 5, 0.75, 91);
        }
    }
}

}  // namespace

void kcyan_mirror_cross(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (0 <= t && t <= 399 && t % 20 < 17) mirror_cross(t);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_mirror_cross3(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) kcyan_direct_orbs(4, 100, HALF_PI, 400);
    if (0 <= t && t <= 499) mirror_cross(t);
    const double f = cross_angle(t);
    swing_orbs(t, [f](Bullet& o, double L, int k) {
        const int j = kcyan_shot_at(1, o.x, o.y, -L, 2, 15, 3, 0, 1, 120, 1, true);
        // Orb k stores the direction of cross arm k, though its shot flies along -L.
        if (j >= 0) slot(j).ang2 = boss.ang + f + k * HALF_PI;
    });
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_side_volley(int next_act, int end_frame) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) g.ang = kcyan_aim();
    if (t >= 0 && t % 5 == 0 && t <= 299) {
        boss.ang = kcyan_aim();
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        const int r3 = random_int(1);
        // A draw of 0 puts x at boss.x + 30 and 10000 at boss.x + 130; y spans 170 either way.
        side_shot(boss.x + 80 + r2 * 100.0 / 10000 - 50, boss.y + r1 * 340.0 / 10000 - 170, PI, r3 + 6);
    }
    kcyan_end(next_act, end_frame);
}

void kcyan_side_volley3(int next_act, int end_frame) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        g.ang = kcyan_aim();
        const double a = boss.ang;
        kcyan_orb(120, a + HALF_PI, 440);
        kcyan_orb(120, a + HALF_PI + PI, 440);
    }
    if (t >= 0 && t % 5 == 0 && t < 300) {
        boss.ang = kcyan_aim();
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        const int r3 = random_int(10000);
        side_shot(boss.x + 80 + r3 * 100.0 / 10000 - 50, boss.y + r2 * 340.0 / 10000 - 170,
                  PI + r1 * (PI / 4) / 10000 - EIGHTH_PI, 6);
    }
    // Nine rounds, t = 120 to 280. The orbs are placed afresh in each, square to the new aim,
    // before they fire.
    if (t % 20 == 0 && 100 < t && t < 300) {
        const double a = kcyan_aim();
        for (int k = 0; k < 2; ++k) {
            Bullet* o = kcyan_orb_at(k);
            if (o == nullptr) continue;
            const double oa = a + HALF_PI + k * PI;
            o->x = boss.x + 120 * std::cos(oa);
            o->y = boss.y + 120 * std::sin(oa);
            const int r = random_int(10000);
            side_shot(o->x, o->y, PI + r * (PI / 4) / 10000 - EIGHTH_PI, 6);
        }
    }
    kcyan_end(next_act, end_frame);
}

void kcyan_square_burst(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t >= 0 && t % 50 < 4 && t < 250) square_burst(t, 50, false);
    kcyan_end(next_act, end_frame);
}

void kcyan_square_burst3(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) kcyan_direct_orbs(4, 100, HALF_PI, 400);
    if (t >= 0 && t % 40 < 4 && t < 400) square_burst(t, 40, true);
    swing_orbs(t, [](Bullet& o, double L, int) { kcyan_shot_at(2, o.x, o.y, -L, 2, 15, 4, 14, 1, 5, 0.75, true); });
    kcyan_end(next_act, end_frame);
}
