// The training and hard-training selects (scenes 75 and 76): the course lists
// with their best scores and grades.
#pragma once

#include <cstdint>

constexpr int TRAINING_BOSS_ROWS = 20;

// The back entry of the level list of mode l (0 training, 1 hard): levels 1..b - 1 are listed.
int training_level_back(int l);
// Boss code indices of the boss courses of mode l, in order, into `rows`; gives their number.
int training_boss_list(int l, int32_t rows[TRAINING_BOSS_ROWS]);
// Entry shown on list row r (1..12) for cursor `cursor` of a list whose back entry is b.
int training_row_entry(int r, int cursor, int b);

void training_menu(int l);   // scene 75 (l 0) and 76 (l 1)
