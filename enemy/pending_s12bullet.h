// Stand-ins for routines another engineer is building; removed at merge.
#pragma once

double rand_spread(double x);   // PENDING: hits (enemy/rand_spread.h)
