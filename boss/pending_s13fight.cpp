#include "boss/pending_s13fight.h"

int boss_pick_attack() { return -1; }   // PENDING: boss/core
void boss_update() {}                   // PENDING: boss/core
void boss_enter() {}                    // PENDING: boss/core
void boss_coast() {}                    // PENDING: boss/core
void boss_to_center_fast(int) {}        // PENDING: boss/core
void boss_to_side(int) {}               // PENDING: boss/core
void boss_chase(int) {}                 // PENDING: boss/core
void boss_wander(int) {}                // PENDING: boss/core
void boss_wander_n(int, int) {}         // PENDING: boss/core
void boss_rush(int, int, int) {}        // PENDING: boss/core
