// Ai in the second year: the boss of story stage 15 on the third route and of
// row 16 of the second training category.
#pragma once

// The scheduled patterns (next act, end frame). The four laser patterns end
// on boss.cnt, the others on barrage.cnt.
void ai2_cross_sway(int next, int end);
void ai2_twin_orbs(int next, int end);
void ai2_orbit_ring(int next, int end);
void ai2_double_ring(int next, int end);
void ai2_sway_fan(int next, int end);
void ai2_side_spray(int next, int end);
void ai2_tri_petals(int next, int end);
void ai2_orbit_lasers(int next, int end);
void ai2_orbit_lasers_turn(int next, int end);
void ai2_fan_lasers(int next, int end);
void ai2_arc_lasers(int next, int end);
// Act 200 of the story: she stands facing the player with a full gauge until
// the part ends.
void ai2_finish();

// The move act of the roll r (1..100).
int ai2_band_act(int r);
// The story choice's act after the band act (or a recovery act): act 200 below
// 2 HP (which also sets battle.special) or while the player is below half HP
// and she is below three fifths.
int ai2_story_act(int act);
