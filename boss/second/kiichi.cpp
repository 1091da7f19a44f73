// Kiichi: volleys in lines across her aim, widening rings, seed shots that
// shed sub-bullets, swung shots, spiral and spinning bursts, streaks, and orbs
// that anchor lasers or a field of streaks. A hit from her front hurts the
// player instead (kind 24).
#include "boss/second/kiichi.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

// Runs a boss by numbered acts in three settings. choose() picks a movement act, which hands on to
// the attack act five numbers later, and that row schedules one of the patterns. The patterns time
// their spawns by the barrage counter c; several store a heading or an offset in the current
// barrage at c = 0 and read it back on later frames. The orb patterns also address their bullets
// by slot number, so the orbs have to fill the first slots of the barrage. The two stages share
// their movement and differ in five attacks, mostly the same helpers with other parameters.
constexpr int SPAWN_SE = 91;
constexpr int ORB_LASERS = 6;

int spawn(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce, int life,
          double scale) {
    return barrage_add_se(kind, x, y, ang, 0, spd, power, col, behaviour, pierce, life, scale, SPAWN_SE);
}

// The same, and the bullet can no longer be cancelled.
void spawn_u(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce,
             int life, double scale) {
    // k is negative when there is no slot to mark, so it is tested before the write.
    const int k = spawn(kind, x, y, ang, spd, power, col, behaviour, pierce, life, scale);
    if (k >= 0) slot(k).additive = 1;
}

// Leaves boss.spd as it is. Callers choose which counter is compared, boss.cnt or the barrage's c,
// and the match must be exact.
void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

// The unit vector across the heading a.
double side_x(double a) { return std::cos(a + HALF_PI); }
double side_y(double a) { return std::sin(a + HALF_PI); }

// 32-bit products wrap as two's complement.
int32_t wrap_mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// True for headings that point left. The quarter turn added first makes the left half one unbroken
// range: a = pi gives 3pi/2, inside it, and a = 0 gives pi/2, outside.
bool left_half(double a) {
    const double q = rad_normalize(a + HALF_PI);
    return PI <= q && q <= TWO_PI;
}

// Lays 2n + 1 bullets across the aim taken at c = 0, one volley each 6 - gl.mode frames, so
// gl.mode must stay below 6. The line moves with the boss while its base heading stays fixed.
void line_volley(int limit, int n, double spacing, double turn, bool pairs) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    if (c >= 0 && c % (6 - gl.mode) == 0 && c < limit) {
        for (int i = -n; i <= n; ++i) {
            // With pairs the middle place stays empty, and each other place fires two bullets that
            // turn apart by the same angle. At c = 0 both have the same heading.
            if (pairs && i == 0) continue;
            const double x = boss.x - spacing * i * side_x(g.ang), y = boss.y - spacing * i * side_y(g.ang);
            // Speed grows along the line, so it slants as it flies: with n = 4 it runs from 1.8 at
            // one end to 4.2 at the other. A turn of PI / 50 swings the heading 90 degrees in 25
            // frames.
            spawn_u(2, x, y, g.ang + c * turn, 3 + 0.3 * i, 10, std::abs(i), 0, 1, 10, 1);
            if (pairs) spawn_u(2, x, y, g.ang - c * turn, 3 + 0.3 * i, 10, std::abs(i), 0, 1, 10, 1);
        }
    }
}

// Fires one shot each third frame, aimed anew, at an angle m beside the aim. m comes from a power
// of c supplied by the caller, so the swing follows the counter and not a draw.
void swing_shot(int32_t power_of_c, int col_base) {
    const int c = pattern_c();
    if (c == 0) current_barrage().ang = rad_boss_to_player();
    if (c >= 0 && c % 3 == 0 && c < 150 + 50 * gl.mode) {
        aim_boss();
        // The absolute value drops the sign, also that of a product that wrapped below zero; the
        // side is chosen by c alone.
        const double m = std::fabs(swing_mod_i(power_of_c, PI / 6));
        const int o = random_int(1);
        // As c is a multiple of 3 here, c % 6 is 0 or 3, and the shots alternate between the two
        // sides of the aim.
        const double r = c % 6 < 3 ? boss.ang + m : boss.ang - m;
        spawn_u(4, boss.x + 10 * std::cos(r), boss.y + 10 * std::sin(r), r, 10, 10, o + col_base, 5, 0, 16, 1);
    }
}

// Ten spokes 36 degrees apart. c turns them half a degree a frame, and c % 30 adds two thirds of a
// degree that starts over with each burst: at c = 18 the turn is 9 + 12 = 21 degrees, at c = 30 it
// is back to 15.
double burst_angle(int c, int i) { return boss.ang + i * PI / 5 + c * PI / 360 + (c % 30) * PI / 270; }

// Within each 30 frames this is true at 0, 3 and so on up to 18, seven times, and then the burst
// pauses until the next 30.
bool burst_frame(int c, int limit) { return c >= 0 && c % 3 == 0 && c < limit && c % 30 < 21; }

void spiral_burst(double small_speed) {
    const int c = pattern_c();
    if (c == 0) current_barrage().ang = aim_boss();
    if (!burst_frame(c, 240)) return;
    for (int i = 0; i < 10; ++i) {
        const double t = burst_angle(c, i);
        const double x = boss.x + 20 * std::cos(t), y = boss.y + 20 * std::sin(t);
        // Kinds alternate inside a burst: four rings of kind 21, at 0, 6, 12 and 18, with three of
        // kind 4 between them. The colour changes from burst to burst and repeats after three.
        if (c % 6 == 0) {
            spawn_u(21, x, y, t, 3, 10, (c / 30) % 3, 2, 1, 40, 0.8);
        } else {
            spawn_u(4, x, y, t, small_speed, 10, (c / 30) % 3, 102, 1, 40, 0.8);
        }
    }
}

// The burst round Q = (boss.x + work[0], boss.y); stage 17's spins by itself
// and lays its ring on the mirrored side.
void spin_burst(int limit, int spin_behaviour, bool mirrored_ring) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = aim_boss();
        // Chosen once and kept in the barrage, so the burst stays on the side she first faced even
        // if her heading changes later.
        g.work[0].d = left_half(boss.ang) ? -60 : 60;
    }
    const double qx = boss.x + g.work[0].d, qy = boss.y;
    if (burst_frame(c, limit)) {
        for (int i = 0; i < 10; ++i) {
            const double t = burst_angle(c, i);
            // These frames fire from 20 px round Q at a speed from 1.5 to just under 2.5. The
            // frames between them lay the outer ring.
            if (c % 6 == 3) {
                const int r = random_int(10000);
                spawn_u(4, qx + 20 * std::cos(t), qy + 20 * std::sin(t), t, 2 + (r / 10000.0 - 0.5), 10, (c / 30) % 3,
                        spin_behaviour, 1, 40, 0.8);
            } else if (c > 29) {
                // The heading is -t in both cases. With the mirrored ring the place is at -t as
                // well, so the bullets leave straight outward; otherwise place and heading differ,
                // and a bullet at t = pi/2 flies back through Q.
                const double ring = mirrored_ring ? -t : t;
                spawn_u(21, qx + 100 * std::cos(ring), qy + 100 * std::sin(ring), -t, 3, 10, (c / 30) % 3, 8, 1, 40, 0.8);
            }
        }
    }
}

}  // namespace

void kiichi_line_volley(int next, int end) {
    line_volley(120 + 20 * boss.phase2, 4, 50, PI / 50, false);
    end_on(boss.cnt, next, end);
}

void kiichi_line_volley17(int next, int end) {
    line_volley(160 + 20 * boss.phase2, 3, 70, PI / 500, true);
    end_on(boss.cnt, next, end);
}

void kiichi_ring_wave(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    if (c >= 0 && c <= 249 && c % 5 == 0) {
        // The ring turns 18 degrees from one wave to the next, half the gap of its ten spokes, so
        // each wave fills the gaps of the one before.
        const double e = c * PI / 50;
        for (int i = 0; i < 10; ++i) {
            // c / 10 is an integer division, so speed rises by 1 for every second wave, from 5 at
            // c = 0 to 29 at c = 245.
            const double h = i * PI / 5 + g.ang + e;
            spawn(2, boss.x + 64 * std::cos(h), boss.y + 64 * std::sin(h), h, 5 + c / 10, 10, 5, 0, 0, 30, 1);
        }
        for (int p = 0; p < 12; ++p) {
            const double h = e + p * PI / 6 + g.ang + PI / 12;
            spawn(5, boss.x + 32 * std::cos(h), boss.y + 32 * std::sin(h), h, 3, 10, 5, 3, 0, 100, 1);
        }
    }
    if (gl.mode != 0) {
        // Bends the flight of all active bullets of this barrage by 0.01 radians a call, also
        // after the last wave, so outside mode 0 the spokes curve.
        for (Bullet& b : g.bullet) {
            if (b.active == 1) b.ang += 0.01;
        }
    }
    end_on(c, next, end);
}

void kiichi_seed_shot(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    // Five shots, at c = 0, 60, 120, 180 and 240. In mode 0 they keep the aim from c = 0; in other
    // modes each one is aimed anew.
    if (c >= 0 && c <= 299 && c % 60 == 0) {
        if (gl.mode != 0) aim_boss();
        spawn_u(29, boss.x, boss.y, boss.ang, 3, 0, (c / 60) % 2 + 6, 4, 2, 10, 1.4);
    }
    end_on(boss.cnt, next, end);
}

void kiichi_cross_sweep17(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    // The period 4 - gl.mode must stay above zero, since it is a divisor.
    if (c >= 0 && c % (4 - gl.mode) == 0 && c < 400) {
        for (int i = 0; i < 8; ++i) {
            // i - 3 runs from -3 to 4, so the eight sources reach 210 px to one side of her and
            // 280 px to the other.
            const double x = boss.x - 70 * (i - 3) * side_x(g.ang), y = boss.y - 70 * (i - 3) * side_y(g.ang);
            // v fans the sources 22.5 degrees apart. w turns 7.2 degrees a frame and is used with
            // both signs, so each source sends two streams round in opposite directions.
            const double v = i * PI / 8, w = c * PI / 25;
            spawn_u(5, x, y, g.ang + v + w, 6, 10, i, 0, 1, 10, 1);
            spawn_u(5, x, y, g.ang + v - w, 6, 10, i, 0, 1, 10, 1);
        }
        // On for 20 frames, then off for 20. This pair opens much more slowly than the sweep
        // above: at c = 200 w is only 18 degrees.
        if (c % 40 < 20) {
            for (int j = -2; j <= 2; ++j) {
                const double x = boss.x - 70 * j * side_x(g.ang), y = boss.y - 70 * j * side_y(g.ang);
                const double w = c * PI / 2000;
                spawn_u(21, x, y, g.ang + w, 3 + 0.3 * std::abs(j), 10, std::abs(j), 0, 1, 100, 1);
                spawn_u(21, x, y, g.ang - w, 3 + 0.3 * std::abs(j), 10, std::abs(j), 0, 1, 100, 1);
            }
        }
    }
    end_on(boss.cnt, next, end);
}

void kiichi_swing_shot(int next, int end) {
    const int c = pattern_c();
    swing_shot(wrap_mul(c, c), 6);
    end_on(boss.cnt, next, end);
}

void kiichi_swing_shot17(int next, int end) {
    const int c = pattern_c();
    const int32_t c2 = wrap_mul(c, c);
    // The fourth power leaves the 32-bit range from c = 216, where it is 2176782336. Frames that
    // late still fire when gl.mode is 2, with its limit of 250, so the wrapped value takes part in
    // the swing and a plain signed product would be undefined there.
    swing_shot(wrap_mul(c2, c2), 8);
    end_on(boss.cnt, next, end);
}

void kiichi_spiral_burst(int next, int end) {
    spiral_burst(3);
    end_on(boss.cnt, next, end);
}

void kiichi_spiral_burst17(int next, int end) {
    spiral_burst(4);
    end_on(boss.cnt, next, end);
}

void kiichi_streak(int next, int end) {
    const int c = pattern_c();
    if (c >= 0 && c <= 59) {
        for (int n = 0; n < (boss.phase2 == 1 ? 2 : 1); ++n) {
            aim_boss();
            const double h = rand_spread(45);
            const double r = rad_boss_to_player();
            const int k = random_int(3);
            const double t = rand_spread(2);
            // The start is moved h across the line to the player while the heading stays r, so the
            // streaks fly parallel and pass beside the player by h instead of meeting there.
            spawn(24, boss.x - h * side_x(r), boss.y - h * side_y(r), r, t + 2 * gl.mode + 14, 10, k + 5, 0, 0, 16, 1);
        }
    }
    end_on(c, next, end);
}

void kiichi_orb_lasers(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        const double e = rad_boss_to_player();
        g.ang = e;
        // The second number is the orb's colour. The order matters: the first three orbs lie on
        // one side of the aim and the last three on the other, and the picks below choose a side
        // by adding 3 to the slot.
        const double orbs[ORB_LASERS][2] = {{e + PI / 3, 0}, {e + PI / 2, 1}, {e + PI / 6, 3},
                                             {e - PI / 3, 0}, {e - PI / 6, 1}, {e - PI / 2, 3}};
        for (const auto& o : orbs) {
            spawn(21, boss.x + 20 * std::cos(o[0]), boss.y + 20 * std::sin(o[0]), o[0], 2.6, 15, static_cast<int>(o[1]), 0, 2,
                  16, 1);
        }
    }
    if (c == 50) {
        // Slots 0 to 5 are taken to be the six orbs, which holds only if they were the first
        // bullets in this barrage. They stop here and serve as anchors until c is 350.
        for (int j = 0; j < ORB_LASERS; ++j) g.bullet[j].spd = 0;
    }
    if (c >= 100 && c <= 349) {
        aim_boss();
        if (c % 50 == 0) {
            // Fifty picks: only the last decides, every one is drawn.
            for (int i = 0; i < 50; ++i) {
                // The last pick has i = 49, which is odd, so it gets the + 3 when c % 100 is 0 and
                // not when it is 50. The anchor therefore changes sides every 50 frames: slots
                // from 3 up at c = 100, from 0 up at c = 150.
                const bool far_half = (i % 2 == 0 && c % 100 >= 50) || (i % 2 == 1 && c % 100 < 50);
                const int h = random_int(2) + (far_half ? 3 : 0);
                // From here on g.ang holds a slot number, no longer the heading stored at c = 0.
                g.ang = h;
                // The aim is taken only from an active bullet of kind 21, so after a pick that
                // fails the test work[0].d keeps the last good value.
                if (g.bullet[h].active == 1 && g.bullet[h].kind == 21) g.work[0].d = rad_bullet_to_player(h);
            }
        }
        // The slot comes back out of a double, so it is checked against the array bounds before it
        // is used as an index.
        const int a = trunc_to_int(g.ang);
        if (a >= 0 && a < BARRAGE_BULLETS) {
            const double o = g.work[0].d;
            // C++ remainders keep the sign of the dividend, so odd frames shift the lasers to one
            // side of the orb and even frames to the other. With m = 15, c = 101 gives -2 and -8,
            // and c = 102 gives 9 and 6.
            const int u = c % 2 == 1 ? -c : c;
            const int m = (boss.phase2 + gl.mode + 3) * 5;
            for (const int k : {(7 * u) % m, (13 * u) % m}) {
                const int t = random_int(10000);
                const Bullet& anchor = g.bullet[a];
                spawn_u(24, anchor.x - k * side_x(o), anchor.y - k * side_y(o), o, 20 + (4.0 * t / 10000 - 2), 4, a, 0, 0, 16,
                        1);
            }
        }
    }
    if (c == 350) {
        for (int j = 0; j < ORB_LASERS; ++j) g.bullet[j].spd = 3;
    }
    end_on(c, next, end);
}

void kiichi_spin_burst(int next, int end) {
    spin_burst(240, 108, false);
    // Each call turns these bullets by 60 degrees, so a heading comes full circle after six calls.
    // The ring bullets, with behaviour 8, are left alone.
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1 && b.behaviour == 108) b.ang += PI / 3;
    }
    end_on(boss.cnt, next, end);
}

void kiichi_spin_burst17(int next, int end) {
    spin_burst(350, 208, true);
    // The frame after the burst's last spawn, at c = 348, so no bullet with behaviour 208 is added
    // later and the loop reaches all that are still active.
    if (pattern_c() == 349) {
        for (Bullet& b : current_barrage().bullet) {
            if (b.active == 1 && b.behaviour == 208) b.behaviour = 0;
        }
    }
    end_on(boss.cnt, next, end);
}

void kiichi_orb_field(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    // Between 22 and 43 orbs for modes 0 to 2. The number is worked out again on each call and has
    // to stay the same through the pattern, since the slots below n are taken to be the orbs.
    const int n = 22 + 5 * boss.phase2 + 8 * gl.mode;
    if (c == 0) {
        // She faces the wider part of the field, and the orbs go out in an arc of about 103
        // degrees either side of that heading.
        boss.ang = boss.x < 320 ? 0 : PI;
        g.ang = left_half(boss.ang) ? PI : 0;
        for (int j = 0; j < n; ++j) {
            const int s = random_int(40);
            const double m = g.ang + (random_int(10000) * (8 * PI / 7) / 10000 - 4 * PI / 7);
            // s / 10 is an integer division, so speeds come in whole steps above 0.5: s = 27 gives
            // 2.5. The different speeds leave the orbs at different distances when they stop at c
            // = 50.
            spawn_u(21, boss.x + 20 * std::cos(m), boss.y + 20 * std::sin(m), m, s / 10 + 0.5, 15, j % 4, 0, 2, 16, 1);
        }
    }
    if (c == 50) {
        for (int j = 0; j < n; ++j) g.bullet[j].spd = 0;
    }
    if (c >= 100 && c <= 349) {
        // Two streaks a frame need n of at least 35: mode 1 gets there only in phase 2 (22 + 5 +
        // 8), mode 2 at once with 38.
        for (int k = 0; k < (n >= 35 ? 2 : 1); ++k) {
            const int j = random_int(n - 1);
            const int t = random_int(10000);
            // The streaks start at an orb but all take the level heading g.ang; they are not aimed
            // at the player.
            spawn_u(24, g.bullet[j].x, g.bullet[j].y, g.ang, 22 + (4.0 * t / 10000 - 2), 10, j % 4 + 4, 0, 0, 16, 1);
        }
    }
    if (c == 350) {
        for (int j = 0; j < n; ++j) g.bullet[j].spd = 3;
    }
    end_on(c, next, end);
}

// ---------------------------------------------------------------- drivers

namespace {

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
// Next is a template argument so that each use becomes a plain function without parameters, as the
// rows of the act table need.
template <int Next>
void side_short() {
    boss_to_side(Next);
    boss_pose_move_n(2, 8);
}
template <int Next>
void side_long() {
    boss_to_side(Next);
    boss_pose_move(60, 172);
}
template <int Next>
void centre_long() {
    boss_to_center(Next);
    boss_pose_move(60, 172);
}
void wander_to_56() {
    boss_wander_n(2, 56);
    boss_pose_move_n(60, 8);
}
void line_volley() { boss_schedule(2, 250, 0, kiichi_line_volley, 30, 30); }
void line_volley17() { boss_schedule(2, 250, 0, kiichi_line_volley17, 30, 30); }
void ring_wave() { boss_schedule(2, 400, 0, kiichi_ring_wave, 50, 0); }
void seed_shot() { boss_schedule(2, 520, 0, kiichi_seed_shot, 100, 0); }
void cross_sweep17() { boss_schedule(2, 520, 0, kiichi_cross_sweep17, 100, 0); }
void swing() { boss_schedule(2, 280, 0, kiichi_swing_shot, 0, 0); }
void swing17() { boss_schedule(2, 280, 0, kiichi_swing_shot17, 0, 0); }
void spiral() { boss_schedule(2, 350, 0, kiichi_spiral_burst, 70, 0); }
void spiral17() { boss_schedule(2, 350, 0, kiichi_spiral_burst17, 70, 0); }
void streak() { boss_schedule(2, 200, 0, kiichi_streak, 0, 0); }
void orb_lasers() { boss_schedule(2, 350, 0, kiichi_orb_lasers, 70, 150); }
void spin() { boss_schedule(2, 400, 0, kiichi_spin_burst, 70, 0); }
void spin17() { boss_schedule(2, 400, 0, kiichi_spin_burst17, 70, 0); }
void orb_field() { boss_schedule(2, 400, 0, kiichi_orb_field, 30, 30); }

// The rows come in pairs, a movement act and the attack five numbers on. The five parameters fill
// the attacks that differ between the stages, rows 6, 26, 36, 46 and 76; the rest is common to
// both tables.
#define KIICHI_ACTS(LINE, SEED, SWING, SPIRAL, SPIN)                                                              \
    {1, 0, 0, 0, approach_to_6}, {6, 0, 0, 0, LINE}, {11, 0, 0, 0, side_short<16>}, {16, 0, 0, 0, ring_wave},     \
        {21, 0, 0, 0, side_short<26>}, {26, 0, 0, 0, SEED}, {31, 0, 0, 0, side_long<36>}, {36, 0, 0, 0, SWING},   \
        {41, 0, 0, 0, centre_long<46>}, {46, 0, 0, 0, SPIRAL}, {51, 0, 0, 0, wander_to_56}, {56, 0, 0, 0, streak}, \
        {61, 0, 0, 0, side_long<66>}, {66, 0, 0, 0, orb_lasers}, {71, 0, 0, 0, centre_long<76>},                  \
        {76, 0, 0, 0, SPIN}, {81, 0, 0, 0, side_long<86>}, {86, 0, 0, 0, orb_field}

const BossActRow acts[] = {KIICHI_ACTS(line_volley, seed_shot, swing, spiral, spin)};
const BossActRow acts17[] = {KIICHI_ACTS(line_volley17, cross_sweep17, swing17, spiral17, spin17)};
#undef KIICHI_ACTS

// Fixes the differences between the settings at compile time: the band row for Story17, the phase
// 2 threshold and the lack of a knockdown wait for Training, and the battle.special flag for
// Story14.
enum class Cell { Story14, Story17, Training };

template <Cell C>
void choose() {
    const int r = boss_choice_start();
    // Phase 2 begins below half of hp_max in story but only below a third in training.
    const double share = C == Cell::Training ? 3 : 2;
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / share) boss.phase2 = 1;
    boss.act = kiichi_choice_act(C == Cell::Story17, r, boss_stuck_or_off());
    // In story she stands while the player lies knocked down, choosing anew each frame.
    if (C != Cell::Training && player.anim == 7) boss.act = 0;
    // Looked at only when an act is chosen, so the flag is raised at the first choice after hp
    // falls below 2, not at the hit itself.
    if (C == Cell::Story14 && boss.hp < 2) battle.special = 1;
    boss.cnt = 1;
}

}  // namespace

int kiichi_choice_act(bool stage17, int r, int recovery) {
    static constexpr int bands[2][10] = {{1, 1, 11, 21, 31, 31, 41, 51, 61, 71}, {1, 11, 11, 21, 31, 31, 41, 51, 61, 71}};
    // A nonzero recovery act takes the place of the roll, but the count test below can still
    // replace it.
    int act = recovery != 0 ? recovery : bands[stage17 ? 1 : 0][boss_roll_band(r)];
    // From a count of 7 act 81 is forced, the way to the orb field; neither band row holds it, so
    // the roll alone does not lead there.
    if (boss.act_count > 6) {
        act = 81;
        boss.act_count = 0;
    }
    return act;
}

void bossact_kiichi14() { boss_drive({acts, std::size(acts), choose<Cell::Story14>, kiichi_frame, nullptr}); }
void bossact_kiichi17() { boss_drive({acts17, std::size(acts17), choose<Cell::Story17>, kiichi_frame, nullptr}); }
// Training uses the table of stage 14 and, as it is not Story17, the first band row.
void bossact_kiichi_t() { boss_drive({acts, std::size(acts), choose<Cell::Training>, kiichi_frame, nullptr}); }
