// Ai's seventeen attack patterns; each runs once per frame of its act after
// the barrage opened and ends its act itself.
#pragma once

#include "player/records.h"
#include "enemy/records.h"

void ai_cross_spin();
void ai_quarter_spray();
void ai_orbit_ring();
void ai_double_ring();
void ai_sway_ring();
void ai_sway_ring_spray();
void ai_spiral_mines();
void ai_petal_shot();
void ai_arc_wall();
void ai_lance_volley();
void ai_circling_lances();
void ai_circling_lances_far();
void ai_orbit_lasers();
void ai_orbit_lasers_turn();
void ai_fan_lasers();
void ai_jitter_rings();
void ai_return_rings();

// A laser (a thin harmless line at first) based on the anchor bullet; with
// angle its heading follows the anchor's too. nullptr when all 30 are in use.
Blade* ai_laser(Bullet& anchor, bool angle, int img, int damage);
// Ai's emit: a bullet with sound request 30; additive marks it drawn additively.
int ai_emit(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce,
            int life, bool additive, double scale = 1);
