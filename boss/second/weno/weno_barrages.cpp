// Weno's bullet barrages: bursting rings, rain and sweeps from her side, fans
// and waves, runners along the edges, drifters, emitters closing in from both
// edges, recoil shots, falling and rising fields, cross spirals and the wind.
#include "boss/second/weno/weno.h"
#include "boss/second/weno/weno_steps.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/pattern_kit.h"
#include "boss/second/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>

namespace {

double px(double a, double r) { return boss.x + r * std::cos(a); }
double py(double a, double r) { return boss.y + r * std::sin(a); }

void unc_add(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce,
             int life, double scale, int se) {
    weno_uncancellable(barrage_add_se(kind, x, y, ang, 0, spd, power, col, behaviour, pierce, life, scale, se));
}

// The aim kept at every hundredth frame of the volleys.
void keep_aim_every_hundred(int c) {
    if (c % 100 == 0) current_barrage().ang = weno_aim();
}

void drifters(int behaviour) {
    const int c = weno_c();
    const int p = gl.mode == 0 ? 4 : 3;
    if (c == 0) weno_order_escorts(7);
    if (c >= 0 && c <= 199 && c % p == 0) {
        boss.ang = weno_aim();
        const int y = random_int(352);
        unc_add(4, boss.x + 50, y, PI, 4, 10, 1, behaviour, 0, 64, 2, 91);
    }
}

void closing_emitters(bool tangent) {
    const int c = weno_c();
    if (c == 0) {
        current_barrage().ang = boss.ang = weno_aim();
        weno_order_escorts(8);
    }
    if (c >= 0 && c <= 299 && c % 2 == 0) {
        double a1 = 0;
        double a2 = 0;
        if (tangent) {
            a1 = std::tan(c * PI / 100);
            a2 = a1 + PI;
        } else {
            a1 = weno_random_angle();
            a2 = weno_random_angle();
        }
        unc_add(4, 2 * c, boss.y, a1, 1, 10, 3, 0, 0, 16, 1, 91);
        unc_add(4, 640 - 2 * c, boss.y, a2, 1, 10, 1, 0, 0, 16, 1, 91);
    }
}

void cross_spiral(bool ghost_variant) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = weno_aim();
        g.work[0].d = weno_random_angle();
        boss.ang = weno_aim();
        weno_order_escorts(10);
    }
    if (c >= 0 && c < 500 && c % 2 == 0) {
        const double f = c * PI / 50 + g.work[0].d;
        const double q[4] = {f, f + PI / 3, f + 2 * PI / 3, f + PI};
        const double a[4] = {f, -(f + PI / 3), f + 2 * PI / 3, -(f + PI)};
        for (int i = 0; i < 4; ++i) {
            const int k = barrage_add_se(4, px(q[i], 40), py(q[i], 40), a[i], 0, 2, 10, 0, ghost_variant ? 2010 : 0, 0,
                                         16, 1, 91);
            if (k < 0) continue;
            if (ghost_variant && weno_ghost_on == 1) {
                slot(k).fade = 255;
            } else {
                slot(k).additive = 1;
            }
        }
    }
}

void edge_runners(double spd, int top, int bottom, bool corners) {
    const int c = weno_c();
    if (c == 0) {
        current_barrage().ang = weno_aim();
        weno_order_escorts(5);
    }
    if (c >= 0 && c <= 299 && c % 50 == 0) {
        boss.ang = weno_aim();
        unc_add(22, 640, 0, PI, spd, 0, 0, top, 2, 16, 1, 91);
        unc_add(22, 640, 352, PI, spd, 0, 1, bottom, 2, 16, 1, 91);
        if (corners && boss.phase2 == 1) {
            unc_add(22, 0, 0, 0, 2, 0, 0, 2205, 2, 16, 1, 91);
            unc_add(22, 0, 352, 0, 2, 0, 1, 2305, 2, 16, 1, 91);
        }
    }
}

// The wind shots of the volleys while the wind chapter runs.
void wind_cast() {
    if (weno_wind_on == 1) boss.sheet = 1;
}

}  // namespace

void weno_ring_burst(int next, int end) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        weno_order_escorts(1);
        g.ang = boss.ang = weno_aim();
    }
    if (c >= 0 && c <= 299) {
        const int p = c <= 200 ? 5 : 3;
        if (c % p == 0) {
            const int n = c / p;
            const double dx = rand_spread(80);
            const double dy = rand_spread(80);
            for (int i = 0; i < 24; ++i) {
                const double o = i * TWO_PI / 24 + g.ang + c * PI / 50 + PI / 24;
                barrage_add_se(5, px(o, 16) + dx, py(o, 16) + dy, o, 0, 6, 10, n % 7, 1, 0, 30, 1, 91);
            }
        }
    }
    for (Bullet& b : g.bullet) {
        if (b.active == 1 && b.behaviour == 1 && b.spd > 2) b.spd -= 0.05;
    }
    if (weno_end_on(c, next, end, false)) weno_follow_up(true, 1);
}

void weno_ring_burst2(int next, int end) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        weno_order_escorts(1);
        g.ang = boss.ang = weno_aim();
    }
    if (c >= 0 && c <= 449) {
        const double t = c * PI / 50;
        if (c % 20 == 0) {
            const double dx = rand_spread(80);
            const double dy = rand_spread(80);
            for (int i = 0; i < 60; ++i) {
                if (i % 20 > 10) continue;
                const double m = i * TWO_PI / 60 + g.ang + t + PI / 60;
                unc_add(1, px(m, 16) + dx, py(m, 16) + dy, m, 5, 10, (c / 20) % 6, 2201, 0, 10, 1, 91);
            }
        }
        if (c % 50 == 0) {
            const double l = c % 100 == 0 ? 80 : -80;
            const int centre = barrage_add_se(7, boss.x, boss.y + l, 0, 0, 0, 10, (c / 20) % 7, 2101, 2, 100, 1, 91);
            for (int i = 0; i < 60; ++i) {
                if (i % 20 > 10) continue;
                const double o = t + i * TWO_PI / 60 + g.ang + PI / 60;
                const int k = barrage_add_se(7, px(o, 16), py(o, 16) + l, o, 0, 7, 10, (c / 20) % 7, 2001, 0, 10, 1, 91);
                if (k >= 0) slot(k).work = centre;
            }
        }
    }
    weno_end_on(c, next, end, false);
}

void weno_rain(int next, int end) {
    const int c = weno_c();
    const int p = gl.mode == 0 ? 20 : 15;
    if (c == 0) {
        weno_order_escorts(2);
        current_barrage().ang = PI;
    }
    if (c >= 0 && c % p == 0 && c < 150) {
        boss.ang = PI;
        const double t = weno_aim();
        const double m = std::fabs(swing_mod_i(c * c, PI / 6));
        const double s = c % 6 < 3 ? 1 : -1;
        const double o = t + s * m;
        const int col = random_int(7);
        const int r = random_int(150);
        unc_add(21, boss.x + 10 * std::cos(o) + 50, boss.y + 10 * std::sin(o) - r, 17 * PI / 16, 5, 10, col, 2, 0, 100,
                1.5, 91);
    }
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 3);
}

void weno_sweep(int next, int end) {
    const int c = weno_c();
    const int p = gl.mode == 0 ? 1 : 15;
    if (c == 0) {
        weno_order_escorts(2);
        current_barrage().ang = PI;
    }
    if (c >= 0 && c % p == 0 && c < 300) {
        boss.ang = PI;
        const double g = std::sin(c * PI / 30 - PI / 2);
        unc_add(7, boss.x + 50, boss.y + 176 * g, PI, 3 + 2 * g, 10, c % 7, 2002, 0, 100, 1.5, 91);
    }
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 3);
}

void weno_fan_volley(int next, int end) {
    const int c = weno_c();
    const int n = gl.mode == 0 ? 18 : 25;
    if (c == 0) weno_order_escorts(3);
    keep_aim_every_hundred(c);
    if (c >= 0 && c < 300 && (c % 30 == 0 || c % 30 == 20)) {
        const double l = (c % 100) * (PI / 128) / 10;
        const bool low = c % 30 == 20;
        boss.ang = weno_aim();
        for (int i = 0; i < n; ++i) {
            const double t = l + i * TWO_PI / n + current_barrage().ang;
            const double k = 32 * std::cos(t);
            unc_add(5, boss.x - k - c, boss.y - k + (low ? 70 : -70), t, 2, 15, low ? 6 : 4, 0, 0, 16, 1, 91);
        }
    }
    wind_cast();
    if (weno_wind_on == 1 && c > 29 && c % 60 == 0) {
        for (int i = 0; i < 4; ++i) {
            const int k = barrage_add_se(20, boss.x, boss.y, boss.ang, 0, 6, 1, 0, 21, 2, 8, 0.8, -1);
            if (k < 0) continue;
            slot(k).additive = 1;
            if (i > 0) slot(k).hit_state = 2;
        }
        se_request[59] = 1;
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_wave_volley(int next, int end) {
    const int c = weno_c();
    if (c == 0) weno_order_escorts(3);
    keep_aim_every_hundred(c);
    if (c >= 0 && c <= 299 && c % 2 == 0) {
        boss.ang = weno_aim();
        const double o = std::sin(c * PI / 30);
        unc_add(5, boss.x - c, boss.y - 70, o, 2, 15, 4, 2003, 0, 16, 1, 91);
        unc_add(5, boss.x - c, boss.y - 70, -o, 2, 15, 4, 2003, 0, 16, 1, 91);
        unc_add(5, boss.x - c, boss.y + 70, o, 2, 15, 4, 2003, 0, 16, 1, 91);
        unc_add(5, boss.x - c, boss.y + 70, -o, 2, 15, 4, 2003, 0, 16, 1, 91);
    }
    wind_cast();
    if (weno_wind_on == 1 && c > 29 && c % 60 == 0) {
        // Scale 5 and sound 1, as the volley of the wind chapter has them.
        unc_add(1, boss.x, boss.y, boss.ang, 6, 1, 0, 21, 2, 8, 5, 1);
        unc_add(1, boss.x, boss.y, -boss.ang, 6, 1, 0, 21, 2, 8, 5, 1);
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_edge_runners(int next, int end) {
    edge_runners(4, 5, 105, false);
    weno_end_on(boss.cnt, next, end, false);
}

void weno_edge_runners2(int next, int end) {
    edge_runners(2, 2005, 2105, true);
    weno_end_on(boss.cnt, next, end, false);
}

void weno_drifters(int next, int end) {
    drifters(7);
    weno_end_on(boss.cnt, next, end, false);
}

void weno_drifters2(int next, int end) {
    drifters(2007);
    weno_end_on(boss.cnt, next, end, false);
}

void weno_closing_emitters(int next, int end) {
    closing_emitters(false);
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 1);
}

void weno_closing_emitters2(int next, int end) {
    closing_emitters(true);
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 1);
}

void weno_recoil_shots(int next, int end) {
    const int c = weno_c();
    if (c == 0) {
        current_barrage().ang = boss.ang = weno_aim();
        weno_order_escorts(9);
    }
    if (c > 70 && c % 2 == 0 && c % 70 < 30 && c < 350) {
        const int k = (c / 70) % 2 == 1 ? 4 : 1;
        for (int i = 0; i < 2; ++i) {
            const int y = random_int(352);
            unc_add(2, boss.x, y, PI, -3, 10, k, 9, 0, 16, 1, 91);
        }
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_fall_rise(int next, int end) {
    const int c = weno_c();
    if (c == 0) current_barrage().ang = boss.ang = weno_aim();
    if (c > 70 && c < 450) {
        if (c % 5 == 0) {
            const double a = HALF_PI + rand_spread(PI / 8);
            const int x = random_int(640);
            unc_add(6, x, -30, a, 6, 10, 3, 2009, 0, 16, 1.5, 91);
        }
        if (c % 3 == 0) {
            const double sc = 1 + rand_spread(0.3);
            const double sp = 1 + rand_spread(0.3);
            const double a = THREE_HALF_PI + rand_spread(PI / 8);
            const int x = random_int(640);
            unc_add(4, x, 352, a, sp, 10, 0, 0, 0, 16, sc, 91);
        }
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_cross_spiral(int next, int end) {
    cross_spiral(false);
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 1);
}

void weno_cross_spiral2(int next, int end) {
    cross_spiral(true);
    if (weno_end_on(boss.cnt, next, end, false)) weno_follow_up(false, 1);
}

void weno_wind(int next, int end) {
    const int c = weno_c();
    boss.sheet = 1;
    const bool left = boss.x < 320;
    const double g = left ? PI : 0;
    const double far_x = left ? 560 : 80;
    const double grow = boss.phase2 == 1 ? 1.1 : 0.9;
    if (c >= 0 && c <= 199) {
        boss.ang = player.x - boss.x > 0 ? 0 : PI;
        const double h = rand_spread(200);
        const double sc = 1 + rand_spread(0.5);
        const double sp = 15 + rand_spread(1);
        barrage_add_se(10, far_x - h * std::cos(g + PI / 2) + 200 * std::cos(g + PI), boss.y - h * std::sin(g + PI / 2), g,
                       0, sp, 0, 5, 121, 3, 16, sc, -1);
        if (c % 50 == 0) {
            const double a = boss.ang;
            const int pairs = gl.mode == 2 ? 3 : 1;
            const double turns[3] = {a, a + PI / 2, a - PI / 2};
            for (int i = 0; i < pairs; ++i) {
                const double t = turns[i];
                unc_add(20, px(t, 64), py(t, 64), t, 6, 1, 0, 21, 2, 8, grow, -1);
                const int k = barrage_add_se(20, px(t, 64) + 1, py(t, 64), t, 0, 6, 1, 0, 21, 2, 8, grow, -1);
                if (k >= 0) {
                    slot(k).additive = 1;
                    slot(k).hit_state = 2;
                }
                se_request[59] = 1;
            }
        }
    }
    if (c == 1) haze_dir = g == PI ? -1 : 0;
    if (c >= 31 && c <= 99) {
        weno_each_other_open([&](Bullet& b) {
            b.ang = g;
            b.spd += 0.07;
            if (c == 31) b.spin *= 3;
        });
    }
    weno_end_on(boss.cnt, next, end, false);
}

// ---- Shared steps ------------------------------------------------------------------

int weno_c() { return current_barrage().cnt; }

double weno_aim() { return rad_boss_to_player(); }

double weno_random_angle() {
    const int r = random_int(10000);
    return r * TWO_PI / 10000 - PI;
}

void weno_uncancellable(int k) {
    if (k >= 0) slot(k).additive = 1;
}

bool weno_end_on(int counter, int next, int end, bool stop) {
    if (counter != end) return false;
    if (stop) boss.spd = 0;
    boss_end_act(next);
    return true;
}

void weno_follow_up(bool wind, int p) {
    if (wind && weno_wind_on == 1 && random_int(1) == 1) boss.act = 111;
    if (p >= 0 && weno_vortex_on == 1 && random_int(p) != 0) boss.act = 121;
}
