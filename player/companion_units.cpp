#include "player/companions.h"

// TODO(owner: companions) the companions' per-frame step.
void vuzuriv_main() {}

// TODO(owner: companions) no companion has a special or an ability yet.
int vuzuriv_any_special(int) { return 0; }
int vuzuriv_has_ability(int, int) { return 0; }
