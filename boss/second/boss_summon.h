// Shared by the second-part bosses and Kcyan.
#pragma once

// With boss.summon 1 and no active enemy of pattern 46 left, boss.summon = 2.
void boss_summon_check();
