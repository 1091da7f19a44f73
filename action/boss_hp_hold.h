// Boss HP holds of story fights.
#pragma once

void boss_hp_hold();
