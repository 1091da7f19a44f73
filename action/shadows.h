// Shadows and afterimage bookkeeping: the first actor layer.
#pragma once

void graph_shadow();
// The player's shadow for the current slot and facing, in the pose given.
void draw_player_shadow(double x, double y, int animation);
// The boss's shadow for its kind, form and facing, in the pose and frame given.
void draw_boss_shadow(double x, double y, int frame, int pose);
