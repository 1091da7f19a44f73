// Kcyan, the final boss of stages 20 and 21: her own entrance, upkeep,
// scheduler, poses, recovery acts and sprite step, the three route drivers,
// the special acts and the attack patterns.
#pragma once

#include "boss/barrages.h"
#include "player/records.h"

// ---- Framework -------------------------------------------------------------------
void kcyan_schedule(int kind, int windup, int end, barrage_fn fn, int extra);
void kcyan_pose_cast(int kind, int windup, int end);
void kcyan_pose_walk(int stop_from, int walk_from, int window);
void kcyan_pose_move();
void kcyan_enter();
void kcyan_upkeep();
void kcyan_act_negative(int act);
void kcyan_frame();
bool kcyan_faces_right();

// ---- Drivers ---------------------------------------------------------------------
// Act 0: the next act by form, roll and the form-end rules; sets boss.act and boss.cnt.
void kcyan_choose();
void kcyan_drive(int route);
void bossact_kcyan_air();
void bossact_kcyan_bir();
void bossact_kcyan_rir();

// ---- Special acts ----------------------------------------------------------------
int kcyan_form_shift();
void kcyan_last_stand(int next_act, int end_frame);

// ---- Shared pattern steps --------------------------------------------------------
// Barrage frame counter of the current barrage, the aim at the player, a point
// d along a from the boss.
int kcyan_t();
double kcyan_aim();
// One random_int(10000) draw as an angle in [-pi, pi].
double kcyan_random_angle();
// A bullet through barrage_add_se with sound 91; `additive` marks it. -1 when full.
int kcyan_shot(int kind, double d, double a, double ang, double spd, double power, int col, int behaviour,
               int pierce, int life, double scale, bool additive);
int kcyan_shot_at(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour,
                  int pierce, int life, double scale, bool additive);
// A spawn into the current barrage that keeps a life below 100 as given.
int kcyan_direct(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour,
                 int pierce, int life, double scale, bool additive);
// A spinning kind-22 bullet 60 px out along a (power 10, life 10, additive).
int kcyan_spin_shot(double a, double spd, int col, int behaviour, double scale);
// n orbs (kind 27) by direct spawn, d along boss.ang + pi/2 + k step.
void kcyan_direct_orbs(int n, double d, double step, int life);
// d along a from the boss: a direct spawn or a spawner call.
int kcyan_shot_or_direct(bool direct, int kind, double d, double a, double ang, double spd, double power, int col,
                         int behaviour, int pierce, int life, double scale, bool additive);
// Orbs 0 and 1 d out on either side of the aim, each pointing at the player.
void kcyan_aim_orb_pair(double d);
// An orb (kind 27) d along a; the orbs of a pattern are the live kind-27
// bullets among the first n slots.
void kcyan_orb(double d, double a, int life);
Bullet* kcyan_orb_at(int k);
void kcyan_end(int next_act, int end_frame);
void kcyan_end_by_t(int next_act, int end_frame);
void kcyan_end_by_t_stop(int next_act, int end_frame);
void kcyan_end_or_22(int next_act, int end_frame);
// Orb lasers: two beams for each orb present among the first `orbs` slots, each
// following its orb; nothing for a beam that finds no free blade slot.
void kcyan_orb_lasers(int orbs, int damage);
// Every free-standing beam: one of type 0 or 1 is handed to `width` (which
// moves it onto its orb and sets its width); each raises the hum (sound 12).
void kcyan_beam_upkeep(void (*width)(Blade& b, int t));
// The orb a beam follows: its position and heading copied onto the beam.
void kcyan_beam_follow(Blade& b);
// Every free-standing beam (active 1, follow 0) cleared.
void kcyan_clear_beams();

// ---- Patterns: mine spokes and tangent tridents ------------------------------------
void kcyan_mine_spokes(int next_act, int end_frame);
void kcyan_mine_spokes3(int next_act, int end_frame);
void kcyan_mine_spokes4(int next_act, int end_frame);
void kcyan_tan_trident(int next_act, int end_frame);
void kcyan_tan_trident3(int next_act, int end_frame);
void kcyan_tan_trident4(int next_act, int end_frame);

// ---- Patterns: pulsing spirals, sowers, blade sweeps and petals --------------------
void kcyan_spiral6(int next_act, int end_frame);
void kcyan_spiral10(int next_act, int end_frame);
void kcyan_cross_fan(int next_act, int end_frame);
void kcyan_wing_fan(int next_act, int end_frame);
void kcyan_blade_sweep(int next_act, int end_frame);
void kcyan_blade_sweep4(int next_act, int end_frame);
void kcyan_petal(int next_act, int end_frame);
void kcyan_petal4(int next_act, int end_frame);

// ---- Patterns: walking fans, twin sprays and wave walls -----------------------------
void kcyan_walk_fan(int next_act, int end_frame);
void kcyan_walk_fan4(int next_act, int end_frame);
void kcyan_twin_spin(int next_act, int end_frame);
void kcyan_wing_spin3(int next_act, int end_frame);
void kcyan_wing_spin6(int next_act, int end_frame);
void kcyan_wave_wall(int next_act, int end_frame);
void kcyan_wave_wall3(int next_act, int end_frame);
void kcyan_wave_wall4(int next_act, int end_frame);

// ---- Patterns: flare lines and roses -----------------------------------------------
void kcyan_flare_line(int next_act, int end_frame);
void kcyan_flare_line3(int next_act, int end_frame);
void kcyan_flare_line4(int next_act, int end_frame);
void kcyan_rose(int next_act, int end_frame);
void kcyan_rose3(int next_act, int end_frame);
void kcyan_rose4(int next_act, int end_frame);

// ---- Patterns: ring rain, ring scatter and lattices ---------------------------------
void kcyan_ring_rain(int next_act, int end_frame);
void kcyan_ring_rain3(int next_act, int end_frame);
void kcyan_ring_scatter(int next_act, int end_frame);
void kcyan_ring_scatter3(int next_act, int end_frame);
void kcyan_lattice(int next_act, int end_frame);
void kcyan_lattice3(int next_act, int end_frame);

// ---- Patterns: breathing rings, arc sweeps and far wheels ----------------------------
void kcyan_breath_ring3(int next_act, int end_frame);
void kcyan_breath_ring4(int next_act, int end_frame);
void kcyan_arc_sweep3(int next_act, int end_frame);
void kcyan_arc_sweep4(int next_act, int end_frame);
void kcyan_far_wheel3(int next_act, int end_frame);
void kcyan_far_wheel4(int next_act, int end_frame);

// ---- Patterns: mirror crosses, side volleys and square bursts ------------------------
void kcyan_mirror_cross(int next_act, int end_frame);
void kcyan_mirror_cross3(int next_act, int end_frame);
void kcyan_side_volley(int next_act, int end_frame);
void kcyan_side_volley3(int next_act, int end_frame);
void kcyan_square_burst(int next_act, int end_frame);
void kcyan_square_burst3(int next_act, int end_frame);

// ---- Patterns: border lasers, cage rows, offset fans and sheet stars -----------------
// Four beams along the field's borders from t 20; at their frame 500 they go
// and the bouncing bullets of the current barrage fly free.
void kcyan_border_lasers(int t);
void kcyan_cage_rows3(int next_act, int end_frame);
void kcyan_cage_rows4(int next_act, int end_frame);
void kcyan_offset_fan3(int next_act, int end_frame);
void kcyan_offset_fan4(int next_act, int end_frame);
void kcyan_sheet_star3(int next_act, int end_frame);
void kcyan_sheet_star4(int next_act, int end_frame);

// ---- Patterns: pulse stars, twin whorls and whorl rings -------------------------------
void kcyan_pulse_star(int next_act, int end_frame);
void kcyan_pulse_star3(int next_act, int end_frame);
void kcyan_twin_whorl(int next_act, int end_frame);
void kcyan_twin_whorl3(int next_act, int end_frame);
void kcyan_whorl_rings(int next_act, int end_frame);
void kcyan_whorl_rings3(int next_act, int end_frame);

// ---- Patterns: ring bursts, twin rings and spoke spirals ------------------------------
void kcyan_ring_bursts3(int next_act, int end_frame);
void kcyan_ring_bursts4(int next_act, int end_frame);
void kcyan_twin_rings3(int next_act, int end_frame);
void kcyan_twin_rings4(int next_act, int end_frame);
void kcyan_spoke_spiral3(int next_act, int end_frame);
void kcyan_spoke_spiral4(int next_act, int end_frame);
