// Effects of the action scene: the 100-slot table's free-slot search, the
// spawners, the per-frame update and the drawing of one kind. Spawners draw
// from the game's generator only once they hold a slot, so table occupancy is
// part of what a replay reproduces.
#pragma once

#include "enemy/records.h"   // Bullet

#include <cstdint>

// The first free record; with none, the first kind-30 or kind-28 effect is
// freed and taken; else -1. The record is not cleared here.
int effect_find_slot();

void effect_main();          // once per action frame, after the emitters
void graph_effect(int kind); // the active effects of one kind, in index order

// ---- Spawners ---------------------------------------------------------------
void effect_player(int eff_num);   // 9, 10, 11, 12 or 17
void effect_boss_heal();
void effect_blade_hit(double x, double y);
void effect_hit(double x, double y);
// The bullet pass's delayed hit spark and the lobby's upgrade spark: the same
// spark as effect_hit, player-side cells, drawn at once.
void effect_hit_delay(double x, double y);
void effect_hit_variant(double x, double y, int n);
void effect_bullet_break_item(const Bullet& b);
void effect_bullet_break(const Bullet& b);
void effect_warp(double x, double y);
void effect_warp_angle(double x, double y, double angle);
void effect_stun(double x, double y, int frames, double size, int32_t* flag);
void effect_num12(double x, double y, int digit);
void effect_num24(double x, double y, int digit);
void effect_blade_swing(double x, double y, int k);
void effect_block(double x, double y, int p);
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
void effect_boss_hit(int target);   // 0 the player, k companion unit k - 1
void effect_player_spark();
