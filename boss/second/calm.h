// Calm, the boss of story stage 15 on route bir2 and of row 4 of the second
// training category: lance pairs, rings and flowers, and a wind that pushes the
// player, the bullets of the other barrages and the background.
#pragma once

// The act after the roll r in mode 0, 1 or 2: the phase switch below 1/2.5 of
// the HP, the bands, and in story the closing act 200 (below 2 HP or a fifth
// of the HP, or after 14400 frames of fighting) over every other act.
int calm_choice_act(int mode, int r);

// The scheduled patterns (next act, end frame).
void calm_line_sweep(int next, int end);
void calm_lance_dash(int next, int end);
void calm_lance_dash_slow(int next, int end);
void calm_fan_sweep(int next, int end);
void calm_ring_spin(int next, int end);   // on a coin to act 61 or next
void calm_lance_fan(int next, int end);
void calm_wind(int next, int end);
void calm_wind_far(int next, int end);
void calm_flower(int next, int end);      // on a coin to act 61 or next
void calm_wheel_lances(int next, int end);
// Story act 200 after its barrage opened: the gauge kept full, a fan of
// turned lances, and the stage moved on at the barrage's frame 200.
void calm_finish();
