// Okugami: the phase steps at two thirds and one third of her HP, her act
// tables, the beams of blade objects, the waving and mirrored fans, the orbit
// rings and the sprite with its running cycle.
#include "boss/okugami.h"

#include "action/geometry.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>
#include <utility>

namespace {

// SCISSOR_STEP is PI / 140, MIRROR_STEP 8 degrees, SPIRAL_TURN 0.9 degrees, WAVE_STEP PI / 50 (one
// wave in 100 frames) and FAN_STEP PI / 14. THIRD and SIXTH are parts of PI, not of a full turn:
// 60 and 30 degrees.
constexpr double TENTH_PI = 0.31415926535897876;
constexpr double TWO_THIRD_PI = 2.0943951023931917;
constexpr double SCISSOR_STEP = 0.02243994752564134;
constexpr double MIRROR_STEP = 0.13962634015954611;
constexpr double SPIRAL_TURN = 0.01570796326794894;
constexpr double WAVE_STEP = 0.06283185307179576;
constexpr double FAN_STEP = 0.2243994752564134;
constexpr double THIRD = 1.0471975511965959;
constexpr double SIXTH = 0.5235987755982979;
constexpr int GLOW_FRAMES = 40;

bool story() { return gl.mode == 0; }
bool hard() { return gl.mode == 2; }

// ---- Steps of the act tables ----------------------------------------------------

void rush() { boss_rush(boss.phase2 == 0 ? 1 : 3, 0, 35); }
void center_to_26() { boss_to_center(26); }
void chase_to_66() { boss_chase(66); }
void side_to_76() { boss_to_side(76); }
void side_to_86() { boss_to_side(86); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

// Story and training open the spray's barrage at 50 but call it from 101 on.
void late_spray() {
    // In these modes the spray counts t from boss.cnt 51, so its first call at 101 already has t =
    // 50 and it fires for 150 frames instead of 200. Its t == 0 branch is not reached this way;
    // the g.ang set there is read only in hard training.
    if (boss.cnt == 50) barrage_open();
    if (boss.cnt > 100) okugami_wave_spray();
}

// A pattern's t is boss.cnt less one more than the second number of its row: act 41 has 50 here
// and subtracts 51, act 26 has 2 and subtracts 3. Change the two together, or the steps that wait
// for t == 0 are missed. late_spray has 0 because it opens its barrage itself.
const BossAct story_acts[] = {
    {1, 2, rush},                    {21, 0, center_to_26},          {26, 2, okugami_scissor_arms},
    {31, 2, okugami_sweep_blades},   {41, 50, okugami_mirror_fans},  {51, 20, okugami_orbit_rings},
    {61, 0, chase_to_66},            {66, 0, late_spray},            {-3, 0, free_wander},
    {-2, 0, coast},                  {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 2, rush},                    {21, 0, center_to_26},          {26, 2, okugami_scissor_arms},
    {31, 2, okugami_sweep_blades},   {41, 50, okugami_mirror_fans},  {51, 20, okugami_orbit_rings},
    {61, 0, chase_to_66},            {66, 0, late_spray},            {71, 0, side_to_76},
    {76, 20, okugami_spiral_arms},   {-3, 0, free_wander},           {-2, 0, coast},
    {-1, 0, to_center},
};

const BossAct hard_acts[] = {
    {1, 2, rush},                    {21, 0, center_to_26},          {26, 2, okugami_scissor_arms},
    {31, 2, okugami_sweep_blades},   {41, 50, okugami_mirror_fans},  {51, 20, okugami_orbit_rings},
    {61, 0, chase_to_66},            {66, 100, okugami_wave_spray},  {71, 0, side_to_76},
    {76, 20, okugami_spiral_arms},   {81, 0, side_to_86},            {86, 20, okugami_twin_wave_fan},
    {-3, 0, free_wander},            {-2, 0, coast},                 {-1, 0, to_center},
};

// Acts by tens-band of the roll, by mode.
constexpr int BANDS[3][10] = {
    {1, 1, 21, 21, 31, 41, 41, 51, 61, 61},
    {1, 71, 71, 21, 31, 41, 41, 51, 61, 61},
    {1, 71, 71, 21, 31, 41, 81, 51, 61, 61},
};

template <int MODE>
void choose() {
    // The roll is drawn on every choice, even when a recovery act then overrides it.
    okugami_choose(MODE, boss_choice_roll());
}

template <int MODE, size_t N>
void okugami_frame(const BossAct (&table)[N]) {
    boss_direct_frame(boss_frame_of(table, choose<MODE>, okugami_sprite));
}

void additive(int j) {
    // A negative index means no bullet was added; writing through it would fall outside the array.
    if (j >= 0) current_barrage().bullet[j].additive = 1;
}

}  // namespace

void okugami_choose(int mode, int r) {
    if (boss.phase2 == 0) {
        // The phase moves only here, between acts, and by one step per choice. With hp_max 900,
        // phase 1 starts below 600 and phase 2 below 300; a drop from 650 to 250 within one act
        // gives phase 1 at the next choice and phase 2 at the one after.
        if ((boss.hp_max + boss.hp_max) / 3 > boss.hp) boss.phase2 = 1;
    } else if (boss.phase2 == 1) {
        if (boss.hp_max / 3 > boss.hp) boss.phase2 = 2;
    }
    // A recovery act goes before the roll; the bands count only when it is 0.
    int act = boss_recovery_act();
    if (act == 0) {
        // Rolls 1 to 100 fall into ten bands of ten: 65 gives (65 - 1) / 10 = 6, which is act 41
        // in story and 81 in hard training. Rolls outside that range are held to the end bands,
        // since 101 would index past the row.
        const int band = r < 1 ? 0 : r > 100 ? 9 : (r - 1) / 10;
        act = BANDS[mode >= 0 && mode <= 2 ? mode : 0][band];
    }
    boss.act = act;
    boss.cnt = 1;
}

void okugami_sprite() {
    // Each entry is the last count of its span, so the final ones, 44 and 23, must stay one below
    // the cycle lengths 45 and 24. STEP turns the eight spans into cells 0 to 4. For a walk at
    // count 60, 60 % 45 = 15 falls in span 2 and shows cell 2, or 7 when she does not face left.
    constexpr int WALK_UPTO[8] = {6, 10, 17, 21, 28, 33, 40, 44};
    constexpr int RUN_UPTO[8] = {3, 5, 9, 11, 15, 17, 21, 23};
    constexpr int STEP[8] = {0, 1, 2, 1, 0, 3, 4, 3};
    const int c = boss.cnt;
    // While the cast counter runs, the pose two higher shows for four frames of every eight.
    const bool blink = boss.cast_cnt > 0 && c % 8 < 4;
    int e;
    if (boss.spd == 0) {
        boss.pose = blink ? 2 : 0;
        e = STEP[sprite_step(c % 45, WALK_UPTO, 8)];
    } else if (boss.spd < 3) {
        boss.pose = blink ? 3 : 1;
        e = STEP[sprite_step(c % 45, WALK_UPTO, 8)];
    } else {
        // At running speed hard training keeps pose 1 even while casting.
        boss.pose = hard() ? 1 : blink ? 3 : 1;
        e = STEP[sprite_step(c % 24, RUN_UPTO, 8)];
    }
    boss.frame = boss_faces_left() ? e : e + 5;
}

// ---- Patterns ---------------------------------------------------------------------

void okugami_sweep_blades() {
    const int t = boss.cnt - 3;
    boss.summon = GLOW_FRAMES;
    if (t == 0) {
        // The aim is taken once, as the glow starts, and the beams at t = 40 still use it, so the
        // player has 40 frames to leave the line.
        face_player();
        boss_charge_glow();
    }
    if (t == 40) {
        // With the step a third of a turn, hard training's fourth and fifth
        // directions fall on the first and second.
        for (int i = 0; i <= 2 * gl.mode; ++i) {
            // Each direction gets two blade objects, one per image frame 0 and 1. Story has one
            // direction, training three and hard training five. A beam starts 45 degrees past the
            // aim because the sweep turns it back by 90, so the first one crosses the aim halfway.
            for (int j = 0; j < 2; ++j) beam_guide(boss.ang + QUARTER_PI + i * TWO_THIRD_PI, 10, j, 25);
        }
    }
    // This has to run every frame: a guide becomes a beam only on the frame its own count is
    // exactly 10.
    beam_blades_turn();
    // The guides appear at count 43 and need 10 + 100 frames, so the sweep is over by about 153,
    // before this clear.
    if (boss.cnt == 190) beam_blades_clear();
    if (boss.cnt == 290) boss_end_act(0);
}

void okugami_scissor_arms() {
    discard_draw();
    Barrage& g = current_barrage();
    const int t = boss.cnt - 3;
    // The arms keep this first aim for the whole act, although the boss goes on turning to the
    // player.
    if (t == 0) g.ang = rad_boss_to_player();
    const double b = g.ang;
    if (0 <= t && t < 350 && t % 4 == 0) {
        face_player();
        // The two sets of arms turn against each other by about 5.1 degrees per volley. The first
        // arm of each starts 115.7 degrees off the aim, on opposite sides, and they cross on the
        // aim at t = 90, where d is a quarter turn: between the volleys of t = 88 and 92.
        const double d = (160 - t) * SCISSOR_STEP;
        const bool later = boss.phase2 != 0;
        int n, col1, col2;
        double s = THIRD, spd = 4, power = 7;
        if (story()) {
            n = later ? 4 : 2;
            power = later ? 7 : 8;
            col1 = 0;
            col2 = later ? 1 : 0;
        } else if (!later) {
            n = 4;
            col1 = gl.mode;
            col2 = gl.mode + 1;
        } else {
            // Six arms per side at 30 degrees instead of four at 60, flying slower: 12 bullets in
            // each volley.
            n = 6;
            s = SIXTH;
            spd = 3;
            col1 = gl.mode + 2;
            col2 = gl.mode + 3;
        }
        for (int i = 0; i < n; ++i) {
            barrage_add(4, boss.x, boss.y, b + i * s + HALF_PI - d, 0, spd, power, col1, 0, 1, 16);
            barrage_add(4, boss.x, boss.y, b - i * s - HALF_PI + d, 0, spd, power, col2, 0, 1, 16);
        }
    }
    if (t == 450) end_act_still(0);
}

void okugami_mirror_fans() {
    const int t = boss.cnt - 51;
    // A new heading is drawn every 50 frames. This also happens at t = 200, where end_act_still
    // below sets the speed back to 0, so it must stay last.
    if (t % 50 == 0) {
        boss.spd = 1.5;
        boss.move_ang = random_heading();
    }
    boss_move();
    // Volleys come at t = 0, 45, 90 and 135 in the first phase, and at 0, 30, 60, 90 and 120
    // later.
    const int period = boss.phase2 == 0 ? 45 : 30;
    if (0 <= t && t < 140 && t % period == 0) {
        const double a = face_player();
        const double spd = story() ? 4 : 5;
        const double power = story() ? 7 : 10;
        const int col = story() ? 4 : gl.mode + 4;
        const int kinds = hard() ? 2 : 1;
        for (int k = 0; k < kinds; ++k) {
            const int kind = k == 0 ? 4 : 2;
            for (int i = 0; i < 8; ++i) {
                // The fifth argument, ang2, holds the mirrored heading for the swap below. At i =
                // 7 the pair flies 56 degrees to either side; at i = 0 both bullets lie on the
                // aim.
                barrage_add(kind, boss.x, boss.y, a + i * MIRROR_STEP, a - i * MIRROR_STEP, spd, power, col, 1, 1, 16);
                barrage_add(kind, boss.x, boss.y, a - i * MIRROR_STEP, a + i * MIRROR_STEP, spd, power, col, 1, 1, 16);
            }
        }
    }
    each_marked([](Bullet& b) {
        // Behaviour 1 marks the fan bullets. After 40 frames outward each takes its mirrored
        // heading, so the open fan folds back across the aim line.
        if (b.cnt == 40) std::swap(b.ang, b.ang2);
    });
    if (t == 200) end_act_still(0);
}

void okugami_orbit_rings() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 21;
    if (t == 0) {
        const double a = rad_boss_to_player();
        // orbit_wheel reads g.ang as the direction in which the whole wheel travels.
        g.ang = a;
        boss.ang = a;
        barrage_add(18, boss.x, boss.y, a, 0, 0, 5, 2, 2, 2, 250);   // the centre, in slot 0
        for (int i = 0; i < 20; ++i) {
            barrage_add(4, boss.x, boss.y, a + i * TENTH_PI, 0, 4, 10, 0, 1, 1, 80);
            barrage_add(4, boss.x, boss.y, a + i * TENTH_PI, 0, 6, 10, 1, 1, 1, 80);
        }
        return;
    }
    // The rings first spread for 16 frames at speeds 4 and 6, to radii of about 64 and 96, before
    // the wheel starts to move and turn.
    if (t > 15) orbit_wheel();
    if (t == 200) end_act_still(0);
}

void okugami_wave_spray() {
    Barrage& g = current_barrage();
    const int t = hard() ? boss.cnt - 101 : boss.cnt - 51;
    const double a = face_player();
    if (t == 0) g.ang = rad_boss_to_player();
    // Hard training sprays about the aim of t = 0, the other modes follow the player.
    const double base = hard() ? g.ang : a;
    if (0 <= t && t <= 199) {
        if (boss.phase2 == 2) {
            const double d = base - SIXTH;
            for (int n = 0; n < 2; ++n) {
                // The colour is drawn before the spread; swapping them would change the random
                // sequence.
                const int col = random_int(4);
                const double s = rand_spread(THIRD);
                barrage_add(5, boss.x, boss.y, d + s, 0, 4, 7, col, 3, 0, 150);
            }
            if (hard() && t % 2 == 0) {
                // Two steady streams on even frames, 60 degrees to each side of d. With base at 90
                // degrees, d is 60 and they fly at 120 and 0.
                barrage_add(5, boss.x, boss.y, d + THIRD, 0, 4, 20, 5, 3, 0, 150);
                barrage_add(5, boss.x, boss.y, d - THIRD, 0, 4, 20, 5, 3, 0, 150);
            }
        } else if (boss.phase2 == 1) {
            const double d = base - SIXTH;
            const int col = random_int(2);
            const double s = rand_spread(QUARTER_PI);
            barrage_add(5, boss.x, boss.y, d + s, 0, 4, 8, col, 3, 0, 150);
            if (hard() && t % 2 == 0) {
                barrage_add(5, boss.x, boss.y, d + QUARTER_PI, 0, 4, 20, 3, 3, 0, 150);
                barrage_add(5, boss.x, boss.y, d - QUARTER_PI, 0, 4, 20, 3, 3, 0, 150);
            }
        } else if (t % 2 == 0) {
            const double s = rand_spread(SIXTH);
            // The first phase uses the live aim in hard training too, not the stored one.
            barrage_add(5, boss.x, boss.y, (a - SIXTH) + s, 0, 4, 8, 0, 3, 0, 150);
        }
    }
    if (t == 300) end_act_still(0);
}

void okugami_spiral_arms() {
    discard_draw();
    Barrage& g = current_barrage();
    const int t = boss.cnt - 21;
    if (t == 0) g.ang = rad_boss_to_player();
    const double b = g.ang;
    if (0 <= t && t < 350 && t % 5 == 0) {
        face_player();
        for (int i = 0; i < 6; ++i) {
            // Six arms 60 degrees apart turn 4.5 degrees per volley, up one way and down the
            // other. At t = 100 the turn is 90 degrees and the first arm of both sets points along
            // the stored aim. The differing speeds split each arm into separate waves.
            const double up = b + i * THIRD + HALF_PI - t * SPIRAL_TURN;
            const double down = b - i * THIRD - HALF_PI + t * SPIRAL_TURN;
            barrage_add(4, boss.x, boss.y, up, 0, 2.5, 7, 3, 0, 1, 16);
            barrage_add(4, boss.x, boss.y, down, 0, 3, 7, 4, 0, 1, 16);
            barrage_add(4, boss.x, boss.y, down, 0, 3.5, 7, 5, 0, 1, 16);
            if (hard()) barrage_add(4, boss.x, boss.y, up, 0, 4, 7, 6, 0, 1, 16);
        }
    }
    if (t == 450) end_act_still(0);
}

void okugami_twin_wave_fan() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 21;
    face_player();
    if (t == 0) g.ang = rad_boss_to_player();
    if (0 <= t && t <= 299 && t % 4 == 0) {
        // The fan swings up to 30 degrees to either side, one full swing in 100 frames; at t = 24
        // it is almost at its widest.
        const double w = std::sin(t * WAVE_STEP) * SIXTH;
        for (int i = 0; i < 7; ++i) {
            const double a = (i - 4) * FAN_STEP + g.ang + w;
            additive(barrage_add(4, boss.x + 20 * std::cos(a), boss.y + 20 * std::sin(a), a, 0, 4, 15, 0, 0, 1, 16));
            // Negating the angle mirrors the fan across the horizontal line through the boss, not
            // across the aim.
            additive(barrage_add(4, boss.x + 20 * std::cos(-a), boss.y + 20 * std::sin(-a), -a, 0, 4, 15, 0, 0, 1, 16));
        }
    }
    if (t == 350) boss_end_act(0);
}

// The template number picks the BANDS row and must match the table: row 1 can give act 71 and row
// 2 act 81, which story_acts does not hold.
void bossact_okugami() { okugami_frame<0>(story_acts); }
void bossact_okugami_t() { okugami_frame<1>(training_acts); }
void bossact_okugami_h() { okugami_frame<2>(hard_acts); }
