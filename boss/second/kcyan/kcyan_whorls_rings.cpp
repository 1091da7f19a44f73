// Kcyan's pulse stars, twin whorls and whorl rings, and her ring bursts, twin
// rings and spoke spirals: rings and stars of small bullets from a ring about
// her, whose behaviours slow, stop or swing them later.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "platform/platform.h"

#include <cmath>

namespace {

constexpr double TWO_FIFTHS_PI = 2 * PI / 5;
constexpr double FIFTH_PI = 0.6283185307179575;
constexpr double TENTH_PI = PI / 10;
constexpr double FORTYFIFTH_PI = 0.06981317007977306;
constexpr double NINETIETH_PI = 0.03490658503988653;
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;
constexpr double THREE_SIXTIETH_PI = 0.008726646259971632;
constexpr double HUNDREDTH_PI = 0.03141592653589788;
constexpr double TWO_FIFTIETH_PI = 0.01256637061435915;
constexpr double TWELFTH_PI = 0.26179938779914896;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double TURN_STEP = 0.06283185307179576;   // 2 pi / 100

Bullet& slot(int j) { return current_barrage().bullet[j]; }

// Accepts a negative slot, so the result of a shot can be passed straight in without a test.
void set_ang2(int j, double v) {
    if (j >= 0) slot(j).ang2 = v;
}

// Sets the boss's facing and the pattern's base angle to one aim. Patterns call it at t = 0,
// before their orbs, since kcyan_direct_orbs places them by boss.ang.
void aim_both() {
    const double aim = kcyan_aim();
    boss.ang = aim;
    current_barrage().ang = aim;
}

// An orb k moved to (boss + d along a + offset) when present.
Bullet* place_orb(int k, double x, double y) {
    // Returns the orb so the caller can fire from its new place, or null when slot k holds no orb.
    Bullet* o = kcyan_orb_at(k);
    if (o == nullptr) return nullptr;
    o->x = x;
    o->y = y;
    return o;
}

void pulse_star(bool third) {
    const int t = kcyan_t();
    if (t == 0) {
        boss.ang = kcyan_aim();
        // Made a quarter turn apart, but the loop below spaces them by a third of a turn on this
        // same call.
        if (third) kcyan_direct_orbs(3, 100, HALF_PI, 400);
    }
    if (0 <= t && t <= 299) {
        const int b = t % 10;
        // Rises from 0 to 1 at b = 5 and falls again. It feeds speed, scale and ang2 together: at
        // b = 5 a bullet has speed 4, scale 1.5 and ang2 = 2, at b = 0 speed 3, scale 0.5 and ang2
        // = 3.
        const double s = std::fabs(std::sin(b * TENTH_PI));
        const double a = kcyan_aim();
        for (int i = 0; i < 5; ++i) {
            const double A = i * TWO_FIFTHS_PI;
            // The x angle gains 4 degrees a frame and the y angle 2, so the start points do not
            // lie on a plain circle. The flight angle follows the slower of the two.
            const double x = boss.x + 10 * b * std::cos(A + a - HALF_PI + t * FORTYFIFTH_PI);
            const double y = boss.y + 10 * b * std::sin(A + a + HALF_PI + t * NINETIETH_PI);
            const double ang = a + t * NINETIETH_PI + A;
            const int j = third ? kcyan_direct(21, x, y, ang, s + 3, 10, 3, 18, 1, 100, s + 0.5, true)
                                : kcyan_shot_at(21, x, y, ang, s + 3, 10, 3, 18, 1, 10, s + 0.5, true);
            set_ang2(j, 3 - s);
        }
    }
    if (!third) return;
    for (int k = 0; k < 3; ++k) {
        const double a = t * TWO_HUNDREDTH_PI + HALF_PI + k * TWO_THIRDS_PI;
        Bullet* o = place_orb(k, boss.x + 100 * std::cos(a), boss.y + 100 * std::sin(a));
        if (o == nullptr || t % 2 != 0 || t < 51 || t > 549) continue;
        // Depends on the orb and not on time: speeds of 3, about 3.31 and about 3.59 for orbs 0, 1
        // and 2.
        const double ks = std::fabs(std::sin(k * TENTH_PI));
        const int j = kcyan_shot_at(21, o->x, o->y, t * NINETIETH_PI + k * TWO_THIRDS_PI, ks + 3, 10, 5, 18, 2, 10,
                                    std::fabs(std::sin(t * TWO_HUNDREDTH_PI)) + 0.5, true);
        set_ang2(j, 3 - ks);
    }
}

// Seven volleys on t % 30 = 0, 3 ... 18, then a pause, eight times over until t = 240.
bool whorl_frame(int t) { return t >= 0 && t % 3 == 0 && t < 240 && t % 30 < 21; }

// The turn within one burst, 2 degrees a volley. It is 12 degrees at the seventh and starts again
// from 0 with the next burst.
double whorl_g(int t) { return (t % 30) * NINETIETH_PI / 3; }

// The two counter-turning sets of a whorl; ang2 = the angle when `ang2_is_angle`.
void whorl(int t, int kind, int col, int behaviour, int pierce, double scale, bool ang2_is_angle) {
    const double g = whorl_g(t);
    const double q = t * THREE_SIXTIETH_PI;
    for (int i = 0; i < 10; ++i) {
        const double r = i * FIFTH_PI;
        // The first set turns forward by g and the second back by twice that, so they shear apart
        // within a burst: +12 and -24 degrees at the seventh volley. Both share the slow drift q
        // of half a degree a frame.
        for (const double a : {g + r + boss.ang + q, q + boss.ang - r - 2 * g}) {
            const int j = kcyan_shot(kind, 20, a, a, 3, 10, col, behaviour, pierce, 40, scale, true);
            if (ang2_is_angle) set_ang2(j, a);
        }
    }
}

void twin_whorl(bool third) {
    const int t = kcyan_t();
    if (t == 0) {
        aim_both();
        if (third) kcyan_direct_orbs(6, 100, THIRD_PI, 400);
    }
    if (whorl_frame(t)) {
        // Flips with each burst and changes both the colour and the pierce, 1 or 2.
        const int c = (t / 30) % 2;
        whorl(t, 21, c, 19, c + 1, 0.8, false);
    }
    if (!third) return;
    const double f = t * TWO_HUNDREDTH_PI;
    for (int k = 0; k < 6; ++k) {
        const double a = f + HALF_PI + k * THIRD_PI;
        // The distance is signed. The orbs draw in to the boss at t = 200, pass through and open
        // out on the far side.
        const double d = 100 * std::sin(f);
        Bullet* o = place_orb(k, boss.x + d * std::cos(a), boss.y + d * std::sin(a));
        if (o == nullptr || t % 6 != 0 || t < 0 || t > 449) continue;
        kcyan_shot_at(21, o->x, o->y, a + TWO_THIRDS_PI, 3, 10, 5, 19, 0, 16, 0.8, true);
    }
}

void whorl_rings(bool third) {
    const int t = kcyan_t();
    if (t == 0) {
        aim_both();
        if (third) kcyan_direct_orbs(4, 100, HALF_PI, 400);
    }
    if (whorl_frame(t)) {
        // The colour goes through 0 to 3, one for each burst. The angle is stored in ang2 as well,
        // which twin_whorl does not ask for.
        whorl(t, 3, (t / 30) % 4, 20, 1, 0.5, true);
        const double Q = t * HUNDREDTH_PI;
        const double g = whorl_g(t);
        for (int i = 0; i < 10; ++i) {
            const double r = i * FIFTH_PI;
            // The ring turns one way during one burst and the other way during the next, chosen by
            // t % 60.
            const double R = t % 60 < 30 ? boss.ang + r + Q + g : boss.ang - r - Q - g;
            // The third form makes these bullets by the direct route and gives them a life of 100
            // in place of 40.
            set_ang2(kcyan_shot_or_direct(third, 5, 20, R, R, 2, 10, 6, 120, 1, third ? 100 : 40, 1, true), R);
        }
    }
    if (!third) return;
    const double r = t * TURN_STEP;
    for (int k = 0; k < 4; ++k) {
        const double a = r + HALF_PI + k * HALF_PI;
        // The centre of the square circles the boss at 50 px by the same angle r that turns the
        // square, so the whole figure turns as one piece. Orb 3 stays 150 px from the boss, orb 1
        // only 50, and the other two about 112.
        Bullet* o = place_orb(k, boss.x + 100 * std::cos(a) + 50 * std::cos(r), boss.y + 100 * std::sin(a) + 50 * std::sin(r));
        if (o == nullptr || t % 2 != 0 || t < 51 || t > 449) continue;
        // Four orbs share three headings: orb 3 is a full turn from orb 0 and fires parallel to
        // it.
        const double D = t * NINETIETH_PI + k * TWO_THIRDS_PI;
        set_ang2(kcyan_shot_at(8, o->x, o->y, D, 2, 10, 4, 20, 1, 10, 1, true), D);
    }
}

double ring_angle(int t, int i, bool twin) {
    const double h = t * TWO_FIFTIETH_PI;
    const double l = (t % 30) * NINETIETH_PI / 3;
    // The two forms mirror each other about boss.ang. At t = 10 with i = 1 the offset is 36 + 7.2
    // + 6.7, about 50 degrees, added in one and taken away in the other. The l part falls back to
    // 0 every 30 frames.
    return twin ? boss.ang - i * FIFTH_PI - h - l : i * FIFTH_PI + boss.ang + h + l;
}

void ring_bursts(bool fourth) {
    const int t = kcyan_t();
    if (t == 0) {
        aim_both();
        if (fourth) kcyan_direct_orbs(6, 100, THIRD_PI, 400);
    }
    // Three volleys on t % 10 = 0, 2 and 4, then a rest. The colour changes with each group of ten
    // frames.
    if (t >= 0 && t % 2 == 0 && t < 400 && t % 10 < 5) {
        for (int i = 0; i < 10; ++i) {
            const double O = ring_angle(t, i, false);
            set_ang2(kcyan_shot(5, 20, O, O, 3, 10, (t / 10) % 8, 21, 1, 40, 1, true), O);
        }
    }
    if (!fourth) return;
    const double T = t * HUNDREDTH_PI;
    for (int k = 0; k < 6; ++k) {
        // The hexagon does not turn. Only its centre moves, on a 50 px circle at 1.8 degrees a
        // frame.
        const double a = k * THIRD_PI + THREE_HALF_PI;
        Bullet* o = place_orb(k, boss.x + 100 * std::cos(a) + 50 * std::cos(T), boss.y + 100 * std::sin(a) + 50 * std::sin(T));
        if (o == nullptr || t % 2 != 0 || t < 51 || t > 449) continue;
        const double B = t * NINETIETH_PI + k * TWO_THIRDS_PI;
        set_ang2(kcyan_shot_at(7, o->x, o->y, B, 2, 10, 4, 0, 1, 10, 1, true), B);
    }
}

void twin_rings(bool fourth) {
    const int t = kcyan_t();
    if (t == 0) {
        aim_both();
        if (fourth) kcyan_direct_orbs(4, 200, HALF_PI, 400);
    }
    // Fires on five frames in a row out of ten, 20 bullets a frame from the two mirrored rings.
    if (0 <= t && t <= 399 && t % 10 < 5) {
        const int col = (t / 10) % 8;
        for (int i = 0; i < 10; ++i) {
            for (const bool twin : {false, true}) {
                const double a = ring_angle(t, i, twin);
                // The fourth form changes four things at once: the direct route, pierce 2, a life
                // of 100 and no additive drawing.
                kcyan_shot_or_direct(fourth, 4, 20, a, a, 3, 10, col, 22, fourth ? 2 : 1, fourth ? 100 : 40, 1, !fourth);
            }
        }
    }
    if (!fourth) return;
    const double f = t * TWO_HUNDREDTH_PI;
    for (int k = 0; k < 4; ++k) {
        const double m = f + HALF_PI + k * HALF_PI;
        const double d = 200 * std::sin(f);
        Bullet* o = place_orb(k, boss.x + d * std::cos(m), boss.y + d * std::sin(m));
        if (o == nullptr || t % 3 != 0 || t < 0 || t > 449) continue;
        // The heading is the orb's bearing m even when the signed distance d is negative. In that
        // half of the swing the shots fly in toward the boss and past it.
        kcyan_shot_at(2, o->x, o->y, m, 5, 15, 4, 0, 0, 16, 1, true);
    }
}

void spoke_spiral(bool fourth) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (fourth && t == 0) kcyan_direct_orbs(4, 200, HALF_PI, 400);
    // Advances by one with each volley below, and that moves the whole figure on by one spoke of
    // 15 degrees.
    const int e = t / 3;
    const int col = (t % 15) / 3;
    if (t >= 0 && t % 3 == 0 && t < 400) {
        boss.ang = kcyan_aim();
        // Fourteen of the 24 spokes of a full turn. The second loop takes the other ten, e + 14 to
        // e + 23, so the ranges must be changed together to avoid a gap or an overlap.
        for (int j = e; j <= e + 13; ++j) {
            const double o = j * TWELFTH_PI + g.ang;
            set_ang2(kcyan_shot_or_direct(fourth, 4, 30, o, o, 2, 10, col, 23, 2, fourth ? 100 : 16, 1, true), o);
        }
    }
    // Its own rhythm, every 4 frames or every 6 in the fourth form, so it does not always fall
    // together with the steady spokes.
    if (t >= 0 && t % (fourth ? 6 : 4) == 0 && t < 450) {
        boss.ang = kcyan_aim();
        for (int j = e + 14; j <= e + 23; ++j) {
            const int r = random_int(10000);
            const double o = j * TWELFTH_PI + g.ang;
            // The start stays on the spoke and only the heading strays, by up to 30 degrees to
            // either side. The direct route is used in both forms.
            kcyan_shot_or_direct(true, 4, 30, o, o + r * (PI / 3) / 10000 - SIXTH_PI, 3.5, 10, col, 123, 0, 100, 1, true);
        }
    }
    if (!fourth) return;
    const double h = t * TWO_HUNDREDTH_PI;
    for (int k = 0; k < 4; ++k) {
        const double a = h + HALF_PI + k * HALF_PI;
        const double d = 200 * std::sin(h);
        Bullet* o = place_orb(k, boss.x + d * std::cos(a), boss.y + d * std::sin(a));
        if (o == nullptr || t % 3 != 0 || t < 0 || t > 449) continue;
        // Each orb keeps a fixed heading, a quarter turn from the next, while the orb itself turns
        // and passes through the boss.
        kcyan_shot_at(4, o->x, o->y, k * HALF_PI, 3, 15, 5, 0, 0, 16, 1, true);
    }
}

}  // namespace

void kcyan_pulse_star(int next_act, int end_frame) {
    pulse_star(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_pulse_star3(int next_act, int end_frame) {
    pulse_star(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_twin_whorl(int next_act, int end_frame) {
    twin_whorl(false);
    // Unlike the third form, this one may go to act 22 instead of next_act.
    kcyan_end_or_22(next_act, end_frame);
}

void kcyan_twin_whorl3(int next_act, int end_frame) {
    twin_whorl(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_whorl_rings(int next_act, int end_frame) {
    whorl_rings(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_whorl_rings3(int next_act, int end_frame) {
    whorl_rings(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_ring_bursts3(int next_act, int end_frame) {
    ring_bursts(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_ring_bursts4(int next_act, int end_frame) {
    // The flag adds the six orbs and their shots. The bursts from the boss are the same in both
    // forms.
    ring_bursts(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_twin_rings3(int next_act, int end_frame) {
    twin_rings(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_twin_rings4(int next_act, int end_frame) {
    twin_rings(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_spoke_spiral3(int next_act, int end_frame) {
    spoke_spiral(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_spoke_spiral4(int next_act, int end_frame) {
    spoke_spiral(true);
    kcyan_end(next_act, end_frame);
}
