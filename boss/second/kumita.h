// Kumita, the boss of story stage 8 on the first second-year route and of row
// 5 of the second training category; her sprite rule is Every's too.
#pragma once

void every_frame();

// The scheduled patterns (next act, end frame). The retreat ends on
// barrage.cnt, the others on boss.cnt; none changes the speed at its end.
void kumita_spin_rods(int next, int end);
void kumita_scatter_turn(int next, int end);
void kumita_fan_sweep(int next, int end);
void kumita_square_burst(int next, int end);
void kumita_retreat_lances(int next, int end);

// The act of the choice after the roll r in mode 0, 1 or 2; recovery is the
// stuck or off-field act (0 none). The forced acts by boss.act_count override
// both.
int kumita_choice_act(int mode, int r, int recovery);
