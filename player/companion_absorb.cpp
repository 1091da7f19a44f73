/*
 * Scans the units in order for one with ability 11, and restores a fiftieth of a unit's maximum
 * vitality, capped at that maximum.
 */
#include "player/companion_absorb.h"

#include "player/companions.h"
#include "player/records.h"

int vuzuriv_curse_absorber() {
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        // The lowest unit wins when two qualify.
        if (vuzuriv_has_ability(u, 11) != 0) return u;
    }
    return -1;
}

void vuzuriv_heal(int unit) {
    if (unit < 0 || unit >= COMPANION_COUNT) return;
    Companion& c = companion[unit];
    // Wide, so that no record's maximum overflows the sum.
    int64_t v = static_cast<int64_t>(c.vitality) + c.vitality_max / 50;
    if (v > c.vitality_max) v = c.vitality_max;
    c.vitality = static_cast<int32_t>(v);
}
