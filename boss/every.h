// Every, the boss of story stage 8 and of training and hard training row 8.
#pragma once

// Her seven patterns; each runs once per frame of its act after the barrage opened.
void every_twin_spin();
void every_tri_anchor();
void every_side_mines();
void every_carried_swirl();
void every_ring_turn();
void every_jitter_rings();
void every_slow_fan();

// The act a roll r gives: mode 0 story, else training and hard training.
int every_band_act(int mode, int r);
