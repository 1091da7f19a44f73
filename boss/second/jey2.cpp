// Jey in the second year: blast marks scattered round the player, in rings,
// sweeps, crosses and lines, a rain of marks round the field, flank shots, and
// the first year's scripted blasts.
#include "boss/second/jey2.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/jey.h"
#include "boss/move_steps.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "enemy/enemy_act.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

constexpr int MARK_SE = 1;
constexpr int FLANK_SE = 25;
constexpr int MARKS_SE = 55;
constexpr int EVENT_ACT = 200;
constexpr double RING_STEP = TWO_PI / 15;

// The kind draw of a mark: 0 or 1 over kind 21.
int kind_draw() { return random_int(1); }

// A blast mark of kind 21 + k, drawn turned.
int lay(int k, double x, double y, double ang, int behaviour, double spd = 0) {
    const int j = barrage_add_se(21 + k, x, y, ang, 0, spd, 0, 0, behaviour, 2, 5, 0.5, MARK_SE);
    if (j >= 0) slot(j).turned = 1;
    return j;
}

double random_angle() { return random_int(10000) * TWO_PI / 10000 - PI; }

void end_by_t(int t, int next, int end) {
    if (t != end) return;
    boss.spd = 0;
    boss_end_act(next);
}

void drift_at_40() {
    for (Bullet& b : current_barrage().bullet) {
        if (b.cnt != 40) continue;
        b.spd = 0.5;
        b.ang = random_angle();
    }
}

void sidestep_at_40() {
    Barrage& g = current_barrage();
    for (int j = 0; j < BARRAGE_BULLETS; ++j) {
        Bullet& b = g.bullet[j];
        if (b.cnt != 40) continue;
        b.spd = 0.8;
        b.ang += j % 2 == 0 ? HALF_PI : -HALF_PI;
    }
}

// A mark beside the player on A: 10 px on the near frames (only the kind
// drawn), else up to `far` px on each axis.
void mark_near_player(double a, bool near, int far, double ang, int behaviour) {
    const int k = kind_draw();
    if (near) {
        lay(k, player.x + 10 * std::cos(a), player.y + 10 * std::sin(a), ang, behaviour);
        return;
    }
    const int d1 = random_int(far);
    const int d2 = random_int(far);
    lay(k, player.x + d2 * std::cos(a), player.y + d1 * std::sin(a), ang, behaviour);
}

void scatter(int next, int end, int behaviour) {
    const int t = pattern_c();
    const double a = random_angle();
    if (t >= 0 && t <= 199 && t % 8 == 0) {
        const double aim = aim_boss();
        mark_near_player(a, t % 60 == 0, 150, aim, behaviour);
        se_request[MARKS_SE] = 1;
    }
    drift_at_40();
    end_by_t(t, next, end);
}

// The flank shot: 64 px beside the boss, mirrored at random on each axis.
void flank_shot(double power) {
    const double g = rand_spread(QUARTER_PI);
    const double aim = aim_boss();
    const double h = boss.ang + g;
    const int sy = rand_sign();
    const int sx = rand_sign();
    const double s = rand_spread(PI / 8);
    barrage_add(20, boss.x + 64 * sx * std::cos(h), boss.y + 64 * sy * std::sin(h), aim + s, 0, 6, power, 1, 1, 0, 5);
    se_request[FLANK_SE] = 1;
}

// Fifteen marks round the boss at radius d, each aimed afresh.
void boss_ring(double d, int behaviour, bool additive) {
    for (int i = 0; i < 15; ++i) {
        const double a = rad_boss_to_player();
        const int k = kind_draw();
        const int j = lay(k, boss.x + d * std::cos(a + i * RING_STEP), boss.y + d * std::sin(a + i * RING_STEP),
                          i * RING_STEP, behaviour);
        if (additive && j >= 0) slot(j).additive = 1;
    }
}

void sweep(int next, int end, int period, int run, int behaviour) {
    const int t = pattern_c();
    const int m = t % period;
    if (t >= 0 && t <= 299 && m < run) {
        aim_boss();
        const double th = t * PI / 30 - t / period;
        const double r = 40 * m - 200;
        const int k = kind_draw();
        lay(k, player.x + r * std::cos(th), player.y + r * std::sin(th), th, behaviour);
        se_request[MARKS_SE] = 1;
    }
    sidestep_at_40();
    end_by_t(t, next, end);
}

void burst(int next, int end, int n, int behaviour) {
    const int t = pattern_c();
    if (t >= 0 && t < 300 && t % 60 == 0) {
        aim_boss();
        for (int j = -n; j <= n - 1; ++j) {
            const double a1 = random_angle();
            const double a2 = random_angle();
            const double a3 = random_angle();
            const int k = kind_draw();
            lay(k, player.x + 40 * j * std::cos(a3), player.y + 40 * j * std::sin(a2), a1, behaviour);
        }
        se_request[MARKS_SE] = 1;
        // A ring that closes on the player.
        for (int i = 0; i < 15; ++i) {
            const int k = kind_draw();
            const int j = lay(k, player.x + 200 * std::cos(i * RING_STEP), player.y + 200 * std::sin(i * RING_STEP),
                              i * RING_STEP, behaviour, 0.5);
            if (j >= 0) slot(j).ang = std::atan2(player.y - slot(j).y, player.x - slot(j).x);
        }
    }
    end_by_t(t, next, end);
}

void lines(int next, int end, const double* turns, int count, int behaviour) {
    const int t = pattern_c();
    const bool hard = gl.mode == 2;
    const int m = t % (hard ? 60 : 70);
    if (m == 0) aim_boss();
    if (hard) aim_boss();
    if (t >= 0 && t <= 299 && m < 10) {
        const double r = 60 * m + 50;
        const double ang = t * t;
        for (int i = 0; i < count; ++i) {
            const double u = boss.ang + turns[i];
            const int k = kind_draw();
            lay(k, boss.x + r * std::cos(u), boss.y + r * std::sin(u), ang, behaviour);
        }
        se_request[MARKS_SE] = 1;
    }
    sidestep_at_40();
    end_by_t(t, next, end);
}

void rain(int next, int end, int behaviour) {
    const int t = pattern_c();
    const int q = t < 200 ? 40 : 2;
    if (t >= 0 && t < 350 && t % q == 0) {
        aim_boss();
        const double phi = t < 200 ? static_cast<double>(t * t) : rand_spread(PI);
        const int k = kind_draw();
        lay(k, boss.x + 320 * std::cos(phi), boss.y + 160 * std::sin(phi), 0, behaviour);
        const int s1 = rand_sign();
        const int s2 = rand_sign();
        const int k2 = kind_draw();
        const double ys = rand_spread(30);
        const double xs = rand_spread(30);
        lay(k2, boss.x + 300 * s2 + xs, boss.y + 156 * s1 + ys, 0, behaviour);
        se_request[MARKS_SE] = 1;
    }
    if (t >= 0 && t < 300 && t % 5 == 0) {
        const double psi = t * PI / 32;
        const double r = 350 - t;
        aim_boss();
        const int k = kind_draw();
        lay(k, boss.x + r * std::cos(psi), boss.y + r * std::sin(psi), 0, behaviour);
        se_request[MARKS_SE] = 1;
    }
    end_by_t(t, next, end);
}

}  // namespace

void jey2_big_shot(int next, int) {
    const int t = pattern_c();
    if (t >= 0 && t <= 199 && t % 60 == 0) {
        const double a = aim_boss();
        barrage_add_scaled(20, boss.x + 96 * std::cos(a), boss.y + 96 * std::sin(a), a, 0, 7, 3, 1, 2001, 2, 350, 3);
        se_request[FLANK_SE] = 1;
    }
    end_by_t(t, next, 450);
}

void jey2_mark_scatter(int next, int end) { scatter(next, end, 3); }
void jey2_mark_scatter18(int next, int end) { scatter(next, end, 2002); }

void jey2_flank_spread(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t <= 199 && t % 7 == 0) flank_shot(10);
    end_by_t(t, next, end);
}

void jey2_flank_spread18(int next, int end) {
    const int t = pattern_c();
    const double a = random_angle();
    if (t >= 0 && t < 200) {
        if (t % 12 == 0) flank_shot(5);
        if (t % 20 == 0) {
            const double aim = aim_boss();
            const bool near = t == 100;
            mark_near_player(a, near, 200, near ? rad_boss_to_player() : aim, 2003);
            se_request[MARKS_SE] = 1;
        }
    }
    end_by_t(t, next, end);
}

void jey2_mark_ring(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t <= 299 && t % 20 == 0) {
        double d = dist_player_boss() + rand_spread(150);
        if (t % 80 == 0) d = dist_player_boss();
        boss_ring(d, 2, false);
    }
    end_by_t(t, next, end);
}

void jey2_mark_ring18(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 250 && t % 10 == 0) {
        boss_ring(t, 2004, true);
        if (t % 80 == 0) boss_ring(dist_player_boss(), 2004, false);
    }
    if (t >= 0 && t < 300 && t % 15 == 0) {
        const double s = t * TWO_PI / 150;
        aim_boss();
        for (int k = 0; k < 3; ++k) {
            const double u = rad_boss_to_player() + s + k * TWO_PI / 3;
            barrage_add_scaled(20, boss.x + 64 * std::cos(u), boss.y + 64 * std::sin(u), u, 0, 6, 10, 1, 1, 0, 5, 0.5);
        }
        se_request[FLANK_SE] = 1;
    }
    end_by_t(t, next, end);
}

void jey2_mark_sweep(int next, int end) { sweep(next, end, 45, 10, 2); }
void jey2_mark_sweep18(int next, int end) { sweep(next, end, 60, boss.phase2 == 1 ? 60 : 20, 2005); }

void jey2_mark_burst(int next, int end) { burst(next, end, gl.mode + 4, 2); }
void jey2_mark_burst18(int next, int end) { burst(next, end, boss.phase2 + 3, 2006); }

void jey2_mark_cross(int next, int end) {
    const int t = pattern_c();
    const int k = boss.phase2 >= 1 ? 10 : 5;
    Barrage& g = current_barrage();
    if (t >= 0 && t <= 299 && t % 95 < k) {
        aim_boss();
        // The centre is kept across the frames of one volley.
        if (t % 95 == 0) {
            g.ang = player.x;
            g.work[0].d = player.y;
        }
        for (int d = -240; d <= 160; d += 80) {
            for (int i = 0; i < 4; ++i) {
                const int r = random_int(10000);
                const double th = i * HALF_PI + t * PI / 100 + t / 95;
                const int w = random_int(1);
                const int j = barrage_add_se(21 + w, g.ang + d * std::cos(th), g.work[0].d + d * std::sin(th),
                                             r * TWO_PI / 10000 - PI, 0, 0, 0, 0, 2007, 2, 100, 0.5, MARK_SE);
                if (j >= 0) slot(j).turned = 1;
            }
        }
        se_request[MARKS_SE] = 1;
    }
    end_by_t(t, next, end);
}

void jey2_mark_lines(int next, int end) {
    static constexpr double turns[] = {THIRD_PI, -THIRD_PI, 0};
    lines(next, end, turns, 3, 3);
}
void jey2_mark_lines18(int next, int end) {
    static constexpr double turns[] = {THIRD_PI, -THIRD_PI, SIXTH_PI, -SIXTH_PI, 0};
    lines(next, end, turns, 5, 2008);
}

void jey2_mark_rain(int next, int end) { rain(next, end, 3); }
void jey2_mark_rain18(int next, int end) { rain(next, end, 2009); }

// ---------------------------------------------------------------- drivers

namespace {

template <int W, int E, barrage_fn Fn>
void sched() {
    boss_schedule(W, E, 0, Fn, 70, 0);
}

void approach_to_36() {
    boss_approach(36, 80);
    boss_pose_move(2, 72);
}
void late_blast() {
    if (boss.cnt > 100) jey_blast();
}

#define JEY2_FIRST(lines, scatter, ring, sweep, burst, rain)                                                           \
    {1, 0, 0, 0, move_approach_oblique<6>}, {6, 0, 0, 0, sched<2, 420, lines>}, {11, 0, 0, 0, sched<2, 300, scatter>}, \
        {31, 0, 0, 0, approach_to_36}, {36, 0, 0, 0, sched<2, 400, ring>}, {41, 0, 0, 0, sched<36, 400, sweep>},       \
        {51, 0, 0, 0, sched<36, 400, burst>}, {81, 0, 0, 0, move_to_center<86>}, {86, 0, 0, 0, sched<36, 500, rain>}
#define JEY2_STORY2                                                                                                    \
    JEY2_FIRST(jey2_mark_lines, jey2_mark_scatter, jey2_mark_ring, jey2_mark_sweep, jey2_mark_burst, jey2_mark_rain)

const BossActRow story_acts[] = {
    JEY2_STORY2,
    {21, 0, 0, 0, move_to_side<26>},
    {26, 0, 0, 0, sched<2, 250, jey2_flank_spread>},
    {101, 36, 250, 50, late_blast},
    {EVENT_ACT, 36, 250, 50, jey_blast_event},
};
const BossActRow stage18_acts[] = {
    JEY2_FIRST(jey2_mark_lines18, jey2_mark_scatter18, jey2_mark_ring18, jey2_mark_sweep18, jey2_mark_burst18,
               jey2_mark_rain18),
    {21, 0, 0, 0, move_to_side<26>},
    {26, 0, 0, 0, sched<2, 250, jey2_flank_spread18>},
    {61, 0, 0, 0, move_to_side<66>},
    {66, 0, 0, 0, sched<2, 250, jey2_mark_cross>},
    {71, 0, 0, 0, move_to_side<76>},
    {76, 0, 0, 0, sched<2, 300, jey2_big_shot>},
    {101, 36, 250, 50, late_blast},
};
const BossActRow training_acts[] = {JEY2_STORY2};
#undef JEY2_STORY2
#undef JEY2_FIRST

template <int Driver>
void choose() {
    const int r = boss_choice_start();
    if (Driver == 1 && boss.phase2 == 0 && boss.hp < boss.hp_max * 0.5) boss.phase2 = 1;
    boss.act = jey2_choice_act(Driver, r, boss_stuck_or_off());
    boss.cnt = 1;
}

}  // namespace

int jey2_choice_act(int driver, int r, int rec) {
    static constexpr int bands[3][10] = {
        {1, 11, 21, 31, 41, 51, 51, 1, 81, 81},
        {1, 11, 21, 31, 41, 51, 61, 71, 81, 81},
        {1, 11, 11, 31, 41, 51, 51, 1, 81, 81},
    };
    const int v = driver < 0 || driver > 2 ? 0 : driver;
    int act = rec;
    if (rec == 0) {
        act = bands[v][boss_roll_band(r)];
        if (boss.act_count > 10) {
            act = v == 2 ? 81 : 101;
            boss.act_count = 0;
        }
    }
    if (v == 0 && boss.form == 1) {
        if (boss.hp < 2) {
            battle.special = 1;
            act = EVENT_ACT;
        }
        if (player.hp < player.hp_max / 3 && boss.hp < boss.hp_max * 3 / 5) act = EVENT_ACT;
    }
    return act;
}

void bossact_jey2() { boss_drive({story_acts, std::size(story_acts), choose<0>, jey_frame, nullptr}); }
void bossact_jey18() { boss_drive({stage18_acts, std::size(stage18_acts), choose<1>, jey_frame, nullptr}); }
void bossact_jey2_t() { boss_drive({training_acts, std::size(training_acts), choose<2>, jey_frame, nullptr}); }
