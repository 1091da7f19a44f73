#include "enemy/enemy.h"

// TODO(owner: enemy) the wave spawner.
void enemy_spawn() {}
