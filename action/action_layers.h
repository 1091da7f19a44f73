// The action scene's drawing, layer by layer. Some layers advance state (laser
// ribbons, afterimage alphas, one-frame flags), so graph_action runs exactly
// once per driver pass.
#pragma once

void graph_action();

// The handle a character's (set, frame) draws, running on into the next sheets; -1 past them.
int chara_body_cell(int slot, int anim, int frame);
int chara_bust_cell(int slot, int anim, int frame);

void graph_block();
void graph_block_top();
void graph_cyan_bomb();
void graph_item();
void graph_pickup();
void graph_player_body();
void graph_player();
void graph_companion();
void graph_boss();
void graph_boss_upper();
void graph_enemy(int key);
void graph_shot(int key);
void graph_bullet();
void graph_blade(int pass);
void graph_freeze_shadow();
void graph_mouse_aim();

// The drawing angle of a bullet: its fixed angle, else its spin, else its heading.
double bullet_draw_angle(int spin, int cnt, int kind_flag, double ang, double draw_ang);
