// Backgrounds of the action and scenario scenes, the menu backdrop, the notice
// line and the game's own mouse cursor.
#pragma once

void graph_back();         // the background of the current scene
void graph_back_eff();     // the drifting haze layer
void graph_back_strip();   // the foreground strip, 1.3 times as fast as the stage
void graph_menu_back();    // the menu backdrop, drawn by the loop in scenes above 2
// Shows one line for 200 frames; a text over 62 bytes is cut and gets "…".
void set_notice(const char* text, int colour);
void draw_notice();        // the notice line at the bottom of the screen
void draw_cursor();        // the game's own mouse cursor when mouse control is on
