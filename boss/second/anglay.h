// Anglay, the boss of story stages 8 and 9 (and 14 with ice bullets) on the
// second-year routes and of row 2 of the second training category. Her sprite
// rule is shared, each with its own blink pick, by Calm and Flor.
#pragma once

// The sprite rule of the three sheets: defeat, flinch, the poses a move or cast
// routine set, the standing blink (random_int(6) every 32 standing frames, kept
// in each boss's own pick) and the walk cycle.
void anglay_frame();
void calm_frame();
void flor_frame();

// The act after the roll r (1..100): the phase switch below three quarters of
// the HP, the bands, and act 51 forced in phase 2 once more than six choices
// were made, over every other act.
int anglay_choice_act(int r);

// The scheduled patterns (next act, end frame).
void anglay_rows(int next, int end);
void anglay_rows_t(int next, int end);
void anglay_rows_ice(int next, int end);
void anglay_rows_h(int next, int end);
void anglay_spray(int next, int end);
void anglay_spray_t(int next, int end);
void anglay_spray_h(int next, int end);
void anglay_spray_ice(int next, int end);
void anglay_bars(int next, int end);
void anglay_bars_t(int next, int end);
void anglay_bars_ice(int next, int end);
void anglay_bars_h(int next, int end);
void anglay_scatter(int next, int end);
void anglay_scatter_ice(int next, int end);
void anglay_wheel(int next, int end);
void anglay_wheel_ice(int next, int end);
void anglay_cross_wheel(int next, int end);
void anglay_cross_wheel_t(int next, int end);
void anglay_cross_wheel_h(int next, int end);   // ends on t, stopping: the cut comes first
void anglay_tri_wheel_ice(int next, int end);
