// PENDING: contacts, enemy, boss/fight — stand-ins until the owning branches merge.
#include "boss/pending_s13core.h"                                 // PENDING: boss/fight
                                                                  // PENDING: boss/fight
#include "boss/boss_tables.h"                                     // PENDING: boss/fight
#include "boss/records.h"                                         // PENDING: boss/fight
#include "platform/platform.h"                                    // PENDING: enemy
                                                                  // PENDING: boss/fight
void boss_stun() {}                                               // PENDING: contacts
void boss_drop_items(int) {}                                      // PENDING: contacts
                                                                  // PENDING: boss/fight
int rand_sign() {                                                 // PENDING: enemy
    const int r = random_int(1);                                  // PENDING: enemy
    return r > 0 ? 1 : -1;                                        // PENDING: enemy
}                                                                 // PENDING: enemy
                                                                  // PENDING: boss/fight
int barrage_free_slot(int k) {                                    // PENDING: boss/fight
    if (k < 0 || k >= BARRAGE_COUNT) return -1;                   // PENDING: boss/fight
    for (int j = 0; j < BARRAGE_BULLETS; ++j) {                   // PENDING: boss/fight
        if (barrage[k].bullet[j].active != 0) continue;           // PENDING: boss/fight
        if (boss.no_cast_pose == 0) boss.cast_cnt = 40;           // PENDING: boss/fight
        return j;                                                 // PENDING: boss/fight
    }                                                             // PENDING: boss/fight
    return -1;                                                    // PENDING: boss/fight
}                                                                 // PENDING: boss/fight
                                                                  // PENDING: boss/fight
void bossact_gagami() { boss_neutral_driver(); }                  // PENDING: boss/fight
void bossact_gagami_t() { boss_neutral_driver(); }                // PENDING: boss/fight
void bossact_gagami_h() { boss_neutral_driver(); }                // PENDING: boss/fight
