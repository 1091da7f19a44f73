#include "action/blocks.h"

// TODO(owner: contacts) the stage blocks' per-frame step.
void block_main() {}
