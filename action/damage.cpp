#include "action/damage.h"

// TODO(owner: contacts) the graze bonus after hyper mode.
void graze_bonus_update() {}
