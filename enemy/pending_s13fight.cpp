#include "enemy/pending_s13fight.h"

#include "platform/platform.h"

// PENDING: contacts — the shared form, one draw also for x 0, so the fight's draws keep their count.
double rand_spread(double x) {                       // PENDING: contacts
    const int r = random_int(10000);                 // PENDING: contacts
    return r * (x + x) / 10000 - x;                  // PENDING: contacts
}                                                    // PENDING: contacts
