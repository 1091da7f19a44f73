// Character slot 3.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター3の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 3's action routine; it logs and does nothing until it lands.
void riel_action() { missing_slot(); }
// TODO(owner: characters) slot 3's upkeep routine.
void riel_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 3's animation routine.
void riel_anim(double, double) { missing_slot(); }
