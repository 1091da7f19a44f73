// Stand-ins for routines another engineer is building; removed at merge.
#include "enemy/pending_s12bullet.h"

#include "platform/platform.h"

// PENDING: hits
double rand_spread(double x) {
    const int r = random_int(10000);   // PENDING: hits
    return r * (x + x) / 10000 - x;    // PENDING: hits
}
