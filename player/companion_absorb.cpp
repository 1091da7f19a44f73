#include "player/companion_absorb.h"

// TODO(owner: companions) the absorbing units; until they land none absorbs.
int vuzuriv_curse_absorber() { return -1; }
void vuzuriv_heal(int) {}
