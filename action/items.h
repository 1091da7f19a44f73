// Items dropped toward the player and the pickups placed by blocks and bombs.
// Item occupancy and the drop draws are replay state.
#pragma once

#include "action/records.h"

#include <cstdint>

// The scale of a kind; a kind outside 0..9 is logged and takes 1.
double item_scale_of(int kind);

int item_find_slot(int kind);
void item_drop(int dropper, const int32_t* kinds, int count, int spread, int magnet, double x, double y);
void boss_drop_items(int magnet);
void item_main();
void item_attract_player(int i);
void item_attract_companion(int i, int u);
int item_touch(int i);
void material_count();
void item_collect();

int pickup_find_slot();
int hit_pickup(int i, double x, double y);
void pickup_main();
