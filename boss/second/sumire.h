// Sumire, the boss of story stages 9 and 10 (fifth and fourth second-year
// routes), 15 (third) and 17 (fourth: the endurance fight, over after 14,400
// frames of boss time) and of row 1 of the second training category. Her
// patterns (next act, end frame) end on boss.cnt, the spirals and burst rings
// on barrage.cnt.
#pragma once

void sumire_frame();
// The time-up act 200 of stage 17, every frame after its barrage opened.
void sumire_time_up();

void sumire_line_volley(int next, int end);
void sumire_twin_spiral(int next, int end);
void sumire_twin_spiral_15(int next, int end);
void sumire_orb(int next, int end);
void sumire_homing(int next, int end);
void sumire_curl_fan(int next, int end);
void sumire_mother_spray(int next, int end);
void sumire_splitters(int next, int end);
void sumire_line_volley_17(int next, int end);
void sumire_burst_rings_17(int next, int end);
void sumire_orb_17(int next, int end);
void sumire_homing_17(int next, int end);
void sumire_curl_emitters_17(int next, int end);
void sumire_mother_spray_17(int next, int end);
void sumire_splitters_17(int next, int end);
void sumire_curl_trail_17(int next, int end);

enum SumireChoice { SUMIRE_STORY = 0, SUMIRE_15 = 1, SUMIRE_17 = 2 };
// The act of the choice after the roll r (recovery: the stuck or off-field act,
// 0 none): the band, the forced act that resets the count, and on stage 17 the
// time-up act once gl.boss_time exceeds 14400.
int sumire_choice_act(int which, int r, int recovery);
