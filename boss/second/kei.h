// Kei, the boss of story stage 7 on the second-year routes and of row 14 of the
// second training category. Boy's drivers share her warp next to the player and
// the sprite rule of their sheets.
#pragma once

// Jumps on its second frame to a random point 50 px from the player, facing
// the player, and hands on to act 26 after frame 30.
void boss_warp_near_player();
// The other warps jump on frame 2 and hand on to next after frame 30.
void boss_warp_past_player(int next);
void boss_warp_center(int next);
void boss_warp_near_side(int next);
void boss_warp_far_side();   // always on to act 46
void kei_frame();

// The scheduled patterns (next act, end frame); each runs once per frame after
// its barrage opened.
void kei_wall(int next, int end);
void kei_twin_stream(int next, int end);
void kei_hex_bloom(int next, int end);
void kei_scatter(int next, int end);
void kei_player_ring(int next, int end);
void kei_mine_lines(int next, int end);    // ends on boss.cnt, keeps the speed
void kei_closing_ring(int next, int end);  // never ends: the 600-frame cut does

// The act of the choice after the roll r in mode 0, 1 or 2, with the forced
// acts by boss.act_count.
int kei_choice_act(int mode, int r);

