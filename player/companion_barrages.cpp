// The 58 companion normal barrages (shot kind 0), each the common volley step
// with its own interval, shot indices, start points, angles and speeds.
#include <cmath>
#include <cstdlib>

#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/records.h"

using namespace vuzuriv_volley;

namespace {

constexpr double THIRD_TURN = 2 * PI / 3;
constexpr double TWO_THIRD_TURN = 4 * PI / 3;

// Takes each of -2 to 2 once, and neighbouring picks are at least 2 apart, the wrap from 1 to -1
// included.
constexpr int K5[5] = {-1, 2, 0, -2, 1};
// Walks from -3 up to 3 and back without 0, so the ends come once per cycle and the other values
// twice.
constexpr int K10[10] = {-3, -2, -1, 1, 2, 3, 2, 1, -1, -2};

// i over -k..-1, 1..k.
template <class F>
void each_pm(int k, F f) {
    for (int i = -k; i <= k; ++i) {
        if (i != 0) f(i);
    }
}

template <class F>
void each(int from, int to, F f) {
    for (int i = from; i <= to; ++i) f(i);
}

// With a period of 20, remainders 0 to 9 give 1 and 10 to 19 give -1. Patterns use it to swap the
// favoured side of a fan.
int sign_by(int n, int period) { return n % period < period / 2 ? 1 : -1; }

Volley start(int u) { return make(u, 0); }

// Three shots a third of a turn apart, each started i·d across its own angle.
void three_ways(const Volley& v, double i, double d, double theta, double speed) {
    for (double t : {theta, theta + THIRD_TURN, theta + TWO_THIRD_TURN}) fire_across(v, i, d, t, t, speed);
}

// Entries 7, 14, 57: a pair sweeping in on the aim held at the sweep's start.
void sweep(int u, int period, double step, bool speed_by_b, double speed) {
    Companion& c = companion[u];
    const Volley v = start(u);
    const int b = v.n % period;
    // The aim is stored once per period and reused, so later changes of v.A do not bend the sweep.
    if (b == 0) c.aim_hold = v.A;
    // Raises the mode to 4 but never lowers a higher one. The hold outlasts the shots, so the mode
    // is raised between sweeps too.
    if (c.aim_hold != 0.0 && c.aim_mode < 4) c.aim_mode = 4;
    if (!begin(v, Family::target, b <= 6 && c.aim_hold != 0.0)) return;
    // With a step of π/30 the pair starts 22.5° either side of the hold, meets between b = 3 and b
    // = 4, and ends 13.5° past it on swapped sides.
    const double e = b * step - PI / 8;
    // speed_by_b makes later shots faster, from 10 at b = 0 up to 16 at b = 6, and the speed
    // argument is then ignored.
    const double sp = speed_by_b ? b + 10 : speed;
    const double hold = c.aim_hold;
    fire(v, c.x, c.y, hold + e, sp);
    fire(v, c.x, c.y, hold - e, sp);
}

// Odd shots stay close in and even ones open wide: i = 1 turns 3°, i = 2 turns 15°.
double spread_1(int i) { return i % 2 == 0 ? i * PI / 24 : i * PI / 60; }
// The fan narrows over 60 counts and then opens again: one step of i is 18° at n = 0, 9° at n = 10
// and 3° at n = 50. The inner division is on whole numbers, so each width lasts ten counts.
double spread_2(int n, int i) { return i * PI / (10 * ((n % 60) / 10 + 1)); }
double even_fast(int i, double base) { return i % 2 == 0 ? base + std::abs(i) : base; }

void b00(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 10 == 0)) return;
    each(-2, 2, [&](int i) { fire_across_aimed(v, i, 22, v.A, 0, 20); });
}

void b01(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 8 == 0)) return;
    each(-2, 2, [&](int i) {
        const int s = fire_across_aimed(v, i, 13, v.A, spread_1(i), 14 + 2 * std::abs(i));
        // Leaves just this call of the lambda; the fan goes on with the next i.
        if (s < 0) return;
        shot[s].frame = 4;
        shot[s].stagger = 1;
    });
}

void b02(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 10 == 0)) return;
    each(-2, 2, [&](int i) { fire_across_aimed(v, i, 13, v.A, spread_2(v.n, i), 20); });
}

void b03(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % 2 == 0)) return;
    // Ten counts hold five volleys, so n = 6 reads K5[3], which is -2, and n = 10 starts over.
    const int k = K5[(v.n % 10) / 2];
    fire_across(v, k, 20, v.aP, v.aP, 20);
}

void b04(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 11 == 0)) return;
    each(-2, 2, [&](int i) { three_ways(v, i, 13, i * PI / 60 + v.R, 14 + 2 * std::abs(i)); });
}

void horizon_fan(int u, int every, double div, bool pierce) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % every == 0)) return;
    each_pm(3, [&](int i) {
        // A negative div reverses the tilt, as b19 does: with -120, i = 3 turns -4.5°.
        const double t = v.H + i * PI / div;
        const int s = fire_across(v, i, 13, t, t, 20);
        if (s >= 0 && pierce) shot[s].pierce = 1;
    });
}

void b05(int u) { horizon_fan(u, 11, 120, true); }

void along_one(int u, double speed_per_k) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % 6 == 0)) return;
    const int k = K10[(v.n % 60) / 6];
    const double t = v.aP + k * PI / 60;
    // With speed_per_k at 1 the speed swings between 17 and 23 as k walks K10.
    fire(v, along_x(v, k, 13, t), along_y(v, k, 13, t), t, 20 + speed_per_k * k);
}

void b06(int u) { along_one(u, 0); }
void b07(int u) { sweep(u, 32, PI / 30, true, 0); }

void b08(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 13 == 0)) return;
    each(-2, 2, [&](int i) { three_ways(v, i, 20, v.R, 14 + 2 * std::abs(i)); });
}

// Two shots at +k and -k across the player's facing.
void mirrored_pair(int u, int period_frames, const int* ks, int count) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % period_frames == 0)) return;
    // count must be the length of ks: the index runs from 0 to count - 1, one step per volley.
    // With 6 and 10, n = 18 reads ks[3].
    const int k = ks[(v.n % (period_frames * count)) / period_frames];
    fire_across(v, k, 13, v.aP, v.aP, 20);
    fire_across(v, -k, 13, v.aP, v.aP, 20);
}

void b09(int u) {
    static constexpr int K[10] = {3, 2, 1, -1, -2, -3, -2, -1, 1, 2};
    mirrored_pair(u, 6, K, 10);
}

void b10(int u) { horizon_fan(u, 14, 120, false); }

void b11(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 10 == 0)) return;
    each(-2, 2, [&](int i) { fire_across_aimed(v, i, 10, v.A, spread_2(v.n, i), 20); });
}

void b12(int u) {
    static constexpr int K[6] = {3, 2, 1, 0, 1, 2};
    mirrored_pair(u, 6, K, 6);
}

void b13(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 13 == 0)) return;
    // Offsets run to one side, 0 to 60, so the four quarter-turn arms form a pinwheel.
    each(0, 3, [&](int i) {
        for (double t : {v.R, v.R + HALF_PI, v.R + PI, v.R + THREE_HALF_PI}) fire_across(v, i, 20, t, t, 14 + 2 * i);
    });
}

void b14(int u) { sweep(u, 32, PI / 30, false, 10); }

void b15(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 3 == 0)) return;
    const int k = K5[(v.n % 15) / 3];
    // The start is offset across v.aP while the flight follows v.A, so the shots stay parallel to
    // the aim wherever they start.
    fire_across(v, k, 20, v.aP, v.A, 20);
}

void b16(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % 11 == 0)) return;
    each_pm(3, [&](int i) {
        const int s = fire_across(v, i, 13, v.aP, v.aP, 20);
        if (s >= 0) shot[s].behaviour = 1;
    });
}

void b17(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 13 == 0)) return;
    each(-3, 3, [&](int i) {
        for (double t : {v.R, v.R + PI}) {
            const int s = fire_across(v, i, 20, t, t, 14 + 2 * std::abs(i));
            // Marks shots fired while shot_cnt[0] is a multiple of ten, with the counter read
            // afresh after each firing.
            if (s >= 0 && companion[u].shot_cnt[0] % 10 == 0) shot[s].cancel = 1;
        }
    });
}

void b18(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 5 == 0)) return;
    each(-2, 0, [&](int i) { three_ways(v, i, 20, v.R, 14 + 2 * std::abs(i)); });
}

void b19(int u) { horizon_fan(u, 11, -120, false); }

// ±1..±3 across θ = aP + i·tilt, speed 20 + gain·i.
void synchro_fan(int u, int every, double tilt, double gain) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % every == 0)) return;
    each_pm(3, [&](int i) {
        const double t = v.aP + i * tilt;
        fire_across(v, i, 13, t, t, 20 + gain * i);
    });
}

// The gain flips between 1 and -1 with atk_cnt, so the shot at i = 3 flies at 23, then at 17, and
// the faster edge changes sides.
void b20(int u) { synchro_fan(u, 10, 0, sign_by(companion[u].atk_cnt, 20)); }

void b21(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 8 == 0)) return;
    each(-2, 2, [&](int i) { fire_across_aimed(v, i, 13, v.A, spread_1(i), 20); });
}

void b22(int u) { synchro_fan(u, 10, PI / 120, sign_by(companion[u].atk_cnt, 20)); }

void b23(int u) {
    // One sign drives tilt and gain, so the fan's turn and its faster edge flip on the same count.
    const int s = sign_by(companion[u].atk_cnt, 22);
    synchro_fan(u, 11, s * PI / 120, s);
}

void b24(int u) { synchro_fan(u, 10, PI / 240, 2 * sign_by(companion[u].atk_cnt, 20)); }

void b25(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 10 == 0)) return;
    const int from = v.n % 20 < 10 ? -4 : 0;
    each(from, from + 4, [&](int i) { fire_across_aimed(v, i, 22, v.A, 0, 20); });
}

// Six shots on one side, the other side on the next volley.
void half_fan(int u, Family f, double base, double tilt, double gain) {
    const Volley v = start(u);
    if (!begin(v, f, v.n % 11 == 0)) return;
    // Volleys alternate between -6 to -1 and 1 to 6, so i = 0 never fires. With a gain of 1 the
    // first side flies at 14 to 19 and the other at 21 to 26.
    const int from = v.n % 22 < 11 ? -6 : 1;
    each(from, from + 5, [&](int i) {
        const double t = base + i * tilt;
        fire_across(v, i, 13, t, t, 20 + gain * i);
    });
}

void b26(int u) {
    // Built here just to read v.H for the base angle; half_fan makes its own Volley for timing and
    // firing.
    const Volley v = start(u);
    half_fan(u, Family::horizon, v.H, PI / 120, 0);
}

void b27(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % 11 == 0)) return;
    each_pm(3, [&](int i) { fire_across(v, i, 13, v.H, v.H, i % 2 == 0 ? 23 : 20); });
}

void b28(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % 5 == 0)) return;
    const bool first = v.n % 10 < 5;
    const int s = first ? 1 : -1;
    // A and B are mirror images, and s flips with them: A's 3 and B's -3 both fly at 26, A's -2
    // and B's 2 at 16.
    static constexpr int A[3] = {-2, 1, 3};
    static constexpr int B[3] = {-3, -1, 2};
    const int* idx = first ? A : B;
    for (int j = 0; j < 3; ++j) {
        const int i = idx[j];
        const double t = v.aP + i * PI / 240;
        fire_across(v, i, 13, t, t, 20 + 2 * s * i);
    }
}

// Fills table positions 29 and 39, so that an index there calls something that fires nothing.
void empty(int) {}

void b30(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 5 == 0)) return;
    each(-2, 2, [&](int i) { three_ways(v, i, 13, i * PI / 240 + v.R, 14 + 2 * std::abs(i)); });
}

void b31(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 11 == 0)) return;
    each(-6, 6, [&](int i) {
        const double t = i * PI / 60 + v.R;
        fire_across(v, i, 13, t, t, 14 + 2 * std::abs(i));
    });
}

void b32(int u) { along_one(u, 1); }

void b33(int u) {
    const int s = sign_by(companion[u].atk_cnt, 22);
    synchro_fan(u, 11, s * PI / 120, 0);
}

// -k..k across the aim, each aimed from its start, turned by i·tilt.
void aimed_fan(int u, int every, int k, double d, double tilt, double gain) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % every == 0)) return;
    // The gain multiplies |i|, so the two edges speed up alike, where synchro_fan's signed i
    // favours one side.
    each(-k, k, [&](int i) { fire_across_aimed(v, i, d, v.A, i * tilt, 20 + gain * std::abs(i)); });
}

void b34(int u) { aimed_fan(u, 72, 6, 13, 0, 0); }

void b35(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % 20 == 0)) return;
    each_pm(6, [&](int i) {
        const double t = v.H + i * PI / 120;
        fire_across(v, i, 13, t, t, 20);
    });
}

void b36(int u) { half_fan(u, Family::synchro, player.angle, PI / 80, 0); }
void b37(int u) { half_fan(u, Family::synchro, player.angle, PI / 80, 1); }

void b38(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 6 == 0)) return;
    const Companion& c = companion[u];
    const int k = K5[(v.n % 30) / 6];
    // The offset is horizontal whatever the aim, so the pair stays level. When k is 0 both shots
    // start on the unit.
    fire(v, c.x - 20 * k, c.y, v.A, 20);
    fire(v, c.x + 20 * k, c.y, v.A, 20);
}

void b40(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 5 == 0)) return;
    const int from = v.n % 10 < 5 ? -2 : 0;
    each(from, from + 2, [&](int i) { three_ways(v, i, 20, v.R, 14 + 2 * std::abs(i)); });
}

void b41(int u) { aimed_fan(u, 18, 4, 16, 0, 1); }

void b42(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 11 == 0)) return;
    each(0, 3, [&](int i) {
        // Each step of i starts 20 farther out and turns 2.25° more, which curves the four arms.
        const double t0 = i * PI / 80 + v.R;
        for (double t : {t0, t0 + HALF_PI, t0 + PI, t0 + THREE_HALF_PI}) fire_across(v, i, 20, t, t, 14);
    });
}

// ±1..±6 across θ = H + i·tilt at start spacing d; even i faster.
void horizon_wide(int u, int every, double d, double tilt) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % every == 0)) return;
    each_pm(6, [&](int i) {
        const double t = v.H + i * tilt;
        fire_across(v, i, d, t, t, even_fast(i, 20));
    });
}

void b43(int u) { horizon_wide(u, 22, 13, 0); }

// Three shots, turned +2π/3 and -2π/3, from a base angle by index.
template <class Base>
void free_three(int u, Base base) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 11 == 0)) return;
    each(0, 4, [&](int i) {
        const double t0 = base(v, i);
        for (double t : {t0, t0 + THIRD_TURN, t0 - THIRD_TURN}) fire_across(v, i, 13, t, t, 14 + i);
    });
}

void b44(int u) {
    free_three(u, [](const Volley& v, int i) { return i * PI / 80 + v.R2; });
}

void b45(int u) { horizon_wide(u, 22, 13, PI / 80); }
void b46(int u) { aimed_fan(u, 24, 6, 13, PI / 64, 0); }
void b47(int u) { aimed_fan(u, 18, 4, 16, -PI / 120, 1); }
void b48(int u) { half_fan(u, Family::synchro, player.angle, -PI / 120, 1); }
void b49(int u) { synchro_fan(u, 8, PI / 240, 2 * sign_by(companion[u].atk_cnt, 16)); }
void b50(int u) { aimed_fan(u, 5, 1, 44, 0, 0); }

void b51(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % 2 == 0)) return;
    // n % 6 is 0, 2 or 4 when a volley is due, giving -1, 0 and 1.
    const int k = (v.n % 6) / 2 - 1;
    fire_across_aimed(v, k, 11, v.A, 0, 20);
}

void b52(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % 5 == 0)) return;
    // Due counts have n % 10 of 0 or 5, so -1 comes first and the sides take turns.
    const int s = v.n % 10 > 4 ? 1 : -1;
    each(1, 3, [&](int i) {
        const double t = v.H + s * i * PI / 120;
        fire_across(v, s * i, 13, t, t, 20);
    });
}

void b53(int u) { horizon_wide(u, 20, 5, -PI / 150); }

void b54(int u) {
    // The base is the negative of b44's, so its arms turn the other way as i grows.
    free_three(u, [](const Volley& v, int i) { return -v.R2 - i * PI / 80; });
}

void b55(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % 12 == 0)) return;
    each_pm(3, [&](int i) { fire_across(v, i, 13, v.aP, v.aP, 20 + std::abs(i)); });
}

void b56(int u) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % 11 == 0)) return;
    each(-1, 1, [&](int i) {
        // v.R and its negative, each with its reverse, make two crossed lines mirrored about angle
        // 0.
        for (double t : {v.R, v.R + PI, -v.R, -v.R + PI}) fire_across(v, i, 20, t, t, 14);
    });
}

// With 4° steps the offset runs from -22.5° to 1.5°, so the pair crosses just at the last shot.
void b57(int u) { sweep(u, 28, PI / 45, false, 8); }

}  // namespace

// Position is the barrage number, so the entries must keep this order.
const VuzurivBarrage vuzuriv_barrage_table[VUZURIV_BARRAGES] = {
    b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10, b11, b12, b13, b14, b15, b16, b17, b18, b19,
    b20, b21, b22, b23, b24, b25, b26, b27, b28, empty, b30, b31, b32, b33, b34, b35, b36, b37, b38, empty,
    b40, b41, b42, b43, b44, b45, b46, b47, b48, b49, b50, b51, b52, b53, b54, b55, b56, b57,
};
