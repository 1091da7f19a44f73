// The mode menu (scene 60), its side panel, the panel of every sub-menu and
// the bottom strip with the mission number, the currencies and the rank.
#pragma once

constexpr int MODE_ITEMS = 10;

void mode_menu();
void draw_mode_panel();
// The side panel of a sub-menu; `item` is the mode item shown as current.
void draw_menu_panel(int item);
void draw_mission_no();
void draw_menu_strip();

// Item 2 (hard training) and item 5 (vuva) hide until they open.
bool mode_item_visible(int item);
// y of item `item` in the icon list (hidden items take no place).
int mode_item_y(int item);
// The cursor after one frame of the up and down counts of the pad.
int mode_cursor_step(int cursor, int up_count, int down_count);
