// Stand-ins for the player routines the action scene engineer is building;
// removed at merge. The two equipment queries follow the player record's rule
// so that the damage rules can be tested with real equipment now.
#include "player/pending_s11hits.h"

#include "player/records.h"
#include "shell/progress.h"

namespace {
constexpr int SPECIAL_LOADOUT = 14;
bool chara_ok(int c) { return c >= 0 && c < EQUIP_ROWS; }
}  // namespace

int subweapon_level(int c, int id) {   // PENDING: action scene
    if (!chara_ok(c)) return 0;
    const int32_t* row = progress.equip[c];
    if (row[4] == id) return 1;
    if (row[0] == SPECIAL_LOADOUT) return 0;
    for (int s = 0; s < 4; ++s) {
        if (row[s] == id) return (id >= 0 && id < ITEM_IDS) ? progress.item_flag[id] : 0;
    }
    return 0;
}

int item_level(int id) {   // PENDING: action scene
    if (chara_ok(player.chara) && progress.equip[player.chara][0] == SPECIAL_LOADOUT) return 0;
    if (id < 0 || id >= ITEM_LEVELS) return 0;
    return progress.item_level[id] < 0 ? 0 : progress.item_level[id];
}

int try_hyper_tension() { return 0; }                  // PENDING: action scene
int check_hyper_tension() { return 0; }                // PENDING: action scene
int vuzuriv_has_ability(int, int) { return 0; }        // PENDING: action scene (companions stub)
int vuzuriv_any_special(int) { return 0; }             // PENDING: action scene (companions stub)
