// Temporary bodies of routines that other engineers are building now.
#include "action/pending_s12enemy.h"

#include "enemy/records.h"
#include "player/records.h"

// The halt as the damage rules give it, so that flinches can be observed.
void enemy_stagger(int e) {                                                     // PENDING: hits
    if (stage_moving != 0) return;                                              // PENDING: hits
    enemy[e].act = -2;                                                          // PENDING: hits
    enemy[e].speed = 0;                                                         // PENDING: hits
    enemy[e].tackle = 0;                                                        // PENDING: hits
    enemy[e].shot_mode = 0;                                                     // PENDING: hits
    enemy[e].shot_flag = 0;                                                     // PENDING: hits
    for (BulletGroup& g : bullet_group) {                                       // PENDING: hits
        if (g.owner != e || g.state <= 0) continue;                             // PENDING: hits
        if (g.bullet[0].hit_state == 1) clear_bullet_group(g);                  // PENDING: hits
        else g.ending = 1;                                                      // PENDING: hits
    }                                                                           // PENDING: hits
}                                                                               // PENDING: hits

