// Sprite draws with and without the screen shake, numbers drawn with digit
// sprites, letters, and the player's two message lines.
#pragma once

#include <cstdint>

void draw_graph_shake(double x, double y, int graph, int transparent);
void draw_rota_graph_shake(double x, double y, double scale, double angle, int graph, int flip);
void draw_rota_graph(double x, double y, double scale, double angle, int graph);
void draw_quad_graph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     int graph);
void draw_quad_graph_shake(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           int graph);
void draw_part_graph_shake(double x, double y, int y0, int w, int h, int graph);

// Row of digit_graph for a pen step.
int digit_sheet_for_width(int width);
// Digits of a value (1 for 0..9); a negative value counts as 0.
int digit_count(int64_t value);

void draw_num(int64_t value, int x, int y, int width);
void draw_num_right(int64_t value, int x, int y, int width);
void draw_num_padded(int64_t value);
void draw_num_dot(int64_t fraction, int64_t whole, int y);
void draw_letters(const char* text, int x, int y);

void set_player_message(const char* text);
