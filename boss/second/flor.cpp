// Flor: chevrons, a fan spray, shots while she circles the player unseen,
// scissor sweeps, chevron rings and a rush.
#include "boss/second/flor.h"

#include "action/geometry.h"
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
#include "shell/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int CLOAK_HALF = 200;
constexpr int CLOAK_FULL = 255;
constexpr int CUT = 600;
constexpr int RUSH_SE = 90;

void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

// In the training modes the new bullet starts unseen.
void hide(int k) {
    if (k >= 0 && gl.mode != 0) slot(k).fade = 255;
}

// Additive in story, unseen in the training modes.
void story_additive_else_hidden(int k) {
    if (k < 0) return;
    if (gl.mode == 0) {
        slot(k).additive = 1;
    } else {
        slot(k).fade = 255;
    }
}

double chevron_x(double a, int j, double s, double b) { return boss.x - j * s * std::cos(a + HALF_PI + std::abs(j) * b); }
double chevron_y(double a, int j, double s, double b) { return boss.y - j * s * std::sin(a + HALF_PI + std::abs(j) * b); }

void chevrons(bool training, int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 150 && t % 20 == 0) {
        const double a = aim_boss();
        const double b = !training || t % 40 < 20 ? PI / 32 : -PI / 32;
        for (int j = -7; j <= 6; ++j) {
            const int k = barrage_add_scaled(20, chevron_x(a, j, 25, b), chevron_y(a, j, 25, b), a, 0, 5, 10, 2, 1, 1, 10, 0.75);
            if (training) hide(k);
        }
    }
    end_on(boss.cnt, next, end);
}

}  // namespace

void flor_chevrons(int next, int end) { chevrons(false, next, end); }
void flor_chevrons_t(int next, int end) { chevrons(true, next, end); }

void flor_fan_spray(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    if (t == 0) g.ang = rad_boss_to_player();
    if (t >= 0 && t < 180 && t % 2 == 0) {
        const double a = aim_boss();
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        const double u = HALF_PI - t * PI / 180;
        const double v = r1 * (PI / 6) / 10000 - PI / 12 + u;
        story_additive_else_hidden(barrage_add(1, boss.x + 10 * std::cos(a + v), boss.y + 10 * std::sin(a + v), a + v, 0,
                                               r2 * 4.0 / 10000 - 2 + 3, 10, 2, 0, 0, 10));
        if (t % 4 == 2) {
            for (double s : {4.0, 3.0, 2.0}) {
                hide(barrage_add(1, boss.x + 10 * std::cos(a + u), boss.y + 10 * std::sin(a + u), g.ang + u, 0, s, 10, 4, 0, 0, 10));
            }
            if (gl.mode != 0) {
                for (double s : {4.0, 3.0, 2.0}) {
                    hide(barrage_add(1, boss.x + 10 * std::cos(a - u), boss.y + 10 * std::sin(a - u), g.ang - u, 0, s, 10, 4, 0, 0,
                                     10));
                }
            }
        }
    }
    end_on(boss.cnt, next, end);
}

void flor_orbit_shots(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t < 320) {
        const int e = t % 80;
        if ((boss.phase2 == 1 ? e < 8 : e < 6) && t % 2 == 0) {
            const double a = aim_boss();
            const double m = a + t * PI / 4;
            hide(barrage_add_scaled(20, boss.x + 64 * std::cos(m), boss.y + 64 * std::sin(m), a, 0, 5, 15, 0, 0, 0, 100, 3));
        }
        if (e == 0) {
            boss.spd = rand_spread(1) + 4;
            boss.summon = t % 160 < 80 ? -1 : 1;
        }
        boss.cloak = (4 < e && e <= 70) || t >= 300 ? CLOAK_FULL : CLOAK_HALF;
        const double a = rad_boss_to_player();
        const double d = dist_player_boss();
        boss.move_ang = a + boss.summon * (d > 160 ? PI / 3 : HALF_PI);
        boss.ang = a;
        if (d < 70) boss.move_ang = a + PI;
    }
    if (t == 320) boss.spd = 0;
    boss_move();
    if (t == end) {
        boss_end_act(next);
        boss.summon = 0;
    }
}

void flor_scissors(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    const double size = boss.phase2 == 1 ? 0.7 : 0.5;
    if (t >= 0 && t < 180) {
        const double a = aim_boss();
        const int k = t % 36;
        if (k == 0) g.ang = a;
        const int w = t % 18;
        const double q = (t % 2 == 0 ? 5 : 4) - (t % 30) * 0.1;
        if (k < 18) {
            story_additive_else_hidden(
                barrage_add_scaled(12, boss.x, boss.y, g.ang - QUARTER_PI + w * PI / 20, 0, q, 8, t % 2, 0, 1, 16, size));
        } else if (t % 2 == 0 || gl.mode != 0) {
            story_additive_else_hidden(
                barrage_add_scaled(12, boss.x, boss.y, g.ang + QUARTER_PI - w * PI / 20, 0, q, 8, t % 2, 0, 1, 16, 0.6));
        }
    }
    end_on(boss.cnt, next, end);
}

void flor_chevron_ring(int next, int end) {
    const int t = pattern_c();
    const int period = gl.mode == 2 ? 30 : gl.mode == 1 ? 25 : 20;
    const int n = gl.mode == 2 ? 16 : gl.mode == 1 ? 14 : 12;
    if (t >= 0 && t < 150 && t % period == 0) {
        const double a = aim_boss();
        for (int i = 0; i < n; ++i) {
            const double c = a + i * TWO_PI / n;
            for (int j = -5; j <= 4; ++j) {
                hide(barrage_add(4, chevron_x(c, j, 30, PI / 32), chevron_y(c, j, 30, PI / 32), c, 0, 3, 10, std::abs(j), 0, 1, 10));
            }
        }
    }
    end_on(boss.cnt, next, end);
}

void flor_chevron_burst(int, int) {
    const int t = pattern_c();
    if (t >= 0 && t <= 149 && t % (gl.mode == 2 ? 50 : 60) == 0) {
        const double a = aim_boss();
        for (int i = 0; i < 8; ++i) {
            const double c = a + i * PI / 4;
            for (int j = -7; j <= 6; ++j) {
                hide(barrage_add(4, chevron_x(c, j, 25, PI / 32), chevron_y(c, j, 25, PI / 32), a, 0, 5, 10, std::abs(j), 0, 1, 10));
            }
        }
    }
}

void flor_chevron_spin(int, int) {
    const int t = pattern_c();
    if (t >= 0 && t <= 299 && t % 20 == 0) {
        const double a = aim_boss();
        // The turn is added to the pixel position too: the rings walk as they turn.
        const double c = t * PI / 75;
        for (int i = 0; i < 8; ++i) {
            for (int j = -7; j <= 6; ++j) {
                const double e = a + HALF_PI + std::abs(j) * PI / 32 + i * PI / 4;
                hide(barrage_add(4, boss.x - j * 25 * std::cos(e) + c, boss.y - j * 25 * std::sin(e) + c, e + c, 0, 3.5, 10,
                                 std::abs(j), 0, 1, 10));
            }
        }
    }
}

// ---------------------------------------------------------------- drivers

void flor_act_negative(int act) {
    if (act != -2) {
        boss_act_negative(act);
        return;
    }
    // Her flinch: she stands shown in full for 20 frames.
    if (boss.cnt > 20) {
        boss.act = 0;
        boss.spd = 0;
        boss.cnt = 1;
    }
    boss_move();
    boss.cloak = 0;
}

int flor_choice_act(int mode, int r) {
    if (boss.phase2 == 0 && boss.hp < (mode == 0 ? boss.hp_max / 3 : boss.hp_max / 2.5)) {
        boss.phase2 = 1;
        if (mode == 1) boss.act_count = 6;
        if (mode == 2) boss.act_count = 5;
    }
    static constexpr int bands[2][10] = {
        {1, 1, 11, 21, 21, 31, 31, 41, 51, 51},
        {1, 1, 11, 21, 21, 31, 31, 41, 41, 51},
    };
    int act = boss_stuck_or_off();
    if (act == 0) act = bands[mode == 0 ? 0 : 1][boss_roll_band(r)];
    if (boss.act_count > 6) {
        static constexpr int forced[3][2] = {{41, 41}, {51, 61}, {61, 71}};
        act = forced[mode][boss.phase2 == 1 ? 1 : 0];
        boss.act_count = 0;
    }
    return act;
}

namespace {

template <int Mode>
void choose() {
    boss.cloak = std::max(boss.cloak, CLOAK_HALF);
    const int r = boss_choice_start();
    boss.act = flor_choice_act(Mode, r);
    boss.cnt = 1;
}

template <barrage_fn F, int Windup, int End, int Delay, int Extra>
void attack() {
    boss_schedule(Windup, End, 0, F, Delay, Extra);
}

void rush() {
    if (boss.cnt == 40) se_request[RUSH_SE] = 1;
    boss_rush(3, 0, 35);
    boss_pose_move_n(40, 8);
}

// The moves raise the cloak: by 1 a frame, by 2 on the quick ones.
template <int Next, int Limit, int PoseStop>
void oblique() {
    boss.cloak += 1;
    boss_approach_oblique(Next, Limit);
    boss_pose_move(2, PoseStop);
}
template <int Next, int Limit, int PoseStop>
void approach() {
    boss.cloak += 1;
    boss_approach(Next, Limit);
    boss_pose_move(2, PoseStop);
}
template <int Next>
void center() {
    boss.cloak += 2;
    boss_to_center(Next);
    boss_pose_move_n(2, 8);
}
void side_to_66() {
    boss.cloak += 2;
    boss_to_side(66);
    boss_pose_move_n(2, 8);
}
void wander_to_56() {
    boss.cloak += 1;
    boss_wander_n(2, 56);
    boss_pose_move_n(60, 8);
}

#define FLOR_COMMON                                                                                             \
    {1, 0, 0, 0, oblique<6, 150, 142>}, {11, 0, 0, 0, oblique<16, 200, 192>}, {21, 0, 0, 0, approach<26, 200, 192>}, \
        {31, 0, 0, 0, approach<36, 220, 212>}, {41, 0, 0, 0, center<46>}, {51, 0, 0, 0, wander_to_56},              \
        {16, 0, 0, 0, attack<flor_fan_spray, 2, 300, 50, 0>}, {26, 0, 0, 0, attack<flor_orbit_shots, 2, 400, 70, 0>},  \
        {36, 0, 0, 0, attack<flor_scissors, 40, 350, 0, 0>}, {46, 0, 0, 0, attack<flor_chevron_ring, 2, 250, 70, 0>}, \
        {56, 0, 0, 2, rush}

const BossActRow story_acts[] = {
    FLOR_COMMON,
    {6, 0, 0, 0, attack<flor_chevrons, 2, 230, 30, 30>},
};

const BossActRow training_acts[] = {
    FLOR_COMMON,
    {6, 0, 0, 0, attack<flor_chevrons_t, 2, 230, 30, 30>},
    {61, 0, 0, 0, side_to_66},
    {66, 0, 0, 0, attack<flor_chevron_burst, 2, 220, 70, 0>},
};

const BossActRow hard_acts[] = {
    FLOR_COMMON,
    {6, 0, 0, 0, attack<flor_chevrons_t, 2, 230, 30, 30>},
    {61, 0, 0, 0, side_to_66},
    {66, 0, 0, 0, attack<flor_chevron_burst, 2, 220, 70, 0>},
    {71, 0, 0, 0, center<76>},
    {76, 0, 0, 0, attack<flor_chevron_spin, 2, 400, 70, 0>},
};

#undef FLOR_COMMON

// The skeleton with Flor's own recovery acts and the cloak: raised while she
// enters, eased back to half early in an act, never drawn at 0 HP.
void flor_drive(const BossActRow* rows, size_t count, void (*choose_act)()) {
    if (boss.state == 1) {
        boss_enter();
        if (boss.cloak < CLOAK_HALF) boss.cloak += 1;
    }
    if (boss.state == 2) {
        boss_update();
        if (boss.cnt < 55 && boss.cloak > CLOAK_HALF) boss.cloak -= 1;
        if (boss.act == 0) {
            choose_act();
        } else if (boss.act < 0) {
            flor_act_negative(boss.act);
        } else {
            boss_run_row(boss_find_row(rows, count, boss.act));
        }
        barrage_move();
        if (boss.cnt == CUT) {
            boss.act = 0;
            current_barrage().end = 1;
        }
    }
    boss.cloak = boss.hp <= 0 ? 0 : std::clamp(boss.cloak, 0, CLOAK_FULL);
    flor_frame();
    boss.cnt += 1;
}

}  // namespace

void bossact_flor() { flor_drive(story_acts, std::size(story_acts), choose<0>); }
void bossact_flor_t() { flor_drive(training_acts, std::size(training_acts), choose<1>); }
void bossact_flor_h() { flor_drive(hard_acts, std::size(hard_acts), choose<2>); }
