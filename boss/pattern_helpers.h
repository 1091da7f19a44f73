// What the first-part bosses' patterns share: the current barrage's count,
// the turn to face the player, and the direct spawn into the lowest free slot.
#pragma once

#include "boss/barrages.h"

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

// The sweeping beams built from blade objects: a thin guide line `dist` out
// from the boss at `angle` (nothing when all blade objects are in use); every
// free-standing guide turning into a beam of half width 30 at its count 10,
// a quarter turn in 100 frames, with sound effect 12 for each on every frame;
// and the clear of the free-standing ones.
void beam_guide(double angle, double dist, int image_frame, double damage);
void beam_blades_turn();
void beam_blades_clear();

// The ring that wheels round the centre bullet in slot 0 once it flies at 7:
// every slot of behaviour 1 moves with it and turns to its tangent at speed 5.
void orbit_wheel();

// The end of an act that also stops the boss: speed 0, then boss_end_act.
void end_act_still(int next_act);
// One random_int(10000) drawn and thrown away, to keep the sequence.
void discard_draw();
// A random heading about the player's direction: a full turn from one draw.
double random_heading();
// The index of the first entry of `upto` (rising) not below m; the last one past them.
int sprite_step(int m, const int* upto, int n);

// Every slot of the current barrage whose behaviour is 1, freed ones too
// (a freed slot is all zero, so it is not among them).
template <typename F>
void each_marked(F f) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.behaviour == 1) f(b);
    }
}
