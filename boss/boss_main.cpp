#include "boss/boss.h"

// TODO(owner: boss) the boss's per-frame entry.
void boss_main(int) {}
