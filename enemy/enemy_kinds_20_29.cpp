// Enemy kinds 20 to 29: kanigami, haigami, puragami, kopuragami, takogami,
// kaegami, keragami, meregami, tagami and kogami. Several add a step of their
// own to the skeleton: a slowed vertical move, a fixed facing, a shield, a
// guard or a fade.
#include "enemy/enemy_kinds_20_29.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_spawn.h"
#include "enemy/records.h"
#include "enemy/steering.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Runs ten enemy kinds through one shared skeleton: each act function hands enemy_act_skeleton a
// table of entry acts, a callback that plays the numbered acts, a frame rule and, for some kinds,
// extra steps. The callbacks work on the shared enemy[i] record and on b, the act's frame counter,
// which times the start of bullet groups and the change to another act. They return false for an
// act they do not play. The frame rules turn speed, cnt and facing into a sprite cell, so a speed
// set by an act also decides the picture.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_ALWAYS_2 = {{2, 2, 2, 2, 2}};
constexpr EnemyEntryActs ENTRY_2_FROM_75 = {{1, 1, 1, 2, 2}};
constexpr EnemyEntryActs ENTRY_2_FROM_50 = {{1, 1, 2, 2, 2}};
constexpr EnemyEntryActs ENTRY_TAGAMI = {{1, 1, 3, 2, 2}};   // 50 -> 3; 75, 100 -> 2
constexpr EnemyEntryActs ENTRY_KOGAMI = {{1, 1, 2, 3, 2}};   // 75 -> 3; 50, 100 -> 2

// Right-facing cells follow the left-facing set directly, so k has to be the length of that set;
// facing left adds nothing.
int right(int i, int k) { return enemy_faces_left(i) ? 0 : k; }

// {pattern, bullet kind} by variant.
constexpr int HAIGAMI_GROUPS[4][2] = {{20, 5}, {30, 4}, {31, 5}, {31, 5}};
constexpr int PURAGAMI_GROUPS[4][2] = {{32, 7}, {5, 7}, {32, 7}, {32, 7}};
constexpr int KAEGAMI_GROUPS[4][2] = {{44, 15}, {28, 10}, {44, 15}, {28, 15}};
constexpr int MEREGAMI_FIRST[4][2] = {{27, 5}, {27, 2}, {27, 5}, {27, 2}};
constexpr int MEREGAMI_LAST[4][2] = {{24, 4}, {24, 5}, {24, 4}, {24, 5}};

// The walk lists of tagami, kogami forward and backward.
constexpr int TAGAMI_SLOW[8][2] = {{0, 3}, {1, 6}, {2, 12}, {1, 6}, {0, 3}, {3, 6}, {4, 12}, {3, 6}};
// Each pair is {cell, frames}. The lengths must add up to the modulus used in frame_tagami, here
// 3+6+6+6+3+6+6+6 = 42, or the cycle would be cut short or run past the list.
constexpr int TAGAMI_MID[8][2] = {{0, 3}, {1, 6}, {2, 6}, {1, 6}, {0, 3}, {3, 6}, {4, 6}, {3, 6}};
constexpr int KOGAMI_FORWARD[8][2] = {{0, 3}, {1, 5}, {2, 10}, {1, 5}, {0, 3}, {3, 5}, {4, 10}, {3, 5}};
// The forward list read from its end, which plays the same 46-frame walk in reverse.
constexpr int KOGAMI_BACKWARD[8][2] = {{3, 5}, {4, 10}, {3, 5}, {0, 3}, {1, 5}, {2, 10}, {1, 5}, {0, 3}};
// These are running ends, not lengths: the eight steps last 10, 10, 20, 10, 10, 10, 20 and 10
// frames.
constexpr int MEREGAMI_WALK_ENDS[8] = {10, 20, 40, 50, 60, 70, 90, 100};
constexpr int MEREGAMI_STAND[4][2] = {{0, 10}, {1, 70}, {0, 10}, {2, 70}};

// ---------------------------------------------------------------- frame rules

void frame_kanigami(int i) {
    Enemy& e = enemy[i];
    if (e.speed == 0) {
        e.frame = e.cnt % 30 / 6;
        // Moving sets an offset of 22, so standing must clear it or the picture would stay
        // shifted.
        e.draw_dx = e.draw_dy = 0;
        return;
    }
    const int c = e.cnt % 20 / 5;
    // With cnt 13, c is 2: cell 7 going forward, cell 6 going backward. Facing adds nothing,
    // because kanigami_after_move keeps the angle at PI.
    e.frame = e.speed > 0 ? 5 + c : 8 - c;
    e.draw_dx = e.draw_dy = 22;
}

void frame_haigami(int i) {
    Enemy& e = enemy[i];
    // Walking left uses cells 4 to 9, right 10 to 15, and a negative speed counts down. With cnt
    // 10 the step is 2, so facing left gives cell 6 forward and 7 backward.
    if (e.speed > 0) e.frame = e.cnt % 24 / 4 + 4 + right(i, 6);
    else if (e.speed < 0) e.frame = 9 - e.cnt % 24 / 4 + right(i, 6);
    else e.frame = e.cnt % 24 / 12 + right(i, 2);
}

void frame_puragami(int i) {
    Enemy& e = enemy[i];
    // Forward and backward share cells 8 to 13, or 14 to 19 facing right; unlike haigami, the walk
    // is not reversed.
    if (e.speed != 0) e.frame = e.cnt % 24 / 4 + 8 + right(i, 6);
    else e.frame = e.cnt % 48 / 12 + right(i, 4);
}

void frame_takogami(int i) {
    Enemy& e = enemy[i];
    const int c = e.cnt % 40 / 8;
    // Cells 0 to 9 stand and 10 to 19 move, each range split in two by facing.
    if (e.speed > 0) e.frame = c + 10 + right(i, 5);
    else if (e.speed < 0) e.frame = 14 - c + right(i, 5);
    else e.frame = c + right(i, 5);
}

void frame_kaegami(int i) {
    Enemy& e = enemy[i];
    // Standing cells end at 11 even when facing right, so a higher cell means movement;
    // kaegami_guard relies on this.
    if (e.speed != 0) e.frame = e.cnt % 36 / 6 + 12 + right(i, 6);
    else if (e.cnt % 60 > 23) e.frame = e.cnt % 12 / 6 + 4 + right(i, 6);
    else e.frame = e.cnt % 24 / 6 + right(i, 6);
}

void frame_keragami(int i) {
    Enemy& e = enemy[i];
    e.frame = e.cnt % 24 / 6 + (e.speed != 0 ? 8 : 0) + right(i, 4);
}

void frame_meregami(int i) {
    Enemy& e = enemy[i];
    if (e.speed != 0) {
        // c is the step index from 0 to 7, giving cells 6 to 13 forward and 13 down to 6 backward.
        const int c = step_of(e.cnt % 100, MEREGAMI_WALK_ENDS, 8);
        e.frame = (e.speed > 0 ? c + 6 : 13 - c) + right(i, 8);
    } else {
        e.frame = run_value(e.cnt % 160, MEREGAMI_STAND, 4) + right(i, 3);
    }
}

void frame_tagami(int i) {
    Enemy& e = enemy[i];
    if (e.speed == 0) {
        e.frame = (e.cnt % 24 < 12 ? 0 : 4) + right(i, 5);
    } else if (e.variant == 0 || e.speed <= 1) {
        // Negative speeds also end up here, since the test is only for 1 or less.
        e.frame = run_value(e.cnt % 54, TAGAMI_SLOW, 8) + 10 + right(i, 5);
    } else if (e.variant == 1 || (1 < e.speed && e.speed < 2.5)) {
        // Variant 1 keeps these cells at any speed above 1. For later variants the upper bound is
        // exclusive, so a speed of exactly 2.5, the value tagami 2 and 3 pass to enemy_approach,
        // falls to the run below.
        e.frame = run_value(e.cnt % 42, TAGAMI_MID, 8) + right(i, 5);
    } else {
        const int m = e.cnt % 36;
        // One run lasts 36 frames: cell 20 for frames 0 to 2, cells 22 and 21 swapping every 3
        // frames up to 24, cell 20 again up to 30, then cell 0 for the last five.
        if (m >= 31) e.frame = right(i, 5);
        else if (3 <= m && m < 25) e.frame = (e.cnt % 6 < 3 ? 21 : 22) + right(i, 3);
        else e.frame = 20 + right(i, 3);
    }
}

// ---------------------------------------------------------------- extra steps

// Kanigami: a third of the vertical move, always facing left, guarding its front.
void kanigami_after_move(int i, double y0) {
    Enemy& e = enemy[i];
    // y0 is the height before the move, so a move from 200 to 206 ends at 202.
    e.y = y0 + (e.y - y0) / 3;
    e.angle = PI;
    e.shield = HALF_PI;
}

// Written again on each call, with twice the value kanigami uses.
void haigami_shield(int i, int) { enemy[i].shield = PI; }

// Puragami and kopuragami cannot be hurt in their first 40 frames.
void young_guard(int i, int) { enemy[i].guard = enemy[i].total < 40 ? 1 : 0; }

// Shots pass through a kaegami in the second half of its jump.
void kaegami_guard(int i) {
    Enemy& e = enemy[i];
    // The cell test rules out standing, whose cells stop at 11. While moving, cnt 19 already gives
    // cell 15, so the guard covers the last 17 frames of each 36; otherwise it is put back to 0.
    e.guard = (e.frame >= 13 && e.cnt % 36 >= 19) ? 2 : 0;
}

// Meregami fades out over each 600 frames of its life and is whole while returning.
void meregami_fade(int i) {
    Enemy& e = enemy[i];
    // From 0 the fade needs 128 frames at +2 to reach 255, then holds there until the 600 frames
    // are over. At -3 it needs 85 frames to come back, which fits in the 100 frames given to it.
    e.fade += e.total % 600 > 99 ? 2 : -3;
    // Must follow the step above, or a returning enemy would keep a fade of 2.
    if (e.act == -1) e.fade = 0;
    if (e.fade < 0) e.fade = 0;
    if (e.fade > 255) e.fade = 255;
}

// ---------------------------------------------------------------- acts

template <bool Twin>
bool acts_kanigami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_stalk(i, 0.5);
        act_at(i, b, 100, 3);
        return true;
    case 3:
        // Both forms walk alike and differ only in the group started in act 3.
        if (Twin) group_at(i, b, 2, 41, 15);
        else group_with_flag_at(i, b, 2, 1, 6, 15);
        return true;
    default: return false;
    }
}

bool acts_haigami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 2);
        return true;
    case 2:
        e.speed = 0;
        group_of_variant_at(i, b, 2, HAIGAMI_GROUPS);
        return true;
    default: return false;
    }
}

template <bool Small>
bool acts_puragami(int i, int& b) {
    // There is no act 1 here, which is why both kinds enter through ENTRY_ALWAYS_2.
    switch (enemy[i].act) {
    case 2:
        enemy_stalk(i, 0.8);
        act_at(i, b, 100, 3);
        return true;
    case 3:
        if (Small) group_at(i, b, 2, 5, 7);
        else group_of_variant_at(i, b, 2, PURAGAMI_GROUPS);
        return true;
    default: return false;
    }
}

template <bool Crossing, int Flag>
bool acts_takogami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    if (Crossing) enemy_cross_v(i, 0.5);
    // A negative Flag selects the plain group call; pattern 21 and kind 1 stay the same either
    // way.
    if (Flag >= 0) group_with_flag_at(i, b, 2, Flag, 21, 1);
    else group_at(i, b, 2, 21, 1);
    return true;
}

bool acts_kaegami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        enemy_rush_pause(i, 1.5);
        group_of_variant_at(i, b, 2, KAEGAMI_GROUPS);
        act_at(i, b, 270, 0);
        return true;
    case 2:
        e.speed = 0;
        // For other variants act 2 is a pure pause of 150 frames before act 0 chooses again.
        if (e.variant == 3) group_at(i, b, 2, 44, 15);
        act_at(i, b, 150, 0);
        return true;
    default: return false;
    }
}

// The entry picks act 1, which fires from a standstill, or act 2, a slow walk that leads to act 3.
// The parameters set the group of act 1 and the bullet kind of act 3, whose pattern is fixed at
// 48.
template <int FirstPattern, int FirstKind, int LastKind>
bool acts_keragami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        e.speed = 0;
        group_at(i, b, 2, FirstPattern, FirstKind);
        return true;
    case 2:
        enemy_stalk(i, 0.2);
        act_at(i, b, 100, 3);
        return true;
    case 3:
        e.speed = 0;
        group_at(i, b, 2, 48, LastKind);
        return true;
    default: return false;
    }
}

bool acts_meregami(int i, int& b) {
    switch (enemy[i].act) {
    case 1: group_of_variant_at(i, b, 2, MEREGAMI_FIRST); return true;
    case 2:
        enemy_stalk(i, 0.2);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_of_variant_at(i, b, 2, MEREGAMI_LAST); return true;
    default: return false;
    }
}

bool acts_tagami_0(int i, int&) {
    if (enemy[i].act != 1) return false;
    enemy_approach(i, 1);
    return true;
}

bool acts_tagami_1(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_approach_arc(i, 0.5);
        group_at(i, b, 2, 57, 1);
        return true;
    case 2:
        enemy_approach(i, 1.2);
        group_at(i, b, 2, 1, 7);
        return true;
    default: return false;
    }
}

// Act 3 of tagami 2 and 3: it stands, turns to the player and drops a p41.
void tagami_drop(int i, int b, int child_variant) {
    Enemy& e = enemy[i];
    // Turning and spawning happen on this single frame; testing for a later range would drop a
    // child per frame. The act then lasts until frame 70.
    if (b == 30) {
        e.angle = rad_enemy_to_player(i);
        enemy_spawn_child(41, e.x, e.y, child_variant);
    }
    act_at(i, b, 70, 0);
}

bool acts_tagami_2(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_approach_arc(i, 0.5);
        group_at(i, b, 2, 57, 1);
        return true;
    case 2:
        enemy_approach(i, 2.5);
        act_at(i, b, 100, 0);
        return true;
    case 3: tagami_drop(i, b, 0); return true;
    default: return false;
    }
}

bool acts_tagami_3(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_approach_arc(i, 0.5);
        act_at(i, b, 100, 0);
        return true;
    case 2:
        enemy_approach(i, 2.5);
        act_at(i, b, 100, 5);
        // The entry table never yields act 5, so this change is the way into it: a fast approach,
        // then a slow arc that fires.
        return true;
    case 3: tagami_drop(i, b, 1); return true;
    case 5:
        enemy_approach_arc(i, 0.3);
        group_at(i, b, 2, 57, 1);
        return true;
    default: return false;
    }
}

bool acts_kogami_0(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_wander(i, 1);
        group_at(i, b, 20, 58, 6);
        return true;
    case 2:
        enemy_hover(i);
        group_at(i, b, 20, 34, 1);
        return true;
    default: return false;
    }
}

bool acts_kogami_2(int i, int& b) {
    // Only act 3 is new; the others are played exactly as in variant 0.
    if (enemy[i].act != 3) return acts_kogami_0(i, b);
    if (b == 30) summon_p41_toward_player(i);
    act_at(i, b, 70, 0);
    return true;
}

}  // namespace

void frame_kogami(int i) {
    Enemy& e = enemy[i];
    int c;
    if (e.speed > 0) c = run_value(e.cnt % 46, KOGAMI_FORWARD, 8);
    else if (e.speed < 0) c = run_value(e.cnt % 46, KOGAMI_BACKWARD, 8);
    else c = e.cnt % 24 < 12 ? 0 : 3;
    e.frame = c + right(i, 5);
}

void summon_p41_toward_player(int i) {
    const Enemy& e = enemy[i];
    se_request[55] = 1;
    const double a = rad_enemy_to_player(i);
    // The point is fixed once so that the warp effect and the child share it. With the player at
    // angle 0 it lies at x + 100 and the same y.
    const double x = e.x + std::cos(a) * 100;
    const double y = e.y + std::sin(a) * 100;
    effect_warp(x, y);
    enemy_spawn_child(41, x, y, 2);
}

void enemyact_kanigami_0(int i) {
    EnemyActSteps steps;
    steps.after_move = kanigami_after_move;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kanigami<false>, frame_kanigami, steps);
}
void enemyact_kanigami_1(int i) {
    EnemyActSteps steps;
    steps.after_move = kanigami_after_move;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kanigami<true>, frame_kanigami, steps);
}
void enemyact_haigami(int i) {
    EnemyActSteps steps;
    steps.before_switch = haigami_shield;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_haigami, frame_haigami, steps);
}
void enemyact_puragami(int i) {
    EnemyActSteps steps;
    steps.before_switch = young_guard;
    enemy_act_skeleton(i, ENTRY_ALWAYS_2, acts_puragami<false>, frame_puragami, steps);
}
void enemyact_kopuragami(int i) {
    EnemyActSteps steps;
    steps.before_switch = young_guard;
    enemy_act_skeleton(i, ENTRY_ALWAYS_2, acts_puragami<true>, frame_puragami, steps);
}
// The four variants are the combinations of two choices: crossing vertically or not, and a plain
// or a flagged group.
void enemyact_takogami_0(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_takogami<false, -1>, frame_takogami); }
void enemyact_takogami_1(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_takogami<true, -1>, frame_takogami); }
void enemyact_takogami_2(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_takogami<false, 1>, frame_takogami); }
void enemyact_takogami_3(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_takogami<true, 1>, frame_takogami); }
void enemyact_kaegami(int i) {
    EnemyActSteps steps;
    // The guard reads e.frame, so it has to run once the frame rule has set the cell.
    steps.after_frame = kaegami_guard;
    enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_kaegami, frame_kaegami, steps);
}
void enemyact_keragami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_keragami<47, 2, 4>, frame_keragami); }
void enemyact_keragami_3(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_keragami<62, 1, 5>, frame_keragami); }
void enemyact_meregami(int i) {
    EnemyActSteps steps;
    steps.after_switch = meregami_fade;
    enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_meregami, frame_meregami, steps);
}
void enemyact_tagami_0(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_tagami_0, frame_tagami); }
void enemyact_tagami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_tagami_1, frame_tagami); }
void enemyact_tagami_2(int i) { enemy_act_skeleton(i, ENTRY_TAGAMI, acts_tagami_2, frame_tagami); }
void enemyact_tagami_3(int i) { enemy_act_skeleton(i, ENTRY_TAGAMI, acts_tagami_3, frame_tagami); }
void enemyact_kogami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_50, acts_kogami_0, frame_kogami); }
void enemyact_kogami_2(int i) { enemy_act_skeleton(i, ENTRY_KOGAMI, acts_kogami_2, frame_kogami); }
