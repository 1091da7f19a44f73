// Kotori, the boss of story stage 12 on the third second-year route and of row
// 8 of the second training category, with her partner of pattern 45 in enemy
// slot 0. Her scheduled patterns (next act, end frame) end on boss.cnt, the mine
// dashes on barrage.cnt; none changes the speed at its end.
#pragma once

// The partner: slot 0 active, of pattern 45 and of variant gl.mode.
bool kotori_partner();
// Gives the partner the order when it waits in its act 1.
void kotori_partner_order(int order);
void kotori_frame();

void kotori_arc_wall(int next, int end);
void kotori_arc_wall_ex(int next, int end);
void kotori_curl_ring(int next, int end);
void kotori_curl_ring_ex(int next, int end);
void kotori_mine_dash(int next, int end);
void kotori_mine_dash_ex(int next, int end);
void kotori_ring_waves(int next, int end);
void kotori_cross_spiral(int next, int end);
void kotori_cross_spiral_ex(int next, int end);
void kotori_swing_lance(int next, int end);
void kotori_swing_lance_ex(int next, int end);
void kotori_call_allies(int next, int end);
void kotori_call_allies_ex(int next, int end);
void kotori_call_guards_t(int next, int end);

// The act of the choice after the roll r in mode 0, 1 or 2, recovery being the
// stuck or off-field act (0 none); the forced acts override both.
int kotori_choice_act(int mode, int r, int recovery);

// The two training fights bossact_kotori_t picks between every frame.
void bossact_kotori_t_std();
void bossact_kotori_t_ex();
