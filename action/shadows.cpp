#include "action/shadows.h"

// TODO(owner: chapters) shadows, the afterimage rings and the dash dust.
void graph_shadow() {}
