// Queries on the enemy table.
#include "enemy/enemy_queries.h"

// TODO(owner: enemy) counts no enemy until the enemy table is run.
int enemy_count() { return 0; }
