// Luna: half rings that fold back, crescents that turn at age 40, strafes on a
// zig-zag, spiral rings, fans of crescents, moon sweeps and split bursts.
#include "boss/second/luna.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/callback_acts.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

using namespace callback_acts;

namespace {

constexpr int EX_SUBWEAPON = 50;
// 70 times the square root of 2. With its centre 70 behind the boss, an arc of this radius passes
// at plus and minus 45 degrees through the two tips of the half circle of radius 70, so the
// crescent closes. Change it together with the 70s in crescent.
constexpr double ARC_RADIUS = 98.9949492;

// Takes the index from barrage_add as it comes; a negative one means there is no bullet to mark
// and is skipped.
void uncancellable(int k) {
    if (k >= 0) slot(k).additive = 1;
}

double dx(double a, double r) { return boss.x + r * std::cos(a); }
double dy(double a, double r) { return boss.y + r * std::sin(a); }

// Adds step once per call to live bullets still below limit, so the last step may overshoot it by
// less than step. With 6 and 0.02 a bullet at speed 1 needs about 250 frames to get there.
void speed_up_slow(double limit, double step) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1 && b.spd < limit) b.spd += step;
    }
}

struct Ring {
    double r;
    int kind, col, pierce;
};

// Two sets of bullets start on the same half circle facing the player. The second flies at speed
// 4; the first is slowed so that by c 100 it has fallen back through the middle and forms the
// missing half. The ring is then whole and heads for its own centre, turned by fold.
void fold_rings(const Ring* rings, int n, double fold) {
    const int c = pattern_c();
    if (c == 20) {
        const double a = aim_boss();
        for (int q = 0; q < n; ++q) {
            const Ring& g = rings[q];
            for (int i = 0; i <= 20; ++i) {
                const double t = i * PI / 20 - HALF_PI;
                const double x = dx(a + t, g.r), y = dy(a + t, g.r);
                // sin(i * PI / 20) is the cosine of t, so r times it is how far the bullet lies
                // ahead of the centre. Over 80 frames it loses twice that against speed 4, which
                // mirrors it to the back. For r 120 the front bullet gets 4 - 3 = 1, while the
                // ends keep 4.
                const int k = barrage_add(g.kind, x, y, a, 0, 4 - std::sin(i * PI / 20) * 2 * g.r / 80, 20, g.col, 0,
                                          g.pierce, 200);
                // After the mirroring the bullet sits at a + PI - t seen from the moved centre, so
                // a - t points inward; the added full turn changes nothing. The second set did not
                // mirror, hence its a + t + PI.
                if (k >= 0) slot(k).ang2 = a + TWO_PI - t;
                // The two end bullets lie on the dividing line and do not mirror, so a second
                // bullet there would coincide with the first.
                if (i < 1 || i > 19) continue;
                const int j = barrage_add(g.kind, x, y, a, 0, 4, 20, g.col, 0, g.pierce, 200);
                if (j >= 0) slot(j).ang2 = a + t + PI;
            }
        }
    }
    Barrage& b = current_barrage();
    // The fold happens on this single frame: the common speed 4 keeps the ring round while it
    // shrinks, and ang2, stored at c 20, supplies the heading.
    if (c == 100) {
        for (Bullet& u : b.bullet) {
            if (u.active != 1) continue;
            u.spd = 4;
            u.ang = u.ang2 + fold;
        }
    }
    if (boss.phase2 == 1 && c > 100) {
        for (Bullet& u : b.bullet) {
            if (u.active == 1) u.ang += 0.02;
        }
    }
}

// What a volley gives its bullets: the behaviours of the half circle and the
// arc, and the second angle by the hard volley d (-1 the plain rule).
struct CrescentMark {
    int half, arc;
    bool hard_bullet;
    double a;
    int d;
    // With d below 0 or at 50 the bullets later spread by their angle t; at 0 they all take the
    // aim a; otherwise, which is 100 in luna_crescent_h, the angles are mirrored and the two sides
    // cross over. Pierce 2 and the additive mark belong to the plain rule alone.
    void operator()(int k, double t, double b, bool on_half) const {
        if (k < 0) return;
        Bullet& u = slot(k);
        if (d < 0) {
            u.ang2 = a + t;
            if (hard_bullet) {
                u.pierce = 2;
                u.additive = 1;
            }
        } else if (d == 0) {
            u.ang2 = a;
        } else if (d == 50) {
            u.ang2 = a + t;
        } else {
            u.ang2 = on_half ? a - t : a - b;
        }
    }
};

// One crescent: the half circle ahead and the arc behind it.
void crescent(double a, const CrescentMark& mark) {
    for (int i = 0; i <= 20; ++i) {
        const double t = i * PI / 20 - HALF_PI;
        mark(barrage_add(4, dx(a + t, 70), dy(a + t, 70), a, 0, 7, 20, gl.mode + 2, mark.half, 0, 5), t, 0.0, true);
        // At i 0 and 20 the arc meets the tips of the half circle, which already hold a bullet.
        if (i < 1 || i > 19) continue;
        // The arc runs from -45 to 45 degrees around a point 70 behind the boss. Its middle lies
        // about 29 ahead of her against 70 for the half circle, which makes the crescent some 41
        // thick.
        const double b = i * PI / 40 - QUARTER_PI;
        const double x = boss.x - 70 * std::cos(a) + ARC_RADIUS * std::cos(a + b);
        const double y = boss.y - 70 * std::sin(a) + ARC_RADIUS * std::sin(a + b);
        mark(barrage_add(4, x, y, a, 0, 7, 20, gl.mode + 2, mark.arc, 0, 5), t, b, false);
    }
}

// Compares the age with exactly 40, so a bullet turns once. The volley must have filled ang2 by
// then. With any_behaviour false, bullets whose behaviour is not 1 fly straight on.
void turn_at_forty(bool any_behaviour) {
    for (Bullet& u : current_barrage().bullet) {
        if (u.active != 0 && u.cnt == 40 && (any_behaviour || u.behaviour == 1)) u.ang = u.ang2;
    }
}

// Mode 0 fires at c 0, 50, 100 and 150, and each crescent turns. Other modes fire five times from
// 0 to 160, and f alternates 0, 1, 0, 1, 0, so the second and fourth turn. In the stronger variant
// those turning ones are also the hard bullets.
void crescent_volleys(bool ex) {
    const int c = pattern_c();
    const int p = gl.mode != 0 ? 40 : 50;
    if (c % p == 0 && c < 180) {
        const int f = gl.mode == 0 ? 1 : (c % (2 * p) < p ? 0 : 1);
        const double a = aim_boss();
        crescent(a, CrescentMark{f, f, ex && f == 1, a, -1});
    }
    turn_at_forty(false);
}

void strafe(bool ex) {
    const int c = pattern_c();
    if (c >= 0 && c < 200) {
        const double scale = boss.phase2 == 1 ? 1.2 : 1.0;
        if (ex && c % 2 == 0) {
            const double a = aim_boss();
            // Three random draws in the order angle, y, x. Reordering these lines would hand the
            // drawn values to other quantities and change the pattern for the same random
            // sequence.
            const double ang = a + rand_spread(PI / 6);
            const double y = boss.y + std::sin(a + c * PI / 200) * rand_spread(150);
            const double x = boss.x + std::cos(a + c * PI / 200) * rand_spread(150);
            uncancellable(barrage_add_scaled(21, x, y, ang, 0, 6, 15, 0, 2, 2, 8, scale));
        } else if (!ex && c % (gl.mode != 0 ? 6 : 10) == 0) {
            // The start point circles her at distance 64. Both periods, 6 and 10 frames, move it
            // by a quarter turn from shot to shot, so it steps through four places around the aim.
            const double a = aim_boss();
            barrage_add_scaled(21, dx(a + c * PI / 4, 64), dy(a + c * PI / 4, 64), a, 0, 6, 15, 0, 2, 0, 8, scale);
        }
    }
    // Stays outside the check on c, because the stop at c 200 and the step of each frame happen in
    // there.
    luna_strafe_move(c);
}

// Three blocks of 100 frames, ten rings each, with the base angle aimed anew at the start of a
// block. From ring to ring the angle drifts by PI/128, then PI/64 the other way, then PI/32. Speed
// climbs from 1 to 5.5 within a block, so later rings chase the earlier ones.
void spiral_rings(bool ex) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    const int n = ex || gl.mode != 0 ? 25 : 18;
    if (c % 100 == 0) g.ang = rad_boss_to_player();
    const int base = boss.x >= 320 ? 1 : 0;
    if (c % 10 == 0 && c < 300) {
        aim_boss();
        const int m = c % 100;
        double o = m * (PI / 128) / 10;
        int col = base;
        if (c >= 200) {
            o = m * (PI / 32) / 10;
            col = base + 4;
        } else if (c >= 100) {
            o = -(m * (PI / 64) / 10);
            col = base + 2;
        }
        for (int j = 0; j < n; ++j) {
            const int k = barrage_add(22, boss.x, boss.y, g.ang + j * TWO_PI / n + o, 0, 1 + 0.05 * m, 15, col, 0, 0, 16);
            if (ex) uncancellable(k);
        }
    }
    if ((ex || gl.mode == 2) && c % 100 == 80) {
        for (int j = 0; j < 32; ++j) {
            barrage_add(20, boss.x, boss.y, g.ang + j * PI / 16 + QUARTER_PI, 0, 2.5, 15, 2, 0, ex ? 2 : 0, 16);
        }
    }
    speed_up_slow(6, 0.02);
}

// Volley f sends per_volley * (f + 1) half circles in evenly spaced directions: with 4 in mode 2
// that is 4, 8, 12, 16 and 20, of sixteen bullets each. The number of bullets therefore rises
// steeply with per_volley.
void crescent_fan(int per_volley) {
    const int c = pattern_c();
    const int p = gl.mode != 0 ? 40 : 50;
    if (c % p != 0 || c >= 180) return;
    const int f = c / p;
    const double a = aim_boss();
    const int m = per_volley * (f + 1);
    const double r = gl.mode == 2 ? 30 : 70;
    for (int i = 0; i <= 15; ++i) {
        const double e = i * PI / 15 - HALF_PI;
        for (int j = 0; j < m; ++j) {
            const double b = a + j * TWO_PI / m;
            // The half circle is centred 2 * r behind the boss as seen along b, so it begins on
            // her far side and passes over her on its way out.
            const double x = boss.x - 2 * r * std::cos(b) + r * std::cos(b + e);
            const double y = boss.y - 2 * r * std::sin(b) + r * std::sin(b + e);
            barrage_add(1, x, y, b, 0, 5, 10, f, 0, 0, 5);
        }
    }
}

void moon(double o, double spd, int col, int pierce) {
    barrage_add_scaled(20, dx(o, 30), dy(o, 30), o, 0, spd, 20, col, 0, pierce, 10, boss.phase2 == 1 ? 1.0 : 0.8);
}

// Sixteen spokes leave over the half turn behind her, each a stack of twelve bullets on one
// course. At age 40 a stack bursts into twelve directions 30 degrees apart, at age 60 the bullets
// take a common target, and until age 99 they accelerate.
void split_burst(bool ex) {
    const int c = pattern_c();
    if (c == 0) {
        const double a = aim_boss();
        for (int i = 0; i <= 15; ++i) {
            // Runs 0 to 7 and back to 0 across the spokes. It is more than a colour: the stronger
            // variant launches at col + 1, and mode 2 later reads it back as the speed.
            const int col = i <= 7 ? i : 15 - i;
            for (int j = 0; j <= 11; ++j) {
                const int k = ex ? barrage_add(5, boss.x, boss.y, a + i * PI / 16 + HALF_PI, 0, col + 1, 1, col, 0, 2, 100)
                                 : barrage_add(4, boss.x, boss.y, a + i * PI / 16 + HALF_PI, 0, PI, 1, col, 0, 0, 100);
                if (k >= 0) slot(k).ang2 = a + j * PI / 6;
            }
        }
    }
    Barrage& g = current_barrage();
    // Goes by index because rad_bullet_to_player takes the bullet number.
    for (int k = 0; k < static_cast<int>(std::size(g.bullet)); ++k) {
        Bullet& u = g.bullet[k];
        if (u.active == 0) continue;
        if (u.cnt == 40) u.ang = u.ang2;
        if (u.cnt == 60) {
            if (ex || gl.mode != 2) {
                u.ang = rad_bullet_to_player(k);
            } else {
                // In plain mode 2 the bullets fly parallel along boss.ang instead of each aiming
                // for itself. Speeds restart at 0 to 7, so the colour 0 ones stand still until the
                // acceleration of the next frame.
                u.ang = boss.ang;
                u.spd = u.col;
            }
        }
        // Ages 61 to 99 give 39 steps: 3.9 more speed in the stronger variant, 7.8 in the plain
        // one.
        if (u.cnt > 60 && u.cnt < 100) u.spd += ex ? 0.1 : 0.2;
    }
}

}  // namespace

// Measured from the line to the player, the heading is 240 degrees for 25 frames, then 120, 60 and
// -60. She thus backs away slantwise for 50 frames and closes in for 50. The aim is taken anew
// each frame, so the path bends with the player.
void luna_strafe_move(int c) {
    if (c >= 0 && c < 200) {
        boss.spd = 2;
        const double a = aim_boss();
        const int s = c % 50 < 25 ? 1 : -1;
        const int k = c % 100 < 50 ? 1 : 0;
        boss.move_ang = a + s * PI / 3 + k * PI;
        // Closer than 70, the zig-zag gives way to a straight retreat.
        if (dist_player_boss() < 70) boss.move_ang = a + PI;
    }
    // A strafe that ended before c 200 would leave her with speed 2 for what follows.
    if (c == 200) boss.spd = 0;
    boss_move();
}

void luna_frame() { boss_sheet_frame({true, 0, &luna_idle_roll, true}); }

// Mode 0 uses just the ring of radius 120, mode 1 adds 60, higher modes add 20. A ring must stay
// below radius 160, or the front bullets in fold_rings would get a speed of 0 or less.
void luna_rings(int next, int end) {
    const Ring story[] = {{120, 4, 2, 0}, {60, 4, 3, 0}, {20, 4, 4, 0}};
    fold_rings(story, gl.mode == 0 ? 1 : gl.mode == 1 ? 2 : 3, 0);
    end_on(boss.cnt, next, end);
}

// The three rings come in each mode, and the quarter-PI fold turns the headings 45 degrees off the
// centre, so the rings swirl past it.
void luna_rings_ex(int next, int end) {
    const Ring ex[] = {{120, 0, 2, 0}, {60, 4, 3, 2}, {20, 0, 4, 0}};
    fold_rings(ex, 3, QUARTER_PI);
    end_on(boss.cnt, next, end);
}

void luna_crescent(int next, int end) {
    crescent_volleys(false);
    end_on(boss.cnt, next, end);
}

void luna_crescent_ex(int next, int end) {
    crescent_volleys(true);
    end_on(boss.cnt, next, end);
}

// Six volleys, c 0 to 250, in which c % 150 runs twice through 0, 50 and 100: straight on, spread,
// crossed. The arc and half circle carry different behaviours, so the turn has to ignore behaviour
// here.
void luna_crescent_h(int next, int end) {
    const int c = pattern_c();
    if (c % 50 == 0 && c < 280) {
        const double a = aim_boss();
        crescent(a, CrescentMark{0, 1, false, a, c % 150});
    }
    turn_at_forty(true);
    end_on(boss.cnt, next, end);
}

void luna_strafe(int next, int end) {
    strafe(false);
    end_on(pattern_c(), next, end);
}

void luna_strafe_ex(int next, int end) {
    strafe(true);
    end_on(pattern_c(), next, end);
}

void luna_spiral_rings(int next, int end) {
    spiral_rings(false);
    end_on(boss.cnt, next, end);
}

void luna_spiral_rings_ex(int next, int end) {
    spiral_rings(true);
    end_on(boss.cnt, next, end);
}

void luna_crescent_fan(int next, int end) {
    crescent_fan(gl.mode == 2 ? 4 : 2);
    end_on(boss.cnt, next, end);
}

void luna_crescent_fan_ex(int next, int end) {
    crescent_fan(6);
    end_on(boss.cnt, next, end);
}

void luna_moon_sweep(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    if (c % 10 == 0 && c < 120) {
        // Twelve moons, 18.75 degrees apart, from 135 degrees on one side of the player to about
        // 71 on the other. The line to the player is read anew for each, so the sweep shifts when
        // the player moves.
        const double o = rad_boss_to_player() - THREE_QUARTER_PI + c * (PI / 8) / 12;
        const bool second = gl.mode == 2 || (gl.mode == 1 && c % 20 >= 10);
        moon(o, 1, second ? 1 : 0, second ? 2 : 1);
    }
    end_on(boss.cnt, next, end);
}

void luna_moon_sweep_ex(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    if (c % 3 == 0 && c < 180) {
        // Five degrees a frame, so 15 between shots; the sixty moons sweep almost two and a half
        // turns. Speeds 1 and 0.5 alternate.
        const double o = rad_boss_to_player() - THREE_QUARTER_PI + c * (PI / 6) / 6;
        const bool first = c % 6 < 3;
        moon(o, first ? 1 : 0.5, first ? 0 : 1, first ? 1 : 2);
    }
    end_on(boss.cnt, next, end);
}

void luna_split_burst(int next, int end) {
    split_burst(false);
    end_on(boss.cnt, next, end);
}

void luna_split_burst_ex(int next, int end) {
    split_burst(true);
    end_on(boss.cnt, next, end);
}

void luna_triple_spiral_ex(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    const int d = c % 100;
    const double a = rad_boss_to_player();
    if (d == 0) g.ang = a;
    boss.ang = a;
    // One bullet per offset on each frame. The base steps 14.4 degrees, a full turn in 25 frames,
    // and the three offsets drift apart at different rates until the next aim at d 0.
    for (const double e : {d * (PI / 128) / 10, -(d * (PI / 64) / 10), d * (PI / 32) / 10}) {
        barrage_add(21, boss.x, boss.y, g.ang + d * TWO_PI / 25 + e, 0, 3, 15, 0, 2, 2, 16);
    }
    if (d == 10) {
        const int col = boss.x >= 320 ? 1 : 0;
        for (int i = 0; i < 96; ++i) {
            const double spd = 2 + 2.0 * random_int(10000) / 10000;
            // The extra PI/96 is half the spacing of 96 bullets, which puts the aimed line midway
            // between two of them.
            uncancellable(barrage_add(22, boss.x, boss.y, g.ang + i * PI / 48 + PI / 96, 0, spd, 15, col, 0, 0, 16));
        }
    }
    speed_up_slow(6, 0.02);
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- drivers

int luna_choice_act(int which, int r, int recovery) {
    // One row per LunaChoice, one column per roll band; an act listed twice takes two of the ten
    // bands. Act 71 may stand in the last row alone, since ex_acts is the one table with rows for
    // it.
    static constexpr int bands[3][10] = {
        {1, 1, 11, 21, 21, 31, 31, 41, 51, 51},
        {1, 11, 11, 21, 21, 31, 31, 41, 41, 51},
        {1, 11, 11, 21, 71, 31, 31, 41, 71, 51},
    };
    int act = recovery != 0 ? recovery : bands[which][boss_roll_band(r)];
    const bool story = which == LUNA_STORY;
    // Without the reset each later choice would be forced too. The story falls back on 41 because
    // its table has no act 61.
    if (boss.act_count > (story ? 6 : 8)) {
        act = story ? 41 : 61;
        boss.act_count = 0;
    }
    return act;
}

namespace {

// A movement act N hands over to the pattern at N + 5, as approach<6> in act 1 does. Act 21 has no
// such lead-in, since the strafe moves her itself. Arguments with template commas need their own
// parentheses, or the preprocessor would split them.
#define LUNA_ACTS(RINGS, CRESCENT, STRAFE, SPIRAL, FAN, SWEEP)                                                       \
    {1, 0, 0, 0, approach<6>}, {6, 0, 0, 0, RINGS}, {11, 0, 0, 0, side_step<16>}, {16, 0, 0, 0, CRESCENT},             \
        {21, 0, 0, 0, STRAFE}, {31, 0, 0, 0, side_walk<36>}, {36, 0, 0, 0, SPIRAL}, {41, 0, 0, 0, centre_walk<46>},          \
        {46, 0, 0, 0, FAN}, {51, 0, 0, 0, wander<56>}, {56, 0, 0, 0, SWEEP}

#define LUNA_SPLIT(SPLIT) {61, 0, 0, 0, approach<66>}, {66, 0, 0, 0, scheduled<SPLIT, 200, 70, 0>}

const BossActRow story_acts[] = {
    LUNA_ACTS((scheduled<luna_rings, 230, 30, 30>), (scheduled<luna_crescent, 300, 50, 0>), (scheduled<luna_strafe, 280, 70, 0>),
              (scheduled<luna_spiral_rings, 350, 0, 0>), (scheduled<luna_crescent_fan, 350, 70, 0>),
              (scheduled<luna_moon_sweep, 200, 0, 0>))};
const BossActRow training_acts[] = {
    LUNA_ACTS((scheduled<luna_rings, 230, 30, 30>), (scheduled<luna_crescent, 300, 50, 0>), (scheduled<luna_strafe, 280, 70, 0>),
              (scheduled<luna_spiral_rings, 350, 0, 0>), (scheduled<luna_crescent_fan, 350, 70, 0>),
              (scheduled<luna_moon_sweep, 200, 0, 0>)),
    LUNA_SPLIT(luna_split_burst)};
const BossActRow hard_acts[] = {
    LUNA_ACTS((scheduled<luna_rings, 230, 30, 30>), (scheduled<luna_crescent_h, 380, 50, 0>), (scheduled<luna_strafe, 280, 70, 0>),
              (scheduled<luna_spiral_rings, 350, 0, 0>), (scheduled<luna_crescent_fan, 350, 100, 70>),
              (scheduled<luna_moon_sweep, 200, 0, 0>)),
    LUNA_SPLIT(luna_split_burst)};
const BossActRow ex_acts[] = {
    LUNA_ACTS((scheduled<luna_rings_ex, 230, 30, 30>), (scheduled<luna_crescent_ex, 300, 50, 0>),
              (scheduled<luna_strafe_ex, 280, 70, 0>), (scheduled<luna_spiral_rings_ex, 350, 0, 0>),
              (scheduled<luna_crescent_fan_ex, 350, 70, 0>), (scheduled<luna_moon_sweep_ex, 200, 0, 0>)),
    LUNA_SPLIT(luna_split_burst_ex),
    {71, 0, 0, 0, side_walk<76>},
    {76, 0, 0, 0, scheduled<luna_triple_spiral_ex, 450, 0, 0>}};
#undef LUNA_ACTS
#undef LUNA_SPLIT

// Phase 2 begins at a choice, once HP is strictly below a third: with a maximum of 900, at 299 but
// not at 300. Nothing here clears it again. A pattern already running is not switched halfway by
// this test.
template <int Which>
void choose() {
    const int r = boss_choice_start();
    if (boss.hp_max / 3 > boss.hp) boss.phase2 = 1;
    boss.act = luna_choice_act(Which, r, boss_stuck_or_off());
    boss.cnt = 1;
}

}  // namespace

void bossact_luna() { boss_drive({story_acts, std::size(story_acts), choose<LUNA_STORY>, luna_frame, nullptr}); }
void bossact_luna_t_std() {
    boss_drive({training_acts, std::size(training_acts), choose<LUNA_TRAINING>, luna_frame, nullptr});
}
void bossact_luna_t_ex() { boss_drive({ex_acts, std::size(ex_acts), choose<LUNA_EX>, luna_frame, nullptr}); }
void bossact_luna_t() {
    if (subweapon_level(player.chara, EX_SUBWEAPON) != 0) {
        bossact_luna_t_ex();
    } else {
        bossact_luna_t_std();
    }
}
// Shares the training choice because hard_acts has rows for the same act numbers; the crescents
// and timings differ.
void bossact_luna_h() { boss_drive({hard_acts, std::size(hard_acts), choose<LUNA_TRAINING>, luna_frame, nullptr}); }
