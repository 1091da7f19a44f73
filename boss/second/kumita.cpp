// Kumita: rods that circle their leader, scatters that turn onto a stored aim,
// widening fans, square bursts, a charge and a retreat behind lances. Her
// sprite rule serves Every's sheets too.
#include "boss/second/kumita.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/sheet_frames.h"
#include "enemy/enemy_act.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

void every_frame() { boss_sheet_frame({true, 0, nullptr}); }

namespace {

constexpr int TACKLE_SE = 90;

// The end on a counter: the next act, the barrage told to stop, the speed kept.
void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

// Shots of the scatter and the lances are three quarters size until the second phase.
double shot_scale() { return boss.phase2 == 1 ? 1 : 0.75; }

void set_uncancellable(int k) {
    if (k >= 0) slot(k).additive = 1;
}

}  // namespace

void kumita_spin_rods(int next, int end) {
    const int c = pattern_c();
    const double a = aim_boss();
    if (c >= 0 && c < 120 && c % 23 == 0) {
        // The leader carries behaviour -1 so that it follows nothing itself. Its slot index u
        // becomes the behaviour of the rod's bullets; if no slot was free, u is negative and they
        // simply fly along the aim.
        const int u = barrage_add(20, boss.x - std::cos(a + HALF_PI), boss.y - std::sin(a + HALF_PI), a, 0, 5, 10, 0, -1, 2,
                                  250);
        if (u >= 0) slot(u).spin = 1;
        for (int i = -4; i <= 4; ++i) {
            // The middle place belongs to the leader. The others take their distance from it, 1 to
            // 4, as colour, and the steering below reads the colour back as that distance.
            if (i == 0) continue;
            const double f = aim_boss();
            barrage_add(4, boss.x - 25 * i * std::cos(f + HALF_PI), boss.y - 25 * i * std::sin(f + HALF_PI), f, 0, 5, 10,
                        std::abs(i), u, 0, 20);
            // Mode 1 lays a second rod on the same leader, spaced 30 instead of 25. At the same
            // speeds it circles more slowly, about 0.1 radians a frame against 0.12, so the two
            // drift apart.
            if (gl.mode == 1) {
                barrage_add(4, boss.x - 30 * i * std::cos(f + HALF_PI), boss.y - 30 * i * std::sin(f + HALF_PI), f, 0, 5, 10,
                            std::abs(i), u, 0, 20);
            }
        }
    }
    // Every slot whose behaviour names a live leader follows it, free slots too
    // (behaviour 0 names slot 0): the spawner rewrites all of it.
    Barrage& g = current_barrage();
    for (Bullet& b : g.bullet) {
        const int q = b.behaviour;
        // The index is checked before the array is read. Once the leader is gone its followers are
        // no longer steered and fly off on their last heading and speed.
        if (q < 0 || q >= BARRAGE_BULLETS || g.bullet[q].active != 1) continue;
        const Bullet& lead = g.bullet[q];
        b.ang = lead.ang;
        // The follower is first carried along by the leader's own step, and only then is the
        // tangent taken from its new place. The other order would aim it from a stale position.
        b.x += std::cos(lead.ang) * lead.spd;
        b.y += std::sin(lead.ang) * lead.spd;
        b.ang = std::atan2(lead.y - b.y, lead.x - b.x) + HALF_PI;
        // Speed grows with distance so that the rod stays straight: colour 2 at 50 moves 6 and
        // colour 4 at 100 moves 12, both about 0.12 radians a frame.
        b.spd = 3 * b.col;
    }
    end_on(boss.cnt, next, end);
}

void kumita_scatter_turn(int next, int end) {
    const int c = pattern_c();
    const double s = shot_scale();
    if (c >= 0 && c < 100 && c % 2 == 0) {
        const double a = aim_boss();
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        const int k = random_int(7);
        // The shot leaves within 60 degrees of the aim at a speed from 4 to 8: r2 = 7500 gives +30
        // degrees and r1 = 2500 gives 5. The aim itself is saved in ang2 for the turn below.
        const int j = barrage_add_scaled(20, boss.x, boss.y, a + r2 * (TWO_PI / 3) / 10000 - PI / 3, 0,
                                         6 + (4.0 * r1 / 10000 - 2), 10, k, 0, 0, 5, s);
        if (j >= 0) slot(j).ang2 = a;
    }
    if (c >= 101 && c <= 179) {
        const double a = aim_boss();
        const int r1 = random_int(10000);
        const int k = random_int(7);
        const int j = barrage_add_scaled(20, boss.x, boss.y, a + swing_mod_i(c, TWO_PI / 5), 0, 6 + (4.0 * r1 / 10000 - 2),
                                         10, k, 0, 0, 5, s);
        if (j >= 0) slot(j).ang2 = a;
        // Mode 2 adds a sideways shot on each of these frames, mode 1 on the odd ones. It heads
        // for the farther side of the field, right when she is left of 320, and later levels out
        // along that direction.
        if ((gl.mode == 1 && c % 2 == 1) || gl.mode == 2) {
            aim_boss();
            const double b = boss.x < 320 ? 0 : PI;
            const int k2 = random_int(7);
            const double v = rand_spread(2);
            const double w = rand_spread(QUARTER_PI);
            const int j2 = barrage_add_scaled(20, boss.x, boss.y, b + w, 0, 6 + v, 10, k2, 0, 0, 5, s);
            if (j2 >= 0) slot(j2).ang2 = b;
        }
    }
    // At count 30 a bullet drops its scattered heading for the one stored when it was fired, not
    // for where the player is now. This reads ang2 on any active bullet, so a new kind of shot
    // added here must set it too.
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 0 && b.cnt == 30) b.ang = b.ang2;
    }
    end_on(boss.cnt, next, end);
}

namespace {

void fan(double base, double spd, int col) {
    // Eleven bullets 14.4 degrees apart, reaching 72 degrees to each side of base.
    for (int i = -5; i <= 5; ++i) set_uncancellable(barrage_add(8, boss.x, boss.y, base + i * TWO_PI / 25, 0, spd, 15, col, 0, 0, 16));
}

}  // namespace

void kumita_fan_sweep(int next, int end) {
    const int c = pattern_c();
    const bool hard = gl.mode == 2;
    const int period = hard ? 5 : 10;
    Barrage& g = current_barrage();
    // The aim is renewed before the fans of the same frame use it. Mode 2 also renews it at c 50
    // and 150, halfway through each sweep.
    if (c % (hard ? 50 : 100) == 0) g.ang = rad_boss_to_player();
    const int l = c % 100;
    const double m = 1 + 0.05 * l;
    if (c >= 0 && c < 100 && c % period == 0) {
        aim_boss();
        fan(g.ang + l * PI / 1280, m, 0);
    }
    if (c >= 100 && c <= 199 && c % period == 0) {
        aim_boss();
        // The second sweep turns the other way at twice the rate while the speed climbs from 1
        // again: c = 150 gives l = 50, a speed of 3.5 and a turn of about -14 degrees.
        fan(g.ang - l * PI / 640, m, 1);
    }
    // This third sweep overlaps the end of the first and the start of the second. It counts from c
    // 50 for its own speed and turn but shares their aim.
    if (gl.mode != 0 && c >= 51 && c <= 149 && c % period == 0) {
        aim_boss();
        const int t = c - 50;
        fan(g.ang - t * PI / 960, 1 + 0.05 * t, 2);
    }
    end_on(boss.cnt, next, end);
}

void kumita_square_burst(int next, int end) {
    const int c = pattern_c();
    if (c >= 0 && c < 180 && c % 15 == 0) {
        aim_boss();
        // Volleys fall on multiples of 15, so c % 30 is 0 or 15 and every second square is turned
        // by 11.25 degrees.
        const double turn = c % 30 > 14 ? PI / 16 : 0;
        const int col = (c / 15) % 6;
        for (int i = 0; i <= 40; ++i) {
            const double m = i * PI / 20;
            // Near the vertical the tangent would grow without bound, so those quarters are turned
            // back by 90 degrees first. At m = 90 degrees, o is 0 and v is 3; at 45 degrees, a
            // corner, v is about 4.24. Exactly on a corner both choices give the same speed.
            const bool side = (PI / 4 <= m && m <= 3 * PI / 4) || (5 * PI / 4 <= m && m <= 7 * PI / 4);
            const double o = side ? m - HALF_PI : m;
            const double t = std::tan(o);
            // 3 over the larger of |cos m| and |sin m|: the bullets keep a square.
            const double v = 3 * std::sqrt(t * t + 1);
            barrage_add(1, boss.x, boss.y, boss.ang + m + turn, 0, v, 10, col, 0, 0, 5);
            if (gl.mode != 0) barrage_add(1, boss.x, boss.y, boss.ang + m + turn + QUARTER_PI, 0, v, 10, col, 0, 0, 5);
        }
    }
    if (gl.mode == 2) {
        // Turning all headings a little each frame makes the squares rotate as they grow.
        for (Bullet& b : current_barrage().bullet) b.ang += 0.01;
    }
    end_on(boss.cnt, next, end);
}

void kumita_retreat_lances(int next, int end) {
    const int c = pattern_c();
    const double s = shot_scale();
    // Mode 0 fires only these scattered lances, mode 1 only the swinging ones below, and mode 2
    // both.
    if (gl.mode != 1 && c >= 0 && c <= 199 && c % 4 == 0) {
        const double f = rand_spread(QUARTER_PI);
        const double a = aim_boss();
        const int sy = rand_sign();
        const int sx = rand_sign();
        // The signs are drawn separately for x and y, so a lance may start ahead of her, behind
        // her or to either side. The heading stays her own aim, which keeps the lances parallel to
        // it.
        barrage_add_scaled(20, boss.x + 96 * sx * std::cos(a + f), boss.y + 96 * sy * std::sin(a + f), a, 0, 6, 10, 4, 0, 0,
                           64, s);
    }
    if (gl.mode != 0 && c >= 2 && c <= 198 && c % 2 == 0) {
        const double e = swing_mod(c, PI / 3);
        // Unlike Kotori's lance, the swing e moves only the start point, 96 from her; the heading
        // is the plain aim.
        const double a = aim_boss();
        set_uncancellable(barrage_add_scaled(20, boss.x + 96 * std::cos(a + e), boss.y + 96 * std::sin(a + e), a, 0, 6, 10, 1,
                                             0, 0, 64, s));
    }
    if (c >= 0 && c <= 199) {
        boss.spd = 0.6;
        // The direction is taken anew each frame, so she keeps backing away as the player moves,
        // at 0.6 for about 120 in all. aim_boss then turns her to face the player while she
        // retreats.
        boss.move_ang = rad_boss_to_player() + PI;
        aim_boss();
    }
    if (c == 200) boss.spd = 0;
    end_on(c, next, end);
    boss_move();
}

// ---------------------------------------------------------------- drivers

namespace {

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void spin_rods() { boss_schedule(2, 300, 0, kumita_spin_rods, 30, 30); }
void side_to_16() {
    if (gl.mode == 0) {
        boss_to_side(16);
    } else {
        boss_to_side_top();
    }
    boss_pose_move_n(2, 8);
}
void scatter_turn() { boss_schedule(2, 330, 0, kumita_scatter_turn, 50, 0); }
// The charge: its barrage holds the contact bullet of the rush.
void charge() {
    // The charge does not go through boss_schedule as the other attacks do, so it opens its
    // barrage itself, one frame before boss_rush first runs.
    if (boss.cnt == 2) barrage_open();
    if (boss.cnt >= 3) {
        if (boss.cnt == 40) se_request[TACKLE_SE] = 1;
        boss_rush(3, 0, 35);
        boss_pose_move_n(40, 8);
    }
}
void wander_to_36() {
    boss_wander_n(1, 36);
    boss_pose_move_n(60, 8);
}
void fan_sweep() { boss_schedule(2, 350, 0, kumita_fan_sweep, 0, 0); }
void centre_to_46() {
    boss_to_center(46);
    boss_pose_move(60, 172);
}
void square_burst() { boss_schedule(2, 350, 0, kumita_square_burst, 70, 0); }
void wander_to_56() {
    boss_wander_n(2, 56);
    boss_pose_move_n(60, 8);
}
void retreat_lances() { boss_schedule(2, 220, 0, kumita_retreat_lances, 0, 0); }

const BossActRow acts[] = {
    {1, 0, 0, 0, approach_to_6}, {6, 0, 0, 0, spin_rods},    {11, 0, 0, 0, side_to_16},   {16, 0, 0, 0, scatter_turn},
    {21, 0, 0, 0, charge},       {31, 0, 0, 0, wander_to_36}, {36, 0, 0, 0, fan_sweep},    {41, 0, 0, 0, centre_to_46},
    {46, 0, 0, 0, square_burst}, {51, 0, 0, 0, wander_to_56}, {56, 0, 0, 0, retreat_lances},
};

template <int Mode>
void choose() {
    const int r = boss_choice_start();
    // The phase test makes this happen once. Setting the count before the choice below matters: in
    // mode 1 a count of 1 forces act 11 at once, while mode 2 starts again toward its forced act
    // at 3.
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 3) {
        boss.phase2 = 1;
        if (Mode == 1) boss.act_count = 1;
        if (Mode == 2) boss.act_count = 0;
    }
    boss.act = kumita_choice_act(Mode, r, boss_stuck_or_off());
    boss.cnt = 1;
}

}  // namespace

int kumita_choice_act(int mode, int r, int recovery) {
    // Of the ten bands, acts 1, 21, 31 and 51 hold two each and 11 and 41 one each. Act 21 is the
    // charge itself; the rest are movement rows that lead to the attack five higher.
    static constexpr int bands[10] = {1, 1, 11, 21, 21, 31, 31, 41, 51, 51};
    int act = recovery != 0 ? recovery : bands[boss_roll_band(r)];
    // The forced acts come after the recovery choice and so replace it, even when she is stuck or
    // off the field.
    if (mode == 1 && boss.act_count == 1) act = 11;
    if (mode == 2 && boss.act_count == 3) act = 1;
    return act;
}

// The three fights share one table and one sprite rule; they differ in the choice rule's mode and
// in what the patterns read from gl.mode.
void bossact_kumita() { boss_drive({acts, std::size(acts), choose<0>, every_frame, nullptr}); }
void bossact_kumita_t() { boss_drive({acts, std::size(acts), choose<1>, every_frame, nullptr}); }
void bossact_kumita_h() { boss_drive({acts, std::size(acts), choose<2>, every_frame, nullptr}); }
