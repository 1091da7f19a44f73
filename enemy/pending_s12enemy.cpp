// Temporary bodies of routines that other engineers are building now.
#include "enemy/pending_s12enemy.h"

#include "enemy/records.h"
#include "platform/platform.h"

// A value in [-x, x] from one draw, in the order the callers rely on.
double rand_spread(double x) {                              // PENDING: hits
    const int r = random_int(10000);                        // PENDING: hits
    return r * (x + x) / 10000 - x;                         // PENDING: hits
}                                                           // PENDING: hits

// Takes the lowest free group so that the acts' starts can be observed.
void bullet_group_start(int i, int pattern, int kind) {     // PENDING: bullet
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {          // PENDING: bullet
        if (bullet_group[g].state != 0) continue;           // PENDING: bullet
        clear_bullet_group(bullet_group[g]);                // PENDING: bullet
        bullet_group[g].state = 1;                          // PENDING: bullet
        bullet_group[g].pattern = pattern;                  // PENDING: bullet
        bullet_group[g].owner = i;                          // PENDING: bullet
        bullet_group[g].variant = enemy[i].variant;         // PENDING: bullet
        enemy[i].resume_act = 0;                            // PENDING: bullet
        enemy[i].shot_kind = kind;                          // PENDING: bullet
        return;                                             // PENDING: bullet
    }                                                       // PENDING: bullet
}                                                           // PENDING: bullet

void bullet_group_cancel(int i) {                           // PENDING: bullet
    for (BulletGroup& g : bullet_group) {                   // PENDING: bullet
        if (g.owner == i && g.state != 0 && g.bullet[0].hit_state == 1) clear_bullet_group(g);   // PENDING: bullet
    }                                                       // PENDING: bullet
}                                                           // PENDING: bullet

void bullet_group_main() {}                                 // PENDING: bullet
