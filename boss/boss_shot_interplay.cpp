#include "boss/boss_shot_interplay.h"

// TODO(owner: boss) the reflected damage and the splitting bullets; nothing until they land.
void boss_reflect_damage(double) {}
void barrage_split(int, int) {}
