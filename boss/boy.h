// Boy, the boss of training and hard training row 9. Four of his patterns are
// also Kei's; each runs once per frame of its act after the barrage opened and
// ends its act with act 0.
#pragma once

void boy_player_ring();
void boy_blink_shot();
void boy_spray();
void boy_crossfire();
void boy_ring_scatter();
void boy_warp_fan();
void boy_warp_spiral();
void boy_side_sweep();

// The act of the choice after the roll r: mode 1 training, 2 hard training,
// with the forced acts by boss.act_count.
int boy_choice_act(int mode, int r);
