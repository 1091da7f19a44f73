// Stand-ins for routines another engineer is building; removed at merge.
#include "action/pending_s12bullet.h"

void effect_tackle(double, double, double, int) {}   // PENDING: world
