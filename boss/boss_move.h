// Boss movement routines of the move acts, and the rush. Each steers, arrives
// (speed 0, the next act, cnt 1) and then steps through boss_move.
#pragma once

void boss_move();
void boss_coast();
void boss_to_center_fast(int next);
void boss_to_center(int next);
void boss_retreat(double speed);
void boss_retreat_turned(double speed);
void boss_to_side(int next);
void boss_to_side_top();
void boss_to_side_near(int next);
void boss_to_corner(int next);
void boss_back_off();
void boss_chase(int next);
void boss_wander(int next);
void boss_wander_n(int n, int next);
void boss_approach_oblique(int next, int limit);
void boss_approach(int next, int limit);
void boss_rush(int type, int next, int power);
