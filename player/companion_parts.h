// The steps of one companion unit's frame, shared by its movement, its shots
// and its barrages (and tested one by one).
#pragma once

#include <cstdint>

#include "player/records.h"

// Record fields that pick a table row, bounded at both ends: an out-of-range
// value stands still, fires nothing and counts as rank class 0.
bool vuzuriv_move_valid(int32_t movement);
bool vuzuriv_barrage_valid(int32_t barrage);
bool vuzuriv_add_valid(int32_t add_barrage);
int vuzuriv_rank_of(int32_t type);

// Unit steps of vuzuriv_main, in frame order.
void vuzuriv_vitality(int unit);
void vuzuriv_move(int unit);
void vuzuriv_attack(int unit);
void vuzuriv_anim(int unit);
void vuzuriv_rank_rules(int unit);

bool vuzuriv_item_worn(int id);   // rule items 43, 44, 45 on the current character
bool vuzuriv_can_fire(int unit);
// The nearest target; with `skip_fading` the fading enemies and the cloaked
// boss are left out (the fire test's search).
int vuzuriv_target(double x, double y, bool skip_fading, double* tx, double* ty);
int vuzuriv_find_target(double x, double y, double* tx, double* ty);

// Movement helpers.
void vuzuriv_step(int unit);
void vuzuriv_facing_from_heading(int unit);
void vuzuriv_facing_from_player(int unit);
double vuzuriv_approach_speed(double v, double d, double near);

using VuzurivMove = void (*)(int unit);
extern const VuzurivMove vuzuriv_move_table[VUZURIV_MOVES];

// Shots: completes the shot in `slot` for shot kind 0 normal, 1 additional, 2 extra.
void vuzuriv_shot(int slot, int unit, int kind);

// Barrages.
constexpr int VUZURIV_BARRAGES = 58;
constexpr int VUZURIV_ADD_ENTRIES = 26;   // the last fires nothing
using VuzurivBarrage = void (*)(int unit);
using VuzurivAddBarrage = void (*)(int unit, int level);
extern const VuzurivBarrage vuzuriv_barrage_table[VUZURIV_BARRAGES];
extern const VuzurivAddBarrage vuzuriv_barrage_add_table[VUZURIV_ADD_ENTRIES];
void vuzuriv_barrage(int unit);
void vuzuriv_barrage_add(int unit);
void vuzuriv_intercept(int unit);
void vuzuriv_bomb_attack(int unit);

// The volley step both barrage families share.
namespace vuzuriv_volley {

enum class Family { target, synchro, horizon, free };

struct Volley {
    int unit;
    int kind;
    int n;        // atk_cnt
    double R;     // cnt * pi / 64
    double R2;    // cnt * pi / 96
    double aP;    // player's facing
    double A;     // aim from the unit, 0.0 with no target
    double H;     // side of the target, else the unit's facing
    double side;  // vuzuriv_aim_facing from the unit, 0.0 with no target
};

Volley make(int unit, int kind);
// Raises aim_mode by family; true when the volley fires (and requests its sound).
bool begin(const Volley& v, Family f, bool due);
// One shot from `sx`, `sy`; the slot or -1 when the table is full.
int fire(const Volley& v, double sx, double sy, double angle, double speed);
// Start points: i·d across the shot angle, i·d along it.
double across_x(const Volley& v, double i, double d, double theta);
double across_y(const Volley& v, double i, double d, double theta);
double along_x(const Volley& v, double i, double d, double theta);
double along_y(const Volley& v, double i, double d, double theta);
// A shot started i·d across `theta` at `angle`.
int fire_across(const Volley& v, double i, double d, double theta, double angle, double speed);
// A shot started i·d across `theta`, aimed from its own start point, plus `delta`.
int fire_across_aimed(const Volley& v, double i, double d, double theta, double delta, double speed);

}  // namespace vuzuriv_volley
