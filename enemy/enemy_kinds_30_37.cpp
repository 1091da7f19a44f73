// Enemy kinds 30 to 37: kajigami, angami, ikagami, uogami, anogami, gongami,
// kabugami and opagami.
#include "enemy/enemy_kinds_30_37.h"

#include "action/geometry.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_act.h"
#include "enemy/records.h"
#include "enemy/steering.h"

namespace {

// Supplies the acts and sprite cells of eight enemy kinds to the shared enemy_act_skeleton. An
// entry table gives the first act, the acts callback then steers enemy[i] and starts bullet groups
// when the act's counter b reaches a given frame, and act_at moves on to a follow-up act or back
// to act 0. Kajigami and uogami also hook in after the move to cancel its vertical part.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_2_FROM_75 = {{1, 1, 1, 2, 2}};
constexpr EnemyEntryActs ENTRY_3_FROM_75 = {{1, 1, 1, 3, 3}};

// Pairs of {cell, frames} adding up to 72, the modulus in frame_ikagami; changing a length means
// changing that modulus too.
constexpr int IKAGAMI_RUNS[8][2] = {{0, 6}, {1, 8}, {2, 16}, {1, 8}, {0, 6}, {3, 8}, {4, 12}, {3, 8}};
constexpr int UOGAMI_RUNS[4][2] = {{0, 9}, {1, 4}, {2, 8}, {1, 4}};
constexpr int KABUGAMI_RUNS[8][2] = {{0, 2}, {1, 3}, {2, 6}, {1, 3}, {0, 2}, {3, 3}, {4, 6}, {3, 3}};

// k is the number of left-facing cells, which the right-facing ones follow.
int right(int i, int k) { return enemy_faces_left(i) ? 0 : k; }

constexpr int IKAGAMI_GROUPS[4][2] = {{26, 5}, {30, 4}, {31, 5}, {31, 5}};   // {pattern, kind} by variant

void frame_angami(int i) { enemy[i].frame = enemy[i].cnt % 48 / 6 + right(i, 8); }
void frame_ikagami(int i) { enemy[i].frame = run_value(enemy[i].cnt % 72, IKAGAMI_RUNS, 8) + right(i, 5); }
// With cnt 37 the remainder is 12, the last frame of the second run, so the cell is 1, or 4 facing
// right.
void frame_uogami(int i) { enemy[i].frame = run_value(enemy[i].cnt % 25, UOGAMI_RUNS, 4) + right(i, 3); }
void frame_gongami(int i) { enemy[i].frame = enemy[i].cnt % 12 / 6 + right(i, 2); }
void frame_kabugami(int i) { enemy[i].frame = run_value(enemy[i].cnt % 28, KABUGAMI_RUNS, 8) + right(i, 5); }
void frame_opagami(int i) { enemy[i].frame = enemy[i].cnt % 32 / 4 + right(i, 8); }

// Kajigami and uogami keep the y they had before the move.
void keep_y(int i, double y0) { enemy[i].y = y0; }

// A successful entry drops kajigami's guard; its rush raises it again.
bool kajigami_entry(int i, int& b) {
    if (enemy[i].act != 0) return false;
    // The shield is cleared only when the entry succeeds; a failed one leaves it as it was.
    if (enemy_act_entry(i, ENTRY_ALWAYS_1)) enemy[i].shield = 0;
    // Restarts the counter in either case, ahead of frame 2 on which act 1 starts its group.
    b = 1;
    return true;
}

bool acts_kajigami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    group_with_mode_at(i, b, 2, 30, 0, 0);
    // Set on each frame of act 1, which undoes the clearing done at entry.
    enemy[i].shield = HALF_PI;
    return true;
}

// Act 1 fires at once, while act 2 stalks for 100 frames and fires the other pattern through act
// 3.
bool acts_angami(int i, int& b) {
    switch (enemy[i].act) {
    case 1: group_at(i, b, 2, 22, 4); return true;
    case 2:
        enemy_stalk(i, 0.5);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 23, 4); return true;
    default: return false;
    }
}

bool acts_ikagami(int i, int& b) {
    Enemy& e = enemy[i];
    // Two separate chains, 1 to 2 and 3 to 4, share the same stalk. The entry picks the chain, and
    // so whether the group depends on the variant or is the fixed one of act 4.
    switch (e.act) {
    case 1:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 2);
        return true;
    case 2:
        e.speed = 0;
        group_of_variant_at(i, b, 2, IKAGAMI_GROUPS);
        return true;
    case 3:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 4);
        return true;
    case 4:
        e.speed = 0;
        group_at(i, b, 2, 43, 15);
        return true;
    default: return false;
    }
}

bool acts_uogami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    enemy_sine_cross(i, 6.5);
    group_at(i, b, 2, 45, 4);
    // The group is started early in the crossing; act 0 then chooses afresh at frame 120.
    act_at(i, b, 120, 0);
    return true;
}

bool acts_anogami_0(int i, int& b) {
    if (enemy[i].act != 1) return false;
    enemy_approach_arc(i, 1);
    group_at(i, b, 100, 33, 4);
    return true;
}

// Both acts move alike, so the entry decides only which group comes at frame 100.
bool acts_anogami_3(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_approach_arc(i, 1);
        group_at(i, b, 100, 46, 4);
        return true;
    case 2:
        enemy_approach_arc(i, 1);
        group_at(i, b, 100, 33, 5);
        return true;
    default: return false;
    }
}

bool acts_gongami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    enemy_approach_slot(i, 1);
    group_at(i, b, 100, 54, 15);
    return true;
}

bool acts_kabugami(int i, int& b) {
    switch (enemy[i].act) {
    // Act 3 is reached from here alone, since the entry table holds nothing but 1.
    case 1:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 64, 15); return true;
    default: return false;
    }
}

// Act 1 is the quick zigzag with an early group at frame 20; act 2 is three times slower and waits
// until frame 100.
bool acts_opagami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_zigzag(i, 1.5);
        group_with_flag_at(i, b, 20, 2, 65, 4);
        return true;
    case 2:
        enemy_zigzag(i, 0.5);
        group_with_flag_at(i, b, 100, 1, 65, 4);
        return true;
    default: return false;
    }
}

}  // namespace

void enemyact_kajigami(int i) {
    EnemyActSteps steps;
    steps.special = kajigami_entry;
    // Whatever vertical part the move had is dropped, so kajigami travels level.
    steps.after_move = keep_y;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kajigami, enemy_walk_frame, steps);
}
void enemyact_angami(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_angami, frame_angami); }
void enemyact_ikagami(int i) { enemy_act_skeleton(i, ENTRY_3_FROM_75, acts_ikagami, frame_ikagami); }
void enemyact_uogami(int i) {
    EnemyActSteps steps;
    steps.after_move = keep_y;   // the y after the sine swing of its steering
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_uogami, frame_uogami, steps);
}
// Both anogami functions borrow angami's frame rule, so a change to its 16 cells affects three act
// functions.
void enemyact_anogami_0(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_anogami_0, frame_angami); }
void enemyact_anogami_3(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_anogami_3, frame_angami); }
void enemyact_gongami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_gongami, frame_gongami); }
void enemyact_kabugami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kabugami, frame_kabugami); }
void enemyact_opagami(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_opagami, frame_opagami); }
