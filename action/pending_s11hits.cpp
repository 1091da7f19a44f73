// Stand-ins for routines other engineers are building now; removed at merge.
#include "action/pending_s11hits.h"

void effect_player(int) {}                                                  // PENDING: world
void effect_blade_hit(double, double) {}                                    // PENDING: world
void effect_hit(double, double) {}                                          // PENDING: world
void effect_hit_delay(double, double) {}                                    // PENDING: world
void effect_bullet_break_item(const Bullet&) {}                             // PENDING: world
void effect_bullet_break(const Bullet&) {}                                  // PENDING: world
void effect_num12(double, double, int) {}                                   // PENDING: world
void effect_num24(double, double, int) {}                                   // PENDING: world
void effect_explosion(double*, double, double, double) {}                   // PENDING: world
void effect_graze(double, double, double) {}                                // PENDING: world
void effect_barrier(double, double, double, int, double) {}                 // PENDING: world
void effect_miss(double, double) {}                                         // PENDING: world
void effect_punch(double, double) {}                                        // PENDING: world
void effect_boss_hit(int) {}                                                // PENDING: world
void item_drop(int, const int*, int, int, int, double, double) {}           // PENDING: world
void boss_drop_items(int) {}                                                // PENDING: world
void block_hit(int, int) {}                                                 // PENDING: world
void block_wear(int) {}                                                     // PENDING: world
