// Contact tests of the action frame.
#include "action/hit_tests.h"

// TODO(owner: contacts) the swept circle test against the boss; no contact until it lands.
int hit_boss_body(double, double) { return 0; }

// TODO(owner: contacts) the swept circle test against an enemy; no contact until it lands.
int hit_enemy_body(double, double, int) { return 0; }
