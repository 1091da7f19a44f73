// Anglay: rows across her aim, sprays, sweeping bars, scatter, and spoked
// wheels; on stage 14 and in hard training her bullets freeze and split.
#include "boss/second/anglay.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

// Each of the three sprites has its own idle pick, so one does not disturb the variant remembered
// for another.
void anglay_frame() { boss_sheet_frame({true, 0, &anglay_idle_pick, true}); }
void calm_frame() { boss_sheet_frame({true, 0, &calm_idle_pick, true}); }
void flor_frame() { boss_sheet_frame({true, 0, &flor_idle_pick, true}); }

namespace {

constexpr double SEVEN_EIGHTH_PI = 7 * PI / 8;

// Places number j of a row through the boss at right angles to a, s px apart. With a = 0, j = 2
// and s = 10 the point is (boss.x, boss.y - 20); negative j falls on the other side.
double row_x(double a, int j, double s) { return boss.x - j * s * std::cos(a + HALF_PI); }
double row_y(double a, int j, double s) { return boss.y - j * s * std::sin(a + HALF_PI); }

// Adding a bullet can fail and give a negative index, which must not reach slot().
void mark_additive(int k) {
    if (k >= 0) slot(k).additive = 1;
}

// An equality test, so the counter has to pass through the exact end frame. Some patterns hand in
// the barrage count, others boss.cnt.
void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

// ---------------------------------------------------------------- rows

struct RowShape {
    int period;
    // Inclusive ranges of row places; which of the two is fired depends on the half of a 20-frame
    // cycle.
    int low_from, low_to, high_from, high_to;
    double spacing;
    int kind;
    double spd;
    double spd_step;   // low side 5 - step * j, high side 5 + step * j
    int col;           // -1 = abs(j)
    int behaviour;
};

// One aim serves a whole volley, so the bullets fly parallel as a row and do not converge on the
// player.
void rows(const RowShape& r, int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 150 && t % r.period == 0) {
        const double a = aim_boss();
        // With a period of 10 the two sides strictly alternate. With 15 the order is low, high,
        // high, low and then repeats, because t = 15 and 30 both fall in the upper half of the
        // cycle.
        const bool low = t % 20 < 10;
        const int from = low ? r.low_from : r.high_from, to = low ? r.low_to : r.high_to;
        for (int j = from; j <= to; ++j) {
            // The step tilts the row, and opposite ways on the two sides. For ROWS_T the low side
            // runs from 5.7 at j = -7 to 4.8 at j = 2, the high side from 4.7 at j = -3 to 5.6 at
            // j = 6.
            const double v = r.spd_step == 0 ? r.spd : low ? r.spd - r.spd_step * j : r.spd + r.spd_step * j;
            barrage_add(r.kind, row_x(a, j, r.spacing), row_y(a, j, r.spacing), a, 0, v, 10, r.col < 0 ? std::abs(j) : r.col,
                        r.behaviour, 1, 10);
        }
    }
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- sprays

struct SprayShape {
    // This also decides the boss's facing: an unaimed spray writes its fixed angle to boss.ang.
    bool aimed;   // else PI/8 or 7PI/8 by the side the boss stands on
    double reach;
    int kind;
    double spd;
    int col;
    int behaviour;
    int life;
    bool sound;   // SE 90 at t = 10
};

void spray(const SprayShape& s, int next, int end) {
    const int t = pattern_c();
    if (t == 10 && s.sound) se_request[90] = 1;
    // One bullet a frame for 200 frames.
    if (t >= 0 && t <= 199) {
        double a;
        if (s.aimed) {
            a = aim_boss();
        } else {
            // Slants inward from the side the boss stands on; x = 320 counts as the right side.
            a = boss.x < 320 ? PI / 8 : SEVEN_EIGHTH_PI;
            boss.ang = a;
        }
        // Shifts the start sideways across the flight direction. The heading stays the same, so
        // the spray is a broad band and not a cone.
        const double d = rand_spread(s.reach);
        const int c = random_int(3);
        const double v = rand_spread(2);
        mark_additive(barrage_add(s.kind, boss.x - d * std::cos(a + HALF_PI), boss.y - d * std::sin(a + HALF_PI), a, 0,
                                  v + s.spd, 10, c + s.col, s.behaviour, 0, s.life));
    }
    // Runs on after the firing has stopped, so late bullets slow down as well. A bullet at speed 4
    // loses 0.04 a frame and settles at 1.48 after 63 frames; one that starts at 1.5 or less keeps
    // its speed.
    for (Bullet& b : current_barrage().bullet) {
        if (b.spd > 1.5) b.spd -= 0.04;
    }
    end_on(t, next, end);
}

// ---------------------------------------------------------------- bars

struct BarShape {
    int reach;   // places -J..J
    double spacing;
    int kind;
    double base;
    // Chooses the outline of the bar in flight: a wave that levels out at the tips, or a
    // straight-edged wedge.
    bool cosine;   // 2 cos(|j| PI/5) + base, else base - 0.5 |j|
    int behaviour;
    bool second;   // the sweep back from t = 150
    bool sound;    // SE 91 at t = 10
};

// The row lies across the aim while the bullets fly along a separate angle, so a bar moves at a
// slant to its own line.
void bar_row(const BarShape& s, double fly) {
    const double a = aim_boss();
    for (int j = -s.reach; j <= s.reach; ++j) {
        const int n = std::abs(j);
        // The centre is fastest. For BARS it flies at 6 and the tips at 3.5; for BARS_T the centre
        // has 2 + 4 = 6 and the tips -2 + 4 = 2. A reach above 5 would make the cosine rise again.
        const double v = s.cosine ? 2 * std::cos(n * PI / 5) + s.base : s.base - 0.5 * n;
        barrage_add(s.kind, row_x(a, j, s.spacing), row_y(a, j, s.spacing), fly, 0, v, 10, n, s.behaviour, 1, 10);
    }
}

void bars(const BarShape& s, int next, int end) {
    const int t = pattern_c();
    if (t == 10 && s.sound) se_request[91] = 1;
    // The flight angle starts 45 degrees to one side of the player and moves half a degree a
    // frame: it is on the player at t = 90 and 40 degrees past at t = 170, the last bar.
    if (t >= 0 && t < 180 && t % 10 == 0) bar_row(s, rad_boss_to_player() + QUARTER_PI - t * PI / 360);
    // The sweep back mirrors the first, from -45 degrees at t = 150 to +40 at t = 320. From 150 to
    // 170 both sweeps fire, so two bars leave on the same frame.
    if (s.second && t >= 150 && t <= 329 && t % 10 == 0) bar_row(s, rad_boss_to_player() - QUARTER_PI + (t - 150) * PI / 360);
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- wheels

struct WheelShape {
    int period;
    int spokes;
    double step;   // between spokes
    // Inclusive places along a spoke. The colour is computed from j + 3, so from must not be below
    // -3 or the colour goes negative.
    int from, to;
    double spacing, mirror_spacing;
    // Fans out the bullets of one spoke. With PI/32 the bullet at j = 5 flies about 28 degrees off
    // the spoke's heading and the one at j = 0 straight along it.
    double twist;   // j * twist added to the flight
    int kind;
    double spd, power;
    bool col_mod4;   // (j + 3) mod 4, else j + 3
    int behaviour, pierce;
    // Zero selects the plain call instead of a size of zero.
    double scale;   // 0 = plain add
    bool additive;
    bool mirror;
};

int wheel_bullet(const WheelShape& w, double b, int j, double spacing, double fly) {
    // With the modulus the colours repeat after four places: j = -3 and j = 1 both get 0.
    const int col = w.col_mod4 ? (j + 3) % 4 : j + 3;
    const double x = row_x(b, j, spacing), y = row_y(b, j, spacing);
    const int k = w.scale == 0 ? barrage_add(w.kind, x, y, fly, 0, w.spd, w.power, col, w.behaviour, w.pierce, 10)
                               : barrage_add_scaled(w.kind, x, y, fly, 0, w.spd, w.power, col, w.behaviour, w.pierce, 10, w.scale);
    if (w.additive) mark_additive(k);
    return k;
}

void wheel_fire(const WheelShape& w, int t) {
    // The boss turns once, at the start, but the spokes below take a fresh bearing to the player
    // at each volley, so the wheel follows the player while the boss's facing is left alone.
    if (t == 0) aim_boss();
    if (t < 0 || t >= 300 || t % w.period != 0) return;
    for (int i = 0; i < w.spokes; ++i) {
        for (int j = w.from; j <= w.to; ++j) {
            // Turns 2 degrees a frame, hence 20 degrees between volleys at a period of 10. The
            // bullets start across this angle and fly along it.
            const double b = rad_boss_to_player() + t * PI / 90 + i * w.step;
            wheel_bullet(w, b, j, w.spacing, b + j * w.twist);
            // The counter-rotating copy is left out when gl.mode is 0. It uses its own spacing and
            // takes no twist. WHEEL then fires 5 spokes of 7 twice, 70 bullets a volley instead of
            // 35.
            if (w.mirror && gl.mode != 0) {
                const double m = rad_boss_to_player() - t * PI / 90 + i * w.step;
                wheel_bullet(w, m, j, w.mirror_spacing, m);
            }
        }
    }
}

// The shapes are filled by position, so a field added or moved in RowShape shifts the meaning of
// these values. Here the two sides meet without overlap, whereas ROWS_T overlaps them from -3 to
// 2.
constexpr RowShape ROWS{10, -9, -1, 0, 8, 10, 4, 5, 0, -1, 0};
constexpr RowShape ROWS_T{10, -7, 2, -3, 6, 30, 4, 5, 0.1, -1, 0};
constexpr RowShape ROWS_ICE{15, -9, -1, 0, 8, 10, 21, 3, 0, 1, 34};
// Places -1 and 0 are left out, which opens a 30 px lane between j = -2 and j = 1 beside the aim
// line.
constexpr RowShape ROWS_H{10, -9, -2, 1, 8, 10, 21, 3, 0, 1, 34};

constexpr SprayShape SPRAY{true, 200, 20, 4, 4, 0, 16, false};
constexpr SprayShape SPRAY_T{false, 300, 20, 4, 4, 0, 100, false};
constexpr SprayShape SPRAY_H{true, 200, 27, 3.3, 0, 50, 16, true};
constexpr SprayShape SPRAY_ICE{false, 300, 27, 4, 0, 50, 100, true};

constexpr BarShape BARS{5, 10, 5, 6, false, 0, false, false};
constexpr BarShape BARS_T{5, 10, 5, 4, true, 0, true, false};
// Fewer but wider places: 7 bullets over 144 px, against 11 over 100 px in BARS.
constexpr BarShape BARS_ICE{3, 24, 23, 3, false, 35, false, true};
constexpr BarShape BARS_H{3, 24, 23, 3, true, 35, true, true};

constexpr double FIFTH_TURN = TWO_PI / 5;
constexpr WheelShape WHEEL{10, 5, FIFTH_TURN, -3, 3, 10, 10, 0, 5, 5, 10, false, 0, 1, 0, false, true};
constexpr WheelShape WHEEL_ICE{10, 5, FIFTH_TURN, -3, 3, 8, 5, 0, 26, 3, 10, true, 35, 1, 0.8, true, true};
constexpr WheelShape CROSS_WHEEL{15, 4, HALF_PI, -3, 4, 20, 20, 0, 5, 4.5, 10, false, 0, 1, 0, false, false};
// The range -3 to 5 is lopsided, so a spoke reaches 100 px to one side of the boss and 60 to the
// other.
constexpr WheelShape CROSS_WHEEL_T{10, 4, HALF_PI, -3, 5, 20, 20, PI / 32, 20, 2.3, 5, false, 0, 0, 0, true, false};
constexpr WheelShape CROSS_WHEEL_H{10, 4, HALF_PI, -3, 2, 20, 20, PI / 32, 27, 2.3, 5, true, 50, 0, 0, true, false};

}  // namespace

// These wrappers give each shape a function of its own, because attack<> needs a pattern it can
// take as a template argument.
void anglay_rows(int next, int end) { rows(ROWS, next, end); }
void anglay_rows_t(int next, int end) { rows(ROWS_T, next, end); }
void anglay_rows_ice(int next, int end) { rows(ROWS_ICE, next, end); }
void anglay_rows_h(int next, int end) { rows(ROWS_H, next, end); }
void anglay_spray(int next, int end) { spray(SPRAY, next, end); }
void anglay_spray_t(int next, int end) { spray(SPRAY_T, next, end); }
void anglay_spray_h(int next, int end) { spray(SPRAY_H, next, end); }
void anglay_spray_ice(int next, int end) { spray(SPRAY_ICE, next, end); }
void anglay_bars(int next, int end) { bars(BARS, next, end); }
void anglay_bars_t(int next, int end) { bars(BARS_T, next, end); }
void anglay_bars_ice(int next, int end) { bars(BARS_ICE, next, end); }
void anglay_bars_h(int next, int end) { bars(BARS_H, next, end); }

void anglay_scatter(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 180 && t % 4 == 0) {
        const double a = aim_boss();
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        const int c = random_int(1);
        // The heading falls within 60 degrees to either side of the aim, and the speed below
        // between 1 and 5.
        const double u = a + r1 * (2 * PI / 3) / 10000 - PI / 3;
        const int k = barrage_add(20, boss.x + 10 * std::cos(u), boss.y + 10 * std::sin(u), u, 0, r2 * 4.0 / 10000 - 2 + 3, 10,
                                  c + 6, 1, 0, 30);
        mark_additive(k);
        // The index is tested again since the add may have failed; the flag is set in the modes
        // other than 0.
        if (k >= 0 && gl.mode != 0) slot(k).turned = 1;
    }
    end_on(boss.cnt, next, end);
}

void anglay_scatter_ice(int next, int end) {
    const int t = pattern_c();
    // In mode 0 it fires on even frames up to 178. In the other modes it fires on each frame the
    // pattern is called, without an upper limit of its own, so the act's end is what stops it.
    if (t >= 0 && (gl.mode != 0 || (t < 180 && t % 2 == 0))) {
        const double a = aim_boss();
        const int r = random_int(10000);
        const int c = random_int(3);
        const double u = a + r * HALF_PI / 10000 - QUARTER_PI;
        // The starting distance grows with time: 30 px at t = 0, 200 px at t = 170. Late bullets
        // can thus appear close to or beyond the player.
        barrage_add(24, boss.x + (t + 30) * std::cos(u), boss.y + (t + 30) * std::sin(u), u, 0, 3, 10, c, 0, 0, 30);
    }
    end_on(boss.cnt, next, end);
}

void anglay_wheel(int next, int end) {
    wheel_fire(WHEEL, pattern_c());
    end_on(boss.cnt, next, end);
}

void anglay_wheel_ice(int next, int end) {
    const int t = pattern_c();
    if (t == 10) se_request[92] = 1;
    wheel_fire(WHEEL_ICE, t);
    end_on(boss.cnt, next, end);
}

void anglay_cross_wheel(int next, int end) {
    wheel_fire(CROSS_WHEEL, pattern_c());
    end_on(boss.cnt, next, end);
}

void anglay_cross_wheel_t(int next, int end) {
    wheel_fire(CROSS_WHEEL_T, pattern_c());
    end_on(boss.cnt, next, end);
}

void anglay_cross_wheel_h(int next, int end) {
    const int t = pattern_c();
    // Two sounds are requested together, on the one frame where the count is 10.
    if (t == 10) {
        se_request[90] = 1;
        se_request[91] = 1;
    }
    wheel_fire(CROSS_WHEEL_H, t);
    // Lays a second pattern over the wheel and goes on until t = 345, after the wheel's last
    // volley at 290.
    if (t >= 60 && t <= 349 && t % 5 == 0) {
        aim_boss();
        // The bullets trace a widening flat spiral centred 20 px above the boss, 1.3 t wide and
        // 0.6 t high. At t = 160 the angle is 5 PI, so the bullet appears 208 px to the left. They
        // are placed with speed 0 and power 0.
        const double g = t * PI / 32;
        const int k = barrage_add_se(25, boss.x + 1.3 * t * std::cos(g), boss.y + 0.6 * t * std::sin(g) - 20, -HALF_PI, 0, 0, 0,
                                     0, 2, 2, 5, 0.5, 1);
        if (k >= 0) {
            slot(k).additive = 1;
            slot(k).turned = 1;
        }
    }
    // Ends on the barrage count and halts the boss first, where the other wheels end on boss.cnt
    // and leave the speed as it is.
    if (t == end) {
        boss.spd = 0;
        boss_end_act(next);
    }
}

void anglay_tri_wheel_ice(int next, int end) {
    const int t = pattern_c();
    if (t == 10) se_request[91] = 1;
    if (t >= 0 && t < 300 && t % 15 == 0) {
        for (int i = 0; i < 3; ++i) {
            for (int j = -3; j <= 3; ++j) {
                // The three rows are laid out 90 degrees apart but fly 120 degrees apart. So the
                // first flies square to its line, the second at 60 degrees to it and the third at
                // 30, and the arms look different.
                const double e = rad_boss_to_player() + HALF_PI + t * PI / 90 + i * HALF_PI;
                const double fly = rad_boss_to_player() + t * PI / 90 + i * (2 * PI / 3);
                mark_additive(barrage_add(28, boss.x - j * 24 * std::cos(e), boss.y - j * 24 * std::sin(e), fly, 0, 4.5, 10,
                                          (j + 3) % 4, 35, 1, 10));
            }
        }
    }
    // Comes after the firing and covers the whole barrage on each call, since the stops depend on
    // each bullet's own age.
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 1) continue;
        if (b.behaviour == 35) {
            // The bullet halts at age 20, some 90 px out at speed 4.5, waits 30 frames and goes on
            // more slowly. Both tests need the exact age.
            if (b.cnt == 20) b.spd = 0;
            if (b.cnt == 50) b.spd = 3;
        } else if (b.kind == 5) {
            b.spd = 3;
        }
    }
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- drivers

int anglay_choice_act(int r) {
    // Set once below three quarters of full HP and not taken back here, so regained HP does not
    // end the phase.
    if (boss.phase2 == 0 && boss.hp < boss.hp_max * 3 * 0.25) boss.phase2 = 1;
    // Two bands of ten for each of five attacks, so each has a fifth of the rolls.
    static constexpr int bands[10] = {1, 1, 11, 11, 21, 21, 31, 31, 41, 41};
    // A recovery act skips the roll band altogether.
    int act = boss_stuck_or_off();
    if (act == 0) {
        const int band = boss_roll_band(r);
        act = bands[band];
        // Act 41 is held back until the second phase; its bands go to other attacks, 8 to act 1
        // and 9 to act 11.
        if (boss.phase2 == 0 && act == 41) act = band == 8 ? 1 : 11;
    }
    // Placed last so that it overrides both the roll and a recovery act. The reset makes it come
    // round after seven counted choices; if the count is already above 6 when the phase begins,
    // act 51 follows at once.
    if (boss.phase2 == 1 && boss.act_count > 6) {
        act = 51;
        boss.act_count = 0;
    }
    return act;
}

namespace {

void choose() {
    const int r = boss_choice_start();
    boss.act = anglay_choice_act(r);
    boss.cnt = 1;
}

// The wind-up of 2 is the same for all her attacks; the tables vary the end frame and the last two
// schedule values.
template <barrage_fn F, int End, int Delay, int Extra>
void attack() {
    boss_schedule(2, End, 0, F, Delay, Extra);
}

// The movement routine runs before the pose routine in this and the other moves below, and the
// number passed is the attack act that follows.
void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void side_to_16() {
    boss_to_side(16);
    boss_pose_move_n(2, 8);
}
// The routine takes no next act, yet row 11 depends on it leading to act 16.
void side_top_to_16() {
    boss_to_side_top();
    boss_pose_move_n(2, 8);
}
void side_to_26() {
    boss_to_side(26);
    boss_pose_move_n(2, 8);
}
void wander_to_36() {
    boss_wander_n(2, 36);
    boss_pose_move(60, 172);
}
void center_to_46() {
    boss_to_center(46);
    boss_pose_move_n(2, 8);
}
void center_to_56() {
    boss_to_center(56);
    boss_pose_move_n(2, 8);
}

// The four tables share their moves except for act 11. Each move act n pairs with attack act n +
// 5, so a table must supply rows 6, 16, 26, 36, 46 and 56.
#define ANGLAY_MOVES(side11)                                                                                 \
    {1, 0, 0, 0, approach_to_6}, {11, 0, 0, 0, side11}, {21, 0, 0, 0, side_to_26}, {31, 0, 0, 0, wander_to_36}, \
        {41, 0, 0, 0, center_to_46}, {51, 0, 0, 0, center_to_56}

const BossActRow story_acts[] = {
    ANGLAY_MOVES(side_to_16),
    {6, 0, 0, 0, attack<anglay_rows, 200, 30, 30>},
    {16, 0, 0, 0, attack<anglay_spray, 250, 50, 0>},
    {26, 0, 0, 0, attack<anglay_bars, 200, 40, 0>},
    {36, 0, 0, 0, attack<anglay_scatter, 280, 0, 0>},
    {46, 0, 0, 0, attack<anglay_wheel, 350, 70, 0>},
    {56, 0, 0, 0, attack<anglay_cross_wheel, 360, 70, 0>},
};

const BossActRow ice_acts[] = {
    ANGLAY_MOVES(side_top_to_16),
    {6, 0, 0, 0, attack<anglay_rows_ice, 200, 30, 30>},
    {16, 0, 0, 0, attack<anglay_spray_ice, 250, 50, 0>},
    {26, 0, 0, 0, attack<anglay_bars_ice, 200, 40, 0>},
    {36, 0, 0, 0, attack<anglay_scatter_ice, 280, 0, 0>},
    {46, 0, 0, 0, attack<anglay_wheel_ice, 350, 70, 0>},
    {56, 0, 0, 0, attack<anglay_tri_wheel_ice, 450, 70, 0>},
};

// Scatter and wheel are the story's own functions; they change through their gl.mode tests, not
// through separate shapes.
const BossActRow training_acts[] = {
    ANGLAY_MOVES(side_top_to_16),
    {6, 0, 0, 0, attack<anglay_rows_t, 200, 30, 70>},
    {16, 0, 0, 0, attack<anglay_spray_t, 280, 70, 0>},
    {26, 0, 0, 0, attack<anglay_bars_t, 400, 70, 0>},
    {36, 0, 0, 0, attack<anglay_scatter, 280, 0, 0>},
    {46, 0, 0, 0, attack<anglay_wheel, 350, 100, 0>},
    {56, 0, 0, 0, attack<anglay_cross_wheel_t, 360, 100, 0>},
};

// Mixes its own shapes with the ice scatter and wheel. Its last attack is given the longest end
// frame, 500, as the spiral outlasts the wheel.
const BossActRow hard_acts[] = {
    ANGLAY_MOVES(side_to_16),
    {6, 0, 0, 0, attack<anglay_rows_h, 200, 30, 70>},
    {16, 0, 0, 0, attack<anglay_spray_h, 280, 70, 0>},
    {26, 0, 0, 0, attack<anglay_bars_h, 400, 70, 0>},
    {36, 0, 0, 0, attack<anglay_scatter_ice, 280, 0, 0>},
    {46, 0, 0, 0, attack<anglay_wheel_ice, 350, 100, 0>},
    {56, 0, 0, 0, attack<anglay_cross_wheel_h, 500, 100, 0>},
};

#undef ANGLAY_MOVES

}  // namespace

// The four drivers differ in their act table alone; they share choose, so the phase rule and the
// forced act 51 hold for all of them.
void bossact_anglay() { boss_drive({story_acts, std::size(story_acts), choose, anglay_frame, nullptr}); }
void bossact_anglay_ice() { boss_drive({ice_acts, std::size(ice_acts), choose, anglay_frame, nullptr}); }
void bossact_anglay_t() { boss_drive({training_acts, std::size(training_acts), choose, anglay_frame, nullptr}); }
void bossact_anglay_h() { boss_drive({hard_acts, std::size(hard_acts), choose, anglay_frame, nullptr}); }
