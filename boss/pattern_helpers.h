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
