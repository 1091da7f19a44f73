#include "enemy/enemy.h"

// TODO(owner: enemy) the enemy bullet groups.
void bullet_group_main() {}
