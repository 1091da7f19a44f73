// Every in the second year: story stage 14 and the three forms of stage 17 on
// the third route, and row 11 of the second training category.
#pragma once

// The later forms of stage 17 (forms 2 and 3).
void bossact_every2_form2();

// The scheduled patterns (next act, end frame); each ends on boss.cnt.
void every2_spin_pairs(int next, int end);
void every2_spin_cross(int next, int end);
void every2_orbs(int next, int end);
void every2_seed_ring(int next, int end);
void every2_seed_ring2(int next, int end);
void every2_wheel(int next, int end);
void every2_wheel2(int next, int end);
void every2_ring_burst(int next, int end);
void every2_ring_burst2(int next, int end);
void every2_scatter(int next, int end);
void every2_scatter2(int next, int end);
void every2_turret(int next, int end);
void every2_turret2(int next, int end);
void every2_twin_lines(int next, int end);
// Act 200: she shakes with a full gauge and ends the form.
void every2_form_shift();

// The later forms' touch: the player within reach falls, and so does every
// companion unit that has not ability 57; ability 52 keeps everyone safe.
void every2_contact();

// The act of the choice after roll r: form 1 and training (later false) or the
// later forms (later true), before the form-end rules.
int every2_band_act(bool later, int r);
// The form-end rules over the chosen act: form 1 of stage 17 below half HP;
// form 2 after 3600 frames with the player below a quarter, or after 7200.
int every2_form_end_act(bool later, int act);
