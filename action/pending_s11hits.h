// Temporary declarations of routines other engineers are building now; the
// stand-in bodies make and draw nothing.
#pragma once

#include "enemy/records.h"   // Bullet

#include <cstdint>

void effect_player(int eff_num);                                                     // PENDING: world (action/effects.h)
void effect_blade_hit(double x, double y);                                           // PENDING: world (action/effects.h)
void effect_hit(double x, double y);                                                 // PENDING: world (action/effects.h)
void effect_hit_delay(double x, double y);                                           // PENDING: world (action/effects.h)
void effect_bullet_break_item(const Bullet& b);                                      // PENDING: world (action/effects.h)
void effect_bullet_break(const Bullet& b);                                           // PENDING: world (action/effects.h)
void effect_num12(double x, double y, int digit);                                    // PENDING: world (action/effects.h)
void effect_num24(double x, double y, int digit);                                    // PENDING: world (action/effects.h)
void effect_explosion(double* follow, double x, double y, double scale);             // PENDING: world (action/effects.h)
void effect_graze(double x, double y, double direction);                             // PENDING: world (action/effects.h)
void effect_barrier(double x, double y, double angle, int frames, double scale);     // PENDING: world (action/effects.h)
void effect_miss(double x, double y);                                                // PENDING: world (action/effects.h)
void effect_punch(double x, double y);                                               // PENDING: world (action/effects.h)
void effect_boss_hit(int target);                                                    // PENDING: world (action/effects.h)
void item_drop(int dropper, const int* kinds, int count, int spread, int magnet, double x, double y);   // PENDING: world (action/items.h)
void boss_drop_items(int magnet);                                                    // PENDING: world (action/items.h)
void block_hit(int hitter, int b);                                                   // PENDING: world (action/blocks.h)
void block_wear(int b);                                                              // PENDING: world (action/blocks.h)
