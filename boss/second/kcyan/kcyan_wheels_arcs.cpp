// Kcyan's breathing rings, arc sweeps and far wheels, with the fourth form's
// beams that aim, fire and rest in a 150-frame cycle.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>

namespace {

constexpr double HUNDREDTH_PI = 0.03141592653589788;
constexpr double FIFTH_PI = 0.6283185307179575;
constexpr double SIXTIETH_PI = 0.05235987755982979;
constexpr double THIRTIETH_PI = 0.10471975511965959;
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;
// The far wheel turns about this fixed point, not about the boss.
constexpr double WHEEL_X = 480;
constexpr double WHEEL_Y = 176;
constexpr int CYCLE = 150;
constexpr int SOLID_BEAM = 32;

Bullet& slot(int j) { return current_barrage().bullet[j]; }

void breathing_ring() {
    const Barrage& g = current_barrage();
    const int t = kcyan_t();
    const double m = t * HUNDREDTH_PI;
    const double s = std::sin(m);
    for (int i = 0; i < 10; ++i) {
        const double u = i * FIFTH_PI + g.ang + m;
        // Radius and speed share the factor s. When it goes negative both change sign: the bullet
        // starts on the opposite side and flies against its angle, which again leads away from the
        // boss.
        const int j = kcyan_shot_at(5, boss.x + 100 * s * std::cos(u), boss.y + 100 * s * std::sin(u), u, 4 * s, 10, 5,
                                    0, 1, 16, 1, true);
        // The jitter is drawn only for a bullet that was made.
        if (j < 0 || std::fabs(slot(j).spd) >= 1) continue;
        // Reached when |4 * s| is below 1, as for t = 0 to 8, where the ring would hardly move.
        // Such bullets get speed 3 and a heading up to 30 degrees off instead.
        Bullet& b = slot(j);
        b.spd = 3;
        b.col = 4;
        b.pierce = 2;
        const int r = random_int(10000);
        b.ang += r * (PI / 3) / 10000 - SIXTH_PI;
    }
}

// Aim for 60 frames of each cycle, a thin line to 79, the shot 80..134, dark after.
void cycle_width(Blade& b) {
    const int c = b.cnt % CYCLE;
    // The beam stops following at 60, so its place and angle stay fixed through the thin line and
    // the shot. That gives the player 20 frames to leave the line.
    if (c < 60) kcyan_beam_follow(b);
    if (c <= 79) {
        b.half_width = 2;
        b.length = 0;
    } else if (c <= 134) {
        // The half width rises from 0 at 80 to 28 at 94, holds 30 to 119 and falls to 2 at 134.
        // The length is set only while it is 15 or more, from 88 to 127.
        const double w = c <= 94 ? 2 * c - 160 : c <= 119 ? 30 : 270 - 2 * c;
        b.half_width = w;
        se_request[SOLID_BEAM] = 1;
        b.length = w < 15 ? 0 : 0.8;
    } else {
        b.half_width = 0;
        b.length = 0;
    }
}

void breath_width(Blade& b, int) { cycle_width(b); }

// The far wheel's beams leave a marker where they rest, and from 360 frames on
// hold their orbs there.
void far_wheel_width(Blade& b, int) {
    // Runs first, so that the position used below is the one this frame's phase has left in the
    // beam.
    cycle_width(b);
    // Left at beam ages 60 and 210, the first frame of rest in the first two cycles.
    if (b.cnt % CYCLE == 60 && b.cnt < 300) kcyan_direct(27, b.x, b.y, HALF_PI, 0, 0, 0, 0, 2, 100, 1, false);
    // Here the flow turns round: the beam writes its resting place back into the orb. The pattern
    // has already moved the orb on this call, and this overrides that move.
    if (b.cnt > 360 && b.src.x != nullptr && b.src.y != nullptr) {
        *b.src.x = b.x;
        *b.src.y = b.y;
    }
}

void breath_ring(bool fourth) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        g.ang = kcyan_aim();
        if (fourth) {
            const double a = boss.ang;
            kcyan_orb(120, a + HALF_PI, 560);
            kcyan_orb(120, a + HALF_PI + PI, 560);
        }
    }
    if (0 <= t && t <= (fourth ? 549 : 399)) {
        // Turns the boss only. The ring is measured from g.ang, the aim of frame 0, and keeps its
        // own steady turn.
        boss.ang = kcyan_aim();
        breathing_ring();
    }
    if (!fourth) return;
    // The orbs are aimed before the beams are made or updated, so the beams take up this frame's
    // position and angle.
    if (t < 560) kcyan_aim_orb_pair(120);
    if (t == 10) kcyan_orb_lasers(2, 5);
    kcyan_beam_upkeep(breath_width);
    if (boss.cnt == 460) kcyan_clear_beams();
}

void sweep_turn(int t) {
    // Held for 20 frames at a time. The offset from the aim starts at -30 degrees and gains 3 with
    // each step, so at t = 200 it is zero and at t = 380 it is +27.
    if (t % 20 == 0) boss.ang = kcyan_aim() - SIXTH_PI + (t / 20) * SIXTIETH_PI;
}

void arc(bool crossed) {
    const double A = boss.ang;
    for (int i = 0; i < 20; ++i) {
        // Twenty places from -60 to +54 degrees about boss.ang. Crossed shots fly at the mirrored
        // angle: the one that starts at -60 heads for +60, and the paths cross in front of the
        // boss. Otherwise they spread straight outward.
        const double h = i * THIRTIETH_PI - THIRD_PI;
        kcyan_shot(21, 80, A + h, crossed ? A - h : A + h, 4, 10, 0, 0, 0, 5, 0.6, true);
    }
}

void far_wheel(int t) {
    if (t >= 400) return;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart on a circle of 80 px that turns 6 degrees a frame. The angle
        // is subtracted in the heading, so neighbours on the wheel fly off in mirrored order.
        const double g = i * FIFTH_PI + t * THIRTIETH_PI - THIRD_PI;
        kcyan_direct(7, WHEEL_X + 80 * std::cos(g), WHEEL_Y + 80 * std::sin(g), t * TWO_HUNDREDTH_PI - g, 4, 10, 0, 0,
                     0, 100, 1, true);
    }
}

}  // namespace

void kcyan_breath_ring3(int next_act, int end_frame) {
    breath_ring(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_breath_ring4(int next_act, int end_frame) {
    breath_ring(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_arc_sweep3(int next_act, int end_frame) {
    const int t = kcyan_t();
    // Before the arc, because arc reads the boss.ang that is set here.
    sweep_turn(t);
    if (t >= 0 && t % 2 == 0 && t < 400) arc(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_arc_sweep4(int next_act, int end_frame) {
    const int t = kcyan_t();
    sweep_turn(t);
    // Five plain arcs on t % 20 = 0 to 8, then five crossed ones on 10 to 18, all ten with the
    // same boss.ang.
    if (t >= 0 && t % 2 == 0 && t < 400) arc(t % 20 > 9);
    kcyan_end(next_act, end_frame);
}

void kcyan_far_wheel3(int next_act, int end_frame) {
    const int t = kcyan_t();
    sweep_turn(t);
    if (t >= 0) far_wheel(t);
    kcyan_end(next_act, end_frame);
}

void kcyan_far_wheel4(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) {
        // Placed anew below on this same call.
        const double a = boss.ang;
        // The order matters: the loop below takes the radius from k / 2 and the side from k % 2,
        // so the inner pair has to be made first.
        kcyan_orb(100, a + HALF_PI, 450);
        kcyan_orb(100, a + HALF_PI + PI, 450);
        kcyan_orb(200, a + HALF_PI, 450);
        kcyan_orb(200, a + HALF_PI + PI, 450);
    }
    sweep_turn(t);
    if (t >= 0) far_wheel(t);
    if (t < 560) {
        const double s = std::sin(t * TWO_HUNDREDTH_PI);
        for (int k = 0; k < 4; ++k) {
            Bullet* o = kcyan_orb_at(k);
            if (o == nullptr) continue;
            const double l = k % 2 == 0 ? THREE_HALF_PI : THREE_HALF_PI + PI;
            // The inner pair swings out to 100 px and the outer to 200, along the vertical line
            // through the boss. All four pass through the boss when the sine is zero, every 200
            // frames, and come out on the other side.
            const double R = ((k / 2) + 1) * 100 * s;
            o->x = boss.x + R * std::cos(l);
            o->y = boss.y + R * std::sin(l);
            o->ang = PI;
        }
    }
    if (t == 10) kcyan_orb_lasers(4, 5);
    // After the loop above on purpose: far_wheel_width may put the orbs back where their beams
    // rest.
    kcyan_beam_upkeep(far_wheel_width);
    if (boss.cnt == 450) kcyan_clear_beams();
    kcyan_end(next_act, end_frame);
}
