// The status and equipment screen (scene 85): characters, categories and the
// four item grids.
#pragma once

#include <cstdint>

// The slots free for type-1 and type-2 weapons of character `chara`, never below 0.
int equip_type1_limit();
int equip_type2_limit();
// Decide on grid id g of the equipment weapons for `chara`: the slots change and
// the sound to request comes back (23 set, 24 removed, 0 none).
int equip_weapon_decide(int chara, int g);
// Decide on grid id g of the temporary weapons (0..4 entries, 5 bulk set, 6 bulk refill).
int equip_temp_decide(int g);
// Decide on option g.
int equip_option_decide(int g);
// Items in row `row` of category `category`'s grid, and its rows.
int equip_row_length(int category, int row);
int equip_grid_rows(int category);
// One frame's keys on a grid cursor, tested left, right, up, down (pad counts).
void equip_grid_move(int category, int32_t* row, int32_t* col, int left, int right, int up, int down);

void equip_menu();   // scene 85
