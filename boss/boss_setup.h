// Boss set-up by mode, row, column and form, and the per-frame dispatch with
// the defeat. boss_main itself is declared in boss/boss.h.
#pragma once

void boss_init(int bosspattern, int form_index);
void boss_dispatch(int bosspattern);
