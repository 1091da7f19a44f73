// Yagami: three act tables on the direct-style skeleton, the wings and the
// scissors breaking off into the rush, and the two-cycle sprite step.
#include "boss/yagami.h"

#include "boss/act_table.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/records.h"

#include <iterator>

namespace {

constexpr int FORCED_EVERY = 10;
constexpr int FORCED_ACT = 16;
constexpr int WINGS_ACT = 121;
constexpr int SCISSORS_ACT = 31;
constexpr int RUSH_ACT = 21;
constexpr double BREAK_OFF = 60;

// A table entry takes no arguments, so these wrappers fix them for the shared steps.
void chase_to_101() { boss_chase(101); }
void oblique_to_8() { boss_approach_oblique(8, 120); }
void wander_to_111() { boss_wander(111); }
void center_to_121() { boss_to_center_fast(121); }
void to_side_to_31() { boss_to_side(31); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

void story_spray() { gagami_spray(2, 3, 0, 3); }
void story_shards() { yagami_shards(3); }
void story_rush() { boss_rush(0, 0, 20); }
void story_curve() { boss_rush(1, 0, 20); }
void training_spray() { gagami_spray(2, 3, 0, 15); }
void hard_spray() { gagami_spray(3, 3, 0, 15); }
void training_shards() { yagami_shards(15); }
void straight_rush() { boss_rush(0, 0, 30); }
// The 11 is the act of straight_rush in both training tables. The story has a wander at 11, so its
// curve passes 0 instead.
void rush_then_rush() { boss_rush(1, 11, 30); }

const BossAct story_acts[] = {
    {1, 0, chase_to_101},   {6, 2, story_spray},     {7, 0, oblique_to_8},  {8, 2, story_shards},
    {11, 0, wander_to_111}, {16, 0, center_to_121},  {21, 2, story_rush},   {101, 2, yagami_stream},
    {111, 2, story_curve},  {121, 2, yagami_wings},  {-3, 0, free_wander},  {-2, 0, coast},
    {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 0, chase_to_101},    {6, 2, training_spray},  {7, 0, oblique_to_8},   {8, 2, training_shards},
    {11, 2, straight_rush},  {16, 0, center_to_121},  {21, 2, rush_then_rush}, {31, 2, yagami_scissors},
    {101, 2, yagami_rings},  {121, 2, yagami_wings},  {-3, 0, free_wander},   {-2, 0, coast},
    {-1, 0, to_center},
};

const BossAct hard_acts[] = {
    {1, 0, chase_to_101},    {6, 2, hard_spray},      {7, 0, oblique_to_8},   {8, 2, training_shards},
    {11, 2, straight_rush},  {16, 0, center_to_121},  {21, 2, rush_then_rush}, {30, 0, to_side_to_31},
    {31, 2, yagami_scissors}, {101, 2, yagami_rings}, {121, 2, yagami_wings},  {-3, 0, free_wander},
    {-2, 0, coast},          {-1, 0, to_center},
};

// A roll of 60 falls in the row ending at 75, the one row where the modes differ: act 11 in the
// story, 31 in training and 30 in hard training, whose step moves aside with 31 as its argument.
constexpr BossBand bands[] = {
    {20, {1, 1, 1}}, {40, {6, 6, 6}}, {50, {7, 7, 7}}, {75, {11, 31, 30}}, {85, {16, 16, 16}}, {100, {21, 21, 21}},
};

// The story tests only the wings because its table has no act 31. Act 21, the target, must stay in
// all three tables.
void wings_break_off(int act) {
    if (act == WINGS_ACT) boss_break_off(BREAK_OFF, RUSH_ACT);
}

// The training modes' scissors break off as the wings do.
void wings_or_scissors_break_off(int act) {
    if (act == WINGS_ACT || act == SCISSORS_ACT) boss_break_off(BREAK_OFF, RUSH_ACT);
}

template <int MODE>
void choose() {
    yagami_choose(MODE, boss_choice_roll());
}

template <size_t N>
void yagami_frame(void (*choose_fn)(), const BossAct (&table)[N], void (*after_step)(int)) {
    BossFrame f = boss_frame_of(table, choose_fn, yagami_sprite);
    // Set after boss_frame_of, which takes only the table, the choice and the sprite routine.
    f.after_step = after_step;
    boss_direct_frame(f);
}

}  // namespace

void yagami_choose(int mode, int r) {
    boss_phase2_test(0.5);
    // The band act is worked out first and handed over with the forced act and its interval. Act
    // 16 is the walk to the centre that names the wings, 121. No pose is cleared, since
    // yagami_sprite writes it on each call.
    boss_choose_forced(boss_band_act(bands, std::size(bands), mode, r), FORCED_ACT, FORCED_EVERY);
}

void yagami_sprite() {
    // The last entry has to be one less than the cycle length, 25 for 26 and 29 for 30, so that
    // each remainder finds a span. Standing frame 8 lies between 3 and 12 and gives cell 1, or 5
    // facing right.
    constexpr int STAND[4] = {3, 12, 16, 25};
    constexpr int MOVE[4] = {5, 14, 20, 29};
    const int c = boss.cnt;
    // While cast_cnt runs, the standing pose alternates between 2 and 0 every four frames; the
    // moving pose ignores it.
    const bool blink = boss.cast_cnt > 0 && c % 8 < 4;
    int e;
    if (boss.spd == 0) {
        e = sprite_step(c % 26, STAND, 4);
        boss.pose = blink ? 2 : 0;
    } else {
        e = sprite_step(c % 30, MOVE, 4);
        boss.pose = 1;
    }
    boss.frame = boss_faces_left() ? e : e + 4;
}

void bossact_yagami() { yagami_frame(choose<0>, story_acts, wings_break_off); }
void bossact_yagami_t() { yagami_frame(choose<1>, training_acts, wings_or_scissors_break_off); }
void bossact_yagami_h() { yagami_frame(choose<2>, hard_acts, wings_or_scissors_break_off); }
