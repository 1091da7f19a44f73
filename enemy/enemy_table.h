// The act table of the enemy kinds and the per-frame dispatcher.
#pragma once

#include "enemy/records.h"

// Act function by (pattern, variant); null for the rows without a kind.
extern const EnemyAct enemyact_table[ENEMY_PATTERNS][ENEMY_VARIANTS];

// Runs every active enemy's act in slot order, then advances its counters.
void enemy_main();
