// Luna, the boss of story stage 8 on the fifth second-year route and of row 10
// of the second training category: half rings that fold, crescents, strafes,
// spiral rings, crescent fans, moon sweeps and split bursts; with sub-weapon 50
// in training her stronger variants. Her patterns (next act, end frame) end on
// boss.cnt, the strafes on barrage.cnt.
#pragma once

// Her sprite rule, also Sumire's and Win's over their own idle rolls.
void luna_frame();

void luna_rings(int next, int end);
void luna_crescent(int next, int end);
void luna_crescent_h(int next, int end);
void luna_strafe(int next, int end);
void luna_spiral_rings(int next, int end);
void luna_crescent_fan(int next, int end);
void luna_moon_sweep(int next, int end);
void luna_split_burst(int next, int end);
void luna_rings_ex(int next, int end);
void luna_crescent_ex(int next, int end);
void luna_strafe_ex(int next, int end);
void luna_spiral_rings_ex(int next, int end);
void luna_crescent_fan_ex(int next, int end);
void luna_moon_sweep_ex(int next, int end);
void luna_split_burst_ex(int next, int end);
void luna_triple_spiral_ex(int next, int end);

// The zig-zag of the strafes while c is below 200 (Win's gusts walk it too),
// the stop at 200, and the step.
void luna_strafe_move(int c);

enum LunaChoice { LUNA_STORY = 0, LUNA_TRAINING = 1, LUNA_EX = 2 };
// The act of the choice after the roll r; recovery is the stuck or off-field
// act (0 none); the forced act overrides both and resets the count.
int luna_choice_act(int which, int r, int recovery);

// The two training fights bossact_luna_t picks between every frame.
void bossact_luna_t_std();
void bossact_luna_t_ex();
