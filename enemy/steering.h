// Steering routines of the enemy acts: each sets enemy.speed and the headings
// for one frame, toward, around or away from the player.
#pragma once

void enemy_approach(int i, double v);
void enemy_approach_slant(int i, double v);
void enemy_flee_mirror(int i, int v);
void enemy_strafe(int i, double v);
void enemy_strafe_front(int i, double v);
void enemy_strafe_slant(int i, double v);
void enemy_stalk(int i, double v);
void enemy_zigzag(int i, double v);
void enemy_ring(int i);
void enemy_hover(int i);
void enemy_wander(int i, double v);
void enemy_wander_centre(int i, double v);
void enemy_circle_point(int i, double v);
void enemy_cross_h(int i, double v);
void enemy_cross_v(int i, double v);
void enemy_rush_pause(int i, double v);
void enemy_sine_cross(int i, double v);
void enemy_approach_arc(int i, double v);
void enemy_approach_slot(int i, double v);
void enemy_orbit(int i);
void enemy_orbit_pair(int i);
