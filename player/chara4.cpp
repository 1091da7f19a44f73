// Character slot 4.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター4の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 4's action routine; it logs and does nothing until it lands.
void sepia_action() { missing_slot(); }
// TODO(owner: characters) slot 4's upkeep routine.
void sepia_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 4's animation routine.
void sepia_anim(double, double) { missing_slot(); }
