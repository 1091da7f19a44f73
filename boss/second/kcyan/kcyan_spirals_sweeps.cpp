// Kcyan's attacks shared by every route: the pulsing spirals, the sowers, the
// blade sweeps and the petals.
#include "boss/second/kcyan/kcyan.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/records.h"
#include "player/records.h"

#include <cmath>

namespace {

constexpr double HUNDREDTH_PI = 0.03141592653589788;
constexpr double NINETIETH_PI = 0.03490658503988653;
constexpr double FIFTH_PI = 0.6283185307179575;
constexpr double TWENTYFOURTH_PI = 0.13089969389957448;
constexpr double SEVENTH_PI = 0.4487989505128268;
constexpr double FIFTEENTH_TURN = 0.4188790204786384;   // 2 pi / 15
constexpr int SOWER = 2;
constexpr int SOWER_SE = 94;
constexpr int BLAST = 3;

Bullet& slot(int j) { return current_barrage().bullet[j]; }

// Takes a shot's result as it comes. A negative slot means no bullet was made and there is nothing
// to mark.
void mark_twice(int j) {
    if (j < 0) return;
    slot(j).additive = 1;
    slot(j).turned = 1;
}

void spiral(int n, double step, int last, int kind, double scale) {
    const int t = kcyan_t();
    if (t == 0) boss.ang = kcyan_aim();
    if (t < 0 || t > last) return;
    const int m = t % 10;
    const int c = m % 5;
    // The sign of v picks the phase: above zero for the first 100 frames of each 200, below zero
    // for the rest.
    const double v = 3 * std::sin(t * HUNDREDTH_PI);
    const double w = t * NINETIETH_PI;
    for (int i = 0; i < n; ++i) {
        const double a = kcyan_aim();
        // Each bullet starts a quarter turn away from its heading, so it flies across its arm and
        // not along it. The start moves out by 10 px a frame, from 0 to 90, and then falls back to
        // the boss.
        const int j = kcyan_shot(kind, 10 * m, a + HALF_PI + w + i * step, a + w + i * step, v, 10, c, 1, 1, 10,
                                 scale, true);
        if (j < 0) continue;
        Bullet& b = slot(j);
        // A speed of exactly zero has no side to push to: it stays at rest.
        if (v > 0) b.spd = v + 1;
        if (v < 0) {
            // The speed stays negative, so the bullet travels against its angle: at t = 150, -3
            // becomes -4. These bullets also change their look and pierce.
            b.spd = v - 1;
            b.kind = 3;
            b.scale = 0.5;
            b.pierce = 2;
        }
    }
}

void sower_shot(int t) {
    // Six shots, on t = 0, 30 ... 150, with t / 30 as the colour from 0 to 5.
    if (t % 30 != 0 || t >= 180) return;
    const double a = kcyan_aim();
    boss.ang = a;
    // The shots alternate between two bearings, about 33 and 147 degrees off the aim on the same
    // side. The angle serves as both start and heading.
    const double l = t % 60 < 30 ? a + THREE_HALF_PI + 1 : a + THREE_HALF_PI - 1;
    const int j = barrage_add_se(4, boss.x + 10 * std::cos(l), boss.y + 10 * std::sin(l), l, 0, 1, 2, t / 30, SOWER,
                                 2, 50, 1.5, SOWER_SE);
    if (j >= 0) slot(j).additive = 1;
}

// On for 90 frames of each 120 until 360, then on without a break to 439. Each stretch begins on a
// multiple of 30, which the aiming relies on.
bool on_frame(int t) { return (0 <= t && t < 360 && t % 120 < 90) || (360 <= t && t < 440); }

void blast_at(double x, double y, double scale) {
    mark_twice(kcyan_shot_at(29, x, y, 0, 0, 0, 0, BLAST, 2, 5, scale, false));
}

void sweep_aim(int t) {
    // The aim is taken once in 30 frames and held between, so the blasts of one sweep walk along a
    // straight line even when the player moves. Before t = 120 the line is laid 7.5 degrees to the
    // side of the player.
    if (t % 30 != 0) return;
    boss.ang = kcyan_aim();
    if (t < 120) boss.ang += TWENTYFOURTH_PI;
}

void petal(int behaviour, double scale) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) g.ang = kcyan_aim();
    if (t % 3 != 0 || t >= 360) return;
    boss.ang = kcyan_aim();
    // Steps by pi / 7 every 15 frames. It is added in one set and taken away in the other, so the
    // two stay mirror images about the aim of frame 0 while they turn apart.
    const double o = (t / 15) * SEVENTH_PI;
    const int c = (t % 15) / 3;
    for (int i = 0; i < 15; ++i) {
        const double m = i * FIFTEENTH_TURN;
        kcyan_spin_shot(m + g.ang + o, 3, c, behaviour, scale);
        kcyan_spin_shot(g.ang - m - o, 3, c, behaviour, scale);
    }
}

}  // namespace

void kcyan_spiral6(int next_act, int end_frame) {
    // Count times step must make a full turn: 6 arms at 60 degrees here, 10 at 36 in
    // kcyan_spiral10.
    spiral(6, THIRD_PI, 449, 10, 1.5);
    kcyan_end(next_act, end_frame);
}

void kcyan_spiral10(int next_act, int end_frame) {
    spiral(10, FIFTH_PI, 299, 0, 0.3);
    kcyan_end(next_act, end_frame);
}

void kcyan_cross_fan(int next_act, int end_frame) {
    sower_shot(kcyan_t());
    kcyan_end(next_act, end_frame);
}

void kcyan_wing_fan(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) {
        // Uses boss.ang from before this call, since sower_shot aims afresh only below. The loop
        // then sets the orbs by the new aim on this same call.
        const double a = boss.ang;
        kcyan_orb(100, a + HALF_PI, 350);
        kcyan_orb(100, a + HALF_PI + PI, 350);
    }
    sower_shot(t);
    const double a = kcyan_aim();
    for (int k = 0; k < 2; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double oa = a + HALF_PI + k * PI;
        o->x = boss.x + 100 * std::cos(oa);
        o->y = boss.y + 100 * std::sin(oa);
        // The same frames as sower_shot, so the boss and both orbs sow together. These bullets
        // have no speed and stay where the orb was.
        if (t % 30 == 0 && t < 180) mark_twice(kcyan_shot_at(4, o->x, o->y, HALF_PI, 0, 0, 8, SOWER, 2, 5, 0.8, false));
    }
    kcyan_end(next_act, end_frame);
}

void kcyan_blade_sweep(int next_act, int end_frame) {
    const int t = kcyan_t();
    sweep_aim(t);
    if (on_frame(t)) {
        // The blasts start 80 px out and step 30 px a frame, up to 950 on the last frame of the
        // sweep. At t % 30 = 10 the distance is 380.
        const double d = (t % 30) * 30 + 80;
        blast_at(boss.x + d * std::cos(boss.ang), boss.y + d * std::sin(boss.ang), 1.5);
        if (t % 6 == 0) {
            const int q = (t % 120) / 3;
            const double x = boss.x + std::cos(boss.ang) * (q * boss.w) * 0.5 / 120;
            const double y = boss.y + std::sin(boss.ang) * (q * boss.h) * 0.5 / 120;
            effect_tackle_scaled(x, y, boss.ang, 1);
            effect_tackle_scaled(x, y, boss.ang, 1);
        }
    }
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_blade_sweep4(int next_act, int end_frame) {
    const int t = kcyan_t();
    // Must come before the orbs are made, because they are placed by boss.ang.
    sweep_aim(t);
    if (t == 0) {
        kcyan_orb(150, boss.ang + HALF_PI, 440);
        kcyan_orb(150, boss.ang + HALF_PI + PI, 440);
    }
    if (on_frame(t)) {
        const double d = (t % 30) * 30 + 80;
        blast_at(boss.x + d * std::cos(boss.ang), boss.y + d * std::sin(boss.ang), 1);
        const double a = kcyan_aim();
        for (int k = 0; k < 2; ++k) {
            Bullet* o = kcyan_orb_at(k);
            if (o == nullptr) continue;
            const double oa = a + HALF_PI + k * PI;
            o->x = boss.x + 150 * std::cos(oa);
            o->y = boss.y + 150 * std::sin(oa);
            // The orb's aim is latched in ang2 at the start of each 30-frame sweep. The orb itself
            // moves on with the player, so its blasts keep their direction but shift with it.
            if (t % 30 == 0) o->ang2 = std::atan2(player.y - o->y, player.x - o->x);
            const double od = (t % 30) * 30 + 50;
            // The same 7.5 degree offset before t = 120 that sweep_aim gives the boss.
            const double b = t < 120 ? o->ang2 + TWENTYFOURTH_PI : o->ang2;
            blast_at(o->x + od * std::cos(b), o->y + od * std::sin(b), 0.8);
        }
    }
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_petal(int next_act, int end_frame) {
    petal(0, 0.5);
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_petal4(int next_act, int end_frame) {
    petal(4, 1);
    kcyan_end_by_t(next_act, end_frame);
}
