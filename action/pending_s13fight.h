// PENDING: contacts — routines the contacts branch builds; deleted at merge.
#pragma once

int tension_up(int amount);                 // PENDING: contacts (action/damage.h)
int hit_shot_barrage(int s, int k, int i);  // PENDING: contacts (action/hit_tests.h)
