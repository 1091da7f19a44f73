// Gagami, the boss of story stage 1 and of the first training rows; his story
// driver also fights the filler cells of story rows 12..21.
#pragma once

void bossact_gagami();     // story
void bossact_gagami_t();   // training
void bossact_gagami_h();   // hard training

// The choice of act 0 after the roll r: the phase-2 test, stuck and off-field
// recovery, the bands of the mode (0 story, 1 training, 2 hard) and the act 16
// forced at every tenth choice.
void gagami_choose(int mode, int r);
// The act a roll r gives by the bands of the mode.
int gagami_band_act(int mode, int r);
void gagami_sprite();
