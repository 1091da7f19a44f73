// Companion shots and aiming.
#include "player/companions.h"

// TODO(owner: companions) finds no target until the companions land (so the autopilot sets no direction).
int nearest_target(double*, double*, double, double) { return 0; }
