// What the first-part bosses' patterns share: the current barrage's count,
// the turn to face the player, and the direct spawn into the lowest free slot.
#pragma once

// t: the count of the current barrage (0 on the pattern's first call).
int t_now();
// boss.ang onto the player; returns that aim.
double face_player();
// A bullet written straight into the lowest free slot of the current barrage
// (arming the cast counter, sound effect 0): life, behaviour and ang2 keep what
// the slot held. Returns the slot, or -1 when the barrage is full.
int direct_bullet(int kind, int col, double x, double y, double ang, double spd, double power);
// A bullet from one of four mirrored points `radius` out around the boss at
// boss.ang + q, flying at the player (behaviour 0); boss.ang is set onto the
// player, and the sign for y is drawn before the sign for x.
void flank_shot(double radius, double q, int kind, double spd, double power, int col, int pierce, int life);
