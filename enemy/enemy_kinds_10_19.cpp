// Enemy kinds 10 to 19: yagami, nukogami, ikegami, yomigami, tamagami,
// harigami, kamegami, kagegami, chiyogami and hachigami. Each act function is
// the shared skeleton with the kind's entry choice, its acts and its frame
// rule; only the steering routines draw random numbers.
#include "enemy/enemy_kinds_10_19.h"

#include "action/draw_prims.h"
#include "action/records.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_kinds_00_09.h"
#include "enemy/bullet_groups.h"
#include "enemy/records.h"
#include "enemy/steering.h"
#include "shell/gl.h"

namespace {

// Each table must agree with the acts its kind handles. Yomigami and tamagami, for example, have
// no act 2, so every entry value has to give 1.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_ALWAYS_2 = {{2, 2, 2, 2, 2}};
// For harigami's variant 2, which handles acts 3 and 4 only.
constexpr EnemyEntryActs ENTRY_ALWAYS_3 = {{3, 3, 3, 3, 3}};
constexpr EnemyEntryActs ENTRY_2_FROM_75 = {{1, 1, 1, 2, 2}};
constexpr EnemyEntryActs ENTRY_2_FROM_50 = {{1, 1, 2, 2, 2}};
// The reverse of ENTRY_2_FROM_50. It lets chiyogami's second variant share the first one's acts
// and swap which entry values lead to them.
constexpr EnemyEntryActs ENTRY_1_FROM_50 = {{2, 2, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_3_FROM_75 = {{1, 1, 1, 3, 3}};
constexpr EnemyEntryActs ENTRY_NUKOGAMI = {{1, 1, 2, 2, 3}};
// Entry value 50 gives act -3, the departure. It needs the special step set in
// enemyact_nukogami_3, because acts_nukogami_3 returns false for it.
constexpr EnemyEntryActs ENTRY_NUKOGAMI_3 = {{1, 1, -3, 3, 3}};
// Acts 3 and 5 are missing on purpose of order: they follow from acts 2 and 4 after the stalk.
constexpr EnemyEntryActs ENTRY_IKEGAMI = {{1, 1, 2, 2, 4}};

// Offset for sheets whose left-facing cells start at 0 and whose right-facing cells follow k
// places later. Where the left-facing set starts elsewhere, the frame rules choose between two
// bases instead.
int right(int i, int k) { return enemy_faces_left(i) ? 0 : k; }

// ---------------------------------------------------------------- frame rules

void frame_ikegami(int i) {
    const Enemy& e = enemy[i];
    // Standing holds each of its four cells for eight counts, moving for six. The moving sets
    // start at 8, after both standing sets, so at cnt 20 the frame is 2 or 6 standing and 11 or 15
    // moving.
    if (e.speed == 0) enemy[i].frame = e.cnt % 32 / 8 + right(i, 4);
    else enemy[i].frame = e.cnt % 24 / 6 + (enemy_faces_left(i) ? 8 : 12);
}

void frame_yomigami(int i) {
    // Three cells lasting 8, 4 and 12 counts. The last bound equals the modulus 24, so each
    // position finds a step.
    static const int ends[3] = {8, 12, 24};
    enemy[i].frame = step_of(enemy[i].cnt % 24, ends, 3) + right(i, 3);
}

void frame_harigami(int i) { enemy[i].frame = enemy[i].cnt % 12 / 3 + right(i, 4); }

void frame_kamegami(int i) {
    const Enemy& e = enemy[i];
    // The walk has five cells and the stand four, so the right-facing offsets differ: 5 within the
    // walk (8 to 12, then 13 to 17) and 4 within the stand.
    if (e.speed != 0) enemy[i].frame = e.cnt % 30 / 6 + (enemy_faces_left(i) ? 8 : 13);
    else enemy[i].frame = e.cnt % 24 / 6 + right(i, 4);
}

void frame_kagegami(int i) {
    const Enemy& e = enemy[i];
    // Moving cells begin at 4 because the two standing cells of each facing fill 0 to 3.
    if (e.speed == 0) enemy[i].frame = e.cnt % 24 / 12 + right(i, 2);
    else enemy[i].frame = e.cnt % 16 / 4 + (enemy_faces_left(i) ? 4 : 8);
}

void frame_chiyogami(int i) {
    static const int ends[6] = {8, 12, 16, 24, 28, 32};
    enemy[i].frame = step_of(enemy[i].cnt % 32, ends, 6) + right(i, 6);
}

void frame_hachigami(int i) {
    const Enemy& e = enemy[i];
    // Moving and standing share the same four cells; only the pace changes, three counts a cell
    // against five.
    enemy[i].frame = (e.speed != 0 ? e.cnt % 12 / 3 : e.cnt % 20 / 5) + right(i, 4);
}

void frame_nukogami(int i) { frame_nukogami_steps(i, 4); }

// ---------------------------------------------------------------- acts

template <int Pattern, int Kind>
bool acts_yagami(int i, int& b) {
    // Pattern and kind are template arguments because the skeleton takes a plain function pointer,
    // which has no room for extra values. Each variant thus becomes a function of its own.
    switch (enemy[i].act) {
    case 1:
        enemy_approach(i, 1);
        group_at(i, b, 2, Pattern, Kind);
        return true;
    case 2: group_with_mode_at(i, b, 2, 10, 0, 0); return true;
    default: return false;
    }
}

bool acts_nukogami(int i, int& b) {
    switch (enemy[i].act) {
    case 1: group_at(i, b, 50, 13, 4); return true;
    case 2:
        enemy_strafe_slant(i, 1.5);
        group_at(i, b, 50, 9, 5);
        return true;
    case 3:
        enemy_strafe_slant(i, 1.5);
        group_at(i, b, 50, 10, 4);
        return true;
    default: return false;
    }
}

bool acts_nukogami_3(int i, int& b) {
    // There is no act 2 in this variant. Act -3 is not handled here either, but in
    // leave_nukogami_3 below.
    switch (enemy[i].act) {
    case 1:
        enemy_strafe_slant(i, 1.5);
        group_at(i, b, 50, 9, 17);
        return true;
    case 3: group_at(i, b, 50, 13, 17); return true;
    default: return false;
    }
}

// Act -3: the menace leaves along the mirrored aim and, once outside, is gone
// without drops or points.
bool leave_nukogami_3(int i, int&) {
    Enemy& e = enemy[i];
    // Any other act is handed back, so the skeleton goes on to its ordinary act switch.
    if (e.act != -3) return false;
    enemy_flee_mirror(i, 3);
    // The edges themselves still count as inside: at x = 640 the enemy stays, just beyond it
    // leaves. Until then the act merely steers.
    if (e.x < 0 || e.y < 0 || e.x > 640 || e.y > 352) {
        e.active = 0;
        // Leaving raises the kill count just as a defeat would be counted, but a summoned enemy is
        // left out of it.
        if (e.summoned == 0) gl.kill_count += 1;
        // A screen enemy that leaves must free its screen, or the next scroll waits for ever.
        if (e.screen_spawn == 1) gl.screen_enemies -= 1;
        set_player_message("■不思議なメナスは去って行った");
        battle.menace_left = 1;
    }
    // True on the leaving frame too, so the act switch does not run for act -3.
    return true;
}

template <int Pattern>
bool acts_ikegami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        // Stalking stops at the very frame the group starts, so no new steering is given from
        // frame 300 on.
        if (b < 300) enemy_stalk(i, 0.7);
        group_with_flag_at(i, b, 300, 2, Pattern, 2);
        return true;
    case 2:
        enemy_stalk(i, 0.7);
        // Acts 2 and 4 stalk alike for 100 frames and differ in what follows: act 3 fires a bullet
        // pattern, act 5 starts a group in mode 10.
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 16, 5); return true;
    case 4:
        enemy_stalk(i, 0.7);
        act_at(i, b, 100, 5);
        return true;
    case 5: group_with_mode_at(i, b, 2, 10, 0, 0); return true;
    default: return false;
    }
}

bool acts_yomigami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_stalk(i, 1);
        // The shot is a separate act without steering, so the enemy stalks for 100 frames and then
        // fires at frame 2 of act 3.
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 1, 10); return true;
    default: return false;
    }
}

// The body attack takes the variant as its bullet kind.
bool acts_tamagami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    group_with_mode_at(i, b, 2, 2, 0, enemy[i].variant);
    return true;
}

bool acts_harigami_early(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_wander_centre(i, 5);
        act_at(i, b, 60, 2);
        return true;
    case 2:
        enemy_wander_centre(i, 5);
        // Set on each frame of act 2, so the flag is in place before the group call on the next
        // line.
        enemy[i].shot_flag = 1;
        group_at(i, b, 2, 10, 5);
        return true;
    default: return false;
    }
}

// The second pair of acts works like the first, wandering for 60 frames and then firing, but slows
// from 5 to 3 for the shot and waits until frame 20 to fire it.
template <int Flag, int Pattern, int Kind>
bool acts_harigami_late(int i, int& b) {
    switch (enemy[i].act) {
    case 3:
        enemy_wander_centre(i, 5);
        act_at(i, b, 60, 4);
        return true;
    case 4:
        enemy_wander_centre(i, 3);
        group_with_flag_at(i, b, 20, Flag, Pattern, Kind);
        return true;
    default: return false;
    }
}

bool acts_harigami_0(int i, int& b) { return acts_harigami_early(i, b); }
bool acts_harigami_2(int i, int& b) { return acts_harigami_late<2, 11, 5>(i, b); }
// The two pairs have no act in common, and the second is asked only when the first returns false,
// so at most one act runs in a frame. Entry values below 75 start the pair 1 and 2, the rest the
// pair 3 and 4.
bool acts_harigami_3(int i, int& b) { return acts_harigami_early(i, b) || acts_harigami_late<1, 4, 4>(i, b); }

// FirstKind belongs to act 1, whose pattern is fixed at 40; Pattern and Kind belong to act 3, the
// shot after the stalk.
template <int FirstKind, int Pattern, int Kind>
bool acts_kamegami(int i, int& b) {
    switch (enemy[i].act) {
    case 1: group_at(i, b, 2, 40, FirstKind); return true;
    case 2:
        enemy_stalk(i, 0.4);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, Pattern, Kind); return true;
    default: return false;
    }
}

bool acts_kagegami(int i, int& b) {
    switch (enemy[i].act) {
    // Numbering starts at 2, which is why the entry table gives 2 for every value.
    case 2:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 5, 4); return true;
    default: return false;
    }
}

bool acts_chiyogami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_wander(i, 1.5);
        group_at(i, b, 20, 4, 4);
        return true;
    case 2:
        enemy_hover(i);
        group_at(i, b, 20, 14, 1);
        return true;
    default: return false;
    }
}

// Both acts start the same group at the same frame, so the entry value decides only between
// wandering and hovering.
template <int Pattern>
bool acts_hachigami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_wander(i, 1.5);
        group_at(i, b, 20, Pattern, 3);
        return true;
    case 2:
        enemy_hover(i);
        group_at(i, b, 20, Pattern, 3);
        return true;
    default: return false;
    }
}

// Here hovering is act 1 and wandering act 2, the other way round from the template above, and
// each act has its own pattern and kind.
bool acts_hachigami_2(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_hover(i);
        group_at(i, b, 20, 61, 14);
        return true;
    case 2:
        enemy_wander(i, 1.5);
        group_at(i, b, 20, 56, 3);
        return true;
    default: return false;
    }
}

}  // namespace

void frame_nukogami_steps(int i, int right_add) {
    static const int ends[6] = {8, 12, 16, 24, 28, 32};
    // The steps run up to cell 3 and back down, so four drawings make a six-step cycle. At cnt 58
    // the position is 26, below bound 28, so step 4 shows cell 2, or 2 + right_add facing right.
    static const int cells[6] = {0, 1, 2, 3, 2, 1};
    enemy[i].frame = cells[step_of(enemy[i].cnt % 32, ends, 6)] + right(i, right_add);
}

void enemyact_yagami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_yagami<1, 5>, frame_mogami); }
void enemyact_yagami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_yagami<9, 5>, frame_mogami); }
void enemyact_yagami_2(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_yagami<3, 0>, frame_mogami); }

void enemyact_nukogami_0(int i) { enemy_act_skeleton(i, ENTRY_NUKOGAMI, acts_nukogami, frame_nukogami); }
void enemyact_nukogami_3(int i) {
    EnemyActSteps steps;
    // The other hooks keep their null defaults and restart its 600. The steps object lives on the
    // stack, so it is built again for each call.
    steps.special = leave_nukogami_3;
    enemy_act_skeleton(i, ENTRY_NUKOGAMI_3, acts_nukogami_3, frame_nukogami, steps);
}

void enemyact_ikegami_0(int i) { enemy_act_skeleton(i, ENTRY_IKEGAMI, acts_ikegami<8>, frame_ikegami); }
void enemyact_ikegami_1(int i) { enemy_act_skeleton(i, ENTRY_IKEGAMI, acts_ikegami<17>, frame_ikegami); }
void enemyact_yomigami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_yomigami, frame_yomigami); }
// Tamagami borrows yomigami's frame rule, so a change to that rule shows in both kinds.
void enemyact_tamagami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_tamagami, frame_yomigami); }
void enemyact_harigami_0(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_harigami_0, frame_harigami); }
void enemyact_harigami_2(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_3, acts_harigami_2, frame_harigami); }
void enemyact_harigami_3(int i) { enemy_act_skeleton(i, ENTRY_3_FROM_75, acts_harigami_3, frame_harigami); }
void enemyact_kamegami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_kamegami<2, 15, 4>, frame_kamegami); }
void enemyact_kamegami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_kamegami<2, 25, 4>, frame_kamegami); }
void enemyact_kamegami_2(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_kamegami<4, 15, 2>, frame_kamegami); }
void enemyact_kagegami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_2, acts_kagegami, frame_kagegami); }
void enemyact_chiyogami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_50, acts_chiyogami, frame_chiyogami); }
void enemyact_chiyogami_1(int i) { enemy_act_skeleton(i, ENTRY_1_FROM_50, acts_chiyogami, frame_chiyogami); }
void enemyact_hachigami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_50, acts_hachigami<55>, frame_hachigami); }
void enemyact_hachigami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_50, acts_hachigami<56>, frame_hachigami); }
void enemyact_hachigami_2(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_hachigami_2, frame_hachigami); }
