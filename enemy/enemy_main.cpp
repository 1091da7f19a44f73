// The enemy acts.
#include "enemy/enemy.h"

// TODO(owner: enemy) counts no enemy until the enemy table is run.
int enemy_count() { return 0; }
