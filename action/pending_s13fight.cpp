#include "action/pending_s13fight.h"

int tension_up(int) { return 0; }               // PENDING: contacts
int hit_shot_barrage(int, int, int) { return 0; }  // PENDING: contacts
