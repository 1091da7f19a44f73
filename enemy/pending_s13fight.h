// PENDING: contacts — rand_spread lands with the contacts branch; deleted at merge.
#pragma once

double rand_spread(double x);   // PENDING: contacts (enemy/rand_spread.h)
