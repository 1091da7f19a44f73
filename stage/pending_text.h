// Stand-ins for drawing helpers built elsewhere; removed when those land.
#pragma once

void graph_flash();      // PENDING: built by DRAW
void shake_main();       // PENDING: built by DRAW
void graph_back();       // PENDING: built by DRAW
void graph_back_eff();   // PENDING: built by DRAW
void draw_center_text(int font_slot, const char* text, int colour, int y);   // PENDING: built by DRAW
void draw_num(int value, int x, int y, int width);                          // PENDING: built by DRAW
void draw_letters(const char* text, int x, int y);                          // PENDING: built by DRAW
void draw_graph_shake(double x, double y, int graph, int transparent);      // PENDING: built by DRAW
