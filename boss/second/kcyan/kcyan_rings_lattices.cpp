// Kcyan's ring rain (rings that re-form into beams of five), ring scatter
// (three rings at once), their beam-carrying orbs, and the lattices.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>

namespace {

constexpr double FIFTEENTH_PI = 0.2094395102393192;
constexpr double FIVE_HUNDREDTH_PI = 0.006283185307179575;
constexpr double THREE_HUNDREDTH_PI = 0.010471975511965959;
constexpr double SEVENTH_PI = 0.4487989505128268;
constexpr double FIFTEENTH_TURN = 0.4188790204786384;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double SIXTIETH_PI = PI / 60;
constexpr double SEVENTYFIFTH_PI = PI / 75;
constexpr int SOLID_BEAM = 32;
constexpr int BEAMS_OFF = 550;   // boss.cnt on which the beams are cleared

Bullet& slot(int j) { return current_barrage().bullet[j]; }

void rain_ring(double dx, double dy) {
    const Barrage& g = current_barrage();
    for (int i = 0; i < 150; ++i) {
        const double o = i * TWO_PI / 150 + g.ang;
        const int j = kcyan_shot_at(8, boss.x + 16 * std::cos(o) + dx, boss.y + 16 * std::sin(o) + dy, o, 1.5, 10, 1,
                                    24, 0, 30, 1.5, true);
        if (j < 0) continue;
        // Five neighbours share one ang2, which splits the ring into 30 groups 12 degrees apart,
        // and work is the place within the group. Bullet 7 leaves at 16.8 degrees from g.ang but
        // carries ang2 = 12 degrees and work = 2.
        slot(j).ang2 = (i / 5) * FIFTEENTH_PI + g.ang;
        slot(j).work = i % 5;
    }
}

// Lets out 60 + 60 + 120 bullets from the same 16 px circle. The first two rings share speed and
// heading and differ in colour, behaviour and the way their slots are filled.
void scatter() {
    const Barrage& g = current_barrage();
    for (int i = 0; i < 60; ++i) {
        const double o = i * TWO_PI / 60 + g.ang;
        kcyan_shot(7, 16, o, o, 3, 10, 2, 25, 0, 10, 1, true);
    }
    for (int i = 0; i < 60; ++i) {
        const double o = i * TWO_PI / 60 + g.ang;
        kcyan_direct(7, boss.x + 16 * std::cos(o), boss.y + 16 * std::sin(o), o, 3, 10, 3, 125, 0, 100, 1, true);
    }
    for (int k = 0; k < 120; ++k) {
        const double o = k * TWO_PI / 120 + g.ang;
        // Both numbers are drawn before a slot is sought, so a full barrage does not change how
        // many draws a volley uses.
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        // The heading strays up to 11.25 degrees to either side and the speed runs from 2 to 4.
        // Draws of 5000 give exactly o and 3.
        kcyan_direct(7, boss.x + 16 * std::cos(o), boss.y + 16 * std::sin(o), o + r2 * (PI / 8) / 10000 - PI / 16,
                     3 + r1 * 2.0 / 10000 - 1, 10, 4, 125, 0, 100, 1, true);
    }
}

// Sets width and length together, so a beam cannot keep the length of its last phase. The sound is
// requested anew on each frame the beam counts as solid.
void beam(Blade& b, double half_width, double share, bool solid) {
    if (solid) se_request[SOLID_BEAM] = 1;
    b.half_width = half_width;
    b.length = share;
}

void rain_width(Blade& b, int t) {
    kcyan_beam_follow(b);
    if (b.cnt < 60) {
        beam(b, 2, 0, true);
    } else if (b.cnt <= 550) {
        // The phase is chosen by the beam's own age b.cnt, but the pulse runs on the barrage clock
        // t, so all beams swell together. One pulse takes 75 frames, and the length stays 0 until
        // the half width reaches 15, half its peak.
        const double w = 30 * std::fabs(std::sin(t * SEVENTYFIFTH_PI));
        beam(b, w, w < 15 ? 0 : 0.8, true);
    } else {
        beam(b, 2, 0, false);
    }
}

void scatter_width(Blade& b, int t) {
    kcyan_beam_follow(b);
    const double o = t * THREE_HUNDREDTH_PI;
    // The cosine is this small for t = 131 to 169, and again 300 frames later. The orbs of
    // kcyan_ring_scatter3 swing by the sine of the same angle, so the beams open while that swing
    // slows and turns back.
    if (std::fabs(std::cos(o)) > 0.2) {
        beam(b, 2, 0, true);
    } else if (b.cnt <= 550) {
        beam(b, 30, 0.8, true);
    } else {
        beam(b, 2, 0, false);
    }
}

void orb_lasers(int orbs, void (*width)(Blade&, int)) {
    // Ten frames after the orbs were made, and after the caller has placed them for this frame, so
    // the beams start from their present position.
    if (kcyan_t() == 10) kcyan_orb_lasers(orbs, 5);
    kcyan_beam_upkeep(width);
    if (boss.cnt == BEAMS_OFF) kcyan_clear_beams();
}

void open_aim() {
    const double aim = kcyan_aim();
    current_barrage().ang = aim;
    boss.ang = aim;
}

void lattice(int every, double spd) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) g.ang = kcyan_aim();
    // The clock is tested before the boss is turned, so boss.ang changes on volley frames only.
    if (t < 0 || t % every != 0 || t >= 360) return;
    boss.ang = kcyan_aim();
    // Whole-number division makes o jump by pi / 7 every 15 frames, while r grows smoothly by 3
    // degrees a frame. At t = 30, o is about 51 degrees and r is 90.
    const double o = (t / 15) * SEVENTH_PI;
    const double r = t * SIXTIETH_PI;
    const int col = (t % 15) / 3;
    for (int i = 0; i < 15; ++i) {
        const double T = i * FIFTEENTH_TURN;
        kcyan_spin_shot(T + g.ang + o + r, spd, col, 0, 0.5);
        // The mirror image of the first set about g.ang + r. Steps in o drive the two sets apart,
        // and r turns both the same way.
        kcyan_spin_shot(r + g.ang - T - o, spd, col, 0, 0.5);
    }
}

}  // namespace

void kcyan_ring_rain(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) open_aim();
    // A ring every 40 frames up to t = 200 and every 20 after that: 0, 40 ... 200, 220 ... 380.
    if (0 <= t && t <= 399 && t % (t <= 200 ? 40 : 20) == 0) {
        // Drawn in two statements because C++ does not fix the order in which function arguments
        // are evaluated. This keeps the x draw before the y draw.
        const double dx = rand_spread(80);
        const double dy = rand_spread(80);
        rain_ring(dx, dy);
    }
    kcyan_end(next_act, end_frame);
}

void kcyan_ring_rain3(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) {
        open_aim();
        // Made before the first ring, which also falls on t = 0, so that the orbs are first to ask
        // for slots.
        kcyan_direct_orbs(4, 100, HALF_PI, 570);
    }
    if (0 <= t && t <= 549 && t % (t <= 200 ? 40 : 20) == 0) {
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        // Each draw becomes an offset from -80 up: 0 gives -80 and 5000 gives 0.
        rain_ring(r1 * 160.0 / 10000 - 80, r2 * 160.0 / 10000 - 80);
    }
    for (int k = 0; k < 4; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double h = k * HALF_PI + t * FIVE_HUNDREDTH_PI + HALF_PI;
        o->x = boss.x + 100 * std::cos(h);
        o->y = boss.y + 100 * std::sin(h);
        // Each orb faces away from the boss, so its beams point outward and turn with the orbit,
        // 0.36 degrees a frame.
        o->ang = h;
    }
    orb_lasers(4, rain_width);
    kcyan_end(next_act, end_frame);
}

void kcyan_ring_scatter(int next_act, int end_frame) {
    const int t = kcyan_t();
    if (t == 0) open_aim();
    if (0 <= t && t <= 399 && t % 40 == 0) scatter();
    kcyan_end(next_act, end_frame);
}

void kcyan_ring_scatter3(int next_act, int end_frame) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        open_aim();
        // Two triangles, the second half a turn from the first. The positions hold only until the
        // loop below places the orbs again on this same call.
        constexpr double c[6] = {0, TWO_THIRDS_PI, 2 * TWO_THIRDS_PI, PI, TWO_THIRDS_PI + PI, 2 * TWO_THIRDS_PI + PI};
        for (int k = 0; k < 6; ++k) kcyan_orb(100, boss.ang + HALF_PI + c[k], 560);
    }
    // Every 40 frames up to t = 280, then every 30 from t = 300 to 480.
    if (0 <= t && t <= 499 && t % (t < 300 ? 40 : 30) == 0) scatter();
    const double o = t * THREE_HUNDREDTH_PI;
    const double s = TWO_PI * std::sin(o);
    for (int k = 0; k < 6; ++k) {
        Bullet* b = kcyan_orb_at(k);
        if (b == nullptr) continue;
        // Orbs 0 to 2 swing with s and 3 to 5 against it, so the triangles counter-turn. At t = 50
        // the sine is 0.5 and s is half a turn. For k = 3 to 5 the step k * 120 degrees has passed
        // a full turn and repeats the angles of 0 to 2.
        const double base = k <= 2 ? g.ang + s : g.ang - s + SIXTH_PI;
        const double u = k * TWO_THIRDS_PI + base + HALF_PI;
        b->x = boss.x + 100 * std::cos(u);
        b->y = boss.y + 100 * std::sin(u);
        b->ang = u;
    }
    orb_lasers(6, scatter_width);
    kcyan_end(next_act, end_frame);
}

void kcyan_lattice(int next_act, int end_frame) {
    lattice(4, 2.5);
    // Ends by the barrage clock, the same one that times the volleys, and not by boss.cnt.
    kcyan_end_by_t(next_act, end_frame);
}

void kcyan_lattice3(int next_act, int end_frame) {
    lattice(3, 3);
    kcyan_end_by_t(next_act, end_frame);
}
