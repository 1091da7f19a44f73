// The three barrages in rotation: the spawners that fire into the current one,
// the per-frame mover, the opening of the next one, the cast pose and the
// scheduler of the scheduled-style attacks.
#pragma once

#include "boss/records.h"

// An attack pattern of the scheduled style: (next act, end frame).
using barrage_fn = void (*)(int next_act, int end_frame);

int barrage_free_slot(int k);
int barrage_add(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                int behaviour, int pierce, int life);
int barrage_add_scaled(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                       int behaviour, int pierce, int life, double scale);
int barrage_add_se(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                   int behaviour, int pierce, int life, double scale, int se);
void barrage_move();
void barrage_open();
void boss_pose_cast(int windup, int end);
void boss_schedule(int windup, int end, int next_act, barrage_fn fn, int delay, int extra);

// The current barrage (boss.barrage), and the end of an attack act: the next
// act with its counter at 1, and the barrage told to stop emitting.
Barrage& current_barrage();
void boss_end_act(int next_act);
