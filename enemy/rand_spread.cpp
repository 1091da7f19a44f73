/*
 * Scales one integer draw around zero: with x 3, a draw of 7500 gives 1.5.
 */
#include "enemy/rand_spread.h"

#include "platform/platform.h"

double rand_spread(double x) {
    const int r = random_int(10000);
    return r * (x + x) / 10000 - x;
}
