// Jey in the second year: story stage 9 on the second route, stage 10 on the
// first and third, stage 18 on all three, and row 15 of the second training
// category.
#pragma once

// The scheduled patterns (next act, end frame); each ends on barrage.cnt.
void jey2_big_shot(int next, int end);
void jey2_mark_scatter(int next, int end);
void jey2_mark_scatter18(int next, int end);
void jey2_flank_spread(int next, int end);
void jey2_flank_spread18(int next, int end);
void jey2_mark_ring(int next, int end);
void jey2_mark_ring18(int next, int end);
void jey2_mark_sweep(int next, int end);
void jey2_mark_sweep18(int next, int end);
void jey2_mark_burst(int next, int end);
void jey2_mark_burst18(int next, int end);
void jey2_mark_cross(int next, int end);
void jey2_mark_lines(int next, int end);
void jey2_mark_lines18(int next, int end);
void jey2_mark_rain(int next, int end);
void jey2_mark_rain18(int next, int end);

// The choice's act after roll r for the driver (0 stages 9 and 10, 1 stage 18,
// 2 training), the forced act every eleventh choice included; a recovery act
// (rec non-zero) is kept and forces nothing. Stages 9 and 10 then take act 200
// below 2 HP (battle.special too) or with the player below a third of her HP
// and Jey below three fifths of hers.
int jey2_choice_act(int driver, int r, int rec);
