// Yagami, the boss of story stage 2 and of training and hard-training row 2.
#pragma once

void bossact_yagami();     // story
void bossact_yagami_t();   // training
void bossact_yagami_h();   // hard training

// The choice of act 0 after the roll r, as gagami_choose with Yagami's bands.
void yagami_choose(int mode, int r);
void yagami_sprite();
