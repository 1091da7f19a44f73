// Dropped items.
#include "action/items.h"

// TODO(owner: contacts) item drops; nothing is dropped (and nothing drawn from the generator) until it lands.
void item_drop(int, const int*, int, int, int, double, double) {}
