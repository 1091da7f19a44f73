// Character slot 5.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター5の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 5's action routine; it logs and does nothing until it lands.
void aim_action() { missing_slot(); }
// TODO(owner: characters) slot 5's upkeep routine.
void aim_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 5's animation routine.
void aim_anim(double, double) { missing_slot(); }
