// Character slot 1.
#include "platform/platform.h"
#include "player/player.h"

namespace {

// Logged once: the slot's routines come with their own work.
void missing_slot() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    print_debug_overlay("キャラクター1の処理はまだありません\n");
}

}  // namespace

// TODO(owner: characters) slot 1's action routine; it logs and does nothing until it lands.
void bisq_action() { missing_slot(); }
// TODO(owner: characters) slot 1's upkeep routine.
void bisq_upkeep() { missing_slot(); }
// TODO(owner: characters) slot 1's animation routine.
void bisq_anim(double, double) { missing_slot(); }
