// PENDING: menu (mode menu and menu panels)
#pragma once                                              // PENDING: menu

void draw_menu_panel(int item);                           // PENDING: menu
void load_menu_images(int state);                         // PENDING: menu
