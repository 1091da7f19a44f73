// Effects of the action scene.
#include "action/effects.h"

int effect_find_slot() {
    // TODO(owner: action frame) the free-slot search; until it lands no slot is ever free.
    return -1;
}
