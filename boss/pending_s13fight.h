// PENDING: boss/core — the act skeleton and the movement routines the core
// branch builds; deleted at merge.
#pragma once

int boss_pick_attack();                 // PENDING: boss/core (boss/boss_act.h)
void boss_update();                     // PENDING: boss/core (boss/boss_act.h)
void boss_enter();                      // PENDING: boss/core (boss/boss_act.h)
void boss_coast();                      // PENDING: boss/core (boss/boss_move.h)
void boss_to_center_fast(int next);     // PENDING: boss/core (boss/boss_move.h)
void boss_to_side(int next);            // PENDING: boss/core (boss/boss_move.h)
void boss_chase(int next);              // PENDING: boss/core (boss/boss_move.h)
void boss_wander(int next);             // PENDING: boss/core (boss/boss_move.h)
void boss_wander_n(int n, int next);    // PENDING: boss/core (boss/boss_move.h)
void boss_rush(int type, int next, int power);   // PENDING: boss/core (boss/boss_move.h)
