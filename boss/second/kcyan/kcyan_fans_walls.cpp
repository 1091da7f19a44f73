// Kcyan's walking fans, twin sprays with their circling orbs, and wave walls.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/boss_move.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"

#include <cmath>

namespace {

constexpr double THIRTYSECOND_PI = 0.09817477042468087;
constexpr double SEVENTYFIFTH_PI = 0.041887902047863836;
constexpr double HUNDREDTH_PI = 0.03141592653589788;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double FOUR_THIRDS_PI = 4.188790204786383;

Bullet& slot(int j) { return current_barrage().bullet[j]; }

void walk_fan(int burst, int last, double spd) {
    const int t = kcyan_t();
    // Fires for burst frames and rests for as many: with burst 20, t = 0 to 19 fire and 20 to 39
    // do not.
    if (t >= 0 && t % (2 * burst) < burst && t <= last) {
        boss.ang = kcyan_aim();
        const int r = t % burst;
        const double e = r * THIRTYSECOND_PI;
        // v grows with t and is used twice, as a pixel shift of the start point and as a turn of
        // the flight angle.
        const double v = t * SEVENTYFIFTH_PI;
        for (int i = 0; i < 8; ++i) {
            const double a = kcyan_aim();
            const double E = a + HALF_PI + e + i * QUARTER_PI;
            // The start lies 25 * r from the boss, opposite to E, so the arms lengthen during a
            // burst: r = 4 gives 100 pixels and a twist of 22.5 degrees.
            kcyan_shot_at(4, boss.x - 25 * r * std::cos(E) + v, boss.y - 25 * r * std::sin(E) + v, E + v, spd, 10,
                          r % 9, 5, 1, 10, 1, true);
        }
    }
    // Every second choice adds a walk. There is no lower bound on t, so negative frames count too.
    if (boss.act_count % 2 == 0 && t < 150) {
        boss.move_ang = PI;
        boss.spd = -1;
        boss_move();
        kcyan_pose_move();
    }
}

// Four pairs along two opposite lines with one jitter g: the first pair member
// d along first + g flying along first_ang, the second along second + g.
void twin_lines(double first, double first_ang, double second, double second_ang) {
    // The jitter shifts where the bullets start but not the angles they fly along.
    const double g = rand_spread(QUARTER_PI);
    boss.ang = kcyan_aim();
    for (int d = 32; d <= 128; d += 32) {
        kcyan_shot(21, d, first + g, first_ang, 3, 10, 1, 0, 0, 5, 1, false);
        kcyan_shot(21, d, second + g, second_ang, 3, 10, 1, 0, 0, 5, 1, false);
    }
}

// orbs may be at most 6, the length of theta.
void wing_spin(int orbs) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        const double a = boss.ang;
        g.ang = kcyan_aim();
        constexpr double theta[6] = {0, TWO_THIRDS_PI, FOUR_THIRDS_PI, PI, TWO_THIRDS_PI + PI, FOUR_THIRDS_PI + PI};
        for (int k = 0; k < orbs; ++k) kcyan_orb(100, a + HALF_PI + theta[k], 440);
    }
    // 1.8 degrees a frame, a full turn in 200 frames.
    const double h = t * HUNDREDTH_PI + g.ang;
    if (0 <= t && t <= 499 && t % 25 < 20) twin_lines(h + PI, h + PI, h, -h);
    for (int k = 0; k < orbs; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // Orbs 0 to 2 turn with the lines and 3 to 5 against them, so two trios cross each other
        // on one circle.
        const double base = k <= 2 ? h : g.ang - t * HUNDREDTH_PI;
        const double oa = base + HALF_PI + k * TWO_THIRDS_PI;
        o->x = boss.x + 100 * std::cos(oa);
        o->y = boss.y + 100 * std::sin(oa);
        if (t % 2 == 0 && t < 500) kcyan_shot_at(21, o->x, o->y, oa, 3, 10, 1, 0, 0, 5, 1, true);
    }
}

// One kind-5 bullet that speeds up by its work value; the draw is made even
// when no slot was free.
void wall_bullet(double x, double y) {
    const int j = kcyan_shot_at(5, x, y, PI, 3, 10, 7, 107, 0, 16, 1, true);
    // Drawing before the slot test keeps the number of draws the same whether or not a bullet was
    // made.
    const int k = random_int(10);
    if (j >= 0) slot(j).work = k;
}

void wave_wall(int period, double scale, int pairs, int last) {
    const int t = kcyan_t();
    if (t % 2 != 0 || t < 0 || t > last) return;
    // Must come before the return on negative e, because e is -200 at t = 0 and the aim would
    // never be stored.
    if (t == 0) boss.ang = kcyan_aim();
    // Silent for half of every 50 frames, then opening: t = 26 gives 208 - 200 = 8, t = 48 gives
    // 184, and t = 76 is back at 8.
    const int e = (8 * t % 400) - 200;
    if (e < 0) return;
    const double f = boss.ang + HALF_PI;
    const double x1 = boss.x + e * std::cos(f) + 60;
    const double y1 = boss.y + e * std::sin(f);
    const double x2 = boss.x - e * std::cos(f) + 60;
    const double y2 = boss.y - e * std::sin(f);
    if (t % period == 0) {
        kcyan_shot_at(7, x1, y1, PI, 3, 10, 6, 7, 0, 16, scale, true);
        kcyan_shot_at(7, x2, y2, PI, 3, 10, 6, 7, 0, 16, scale, true);
    }
    // Several pairs share one start point and differ only in their drawn work values.
    for (int i = 0; i < pairs; ++i) {
        wall_bullet(x1, y1);
        wall_bullet(x2, y2);
    }
}

}  // namespace

void kcyan_walk_fan(int next_act, int end_frame) {
    walk_fan(40, 399, 2);
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_walk_fan4(int next_act, int end_frame) {
    walk_fan(20, 519, 0.7);
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_twin_spin(int next_act, int end_frame) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) g.ang = kcyan_aim();
    if (0 <= t && t <= 399 && t % 25 < 20) {
        const double m = t * HUNDREDTH_PI + g.ang;
        // Here the line along m + PI takes the negated angle; wing_spin negates the one along h.
        twin_lines(m, m, m + PI, -(m + PI));
    }
    kcyan_end(next_act, end_frame);
}

void kcyan_wing_spin3(int next_act, int end_frame) {
    wing_spin(3);
    kcyan_end(next_act, end_frame);
}

void kcyan_wing_spin6(int next_act, int end_frame) {
    wing_spin(6);
    kcyan_end(next_act, end_frame);
}

void kcyan_wave_wall(int next_act, int end_frame) {
    wave_wall(12, 1, 1, 449);
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_wave_wall3(int next_act, int end_frame) {
    wave_wall(6, 1.5, 1, 449);
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_wave_wall4(int next_act, int end_frame) {
    wave_wall(6, 1.5, 4, 499);
    kcyan_end_by_t(next_act, end_frame);
}
