// Kcyan's border lasers with the bouncing cage rows they hold in, the offset
// fans and the sheet stars.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>

namespace {

// Steps three bullet patterns, each in two variants chosen by a `fourth` flag, from the barrage
// clock kcyan_t(). The wrappers at the end run one step per call and then pass their arguments to
// a shared ending helper. The steps keep no state of their own: positions are worked out anew from
// t, the boss, the player and random draws, and what must last lives in the barrage's bullets and
// the blade array. The flagged variants spawn their orbs at t 0 ahead of other bullets, because
// kcyan_orb_at looks for them in the first slots.
constexpr int BOUNCE = 15;
constexpr double TWO_HUNDREDTH_PI = 0.01570796326794894;
constexpr double NINETIETH_PI = 0.03490658503988653;
constexpr double SIXTEENTH_PI = PI / 16;
constexpr double TENTH_PI = PI / 10;
constexpr double TWO_FIFTHS_PI = 2 * PI / 5;
constexpr double TWO_THIRDS_PI = 2.0943951023931917;
constexpr int SOLID_BEAM = 32;

// Origin, heading and half width of one beam. The four form a closed loop: (640, 1) runs left, (1,
// 0) down, (0, 354) right and (639, 352) up, with y growing downward.
struct Border {
    double x, y, ang, half_width;
};
constexpr Border borders[4] = {
    {640, 1, PI, 2}, {0, 354, 0, 4}, {639, 352, -HALF_PI, 4}, {1, 0, HALF_PI, 4}};

// Lays 15 bullets along r and fires them the same way. Without `fourth` the speed falls from 5 at
// the rear to 0.8 at the front (5 - 0.3 * 14), so the rear bullets overtake those ahead; with it
// they all start at 8.
void row(double x0, double y0, double r, double step, int t, bool fourth) {
    for (int i = 0; i < 15; ++i) {
        const double spd = fourth ? 8 : 5 - 0.3 * i;
        const int col = fourth ? (i == 0 ? 7 : 6) : (t / 25) % 4;
        kcyan_shot_at(21, x0 + step * i * std::cos(r), y0 + step * i * std::sin(r), r, spd, 10, col, BOUNCE, 0, 16, 1,
                      true);
    }
}

void cage_rows(bool fourth) {
    const int t = kcyan_t();
    if (t == 0) {
        // Must come before the orb spawn, which measures its angles from boss.ang.
        boss.ang = kcyan_aim();
        if (fourth) kcyan_direct_orbs(4, 100, HALF_PI, 400);
    }
    // Nine rows, at t 75 to 275, with s turning every other one by half a circle: 75 % 50 is 25
    // and adds 0, 100 % 50 is 0 and adds PI.
    if (t % 25 == 0 && 50 < t && t < 300) {
        const double s = t % 50 < 25 ? PI : 0;
        if (fourth) {
            // Separate locals fix the order of the draws; inside the argument list of row() it
            // would be unspecified.
            const int r1 = random_int(10000);
            const int r2 = random_int(10000);
            const int r3 = random_int(10000);
            const double r = r1 * TWO_THIRDS_PI / 10000 - THIRD_PI + s;
            row(boss.x + r2 * 100.0 / 10000 - 50, boss.y + r3 * 100.0 / 10000 - 50, r, 8, t, true);
        } else {
            const double r = rand_spread(THIRD_PI) + s;
            const double x0 = boss.x + rand_spread(50);
            const double y0 = boss.y + rand_spread(50);
            row(x0, y0, r, 5, t, false);
        }
    }
    kcyan_border_lasers(t);
    if (!fourth) return;
    const double h = t * TWO_HUNDREDTH_PI;
    for (int k = 0; k < 4; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double a = h + HALF_PI + k * HALF_PI;
        o->x = boss.x + 100 * std::cos(a);
        o->y = boss.y + 100 * std::sin(a);
        // One orb fires every 50 frames from t 100 to 400: orb 2 at 100, orb 3 at 150, orb 0 at
        // 200. The row heads along h whichever orb fires, so orb 3 shoots outward and orb 1 back
        // across the boss.
        if (t % 50 != 0 || t < 51 || t > 449 || k != (t / 50) % 4) continue;
        for (int j = 0; j < 15; ++j) {
            kcyan_shot_at(21, o->x + 8 * j * std::cos(h), o->y + 8 * j * std::sin(h), h, 8, 10, 5, BOUNCE, 0, 16, 1,
                          true);
        }
    }
}

void offset_fan(bool fourth) {
    const int t = kcyan_t();
    if (fourth && t == 0) {
        const double a = boss.ang;
        kcyan_orb(120, a + HALF_PI, 440);
        kcyan_orb(120, a + HALF_PI + PI, 440);
    }
    // Negative multiples of 12 also leave remainder 0, so the sign is tested too; it keeps col
    // from going negative.
    if (t < 0 || t % 12 != 0) return;
    const int col = (t / 12) % 5;
    if (t <= 449) {
        boss.ang = kcyan_aim();
        // The fan starts 150 px out in a random direction but keeps the boss's own aim, so it runs
        // parallel to that line instead of converging on the player.
        const double h = rand_spread(PI);
        const double x = boss.x + 150 * std::cos(h);
        const double y = boss.y + 150 * std::sin(h);
        for (int i = -4; i <= 4; ++i) {
            const double spd = fourth ? 5 - 0.3 * std::abs(i) : 5 - 0.5 * std::abs(i);
            kcyan_shot_at(8, x, y, boss.ang + i * SIXTEENTH_PI, spd, 10, col, 16, 1, fourth ? 300 : 10, 2, true);
        }
    }
    if (!fourth || t > 299) return;
    const double a = kcyan_aim();
    for (int k = 0; k < 2; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        const double oa = a + HALF_PI + k * PI;
        o->x = boss.x + 120 * std::cos(oa);
        o->y = boss.y + 120 * std::sin(oa);
        for (int i = -4; i <= 4; ++i) {
            kcyan_shot_at(2, o->x, o->y, boss.ang + i * TENTH_PI, 5 - 0.3 * std::abs(i), 10, col, 116, 1, 300, 2, true);
        }
    }
}

void sheet_star(bool fourth) {
    const int t = kcyan_t();
    if (t == 0) {
        boss.ang = kcyan_aim();
        if (fourth) kcyan_direct_orbs(3, 100, HALF_PI, 400);
    }
    if (0 <= t && t <= 449) {
        const double a = kcyan_aim();
        const int arms = fourth ? 4 : 5;
        const double step = fourth ? HALF_PI : TWO_FIFTHS_PI;
        const double w = t * NINETIETH_PI;
        // The pair of each arm opens sideways from 0 to 90 px over ten frames, then snaps shut. At
        // t 23 the arms have turned 46 degrees and b is 3, so the two bullets start 30 px either
        // side of the boss.
        const int b = t % 10;
        for (int i = 0; i < arms; ++i) {
            const double G = a + w + i * step;
            const double v = G + HALF_PI;
            kcyan_direct(7, boss.x - 10 * b * std::cos(v), boss.y - 10 * b * std::sin(v), G, 3, 10, b % 5, 0, 2, 100, 1,
                         true);
            kcyan_direct(7, boss.x + 10 * b * std::cos(v), boss.y + 10 * b * std::sin(v), G, 3, 10, b % 5, 0, 1, 100, 1,
                         true);
        }
    }
    if (!fourth) return;
    for (int k = 0; k < 3; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // Overrides the quarter-turn spacing of the spawn with thirds of a circle, already at t 0.
        // The orbs circle at 0.9 degrees a frame while their shots turn at 2, so the firing angle
        // drifts against the radius.
        const double a = t * TWO_HUNDREDTH_PI + HALF_PI + k * TWO_THIRDS_PI;
        o->x = boss.x + 100 * std::cos(a);
        o->y = boss.y + 100 * std::sin(a);
        if (t % 2 == 0 && 51 <= t && t <= 449) {
            kcyan_shot_at(4, o->x, o->y, t * NINETIETH_PI + k * TWO_THIRDS_PI, 3, 10, 3, 0, 1, 10, 1, true);
        }
    }
}

}  // namespace

void kcyan_border_lasers(int t) {
    if (t == 20) {
        for (const Border& e : borders) {
            const int i = blade_find_slot();
            if (i < 0) continue;
            Blade& b = blade[i];
            b.active = 1;
            b.cnt = 0;
            b.image = 0;
            b.image_frame = 0;
            b.anchor = 0;
            b.reach = 0;
            b.length = 0;
            b.damage = 25;
            b.x = e.x;
            b.y = e.y;
            b.angle = e.ang;
            b.half_width = e.half_width;
        }
    }
    bool freed = false;
    for (Blade& b : blade) {
        // Selects by blade state, not by the slots filled above, so any other free-standing beam
        // with anchor 0 or 1 is grown and timed here as well.
        if (b.active <= 0 || b.follow != 0 || (b.anchor != 0 && b.anchor != 1)) continue;
        if (b.reach < 640) b.reach += 20;
        if (b.cnt == 30) {
            se_request[SOLID_BEAM] = 1;
            b.length = 1;
        } else if (b.cnt == 500) {
            clear_blade(b);
            // Several beams can reach 500 in the same call. Each is cleared before this test, but
            // the bullets need releasing only once.
            if (freed) continue;
            freed = true;
            for (Bullet& u : current_barrage().bullet) {
                if (u.active == 1 && u.behaviour == BOUNCE) u.behaviour = 0;
            }
        }
    }
}

void kcyan_cage_rows3(int next_act, int end_frame) {
    cage_rows(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_cage_rows4(int next_act, int end_frame) {
    cage_rows(true);
    kcyan_end(next_act, end_frame);
}

void kcyan_offset_fan3(int next_act, int end_frame) {
    offset_fan(false);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_offset_fan4(int next_act, int end_frame) {
    offset_fan(true);
    kcyan_end_by_t_stop(next_act, end_frame);
}

void kcyan_sheet_star3(int next_act, int end_frame) {
    sheet_star(false);
    kcyan_end(next_act, end_frame);
}

void kcyan_sheet_star4(int next_act, int end_frame) {
    sheet_star(true);
    kcyan_end(next_act, end_frame);
}
