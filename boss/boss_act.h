// The act skeleton every boss driver shares: the attack roll, the recovery
// acts, the common per-frame update with stun and break, the pose routines and
// the entrance.
#pragma once

constexpr double SEVEN_QUARTER_PI = 5.497787143782128;   // 7 pi / 4, the facing boundary

// Facing class of boss.ang: 0 down through left, 1 right through down,
// 2 up-left, 3 up-right.
int boss_facing();

bool boss_off_field();                // outside the 640x352 field
int boss_pick_attack();               // a roll 1..100, or -1 when stuck or off the field
void boss_act_negative(int act);      // acts -3, -2 and -1
void boss_update();                   // first in every fighting frame
void boss_pose_move(int start, int stop);
void boss_pose_move_n(int start, int n);
void boss_enter();                    // one frame of the entrance
