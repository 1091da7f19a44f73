// Names and description lines of the equipment screen's items, by category and grid id.
#pragma once

// A description line and when it shows.
enum ItemLineWhen : int { LINE_ALWAYS, LINE_HELD_ONLY, LINE_STRONG_ONLY };
struct ItemLine {
    const char* text;
    int when;
    int colour;   // color_table index
};
struct ItemText {
    const char* name;          // nullptr: no item at this id
    const char* strong_name;   // the strengthened name, nullptr = the same
    ItemLine lines[4];         // nullptr text ends
};

constexpr int EQUIP_GRID_IDS = 30;
// [category][grid id]; categories 2 and 3 have ids 0..6 and 0..8.
extern const ItemText equip_item_text[4][EQUIP_GRID_IDS];
// The category list's descriptions, up to two lines each.
extern const char* const equip_category_text[4][2];

// The lines shown for an item at level (1 held, 2 strengthened) into `out`; gives their number.
int item_lines(const ItemText& item, int level, const ItemLine* out[3]);
