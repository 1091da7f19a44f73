// Gagami: three act tables on the direct-style skeleton, with the flower act's
// break-off into the rush and his sprite step with the cast blink.
#include "boss/gagami.h"

#include "action/geometry.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/records.h"
#include "platform/platform.h"

#include <iterator>

namespace {

// Drives a boss from three act tables, one per mode. Each driver builds a BossFrame from its
// table, its choice function and the shared sprite step, hooks in the break-off test and runs
// boss_direct_frame. Between acts a roll is turned into an act through the bands, unless the
// forced act is due. Movement steps carry the number of the act that follows, so a table needs a
// row for each act its moves and its bands name.
constexpr int FORCED_EVERY = 10;
constexpr int FORCED_ACT = 16;
constexpr int FLOWER_ACT = 121;
constexpr int RUSH_ACT = 21;
constexpr double BREAK_OFF = 60;   // the player this near in the flower act draws the rush

// ---- Steps of the act tables ----------------------------------------------------

void chase_to_111() { boss_chase(111); }
void to_side_to_6() { boss_to_side(6); }
void wander_to_131() { boss_wander(131); }
void wander_to_112() { boss_wander(112); }
void wander2_to_111() { boss_wander_n(2, 111); }
void center_to_121() { boss_to_center_fast(121); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

void story_spray() { gagami_spray(0, 10, 0, 3); }
void story_rush() { boss_rush(0, 0, 15); }
void story_big_shot() { gagami_big_shot(0, 18, 0, 15); }
void story_rings() { gagami_rings(0, 5, 0, 3); }

void training_spray1() { gagami_spray(1, 6, 2, 10); }
void training_spray6() { gagami_spray(1, 5, 0, 10); }
void training_rings() { gagami_rings(0, 5, 0, 10); }
void training_rush() { boss_rush(0, 0, 20); }
void training_big_shot() { gagami_big_shot(1, 18, 0, 10); }
void volley() { gagami_big_shot(2, 18, 0, 20); }

void hard_spray() { gagami_spray(1, 5, 0, 20); }
void hard_rings() { gagami_rings(2, 5, 0, 20); }
void hard_big_shot() { gagami_big_shot(1, 18, 113, 20); }
void sweep_beam() { gagami_sweep_beam(1); }

// The flower act opens at 60 here but at 2 in the training tables. The negative acts are not in
// the bands, so no roll can pick them.
const BossAct story_acts[] = {
    {1, 0, chase_to_111},     {6, 2, story_spray},      {7, 0, wander_to_131},  {11, 0, wander2_to_111},
    {16, 0, center_to_121},   {21, 2, story_rush},      {111, 2, story_big_shot}, {121, 60, gagami_flower},
    {131, 2, story_rings},    {-3, 0, free_wander},     {-2, 0, coast},         {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 2, training_spray1},  {2, 0, chase_to_111},     {6, 2, training_spray6}, {7, 2, training_rings},
    {11, 0, wander_to_112},   {16, 0, center_to_121},   {21, 2, training_rush},  {111, 2, training_big_shot},
    {112, 2, volley},         {121, 2, gagami_flower},  {-3, 0, free_wander},    {-2, 0, coast},
    {-1, 0, to_center},
};

const BossAct hard_acts[] = {
    {1, 0, chase_to_111},     {5, 0, to_side_to_6},     {6, 2, hard_spray},      {7, 2, hard_rings},
    {11, 0, wander_to_112},   {16, 0, center_to_121},   {21, 2, training_rush},  {111, 2, hard_big_shot},
    {112, 2, volley},         {113, 2, sweep_beam},     {121, 2, gagami_flower}, {-3, 0, free_wander},
    {-2, 0, coast},           {-1, 0, to_center},
};

// Each entry is an upper roll and the act for story, training and hard. A roll of 30 passes 20 and
// falls under 40, giving act 6, or in hard act 5, which goes to the side before the spray of act
// 6. The limits must rise.
constexpr BossBand bands[] = {
    {20, {1, 1, 1}}, {40, {6, 6, 5}}, {50, {7, 7, 7}}, {75, {11, 11, 11}}, {85, {16, 16, 16}}, {100, {21, 21, 21}},
};

// The flower act breaks off into the rush when the player comes close, also
// while it still waits to open; its barrage flies on unended.
void flower_break_off(int act) {
    if (act == FLOWER_ACT) boss_break_off(BREAK_OFF, RUSH_ACT);
}

// The mode is a template argument because the frame stores the choice as a function pointer
// without parameters.
template <int MODE>
void choose() {
    gagami_choose(MODE, boss_choice_roll());
}

// Taking the table as a reference to an array keeps its length in the type, so a new row needs no
// count changed elsewhere.
template <size_t N>
void gagami_frame(void (*choose_fn)(), const BossAct (&table)[N]) {
    BossFrame f = boss_frame_of(table, choose_fn, gagami_sprite);
    // Has to be set before boss_direct_frame runs, or the flower act would never be cut short.
    f.after_step = flower_break_off;
    boss_direct_frame(f);
}

}  // namespace

int gagami_band_act(int mode, int r) { return boss_band_act(bands, std::size(bands), mode, r); }

void gagami_choose(int mode, int r) {
    boss_phase2_test(0.5);
    boss_choose_forced(boss_band_act(bands, std::size(bands), mode, r), FORCED_ACT, FORCED_EVERY);
}

void gagami_sprite() {
    const int c = boss.cnt;
    // Six frames of six counts each, with the right-facing set after the left one: count 20 gives
    // 20 / 6 = 3, or 9 when he faces right.
    boss.frame = (c % 36) / 6 + (boss_faces_left() ? 0 : 6);
    // While cast_cnt runs, pose 1 shows for four counts out of eight, which makes the blink.
    boss.pose = boss.cast_cnt > 0 && c % 8 < 4 ? 1 : 0;
}

void bossact_gagami() { gagami_frame(choose<0>, story_acts); }
void bossact_gagami_t() { gagami_frame(choose<1>, training_acts); }
void bossact_gagami_h() { gagami_frame(choose<2>, hard_acts); }
