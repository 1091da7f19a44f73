// Stand-ins for routines another engineer is building; removed at merge.
#pragma once

void effect_tackle(double x, double y, double angle, int frames);   // PENDING: world (action/effects.h)
