// Enemy bullet groups: starting and cancelling groups, creating bullets, the
// per-frame serve loop, and the helpers every bullet pattern builds on.
#pragma once

#include "enemy/records.h"

#include "action/geometry.h"   // PI and its shares; the patterns' steps are exactly these

constexpr double EIGHTH_PI = PI / 8;   // 0.3926990816987235
static_assert(HALF_PI == 1.570796326794894 && TWO_PI == 6.283185307179576 && QUARTER_PI == 0.785398163397447);
static_assert(SIXTH_PI == 0.5235987755982979 && EIGHTH_PI == 0.3926990816987235);

// Slots 0..68 hold the patterns; 69..99 are empty and never called.
extern const BulletPattern bullet_pattern_table[BULLET_PATTERN_SLOTS];

// Takes the lowest free group for enemy i; nothing at all when all 40 are busy.
void bullet_group_start(int i, int pattern, int kind);
// Frees every rush group (bullet 0 a body bullet) that enemy i owns.
void bullet_group_cancel(int i);
// First free bullet of group g, cleared; -1 when all 250 are live.
int bullet_alloc(int g);
// One group bullet; its index, or -1 when the group is ending or full.
int bullet_add(int g, double x, double y, double ang, double spd, double power, int behaviour, int col,
               int kind);
double group_aim(int g);   // from the owner to the player
int bullet_special(int g, int i);
void bullet_group_move(int g);
void bullet_group_main();

// ---- Pattern helpers ---------------------------------------------------------

// A plain bullet: from the owner, its power, behaviour 0, colour of the group's
// variant, the owner's shot kind.
int bullet_plain(int g, double ang, double spd);
// A plain bullet from another origin.
int bullet_plain_from(int g, double x, double y, double ang, double spd);
// The owner faces the player; returns the aim.
double group_face_player(int g);
// The point at distance d along angle a from the owner.
void group_point(int g, double d, double a, double* x, double* y);
// The side point at distance d: x turns with the stored aim, y with the owner's
// facing; side -1 is the minus side.
void group_side_point(int g, double d, int side, double* x, double* y);
// The owner faces left (read before the call aims it again).
bool group_owner_faces_left(int g);
// The pattern's end: the owner resumes its act, stops, and the group ends.
void group_end_step(int g);
// Every slot (live or not) faster than s loses d; slower than s gains d.
void group_slow_to(int g, double s, double d);
void group_speed_up_to(int g, double s, double d);
