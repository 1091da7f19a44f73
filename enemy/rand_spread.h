// A random offset in [-x, x] from one draw of the game's generator; enemies,
// bullet patterns, bosses and the hit passes all share it.
#pragma once

// random_int(10000) * (x + x) / 10000 - x, in that order; always one draw, also for x 0.
double rand_spread(double x);
