// Temporary declarations of routines other engineers are building now.
#pragma once

void enemy_spawn_child(int pattern, double x, double y, int variant);   // PENDING: enemy (enemy/enemy_spawn.h)
void bullet_group_cancel(int e);                                        // PENDING: bullet (enemy/bullet_groups.h)
