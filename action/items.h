// Dropped items.
#pragma once

// One item per entry of kinds[0..count-1] around (x, y); dropper is an enemy index or -1.
void item_drop(int dropper, const int* kinds, int count, int spread, int magnet, double x, double y);
