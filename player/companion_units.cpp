// Companion units in battle.
#include "player/companions.h"

// TODO(owner: companions) no unit has an ability until the companions land.
int vuzuriv_has_ability(int, int) { return 0; }
// TODO(owner: companions)
int vuzuriv_any_special(int) { return 0; }
// TODO(owner: companions) the units stand still until the companions land.
void vuzuriv_main() {}
