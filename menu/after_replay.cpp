#include "menu/after_replay.h"

void restore_after_replay() {
    // TODO(owner: menu) copy saved_build back into the progress record.
}
