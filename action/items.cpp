// Item drops and pickups: until they land, nothing drops, moves or is taken.
#include "action/items.h"

// TODO(owner: contacts) item drops, motion, collection and pickups.
void item_drop(int, const int*, int, int, int, double, double) {}
void item_main() {}
void item_collect() {}
void pickup_main() {}
