// Drawing primitives: every shake-aware draw adds the shake's integer offsets
// after the coordinates were rounded to single precision.
#include "action/draw_prims.h"

#include "action/records.h"
#include "platform/platform.h"
#include "player/records.h"

#include <cstring>

// Places sprites at positions rounded to single precision, and builds numbers and text out of one
// sprite per character. The shake variants add the shared shake offsets, while the plain ones
// ignore them. The number draws count the digits first, pick a sheet row by pen step, and then
// work from the last digit leftward, so callers differ only in where that last digit lands.
// Storing a player message draws nothing; it fills a line and its timer.
void draw_graph_shake(double x, double y, int graph, int transparent) {
    draw_graphic_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, graph, transparent);
}

void draw_rota_graph_shake(double x, double y, double scale, double angle, int graph, int flip) {
    draw_graphic_rotated_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, scale, angle, graph, 1,
                           flip);
}

void draw_rota_graph(double x, double y, double scale, double angle, int graph) {
    draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), scale, angle, graph, 1, 0);
}

void draw_quad_graph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     int graph) {
    draw_graphic_quad_f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                        static_cast<float>(y2), static_cast<float>(x3), static_cast<float>(y3),
                        static_cast<float>(x4), static_cast<float>(y4), graph, 1);
}

void draw_quad_graph_shake(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           int graph) {
    // All four corners get the same offset, so a shaken quad moves without changing shape.
    const float dx = static_cast<float>(shake.dx), dy = static_cast<float>(shake.dy);
    draw_graphic_quad_f(static_cast<float>(x1) + dx, static_cast<float>(y1) + dy, static_cast<float>(x2) + dx,
                        static_cast<float>(y2) + dy, static_cast<float>(x3) + dx, static_cast<float>(y3) + dy,
                        static_cast<float>(x4) + dx, static_cast<float>(y4) + dy, graph, 1);
}

void draw_part_graph_shake(double x, double y, int y0, int w, int h, int graph) {
    draw_graphic_part_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, 0, y0, w, h, graph, 1);
}

int digit_sheet_for_width(int width) {
    // The first row of matching width wins; an unlisted width falls back to the default row, so
    // callers need no error check.
    for (int k = 0; k < DIGIT_SHEETS; ++k) {
        if (digit_sheet[k].width == width) return k;
    }
    return DIGIT_SHEET_DEFAULT;
}

int digit_count(int64_t value) {
    // 64-bit, so values from replay files never overflow the power of ten.
    if (value < 0) value = 0;
    int steps = 0;
    // For 345 the powers 10 and 100 pass and 1000 stops the loop, so steps is 2 and the result 3.
    for (int64_t p = 10; value >= p; p *= 10) {
        ++steps;
        // Multiplying once more would overflow a signed 64-bit value. A 19-digit number leaves
        // here at p = 10^18 with 18 steps.
        if (p > INT64_MAX / 10) break;
    }
    return steps + 1;
}

namespace {
// The d digits of v, last digit at x_last, each earlier one `step` px further left.
void draw_digits_from_right(int64_t v, int d, int x_last, int y, int step, int sheet) {
    // Same clamp as digit_count, so -5 draws a single 0 and the digit index is never negative.
    if (v < 0) v = 0;
    int x = x_last;
    for (int k = 0; k < d; ++k) {
        draw_graphic(x, y, digit_graph[sheet][v % 10], 1);
        v /= 10;
        x -= step;
    }
}
}  // namespace

void draw_num(int64_t value, int x, int y, int width) {
    // x is the first digit's place: 345 at x 100 and width 12 puts the 5 at 124 and the 3 at 100.
    const int d = digit_count(value);
    draw_digits_from_right(value, d, x + width * (d - 1), y, width, digit_sheet_for_width(width));
}

void draw_num_right(int64_t value, int x, int y, int width) {
    // x is the right edge, so the last digit starts one width before it.
    const int d = digit_count(value);
    draw_digits_from_right(value, d, x - width, y, width, digit_sheet_for_width(width));
}

void draw_num_padded(int64_t value) {
    const int d = digit_count(value);
    const int sheet = digit_sheet_for_width(15);
    draw_digits_from_right(value, d, 494, 157, 15, sheet);
    // Zeros continue leftward up to seven places: 42 fills 494 and 479, then zeros run from 464 to
    // 404. Seven or more digits get none.
    for (int k = d; k < 7; ++k) draw_graphic(494 - 15 * k, 157, digit_graph[sheet][0], 1);
}

void draw_num_dot(int64_t fraction, int64_t whole, int y) {
    const int sheet = digit_sheet_for_width(12);
    const int dw = digit_count(whole);
    draw_digits_from_right(whole, dw, 320 + 12 * (dw - 1), y, 12, sheet);
    // With whole 12 the digits stand at 320 and 332, the dot at 344 and the fraction from 356. The
    // fraction is a plain integer, so 5 shows as .5.
    const int dot_x = 320 + 12 * dw;
    draw_graphic(dot_x, y, digit_dot_graph, 1);
    const int df = digit_count(fraction);
    draw_digits_from_right(fraction, df, dot_x + 12 + 12 * (df - 1), y, 12, sheet);
}

void draw_letters(const char* text, int x, int y) {
    for (int j = 0; text[j] != '\0'; ++j) {
        const char c = text[j];
        int graph = -1;
        // Capitals sit in the second half of letter_graph. Other characters keep -1 and leave a 13
        // px gap.
        if (c >= 'A' && c <= 'Z') graph = letter_graph[LETTER_COUNT + (c - 'A')];
        if (c >= 'a' && c <= 'z') graph = letter_graph[c - 'a'];
        if (graph != -1) draw_graphic(x + 13 * j, y, graph, 1);
    }
}

void set_player_message(const char* text) {
    // The second line is used only while the first still shows and the second is free; otherwise
    // the first is overwritten.
    const int line = (player.msg_time[0] > 0 && player.msg_time[1] == 0) ? 1 : 0;
    std::strncpy(player.msg[line], text, PLAYER_MSG_BYTES - 1);
    // strncpy adds no terminator when the text fills the limit.
    player.msg[line][PLAYER_MSG_BYTES - 1] = '\0';
    player.msg_time[line] = 200;
}
