// Enemy kinds 50 to 62: the ground plants hanagami, kaigami and kusagami, which
// hide while the stage scrolls, and the strong kinds hitogami, s_kamagami and
// s_kogami.
#include "enemy/enemy_kinds_50_62.h"

#include "action/geometry.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_kinds_20_29.h"
#include "enemy/enemy_kinds_40_46.h"
#include "enemy/records.h"
#include "enemy/steering.h"
#include "player/records.h"

namespace {

// All five cells name act 1, so a plant starts its cycle there whichever cell is picked.
constexpr EnemyEntryActs ENTRY_ALWAYS_1 = {{1, 1, 1, 1, 1}};
constexpr EnemyEntryActs ENTRY_HITOGAMI = {{1, 1, 2, 5, 2}};     // 50, 100 -> 2; 75 -> 5
constexpr EnemyEntryActs ENTRY_S_KAMAGAMI = {{1, 1, 2, 3, 4}};
constexpr EnemyEntryActs ENTRY_S_KOGAMI = {{1, 1, 2, 1, 2}};     // 50, 100 -> 2

// Pairs of cell and run length. The lengths add up to 28, the modulus in frame_hitogami, so the
// two must change together. Counter 12 falls in the fourth run (11 to 13) and gives cell 1.
constexpr int HITOGAMI_RUNS[8][2] = {{0, 2}, {1, 3}, {2, 6}, {1, 3}, {0, 2}, {3, 3}, {4, 6}, {3, 3}};

// Left-facing cells come first in each block of a sheet; k is the distance to the matching
// right-facing cell.
int right(int i, int k) { return enemy_faces_left(i) ? 0 : k; }
bool scrolling() { return stage_moving == 1; }

// ---------------------------------------------------------------- hiding plants

// While the stage scrolls the plant is buried: hits only clink and its life
// clock stays at 0, so it emerges again afterwards.
void hide_while_scrolling(int i, bool faces_left, bool sinks) {
    Enemy& e = enemy[i];
    if (scrolling()) {
        e.guard = 1;
        // enemy_main adds 1 after the act, so the first still frame finds total at 1 and the
        // emergence cells count up from there.
        e.total = 0;
        if (faces_left) e.angle = PI;
        if (sinks) e.draw_dy = 6;
    } else {
        e.guard = 0;
        if (sinks) e.draw_dy = 0;
    }
}

// These wrappers fix the two flags, because the step that buried fills takes a function of the
// slot number alone.
void hide_hanagami(int i) { hide_while_scrolling(i, false, false); }
void hide_kaigami(int i) { hide_while_scrolling(i, true, true); }
void hide_kusagami(int i) { hide_while_scrolling(i, true, false); }

// Act 0 waits in act -1 while the stage scrolls; act -1 never steers back and
// gives way to a new entry more than 100 frames after the scroll.
bool buried_acts(int i, int&) {
    Enemy& e = enemy[i];
    if (e.act == 0 && scrolling()) {
        // Only act 0 is diverted here, so a plant caught by the scroll in another act stays in it
        // until that act is over.
        e.act = -1;
        e.cnt = 1;
        return true;
    }
    if (e.act == -1) {
        // This relies on the hide step zeroing total while the stage scrolls. Without it an old
        // plant would already be past 100 and come up as soon as the scroll stopped.
        if (!scrolling() && e.total > 100) e.act = 0;
        return true;
    }
    return false;
}

// Rises through cells 0 to 3 at ten frames each, reaches 4 at total 40, then loops cells 4 to 7 at
// six frames each. The loop runs on cnt, so cnt 13 gives cell 6.
void frame_hanagami(int i) {
    Enemy& e = enemy[i];
    if (scrolling()) e.frame = 0;
    else if (e.total > 40) e.frame = e.cnt % 24 / 6 + 4;
    else e.frame = e.total / 10;
}

// Emerging counts down from 22 to 16, one cell per eight frames, as total 55 / 8 is 6. Afterwards
// four cells loop over 32 frames: 0 to 3 standing and 8 to 11 moving, with the right-facing ones 4
// further on.
void frame_kaigami(int i) {
    Enemy& e = enemy[i];
    if (scrolling()) e.frame = 22 + right(i, 7);
    else if (e.total > 55) e.frame = e.total % 32 / 8 + (e.speed != 0 ? 8 : 0) + right(i, 4);
    else e.frame = 22 - e.total / 8 + right(i, 7);
}

// Cells 0 to 3 rise over the first 32 frames, then 8 to 11 loop. At total 50, 50 % 32 / 8 is 2, so
// the cell is 10 facing left and 14 facing right.
void frame_kusagami(int i) {
    Enemy& e = enemy[i];
    if (scrolling()) e.frame = right(i, 4);
    else if (e.total > 31) e.frame = e.total % 32 / 8 + 8 + right(i, 4);
    else e.frame = e.total / 8 + right(i, 4);
}

bool acts_hanagami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    group_at(i, b, 2, 18, 4);
    return true;
}

// Act 2 is entered only from act 1, since the entry table never names it.
bool acts_kaigami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1: act_at(i, b, 50, 2); return true;
    case 2:
        enemy_cross_h(i, 0.4);
        if (b == 2) {
            // Variant 0 starts the same group twice: kept as the game has it.
            if (e.variant == 0) bullet_group_start(i, 19, 4);
            // The else pairs with this test alone, so variants 2 and 3 start group 19 once and
            // variant 1 starts only group 39.
            if (e.variant == 1) bullet_group_start(i, 39, 1);
            else bullet_group_start(i, 19, 4);
        }
        return true;
    default: return false;
    }
}

bool acts_kusagami(int i, int& b) {
    if (enemy[i].act != 1) return false;
    enemy_approach_arc(i, 0.2);
    group_at(i, b, 100, 42, 4);
    return true;
}

// ---------------------------------------------------------------- hitogami

void frame_hitogami(int i) { enemy[i].frame = run_value(enemy[i].cnt % 28, HITOGAMI_RUNS, 8) + right(i, 5); }

template <bool Stalks>
void hitogami_walk(int i) {
    if (Stalks) enemy_stalk(i, 0.3);
    else enemy_approach_slant(i, 0.3);
}

// The entry table picks walking acts 1, 2 or 5, which lead to attacks 3, 4 and 6 in that order.
// Stalks changes both the walk and the attack of act 6; LinePattern changes only act 3.
template <bool Stalks, int LinePattern>
bool acts_hitogami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        hitogami_walk<Stalks>(i);
        act_at(i, b, 100, 3);
        return true;
    case 2:
        hitogami_walk<Stalks>(i);
        act_at(i, b, 100, 4);
        return true;
    case 3: group_at(i, b, 2, LinePattern, 4); return true;
    case 4: group_at(i, b, 2, 67, 1); return true;
    case 5:
        hitogami_walk<Stalks>(i);
        act_at(i, b, 100, 6);
        return true;
    case 6:
        if (Stalks) group_at(i, b, 2, 15, 12);
        else rush_with_companion_at(i, b, 2, 60, 68, 4);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- s_kamagami

void s_kamagami_guard(int i, double) { enemy[i].shield = enemy[i].speed == 0 ? HALF_PI : 0; }

// A raised shot flag wins over speed. Its cells are 20 to 22 at four frames each, then 23 and 24
// in turn every three frames, so counter 15 gives 24. Slower movement uses 4 and 5, a speed of
// exactly 1.5 already takes the dash cells, and standing shows cell 0 for 10 frames of every 50.
void frame_s_kamagami(int i) {
    Enemy& e = enemy[i];
    if (e.shot_flag == 1) {
        const int c = e.cnt < 12 ? e.cnt / 4 : (e.cnt % 6 < 3 ? 3 : 4);
        e.frame = c + 20 + right(i, 5);
    } else if (e.speed != 0 && e.speed < 1.5) {
        e.frame = 4 + (e.cnt % 6 > 2 ? 1 : 0) + right(i, 2);
    } else if (e.speed >= 1.5) {
        e.frame = dash_cell(e.cnt) + 8 + right(i, 6);
    } else {
        e.frame = (e.cnt % 50 > 9 ? 1 : 0) + right(i, 2);
    }
}

// The walking speed comes in tenths because it is an integer template argument: 5 means 0.5 and 15
// means 1.5. Entry goes straight to any of the four acts, so the attacks need no walk before them.
template <int WalkTenths, int RingPattern>
bool acts_s_kamagami(int i, int& b) {
    Enemy& e = enemy[i];
    switch (e.act) {
    case 1:
        enemy_stalk(i, WalkTenths / 10.0);
        act_at(i, b, 100, 0);
        return true;
    case 2:
        // Stopping also matters to s_kamagami_guard, which sets the shield to HALF_PI only at
        // speed 0.
        e.speed = 0;
        group_with_flag_at(i, b, 2, 1, RingPattern, 12);
        return true;
    case 3:
        e.speed = 0;
        group_with_flag_at(i, b, 2, 1, 63, 12);
        return true;
    case 4: rush_with_companion_at(i, b, 2, 40, 59, 5); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- s_kogami

// Every 300 frames of its counter, in any act, a p41 warps in.
void s_kogami_summon(int i, int b) {
    // The remainder 30 puts the summons at counts 30, 330, 630 and so on, not at the very start of
    // the count.
    if (b % 300 == 30) summon_p41_toward_player(i);
}

// Both acts fire the same group and differ only in movement; summoning is a separate step, so it
// needs no case here.
bool acts_s_kogami(int i, int& b) {
    switch (enemy[i].act) {
    case 1:
        enemy_wander(i, 1);
        group_at(i, b, 20, 58, 6);
        return true;
    case 2:
        enemy_flee_mirror(i, 0);
        group_at(i, b, 20, 58, 6);
        return true;
    default: return false;
    }
}

// The two steps belong together: hide holds total at 0 during the scroll, and buried_acts waits on
// that same total before it leaves act -1.
EnemyActSteps buried(void (*hide)(int)) {
    EnemyActSteps steps;
    steps.before_flinch = hide;
    steps.special = buried_acts;
    return steps;
}

}  // namespace

void enemyact_hanagami(int i) {
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_hanagami, frame_hanagami, buried(hide_hanagami));
}
void enemyact_kaigami(int i) {
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kaigami, frame_kaigami, buried(hide_kaigami));
}
void enemyact_kusagami(int i) {
    enemy_act_skeleton(i, ENTRY_ALWAYS_1, acts_kusagami, frame_kusagami, buried(hide_kusagami));
}
void enemyact_hitogami_0(int i) { enemy_act_skeleton(i, ENTRY_HITOGAMI, acts_hitogami<false, 38>, frame_hitogami); }
void enemyact_hitogami_2(int i) { enemy_act_skeleton(i, ENTRY_HITOGAMI, acts_hitogami<true, 29>, frame_hitogami); }
void enemyact_s_kamagami_0(int i) {
    EnemyActSteps steps;
    steps.after_move = s_kamagami_guard;
    enemy_act_skeleton(i, ENTRY_S_KAMAGAMI, acts_s_kamagami<5, 52>, frame_s_kamagami, steps);
}
void enemyact_s_kamagami_1(int i) {
    EnemyActSteps steps;
    steps.after_move = s_kamagami_guard;
    enemy_act_skeleton(i, ENTRY_S_KAMAGAMI, acts_s_kamagami<15, 49>, frame_s_kamagami, steps);
}
void enemyact_s_kogami(int i) {
    EnemyActSteps steps;
    steps.before_switch = s_kogami_summon;
    enemy_act_skeleton(i, ENTRY_S_KOGAMI, acts_s_kogami, frame_kogami, steps);
}
