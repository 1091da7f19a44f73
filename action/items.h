// Item drops and pickups.
#pragma once

void item_drop(int dropper, const int* kinds, int count, int spread, int magnet, double x, double y);
void item_main();
void item_collect();
void pickup_main();
