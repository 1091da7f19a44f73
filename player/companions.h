// Companion units: what the player step and the stage set-up call.
#pragma once

void vuzuriv_main();
int vuzuriv_any_special(int id);
int vuzuriv_has_ability(int unit, int id);
void vuzuriv_load_active();
void load_vuzuriv_graph(int type, int variant, int* handles);
int nearest_target(double* out_x, double* out_y, double x, double y);
