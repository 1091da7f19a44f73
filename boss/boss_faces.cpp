#include "boss/boss_faces.h"

#include "platform/constants.h"

// TODO(owner: boss) the facing tests; until they land the boss faces nothing.
int boss_faces_player() { return 0; }
int boss_faces_point(double, double) { return 0; }
double boss_off_front_companion() { return PI; }
