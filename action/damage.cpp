// Damage, graze and tension rules.
#include "action/damage.h"

// TODO(owner: contacts) the tension bonus; the power bonus stays as it is until it lands.
void graze_bonus_update() {}
