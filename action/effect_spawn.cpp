// Effects: until they land, every spawner makes nothing (and so draws no
// random number), the update moves nothing and the layer draws nothing.
#include "action/effect_spawn.h"

// TODO(owner: contacts) the spawners of the effect table.
void effect_player(int) {}
void effect_boss_heal() {}
void effect_blade_hit(double, double) {}
void effect_hit(double, double) {}
void effect_hit_variant(double, double, int) {}
void effect_bullet_break_item(const Bullet&) {}
void effect_bullet_break(const Bullet&) {}
void effect_warp(double, double) {}
void effect_warp_angle(double, double, double) {}
void effect_stun(double, double, int, double, int32_t*) {}
void effect_num12(double, double, int) {}
void effect_num24(double, double, int) {}
void effect_blade_swing(double, double, int) {}
void effect_block(double, double, int) {}
void effect_explosion(double*, double, double, double) {}
void effect_iai(double, double, double) {}
void effect_dash(double, double, double) {}
void effect_graze(double, double, double) {}
void effect_tackle(double, double, double, int) {}
void effect_tackle_scaled(double, double, double, double) {}
void effect_circle(double, double) {}
void effect_barrier(double, double, double, int, double) {}
void effect_miss(double, double) {}
void effect_punch(double, double) {}
void effect_boss_hit(int) {}
void effect_player_spark() {}

// TODO(owner: contacts) the per-frame effect update.
void effect_main() {}

// TODO(owner: contacts) the effects of one kind.
void graph_effect(int) {}
