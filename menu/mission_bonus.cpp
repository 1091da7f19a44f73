// Extra Mission conditions by kind, the mission-menu mark and the route-end records.
#include "menu/mission_bonus.h"

#include "action/records.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/progress.h"

namespace {

using BonusTest = bool (*)();

// Guards the row index into progress.equip for the two equipment conditions, which count as not
// met for a character outside the table.
bool chara_row_ok() { return player.chara >= 0 && player.chara < EQUIP_ROWS; }

// The cast avoids integer division, which would turn 9 of 10 into 0. Callers test items_dropped >
// 0 first, as there is no guard against zero here.
double item_ratio() { return static_cast<double>(battle.items_collected) / battle.items_dropped; }

// Kind 17 is judged by check_mission_bonus itself: it depends on the slot.
constexpr BonusTest BONUS_TESTS[BONUS_KINDS] = {
    [] { return false; },                                          // 0 none
    [] { return battle.bombs_used == 0; },                         // 1
    [] { return player.hp >= player.hp_max * 3 * 0.25; },          // 2
    [] { return player.hp >= player.hp_max; },                     // 3
    [] { return battle.hits <= 10; },                              // 4
    [] { return battle.hits <= 5; },                               // 5
    [] { return battle.hits == 0; },                               // 6
    [] { return battle.max_tension >= 20; },                       // 7
    [] { return battle.max_tension >= 50; },                       // 8
    [] { return battle.shot_used == 0; },                          // 9
    [] { return battle.blade_used == 0; },                         // 10
    [] { return battle.fast_streak >= 1; },                        // 11
    [] { return battle.godspeed_streak >= 1; },                    // 12
    [] { return battle.summon_kills >= 10; },                      // 13
    [] { return battle.menace_left == 1; },                        // 14
    [] { return chara_row_ok() && progress.equip[player.chara][0] == 0 && progress.equip[player.chara][2] == 0; },
    [] { return chara_row_ok() && progress.equip[player.chara][0] == 14; },   // 16
    [] { return false; },                                          // 17
    [] {                                                           // 18
        // One entry equal to 1 is enough to fail the condition.
        for (int32_t t : progress.temp_item) {
            if (t == 1) return false;
        }
        return true;
    },
    [] { return battle.special == 1; },                            // 19
    [] { return battle.items_dropped > 0 && item_ratio() >= 0.9; },   // 20
    [] { return battle.items_dropped > 0 && item_ratio() <= 0.5; },   // 21
    [] { return battle.bullets_broken >= 200; },                   // 22
    [] {                                                           // 23
        // The zero test has to stay on the left so that the division is skipped when no shot was
        // fired. 7 hits of 10 shots just meet the limit.
        return battle.shots_fired > 0 &&
               static_cast<double>(battle.shot_hits) / battle.shots_fired >= 0.7;
    },
    [] { return player.tension_up >= 1; },                         // 24
    [] { return battle.bullets_broken <= 9; },                     // 25
    [] { return battle.heavy_hits == 0; },                         // 26
    [] { return battle.knockdowns >= 4; },                         // 27
    [] { return battle.stunned == 0; },                            // 28
    [] { return battle.hits <= 20; },                              // 29
    [] { return battle.tough_kill == 1; },                         // 30
    [] { return battle.barriers >= 2; },                           // 31
    [] { return progress.vuzuriv_slot != 0; },                     // 32
    [] { return progress.vuzuriv_slot == 0; },                     // 33
    [] { return progress.vuzuriv_slot != 0 && progress.vuzuriv_dl == 0; },   // 34
    [] { return progress.vuzuriv_slot != 0 && progress.vuzuriv_dl == 1; },   // 35
    [] { return player.hp >= player.hp_max * 0.5; },               // 36
    [] { return battle.max_tension >= 100; },                      // 37
    [] { return player.invincible >= 1 && player.hurt == 0; },     // 38
    [] { return battle.boss_damaged == 0; },                       // 39
};

// Gives 0 to 3. record_clear_kind takes it before and after its changes to see whether a new mark
// was added.
int marks_set() {
    return (progress.item_level[17] == 1) + (progress.item_level[18] == 1) + (progress.item_level[19] == 1);
}

// A null rewards pointer is allowed: the progress is still recorded, without asking for messages.
void set_reward(int32_t* rewards, int j) {
    if (rewards != nullptr) rewards[j] = 1;
}

}  // namespace

int check_mission_bonus(int route, int slot, int stage) {
    if (stage < 0 || stage >= MISSION_STAGES || route < 0 || route >= MISSION_ROUTES || slot < 0 ||
        slot >= BONUS_SLOTS) {
        return 0;
    }
    // The table is indexed by stage, route, slot, which is not the order of the parameters.
    const int kind = bonus_table[stage][route][slot];
    if (kind <= 0 || kind >= BONUS_KINDS) return 0;
    // This kind asks for the other three conditions together. The count is complete once slots 0
    // to 2 have been judged, so it makes sense in slot 3 alone.
    if (kind == 17) {
        if (slot != 3) {
            print_debug_overlay("Ex1~3が３以外に入れられました。");
            return 0;
        }
        return battle.met_conditions == 3 ? kind : 0;
    }
    return BONUS_TESTS[kind]() ? kind : 0;
}

void judge_ending() {
    int32_t r[ROUTE_FLAGS];
    judge_route_open(r);
    // The two route-end cases come before the comparison with route_snapshot and return at once,
    // so marks 2 and 3 take priority over mark 1. The mission select blinks stage 11 of route 1 or
    // 2 for them.
    if (progress.mission_clear[11][1] == 1 && progress.story_flag[13] == 0 && progress.affinity[5] >= 26) {
        mission_visited = 0;
        progress.ending_mark = 2;
        return;
    }
    if (progress.mission_clear[11][2] == 1 && progress.story_flag[14] == 0 && progress.affinity[3] >= 31 &&
        progress.bond[5] >= 21) {
        mission_visited = 0;
        progress.ending_mark = 3;
        return;
    }
    bool second_same = true, first_same = true;
    for (int i = 3; i <= 7; ++i) second_same = second_same && r[i] == route_snapshot[i];
    for (int i = 0; i <= 2; ++i) first_same = first_same && r[i] == route_snapshot[i];
    // With both story flags set, judge_route_open no longer raises flags 1 and 2. A snapshot with
    // flag 1 raised would then differ from now, yet nothing new has opened, so first-year
    // differences are ignored.
    const bool both_ends = progress.story_flag[13] == 1 && progress.story_flag[14] == 1;
    if (second_same && (both_ends || first_same)) {
        // mission_menu sets mission_visited, so an existing mark stays until the player has opened
        // the mission select.
        if (mission_visited == 1) progress.ending_mark = 0;
        return;
    }
    progress.ending_mark = 1;
    mission_visited = 0;
    // A changed flag is no news if the open second-year route already has its stage 21 cleared.
    for (int k = 3; k <= 5; ++k) {
        if (r[k] != 0 && progress.mission_clear[21][k] == 1) progress.ending_mark = 0;
    }
}

void record_clear_kind(int kind, int32_t* rewards) {
    const int c0 = marks_set();
    // Zero marks a free slot. The scan ends at the same kind or at the first free slot, so a kind
    // is entered once; with no free slot left the list stays as it is.
    for (int32_t& slot : progress.clear_kind) {
        if (slot == kind) break;
        if (slot == 0) {
            slot = kind;
            break;
        }
    }
    if (progress.item_level[16] == 0) {
        progress.item_level[16] = 1;
        set_reward(rewards, 312);
    }
    if (kind >= 3 && kind <= 5) {
        // Kinds 3, 4 and 5 map to entries 17, 18 and 19 and messages 313, 314 and 315. Kind 4, for
        // instance, sets item_level[18] and asks for message 314.
        const int entry = 17 + (kind - 3);
        if (progress.item_level[entry] == 0) {
            progress.item_level[entry] = 1;
            set_reward(rewards, 313 + (kind - 3));
        }
    }
    // The ss_open test makes this a one-time reward, even if the function runs again with all
    // three marks set.
    if (marks_set() == 3 && progress.ss_open[8] == 0) {
        progress.ss_open[8] = 1;
        set_reward(rewards, 316);
    }
    const int c1 = marks_set();
    // Clearing a route again leaves the count unchanged and asks for neither message. Reaching
    // three is announced by 316 above.
    if (c1 != c0) {
        if (c1 == 1) set_reward(rewards, 317);
        if (c1 == 2) set_reward(rewards, 318);
    }
}
