// The training boss-HP charge.
#include "boss/boss.h"

// TODO(owner: boss) no charge is ever due until the boss framework lands.
int boss_hp_charge_due() { return 0; }
