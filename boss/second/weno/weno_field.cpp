// Weno's field attacks: rails along the edges and beams across the field made
// of blade objects, lines and fields of explosions, slow orbs, the vortices
// that pull the field into an explosion at the centre, and the extra escorts.
#include "boss/second/weno/weno.h"
#include "boss/second/weno/weno_steps.h"

#include "action/geometry.h"
#include "boss/pattern_kit.h"
#include "boss/second/records.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>

namespace {

constexpr int ESCORT_PATTERN = 46;
constexpr double RAIL_LENGTH = 640;

// A bullet written straight into the lowest free slot of the current barrage,
// with no sound of its own: the spawner without a sound does just that.
int direct(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce,
           double scale) {
    return barrage_add_se(kind, x, y, ang, 0, spd, power, col, behaviour, pierce, 100, scale, -1);
}

// ---- Rails ---------------------------------------------------------------------------

bool hostile(const Blade& b) { return b.active != 0 && b.follow == 0; }

void rail(double half_width, double y) {
    const int k = blade_find_slot();
    if (k < 0) return;
    Blade& b = blade[k];
    b.active = 1;
    b.cnt = 0;
    b.image = 0;
    b.image_frame = 0;
    b.anchor = 0;
    b.half_width = half_width;
    b.angle = PI;
    b.reach = 0;
    b.length = 0;
    b.x = 640;
    b.y = y;
    b.damage = 25;
}

void rails_start(int c) {
    if (c == 0) {
        weno_order_escorts(4);
        current_barrage().ang = boss.ang = weno_aim();
    }
    if (c == 20) {
        rail(2, 1);
        rail(4, 354);
    }
}

// Two offsets in [-80, 80) into the cells after barrage.ang.
void draw_offsets() {
    Barrage& g = current_barrage();
    g.work[0].d = 160.0 * random_int(10000) / 10000 - 80;
    g.work[1].d = 160.0 * random_int(10000) / 10000 - 80;
}

// The rails grow, turn harmful at their frame 30 and go at 500, when the
// bouncing bullets of the current barrage stop bouncing.
void rails_step(int bouncing) {
    bool gone = false;
    for (Blade& b : blade) {
        if (!hostile(b) || (b.anchor != 0 && b.anchor != 1)) continue;
        if (b.reach < RAIL_LENGTH) b.reach += 20;
        if (b.cnt == 30) {
            se_request[32] = 1;
            b.length = 1;
        }
        if (b.cnt == 500) {
            clear_blade(b);
            gone = true;
        }
    }
    if (!gone) return;
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1 && b.behaviour == bouncing) b.behaviour = 0;
    }
}

void ring_of(int c, int n, int kind, double spd, int col, int behaviour) {
    const Barrage& g = current_barrage();
    for (int j = 0; j < n; ++j) {
        const double d = j * TWO_PI / n + g.ang + c * PI / 50 + PI / n;
        const int k = direct(kind, boss.x + 16 * std::cos(d) + g.work[0].d, boss.y + 16 * std::sin(d) + g.work[1].d, d,
                             spd, 10, col, behaviour, 0, 1);
        if (k < 0) continue;
        slot(k).additive = 1;
        se_request[91] = 1;
    }
}

// ---- Beams ---------------------------------------------------------------------------

// A beam from above (s 0) or below, never within pi/8 of the boss after two
// redraws; aimed at the player at c 100 and 200 in the training modes.
void place_beam(Blade& b, int s, int c) {
    b.x = random_int(640);
    b.y = s == 0 ? -40 : 392;
    const double side = s == 0 ? HALF_PI : -HALF_PI;
    b.angle = rand_spread(PI / 3) + side;
    const double to_boss = std::atan2(boss.y - b.y, boss.x - b.x);
    for (int n = 0; n < 2; ++n) {
        if (std::fabs(b.angle - to_boss) >= PI / 8) break;
        const int r = random_int(10000);
        b.angle = r * (2 * PI / 3) / 10000 - PI / 3 + side;
    }
    if (gl.mode != 0 && (c == 100 || c == 200)) b.angle = std::atan2(player.y - b.y, player.x - b.x);
}

void arm_beam(Blade& b) {
    b.active = 1;
    b.half_width = 2;
    b.damage = 25;
    b.cnt = 0;
    b.reach = 800;
    b.anchor = 0;
    b.length = 0;
}

// A thin line for 30 frames, full width until 80, narrowing out by 100; the hum
// is asked for while any free-standing object is there.
void beams_step() {
    for (Blade& b : blade) {
        if (!hostile(b)) continue;
        if (b.anchor == 0 || b.anchor == 1) {
            if (b.cnt == 30) {
                se_request[32] = 1;
                b.half_width = 20;
                b.length = 1;
            }
            if (b.cnt >= 80 && b.cnt <= 99) {
                b.half_width -= 1;
                b.length = 0;
            }
            if (b.cnt == 100) clear_blade(b);
        }
        se_request[12] = 1;
    }
}

// ---- Blasts --------------------------------------------------------------------------

int explosion(double x, double y, double scale) {
    const int k = barrage_add_se(23, x, y, -HALF_PI, 0, 0, 0, 0, 23, 2, 5, scale, 1);
    if (k >= 0) slot(k).turned = 1;
    return k;
}

double dist(double ax, double ay, double bx, double by) {
    const double dx = ax - bx;
    const double dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

// A point of the field, drawn again up to 21 times while it fails `clear` (the last draw untested).
template <typename F>
void random_point(double* x, double* y, F clear) {
    *x = random_int(640);
    *y = random_int(352);
    for (int n = 0; n < 21 && !clear(); ++n) {
        *x = random_int(640);
        *y = random_int(352);
    }
}

void blast_rays(int c, int rays, double base, int last, int cast) {
    boss.sheet = cast;
    const int p = c < 360 ? 30 : 10;
    const int f = c % p;
    if (f == 0) boss.ang = weno_aim() + (c < 120 ? PI / 24 : 0);
    const bool first = c < 360 && f < 10 && c % 120 < 90;
    const bool second = 360 <= c && c < last && f < 10;
    if (!first && !second) return;
    const double r = 60 * f + base;
    for (int k = 0; k < rays; ++k) {
        const double a = rays == 1 ? boss.ang : boss.ang + k * TWO_PI / rays;
        const double dy = rand_spread(15);
        const double dx = rand_spread(15);
        weno_uncancellable(explosion(boss.x + r * std::cos(a) + dx, boss.y + r * std::sin(a) + dy, 1));
    }
}

// ---- Vortices ------------------------------------------------------------------------

int centre_explosion(int behaviour, double scale) {
    const int k = barrage_add_se(25, 320, 176, 0, 0, 0, 0, 0, behaviour, 2, 5, scale, 1);
    if (k >= 0) {
        slot(k).turned = 1;
        slot(k).additive = 1;
        se_request[55] = 1;
    }
    return k;
}

// The stored centre of the vortex, or nullptr when its spawn failed.
const Bullet* stored_centre() {
    const int k = trunc_to_int(current_barrage().ang);
    return k >= 0 && k < BARRAGE_BULLETS ? &slot(k) : nullptr;
}

void pull_toward(Bullet& b, const Bullet& centre) { b.ang = std::atan2(centre.y - b.y, centre.x - b.x) + PI / 8; }

// The current barrage's older bullets rush into the centre; at c 279 the
// spiral is flung loose instead.
void vortex_rush(int c, int centre_behaviour, bool fling) {
    if (c == 100) current_barrage().ang = centre_explosion(centre_behaviour, 1.5);
    if (c < 101 || c > 279) return;
    const Bullet* centre = stored_centre();
    if (centre == nullptr) return;
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 1 || b.behaviour == centre_behaviour || b.cnt <= 49) continue;
        b.pierce = 0;
        pull_toward(b, *centre);
        if (fling && c == 279) {
            b.spin = 3;
            b.additive = 1;
            b.spd = 3 + rand_spread(2);
        } else {
            b.spd = 5;
        }
    }
}

}  // namespace

void weno_rails(int next, int end) {
    const int c = weno_c();
    rails_start(c);
    if (c >= 60 && c < 500 && c % 60 < 3) {
        if (c % 60 == 0) draw_offsets();
        ring_of(c, 16, 8, 2.5, (c / 60) % 5, 4);
    }
    rails_step(4);
    weno_end_on(c, next, end, false);
}

void weno_rails2(int next, int end) {
    const int c = weno_c();
    rails_start(c);
    if (c >= 150 && c < 500) {
        if (c % 150 < 10) {
            if (c % 150 == 0) draw_offsets();
            ring_of(c, 40, 3, 2, (c / 150) % 5, 2004);
        }
        if (c % 30 == 0) {
            const double a = 160.0 * random_int(10000) / 10000 - 80;
            const double b = 160.0 * random_int(10000) / 10000 - 80;
            const int k = direct(0, boss.x + a, boss.y + b, 0, -3, 10, (c / 30) % 5, 2104, 0, 1);
            if (k >= 0) {
                se_request[91] = 1;
                slot(k).ang = rad_bullet_to_player(k);
                slot(k).additive = 1;
            }
        }
    }
    rails_step(2004);
    weno_end_on(c, next, end, false);
}

void weno_beams(int next, int end) {
    const int c = weno_c();
    if (c == 0) boss.ang = weno_aim();
    if (c >= 0 && c < 300 && c % 20 == 0) {
        const int s = random_int(1);
        const int k = blade_find_slot();
        if (k != -1) {
            Blade& b = blade[k];
            b.image_frame = 1;
            b.image = 0;
            place_beam(b, s, c);
            arm_beam(b);
        }
    }
    beams_step();
    weno_end_on(boss.cnt, next, end, false);
}

void weno_beam_bursts(int next, int end) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    if (c == 0) boss.ang = weno_aim();
    const int f = c % 20;
    if (c >= 0 && c < 320 && f <= 12 && f % 3 == 0) {
        const int s = random_int(1);
        const int k = blade_find_slot();
        if (k != -1) {
            Blade& b = blade[k];
            b.image_frame = 1;
            b.image = 0;
            if (f == 0) {
                place_beam(b, s, c);
                g.ang = b.x;
                g.work[0].d = b.y;
                g.work[1].d = b.angle;
            } else {
                b.x = g.ang + 5 * f;
                b.y = g.work[0].d;
                b.angle = g.work[1].d;
            }
            arm_beam(b);
        }
    }
    beams_step();
    weno_end_on(boss.cnt, next, end, false);
}

void weno_summon_escorts(int next, int end) {
    const int c = weno_c();
    boss.sheet = 1;
    const int limit = boss.phase2 != 0 ? 100 : 60;
    if (c >= 0 && c % 20 == 0 && c < limit) {
        const int r = random_int(10000);
        const double m = r * PI / 10000 - HALF_PI + weno_aim() + PI;
        enemy_summon_at(ESCORT_PATTERN, 3, 12000, boss.x + 200 * std::cos(m), boss.y + 200 * std::sin(m));
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_orbs(int next, int end) {
    const int c = weno_c();
    boss.sheet = 1;
    if (c == 0) boss.ang = weno_aim();
    if (c == 60) {
        const double scale = boss.phase2 == 1 ? 0.6 : 0.5;
        for (int i = 0; i < 4; ++i) {
            const double h = i * PI / 2;
            const double x = 320 + 30 * std::cos(h);
            const double y = 176 + 30 * std::sin(h);
            for (int n = 0; n < 4; ++n) {
                const int k = direct(20, n == 0 ? x : x + 1, y, h, 0.5, 0, 0, 20, 2, scale);
                if (k < 0) continue;
                Bullet& b = slot(k);
                b.draw_ang = -PI;
                b.additive = 1;
                b.turned = 1;
                if (n > 0) b.hit_state = 2;
            }
        }
        se_request[59] = 1;
    }
    weno_end_on(boss.cnt, next, end, false);
}

void weno_blasts(int next, int end) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    boss.sheet = 2;
    const int p = c < 200 ? 40 : 2;
    if (c >= 0 && c <= 499 && c % p == 0) {
        boss.ang = weno_aim();
        double x = 0, y = 0;
        random_point(&x, &y, [&] { return dist(x, y, boss.x, boss.y) >= 60 && dist(x, y, g.work[0].d, g.work[1].d) >= 80; });
        if (c == 120) {
            x = g.work[0].d = player.x;
            y = g.work[1].d = player.y;
        } else if (c == 360) {
            x = g.work[0].d;
            y = g.work[1].d;
        }
        const int k = explosion(x, y, 1);
        if (c != 120 && c != 360) weno_uncancellable(k);
    }
    weno_end_on(c, next, end, true);
}

void weno_blasts2(int next, int end) {
    const int c = weno_c();
    boss.sheet = 2;
    const int p = c < 200 ? 40 : 1;
    if (c >= 0 && c <= 499 && c % p == 0) {
        boss.ang = weno_aim();
        double x = 0, y = 0;
        random_point(&x, &y, [&] { return dist(x, y, boss.x, boss.y) >= 60 && dist(x, y, player.x, player.y) >= 100; });
        if (c == 120 || c == 240 || c == 360) {
            explosion(player.x, player.y, 1);
        } else {
            weno_uncancellable(explosion(x, y, 1));
            const double v = rand_spread(PI);
            for (int k = 0; k < 3; ++k) {
                const double a = v + TWO_PI * k / 3;
                weno_uncancellable(explosion(x + 40 * std::cos(a), y - 40 * std::sin(a), 0.3));
            }
        }
    }
    weno_end_on(c, next, end, true);
}

void weno_blast_line(int next, int end) {
    const int c = weno_c();
    if (c >= 0) blast_rays(c, 1, 50, 440, 2);
    weno_end_on(c, next, end, true);
}

void weno_blast_star(int next, int end) {
    const int c = weno_c();
    if (c >= 0) blast_rays(c, 5, 70, 500, 3);
    weno_end_on(c, next, end, true);
}

void weno_vortex(int next, int end) {
    const int c = weno_c();
    Barrage& g = current_barrage();
    boss.sheet = 2;
    // The centre is pulled toward by its own index: stray sub-bullets may hold slot 0.
    if (c == 50) g.ang = centre_explosion(25, 1);
    if (c >= 51 && c <= 149) {
        if (const Bullet* centre = stored_centre()) {
            auto pull = [&](Bullet& b) {
                pull_toward(b, *centre);
                if (c == 51) b.spin *= 3;
                b.spd += 0.05;
            };
            weno_each_other_open(pull);
            for (BulletGroup& grp : bullet_group) {
                if (grp.state == 0) continue;
                for (Bullet& b : grp.bullet) {
                    if (b.active == 1) pull(b);
                }
            }
        }
    }
    weno_end_on(c, next, end, true);
}

void weno_vortex_ring(int next, int end) {
    const int c = weno_c();
    boss.sheet = 2;
    if (c >= 0 && c < 200) {
        const double f = weno_random_angle();
        barrage_add_se(5, 320 + 320 * std::cos(f), 176 + 320 * std::sin(f), 0, 0, 0, 10, 0, 0, 2, 300, 1, 2);
    }
    vortex_rush(c, 26, false);
    weno_end_on(c, next, end, true);
}

void weno_vortex_spiral(int next, int end) {
    const int c = weno_c();
    boss.sheet = 2;
    if (c >= 0 && c < 229 && c % 3 == 0) {
        const double e = c * PI / 100;
        const double r = c + 100;
        for (int k = 0; k < 3; ++k) {
            const double a = e + 2 * PI * k / 3;
            barrage_add_se(22, 320 + r * std::cos(a), 176 + r * std::sin(a), 0, 0, 0, 10, 0, 0, 2, 300, 1, 2);
        }
    }
    vortex_rush(c, 26, true);
    weno_end_on(c, next, end, true);
}
