// Contact tests: until they land, nothing touches.
#include "action/hit_tests.h"

// TODO(owner: contacts) the body and blade contact tests.
int hit_boss_body(double, double) { return 0; }
int hit_enemy_body(double, double, int) { return 0; }
int hit_blade_boss(int) { return 0; }
