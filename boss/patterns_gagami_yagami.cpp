// Gagami's and Yagami's attack patterns.
#include "boss/patterns_gagami_yagami.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/barrages.h"
#include "boss/pattern_helpers.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

// Most of these are steps round a circle: TWO_FIFTH_PI makes a ring of 5, EIGHTH_PI of 16,
// TENTH_PI of 20 and FIFTEENTH_PI of 30. THIRTIETH_PI is half the step of the 30 ring.
constexpr double EIGHTH_PI = 0.3926990816987235;
constexpr double TENTH_PI = 0.31415926535897876;
constexpr double FIFTEENTH_PI = 0.2094395102393192;
constexpr double SIXTEENTH_PI = 0.19634954084936174;
constexpr double THIRTIETH_PI = 0.10471975511965959;
constexpr double SIXTIETH_PI = 0.05235987755982979;
constexpr double TWO_FIFTH_PI = 1.256637061435915;
constexpr double HUNDREDTH_PI = 0.03141592653589788;

constexpr int CHARGE_GLOW_KIND = 12;
constexpr int SPECIAL_BULLET_KIND = 18;   // b_sp.png: its first cell is the glow

bool hard() { return gl.mode == 2; }

// One spray bullet: speed, angle, y, then x.
void spray_bullet(int kind, int power, int col, double scale) {
    const double aim = rad_boss_to_player();
    // Each draw has a statement of its own because C++ does not fix the order in which call
    // arguments are evaluated; drawn inside the call, the random sequence could differ.
    const double s = 3 + rand_spread(1.5);
    const double a = aim + rand_spread(QUARTER_PI);
    const double y = boss.y + rand_spread(5);
    const double x = boss.x + rand_spread(5);
    barrage_add_scaled(kind, x, y, a, 0, s, power, col, 0, 0, 16, scale);
}

void big_shot_volley(int kind, double power) {
    const double aim = face_player();
    // Three parallel shots in an arrowhead: the middle one starts 80 ahead, the others about 45
    // ahead and 45 to each side.
    barrage_add(kind, boss.x + 80 * std::cos(aim), boss.y + 80 * std::sin(aim), aim, 0, 7, power, 1, 0, 1, 0);
    barrage_add(kind, boss.x + 64 * std::cos(aim + QUARTER_PI), boss.y + 64 * std::sin(aim + QUARTER_PI), aim, 0, 7,
                power, 1, 0, 1, 10);
    barrage_add(kind, boss.x + 64 * std::cos(aim - QUARTER_PI), boss.y + 64 * std::sin(aim - QUARTER_PI), aim, 0, 7,
                power, 1, 0, 1, 10);
}

}  // namespace

void gagami_big_shot(int variant, int kind, int next_act, int power) {
    const int t = t_now();
    const double p = power;
    switch (variant) {
    case 1:
        if (t == 0) {
            const double aim = face_player();
            // The pair starts about 17 ahead and 17 to each side and flies parallel, so the aim
            // line itself runs between the two.
            barrage_add(kind, boss.x + 24 * std::cos(aim + QUARTER_PI), boss.y + 24 * std::sin(aim + QUARTER_PI), aim,
                        0, 7, p, 1, 0, 1, 10);
            barrage_add(kind, boss.x + 24 * std::cos(aim - QUARTER_PI), boss.y + 24 * std::sin(aim - QUARTER_PI), aim,
                        0, 7, p, 1, 0, 1, 10);
        }
        // Hard training ends this variant after 80 frames instead of 250.
        if (t == (hard() ? 80 : 250)) boss_end_act(next_act);
        break;
    case 2:
        // Hard training fires a second volley at t = 40, aimed afresh.
        if (t == 0 || (hard() && t == 40)) big_shot_volley(kind, p);
        if (t == 150) boss_end_act(next_act);
        break;
    case 3:
        if (t == 0) {
            const double aim = face_player();
            const int j = barrage_add_scaled(kind, boss.x, boss.y, aim, 0, 9, p, 1, 0, 0, 10, 4);
            // The index is negative when no bullet was added, so it is checked before use.
            if (j >= 0) current_barrage().bullet[j].additive = 1;
        }
        if (t == 150) boss_end_act(next_act);
        break;
    default:
        if (t == 0) {
            const double aim = face_player();
            barrage_add(kind, boss.x, boss.y, aim, 0, 7, p, 1, 0, 0, 10);
        }
        if (t == 150) boss_end_act(next_act);
        break;
    }
}

void gagami_stream() {
    const int t = t_now();
    // Ten shots, at t = 0 to 90, each aimed anew.
    if (0 <= t && t <= 99 && t % 10 == 0) {
        const double aim = face_player();
        barrage_add(0, boss.x, boss.y, aim, 0, 5, 5, 0, 0, 0, 16);
    }
    if (t == 270) boss_end_act(0);
}

void yagami_stream() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    // The aim is stored once and all five shots follow it, so a player who steps aside is not
    // tracked.
    if (t == 0) g.ang = rad_boss_to_player();
    if (0 <= t && t <= 99 && t % 20 == 0) {
        boss.ang = g.ang;
        barrage_add(0, boss.x, boss.y, g.ang, 0, 5, 5, 0, 0, 0, 16);
    }
    if (t == 270) boss_end_act(0);
}

void yagami_rings() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    if (t == 0) g.ang = rad_boss_to_player();
    if (0 <= t && t <= 99 && t % 10 == 0) {
        const double aim = face_player();
        for (int i = 0; i < 5; ++i) {
            // Each ring is faster than the one before, from speed 1 at t = 0 to 5.5 at t = 90, so
            // later rings overtake earlier ones: the second, at 1.5 from t = 10, reaches the first
            // at t = 30.
            barrage_add(0, boss.x, boss.y, aim + i * TWO_FIFTH_PI, 0, 1 + t * 0.05, 25, gl.mode, 0, 0, 16);
        }
        if (hard()) {
            face_player();
            for (int i = 0; i < 5; ++i) {
                // The half-size ring starts from the aim stored at t = 0 and turns 18 degrees from
                // one ring to the next, while the ring above follows the player.
                barrage_add_scaled(0, boss.x, boss.y, g.ang + i * TWO_FIFTH_PI + t * HUNDREDTH_PI, 0, 1 + t * 0.05, 25,
                                   2, 0, 0, 16, 0.5);
            }
        }
    }
    if (t == 150) boss_end_act(0);
}

void gagami_rings(int variant, int kind, int next_act, int power) {
    const int t = t_now();
    const double p = power;
    if (0 <= t && t <= 119) {
        if (variant == 1 || variant == 2) {
            if (t % 10 == 0) {
                const double aim = face_player();
                for (int i = 0; i < 30; ++i) {
                    if (variant == 1) {
                        // Twelve rings of 30 large bullets, 12 degrees apart.
                        barrage_add_scaled(kind, boss.x, boss.y, aim + i * FIFTEENTH_PI, 0, 4, p, 0, 0, 0, 16, 1.5);
                    } else if (t % 20 == 0) {
                        // Variant 2 alternates: rings at t = 0, 20, 40 have a bullet on the aim,
                        // and those at 10, 30, 50 are turned by 6 degrees, half a step, so they
                        // fill the gaps.
                        barrage_add_scaled(kind, boss.x, boss.y, aim + i * FIFTEENTH_PI, 0, 4, p, 3, 0, 0, 16, 1);
                    } else {
                        barrage_add_scaled(kind, boss.x, boss.y, aim + THIRTIETH_PI + i * FIFTEENTH_PI, 0, 4, p, 4, 0,
                                           0, 16, 1);
                    }
                }
            }
        } else if (t % 20 == 0) {
            const double aim = face_player();
            // Any other variant fires six rings of 20, one every 20 frames.
            for (int i = 0; i < 20; ++i) barrage_add(kind, boss.x, boss.y, aim + i * TENTH_PI, 0, 4, p, 0, 0, 0, 16);
        }
    }
    if (t == 200) boss_end_act(next_act);
}

void gagami_spray(int variant, int kind, int next_act, int power) {
    const int t = t_now();
    switch (variant) {
    case 0:
        if (0 <= t && t <= 119 && t % 2 == 0) {
            face_player();
            spray_bullet(kind, power, 0, 1);
        }
        if (t == 200) boss_end_act(next_act);
        break;
    case 1:
        if (0 <= t && t <= 119) {
            face_player();
            spray_bullet(kind, power, 0, 1);
            // The extra bullet on even frames takes its own draws after those of the first.
            if (hard() && t % 2 == 0) spray_bullet(kind, power, 1, 1);
        }
        if (t == 200) boss_end_act(next_act);
        break;
    case 2:
    case 3: {
        const bool wide = variant == 3;
        // Variant 2 fires 40 bullets, every third frame up to 117; variant 3 fires 75, every
        // second frame up to 148, somewhat smaller.
        const int last = wide ? 149 : 119;
        const int step = wide ? 2 : 3;
        if (0 <= t && t <= last && t % step == 0) {
            face_player();
            // The colour is drawn before the four draws inside spray_bullet; moving it changes the
            // random sequence.
            const int col = random_int(3);
            spray_bullet(kind, power, col, wide ? 1.8 : 2.2);
        }
        if (t == (wide ? 300 : 200)) boss_end_act(next_act);
        break;
    }
    default: break;   // fires nothing; the 600-frame cut ends the act
    }
}

void yagami_shards(int power) {
    const int t = t_now();
    if (0 <= t && t <= 119 && t % 5 == 0) {
        {
            const double aim = face_player();
            const double s = 4 + rand_spread(2);
            const double a = aim + rand_spread(QUARTER_PI);
            barrage_add(16, boss.x, boss.y, a, 0, s, power, 1, 0, 0, 16);
        }
        if (hard()) {
            const double aim = face_player();
            // The hard training extra draws speed, angle, y and x in that order, the same as
            // spray_bullet.
            const double s = 4 + rand_spread(2);
            const double a = aim + rand_spread(QUARTER_PI);
            const double y = boss.y + rand_spread(5);
            const double x = boss.x + rand_spread(5);
            barrage_add(4, x, y, a, 0, s, power, 6, 0, 0, 16);
        }
    }
    for (Bullet& b : current_barrage().bullet) {
        // Bullets slow down from the frame they are fired until they are at 1.5 or just below: one
        // that starts at 4 needs 63 frames and ends at 1.48. Empty slots at speed 0 are not
        // touched.
        if (b.spd > 1.5) b.spd -= 0.04;
    }
    if (t == 200) boss_end_act(0);
}

void gagami_flower() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    if (t == 0) g.ang = rad_boss_to_player();
    // An unexpected mode counts as story, so one of the branches below still fires.
    const int mode = gl.mode == 1 || gl.mode == 2 ? gl.mode : 0;
    if (0 <= t && t < 120) {
        if (t % 2 == 0) face_player();
        if (mode == 0 && t % 10 == 0) {
            for (int i = 0; i < 8; ++i) barrage_add(7, boss.x, boss.y, g.ang + i * QUARTER_PI, 0, 4, 3, 2, 1, 1, 150);
        } else if (mode == 1 && (t - 1) % 6 == 0) {
            // Two rings of eight, half a step apart, give 16 directions; the volleys come at t =
            // 1, 7 and so on to 115.
            for (int i = 0; i < 8; ++i) barrage_add(7, boss.x, boss.y, g.ang + i * QUARTER_PI, 0, 4, 3, 2, 1, 1, 150);
            for (int i = 0; i < 8; ++i) {
                barrage_add(7, boss.x, boss.y, g.ang + EIGHTH_PI + i * QUARTER_PI, 0, 4, 3, 0, 1, 1, 150);
            }
        } else if (mode == 2 && (t - 1) % 6 == 0) {
            // Ten at a quarter-turn step: the ninth and tenth repeat the first two.
            for (int i = 0; i < 10; ++i) {
                barrage_add(7, boss.x, boss.y, g.ang + i * QUARTER_PI, 0, 4, 10, 5, 1, 1, 150);
            }
            for (int i = 0; i < 10; ++i) {
                barrage_add(7, boss.x, boss.y, g.ang + EIGHTH_PI + i * QUARTER_PI, 0, 4, 10, 6, 1, 1, 150);
            }
        }
    }
    if (mode == 1 && 120 <= t && t < 125) {
        // Five frames of closing shots with behaviour 0, so the spin loop below leaves them flying
        // straight.
        for (int i = 0; i < 8; ++i) barrage_add(7, boss.x, boss.y, g.ang + i * QUARTER_PI, 0, 4, 3, 0, 0, 1, 150);
    }
    // Three frames in every 20 fire a full ring of 16, also with behaviour 0 and therefore
    // straight.
    if (mode == 2 && 0 <= t && t < 125 && t % 20 < 3) {
        for (int i = 0; i < 16; ++i) barrage_add(7, boss.x, boss.y, g.ang + i * EIGHTH_PI, 0, 4, 10, 4, 0, 1, 20);
    }
    const int spin_from = mode == 0 ? 0 : 1;
    const bool spin = spin_from <= t && t <= 119 && t % 6 == 0;
    for (Bullet& b : g.bullet) {
        // The petals curve by -0.04 a frame with one step of +0.02 in every six, a net turn of
        // -0.18 radians, about 10 degrees, per six frames. After t = 119 the counter step stops
        // and they curve slightly faster.
        if (b.behaviour == 1) b.ang += spin ? 0.02 : -0.04;
    }
    if (t == (mode == 2 ? 300 : 250)) {
        boss_end_act(0);
        boss.spd = 0;
    }
}

void yagami_wings() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    // The act runs in cycles of 60 frames. On the first call t is 0 and u is -1, which matches
    // none of the steps below, so the first cycle starts at t = 1.
    const int u = (t - 1) % 60;
    // The step count lives outside this function, so it is set to 0 here in case an earlier act
    // left it partway.
    if (t == 1) yagami_wings_step = 0;
    if (u == 0) {
        g.ang = rad_boss_to_player();
        // The aim is taken once per cycle, and all bullets of the cycle fly parallel along it,
        // wherever they start.
        boss.ang = g.ang;
    }
    if (u == 15 || u == 45) {
        direct_bullet(1, gl.mode + 2, boss.x + 64 * std::cos(boss.ang), boss.y + 64 * std::sin(boss.ang), g.ang, 4, 10);
    }
    if (hard() && u % 3 == 0) {
        const double l = boss.ang + HALF_PI;
        const double r = boss.ang - HALF_PI;
        // Two fast side streams start 64 to the left and right of the boss, a quarter turn off the
        // aim.
        direct_bullet(8, 1, boss.x + 64 * std::cos(l), boss.y + 64 * std::sin(l), g.ang, 10, 20);
        direct_bullet(8, 1, boss.x + 64 * std::cos(r), boss.y + 64 * std::sin(r), g.ang, 10, 20);
    }
    if (u % 6 == 0) {
        // The offset grows by 6 degrees per step: 9 at step 0 up to 63 at step 9, the last of the
        // ten steps in a cycle.
        const double o = (yagami_wings_step + 1) * THIRTIETH_PI + SIXTIETH_PI;
        yagami_wings_step += 1;
        const double dx = 64 * std::cos(boss.ang + o);
        const double dy = 64 * std::sin(boss.ang + o);
        direct_bullet(9, 2, boss.x + dx, boss.y + dy, g.ang, 4, 3);
        // The second bullet starts at the point opposite the boss, so the two wings turn together.
        direct_bullet(9, 2, boss.x - dx, boss.y - dy, g.ang, 4, 3);
    }
    if (u == 59) yagami_wings_step = 0;
    // The end is timed by the boss's count, not by t as the cycles are.
    if (boss.cnt == 420) {
        yagami_wings_step = 0;
        boss_end_act(0);
    }
}

void yagami_scissors() {
    const int t = t_now();
    // The arms close by 0.45 degrees a frame: 31.5 degrees to each side at t = 30, together on the
    // aim at t = 100, and about 44 degrees apart from it on the other sides at the last shots.
    const double s = t * HALF_PI / 200;
    if (30 <= t && t <= 199 && t % 2 == 0) {
        const double aim = face_player();
        // Each arm's jitter is drawn just before its own bullet, so the two arms do not share one
        // draw.
        const double r1 = rand_spread(SIXTEENTH_PI);
        barrage_add(4, boss.x, boss.y, aim - QUARTER_PI + s + r1, 0, 4, 12, 0, 0, 0, 16);
        const double r2 = rand_spread(SIXTEENTH_PI);
        barrage_add(4, boss.x, boss.y, aim + QUARTER_PI - s + r2, 0, 4, 12, 2, 0, 0, 16);
    }
    if (hard() && 30 <= t && t <= 199 && t % 4 == 0) {
        const double aim = face_player();
        const double r1 = rand_spread(SIXTEENTH_PI);
        // Every fourth frame a slower pair follows the same closing arms with fresh jitter.
        barrage_add(4, boss.x, boss.y, aim - QUARTER_PI + s + r1, 0, 3, 12, 1, 0, 0, 16);
        const double r2 = rand_spread(SIXTEENTH_PI);
        barrage_add(4, boss.x, boss.y, aim + QUARTER_PI - s + r2, 0, 3, 12, 3, 0, 0, 16);
    }
    if (t == 400) {
        boss_end_act(0);
        boss.spd = 0;
    }
}

void boss_charge_glow() {
    const int n = effect_find_slot();
    // With no effect slot free the glow is skipped and the attack goes on without it.
    if (n < 0) return;
    Effect& e = effect[n];
    // The slot is cleared first so that fields not set below hold nothing from its last use.
    clear_effect(e);
    e.active = 1;
    e.kind = CHARGE_GLOW_KIND;
    e.graph = bullet_graph[SPECIAL_BULLET_KIND][0];
    e.alpha = 255;
    e.blend = 1;
    e.scale = 1.0;
}

void gagami_sweep_beam(int launch) {
    const int t = t_now();
    boss.summon = launch;
    if (t == 0) {
        // The beam keeps this aim: the boss is not turned again before the guide appears.
        face_player();
        boss_charge_glow();
    }
    // The guide starts 45 degrees ahead of the aim and the 90 degree sweep ends 45 degrees behind
    // it. With launch 40 it appears at t = 40, is cleared at boss count 190, and the act ends at
    // 290.
    if (t == launch) beam_guide(boss.ang + QUARTER_PI, 40, 1, 40);
    beam_blades_turn();
    if (boss.cnt == launch + 150) beam_blades_clear();
    if (boss.cnt == launch + 250) boss_end_act(0);
}
