// Tial, the boss of story stage 6 and of training and hard-training row 6:
// the pose helpers and a sprite routine of her own with an idle variant.
#pragma once

void bossact_tial();     // story
void bossact_tial_t();   // training
void bossact_tial_h();   // hard training

// The choice of act 0 after the roll r in mode 0, 1 or 2.
void tial_choose(int mode, int r);
// Pose and frame in every state, after the act's own draws.
void tial_frame();

void tial_orbit_ring();
void tial_flank_shots();
void tial_pulse_scatter();
void tial_swelling_lance();
void tial_spiral_burst();
void tial_turning_fans();
void tial_pulse_stream();
void tial_wall();
