// Temporary bodies of routines that other engineers are building now.
#include "player/pending_s12enemy.h"

#include "shell/progress.h"

#include <iterator>

int item_level(int id) {                                                        // PENDING: action scene
    if (id < 0 || id >= static_cast<int>(std::size(progress.item_level))) return 0;   // PENDING: action scene
    return progress.item_level[id] < 0 ? 0 : progress.item_level[id];           // PENDING: action scene
}                                                                               // PENDING: action scene
