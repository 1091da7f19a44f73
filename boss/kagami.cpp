// Kagami: the phase-2 bands and arguments, the pattern-5 summons around the
// update, her five patterns, the sweep beam of act 41 and the sprite step.
#include "boss/kagami.h"

#include "action/geometry.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/records.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Each act table pairs an act number and its opening count with a step, and the frame call hands
// the mode's table to the shared driver along with the chooser, the sprite step and optional
// summon hooks. The chooser rolls an act from the bands, while steps such as center_to_36 name a
// follow-up act that no band holds. Patterns count from their opening, keep a first aim in the
// barrage's ang where later shots need a fixed base, and end the act at a set count. All of them
// share boss, gl and the current barrage.
constexpr double TENTH_PI = 0.31415926535897876;
// A fifteenth and, below, a tenth of a full circle: a ring closes only if its bullet count times
// its step is one turn, so change the two together.
constexpr double FIFTEENTH_TURN = 0.4188790204786384;
constexpr double TENTH_TURN = 0.6283185307179575;
constexpr double CLOSE_STEP = 0.0028049934407051677;
constexpr double CLOSE_STEP2 = 0.005609986881410335;
constexpr double WAVE_STEP = 0.06283185307179576;
constexpr double FAN_STEP = 0.2243994752564134;
constexpr double CURL = 0.03;
constexpr int SUMMON_PATTERN = 5;

bool story() { return gl.mode == 0; }
bool phase2() { return boss.phase2 == 1; }

// An offset in a quarter turn about 0, the q of the flank shots.
double quarter_spread() { return random_int(10000) * HALF_PI / 10000 - QUARTER_PI; }

void spray_shot(double spd, double power, int col) {
    const double aim = face_player();
    const double s = rand_spread(QUARTER_PI);
    barrage_add(4, boss.x, boss.y, aim + s, 0, spd, power, col, 0, 0, 16);
}

// ---- Steps of the act tables ----------------------------------------------------

void rush() {
    if (story()) {
        boss_rush(phase2() ? 1 : 0, 0, 15);
    } else if (phase2()) {
        boss_rush(3, 0, 40);
    } else {
        boss_rush(1, 0, 30);
    }
}
// The number is the act that follows. Acts 36, 96 and 101 are in no band, so they are reached
// through steps like this one, and the number must match a table row.
void center_to_36() { boss_to_center(36); }
void chase_to_96() { boss_chase(96); }
void side_to_101() { boss_to_side(101); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }
void story_beam() { gagami_sweep_beam(phase2() ? 35 : 70); }
void training_beam() { gagami_sweep_beam(phase2() ? 30 : 50); }

// Story's flank shots and closing streams open at 50 in phase 2, else at 100.
void story_flank_shots() { boss_open_then(phase2() ? 50 : 100, kagami_flank_shots); }
void story_closing_streams() { boss_open_then(phase2() ? 50 : 100, kagami_closing_streams); }

// Act 41 of the training modes opens at 2 as story's does: the beam counts by
// the barrage's own count, and an older barrage's would never launch it.
const BossAct story_acts[] = {
    {1, 2, rush},           {31, 0, center_to_36},           {36, 100, kagami_rings},
    {41, 2, story_beam},    {51, 0, story_flank_shots},      {71, 0, story_closing_streams},
    {91, 0, chase_to_96},   {96, 2, kagami_spray_retreat},   {-3, 0, free_wander},
    {-2, 0, coast},         {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 2, rush},           {31, 0, center_to_36},           {36, 100, kagami_rings},
    {41, 2, training_beam}, {51, 50, kagami_flank_shots},    {71, 50, kagami_closing_streams},
    {91, 0, chase_to_96},   {96, 2, kagami_spray_retreat},   {-3, 0, free_wander},
    {-2, 0, coast},         {-1, 0, to_center},
};

// Row 100 walks to the side and leads on to the wave fan at 101. The other tables lack both rows,
// so act 100 may stand only in the hard bands.
const BossAct hard_acts[] = {
    {1, 2, rush},           {31, 0, center_to_36},           {36, 100, kagami_rings},
    {41, 2, training_beam}, {51, 50, kagami_flank_shots},    {71, 50, kagami_closing_streams},
    {91, 0, chase_to_96},   {96, 2, kagami_spray_retreat},   {100, 0, side_to_101},
    {101, 2, kagami_wave_fan}, {-3, 0, free_wander},         {-2, 0, coast},
    {-1, 0, to_center},
};

// Acts by tens-band of the roll: story and training, then hard; phase 1, phase 2.
constexpr int BANDS[2][2][10] = {
    {{1, 31, 31, 31, 41, 51, 51, 71, 91, 91}, {1, 1, 31, 31, 41, 51, 71, 71, 91, 91}},
    {{1, 100, 31, 31, 41, 51, 100, 71, 91, 91}, {1, 100, 31, 31, 41, 51, 71, 71, 91, 100}},
};

// The phase test must run before the bands are read, because kagami_band_act picks its row by
// boss.phase2. A nonzero recovery act overrides the roll, which is drawn either way.
void choose() {
    const int r = boss_choice_roll();
    boss_phase2_test(0.5);
    int act = boss_recovery_act();
    if (act == 0) act = kagami_band_act(gl.mode, r);
    boss.act = act;
    boss.cnt = 1;
}

// Nothing is called in once HP reaches 0. The strength passed on comes from her maximum HP, not
// from what is left.
void summon(int interval) {
    if (boss.hp > 0) enemy_summon(trunc_to_int(boss.hp_max), interval, SUMMON_PATTERN);
}
void story_summon() { summon(1600); }
void training_summon() { summon(2000); }

// Taking the table by reference keeps its length N, so boss_frame_of needs no separate row count.
// A null hook means no summon on that side of the update: story summons after it, training before
// it, hard training not at all.
template <size_t N>
void kagami_frame(const BossAct (&table)[N], void (*before)(), void (*after)()) {
    BossFrame f = boss_frame_of(table, choose, kagami_sprite);
    f.before_update = before;
    f.after_update = after;
    boss_direct_frame(f);
}

}  // namespace

// Rolls 1 to 10 give band 0 and 91 to 100 band 9; anything outside is clamped to the nearer end.
// In hard training a roll of 65 gives band 6, which is act 100 in phase 1 and act 71 in phase 2.
int kagami_band_act(int mode, int r) {
    const int band = r < 1 ? 0 : r > 100 ? 9 : (r - 1) / 10;
    return BANDS[mode == 2 ? 1 : 0][phase2() ? 1 : 0][band];
}

// Seven frames of 5 counts each, with the right-facing set 7 higher: count 17 shows frame 3 facing
// left, or 10 facing right. While cast_cnt runs, the pose flips every 4 counts.
void kagami_sprite() {
    const int c = boss.cnt;
    boss.frame = (c % 35) / 5 + (boss_faces_left() ? 0 : 7);
    boss.pose = boss.cast_cnt > 0 && c % 8 < 4 ? 1 : 0;
}

// ---- Patterns ---------------------------------------------------------------------

void kagami_rings() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 101;
    // The act opens at 100, so count 101 is t = 0. The turning rings below build on this stored
    // aim; the 20-bullet rings aim afresh each time.
    if (t == 0) g.ang = rad_boss_to_player();
    if (0 <= t && t <= 199 && t % 20 == 0) {
        const double a = face_player();
        for (int i = 0; i < 20; ++i) barrage_add(5, boss.x, boss.y, a + i * TENTH_PI, 0, 4, 8, gl.mode, 0, 0, 16);
    }
    if (0 <= t && t <= 199 && t % 5 == 0) {
        // Each ring is turned 6 degrees further than the last. With 15 spokes 24 degrees apart,
        // every fourth ring falls on the same lines again; with 10 spokes it is every sixth.
        const double ro = (t % 300) * TWO_PI / 300;
        if (story()) {
            const int n = phase2() ? 15 : 10;
            const double step = phase2() ? FIFTEENTH_TURN : TENTH_TURN;
            for (int i = 0; i < n; ++i) barrage_add(5, boss.x, boss.y, g.ang + ro + i * step, 0, 4, 4, 1, 0, 0, 16);
        } else {
            for (int i = 0; i < 15; ++i) {
                barrage_add(5, boss.x, boss.y, g.ang + ro + i * FIFTEENTH_TURN, 0, 4, 8, gl.mode + 2, 1, 0, 16);
            }
        }
    }
    // The curl reaches every slot marked for it, freed ones too (they are all zero).
    if (!story() && phase2() && t % 6 == 0) {
        // There is no time window here, so bullets go on bending after the last ring at t = 195.
        // Ten steps, or 60 counts, add 0.3 radians, about 17 degrees.
        for (Bullet& b : g.bullet) {
            if (b.behaviour == 1) b.ang += CURL;
        }
    }
    if (t == 350) end_act_still(0);
}

void kagami_flank_shots() {
    // This act opens at 50 or at 100 depending on mode and phase, so a fixed offset from boss.cnt
    // would not give 0 in both cases.
    const int t = t_now();
    if (0 <= t && t <= 199 && t % (story() ? 15 : 12) == 0) {
        const double s = rand_spread(QUARTER_PI);
        face_player();
        if (story()) {
            flank_shot(64, s, 12, 6, 5, gl.mode, 0, 8);
        } else {
            // The speed tests HP itself rather than boss.phase2, so it rises from 6 to 7 on the
            // first volley below half HP, even in the middle of an act.
            flank_shot(64, s, 12, boss.hp < boss.hp_max * 0.5 ? 7 : 6, 10, gl.mode + 2, 0, 20);
        }
    }
    boss.spd = 2;
    const double a = rad_boss_to_player();
    // Heading 60 degrees off the player makes her circle while closing in. Under a distance of 70
    // the negative speed sends her back along the same line. The step runs on every call, also
    // after the shots stop.
    boss.move_ang = a + THIRD_PI;
    boss.ang = a;
    if (dist_player_boss() < 70) boss.spd = -2;
    boss_move();
    if (t == 350) end_act_still(0);
}

void kagami_closing_streams() {
    // Drawn on every call, whether or not a flank shot uses it. Moving it under the test below
    // would change how many random numbers are spent.
    const double q = quarter_spread();
    Barrage& g = current_barrage();
    const int t = g.cnt;
    if (t == 0) g.ang = rad_boss_to_player();
    const double b = g.ang;
    if (story()) {
        if (0 <= t && t <= 139 && t % 4 == 0) {
            face_player();
            // Integer division raises the speed in whole steps: 3 at t = 0, 4 from t = 28, and 7
            // from t = 112 to the last shot.
            const int v = (5 * t) / 140 + 3;
            // The two streams start about 25.7 degrees either side of the first aim and narrow to
            // about 3.9 at t = 136. Since 160 is beyond the last shot, they don't meet or swap
            // sides.
            const double d = (160 - t) * CLOSE_STEP;
            barrage_add(16, boss.x, boss.y, b + d, 0, v, 5, 6, 0, 1, 16);
            barrage_add(16, boss.x, boss.y, b - d, 0, v, 5, 6, 0, 1, 16);
        }
    } else if (0 <= t && t <= 149 && t % 4 == 0) {
        face_player();
        const int v = (6 * t) / 140 + 3;
        const double d1 = (170 - t) * CLOSE_STEP;
        const double d2 = (170 - t) * CLOSE_STEP2;
        for (double a : {b + d1, b - d1, b + d2, b - d2}) barrage_add(16, boss.x, boss.y, a, 0, v, 10, 6, 0, 1, 16);
    }
    // This begins before the streams have ended, so both fire together for a while from t = 120.
    if (120 <= t && t <= 199 && t % (story() ? 4 : 2) == 0) {
        face_player();
        const double spd = 5 + rand_spread(0.5);
        flank_shot(story() ? 80 : 150, q, 4, spd, 5, 1, 1, 16);
    }
    if (t == 350) end_act_still(0);
}

void kagami_spray_retreat() {
    const double q = quarter_spread();
    const int t = boss.cnt - 3;
    if (0 <= t && t <= 199) {
        int spray_every, flank_every, spray_col, flank_col;
        double spd, spray_power;
        if (story()) {
            spray_every = 4;
            flank_every = phase2() ? 6 : 8;
            spd = 3;
            spray_power = 7;
            spray_col = 0;
            flank_col = 1;
        } else {
            // Outside story, phase 2 also raises the speed and shifts both colours, while story's
            // phase 2 only shortens the flank interval from 8 to 6.
            spray_every = 3;
            flank_every = phase2() ? 3 : 4;
            spd = phase2() ? 4.5 : 3;
            spray_power = 10;
            spray_col = gl.mode + (phase2() ? 2 : 0);
            flank_col = gl.mode + (phase2() ? 3 : 1);
        }
        if (t % spray_every == 0) spray_shot(spd, spray_power, spray_col);
        if (t % flank_every == 0) flank_shot(64, q, 4, spd, 10, flank_col, 0, 16);
    }
    // A negative speed on a heading towards the player makes her back away. The heading is taken
    // anew on each call, so the retreat follows the player's movement.
    boss.spd = -0.4;
    boss.move_ang = rad_boss_to_player();
    if (boss.cnt == 200) boss.spd = 0;
    boss_move();
    if (t == 400) end_act_still(0);
}

void kagami_wave_fan() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 3;
    face_player();
    if (t == 0) g.ang = rad_boss_to_player();
    if (0 <= t && t <= 299 && t % 4 == 0) {
        // The whole fan sways about the stored aim with a period of 100 counts: 30 degrees one way
        // at t = 25, back through the middle at 50, 30 the other way at 75.
        const double w = std::sin(t * WAVE_STEP) * SIXTH_PI;
        for (int i = 0; i < 7; ++i) {
            const double a = (i - 4) * FAN_STEP + g.ang + w;
            const double q = quarter_spread();
            const int j = barrage_add(4, boss.x + 20 * std::cos(a), boss.y + 20 * std::sin(a) + q, a, 0, 5, 15, i, 0, 1, 16);
            // A negative index means no bullet was placed, so it must be tested before the slot is
            // touched.
            if (j >= 0) g.bullet[j].additive = 1;
        }
    }
    if (t == 350) boss_end_act(0);
}

void bossact_kagami() { kagami_frame(story_acts, nullptr, story_summon); }
void bossact_kagami_t() { kagami_frame(training_acts, training_summon, nullptr); }
void bossact_kagami_h() { kagami_frame(hard_acts, nullptr, nullptr); }
