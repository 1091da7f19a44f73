#include "boss/boss.h"

// TODO(owner: boss) the training boss-HP charge.
void boss_hp_charge() {}

// TODO(owner: boss) whether a training charge is due.
int boss_hp_charge_due() { return 0; }
