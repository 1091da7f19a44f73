// Kiichi, the boss of story stages 14 and 17 on the first second-year route and
// of row 12 of the second training category. Her scheduled patterns (next act,
// end frame) end on boss.cnt or barrage.cnt as each says; none changes the speed.
#pragma once

void kiichi_line_volley(int next, int end);      // boss.cnt
void kiichi_line_volley17(int next, int end);    // boss.cnt
void kiichi_ring_wave(int next, int end);        // barrage.cnt
void kiichi_seed_shot(int next, int end);        // boss.cnt
void kiichi_cross_sweep17(int next, int end);    // boss.cnt
void kiichi_swing_shot(int next, int end);       // boss.cnt
void kiichi_swing_shot17(int next, int end);     // boss.cnt
void kiichi_spiral_burst(int next, int end);     // boss.cnt
void kiichi_spiral_burst17(int next, int end);   // boss.cnt
void kiichi_streak(int next, int end);           // barrage.cnt
void kiichi_orb_lasers(int next, int end);       // barrage.cnt, past the 600-frame cut
void kiichi_spin_burst(int next, int end);       // boss.cnt
void kiichi_spin_burst17(int next, int end);     // boss.cnt
void kiichi_orb_field(int next, int end);        // barrage.cnt

// The act of the choice after the roll r (stage17: the story stage-17 bands),
// recovery being the stuck or off-field act (0 none); every seventh choice is
// forced to act 81.
int kiichi_choice_act(bool stage17, int r, int recovery);
