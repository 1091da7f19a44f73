#include "player/companions.h"

// TODO(owner: companions) the active companion record into unit 0.
void vuzuriv_load_active() {}

// TODO(owner: companions) a companion's sprite sheet.
void load_vuzuriv_graph(int, int, int*) {}
