// PENDING: menu (mode menu and menu panels)
#include "menu/pending_s14result.h"                       // PENDING: menu

void draw_menu_panel(int item) { (void)item; }            // PENDING: menu
void load_menu_images(int state) { (void)state; }         // PENDING: menu
