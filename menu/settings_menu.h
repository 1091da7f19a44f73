// The settings menu (scene 40) and the general settings screen (scene 41).
#pragma once

void settings_menu();      // scene 40
void general_settings();   // scene 41

// The value option `column` of settings row `row` (0..5) stores.
int settings_option_value(int row, int column);
// The option of row `row` under the mouse at (x, y), -1 when none.
int settings_mouse_option(int row, int x);
// The row under the mouse at y, -1 when none.
int settings_mouse_row(int y);
