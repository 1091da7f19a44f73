// Win, the boss of story stages 11 (fifth second-year route) and 12 (third and
// fourth) and of row 9 of the second training category: chevrons, gusts of
// paired large bullets on a zig-zag, scattered streams, half rings, sweeps and
// the gale that pushes the player and blows the other barrages along. The
// gusts hand over on barrage.cnt, the others on boss.cnt; several hand over at
// random into act 61 with boss.cnt 0.
#pragma once

void win_frame();

void win_chevron(int next, int end);
void win_gust_strafe(int next, int end);
void win_gust_strafe_slow(int next, int end);
void win_scatter(int next, int end);
void win_boomerang_12(int next, int end);
void win_half_rings(int next, int end);
void win_half_rings_t(int next, int end);
void win_half_rings_12(int next, int end);
void win_big_sweep(int next, int end);
void win_gale(int next, int end);
void win_gale_in(int next, int end);
void win_spiral_h(int next, int end);

// The act of the choice after the roll r (recovery: the stuck or off-field act,
// 0 none); the forced act 41 overrides both and resets the count.
int win_choice_act(bool hard, int r, int recovery);
