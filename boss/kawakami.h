// Kawakami, the boss of story stage 5 and of training row 5, and Tsuchikawa,
// who runs her patterns in hard-training row 5 with a spin rush of her own.
#pragma once

void bossact_kawakami();       // story
void bossact_kawakami_t();     // training
void bossact_tsuchikawa_h();   // hard training

// The act of roll r by the bands of the mode and phase (boss.phase2).
int kawakami_band_act(int mode, int r);
// The choice of act 0 after the roll r: the forced act 71, else the bands.
void kawakami_choose(int mode, int r);
void kawakami_sprite();

void kawakami_triple_spiral();
void kawakami_scatter_walk();
void kawakami_lances();
void kawakami_closing_fan();
void tsuchikawa_spin_rush();
