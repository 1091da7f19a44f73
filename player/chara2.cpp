// Character slot 2.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター2の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 2's action routine; it logs and does nothing until it lands.
void cyan_action() { missing_slot(); }
// TODO(owner: characters) slot 2's upkeep routine.
void cyan_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 2's animation routine.
void cyan_anim(double, double) { missing_slot(); }
