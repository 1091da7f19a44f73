// Visual effects the player's code starts.
#pragma once

void effect_player(int eff_num);                  // kinds 9, 10, 11, 12, 17 on the player
void effect_player_spark();                       // a hyper-mode spark
void effect_warp_angle(double x, double y, double angle);
void effect_blade_swing(double x, double y, int kind);   // kind 20 or 21
void effect_iai(double x, double y, double angle);
void effect_hit(double x, double y);
void effect_blade_hit(double x, double y);
void effect_circle(double x, double y);
