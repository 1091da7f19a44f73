// Weno, the boss of story stages 13, 16 and 19 on the second-year routes 3 to
// 5: her upkeep and escort orders, her barrage callbacks (next act, end frame)
// and the drivers with their closing acts. The callbacks marked "ends on c"
// compare the end frame with barrage.cnt, the others with boss.cnt.
#pragma once

// ---- Upkeep ------------------------------------------------------------------------
// Regeneration while the clocks run, then the four chapter flags afresh.
void weno_upkeep();
// The code to the escorts of slots 0 and 1 that wait in act 100 (variant 0 or 2),
// only while weno_escorts_on is set.
void weno_order_escorts(int code);

// ---- Bullet barrages ---------------------------------------------------------------
void weno_ring_burst(int next, int end);     // ends on c; may lead to 111, then 121
void weno_ring_burst2(int next, int end);    // ends on c
void weno_rain(int next, int end);           // may lead to 121
void weno_sweep(int next, int end);          // may lead to 121
void weno_fan_volley(int next, int end);
void weno_wave_volley(int next, int end);
void weno_edge_runners(int next, int end);
void weno_edge_runners2(int next, int end);
void weno_drifters(int next, int end);
void weno_drifters2(int next, int end);
void weno_closing_emitters(int next, int end);    // may lead to 121
void weno_closing_emitters2(int next, int end);   // may lead to 121
void weno_recoil_shots(int next, int end);
void weno_fall_rise(int next, int end);
void weno_cross_spiral(int next, int end);    // may lead to 121
void weno_cross_spiral2(int next, int end);   // may lead to 121
void weno_wind(int next, int end);

// ---- Rails, beams, blasts and vortices ---------------------------------------------
void weno_rails(int next, int end);     // ends on c
void weno_rails2(int next, int end);    // ends on c
void weno_beams(int next, int end);
void weno_beam_bursts(int next, int end);
void weno_summon_escorts(int next, int end);
void weno_orbs(int next, int end);
// These end on c and stop the boss.
void weno_blasts(int next, int end);
void weno_blasts2(int next, int end);
void weno_blast_line(int next, int end);
void weno_blast_star(int next, int end);
void weno_vortex(int next, int end);
void weno_vortex_ring(int next, int end);
void weno_vortex_spiral(int next, int end);

// ---- Fight -------------------------------------------------------------------------
// The six drivers, by stage 0 (13), 1 (16), 2 (19) and route 5 or not.
enum WenoFight { WENO13, WENO13_RIR, WENO16, WENO16_RIR, WENO19, WENO19_RIR };
// The act of the choice after the roll r: the recovery or the roll's band, the
// forced acts 101 and 190 by boss.act_count, then the closing rule over all.
int weno_choice_act(WenoFight f, int r);
// The act-0 choice of a fight: sets boss.act (and boss.cnt 1).
void weno_choose(WenoFight f);
void weno_drive(WenoFight f);
void weno_frame();

// Closing and blast acts, run once their barrage is open.
void weno_withdraw();
void weno_yield();
void weno_knockdown();
void weno_barrage_blast();
