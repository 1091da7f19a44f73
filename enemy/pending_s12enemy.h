// Temporary declarations of routines that other engineers are building now.
#pragma once

double rand_spread(double x);                               // PENDING: hits (enemy/rand_spread.h)
void bullet_group_start(int i, int pattern, int kind);      // PENDING: bullet (enemy/bullet_groups.h)
void bullet_group_cancel(int i);                            // PENDING: bullet (enemy/bullet_groups.h)
void bullet_group_main();                                   // PENDING: bullet (enemy/bullet_groups.h)
