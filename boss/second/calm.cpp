// Calm: lance pairs that erase the player's shots, spinning lines and rings,
// flowers, and a wind that blows the player and the earlier barrages along.
#include "boss/second/calm.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/anglay.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// Drives one boss from three act tables, one for each entry point at the bottom. A choice act
// rolls the next act, a move act walks her into place and hands on to an attack act, and that act
// schedules one of the patterns here. A pattern fires by pattern_c(), the frame of its own
// barrage, and finishes its act itself by setting the next act and the counter. Most patterns end
// on boss.cnt instead of pattern_c(), so the two clocks must be kept apart. Angles that have to
// last a whole pattern are stored in the barrage at its frame 0.
constexpr int FINISH_ACT = 200;
constexpr int FINISH_OPEN = 50;
constexpr int LONG_FIGHT = 14400;
constexpr int LANCE_SE = 59;

double lance_scale() { return boss.phase2 == 1 ? 0.9 : 0.7; }

// A negative k means that no bullet was added, so there is nothing to mark and slot must not be
// asked for it.
void lance_marks(int k, bool second, bool turned) {
    if (k < 0) return;
    Bullet& b = slot(k);
    b.additive = 1;
    if (second) b.hit_state = 2;
    if (turned) {
        b.draw_ang = -PI;
        b.turned = 1;
    }
}

// Two lances, the second 1 px to the right and already grazed.
void lance_pair(double x, double y, double a, double v, int behaviour, double s, bool turned = false) {
    // Each lance is marked from its own result, so if one add fails the other still gets the right
    // marks.
    lance_marks(barrage_add_se(20, x, y, a, 0, v, 2, 0, behaviour, 2, 8, s, -1), false, turned);
    lance_marks(barrage_add_se(20, x + 1, y, a, 0, v, 2, 0, behaviour, 2, 8, s, -1), true, turned);
}

// The spin set here is what a later wind triples, from 3 to 9, on bullets that are still flying.
void spun(int k, bool additive) {
    if (k < 0) return;
    if (additive) slot(k).additive = 1;
    slot(k).spin = 3;
}

// The end with boss.cnt left at c (0 becomes 1 by the frame's count-up).
void end_to(int next, int c) {
    // boss_end_act runs first, so c is what stays in the counter whatever that call writes there.
    boss_end_act(next);
    boss.cnt = c;
}

// The test comes before the step, so a speed can finish up to 0.04 under the floor. Falling from 4
// to 1 takes about 75 calls, from 6 to 1 about 125.
void slow_all(double floor) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.spd > floor) b.spd -= 0.04;
    }
}

// Half the time the act after a ring or a flower is the move to act 61.
void coin_end(int next) {
    // Act, counter and barrage end are written directly here. The counter is left at 0 so that the
    // count-up starts the next act at 1, the value hard_coin tests for.
    const int coin = random_int(1);
    boss.act = coin == 1 ? 61 : next;
    boss.cnt = 0;
    current_barrage().end = 1;
}

// Circles the player in a zigzag while firing lance pairs, then stands still until the end. Unlike
// most patterns here, it compares end with the barrage's frame and not with boss.cnt.
void lance_dash(double v, int next, int end) {
    const int t = pattern_c();
    const double a = aim_boss();
    if (t >= 0 && t < 200) {
        if (t % (gl.mode != 0 ? 40 : 50) == 0) {
            // At t = 50, 100 and 150 this comes to a quarter, a half and three quarters of a turn,
            // so the pairs start from four sides of her. With the period of 40 it is always a
            // whole number of turns, and the pairs start on the line to the player.
            const double u = t * PI / 4;
            lance_pair(boss.x + 64 * std::cos(a + u), boss.y + 64 * std::sin(a + u), a, v, 3, lance_scale());
            se_request[LANCE_SE] = 1;
        }
        boss.spd = 2;
        // For t 0 to 49 the half turn in o makes her back off, first at a + 240 degrees, then at a
        // + 120. For t 50 to 99 she closes in at a + 60, then a - 60. Nearer than 70 px she backs
        // straight away whatever the phase.
        const int m = t % 50 < 25 ? 1 : -1;
        const int o = t % 100 < 50 ? 1 : 0;
        boss.move_ang = a + m * PI / 3 + o * PI;
        if (dist_player_boss() < 70) boss.move_ang = a + PI;
    }
    // boss_move still runs on each frame after this, so without the zero speed she would drift on
    // until the end.
    if (t == 200) boss.spd = 0;
    boss_move();
    if (t == end) end_to(next, 1);
}

// The near wind starts on her side and blows toward the other half of the screen. The far one
// starts at the opposite side and blows toward hers: with her at x 200 it comes from x 560 and
// heads left.
void wind(bool far, int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) {
        g.ang = (boss.x < 320) != far ? 0 : PI;
        const int r = random_int(10000);
        // One tilt between -PI/8 and PI/8 is drawn per wind and kept in the barrage, so the gusts
        // and the pushed bullets share a single direction A.
        g.work[0].d = r * QUARTER_PI / 10000 - PI / 8;
    }
    const double A = g.ang + g.work[0].d;
    const double s = boss.phase2 == 1 ? 1.1 : 0.9;
    if (t >= 0 && t <= 399) {
        boss.ang = player.x - boss.x > 0 ? 0 : PI;
        // The three draws are separate statements because C++ does not fix the order in which call
        // arguments are evaluated, and the random sequence would depend on it.
        const double d = rand_spread(400);
        const double k = rand_spread(0.5) + 1;
        const double v = rand_spread(1) + 15;
        const double X = !far ? boss.x : boss.x >= 320 ? 80 : 560;
        // The start point lies 200 px upwind, measured in x alone, and is then shifted by d at
        // right angles to the wind.
        barrage_add_se(10, X - d * std::cos(A + HALF_PI) + 200 * std::cos(A + PI), boss.y - d * std::sin(A + HALF_PI), A, 0, v, 0,
                       3, 1, 3, 16, k, -1);
        if (t >= 100 && t % 10 == 0) {
            lance_pair(boss.x, boss.y, boss.ang, 6, 3, s);
            if (t % 100 == 0) se_request[LANCE_SE] = 1;
            if (gl.mode != 0) {
                lance_pair(boss.x, boss.y, boss.ang + HALF_PI, 6, 3, s);
                lance_pair(boss.x, boss.y, boss.ang - HALF_PI, 6, 3, s);
            }
        }
        // The exact comparison with PI works because g.ang was assigned that very constant and the
        // tilt is kept apart from it.
        if (t == 1) haze_dir = g.ang == PI ? -1 : 0;
    }
    // The push ends at t 99, just before her own lances begin at t 100. Over its 69 frames a
    // bullet gains about 4.8 in speed.
    if (t >= 31 && t <= 99) {
        for (int n = 0; n < BARRAGE_COUNT; ++n) {
            // Her own barrage is left out, otherwise the gusts themselves would be sped up.
            if (n == boss.barrage || barrage[n].flag != 1) continue;
            for (Bullet& b : barrage[n].bullet) {
                // The far wind spares behaviour 3, which includes the lances left over from a
                // lance dash.
                if (b.active != 1 || (far && b.behaviour == 3)) continue;
                b.ang = A;
                // A bullet flying backwards would move against its new angle, so its speed is made
                // positive before the push.
                if (b.spd < 0) b.spd = -b.spd;
                b.spd += 0.07;
                // Tripled on a single frame, since doing it throughout the push would multiply the
                // spin 69 times over.
                if (t == 31) b.spin *= 3;
            }
        }
    }
    if (boss.cnt == end) end_to(next, far ? 0 : 1);
}

}  // namespace

void calm_line_sweep(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) g.ang = aim_boss();
    const int period = gl.mode == 1 ? 10 : gl.mode == 2 ? 8 : 5;
    if (t >= 0 && t < 200 && t % period == 0) {
        const int c = (t / period) % 7;
        // The heading turns away from the first aim by 12 degrees per 5 frames, a full turn in
        // 150, while the row of five is laid square to the player's present direction.
        const double h = t * PI / 75 + g.ang;
        const double a = rad_boss_to_player();
        for (int j = -2; j <= 2; ++j) {
            const double x = boss.x - j * 60 * std::cos(a + HALF_PI), y = boss.y - j * 60 * std::sin(a + HALF_PI);
            // The speeds run 3, 4, 5, 4, 3 along the row, so it bends into an arrowhead as it
            // flies.
            const double v = 5 - std::abs(j);
            if (gl.mode == 0) {
                barrage_add_scaled(22, x, y, h, 0, v, 10, c, 0, 1, 800, 1);
            } else {
                spun(barrage_add_scaled(22, x, y, h, 0, v, 10, c, 5, 1, 800, 1.2), false);
            }
        }
    }
    if (boss.cnt == end) end_to(next, 1);
}

void calm_lance_dash(int next, int end) { lance_dash(6, next, end); }
void calm_lance_dash_slow(int next, int end) { lance_dash(1, next, end); }

void calm_fan_sweep(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) g.ang = aim_boss();
    if (t >= 0 && t < 300 && t % 10 == 0) {
        const double h = t * PI / 75 + g.ang;
        // t is a multiple of 10 here, so t / 5 is even and the colours run 0, 2, 4, 6, 1, 3, 5
        // before repeating.
        const int c = (t / 5) % 7;
        // With s at -1 the half circle of start points lies on her far side from the player.
        const int s = gl.mode == 1 ? -1 : 1;
        const double a = rad_boss_to_player();
        for (int i = -2; i <= 2; ++i) {
            const double e = a + i * PI / 4;
            spun(barrage_add_scaled(21, boss.x + s * 60 * std::cos(e), boss.y + s * 60 * std::sin(e), h, 0, 4, 10, c, 0, 1, 800,
                                    1.2),
                 true);
        }
        // Covers the same five points as the loop above in reverse order, so each point sends out
        // a slow and a fast bullet.
        for (int i = -2; i <= 2; ++i) {
            const double e = a - i * PI / 4;
            spun(barrage_add_scaled(21, boss.x + s * 60 * std::cos(e), boss.y + s * 60 * std::sin(e), h, 0, 6, 10, c, 0, 1, 800,
                                    1.2),
                 false);
        }
    }
    // Stays outside the firing test so that bullets go on slowing after the last volley at t 290.
    slow_all(gl.mode == 1 ? 1 : 0.6);
    if (boss.cnt == end) end_to(next, 0);
}

void calm_ring_spin(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) g.ang = rad_boss_to_player();
    if (t >= 0 && t < 360 && t % 3 == 0) {
        aim_boss();
        const int n = gl.mode == 1 ? 6 : 8;
        for (int i = 0; i < n; ++i) {
            // The integer division holds the angle for 15 frames, giving five rings in colours 0
            // to 4 along the same lines before the next step of PI/7. The start point is opposite
            // the heading, so bullets first cross her position.
            const double m = i * TWO_PI / n + g.ang + (t / 15) * PI / 7;
            spun(barrage_add(22, boss.x - 60 * std::cos(m), boss.y - 60 * std::sin(m), m, 0, 2, 10, (t % 15) / 3, 4, 0, 800), true);
        }
    }
    if (boss.cnt == end) coin_end(next);
}

void calm_lance_fan(int next, int end) {
    const int t = pattern_c();
    if (t == 0) aim_boss();
    if (t >= 0 && t < 120 && t % 20 == 0) {
        // Six pairs go out 37.5 degrees apart, from 90 degrees on one side of the player to 97.5
        // on the other. The aim is taken again for each, so the fan follows the player.
        const double f = rad_boss_to_player() - HALF_PI + t * (PI / 8) / 12;
        lance_pair(boss.x + 30 * std::cos(f), boss.y + 30 * std::sin(f), f, 1.4, 2, lance_scale(), true);
        se_request[LANCE_SE] = 1;
    }
    if (boss.cnt == end) end_to(next, 0);
}

void calm_wind(int next, int end) { wind(false, next, end); }
void calm_wind_far(int next, int end) { wind(true, next, end); }

void calm_flower(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 220 && t % 50 == 0) {
        const double m = aim_boss();
        const int k = gl.mode == 2 ? 6 : 4;
        // Five volleys of 8, 16, 24, 32 and 40 petals. A petal is a half circle of k + 1 bullets
        // sharing one heading, so it keeps its shape in flight. The last volley adds 200 bullets,
        // or 280 in mode 2.
        const int n = (t / 50) * 8 + 8;
        for (int i = 0; i <= k; ++i) {
            const double o = i * PI / k - HALF_PI;
            for (int j = 0; j < n; ++j) {
                const double q = j * TWO_PI / n;
                spun(barrage_add(21, boss.x - 120 * std::cos(m + q) + 60 * std::cos(m + q + o),
                                 boss.y - 120 * std::sin(m + q) + 60 * std::sin(m + q + o), m + q, 0, 2, 10, t / 40, 0, 0, 800),
                     true);
            }
        }
    }
    if (boss.cnt == end) coin_end(next);
}

void calm_wheel_lances(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) g.ang = rad_boss_to_player();
    if (t >= 0 && t < 420 && t % 3 == 0) {
        aim_boss();
        // Inside the test for multiples of 3, this is reached at t 0 and 300.
        if (t % 100 == 0) se_request[LANCE_SE] = 1;
        const double w = (t / 15) * PI / 7;
        for (int c = 0; c < 10; ++c) {
            const double F = w + c * PI / 5 + g.ang;
            const double x = boss.x - 60 * std::cos(F), y = boss.y - 60 * std::sin(F);
            // Spokes 0 and 5 lie opposite each other and carry the lances; the other eight carry
            // plain bullets.
            if (c != 0 && c != 5) {
                spun(barrage_add_scaled(5, x, y, F, 0, 4, 10, 4, 0, 0, 20, 1.5), true);
                continue;
            }
            const int k = barrage_add_se(20, x, y, F, 0, 5, 2, 0, 3, 2, 8, 0.9, -1);
            if (k >= 0) {
                slot(k).additive = 1;
                slot(k).hit_state = 2;
            }
            if (t < 300) spun(barrage_add_scaled(5, x, y, F, 0, 4, 10, 4, 6, 0, 100, 1.5), true);
        }
    }
    if (boss.cnt == end) end_to(next, 0);
}

// Does not end its act; raising gl.section is what moves things on. The lances are given speed 0
// and otherwise follow the fan of calm_lance_fan.
void calm_finish() {
    const int t = pattern_c();
    const double a = aim_boss();
    boss.gauge = boss.gauge_max;
    if (t >= 0 && t < 120 && t % 20 == 0) {
        const double l = t * (PI / 8) / 12 + a - HALF_PI;
        lance_pair(boss.x + 30 * std::cos(l), boss.y + 30 * std::sin(l), l, 0, 2, 0.9, true);
        se_request[LANCE_SE] = 1;
    }
    if (t == 200) gl.section += 1;
}

// ---------------------------------------------------------------- drivers

int calm_choice_act(int mode, int r) {
    // The switch is one way and comes at 40 percent: with 1000 HP, on the first choice made below
    // 400.
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 2.5) boss.phase2 = 1;
    static constexpr int bands[10] = {1, 1, 21, 81, 81, 31, 31, 41, 51, 91};
    int act = boss_stuck_or_off();
    // Act 61 is missing from the bands, since coin_end is what leads to it. A nonzero answer from
    // boss_stuck_or_off goes before the roll.
    if (act == 0) act = bands[boss_roll_band(r)];
    if (mode == 0) {
        if (boss.hp < 2) act = FINISH_ACT;
        if (boss.hp < boss.hp_max / 5) act = FINISH_ACT;
        if (gl.boss_time > LONG_FIGHT) act = FINISH_ACT;
    }
    return act;
}

namespace {

template <int Mode>
void choose() {
    const int r = boss_choice_start();
    boss.act = calm_choice_act(Mode, r);
    boss.cnt = 1;
}

// Hard training sends half of the moves to act 61 on to act 71 instead.
void hard_coin() {
    // Testing for counter 1 tosses the coin once per move, before the walk is under way. After a
    // ring or flower, acts 61 and 71 thus come up a quarter of the time each.
    if (boss.cnt == 1 && boss.act == 61) {
        const int coin = random_int(1);
        if (coin == 0) boss.act = 71;
    }
}

template <barrage_fn F, int End, int Delay>
void attack() {
    boss_schedule(2, End, 0, F, Delay, 0);
}

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void retreat_to_26() {
    // No next act is passed here, unlike in the other moves, so the row for act 26 depends on what
    // boss_retreat_turned hands over to.
    boss_retreat_turned(1.8);
    boss_pose_move_n(2, 8);
}
template <int Next>
void side_slow() {
    boss_to_side(Next);
    boss_pose_move(60, 172);
}
template <int Next>
void side_quick() {
    boss_to_side(Next);
    boss_pose_move_n(2, 8);
}
template <int Next>
void center_slow() {
    boss_to_center(Next);
    boss_pose_move(60, 172);
}
void wander_to_56() {
    boss_wander_n(2, 56);
    boss_pose_move_n(60, 8);
}

void line_sweep() { boss_schedule(2, 280, 0, calm_line_sweep, 30, 30); }

// Rows shared by the three tables. Each table must add its own rows for 91, 26 and 66, because the
// choice, the retreat and the coin lead to them.
#define CALM_COMMON                                                                                     \
    {1, 0, 0, 0, approach_to_6}, {21, 0, 0, 0, retreat_to_26}, {31, 0, 0, 0, side_slow<36>},               \
        {41, 0, 0, 0, center_slow<46>}, {51, 0, 0, 0, wander_to_56}, {61, 0, 0, 0, side_quick<66>},         \
        {81, 0, 0, 0, side_slow<86>}, {6, 0, 0, 0, line_sweep}, {36, 0, 0, 0, attack<calm_fan_sweep, 350, 0>}, \
        {46, 0, 0, 0, attack<calm_ring_spin, 450, 0>}, {56, 0, 0, 0, attack<calm_lance_fan, 200, 0>},       \
        {86, 0, 0, 0, attack<calm_flower, 410, 0>}, {96, 0, 0, 0, attack<calm_wheel_lances, 410, 0>}

const BossActRow story_acts[] = {
    CALM_COMMON,
    {91, 0, 0, 0, center_slow<96>},
    {26, 0, 0, 0, attack<calm_lance_dash, 280, 70>},
    {66, 0, 0, 0, attack<calm_wind, 420, 80>},
    {FINISH_ACT, 0, 0, FINISH_OPEN, calm_finish},
};

// Needs no row for act 200, which calm_choice_act forces in mode 0 alone.
const BossActRow training_acts[] = {
    CALM_COMMON,
    {91, 0, 0, 0, side_slow<96>},
    {26, 0, 0, 0, attack<calm_lance_dash_slow, 280, 70>},
    {66, 0, 0, 0, attack<calm_wind_far, 420, 80>},
};

const BossActRow hard_acts[] = {
    CALM_COMMON,
    {91, 0, 0, 0, center_slow<96>},
    {26, 0, 0, 0, attack<calm_lance_dash_slow, 280, 70>},
    {66, 0, 0, 0, attack<calm_wind, 420, 80>},
    {71, 0, 0, 0, side_quick<76>},
    {76, 0, 0, 0, attack<calm_wind_far, 420, 80>},
};

#undef CALM_COMMON

}  // namespace

void bossact_calm() { boss_drive({story_acts, std::size(story_acts), choose<0>, calm_frame, nullptr}); }
void bossact_calm_t() { boss_drive({training_acts, std::size(training_acts), choose<1>, calm_frame, nullptr}); }
void bossact_calm_h() { boss_drive({hard_acts, std::size(hard_acts), choose<2>, calm_frame, hard_coin}); }
