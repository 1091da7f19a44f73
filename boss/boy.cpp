// Boy: rings laid round the player, large bullets that jump forward, sprays,
// crossfire from beyond the player and three warping attacks.
#include "boss/boy.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/kei.h"
#include "enemy/enemy_act.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Drives a boss fight as a table of acts: choose settles the phase and picks the next act, and
// boss_drive gets the table together with that chooser. Each pattern reads its frame from
// pattern_c(), adds bullets to the current barrage and closes itself with end_pattern(true) at a
// fixed frame. Several patterns find their bullets again in later frames by behaviour and cnt to
// turn or speed them up, so the value given at the spawn and the test in the loop below it must
// agree.
double to_player(const Bullet& b) { return std::atan2(player.y - b.y, player.x - b.x); }

// Jumps the boss to p and faces the player from there.
void warp_to(double x, double y) {
    // The position must be set before the angle is taken, or the boss would face along the line
    // from its old place.
    boss.x = x;
    boss.y = y;
    boss.move_ang = boss.ang = rad_boss_to_player();
}

double random_turn() { return random_int(10000) * TWO_PI / 10000 - PI; }

}  // namespace

// Lays two rings of 15 round the player at frame 0. Bullets of a ring stand 24 degrees apart and
// the second ring is turned by 6, so they come in close pairs with gaps of 18 degrees.
void boy_player_ring() {
    const int c = pattern_c();
    if (c == 0) {
        aim_boss();
        for (int i = 0; i < 15; ++i) {
            const double a = i * TWO_PI / 15;
            barrage_add(1, player.x + 200 * std::cos(a), player.y + 200 * std::sin(a), a, 0, 1, 10, gl.mode + 3, 1, 1, 100);
            const double b = a + PI / 30;
            barrage_add(2, player.x + 200 * std::cos(b), player.y + 200 * std::sin(b), b, 0, 1, 10, gl.mode + 4, 1, 1, 100);
        }
    }
    for (Bullet& b : current_barrage().bullet) {
        // Each bullet aims from its own place at count 15, so the rings close on where the player
        // is by then, not on the point they were laid round.
        if (b.cnt == 15) {
            b.spd = 4.5;
            b.ang = to_player(b);
        }
        if (b.cnt > 40) b.spd += 0.05;
    }
    if (c == 200) end_pattern(true);
}

void boy_blink_shot() {
    const int c = pattern_c();
    const bool p2 = boss.phase2 == 1;
    if (c >= 0 && c <= 199) {
        const double s = rand_spread(QUARTER_PI);
        const double a = aim_boss();
        const int col = p2 ? 3 : 2;
        if (c % 4 == 0) {
            const int s1 = rand_sign();
            const int s2 = rand_sign();
            // The two signs mirror the offset separately in x and y, so one angle s gives four
            // possible starting points; the shot still flies along the aim a.
            barrage_add(4, boss.x + std::cos(boss.ang + s) * 10 * s2, boss.y + std::sin(boss.ang + s) * 10 * s1, a, 0, 6, 10,
                        col, 0, 0, 20);
        }
        if (c % 15 == 0) {
            const int s3 = rand_sign();
            const int s4 = rand_sign();
            barrage_add(0, boss.x + std::cos(boss.ang + s) * 96 * s4, boss.y + std::sin(boss.ang + s) * 96 * s3, a, 0, 6,
                        p2 ? 20 : 15, col, 1, 0, 20);
        }
    }
    // The large bullets jump forward in one frame and go on at their speed.
    const double jump = gl.mode == 2 ? 100 : 80;
    for (Bullet& b : current_barrage().bullet) {
        if (b.behaviour != 1) continue;
        // The two counts are a pair and need the same jump: a bullet of speed 6 has 86 for one
        // frame, 106 in mode 2, and then 6 again.
        if (b.cnt == 5) b.spd += jump;
        if (b.cnt == 6) b.spd -= jump;
    }
    if (c == 350) end_pattern(true);
}

// Sprays outward from points round the boss on frames 50 to 149. A frame adds two bullets, or
// three in phase 2, so the whole window puts out 200 or 300.
void boy_spray() {
    const int c = pattern_c();
    if (c >= 50 && c <= 149) {
        aim_boss();
        const double a = random_turn();
        if (boss.phase2 == 1) {
            const double s1 = 4 + rand_spread(1.5);
            barrage_add(18, boss.x + 32 * std::cos(a), boss.y + 32 * std::sin(a), a, 0, s1, 10, 5, 1, 0, 150);
            const double b = rand_spread(PI);
            const double s2 = 5 + rand_spread(1.5);
            barrage_add(2, boss.x + 20 * std::cos(b), boss.y + 20 * std::sin(b), b, 0, s2, 10, 0, 1, 0, 150);
        } else {
            const double s1 = 4 + rand_spread(1.5);
            barrage_add(0, boss.x + 32 * std::cos(a), boss.y + 32 * std::sin(a), a, 0, s1, 10, 0, 1, 0, 150);
        }
        const double b = rand_spread(PI);
        const double s3 = 5 + rand_spread(1.5);
        barrage_add(2, boss.x + 20 * std::cos(b), boss.y + 20 * std::sin(b), b, 0, s3, 10, 0, 1, 0, 150);
    }
    if (c == 400) end_pattern(true);
}

void boy_crossfire() {
    const int c = pattern_c();
    aim_boss();
    const double f = random_int(10000) * HALF_PI / 10000 - QUARTER_PI;
    if (c % 5 == 0) {
        const double r = boss.phase2 == 1 ? 150 : 200;
        const bool hard = gl.mode == 2;
        // Going on from the player along boss.ang puts the bullet on the side away from the boss.
        // It creeps until count 2, when the loop below turns it back at the player and adds 4 to
        // its speed.
        barrage_add(2, player.x + r * std::cos(boss.ang + f), player.y + r * std::sin(boss.ang + f), boss.ang, 0,
                    hard ? 0.7 : 0.5, hard ? 10 : 15, hard ? 4 : 3, 1, 1, 100);
    }
    if (c % 6 == 0) barrage_add(16, boss.x, boss.y, boss.ang + f, 0, 4, 10, 4, 0, 1, 100);
    for (Bullet& b : current_barrage().bullet) {
        if (b.behaviour == 1 && b.cnt == 2) {
            b.ang = to_player(b);
            b.spd += 4;
        }
    }
    if (c == 204) end_pattern(true);
}

void boy_ring_scatter() {
    const int c = pattern_c();
    aim_boss();
    if (c == 40) {
        const int unused = random_int(10000);
        (void)unused;
        for (int i = 0; i < 30; ++i) {
            const double a = i * PI / 15;
            barrage_add(2, boss.x + 300 * std::cos(a), boss.y + 300 * std::sin(a), a, 0, 1, 10, i % 4, 1, 1, 15);
            // Turned by 24 degrees, two steps of the ring's 12, so both rings stand on the same
            // angles and only the colours shift: at 24 degrees the inner bullet has colour 2, the
            // outer one 0.
            const double b = a + TWO_PI / 15;
            barrage_add(2, boss.x + 400 * std::cos(b), boss.y + 400 * std::sin(b), b, 0, 1, 10, i % 4, 1, 1, 15);
        }
    }
    if (c >= 41 && c <= 149) {
        const int passes = boss.phase2 == 1 ? 2 : 1;
        for (int p = 0; p < passes; ++p) {
            const double a = random_turn();
            if (c % 2 == 0) {
                const int v = random_int(10000);
                const int k = random_int(4);
                // Only the first pass carries behaviour 1, so the second bullet of phase 2 flies
                // straight on while the first turns at the player at count 20.
                barrage_add(2, boss.x + 20 * std::cos(a), boss.y + 20 * std::sin(a), a, 0, 5 + (3.0 * v / 10000 - 1.5), 10,
                            k, p == 0 ? 1 : 0, 0, 150);
            }
        }
    }
    for (Bullet& b : current_barrage().bullet) {
        if (b.behaviour == 1 && b.cnt == 20) {
            b.ang = to_player(b);
            b.spd = 5;
        }
    }
    if (c == 200) end_pattern(true);
}

void boy_warp_fan() {
    const int c = pattern_c();
    aim_boss();
    if (c % 50 == 0) {
        effect_warp(boss.x, boss.y);
        const double a = random_turn();
        warp_to(player.x + 150 * std::cos(a), player.y + 150 * std::sin(a));
    }
    boss_move();
    if (c <= 139 && c % 25 == 0) {
        for (int i = 0; i < 8; ++i) {
            barrage_add(2, boss.x, boss.y, boss.ang + i * PI / 15, boss.ang, 4, 10, 5, 1, 1, 30);
            if (i >= 1) barrage_add(2, boss.x, boss.y, boss.ang - i * PI / 15, boss.ang, 4, 10, 5, 1, 1, 30);
        }
    }
    if (c == 190) end_pattern(true);
}

void boy_warp_spiral() {
    const int c = pattern_c();
    const int h = gl.mode == 2 && gl.category == 1 ? 250 : 140;
    aim_boss();
    if (c % 5 == 0 && c < h) {
        effect_warp(boss.x, boss.y);
        // The squared frame is used as radians, which gives scattered but repeatable places: frame
        // 5 gives 25, about 6.15 after whole turns, and frame 10 gives 100, about 5.75.
        const double a = c * c;
        warp_to(player.x + 175 * std::cos(a), player.y + 175 * std::sin(a));
    }
    boss_move();
    if (19 < c && c < h) {
        const double a = boss.ang;
        // The order matters: a count of 3 takes the centre and 36 degrees to either side, and only
        // a count of 5 adds the 18 degree shots between them.
        const double turns[5] = {a, a + PI / 5, a - PI / 5, a + PI / 10, a - PI / 10};
        const int n = boss.phase2 == 1 && gl.mode == 2 ? 5 : 3;
        for (int i = 0; i < n; ++i) barrage_add(2, boss.x, boss.y, turns[i], a, 5, 10, 4, 1, 1, 16);
    }
    if (c == 300) end_pattern(true);
}

void boy_side_sweep() {
    const int c = pattern_c();
    aim_boss();
    if (c % 50 == 0 && c < 250) {
        effect_warp(boss.x, boss.y);
        warp_to(c % 100 == 0 ? 64 : 576, 176);
    }
    boss_move();
    if (c <= 249) {
        // Climbs by 9 degrees a frame from 0 to 171, then starts over. The first stream sweeps
        // from -45 to 126 degrees off the aim; the second, on even frames, runs the other way from
        // 30 to -132.
        const double m = (c % 20) * PI / 20;
        barrage_add(2, boss.x, boss.y, boss.ang - QUARTER_PI + m, boss.ang, 4, 10, c % 5, 1, 1, 16);
        if (c % 2 == 0) barrage_add(2, boss.x, boss.y, boss.ang + SIXTH_PI - m, boss.ang, 4, 10, c % 5, 1, 1, 16);
    }
    if (c == 350) end_pattern(true);
}

namespace {

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void wander_to_16() {
    boss_wander_n(1, 16);
    boss_pose_move(60, 112);
}
void center_to_46() {
    boss_to_center(46);
    boss_pose_move_n(2, 8);
}

// Act 71 has to stay the last row, because training leaves it out by passing a smaller count, not
// by looking at the act number.
const BossActRow acts[] = {
    {1, 0, 0, 0, approach_to_6},          {6, 2, 200, 16, boy_player_ring},     {11, 0, 0, 0, wander_to_16},
    {16, 2, 250, 16, boy_blink_shot},     {21, 0, 0, 0, boss_warp_near_player}, {26, 2, 250, 16, boy_spray},
    {31, 102, 300, 116, boy_crossfire},   {41, 0, 0, 0, center_to_46},          {46, 36, 180, 50, boy_ring_scatter},
    {51, 36, 180, 50, boy_warp_fan},      {61, 36, 220, 2, boy_warp_spiral},    {71, 36, 310, 50, boy_side_sweep},
};

// Act 71 is hard training's alone.
constexpr size_t TRAINING_ACTS = std::size(acts) - 1;

template <int Mode>
void choose() {
    const int r = boss_choice_start();
    if (boss.phase2 == 0 && boss.hp < boss.hp_max * 0.25) boss.phase2 = 1;
    const int rec = boss_stuck_or_off();
    // A nonzero rec wins and boy_choice_act is not called at all, so act_count is not reset on
    // that path.
    boss.act = rec != 0 ? rec : boy_choice_act(Mode, r);
    boss.cnt = 1;
}

}  // namespace

// The band has to be 0..9, and an act listed twice holds two bands. Act 61 is in neither list and
// comes by act_count alone: above 15 in hard training or 20 in training, which also restarts the
// count at 0.
int boy_choice_act(int mode, int r) {
    static constexpr int training[10] = {1, 11, 21, 21, 31, 41, 41, 51, 51, 1};
    static constexpr int hard[10] = {1, 11, 21, 21, 31, 41, 41, 51, 71, 1};
    const int b = boss_roll_band(r);
    int act = mode == 2 ? hard[b] : training[b];
    if (mode == 2 && boss.act_count == 10) act = 71;
    if (boss.act_count > (mode == 2 ? 15 : 20)) {
        act = 61;
        boss.act_count = 0;
    }
    return act;
}

void bossact_boy_t() { boss_drive({acts, TRAINING_ACTS, choose<1>, kei_frame, nullptr}); }
void bossact_boy_h() { boss_drive({acts, std::size(acts), choose<2>, kei_frame, nullptr}); }
