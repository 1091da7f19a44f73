// Okugami, the boss of story stage 7 and of training and hard-training row 7:
// three phases, the sweeping beams and the waving sprays.
#pragma once

void bossact_okugami();     // story
void bossact_okugami_t();   // training
void bossact_okugami_h();   // hard training

// The choice of act 0 after the roll r in mode 0, 1 or 2, with its phase step.
void okugami_choose(int mode, int r);
void okugami_sprite();

void okugami_sweep_blades();
void okugami_scissor_arms();
void okugami_mirror_fans();
void okugami_orbit_rings();
void okugami_wave_spray();
void okugami_spiral_arms();
void okugami_twin_wave_fan();
