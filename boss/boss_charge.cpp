// The training boss-HP charge.
#include "boss/boss_charge.h"

int boss_hp_charge_limit() {
    // TODO(owner: boss) the charge schedule; until it lands no countdown shows.
    return 0;
}
