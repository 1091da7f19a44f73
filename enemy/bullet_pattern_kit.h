// Small helpers the bullet patterns of every range share: the owner, a bullet
// in a chosen colour or behaviour, the large kinds' offset muzzles and the
// bullets that take their aim from the spot where they appear.
#pragma once

#include "enemy/bullet_groups.h"
#include "enemy/records.h"

// The angle steps the patterns share, as literals: a replay stays in step only
// with these exact values.
namespace pattern_step {
constexpr double Q = HALF_PI;   // a quarter turn
constexpr double T = TWO_PI;    // a whole turn
constexpr double RING15 = 0.4188790204786384;   // a fifteenth of a turn
constexpr double THIRD_TURN = 2.0943951023931917;
constexpr double DEG_0_9 = 0.01570796326794894;
constexpr double DEG_1_2 = 0.020943951023931918;
constexpr double DEG_1_5 = 0.0261799387799149;
constexpr double DEG_1_8 = 0.03141592653589788;
constexpr double DEG_6 = 0.1047197551196596;
constexpr double DEG_9 = 0.15707963267948938;
constexpr double DEG_15 = 0.26179938779914896;
constexpr double DEG_18 = 0.31415926535897876;
}  // namespace pattern_step

inline Enemy& group_owner(int g) { return enemy[bullet_group[g].owner]; }

// A bullet with the owner's power and shot kind, in the given behaviour and colour.
int group_shot(int g, double x, double y, double ang, double spd, int behaviour, int col);
// The same from the owner's position.
int group_shot_here(int g, double ang, double spd, int behaviour, int col);

// The muzzle of a large kind: when the owner is of `kind`, (x - dx, y + dy)
// facing left and (x + dx, y + dy) facing right; any other owner fires from
// itself. Read before the call turns the owner.
void group_muzzle(int g, int kind, double dx, double dy, double* x, double* y);

// Settings on a bullet just made; each does nothing when bullet_add refused (-1).
void shot_additive(int g, int b);
void shot_scale(int g, int b, double scale);
// Turns the bullet toward the player from where it stands.
void shot_aim_from_spot(int g, int b);
