// The player's operations: status, build, movement and dispatch, shots, bombs,
// heals, blade objects and character slot 0.
#pragma once

#include <cstdint>

#include "stage/records.h"

// ---- Status (player_status.cpp) ---------------------------------------------------
int subweapon_level(int c, int id);   // equipped level of sub-weapon id for character slot c
int item_level(int id);               // level of an always-active item for the current character
bool loadout_off();                   // the current character's slot 0 holds the fixed build: equipment off
void hyper_tension_up();
int try_hyper_tension();
int check_hyper_tension();
void player_status();                 // once per action frame, before player_main

// ---- Build and stats (player_build.cpp) --------------------------------------------
void clamp_status();
void player_stats(int c);
void save_build();                    // the player's own build into saved_build (row in saved_build_row)
// Every field of b back into the progress record, widened without sign; the
// five equipment ids into row chara_row.
void restore_build(const Build& b, int chara_row);
void restore_saved_build();           // saved_build back into the row it came from
void fixed_build();
void vuzuriv_setup();
void vuzuriv_reset();

// ---- Movement and dispatch (player_move.cpp) -------------------------------------------
using PlayerRoutine = void (*)();
using PlayerAnimRoutine = void (*)(double old_x, double old_y);
constexpr int PLAYER_SLOTS = 9;
extern const PlayerRoutine player_action_table[PLAYER_SLOTS];
extern const PlayerRoutine player_upkeep_table[PLAYER_SLOTS];
extern const PlayerAnimRoutine player_anim_table[PLAYER_SLOTS];

void player_main(int c);
void autopilot(int32_t flags[8]);
int nearest_bullet(double x, double y, double* bx, double* by, double* bd);
void autopilot_face(double* facing);
// 1 when a step of the player from (x, y) to (nx, ny) may be taken past the solid blocks.
int player_block_allows(double x, double y, double nx, double ny);

// ---- Shots, bombs, dash and heal (shots.cpp) ------------------------------------------
int shot_alloc();
void shot_set_attributes(int i);
void shot_move();
void shot_homing(int i, int range2, int mode);
void shot_turn_once(int i, double t);
void laser_steer(int i);
void shot_burst_warp(int i);
void bomb_use();
void dash_start();
void add_heal(int amount);
void heal_update();
int shot_key_hold();

// ---- Blade objects (blades.cpp) ----------------------------------------------------------
int blade_find_slot();
void blade_rotate_point(double ax, double ay, double cx, double cy, double e, double* out_y, double* out_x);
void blade_update(int pass);
void ao_beam();
void ao_laser();
void bisq_shield();
void cyan_guard();
void riel_slash();
void riel_lockon();
void aim_orbit();
void ao_beam_follow();
void ao_laser_follow();
void bisq_shield_follow();
void cyan_guard_follow();
void riel_slash_update();
void aim_orbit_follow();

// ---- Character slot 0 (chara0.cpp) -------------------------------------------------------
void ao_action();
void ao_upkeep();
void ao_anim(double old_x, double old_y);
void ao_shot();
void ao_charge_slash();
void ao_swing1();
void ao_swing2();
void ao_swing3();
void ao_bomb_start();

// ---- Slots of the characters issue (chara1..5.cpp, chara8.cpp) --------------------------------
void bisq_action();
void bisq_upkeep();
void bisq_anim(double old_x, double old_y);
void bisq_shot();
void bisq_laser_shot();
void bisq_big_shot();
void bisq_charge(int mode);   // 0 one charging frame, 1 the release
void bisq_full_shot();
void bisq_bomb_start();
void bisq_bomb_lasers();
void cyan_action();
void cyan_upkeep();
void cyan_anim(double old_x, double old_y);
void cyan_shot();
void riel_action();
void riel_upkeep();
void riel_anim(double old_x, double old_y);
void riel_swing1();
void riel_swing2();
void riel_swing3();
void riel_swing4();
void riel_swing5();
void riel_dash_start();
void riel_penalty();
void sepia_action();
void sepia_upkeep();
void sepia_anim(double old_x, double old_y);
void sepia_swing1();
void sepia_swing2();
void sepia_swing3();
void sepia_swing4();
void sepia_move6();
void sepia_spin();
void sepia_penalty();
void sepia_bomb_step();
void sepia_bomb_shot(int n);
void sepia_blade_cross();
void aim_action();
void aim_upkeep();
void aim_anim(double old_x, double old_y);
void aim_shot();
void aim_volley();
void aim_blade_shot();
void aim_weapon_shot();
void aim_hyper_shot();
void aim_swing();
void aim_bomb_start();
void auto_action();
void auto_upkeep();
void auto_anim(double old_x, double old_y);
void auto_shot();
void auto_ring();
void auto_bomb_shots();
