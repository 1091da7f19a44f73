// Visual effects the player's code starts.
#include "action/effect_spawn.h"

// TODO(owner: contacts) the effect spawners make nothing, and so draw no random number, until they land.
void effect_player(int) {}
// TODO(owner: contacts)
void effect_player_spark() {}
// TODO(owner: contacts)
void effect_warp_angle(double, double, double) {}
// TODO(owner: contacts)
void effect_blade_swing(double, double, int) {}
// TODO(owner: contacts)
void effect_iai(double, double, double) {}
// TODO(owner: contacts)
void effect_hit(double, double) {}
// TODO(owner: contacts)
void effect_blade_hit(double, double) {}
// TODO(owner: contacts)
void effect_circle(double, double) {}
