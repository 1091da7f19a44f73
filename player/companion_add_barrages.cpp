// The 25 companion additional barrages (shot kind 1), scaled by the record's
// add_level, and the extra attacks of abilities 20 and 50 (shot kind 2).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/records.h"
#include "shell/gl.h"

using namespace vuzuriv_volley;

namespace {

constexpr double THIRD_TURN = 2 * PI / 3;
constexpr double TWO_THIRD_TURN = 4 * PI / 3;

// Levels count from 1, so level 1 reads row 0, and a level of 0 would read before the table.
const VuzurivAddLevel& col(int level) { return vuzuriv_add_level[level - 1]; }
Volley start(int u) { return make(u, 1); }

// k steps once per volley of interval t through the sequence.
template <size_t N>
int step_of(const int32_t (&seq)[N], int n, int t) {
    // With five entries and t = 4, n = 12 gives 12 / 4 = 3, so seq[3], and n = 20 wraps to seq[0].
    // Callers fire on n % t == 0 with the same t, which makes successive volleys take successive
    // entries.
    return seq[(n % (static_cast<int>(N) * t)) / t];
}

template <class F>
void each(int from, int to, F f) {
    for (int i = from; i <= to; ++i) f(i);
}

template <class F>
void each_pm3(F f) {
    for (int i = -3; i <= 3; ++i) {
        if (i != 0) f(i);
    }
}

// Fastest in the middle: i = ±1 gives 18 and i = ±3 gives 14. The function below does the reverse,
// with 16 and 20.
double slowing(int i) { return 2 * (10 - std::abs(i)); }
double quickening(int i) { return 14 + 2 * std::abs(i); }

void a00(int u, int lv) {
    const Volley v = start(u);
    // The due test is passed to begin instead of being checked first, so begin also runs on the
    // counts between volleys.
    if (!begin(v, Family::target, v.n % col(lv).t0 == 0)) return;
    const int n = col(lv).n;
    each(-n, n, [&](int i) { fire_across_aimed(v, i, 20, v.A, 0, 20); });
}

void a01(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % col(lv).t0 == 0)) return;
    each(-2, 2, [&](int i) { fire_across(v, i, col(lv).d, v.A, v.A, 20); });
}

// Entries 2 and 3: sweeps over the aim held at b = 0.
void held_sweep(int u, int lv, int period, bool pair) {
    Companion& c = companion[u];
    const Volley v = start(u);
    const int b = v.n % period;
    // Taken once per sweep, so a later change of v.A does not bend it. A held value of 0.0 counts
    // as no aim and keeps the sweep silent.
    if (b == 0) c.add_hold = v.A;
    // Raised with max so that a higher mode already set survives. It stays raised after the last
    // shot too, since add_hold is kept until the next b = 0.
    if (c.add_hold != 0.0) c.aim_mode = std::max(c.aim_mode, 4);
    // One firing per count for b = 0 to w - 1, then a pause for the rest of the period.
    if (!begin(v, Family::target, b < col(lv).w && c.add_hold != 0.0)) return;
    // Steps of 6° from -22.5°: b = 3 gives -4.5° and b = 4 gives +1.5°, so the sweep crosses the
    // held aim between them.
    const double e = b * PI / 30 - PI / 8;
    const double hold = c.add_hold;
    fire(v, c.x, c.y, hold + e, 10);
    if (pair) fire(v, c.x, c.y, hold - e, 10);
}

void a02(int u, int lv) { held_sweep(u, lv, 16, false); }
void a03(int u, int lv) { held_sweep(u, lv, 32, true); }

void a04(int u, int lv) {
    const Volley v = start(u);
    const int t = col(lv).t1;
    if (!begin(v, Family::target, v.n % t == 0)) return;
    const int k = step_of(vuzuriv_k5, v.n, t);
    fire_across(v, k, col(lv).d2, v.A, v.A, 20);
}

void a05(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::target, v.n % col(lv).t0 == 0)) return;
    each(-2, 2, [&](int i) { fire_across(v, i, col(lv).d, v.A, v.A + i * PI / col(lv).s, 20); });
}

// ±1..±3 across θ = aP + i·tilt.
template <class Speed>
void synchro_fan(int u, int lv, double tilt, Speed speed) {
    const Volley v = start(u);
    if (!begin(v, Family::synchro, v.n % col(lv).t2 == 0)) return;
    each_pm3([&](int i) {
        // One angle is used for both the start offset and the flight, so a tilted shot also starts
        // from a tilted line.
        const double t = v.aP + i * tilt;
        fire_across(v, i, 13, t, t, speed(i));
    });
}

void a06(int u, int lv) { synchro_fan(u, lv, 0, [](int) { return 20.0; }); }
void a07(int u, int lv) { synchro_fan(u, lv, 0, slowing); }
void a08(int u, int lv) { synchro_fan(u, lv, 0, quickening); }
void a09(int u, int lv) { synchro_fan(u, lv, PI / 24, slowing); }
void a10(int u, int lv) { synchro_fan(u, lv, PI / 24, quickening); }

// One shot stepping through a sequence, turned k·π/24.
template <size_t N>
void synchro_step(int u, int lv, const int32_t (&seq)[N]) {
    const Volley v = start(u);
    const int t = col(lv).t1;
    if (!begin(v, Family::synchro, v.n % t == 0)) return;
    // t must be the interval tested above; another value would make k skip or repeat entries.
    const int k = step_of(seq, v.n, t);
    const double th = v.aP + k * PI / 24;
    fire_across(v, k, 13, th, th, 20);
}

void a11(int u, int lv) { synchro_step(u, lv, vuzuriv_k6); }
void a12(int u, int lv) { synchro_step(u, lv, vuzuriv_k10); }

// Two shots a volley, k stepping through K10 by T3.
template <class Pair>
void synchro_pair(int u, int lv, Pair pair) {
    const Volley v = start(u);
    const int t = col(lv).t3;
    if (!begin(v, Family::synchro, v.n % t == 0)) return;
    pair(v, step_of(vuzuriv_k10, v.n, t));
}

void a13(int u, int lv) {
    synchro_pair(u, lv, [](const Volley& v, int k) {
        // Negating j flips the side and the turn together, so the pair is a mirror image about
        // v.aP.
        for (int j : {k, -k}) {
            const double t = v.aP + j * PI / 24;
            fire_across(v, j, 13, t, t, 20);
        }
    });
}

void a14(int u, int lv) {
    synchro_pair(u, lv, [](const Volley& v, int k) {
        fire_across(v, k, 13, v.aP, v.aP, 20);
        const double t = v.aP - k * PI / 24;
        fire_across(v, -k, 13, t, t, 20);
    });
}

void a15(int u, int lv) {
    synchro_pair(u, lv, [](const Volley& v, int k) {
        fire_across(v, k, 13, v.aP, v.aP, 20);
        fire_across(v, -k, 13, v.aP, v.aP, 20);
    });
}

void a16(int u, int lv) {
    synchro_pair(u, lv, [](const Volley& v, int k) {
        const double t = v.aP + k * PI / 24;
        fire(v, along_x(v, k, 13, t), along_y(v, k, 13, t), t, 20);
        // Same k with the angle half a turn on, so the two shots leave in opposite directions.
        fire(v, along_x(v, k, 13, t + PI), along_y(v, k, 13, t + PI), t + PI, 20);
    });
}

void a17(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % col(lv).t2 == 0)) return;
    each_pm3([&](int i) { fire_across(v, i, 13, v.H, v.H, slowing(i)); });
}

void a18(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % col(lv).t2 == 0)) return;
    const double f = companion[u].facing;
    // i = 0 is included here, unlike in each_pm3, so each direction gets five shots.
    each(-2, 2, [&](int i) {
        for (double t : {f, f + PI}) fire_across(v, i, 13, t, t, slowing(i));
    });
}

void a19(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % col(lv).t2 == 0)) return;
    each_pm3([&](int i) {
        const double t = v.H + i * PI / 60;
        fire_across(v, i, 13, t, t, slowing(i));
    });
}

void a20(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::horizon, v.n % col(lv).t2 == 0)) return;
    each_pm3([&](int i) {
        const double t = v.H + i * PI / 60;
        fire(v, along_x(v, i, 13, t), along_y(v, i, 13, t), t, quickening(i));
    });
}

void a21(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % col(lv).t2 == 0)) return;
    each(-2, 2, [&](int i) {
        // Steps of 60° leave the three fans within a 120° span; a22 uses 120° steps and surrounds
        // the unit.
        for (double t : {v.R, v.R + PI / 3, v.R + 2 * PI / 3}) fire_across(v, i, 13, t, t, slowing(i));
    });
}

void a22(int u, int lv) {
    const Volley v = start(u);
    if (!begin(v, Family::free, v.n % col(lv).t2 == 0)) return;
    each(-2, 2, [&](int i) {
        for (double t : {v.R, v.R + THIRD_TURN, v.R + TWO_THIRD_TURN}) fire_across(v, i, 13, t, t, quickening(i));
    });
}

void a23(int u, int lv) {
    const Volley v = start(u);
    const int t1 = col(lv).t1;
    if (!begin(v, Family::free, v.n % t1 == 0)) return;
    const int k = step_of(vuzuriv_k10, v.n, t1);
    // The turn is added before the copies are made, so the three arms rotate together and stay
    // 120° apart.
    const double t0 = v.R + k * PI / 24;
    for (double t : {t0, t0 + THIRD_TURN, t0 + TWO_THIRD_TURN}) fire_across(v, k, 13, t, t, 20);
}

// Its start offsets are (cos, -sin): mirrored to the other patterns' sides.
void a24(int u, int lv) {
    const Volley v = start(u);
    const int t1 = col(lv).t1;
    if (!begin(v, Family::free, v.n % t1 == 0)) return;
    const Companion& c = companion[u];
    const int k = step_of(vuzuriv_k10, v.n, t1);
    // Twice a23's turn: k = 3 gives 45° where a23 gives 22.5°.
    const double t0 = v.R + k * PI / 12;
    for (double t : {t0, t0 + THIRD_TURN, t0 + TWO_THIRD_TURN}) {
        fire(v, c.x + 13 * k * std::cos(t), c.y - 13 * k * std::sin(t), t, 20);
    }
}

void none(int, int) {}

}  // namespace

// Position is the entry number, so the order matters. The last entry, none, keeps index 25
// callable and fires nothing.
const VuzurivAddBarrage vuzuriv_barrage_add_table[VUZURIV_ADD_ENTRIES] = {
    a00, a01, a02, a03, a04, a05, a06, a07, a08, a09, a10, a11, a12,
    a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, none,
};

void vuzuriv_intercept(int u) {
    const Volley v = make(u, 2);
    // Fires on n % 150 from 141 to 149: nine counts in a row, fifteen shots each, with no begin
    // call.
    if (v.n % 150 < 141) return;
    se_request[2] = 1;
    for (int i = -2; i <= 2; ++i) {
        const double t0 = i * PI / 20 + v.R;
        for (double t : {t0, t0 + THIRD_TURN, t0 + TWO_THIRD_TURN}) {
            const int s = fire_across(v, i, 13, t, t, quickening(i));
            // A negative index means there is no shot to mark, and writing through it would land
            // outside the array.
            if (s >= 0) shot[s].cancel = 1;
        }
    }
}

void vuzuriv_bomb_attack(int u) {
    if (player.state != 3) return;
    Companion& c = companion[u];
    const Volley v = make(u, 2);
    // A zero side falls back to the unit's own facing; otherwise the aim mode is raised to at
    // least 2, on the counts between shots as well.
    double a = v.side;
    if (a == 0.0) a = c.facing;
    else c.aim_mode = std::max(c.aim_mode, 2);
    if (v.n % 5 != 0 || a == 0.0) return;
    // On every fifth count, when shots go out, the mode rises to at least 4.
    c.aim_mode = std::max(c.aim_mode, 4);
    se_request[2] = 1;
    for (int i = -1; i <= 1; ++i) {
        const int s = fire_across(v, i, 44, a, a, 20);
        // A failed shot skips just its own marks; the remaining ones are still tried.
        if (s < 0) continue;
        shot[s].behaviour = 12;
        shot[s].trail_max = 24;
        shot[s].pierce = 1;
    }
}
