// Kagami, the boss of story stage 4 and of training and hard-training row 4:
// she strengthens at half HP and, in story and training, calls in enemies.
#pragma once

void bossact_kagami();     // story
void bossact_kagami_t();   // training
void bossact_kagami_h();   // hard training

// The act of roll r by the bands of the mode and phase (boss.phase2).
int kagami_band_act(int mode, int r);
void kagami_sprite();

void kagami_rings();
void kagami_flank_shots();
void kagami_closing_streams();
void kagami_spray_retreat();
void kagami_wave_fan();
