// Enemy kinds 40 to 46: kamagami, p41 (the diving child), sarugami, kyogami,
// sasogami, and p45 and p46, whose acts a summoning boss chooses by writing
// enemy.act.
#include "enemy/enemy_kinds_40_46.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_kinds_10_19.h"
#include "enemy/records.h"
#include "enemy/steering.h"
#include "shell/gl.h"
#include "action/records.h"

namespace {

// Plays enemy kinds that fight alone and ones that follow a boss, again through enemy_act_skeleton
// with entry tables, act callbacks, frame rules and optional steps. The special step gets hold of
// act 0 or the negative acts, so that p41 can vanish and p46 variant 0 can fall back into its
// orbit. Beyond enemy[i], the code reads the boss record and updates kill and screen counts and
// the bullet groups an enemy owns. The acts of p45 and p46 are partly kept in tables, searched or
// indexed by enemy.act.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_2_FROM_75 = {{1, 1, 1, 2, 2}};
constexpr EnemyEntryActs ENTRY_KAMAGAMI_0 = {{1, 1, 4, 3, 4}};   // 50, 100 -> 4; 75 -> 3
constexpr EnemyEntryActs ENTRY_KAMAGAMI_1 = {{1, 1, 3, 4, 3}};   // 75 -> 4; 50, 100 -> 3
constexpr EnemyEntryActs ENTRY_P41_2 = {{1, 1, 1, 1, -1}};       // 100: gone at once
constexpr EnemyEntryActs ENTRY_P45_ALONE = {{2, 2, 3, 4, 5}};
// Act 100 orbits without firing, so the partner idles there until another act is written.
constexpr EnemyEntryActs ENTRY_P46_0 = {{100, 100, 100, 100, 100}};

constexpr int KAMAGAMI_WALK[6][2] = {{0, 6}, {1, 12}, {2, 6}, {3, 6}, {4, 12}, {5, 6}};
// Pairs of {cell, frames} with a sum of 21, the modulus in dash_cell; the shorter last run keeps
// the two in step.
constexpr int KAMAGAMI_DASH[6][2] = {{0, 3}, {1, 5}, {2, 3}, {3, 3}, {4, 5}, {5, 2}};
constexpr int KAMAGAMI_STAND[8][2] = {{0, 2}, {1, 5}, {2, 14}, {1, 5}, {0, 2}, {3, 4}, {4, 14}, {3, 5}};
constexpr int SARUGAMI_RUNS[8][2] = {{0, 2}, {1, 4}, {2, 8}, {1, 4}, {0, 2}, {3, 4}, {4, 8}, {3, 4}};
constexpr int KYOGAMI_RUNS[8][2] = {{0, 3}, {1, 5}, {2, 10}, {1, 5}, {0, 3}, {3, 5}, {4, 10}, {3, 5}};

int right(int i, int k) { return enemy_faces_left(i) ? 0 : k; }
bool with_boss() { return boss.active >= 1; }

// ---------------------------------------------------------------- frame rules

void frame_kamagami(int i) {
    Enemy& e = enemy[i];
    // Firing is tested first and so wins over any movement cell. After it come the walk at 10 to
    // 21, the dash at 22 to 33 from speed 1.5 upward, the walk counted down from 15 when backing
    // off, and standing at 0 to 9.
    if (e.shot_flag == 1) e.frame = 34 + (e.cnt % 6 > 2 ? 1 : 0) + right(i, 2);
    else if (e.speed > 0 && e.speed < 1.5) e.frame = run_value(e.cnt % 48, KAMAGAMI_WALK, 6) + 10 + right(i, 6);
    else if (e.speed >= 1.5) e.frame = dash_cell(e.cnt) + 22 + right(i, 6);
    else if (e.speed < 0) e.frame = 15 - run_value(e.cnt % 48, KAMAGAMI_WALK, 6) + right(i, 6);
    else e.frame = run_value(e.cnt % 51, KAMAGAMI_STAND, 8) + right(i, 5);
}

void frame_p41(int i) {
    Enemy& e = enemy[i];
    // Variant 2 has five cells with no facing, and variant 3 keeps whatever frame it already has.
    if (e.variant == 2) e.frame = e.cnt % 10 / 2;
    else if (e.variant != 3) e.frame = e.cnt % 4 / 2 + right(i, 2);
}

void frame_sarugami(int i) {
    Enemy& e = enemy[i];
    // Cells 10 to 19 show it with its shield and 0 to 9 without, so the picture changes once
    // shield_broken is set.
    e.frame = run_value(e.cnt % 36, SARUGAMI_RUNS, 8) + (e.shield_broken == 0 ? 10 : 0) + right(i, 5);
}

void frame_kyogami(int i) {
    Enemy& e = enemy[i];
    const int c = run_value(e.cnt % 46, KYOGAMI_RUNS, 8);
    // The offsets differ: moving cells are 12 to 16 and 17 to 21, but standing cells are 0 to 4
    // and 6 to 10.
    e.frame = e.speed != 0 ? c + 12 + right(i, 5) : c + right(i, 6);
}

void frame_sasogami(int i) { enemy[i].frame = run_value(enemy[i].cnt % 46, KYOGAMI_RUNS, 8) + right(i, 5); }
void frame_p45(int i) { frame_nukogami_steps(i, 4); }

// ---------------------------------------------------------------- kamagami

bool acts_kamagami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    // Act 1 only walks and returns to act 0 after 100 frames, so attacks come from the entry table
    // choosing 3 or 4.
    case 1:
        enemy_stalk(i, 0.5);
        act_at(i, b, 100, 0);
        return true;
    case 3:
        e.speed = 0;
        group_with_flag_at(i, b, 2, 1, 60, 12);
        return true;
    case 4: rush_with_companion_at(i, b, 2, 40, 59, 5); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- p41

// It vanishes: a kill without drops or points.
void p41_vanish(int i) {
    Enemy& e = enemy[i];
    e.active = 0;
    // The loss is still counted, under summons or under ordinary kills, never both.
    if (e.summoned == 1) battle.summon_kills += 1;
    else gl.kill_count += 1;
    // The screen count falls only for an enemy flagged as belonging to it, which keeps the count
    // balanced.
    if (e.screen_spawn == 1) gl.screen_enemies -= 1;
    for (BulletGroup& g : bullet_group) {
        // The first running group owned by this slot is moved to state 2, and the search ends
        // there.
        if (g.state > 0 && g.owner == i) {
            g.state = 2;
            break;
        }
    }
}

// Frames 0 to 24 are guarded; from 25 on the guard is written back to 0.
void p41_young_guard(int i) { enemy[i].guard = enemy[i].total < 25 ? 1 : 0; }

bool p41_dive_special(int i, int&) {
    Enemy& e = enemy[i];
    // Act -2 is cut short: it goes straight to act 0, where the entry picks the dive again.
    if (e.act == -2) {
        e.act = 0;
        return true;
    }
    if (e.act == -1) {
        // Out of the field early it dives again; later it is gone.
        if (e.total < 40) {
            e.act = 1;
            // The counter restarts along with the act, so the dive plays from its beginning.
            e.cnt = 1;
        } else {
            p41_vanish(i);
        }
        return true;
    }
    return false;
}

bool acts_p41_dive(int i, int& b) {
    if (enemy[i].act != 1) return false;
    // This test keeps the sound to one request per dive, as the group calls below carry their own
    // frame. Variant 1 adds a second group on the same frame.
    if (b == 2) {
        se_request[57] = 1;
        group_with_mode_at(i, b, 2, 41, 0, 0);
        if (enemy[i].variant == 1) group_at(i, b, 2, 50, 4);
    }
    return true;
}

bool p41_arc_special(int i, int&) {
    // Act -1 may come straight from ENTRY_P41_2 as well as from a later change; both end in
    // p41_vanish, without the second dive that variants using p41_dive_special get.
    if (enemy[i].act != -1) return false;
    p41_vanish(i);
    return true;
}

bool acts_p41_arc(int i, int& b) {
    if (enemy[i].act != 1) return false;
    enemy_approach_arc(i, 0.3);
    group_at(i, b, 20, 6, 4);
    return true;
}

// ---------------------------------------------------------------- sarugami

// The shield breaks once, at an eighth of the HP, which is refilled.
void sarugami_shield_break(int i, int) {
    Enemy& e = enemy[i];
    // With hp_max 800 nothing happens at 101 HP; at 100 the shield breaks and HP returns to 800.
    // The flag is what stops a second refill when HP falls that low again.
    if (e.shield_broken != 0 || e.hp > e.hp_max / 8) return;
    e.shield_broken = 1;
    effect_punch(e.x, e.y);
    se_request[31] = 1;
    e.hp = e.hp_max;
}

// Follows shield_broken on each call, so the shield is gone for good after the break.
void sarugami_guard(int i, double) { enemy[i].shield = enemy[i].shield_broken == 0 ? HALF_PI : 0; }

bool acts_sarugami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 3);
        return true;
    case 2:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 4);
        return true;
    case 3: group_at(i, b, 2, 35, 1); return true;
    case 4:
        e.speed = 0;
        // The bullet kind changes from 5 to 2 once the shield is broken; the pattern stays.
        group_at(i, b, 2, 37, e.shield_broken == 1 ? 2 : 5);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- kyogami, sasogami

bool acts_kyogami(int i, int& b) {
    // Acts 1 and 2 are two ways of moving for 100 frames, and both lead to the same group in act
    // 3.
    switch (enemy[i].act) {
    case 1:
        enemy_strafe_front(i, 2.4);
        act_at(i, b, 100, 3);
        return true;
    case 2:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 3);
        return true;
    case 3: group_at(i, b, 2, 36, 4); return true;
    default: return false;
    }
}

bool acts_sasogami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_stalk(i, 1);
        act_at(i, b, 100, 3);
        return true;
    case 3:
        enemy[i].speed = 0;
        group_at(i, b, 2, 66, 3);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- p45, p46

// Without a boss, p45 variant 0 never chooses acts 1 or 6 itself.
bool p45_0_entry(int i, int& b) {
    if (enemy[i].act != 0) return false;
    // With a boss the result is act 1, which in the table orbits and starts no group, leaving the
    // attacks to the act the boss writes.
    enemy_act_entry(i, with_boss() ? ENTRY_ALWAYS_1 : ENTRY_P45_ALONE);
    b = 1;
    return true;
}

// Acts 1 to 6 of p45 variants 0 and 2: how each steers and the group it starts.
enum class P45Steer { ORBIT, ZIGZAG, APPROACH };
// One row per act. Speed is not read for ORBIT, which is why those rows hold 0.
struct P45Act {
    P45Steer steer;
    double speed;
    int frame, pattern, kind;   // pattern -1: no group
};
constexpr P45Act P45_0_ACTS[6] = {
    {P45Steer::ORBIT, 0, 0, -1, 0},        {P45Steer::ZIGZAG, 0.5, 50, 28, 7},  {P45Steer::ORBIT, 0, 10, 19, 1},
    {P45Steer::APPROACH, 0.5, 50, 27, 4}, {P45Steer::ORBIT, 0, 50, 48, 6},     {P45Steer::APPROACH, 1, 50, 46, 5},
};
constexpr P45Act P45_2_ACTS[6] = {
    {P45Steer::ORBIT, 0, 0, -1, 0},        {P45Steer::ZIGZAG, 0.5, 50, 28, 7},  {P45Steer::ORBIT, 0, 10, 25, 1},
    {P45Steer::APPROACH, 0.5, 50, 27, 0}, {P45Steer::ORBIT, 0, 50, 47, 6},     {P45Steer::APPROACH, 1, 50, 39, 5},
};

// Variant 0 approaches by slot when no boss leads it; variant 2 always slants.
template <const P45Act (&Acts)[6], bool SlotWithoutBoss>
bool acts_p45_table(int i, int& b) {
    const int act = enemy[i].act;
    // Keeps the index below within the six rows; act 0 and the negative acts would otherwise read
    // before the table.
    if (act < 1 || act > 6) return false;
    // Acts count from 1 and rows from 0: act 4 of variant 0 reads row 3, an approach at 0.5 with
    // pattern 27, kind 4 at frame 50.
    const P45Act& a = Acts[act - 1];
    switch (a.steer) {
    case P45Steer::ORBIT: enemy_orbit(i); break;
    case P45Steer::ZIGZAG: enemy_zigzag(i, a.speed); break;
    case P45Steer::APPROACH:
        if (SlotWithoutBoss && !with_boss()) enemy_approach_slot(i, a.speed);
        else enemy_approach_slant(i, a.speed);
        break;
    }
    if (a.pattern >= 0) group_at(i, b, a.frame, a.pattern, a.kind);
    return true;
}

// Acts 1 and 2 of p45 variants 1 and 3 and p46 variants 1 and 3.
template <int P1, int K1, int P2, int K2>
bool acts_p45_pair(int i, int& b) {
    // The two acts always differ in steering, but their groups may be equal, as in p45 variant 1,
    // which passes 27 and 6 twice.
    switch (enemy[i].act) {
    case 1:
        enemy_zigzag(i, 0.5);
        group_at(i, b, 50, P1, K1);
        return true;
    case 2:
        enemy_approach_slant(i, 0.5);
        group_at(i, b, 50, P2, K2);
        return true;
    default: return false;
    }
}

// p46 variant 0, the boss's orbiting partner: only damage within one frame can
// make it flinch.
void p46_0_clear_damage(int i, int) { enemy[i].damage_sum = 0; }

bool p46_0_special(int i, int&) {
    Enemy& e = enemy[i];
    // Act -1 is turned into the idle orbit, so the partner never goes through a return of its own.
    if (e.act == -1) {
        e.act = 100;
        return true;
    }
    if (e.act == -2) {
        // Act -2 becomes a recovery orbit, and the orbit step is taken in this same call so that
        // the pair's motion does not skip a frame.
        e.act = 99;
        enemy_orbit_pair(i);
        return true;
    }
    return false;
}

struct OrbitShot {
    int act, frame, pattern, kind;
};
// Rows carry their act number because 6 is absent, so a row's position does not give its act.
constexpr OrbitShot P46_0_SHOTS[] = {{1, 50, 6, 0},  {2, 50, 3, 21},  {3, 10, 19, 10}, {4, 50, 27, 4}, {5, 50, 49, 21},
                                     {7, 50, 45, 4}, {8, 10, 50, 4}, {9, 50, 51, 2},  {10, 50, 52, 4}};

bool acts_p46_0(int i, int& b) {
    Enemy& e = enemy[i];
    // Act 6 counts as played but neither orbits nor fires.
    if (e.act == 6) return true;
    if (e.act == 99) {
        enemy_orbit_pair(i);
        // After the recovery, act 0 leads back to 100 through ENTRY_P46_0.
        if (b > 50) e.act = 0;
        return true;
    }
    if (e.act == 100) {
        enemy_orbit_pair(i);
        return true;
    }
    // Act 3, for example, matches the third row and starts pattern 19, kind 10 at frame 10. An act
    // with no row falls through to false.
    for (const OrbitShot& s : P46_0_SHOTS) {
        if (s.act != e.act) continue;
        enemy_orbit_pair(i);
        group_at(i, b, s.frame, s.pattern, s.kind);
        return true;
    }
    return false;
}

}  // namespace

// With cnt 50 the remainder is 8, the first frame of the third run, so the cell is 2. The caller
// adds its own base and facing offset.
int dash_cell(int cnt) { return run_value(cnt % 21, KAMAGAMI_DASH, 6); }

void enemyact_kamagami_0(int i) { enemy_act_skeleton(i, ENTRY_KAMAGAMI_0, acts_kamagami, frame_kamagami); }
void enemyact_kamagami_1(int i) { enemy_act_skeleton(i, ENTRY_KAMAGAMI_1, acts_kamagami, frame_kamagami); }

void enemyact_p41_0(int i) {
    EnemyActSteps steps;
    steps.before_flinch = p41_young_guard;
    steps.special = p41_dive_special;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_p41_dive, frame_p41, steps);
}
void enemyact_p41_2(int i) {
    EnemyActSteps steps;
    steps.special = p41_arc_special;
    enemy_act_skeleton(i, ENTRY_P41_2, acts_p41_arc, frame_p41, steps);
}

void enemyact_sarugami(int i) {
    EnemyActSteps steps;
    // The break is checked before the acts and the shield is set after the move, so act 4 and the
    // shield both see a break in the call where it happens.
    steps.before_switch = sarugami_shield_break;
    steps.after_move = sarugami_guard;
    enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_sarugami, frame_sarugami, steps);
}
void enemyact_kyogami(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_kyogami, frame_kyogami); }
void enemyact_sasogami(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_sasogami, frame_sasogami); }

void enemyact_p45_0(int i) {
    EnemyActSteps steps;
    steps.special = p45_0_entry;
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_p45_table<P45_0_ACTS, true>, frame_p45, steps);
}
void enemyact_p45_1(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_p45_pair<27, 6, 27, 6>, frame_p45); }
void enemyact_p45_2(int i) { enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_p45_table<P45_2_ACTS, false>, frame_p45); }
void enemyact_p45_3(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_p45_pair<28, 5, 28, 4>, frame_p45); }
void enemyact_p46_0(int i) {
    EnemyActSteps steps;
    // Clearing the sum on each call keeps small hits from adding up over several frames.
    steps.before_switch = p46_0_clear_damage;
    steps.special = p46_0_special;
    steps.restart = 700;   // kept as the game has it
    enemy_act_skeleton(i, ENTRY_P46_0, acts_p46_0, frame_p45, steps);
}
void enemyact_p46_3(int i) { enemy_act_skeleton(i, ENTRY_2_FROM_75, acts_p45_pair<50, 4, 45, 5>, frame_p45); }
