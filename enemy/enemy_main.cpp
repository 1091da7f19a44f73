#include "enemy/enemy.h"

// TODO(owner: enemy) the enemy acts.
void enemy_main() {}

// TODO(owner: enemy) counts the road's enemies.
int enemy_count() { return 0; }
