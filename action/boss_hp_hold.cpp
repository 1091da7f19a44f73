#include "action/boss_hp_hold.h"

// TODO(owner: contacts) the story rules that keep the boss at 1 HP.
void boss_hp_hold() {}
