// Flor, the boss of story stage 11 on routes air2 and bir2 and of row 7 of the
// second training category. She fights half-invisible: a cloak raised while she
// moves and lowered while she attacks, and in training many of her bullets
// start unseen.
#pragma once

// The act after the roll r in mode 0, 1 or 2: the phase switch (with its new
// choice count in training), the bands, and the act forced once more than six
// choices were made, over every other act.
int flor_choice_act(int mode, int r);

// The recovery acts -3, -2 (shown fully while it lasts) and -1.
void flor_act_negative(int act);

// The scheduled patterns (next act, end frame).
void flor_chevrons(int next, int end);
void flor_chevrons_t(int next, int end);
void flor_fan_spray(int next, int end);
void flor_orbit_shots(int next, int end);   // ends on t
void flor_scissors(int next, int end);
void flor_chevron_ring(int next, int end);
void flor_chevron_burst(int next, int end);   // never ends: the cut does
void flor_chevron_spin(int next, int end);    // never ends: the cut does
