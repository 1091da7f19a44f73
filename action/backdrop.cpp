// Backdrop, notice line and cursor drawn by the main loop around every scene.
#include "action/backdrop.h"

void graph_menu_back() {
    // TODO(owner: action frame) the menu backdrop; nothing is drawn until it lands.
}

void draw_notice() {
    // TODO(owner: action frame) the notice line; nothing is drawn until it lands.
}

void draw_cursor() {
    // TODO(owner: action frame) the game's own cursor; nothing is drawn until it lands.
}
