// Effect spawners, the per-frame effect update and the per-kind effect layer.
#pragma once

#include <cstdint>

#include "enemy/records.h"

void effect_player(int eff_num);
void effect_boss_heal();
void effect_blade_hit(double x, double y);
void effect_hit(double x, double y);
void effect_hit_variant(double x, double y, int n);
void effect_bullet_break_item(const Bullet& bullet);
void effect_bullet_break(const Bullet& bullet);
void effect_warp(double x, double y);
void effect_warp_angle(double x, double y, double angle);
void effect_stun(double x, double y, int frames, double size, int32_t* flag);
void effect_num12(double x, double y, int digit);
void effect_num24(double x, double y, int digit);
void effect_blade_swing(double x, double y, int kind);
void effect_block(double x, double y, int pickup_index);
void effect_explosion(double* follow, double x, double y, double scale);
void effect_iai(double x, double y, double angle);
void effect_dash(double x, double y, double angle);
void effect_graze(double x, double y, double direction);
void effect_tackle(double x, double y, double angle, int frames);
void effect_tackle_scaled(double x, double y, double angle, double scale);
void effect_circle(double x, double y);
void effect_barrier(double x, double y, double angle, int frames, double scale);
void effect_miss(double x, double y);
void effect_punch(double x, double y);
void effect_boss_hit(int target);
void effect_player_spark();

void effect_main();
void graph_effect(int kind);
