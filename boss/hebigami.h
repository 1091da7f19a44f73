// Hebigami, the boss of story stage 3 and of training and hard-training row 3.
#pragma once

void bossact_hebigami();     // story
void bossact_hebigami_t();   // training
void bossact_hebigami_h();   // hard training

// The choice of act 0 after the roll r in mode 0, 1 or 2.
void hebigami_choose(int mode, int r);
// The sprite step; P is 34 in story and 37 in the training modes.
void hebigami_sprite(int mode);

void hebigami_side_streams();
void hebigami_fan_advance();
void hebigami_wall(int power);
void hebigami_sweep();
void hebigami_sweep_dense();
