// Character slot 8.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター8の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 8's action routine; it logs and does nothing until it lands.
void auto_action() { missing_slot(); }
// TODO(owner: characters) slot 8's upkeep routine.
void auto_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 8's animation routine.
void auto_anim(double, double) { missing_slot(); }
