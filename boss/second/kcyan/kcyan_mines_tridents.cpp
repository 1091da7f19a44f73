// Kcyan's mine spokes (a wheel of orbs and a turning star of mines that burst
// 300 px out) and tangent tridents (three-way sprays whose angle jumps by a
// tangent law).
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "platform/platform.h"

#include <cmath>

namespace {

constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr double FOUR_THIRDS_PI = 4 * PI / 3;
constexpr double TURN_STEP = 0.06283185307179576;    // 2 pi / 100
constexpr double ORB_STEP = 0.03141592653589788;     // pi / 100
constexpr double FOURTEENTH_PI = 0.2243994752564134;
constexpr double SEVENTH_TURN = 0.8975979010256536;  // 2 pi / 7
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;

constexpr int MINE_KIND = 4;
constexpr int MINE = 8;          // timed mine: bursts at cnt = fuse
constexpr int PLAIN = 9;
constexpr double SPOKE_SPEED[4] = {0.5, 1, 1.5, 2};
constexpr int SPOKE_FUSE[4] = {600, 300, 200, 150};   // each spoke bursts 300 px out

// Returns the slot, or a negative value when no bullet was made. The fuse is written after
// creation because the slot is not known before, and only when there is a slot to write to.
int mine(double x, double y, double ang, double spd, int fuse) {
    const int j = kcyan_shot_at(MINE_KIND, x, y, ang, spd, 10, 0, MINE, 0, 16, 1, true);
    if (j >= 0) current_barrage().bullet[j].work = fuse;
    return j;
}

// The turning star: four mines on even t below 500, each bursting 300 px out.
void spokes(int t, double base) {
    // The arms stand 60 degrees apart, so four of them span 180 degrees. The caller adds 3.6
    // degrees a frame to base, which makes successive volleys 7.2 degrees apart. Each arm has its
    // own speed and fuse, taken from the same index j of both tables.
    if (t % 2 != 0 || t >= 500) return;
    for (int j = 0; j < 4; ++j) {
        const double a = base + j * THIRD_PI;
        mine(boss.x + 40 * std::cos(a), boss.y + 40 * std::sin(a), a, SPOKE_SPEED[j], SPOKE_FUSE[j]);
    }
}

void mine_spokes(bool fourth) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        const double aim = kcyan_aim();
        g.ang = aim;
        g.work[0].d = kcyan_random_angle();
        boss.ang = aim;
        // The orbs are asked for before any mine of this frame, because kcyan_orb_at(k) looks for
        // orb k in slot k and nowhere else.
        for (int k = 0; k < 3; ++k) kcyan_orb(150, boss.ang + HALF_PI + k * TWO_THIRDS_PI, 440);
    }
    const double base = t * TURN_STEP + g.work[0].d;
    spokes(t, base);
    for (int k = 0; k < 3; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // The orbit starts from the opening aim in g.ang and gains 1.8 degrees a frame, a full
        // turn in 200 frames. At t = 0 it gives the angle the orb was created at.
        const double a = t * ORB_STEP + g.ang + HALF_PI + k * TWO_THIRDS_PI;
        o->x = boss.x + 150 * std::cos(a);
        o->y = boss.y + 150 * std::sin(a);
        // Tested after the move, so the orbs go on circling on frames without a mine. Mines come
        // on even t from 152 to 498.
        if (t % 2 != 0 || t <= 150 || t >= 500) continue;
        if (fourth) {
            // All three orbs send their mine opposite to arm 0 of the star. Speed 2 for 150 frames
            // again gives 300 px.
            mine(o->x, o->y, base + PI, 2, 150);
        } else {
            // With no speed and no fuse the mine stays on the orb's track where it was dropped.
            mine(o->x, o->y, a, 0, 0);
        }
    }
}

// last: the final volley frame; scale and kind of the trident bullets.
void tan_trident(int kind, double scale, int last, bool orbs) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    const double aim = kcyan_aim();
    // The boss turns to the player on each call, while the volleys are measured from g.ang, which
    // keeps the aim of frame 0.
    boss.ang = aim;
    if (t == 0) {
        g.ang = aim;
        if (orbs) {
            for (int k = 0; k < 7; ++k) kcyan_orb(120, aim + HALF_PI + k * SEVENTH_TURN, 400);
        }
    }
    if (t % 4 == 0 && 0 <= t && t <= last) {
        // The tangent repeats every 50 frames and has its poles at t = 25, 75 and so on. Those are
        // odd, so a multiple of 4 never lands on one. At t = 12 the shift is about 28 degrees, at
        // t = 24 about 477, which is the jump in angle.
        const double s = std::tan(t * TURN_STEP) * SIXTH_PI;
        for (int i = 0; i < 7; ++i) {
            const double u = (i - 4) * FOURTEENTH_PI + g.ang + s;
            // Three headings a third of a turn apart for each of the seven values of i make 21
            // bullets a volley.
            for (const double a : {u, u + TWO_THIRDS_PI, u + FOUR_THIRDS_PI}) {
                kcyan_shot(kind, 20, a, a, 5, 15, i, PLAIN, 1, 16, scale, true);
            }
        }
    }
    if (!orbs) return;
    // Swings between -180 and +180 degrees once in 400 frames. It sets both the turn of the orb
    // wheel and the heading of the orbs' shots, so the seven shots of one frame fly parallel.
    const double w = std::sin(t * TWO_HUNDREDTH_PI) * PI;
    for (int k = 0; k < 7; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double a = w + HALF_PI + k * SEVENTH_TURN;
        o->x = boss.x + 120 * std::cos(a);
        o->y = boss.y + 120 * std::sin(a);
        if (t % 2 == 0 && 0 <= t && t <= 449) kcyan_shot_at(4, o->x, o->y, w, 5, 15, k, PLAIN, 2, 16, 1, true);
    }
}

}  // namespace

void kcyan_mine_spokes(int next_act, int end_frame) {
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        g.work[0].d = kcyan_random_angle();
        boss.ang = kcyan_aim();
    }
    // The random base drawn at t = 0 has to stay in g.work[0].d for the whole pattern, since each
    // later call adds its turn to it.
    spokes(t, t * TURN_STEP + g.work[0].d);
    kcyan_end_or_22(next_act, end_frame);
}

void kcyan_mine_spokes3(int next_act, int end_frame) {
    mine_spokes(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_mine_spokes4(int next_act, int end_frame) {
    mine_spokes(true);
    kcyan_end_or_22(next_act, end_frame);
}

void kcyan_tan_trident(int next_act, int end_frame) {
    // With last = 299 the final volley falls on t = 296, the last multiple of 4 in range. A last
    // of 449 gives 448.
    tan_trident(4, 1, 299, false);
    kcyan_end(next_act, end_frame);
}

void kcyan_tan_trident3(int next_act, int end_frame) {
    tan_trident(12, 0.5, 299, false);
    kcyan_end(next_act, end_frame);
}

void kcyan_tan_trident4(int next_act, int end_frame) {
    tan_trident(4, 1, 449, true);
    kcyan_end(next_act, end_frame);
}
