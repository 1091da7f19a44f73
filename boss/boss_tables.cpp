// The three driver tables and the size copy.
#include "boss/boss_tables.h"

#include "boss/boss_act.h"
#include "platform/platform.h"

#include <iterator>

// Turns a mode, row and column into the function that drives a boss, and into the kind that
// selects its size. The tables hold plain function pointers, with null where a cell has no driver.
// boss_table_cell checks the indices and returns the pointer, which boss_dispatch calls each
// frame; boss_kind_cell builds on that lookup, and boss_init passes its result here to copy the
// size entry into the shared boss record. A kind out of range leaves the record untouched, so a
// caller that needs a defined size must replace -1 first.
void boss_size_set(int kind) {
    if (kind < 0 || kind >= BOSS_KINDS) return;
    const BossSize& s = boss_size[kind];
    boss.w = s.w;
    boss.h = s.h;
    boss.range = s.range;
    boss.through = s.through;
    boss.no_cast_pose = s.no_cast_pose;
    boss.frame_count = s.frame_count;
}

// No line feed: the log clamps the line it keeps growing.
void bosspattern_error() { print_debug_overlay("bosspatternは001から指定する"); }

// Does nothing but is not null, so its cell counts as having a driver: boss_kind_cell returns the
// kind stored for it instead of -1, and boss_dispatch calls it each frame without effect.
void bossact_empty() {}

namespace {
// Fills row 0, because patterns count from 1, and the first training column beyond row 11. It is a
// real function, so choosing such a cell prints the message every frame instead of passing
// silently like a null cell.
constexpr BossDriver ERR = bosspattern_error;
// Besides its own row 1, this driver fills rows 12 to 21 of the first three story columns, so
// those cells still run a boss.
constexpr BossDriver GAGAMI = bossact_gagami;
}  // namespace

// Columns: route 0 common, 1..2 the first year's, 3..5 the second year's.
const BossStoryRow boss_table_story[BOSS_STORY_ROWS] = {
    {ERR, ERR, ERR, nullptr, nullptr, nullptr},                                           // 0
    {GAGAMI, GAGAMI, GAGAMI, nullptr, nullptr, nullptr},                                  // 1
    {bossact_yagami, bossact_yagami, bossact_yagami, nullptr, nullptr, nullptr},          // 2
    {bossact_hebigami, bossact_hebigami, bossact_hebigami, nullptr, nullptr, nullptr},    // 3
    {bossact_kagami, bossact_kagami, bossact_kagami, nullptr, nullptr, nullptr},          // 4
    {bossact_kawakami, bossact_kawakami, bossact_kawakami, nullptr, nullptr, nullptr},    // 5
    {bossact_tial, bossact_tial, bossact_tial, nullptr, nullptr, nullptr},                // 6
    {bossact_okugami, bossact_okugami, bossact_okugami, bossact_kei, bossact_kei, bossact_kei},              // 7
    {bossact_every, bossact_every, bossact_every, bossact_kumita, bossact_anglay, bossact_luna},            // 8
    {bossact_jey9, bossact_jey9, bossact_jey9, bossact_anglay, bossact_jey2, bossact_sumire},               // 9
    {bossact_jey10, bossact_jey10, bossact_jey10, bossact_jey2, bossact_sumire, bossact_jey2},              // 10
    {bossact_ai, bossact_ai, bossact_ai, bossact_flor, bossact_flor, bossact_win},                          // 11
    {GAGAMI, GAGAMI, GAGAMI, bossact_win12, bossact_win12, bossact_kotori},                                 // 12
    {GAGAMI, GAGAMI, GAGAMI, bossact_weno13, bossact_weno13, bossact_weno13_rir},                           // 13
    {GAGAMI, GAGAMI, GAGAMI, bossact_kiichi14, bossact_anglay_ice, bossact_every2},                         // 14
    {GAGAMI, GAGAMI, GAGAMI, bossact_sumire15, bossact_calm, bossact_ai2},                                  // 15
    {GAGAMI, GAGAMI, GAGAMI, bossact_weno16, bossact_weno16, bossact_weno16_rir},                           // 16
    {GAGAMI, GAGAMI, GAGAMI, bossact_kiichi17, bossact_sumire17, bossact_every17},                          // 17
    {GAGAMI, GAGAMI, GAGAMI, bossact_jey18, bossact_jey18, bossact_jey18},                                  // 18
    {GAGAMI, GAGAMI, GAGAMI, bossact_weno19, bossact_weno19, bossact_weno19_rir},                           // 19
    {GAGAMI, GAGAMI, GAGAMI, bossact_kcyan_air, bossact_kcyan_bir, bossact_kcyan_rir},                      // 20
    {GAGAMI, GAGAMI, GAGAMI, bossact_kcyan_air, bossact_kcyan_bir, bossact_kcyan_rir},                      // 21
};

// Column 0 = category 1, column 1 = category 2.
const BossTrainingRow boss_table_training[BOSS_TRAINING_ROWS] = {
    {ERR, ERR},                                   // 0
    {bossact_gagami_t, bossact_sumire15},         // 1
    {bossact_yagami_t, bossact_anglay_t},         // 2
    {bossact_hebigami_t, nullptr},                // 3
    {bossact_kagami_t, bossact_calm_t},           // 4
    {bossact_kawakami_t, bossact_kumita_t},       // 5
    {bossact_tial_t, nullptr},                    // 6
    {bossact_okugami_t, bossact_flor_t},          // 7
    {bossact_every_t, bossact_kotori_t},          // 8
    {bossact_boy_t, bossact_win_t},               // 9
    {bossact_jey_t, bossact_luna_t},              // 10
    {bossact_ai_t, bossact_every2_t},             // 11
    {ERR, bossact_kiichi_t},                      // 12
    {ERR, nullptr},                               // 13
    {ERR, bossact_kei_t},                         // 14
    {ERR, bossact_jey2_t},                        // 15
    {ERR, bossact_ai2_t},                         // 16
    {ERR, bossact_empty},                         // 17
    {ERR, nullptr},                               // 18
    {ERR, nullptr},                               // 19
};

// Has the same shape as the training table and shares its kind table, so a row must keep a boss
// whose kind fits both. Row 5 differs in its first column: the driver here is another one, and
// setup_hard_first gives that row its own width, height and range after the kind's size was
// copied.
const BossTrainingRow boss_table_hard[BOSS_TRAINING_ROWS] = {
    {ERR, ERR},                                   // 0
    {bossact_gagami_h, nullptr},                  // 1
    {bossact_yagami_h, bossact_anglay_h},         // 2
    {bossact_hebigami_h, nullptr},                // 3
    {bossact_kagami_h, bossact_calm_h},           // 4
    {bossact_tsuchikawa_h, bossact_kumita_h},     // 5
    {bossact_tial_h, nullptr},                    // 6
    {bossact_okugami_h, bossact_flor_h},          // 7
    {bossact_every_h, bossact_kotori_h},          // 8
    {bossact_boy_h, bossact_win_h},               // 9
    {bossact_jey_h, bossact_luna_h},              // 10
    {bossact_ai_h, nullptr},                      // 11
    {ERR, nullptr},                               // 12
    {ERR, nullptr},                               // 13
    {ERR, bossact_kei_h},                         // 14
    {ERR, nullptr},                               // 15
    {ERR, nullptr},                               // 16
    {ERR, nullptr},                               // 17
    {ERR, nullptr},                               // 18
    {ERR, nullptr},                               // 19
};

// Checks every index itself, so callers can pass the route or category as it stands. Null means
// either an index out of range, an unknown mode or an empty cell, and callers treat these alike.
BossDriver boss_table_cell(int mode, int row, int column) {
    switch (mode) {
    case 0:
        if (row < 0 || row >= BOSS_STORY_ROWS || column < 0 || column >= BOSS_STORY_COLUMNS) return nullptr;
        return boss_table_story[row][column];
    case 1:
    case 2:
        if (row < 0 || row >= BOSS_TRAINING_ROWS || column < 0 || column >= BOSS_TRAINING_COLUMNS) return nullptr;
        // Both tables have the same dimensions, so the one bounds check above covers either.
        return mode == 1 ? boss_table_training[row][column] : boss_table_hard[row][column];
    default:
        return nullptr;
    }
}

int boss_kind_cell(int mode, int row, int column) {
    // This also serves as the bounds check for the line below: a driver that is not null proves
    // that the mode is 0, 1 or 2 and that row and column lie inside the table. Story row 3, column
    // 4 is empty, for example, so it gives -1 and boss_init falls back to kind 0.
    if (boss_table_cell(mode, row, column) == nullptr) return -1;
    // Modes 1 and 2 read the same kinds. A new driver therefore needs its kind entered in the
    // matching cell here too, or the boss gets the size of whatever kind stands there.
    return mode == 0 ? boss_kind_story[row][column] : boss_kind_training[row][column];
}
