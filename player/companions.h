// Companion units: what the player step calls.
#pragma once

int vuzuriv_has_ability(int unit, int id);
int vuzuriv_any_special(int id);
void vuzuriv_main();   // both units' step, at the end of the player's
// 1 with the nearest target's position, 0 when there is none.
int nearest_target(double* out_x, double* out_y, double x, double y);
