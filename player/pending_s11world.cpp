/*
 * Answers equipment queries from the progress record, claims free shot slots and queues healing on
 * the player. A 14 in the first equipment slot turns off item levels and the sub-weapons in slots
 * 0 to 3, which in turn removes the healing boost. The homing, hyper-tension and companion
 * routines do nothing or return 0.
 */
#include "player/pending_s11world.h"

#include "action/effects.h"
#include "action/records.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"

#include <cmath>

// PENDING: action scene
int subweapon_level(int chara, int id) {
    if (chara < 0 || chara >= EQUIP_ROWS || id < 0 || id >= ITEM_IDS) return 0;
    const int32_t* e = progress.equip[chara];
    if (e[4] == id) return 1;
    if (e[0] == 14) return 0;
    for (int s = 0; s < 4; ++s) {
        if (e[s] == id) return progress.item_flag[id];
    }
    return 0;
}
// PENDING: action scene
int item_level(int id) {
    if (player.chara < 0 || player.chara >= EQUIP_ROWS || id < 0 || id >= ITEM_LEVELS) return 0;
    if (progress.equip[player.chara][0] == 14) return 0;
    return progress.item_level[id] < 0 ? 0 : progress.item_level[id];
}
// PENDING: action scene
int shot_alloc() {
    // A full pool returns -1, so check the index before use; only a successful claim counts in
    // shots_fired.
    for (int i = 0; i < SHOT_COUNT; ++i) {
        if (shot[i].active == 0) {
            clear_shot(shot[i]);
            battle.shots_fired += 1;
            return i;
        }
    }
    return -1;
}
void shot_homing(int, int, int) {}   // PENDING: action scene
// PENDING: action scene
void add_heal(int amount) {
    se_request[13] = 1;
    effect_player(10);
    const bool boost = item_level(8) >= 1 && player.chara >= 0 && player.chara < EQUIP_ROWS &&
                       progress.equip[player.chara][0] != 14;
    // The boosted amount drops its fraction, so 7 heals 8.
    player.heal += boost ? static_cast<int32_t>(std::trunc(amount * 1.2)) : amount;
}
int try_hyper_tension() { return 0; }          // PENDING: action scene
int check_hyper_tension() { return 0; }        // PENDING: action scene
int vuzuriv_has_ability(int, int) { return 0; }   // PENDING: action scene (companions stub)
int vuzuriv_any_special(int) { return 0; }        // PENDING: action scene (companions stub)
