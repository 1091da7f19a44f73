// Contact tests of the action scene: four swept tests over this frame's motion
// and the wrappers that bind them to shots, the blade swing, blade objects,
// enemies, the boss, bullets, companions and blocks. Each returns 1 on contact.
#pragma once

struct BladePoint;

// Sweeps above this many steps are not walked (see hit_circle).
constexpr double HIT_SWEEP_STEPS_MAX = 1 << 20;

// A circle moving at `speed` along `heading` against a fixed one.
int hit_circle(double x1, double y1, double x2, double y2, double r1, double r2, double speed,
               double heading);
// Two moving circles.
int hit_circle2(double x1, double y1, double x2, double y2, double r1, double r2, double speed1,
                double speed2, double heading1, double heading2);
// A moving point against the axis-aligned ellipse of semi-axes ax, ay; r only sets the step.
int hit_ellipse(double x1, double y1, double x2, double y2, double r, double ax, double ay, double speed,
                double heading);
// A circle against a quad whose four corners run clockwise on the screen.
int hit_quad(double x, double y, double r, const BladePoint* corners);
// Not a number for a segment of zero length, so no comparison with it holds.
double dist_point_segment(double px, double py, double ax, double ay, double bx, double by);

// ---- Shots and the blade swing --------------------------------------------
int hit_shot_enemy(int s, int e);
int hit_shot_boss(int s);
int hit_shot_bullet(int s, int g, int i);
int hit_shot_barrage(int s, int k, int i);
int hit_combo_enemy(int e);
int hit_combo_boss();
int hit_combo_bullet(int g, int i);
int hit_combo_barrage(int k, int i);
int hit_combo_block(int b);

// ---- Bullets --------------------------------------------------------------
// 1 hit, 2 graze, 0 neither.
int hit_bullet_player(int g, int i);
int graze_bullet_player(int g, int i);
int hit_barrage_player(int k, int i);
int graze_barrage_player(int k, int i);
int hit_bullet_enemy(int g, int i, int e);
int hit_bullet_boss(int g, int i);
int hit_barrage_enemy(int k, int i, int e);
int hit_barrage_boss(int k, int i);
// These apply the unit's bullet abilities and its vitality loss at contact.
int hit_bullet_companion(int u, int g, int i);
int hit_barrage_companion(int u, int k, int i);

// ---- Bodies and blade objects ---------------------------------------------
int hit_enemy_body(double x, double y, int e);
int hit_boss_body(double x, double y);
int hit_blade_player(int b);
int hit_blade_enemy(int e, int b);
int hit_blade_boss(int b);
int hit_blade_bullet(int g, int b, int i);
int hit_blade_barrage(int k, int b, int i);
