#pragma once

void graph_menu_back();   // the menu backdrop, drawn by the loop in scenes above 2
void draw_notice();       // the notice line at the bottom of the screen
void draw_cursor();       // the game's own mouse cursor when mouse control is on
