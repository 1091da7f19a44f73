// Hebigami: its five patterns, three act tables with the side streams that
// wait 150 frames at the centre and break off into the rush, and the sprite.
#include "boss/hebigami.h"

#include "action/geometry.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Drives a boss from three act tables and supplies most of its own patterns: a fan fired while
// closing in, walls of shots, streams from both sides and two sweeps. The drivers build a
// BossFrame for boss_direct_frame, with a hook that can cut the side streams short. Acts chain by
// number, through the movement steps and through the act a pattern ends into, and act 0 leads to a
// new choice. The patterns share the barrage's count and its angle g.ang, which holds an aim fixed
// over a whole cycle.
constexpr double FIFTEENTH_PI = 0.2094395102393192;
constexpr double THIRTIETH_PI = 0.1047197551196596;
constexpr double FORTIETH_PI = 0.07853981633974469;
constexpr double TWENTIETH_PI = 0.15707963267948938;
constexpr double TWO_THIRD_PI = 2.0943951023931917;

constexpr int FORCED_EVERY = 10;
constexpr int FORCED_ACT = 16;
constexpr int STREAMS_ACT = 121;
constexpr int RUSH_ACT = 21;
constexpr double BREAK_OFF = 60;

bool story() { return gl.mode == 0; }
bool hard() { return gl.mode == 2; }

// ---- Steps of the act tables ----------------------------------------------------

void chase_to_101() { boss_chase(101); }
void side_to_101() { boss_to_side(101); }
void oblique_to_8() { boss_approach_oblique(8, 120); }
void wander_to_115() { boss_wander(115); }
void center_to_121() { boss_to_center(121); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

void story_rings() { gagami_rings(0, 7, 111, 4); }
void training_rings() { gagami_rings(1, 3, 111, 20); }
void story_rush() { boss_rush(1, 0, 20); }
void training_rush() { boss_rush(1, 0, 30); }
void story_big_shot() { gagami_big_shot(0, 13, 0, 20); }
void training_big_shot() { gagami_big_shot(2, 13, 0, 30); }
void story_wall() { hebigami_wall(5); }
void training_wall() { hebigami_wall(20); }
void hard_wall() { hebigami_wall(10); }

// Act 115 of the training modes opens at 2 as story's does: the wall times its
// volleys by the barrage's own count, which a closed barrage holds at 0.
const BossAct story_acts[] = {
    {1, 0, chase_to_101},   {6, 2, hebigami_fan_advance}, {7, 0, oblique_to_8},   {8, 2, story_rings},
    {11, 0, wander_to_115}, {16, 0, center_to_121},       {21, 2, story_rush},     {101, 2, gagami_stream},
    {111, 2, story_big_shot}, {115, 2, story_wall},       {121, 150, hebigami_side_streams},
    {-3, 0, free_wander},   {-2, 0, coast},               {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 0, chase_to_101},   {6, 2, hebigami_fan_advance}, {7, 0, oblique_to_8},   {8, 2, training_rings},
    {11, 0, wander_to_115}, {16, 0, center_to_121},       {21, 2, training_rush},  {101, 2, hebigami_sweep},
    {111, 2, training_big_shot}, {115, 2, training_wall}, {121, 150, hebigami_side_streams},
    {-3, 0, free_wander},   {-2, 0, coast},               {-1, 0, to_center},
};

// Act 115 needs a row in all three tables, because the side streams end into it as well as the
// wander of act 11.
const BossAct hard_acts[] = {
    {1, 0, side_to_101},    {6, 2, hebigami_fan_advance}, {7, 0, oblique_to_8},   {8, 2, hebigami_sweep_dense},
    {11, 0, wander_to_115}, {16, 0, center_to_121},       {21, 2, training_rush},  {101, 2, hebigami_sweep},
    {115, 2, hard_wall},    {121, 150, hebigami_side_streams},
    {-3, 0, free_wander},   {-2, 0, coast},               {-1, 0, to_center},
};

// Upper rolls of the bands of acts 1, 6, 7, 11, 16 and 21, by mode.
constexpr int BAND_ACTS[6] = {1, 6, 7, 11, 16, 21};
// A roll of 53 gives act 7 in story, where that band runs to 54, but act 11 in both training
// modes. Each row must rise and end at 100.
constexpr int BAND_UPTO[3][6] = {
    {19, 39, 54, 69, 79, 100},
    {20, 40, 50, 75, 85, 100},
    {20, 35, 52, 75, 85, 100},
};

// A mode outside 0 to 2 uses the story bands, and a roll above 100 falls through to the last act,
// 21.
int band_act(int mode, int r) {
    const int m = mode >= 0 && mode <= 2 ? mode : 0;
    for (int i = 0; i < 6; ++i) {
        if (r <= BAND_UPTO[m][i]) return BAND_ACTS[i];
    }
    return BAND_ACTS[5];
}

// The side streams break off into the rush, also while they wait to open.
void streams_break_off(int act) {
    if (act == STREAMS_ACT) boss_break_off(BREAK_OFF, RUSH_ACT);
}

template <int MODE>
void choose() {
    hebigami_choose(MODE, boss_choice_roll());
}

template <int MODE>
void sprite() {
    hebigami_sprite(MODE);
}

// The mode goes into choose and sprite as a template argument, since the frame holds both as plain
// function pointers.
template <int MODE, size_t N>
void hebigami_frame(const BossAct (&table)[N]) {
    BossFrame f = boss_frame_of(table, choose<MODE>, sprite<MODE>);
    f.after_step = streams_break_off;
    boss_direct_frame(f);
}

// The sweep's angle in its 36-frame cycle: out from one side and back.
double sweep_angle(double base, int t, double step) {
    const int j = t % 36;
    return j < 18 ? base - QUARTER_PI + (t % 18) * step : base + QUARTER_PI - (j - 18) * step;
}

// The first 198 frames of both sweeps: the cycle's aim and the boss facing it.
bool sweep_aim(Barrage& g, int t) {
    // 198 frames are five and a half cycles, so the last cycle stops after its first half. The
    // base angle is renewed only at the start of a cycle, while the boss turns to the player on
    // each frame.
    if (t < 0 || t >= 198) return false;
    if (t % 36 == 0) g.ang = rad_boss_to_player();
    boss.ang = rad_boss_to_player();
    return true;
}

// Must be called outside the sweep_aim test: that is false from frame 198 on, and the end at 420
// would never be reached.
void sweep_end(int t) {
    if (t == 420) end_act_still(0);
}

}  // namespace

void hebigami_choose(int mode, int r) {
    boss_phase2_test(0.5);
    boss_choose_forced(band_act(mode, r), FORCED_ACT, FORCED_EVERY);
}

void hebigami_sprite(int mode) {
    // Upper counts of the six sprite steps. The last is one less than the period, 33 of 34 and 36
    // of 37, so each count has a step; a changed row needs its modulus changed too.
    constexpr int UPTO[2][6] = {{8, 13, 17, 21, 27, 33}, {8, 13, 17, 24, 30, 36}};
    const int row = mode == 0 ? 0 : 1;
    const int c = boss.cnt;
    const int m = c % (row == 0 ? 34 : 37);
    const int e = sprite_step(m, UPTO[row], 6);
    boss.frame = boss_faces_left() ? e : e + 6;
    boss.pose = boss.cast_cnt > 0 && c % 8 < 4 ? 1 : 0;
}

// ---- Patterns ---------------------------------------------------------------------

void hebigami_fan_advance() {
    const int t = t_now();
    // The lower bound matters because a negative multiple also leaves remainder 0 in C++: -20 % 20
    // is 0 and would fire.
    if (0 <= t && t <= 199 && t % (hard() ? 15 : 20) == 0) {
        const double a0 = face_player();
        const double power = story() ? 4 : 10;
        const int col = story() ? 0 : gl.mode;
        const int pierce = story() ? 0 : 1;
        // Steps of 12 degrees to both sides, 48 at the widest. At i = 0 both bullets lie on the
        // aimed line.
        for (int i = 0; i < 5; ++i) {
            barrage_add(1, boss.x, boss.y, a0 + i * FIFTEENTH_PI, 0, 4, power, col, 0, pierce, 5);
            barrage_add(1, boss.x, boss.y, a0 - i * FIFTEENTH_PI, 0, 4, power, col, 0, pierce, 5);
        }
    }
    boss.spd = story() ? 1 : 2;
    const double a = rad_boss_to_player();
    // Moving 45 degrees off the line to the player makes the boss circle in, while boss.ang keeps
    // it facing the player. Nearer than 70 px the speed turns negative and it backs away along the
    // same angle.
    boss.move_ang = a + QUARTER_PI;
    boss.ang = a;
    if (dist_player_boss() < 70) boss.spd = -2;
    boss_move();
    if (t == 400) end_act_still(0);
}

void hebigami_wall(int power) {
    const int t = t_now();
    // Story fires one volley for the whole act; the training modes repeat it every 50 frames.
    const bool volley = story() ? t == 0 : t % 50 == 0;
    if (volley) {
        const double u = face_player();
        const double v = u + HALF_PI;
        for (int i = -7; i <= 6; ++i) {
            // Offset and turn have opposite signs, so the row closes in before it opens out: i =
            // -7 starts 70 px along v but is turned 42 degrees away from v.
            barrage_add(8, boss.x - i * 10 * std::cos(v), boss.y - i * 10 * std::sin(v), u + i * THIRTIETH_PI, 0, 5,
                        power, 1, 0, 1, 10);
        }
    }
    // Hard adds a second wall halfway between the volleys, at 25, 75 and so on. Its shots fly
    // parallel, 25 px apart.
    if (hard() && (t + 25) % 50 == 0) {
        const double u = face_player();
        const double v = u + HALF_PI;
        for (int i = -7; i <= 6; ++i) {
            barrage_add(8, boss.x - i * 25 * std::cos(v), boss.y - i * 25 * std::sin(v), u, 0, 5, power, 2, 0, 1, 10);
        }
    }
    if (boss.cnt == 150) boss_end_act(0);
}

void hebigami_side_streams() {
    Barrage& g = current_barrage();
    const int b = g.cnt % 60;
    // Aim and facing are fixed for 60 frames. The streams start 64 px to either side of the boss
    // but share g.ang, so they run parallel and do not follow the player within a cycle.
    if (b == 0) {
        const double a = rad_boss_to_player();
        g.ang = a;
        boss.ang = a;
    }
    if (b % 3 == 0) {
        const double l = boss.ang - HALF_PI;
        const double r = boss.ang + HALF_PI;
        direct_bullet(8, gl.mode + 1, boss.x + 64 * std::cos(l), boss.y + 64 * std::sin(l), g.ang, 10,
                      story() ? 12 : 20);
        direct_bullet(8, gl.mode + 1, boss.x + 64 * std::cos(r), boss.y + 64 * std::sin(r), g.ang, 10,
                      story() ? 4 : 20);
    }
    if (hard() && b % 10 == 0) direct_bullet(1, 3, boss.x, boss.y, g.ang, 5, 20);
    if (b % (hard() ? 4 : 6) == 0) {
        const int r = random_int(10000);   // drawn before the slot is sought
        // Spreads the starting point over 60 degrees to either side of the facing: a draw of 5000
        // lies straight ahead. The flight angle stays g.ang.
        const double a = boss.ang + r * TWO_THIRD_PI / 10000 - THIRD_PI;
        direct_bullet(2, gl.mode + 2, boss.x + 64 * std::cos(a), boss.y + 64 * std::sin(a), g.ang, 4,
                      story() ? 3 : 5);
    }
    if (boss.cnt == 450) boss_end_act(115);
}

void hebigami_sweep() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    if (sweep_aim(g, t)) {
        // Hard turns 4.5 degrees a frame where training turns 9, so its shots lie closer together.
        const double a = sweep_angle(g.ang, t, hard() ? FORTIETH_PI : TWENTIETH_PI);
        const int j = barrage_add_scaled(16, boss.x, boss.y, a, 0, 4, 8, hard() ? 1 : 2, 1, hard() ? 1 : 0, 16, 1.0);
        // The index is negative when no bullet was placed, so it has to be tested before it
        // reaches the array.
        if (hard() && j >= 0) g.bullet[j].additive = 1;
    }
    sweep_end(t);
}

void hebigami_sweep_dense() {
    Barrage& g = current_barrage();
    const int t = g.cnt;
    // sweep_aim stands first because it also sets the aim and the facing; with the tests swapped
    // it would be skipped outside hard.
    if (sweep_aim(g, t) && gl.mode == 2) {
        const bool even = t % 2 == 0;
        const int j = t % 36;
        // t % 18 equals j - 18 in the second half, since 36 is a multiple of 18: t = 28 gives 10
        // either way. Odd and even frames differ in speed and colour, so the sweep splits into two
        // layers.
        const double a = j < 18 ? g.ang - QUARTER_PI + (t % 18) * TWENTIETH_PI
                                : g.ang + QUARTER_PI - (t % 18) * TWENTIETH_PI;
        barrage_add_scaled(12, boss.x, boss.y, a, 0, even ? 4 : 3, 8, even ? 2 : 3, 1, 1, 16, 0.8);
    }
    sweep_end(t);
}

void bossact_hebigami() { hebigami_frame<0>(story_acts); }
void bossact_hebigami_t() { hebigami_frame<1>(training_acts); }
void bossact_hebigami_h() { hebigami_frame<2>(hard_acts); }
