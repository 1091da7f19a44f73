// Enemy kinds 0 to 9: sagami, egami, mogami, togami, hatogami, tsugami,
// morikami, uigami, kawakami and hegami. Each act function is the shared
// skeleton with the kind's entry choice, its own acts and its frame rule; the
// kinds draw no random numbers themselves (only their steering does).
#include "enemy/enemy_kinds_00_09.h"

#include "enemy/enemy_act.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "enemy/steering.h"

namespace {

// Entry value 0, 25, 50, 75, 100 -> first act.
constexpr EnemyEntryActs ENTRY_2_FROM_75 = {{1, 1, 1, 2, 2}};
// Entry value 50 picks the third place, so act 2 comes one step earlier here than in
// ENTRY_2_FROM_75. An act named in a table must be one the kind's acts function handles, since
// that function returns false for any other.
constexpr EnemyEntryActs ENTRY_2_FROM_50 = {{1, 1, 2, 2, 2}};
constexpr EnemyEntryActs ENTRY_3_2_FROM_50 = {{1, 1, 2, 2, 3}};   // 100 -> 3; 50, 75 -> 2
constexpr EnemyEntryActs ENTRY_3_2_AT_75 = {{1, 1, 1, 2, 3}};     // 100 -> 3; 75 -> 2
// Mogami enters by act 1 whatever the entry value, because it has no act 2 and reaches act 3 by
// way of act 1.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_2_AT_100 = {{1, 1, 1, 1, 2}};

// ---------------------------------------------------------------- frame rules

void frame_egami(int i) {
    Enemy& e = enemy[i];
    // Four cells of six counts each, with the right-facing set 6 higher. At cnt 32 the remainder
    // is 8, which gives cell 1 facing left and 7 facing right.
    e.frame = e.cnt % 24 / 6 + (enemy_faces_left(i) ? 0 : 6);
}

}  // namespace

// Shared with yagami.
void frame_mogami(int i) {
    Enemy& e = enemy[i];
    const bool left = enemy_faces_left(i);
    if (e.speed != 0) {
        // The bounds make an uneven walk: the six cells last 2, 6, 2, 2, 6 and 2 counts. The last
        // bound must equal the modulus, or the highest positions would have no bound above them.
        // At cnt 29 the position is 9, the first bound above it is 10, so c is 2 and the frame 6
        // or 12.
        static const int ends[6] = {2, 8, 10, 12, 18, 20};
        const int c = step_of(e.cnt % 20, ends, 6);
        e.frame = c + (left ? 4 : 10);
    } else {
        // Standing uses two cells of six counts each, 0 and 1 facing left, 2 and 3 facing right,
        // below the walking cells that begin at 4.
        e.frame = e.cnt % 12 / 6 + (left ? 0 : 2);
    }
}

namespace {

void frame_togami(int i) {
    Enemy& e = enemy[i];
    const bool left = enemy_faces_left(i);
    // The sheet is laid out in blocks of four: left, left with tackle, right, right with tackle.
    // Tackle therefore adds 4 and facing right adds 8, while the cycle of four cells at two counts
    // each stays the same.
    const int base = e.tackle == 1 ? (left ? 4 : 12) : (left ? 0 : 8);
    e.frame = e.cnt % 8 / 2 + base;
}

void frame_hatogami(int i) {
    // One entry per count, so the table length and the modulus 16 must change together. Cells 0
    // and 3 are held for four counts, the others for two, the same rhythm as tsugami's at twice
    // the speed.
    static const int cells[16] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5};
    Enemy& e = enemy[i];
    e.frame = cells[e.cnt % 16] + (enemy_faces_left(i) ? 4 : 10);
}

void frame_tsugami(int i) {
    // Cells 0 and 3 last eight counts, the others four. Position 26 lies below bound 28, the
    // fifth, so the step is 4 and the frame 8 facing left or 14 facing right.
    static const int ends[6] = {8, 12, 16, 24, 28, 32};
    Enemy& e = enemy[i];
    e.frame = step_of(e.cnt % 32, ends, 6) + (enemy_faces_left(i) ? 4 : 10);
}

void frame_morikami(int i) {
    Enemy& e = enemy[i];
    // Five cells of three counts each, so the right-facing set starts at 5. The modulus must stay
    // 15, because a remainder of 15 or more would run into the other facing's cells.
    e.frame = e.cnt % 15 / 3 + (enemy_faces_left(i) ? 0 : 5);
}

void frame_uigami(int i) {
    Enemy& e = enemy[i];
    const bool left = enemy_faces_left(i);
    // Tackle has its own eight cells, two counts each, at 10 to 17 facing left and 18 to 25 facing
    // right. It returns early so that the slower cycle below cannot overwrite the frame.
    if (e.tackle == 1) {
        e.frame = e.cnt % 16 / 2 + (left ? 10 : 18);
        return;
    }
    static const int ends[8] = {3, 8, 18, 22, 25, 30, 40, 45};
    // The step number is looked up here because the cycle revisits cells: it goes 0, 1, 2, 1, then
    // 0, 3, 4, 3. At cnt 65 the position is 20, below bound 22, so step 3 shows cell 1, or 6
    // facing right. Both arrays need the same length.
    static const int cells[8] = {0, 1, 2, 1, 0, 3, 4, 3};
    e.frame = cells[step_of(e.cnt % 45, ends, 8)] + (left ? 0 : 5);
}

void frame_kawakami(int i) {
    Enemy& e = enemy[i];
    const bool left = enemy_faces_left(i);
    // The sign of speed matters here, not just whether it is zero: standing, moving forward and
    // moving backward each have their own rule.
    if (e.speed == 0) {
        e.frame = e.cnt % 24 / 6 + (left ? 0 : 4);
        return;
    }
    static const int ends[6] = {4, 12, 16, 20, 28, 32};
    const int c = step_of(e.cnt % 32, ends, 6);
    if (e.speed > 0) {
        e.frame = c + (left ? 8 : 14);
    } else {
        // Negative speed plays the same six walking cells in reverse by counting down from the
        // last one. With step 2 facing left, forward motion shows cell 10 and backward motion cell
        // 11.
        e.frame = (left ? 13 : 19) - c;
    }
}

// ---------------------------------------------------------------- sagami

bool acts_sagami_0(int i, int& b) {
    // Neither act steers. Act 2 starts its group without setting a shot mode, so the mode already
    // held by the enemy stays in force; the other sagami variants set mode 1 first.
    switch (enemy[i].act) {
    case 1: group_at(i, b, 100, 2, 8); return true;
    case 2: group_at(i, b, 2, 0, 0); return true;
    default: return false;
    }
}

bool acts_sagami_1(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        // Steering is called on every frame of the act, while the group call acts at frame 100
        // alone. That is why both stand side by side without a test on b.
        enemy_approach_slant(i, 1);
        group_at(i, b, 100, 1, 5);
        return true;
    case 2: group_with_mode_at(i, b, 2, 1, 0, 0); return true;
    default: return false;
    }
}

bool acts_sagami_2(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_strafe(i, 0.5);
        group_at(i, b, 100, 3, 5);
        return true;
    case 2: group_with_mode_at(i, b, 2, 1, 0, 0); return true;
    default: return false;
    }
}

bool acts_sagami_3(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_strafe(i, 0.5);
        group_at(i, b, 100, 3, 0);
        return true;
    // Act 2 is the one act of this variant that fires a bullet pattern without steering; the mode
    // 1 group that is act 2 in variants 1 and 2 is act 3 here, so the entry table must send value
    // 100 to 3.
    case 2: group_at(i, b, 100, 5, 5); return true;
    case 3: group_with_mode_at(i, b, 2, 1, 0, 0); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- egami

// Act 1 of every variant: strafe while in the player's line of fire, then shoot.
bool acts_egami(int i, int& b, double v, int n, int flag, int pattern) {
    switch (enemy[i].act) {
    case 1:
        enemy_strafe_front(i, v);
        // A negative flag means that the variant leaves shot_flag alone. Zero is a real flag
        // value, so the test has to be for 0 and above, not for nonzero.
        if (flag >= 0) {
            group_with_flag_at(i, b, n, flag, pattern, 1);
        } else {
            group_at(i, b, n, pattern, 1);
        }
        return true;
    case 2: group_with_mode_at(i, b, 2, 1, 0, 0); return true;
    default: return false;
    }
}

bool acts_egami_0(int i, int& b) { return acts_egami(i, b, 2, 100, -1, 5); }
bool acts_egami_1(int i, int& b) { return acts_egami(i, b, 2.1, 100, -1, 6); }
bool acts_egami_2(int i, int& b) { return acts_egami(i, b, 2.3, 100, 1, 5); }
// The arguments after b are strafe speed, firing frame, flag and pattern. This variant strafes
// fastest and fires latest, at frame 150 where the others fire at 100.
bool acts_egami_3(int i, int& b) { return acts_egami(i, b, 2.4, 150, -1, 5); }

// ---------------------------------------------------------------- mogami

bool acts_mogami(int i, int& b, int shoot_at, int flag, int kind) {
    switch (enemy[i].act) {
    case 1:
        enemy_stalk(i, 1);
        // Act 1 only stalks and hands over to act 3, which does the shooting without steering. Act
        // 3 fires at frame 2, a count far below shoot_at, so the counter has to start over between
        // the two acts.
        act_at(i, b, shoot_at, 3);
        return true;
    case 3:
        if (flag >= 0) {
            group_with_flag_at(i, b, 2, flag, 10, kind);
        } else {
            group_at(i, b, 2, 10, kind);
        }
        return true;
    default: return false;
    }
}

bool acts_mogami_0(int i, int& b) { return acts_mogami(i, b, 100, -1, 5); }
// Firing comes after 50 frames of stalking instead of 100. The -1 leaves shot_flag untouched,
// while variant 3 sets it to 1 before its group.
bool acts_mogami_1(int i, int& b) { return acts_mogami(i, b, 50, -1, 2); }
bool acts_mogami_3(int i, int& b) { return acts_mogami(i, b, 100, 1, 2); }

// ---------------------------------------------------------------- togami

bool acts_togami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        // The fields are written here directly because act 2 needs both a mode and a flag, and the
        // shared helpers set one of them. They must be written before bullet_group_start so that
        // the group starts with them in place.
        if (b == 2) {
            e.shot_mode = 3;
            bullet_group_start(i, 0, 0);
        }
        return true;
    case 2:
        if (b == 2) {
            e.shot_mode = 3;
            // This flag is the whole difference between the two acts; act 1 leaves shot_flag as it
            // stands.
            e.shot_flag = 1;
            bullet_group_start(i, 0, 0);
        }
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- hatogami

bool acts_hatogami_0(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        // Act 1 pairs the fast zigzag with an early group at frame 20, act 2 the slow zigzag with
        // a late one at 100. The other hatogami variants keep this pairing and change the flags,
        // patterns and kinds.
        enemy_zigzag(i, 1.5);
        group_with_flag_at(i, b, 20, 2, 1, 1);
        return true;
    case 2:
        enemy_zigzag(i, 0.5);
        group_with_flag_at(i, b, 100, 1, 5, 8);
        return true;
    default: return false;
    }
}

bool acts_hatogami_1(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_zigzag(i, 1.5);
        group_at(i, b, 20, 1, 1);
        return true;
    case 2:
        enemy_zigzag(i, 0.5);
        // Flag 0 is still written to the enemy, which clears a value left by an earlier group;
        // plain group_at would keep it.
        group_with_flag_at(i, b, 100, 0, 8, 4);
        return true;
    default: return false;
    }
}

bool acts_hatogami_2(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_zigzag(i, 1.5);
        group_at(i, b, 20, 1, 1);
        return true;
    case 2:
        enemy_zigzag(i, 0.5);
        group_with_flag_at(i, b, 100, 1, 8, 4);
        return true;
    case 3:
        enemy_zigzag(i, 0.5);
        group_at(i, b, 100, 3, 2);
        return true;
    default: return false;
    }
}

bool acts_hatogami_3(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_zigzag(i, 1.5);
        group_at(i, b, 20, 1, 1);
        return true;
    case 2:
        // Act 2 also runs act 3's body, so this steering call is made twice in each of its frames.
        // A change to act 3's speed or group therefore changes act 2 as well.
        enemy_zigzag(i, 0.5);
        group_with_flag_at(i, b, 100, 1, 5, 4);
        // Act 2 runs on into act 3's step in the same frame: two groups at 100.
        [[fallthrough]];
    case 3:
        enemy_zigzag(i, 0.5);
        group_at(i, b, 100, 3, 2);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- tsugami

enum TsugamiMove { RING, WANDER, STRAFE };

void tsugami_move(int i, TsugamiMove m, double v) {
    if (m == RING) {
        // The ring steering takes no speed, so the 0 in the RING rows of the tables has no effect.
        enemy_ring(i);
    } else if (m == WANDER) {
        enemy_wander(i, v);
    } else {
        enemy_strafe_front(i, v);
    }
}

// One row describes a whole act: how to steer, how fast, and which group to start.
struct TsugamiAct {
    TsugamiMove move;
    double speed;
    int pattern, kind;
};

bool acts_tsugami(int i, int b, const TsugamiAct (&acts)[3]) {
    const int a = enemy[i].act;
    // The range test must come before the lookup, since acts 0 and below would index outside the
    // table. Returning false tells the skeleton that the act is not one of these three.
    if (a < 1 || a > 3) return false;
    // Act 1 is row 0. In variant 1, act 2 reads row 1, so the enemy circles by enemy_ring and
    // starts pattern 5 with kind 1 at frame 20.
    const TsugamiAct& t = acts[a - 1];
    tsugami_move(i, t.move, t.speed);
    group_at(i, b, 20, t.pattern, t.kind);
    return true;
}

bool acts_tsugami_0(int i, int& b) {
    static const TsugamiAct acts[3] = {{RING, 0, 1, 1}, {WANDER, 1.5, 1, 4}, {STRAFE, 1.5, 1, 5}};
    return acts_tsugami(i, b, acts);
}
bool acts_tsugami_1(int i, int& b) {
    static const TsugamiAct acts[3] = {{STRAFE, 1.5, 1, 5}, {RING, 0, 5, 1}, {WANDER, 1.5, 1, 4}};
    return acts_tsugami(i, b, acts);
}
bool acts_tsugami_3(int i, int& b) {
    static const TsugamiAct acts[3] = {{WANDER, 1.8, 4, 4}, {RING, 0, 5, 1}, {STRAFE, 1.8, 1, 5}};
    return acts_tsugami(i, b, acts);
}

// ---------------------------------------------------------------- morikami

bool acts_morikami(int i, int& b, double circle_speed, int circle_shot_at, int slant_pattern) {
    switch (enemy[i].act) {
    case 1:
        enemy_circle_point(i, circle_speed);
        group_with_flag_at(i, b, circle_shot_at, 0, 10, 5);
        return true;
    case 2:
        enemy_wander(i, 1.5);
        // After 150 frames of wandering the enemy goes on to act 3, which fires the same pattern
        // as act 1 but with kind 4. No entry table names act 3; it is reached from here.
        act_at(i, b, 150, 3);
        return true;
    case 3: group_with_flag_at(i, b, 2, 0, 10, 4); return true;
    case 4:
        enemy_approach_slant(i, 1);
        // The bullet kind follows from the pattern: variant 0 passes 1 and gets kind 5, variant 2
        // passes 9 and gets kind 1. A new pattern would get kind 1 unless this choice is extended.
        group_at(i, b, 100, slant_pattern, slant_pattern == 1 ? 5 : 1);
        return true;
    default: return false;
    }
}

bool acts_morikami_0(int i, int& b) { return acts_morikami(i, b, 1.5, 100, 1); }
bool acts_morikami_2(int i, int& b) { return acts_morikami(i, b, 2, 50, 9); }

// ---------------------------------------------------------------- uigami

bool acts_uigami(int i, int& b, bool ring_shot) {
    switch (enemy[i].act) {
    case 1:
        enemy_stalk(i, 0.3);
        // Act 3 is the shot that ends the stalk; the entry table leads only to acts 1 and 2.
        act_at(i, b, 100, 3);
        return true;
    case 2: group_with_mode_at(i, b, 2, 7, 0, 0); return true;
    case 3:
        if (ring_shot) {
            group_at(i, b, 2, 53, 1);
        } else {
            group_with_flag_at(i, b, 2, 4, 10, 5);
        }
        return true;
    default: return false;
    }
}

bool acts_uigami_0(int i, int& b) { return acts_uigami(i, b, false); }
bool acts_uigami_1(int i, int& b) { return acts_uigami(i, b, true); }

// ---------------------------------------------------------------- kawakami

bool acts_kawakami_0(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1: group_at(i, b, 100, 12, 4); return true;
    case 2:
        enemy_stalk(i, 0.7);
        // The flag is written on every frame of the act, not just at frame 50, so it is already in
        // force before the group starts.
        e.shot_flag = 2;
        group_at(i, b, 50, 10, 5);
        return true;
    case 3:
        enemy_hover(i);
        group_at(i, b, 100, 4, 4);
        return true;
    case 4: group_with_mode_at(i, b, 2, 10, 0, 0); return true;
    default: return false;
    }
}

bool acts_kawakami_2(int i, int& b) {
    Enemy& e = enemy[i];
    // This variant has no act 1, so its entry table starts at 2. An entry of 1 would make this
    // function return false.
    switch (e.act) {
    case 2:
        enemy_stalk(i, 0.8);
        e.shot_flag = 3;
        group_at(i, b, 50, 10, 5);
        return true;
    case 3: group_with_flag_at(i, b, 100, 1, 4, 7); return true;
    case 4:
        enemy_hover(i);
        group_at(i, b, 100, 12, 4);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- hegami

bool acts_hegami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        enemy_approach_slant(i, 1.5);
        group_at(i, b, 50, 10, 0);
        return true;
    case 2:
        enemy_hover(i);
        // As in kawakami's act 2, the flag holds from the act's first frame, well before the group
        // at frame 100.
        e.shot_flag = 2;
        group_at(i, b, 100, 8, 5);
        return true;
    case 3:
        enemy_wander(i, 2);
        group_at(i, b, 100, 39, 4);
        return true;
    default: return false;
    }
}

}  // namespace

void enemyact_sagami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_sagami_0, enemy_walk_frame); }
void enemyact_sagami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_sagami_1, enemy_walk_frame); }
void enemyact_sagami_2(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_sagami_2, enemy_walk_frame); }
void enemyact_sagami_3(int i) { enemy_act_skeleton(i, ENTRY_3_2_FROM_50, acts_sagami_3, enemy_walk_frame); }
void enemyact_egami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_egami_0, frame_egami); }
void enemyact_egami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_egami_1, frame_egami); }
void enemyact_egami_2(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_egami_2, frame_egami); }
void enemyact_egami_3(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_50, acts_egami_3, frame_egami); }
void enemyact_mogami_0(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_mogami_0, frame_mogami); }
void enemyact_mogami_1(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_mogami_1, frame_mogami); }
void enemyact_mogami_3(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_mogami_3, frame_mogami); }
void enemyact_togami(int i) { enemy_act_skeleton(i, ENTRY_2_AT_100, acts_togami, frame_togami); }
void enemyact_hatogami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_hatogami_0, frame_hatogami); }
void enemyact_hatogami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_hatogami_1, frame_hatogami); }
void enemyact_hatogami_2(int i) { enemy_act_skeleton(i, ENTRY_3_2_AT_75, acts_hatogami_2, frame_hatogami); }
void enemyact_hatogami_3(int i) { enemy_act_skeleton(i, ENTRY_3_2_FROM_50, acts_hatogami_3, frame_hatogami); }
void enemyact_tsugami_0(int i) { enemy_act_skeleton(i, ENTRY_3_2_AT_75, acts_tsugami_0, frame_tsugami); }
void enemyact_tsugami_1(int i) { enemy_act_skeleton(i, ENTRY_3_2_AT_75, acts_tsugami_1, frame_tsugami); }
void enemyact_tsugami_3(int i) { enemy_act_skeleton(i, ENTRY_3_2_FROM_50, acts_tsugami_3, frame_tsugami); }
void enemyact_morikami_0(int i) { enemy_act_skeleton(i, {{1, 1, 2, 2, 4}}, acts_morikami_0, frame_morikami); }
// The acts do not rise with the entry value here: 50 and 100 both give act 4, while 75 gives act
// 1.
void enemyact_morikami_2(int i) { enemy_act_skeleton(i, {{2, 2, 4, 1, 4}}, acts_morikami_2, frame_morikami); }
void enemyact_uigami_0(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_uigami_0, frame_uigami); }
void enemyact_uigami_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_uigami_1, frame_uigami); }
void enemyact_kawakami_0(int i) { enemy_act_skeleton(i, {{1, 1, 2, 3, 4}}, acts_kawakami_0, frame_kawakami); }
void enemyact_kawakami_2(int i) { enemy_act_skeleton(i, {{2, 2, 3, 4, 4}}, acts_kawakami_2, frame_kawakami); }
void enemyact_hegami(int i) { enemy_act_skeleton(i, {{1, 1, 2, 3, 3}}, acts_hegami, enemy_walk_frame); }
