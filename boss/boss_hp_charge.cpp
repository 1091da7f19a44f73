// The training boss-HP charge.
#include "boss/boss_hp_charge.h"

// TODO(owner: boss) no charge is ever due until the boss framework lands.
int32_t boss_hp_charge_due() { return 0; }
