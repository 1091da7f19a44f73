// Kcyan's flare lines (short-lived flares scattered along a line to her left)
// and roses (a turning six-petal figure, with breathing orbs in later forms).
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"

#include <cmath>

namespace {

// Two attacks driven by the frame counter t, each with one helper whose orb_form picks the
// variant: 0 for none, 3 or 4 for orbs that fire as well. Flares are laid at rest, stepping
// outward along a line, while the rose shoots from points on a turning figure. Both keep their
// base angle in boss.ang. The orbs are placed from t in the helper before they shoot, and a
// missing orb is skipped.
constexpr int FLARE = 10;
constexpr double HUNDREDTH_PI = 0.03141592653589788;
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;
constexpr double EIGHTH_PI = 0.3926990816987235;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double ROSE_TURN = 0.11855066617319954;
constexpr double ROSE_BREATH = 0.041887902047863836;

Bullet& slot(int j) { return current_barrage().bullet[j]; }

void flare_line(int orb_form) {
    const int t = kcyan_t();
    if (orb_form != 0 && t == 0) {
        const double a = boss.ang;
        kcyan_orb(120, a + HALF_PI, 440);
        kcyan_orb(120, a + HALF_PI + PI, 440);
    }
    if (t % 10 == 0) boss.ang = PI;
    if (0 <= t && t <= 439) {
        // Walks out in ten steps, from 50 at t % 10 == 0 to 590 at 9, then starts again near the
        // boss.
        const double d = (t % 10) * 60 + 50;
        // Three flares per step with growing scatter; the tightest one is marked through work.
        for (const double q : {15.0, 50.0, 100.0}) {
            const double a = rand_spread(PI);
            const double e = rand_spread(q);
            const double f = rand_spread(q);
            const int j = kcyan_shot_at(4, boss.x + d * std::cos(boss.ang) + f, boss.y + d * std::sin(boss.ang) + e, a,
                                        0, 10, 0, FLARE, 0, 5, 1, true);
            if (j >= 0 && q == 15.0) slot(j).work = 1;
        }
    }
    // Orbs are both moved and fired only on even frames before 300.
    if (orb_form == 0 || t % 2 != 0 || t >= 300) return;
    const double s = std::sin(t * HUNDREDTH_PI);
    for (int k = 0; k < 2; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // The pair rocks 22.5 degrees either way around the vertical line through the boss: at t =
        // 50, orb 0 stands at 270 + 22.5 = 292.5 degrees.
        const double h = s * EIGHTH_PI + PI + HALF_PI + k * PI;
        o->x = boss.x + 120 * std::cos(h);
        o->y = boss.y + 120 * std::sin(h);
        const double r = kcyan_random_angle();
        const bool fourth = orb_form == 4;
        const int j = kcyan_shot_at(4, o->x, o->y, r, 0, 10, fourth ? 2 : 0, FLARE, fourth ? 2 : 0, 5, 1, true);
        if (j >= 0 && fourth) slot(j).work = 1;
    }
}

// orb_form 0: no orbs; 3 or 4 the later forms' breathing orbs.
void rose(int orb_form) {
    (void)random_int(10000);   // drawn on every call, never used
    const int t = kcyan_t();
    if (t == 0) {
        const double aim = kcyan_aim();
        boss.ang = aim;
        if (orb_form != 0) kcyan_direct_orbs(6, 100, THIRD_PI, 400);
    }
    // Six frames visit the six petals 60 degrees apart, and four frames rest.
    if (0 <= t && t <= 449 && t % 10 < 6) {
        const double a = t * ROSE_TURN + boss.ang;
        // Swings from 100 through 0 to -100 and back in 150 frames, so this layer passes through
        // the centre while the other two stay at 100 and 200.
        const double R = 100 * std::cos(t * ROSE_BREATH);
        const double g = (t % 10) * THIRD_PI + a;
        const double dist[3] = {R, 100, 200};
        for (int p = 0; p < 3; ++p) {
            const int col = p == 0 ? 1 : 4;
            kcyan_shot(2, dist[p], g, g + TWO_THIRDS_PI, 4, 10, col, 1, 1, 10, 1, true);
            kcyan_shot(2, dist[p], g, g - TWO_THIRDS_PI, 4, 10, col, 1, 1, 10, 1, true);
        }
    }
    if (orb_form == 0) return;
    const double s = std::sin(t * TWO_HUNDREDTH_PI);
    // Form 3 keeps the orbs on multiples of 60 degrees; form 4 sets them 30 degrees off.
    const double turn = orb_form == 3 ? 5 * PI / 3 : THREE_HALF_PI;
    for (int k = 0; k < 6; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double m = k * THIRD_PI + turn;
        // The radius is 100 * s: 0 at t = 0, full at 100, 0 again at 200, then negative, which
        // carries each orb through the boss to the opposite side.
        o->x = boss.x + 100 * s * std::cos(m);
        o->y = boss.y + 100 * s * std::sin(m);
        // Tested after the move, so orbs still glide on frames without a shot.
        if (t % 2 != 0 || t < 0 || t > 449) continue;
        const double first = orb_form == 3 ? m + TWO_THIRDS_PI : PI;
        // Form 4 fires one bullet left and one right, whatever the orb's angle.
        const double second = orb_form == 3 ? m + TWO_THIRDS_PI : 0;
        kcyan_shot_at(2, o->x, o->y, first, 5, 15, 3, 0, 0, 16, 1, true);
        kcyan_shot_at(2, o->x, o->y, second, 5, 15, 3, 0, 0, 16, 1, true);
    }
}

}  // namespace

void kcyan_flare_line(int next_act, int end_frame) {
    flare_line(0);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_flare_line3(int next_act, int end_frame) {
    flare_line(3);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_flare_line4(int next_act, int end_frame) {
    flare_line(4);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_rose(int next_act, int end_frame) {
    rose(0);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_rose3(int next_act, int end_frame) {
    rose(3);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_rose4(int next_act, int end_frame) {
    rose(4);
    kcyan_end_by_t_stop(next_act, end_frame);
}
