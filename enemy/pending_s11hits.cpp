// Stand-ins for routines other engineers are building now; removed at merge.
#include "enemy/pending_s11hits.h"

void enemy_spawn_child(int, double, double, int) {}   // PENDING: enemy
void bullet_group_cancel(int) {}                      // PENDING: bullet
