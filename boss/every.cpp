// Every: anchors that stop and spray, mines, a swirl carried round a flying
// anchor and rings that stop and turn; story summoning acts, and hard
// training's slow summon timer.
#include "boss/every.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/boss_act.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/kumita.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Runs a boss fight as numbered acts. Each driver hands boss_drive a table of acts, a choice
// function and, in hard training, an extra summon step. The choice function stores the next act in
// boss.act and restarts boss.cnt; movement steps name the act that follows them. Pattern steps
// read their frame from pattern_c(), add bullets to the current barrage and close with
// end_pattern. Later frames find the anchors and mines again by slot index or by the MINE mark, so
// the barrage itself carries the state of a pattern.
constexpr int ANCHORS = 3;
constexpr int MINE = 2;        // bullet.pierce of her anchors and mines
constexpr int SUMMON_END = 160;

double cosd(double a) { return std::cos(a); }
double sind(double a) { return std::sin(a); }

}  // namespace

void every_twin_spin() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    const bool p2 = boss.phase2 == 1;
    const double spd = p2 ? 8 : 7;
    const double power = p2 ? 20 : 15;
    const int col = gl.mode + (p2 ? 3 : 2);
    if (c % 2 == 0 && c <= 249) {
        // One swing is drawn per volley and moves only the starting points on the 32 px circle;
        // the shots still fly along the unswung angle u.
        const double s = rand_spread(QUARTER_PI);
        aim_boss();
        // The aim is taken once at c = 0 and then turns by PI / 100 a frame: at c = 50 the arms
        // have gone a quarter turn, whatever the player did meanwhile.
        const double t = g.ang + c * PI / 100;
        const double turns[4] = {t, t + PI, t + HALF_PI, t + THREE_HALF_PI};
        // The first two entries of turns lie opposite each other, so taking only two still gives a
        // balanced pair of arms.
        const int n = gl.mode == 1 ? 4 : 2;
        for (int i = 0; i < n; ++i) {
            const double u = turns[i];
            barrage_add(4, boss.x + 32 * cosd(u + s), boss.y + 32 * sind(u + s), u, 0, spd, power, col, 0, 0, 5);
        }
    }
    if (c == 350) end_pattern(true);
}

// The later steps look for the anchors in slots 0 to 2, so they must be the first bullets added to
// the barrage. They are launched at 15, spray from 41 to 299 and are taken out at 320, while the
// pattern stays open for the spray until 400.
void every_tri_anchor() {
    const int c = pattern_c();
    if (c == 0) {
        const double a = aim_boss();
        const double angs[ANCHORS] = {a, a + TWO_PI / 3, a + 4 * PI / 3};
        for (double t : angs) barrage_add(18, boss.x, boss.y, t, 0, 7, 5, 5, 1, MINE, 250);
    }
    if (c == 15) launch_all(0);
    if (c >= 41 && c <= 299 && c % (gl.mode == 0 ? 3 : 2) == 0) {
        for (int j = 0; j < ANCHORS; ++j) {
            // The spray carries pierce 0, so a spray bullet that took over a freed anchor slot is
            // not mistaken for an anchor.
            const Bullet& an = slot(j);
            if (an.pierce != MINE) continue;   // a cleared anchor stays silent
            // Maps the draw to -2 PI up to 2 PI: 2500 gives PI - 2 PI = -PI, 5000 gives 0.
            const double a = random_int(10000) * (4 * PI) / 10000 - TWO_PI;
            barrage_add(4, an.x, an.y, a, 0, 4, 15, gl.mode + 2, 0, 0, 80);
        }
    }
    if (c == 320) {
        for (int j = 0; j < ANCHORS; ++j) clear_bullet(slot(j));
    }
    if (c == 400) end_pattern(true);
}

// Lays five mines, at c = 0, 40, 80, 120 and 160, and lets each mine in the barrage fire one
// bullet every p frames until the pattern ends.
void every_side_mines() {
    const int c = pattern_c();
    if (c <= 199 && c % 40 == 0) {
        const double s = rand_spread(QUARTER_PI);
        const double a = aim_boss();
        // The two signs are drawn apart, y before x, so the start can be mirrored on either axis
        // alone.
        const double sy = random_int(1) == 0 ? -64 : 64;
        const double sx = random_int(1) == 0 ? -64 : 64;
        barrage_add(18, boss.x + cosd(boss.ang + s) * sx, boss.y + sind(boss.ang + s) * sy, a, 0, 3, 4, 5, 0, MINE, 5);
    }
    const int p = boss.phase2 == 1 ? 6 : 8;
    if (c % p == 0) {
        Barrage& g = current_barrage();
        // The loop adds to the barrage it is scanning. That does no harm because the new bullets
        // carry pierce 0 and are skipped if the scan reaches them.
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            const Bullet& m = g.bullet[j];
            if (m.pierce != MINE) continue;
            // The angle comes from the mine's own count, so two mines whose counts differ by 40
            // fire 40 * PI / 100, or 72 degrees, apart.
            barrage_add(3, m.x, m.y, m.cnt * PI / 100, 0, 4, 10, 4, 0, 0, 160);
        }
    }
    if (c == 400) end_pattern(true);
}

void every_carried_swirl() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = aim_boss();
        const double a = g.ang;
        barrage_add(4, boss.x, boss.y, a, 0, 0, 5, 3, 2, MINE, 250);
        // Twenty steps of PI / 10 make a full turn, so the 39 bullets form a spiral of nearly two
        // turns. Speed grows with i, from 0.25 to 9.75, and behaviour 1 marks them for the steps
        // below.
        for (int i = 1; i <= 39; ++i) barrage_add(4, boss.x, boss.y, a + i * PI / 10, 0, 0.25 * i, 10, gl.mode, 1, 1, 80);
    }
    if (c > 15) {
        // The anchor was the first bullet added at c = 0, hence slot 0. Its speed has to match the
        // 5 px by which the swirl is carried along below.
        Bullet& an = g.bullet[0];
        an.spd = 5;
        const double a = g.ang;
        if (an.active == 1) {
            for (int j = 1; j < BARRAGE_BULLETS; ++j) {
                Bullet& b = g.bullet[j];
                if (b.behaviour != 1) continue;
                b.ang = a;
                b.x += 5 * cosd(a);
                b.y += 5 * sind(a);
                // Heads the bullet at right angles to the line to the anchor, after the carrying
                // step has moved it, so its own speed takes it round. With the anchor straight to
                // its right atan2 gives 0 and the bullet flies straight down the screen.
                b.ang = std::atan2(an.y - b.y, an.x - b.x) + HALF_PI;
            }
        } else {
            // Once the anchor is gone, the swirl bullets all take the one angle from boss to
            // player, renewed each frame, and so fly in parallel.
            for (Bullet& b : g.bullet) {
                if (b.behaviour == 1) b.ang = rad_boss_to_player();
            }
        }
    }
    if (c == 200) end_pattern(true);
}

void every_ring_turn() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    // A ring comes every 12 frames: eight rings up to c = 84, or ten up to c = 108 in phase 2. All
    // use the angle taken at c = 0.
    if (c >= 0 && c < (boss.phase2 == 1 ? 120 : 90) && c % 12 == 0) {
        aim_boss();
        for (int i = 0; i < 30; ++i) barrage_add_scaled(1, boss.x, boss.y, g.ang + i * PI / 15, 0, 4, 15, gl.mode, 0, 0, 16, 1);
    }
    if (c == 135) launch_all(0);
    if (c == 150) {
        // Runs on the single frame 150, after the launch at 135; on more frames the quarter turn
        // would add up.
        for (Bullet& b : g.bullet) {
            if (b.active != 1) continue;
            b.spd = 4;
            b.ang += HALF_PI;
        }
    }
    if (c == 300) end_pattern(false);
}

void every_jitter_rings() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    if (c <= 219 && c % 14 == 0) {
        aim_boss();
        for (int i = 0; i < 30; ++i) {
            // Both draws go into locals because C++ leaves the order of evaluating call arguments
            // open; u for the speed has to come before w for the angle.
            const int u = random_int(10000);
            const int w = random_int(10000);
            // The angle shifts by up to PI / 12 either way and the speed lies between 2 and 6. The
            // integer c / 110 gives rings up to c = 98 one colour and those from 112 the next, in
            // step with the launches at 110 and 250.
            barrage_add_scaled(1, boss.x, boss.y, g.ang + i * PI / 15 + (w * SIXTH_PI / 10000 - PI / 12), 0,
                               4 + (4.0 * u / 10000 - 2), 15, c / 110 + gl.mode, 0, 0, 16, 1);
        }
    }
    if (c == 110) launch_all(0);
    if (c == 250) launch_all(3);
    if (c == 400) end_pattern(false);
}

void every_slow_fan() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    aim_boss();
    if (c <= 199 && c % 30 == 0) {
        // The integer division makes the fan uneven: c = 0, 30, 60, 90 give 0, 1, 3, 4 steps of PI
        // / 28. The last mine, at c = 180, has 9 steps and ends near PI / 6 on the other side of
        // the first aim.
        barrage_add(18, boss.x, boss.y, g.ang - SIXTH_PI + (c / 20) * PI / 28, 0, 2, 4, 5, 0, MINE, 200);
    }
    if (c < 300 && c % (boss.phase2 == 1 ? 3 : 5) == 0) {
        const int u = random_int(10000);
        const int w = random_int(10000);
        // Unlike the mines, these shots follow boss.ang, which aim_boss renews each frame; they
        // stray by up to PI / 6 with a speed of 4 to 6.
        barrage_add(2, boss.x, boss.y, boss.ang + w * THIRD_PI / 10000 - SIXTH_PI, 0, 5 + (2.0 * u / 10000 - 1), 10, 4, 0,
                    0, 20);
    }
    if (c == 400) end_pattern(true);
}

namespace {

// ---- Steps of the act tables ----------------------------------------------------

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void center_to_16() {
    boss_to_center(16);
    boss_pose_move_n(2, 8);
}
void wander_to_26() {
    boss_wander_n(1, 26);
    boss_pose_move(60, 112);
}
void wander_to_46() {
    boss_wander_n(1, 46);
    boss_pose_move(60, 112);
}
void side_to_56() {
    boss_to_side(56);
    boss_pose_move_n(2, 8);
}
void center_to_76() {
    boss_to_center(76);
    boss_pose_move_n(2, 8);
}
// Gives one of the acts 66 to 69, each of which needs a row in the story table. boss.cnt is not
// restarted here.
void draw_summon() { boss.act = 66 + random_int(3); }

// The numbers are template arguments so that a table row can hold a plain function pointer. The
// end test stands outside the hp test, so the act also ends when the boss has no hp left.
template <int Interval, int Pattern>
void summon() {
    if (boss.hp > 0) enemy_summon(trunc_to_int(boss.hp_max), Interval, Pattern);
    if (boss.cnt == SUMMON_END) {
        boss.act = 0;
        boss.cnt = 1;
    }
}

// Needs a row for each act that every_band_act gives in mode 0 and for each act that a movement
// step names as its next.
const BossActRow story_acts[] = {
    {1, 0, 0, 0, approach_to_6},     {6, 2, 250, 16, every_twin_spin},   {11, 0, 0, 0, center_to_16},
    {16, 36, 300, 50, every_tri_anchor}, {21, 0, 0, 0, wander_to_26},    {26, 2, 250, 16, every_side_mines},
    {31, 102, 300, 116, every_carried_swirl}, {41, 0, 0, 0, wander_to_46}, {46, 2, 250, 16, every_ring_turn},
    {61, 0, 0, 0, draw_summon},      {66, 0, 0, 0, summon<100, 2>},      {67, 0, 0, 0, summon<30, 2>},
    {68, 0, 0, 0, summon<100, 10>},  {69, 0, 0, 0, summon<40, 10>},
};

const BossActRow training_acts[] = {
    {1, 0, 0, 0, approach_to_6},     {6, 2, 250, 16, every_twin_spin},   {11, 0, 0, 0, center_to_16},
    {16, 36, 300, 50, every_tri_anchor}, {21, 0, 0, 0, wander_to_26},    {26, 2, 250, 16, every_side_mines},
    {31, 102, 300, 116, every_carried_swirl}, {41, 0, 0, 0, wander_to_46}, {46, 2, 250, 16, every_ring_turn},
    {51, 0, 0, 0, side_to_56},       {56, 2, 320, 16, every_slow_fan},   {71, 0, 0, 0, center_to_76},
    {76, 36, 300, 50, every_jitter_rings},
};

template <int Mode>
void choose() {
    // The roll is drawn first, even when a recovery act then replaces it. Phase 2 is only ever
    // switched on here: with hp_max 1000 it starts at 499, not at 500, and healing does not undo
    // it.
    const int r = boss_choice_start();
    if (boss.phase2 == 0 && boss.hp < boss.hp_max * 0.5) boss.phase2 = 1;
    const int rec = boss_stuck_or_off();
    boss.act = rec != 0 ? rec : every_band_act(Mode, r);
    boss.cnt = 1;
}

void hard_summon() {
    if (boss.hp > 0) enemy_summon(trunc_to_int(boss.hp_max), 2000, 12);
}

}  // namespace

// The modes part only above 80: a roll of 85 gives the summon draw, act 61, in story but act 51 in
// the training modes.
int every_band_act(int mode, int r) {
    if (r <= 20) return 1;
    if (r <= 40) return 11;
    if (r <= 60) return 21;
    if (r <= 70) return 31;
    if (r <= 80) return 41;
    if (mode == 0) return 61;
    return r <= 90 ? 51 : 71;
}

void bossact_every() { boss_drive({story_acts, std::size(story_acts), choose<0>, every_frame, nullptr}); }
void bossact_every_t() { boss_drive({training_acts, std::size(training_acts), choose<1>, every_frame, nullptr}); }
// Shares the training table and, as every_band_act treats modes 1 and 2 alike, the same bands;
// only the summon step is added.
void bossact_every_h() { boss_drive({training_acts, std::size(training_acts), choose<2>, every_frame, hard_summon}); }
