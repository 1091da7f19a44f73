// Stand-ins for drawing helpers built elsewhere; removed when those land.
#include "stage/pending_text.h"   // PENDING: built by DRAW

#include "action/records.h"       // PENDING: built by DRAW
#include "platform/constants.h"   // PENDING: built by DRAW
#include "platform/platform.h"    // PENDING: built by DRAW
#include "shell/records.h"        // PENDING: built by DRAW

void graph_flash() {                                                               // PENDING: built by DRAW
    if (flash.strength == 0) return;                                               // PENDING: built by DRAW
    const int c = flash.colour >= 0 && flash.colour < COLOR_COUNT ? flash.colour : 0;   // PENDING: built by DRAW
    set_blend_mode(2, flash.strength > 255 ? 255 : flash.strength);                // PENDING: built by DRAW
    draw_box(0, 0, SCREEN_W, SCREEN_H, color_table[c], 1);                         // PENDING: built by DRAW
    set_blend_mode(0, 0);                                                          // PENDING: built by DRAW
    flash.strength = static_cast<uint16_t>(flash.strength - 1);                    // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void shake_main() {                                                                // PENDING: built by DRAW
    if (shake.active != 1) return;                                                 // PENDING: built by DRAW
    const int a = shake.amplitude;                                                 // PENDING: built by DRAW
    const int r1 = random_int(10000);                                              // PENDING: built by DRAW
    const int r2 = random_int(10000);                                              // PENDING: built by DRAW
    shake.dx = static_cast<int>(r1 * (2.0 * a) / 10000 - a);                       // PENDING: built by DRAW
    shake.dy = static_cast<int>(r2 * (2.0 * a) / 10000 - a);                       // PENDING: built by DRAW
    if (++shake.count > shake.duration) shake.active = shake.dx = shake.dy = 0;    // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void graph_back() {                                                                // PENDING: built by DRAW
    set_draw_brightness(fade_bright, fade_bright, fade_bright);                    // PENDING: built by DRAW
    if (gl.back_num >= 0 && gl.back_num < SCENARIO_PICTURES) {                     // PENDING: built by DRAW
        draw_graphic(shake.dx, shake.dy, picture_graph[gl.back_num], 0);           // PENDING: built by DRAW
    }                                                                              // PENDING: built by DRAW
    set_draw_brightness(255, 255, 255);                                            // PENDING: built by DRAW
    if (fade_bright < 255) ++fade_bright;                                          // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void graph_back_eff() {}                                                           // PENDING: built by DRAW

void draw_center_text(int font_slot, const char* text, int colour, int y) {        // PENDING: built by DRAW
    if (font_slot < 0 || font_slot >= FONT_COUNT || colour < 0 || colour >= COLOR_COUNT) return;   // PENDING: built by DRAW
    int font = font_handle[font_slot];                                             // PENDING: built by DRAW
    int w = measure_text_format_font(font, "%s", text);                            // PENDING: built by DRAW
    if (w >= 500) {                                                                // PENDING: built by DRAW
        font = font_handle[3];                                                     // PENDING: built by DRAW
        w = measure_text_format_font(font, "%s", text);                            // PENDING: built by DRAW
    }                                                                              // PENDING: built by DRAW
    draw_text_format_font(320 - w / 2, y, color_table[colour], font, "%s", text);  // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void draw_num(int value, int x, int y, int width) {                                // PENDING: built by DRAW
    static const int SHEET_WIDTH[DIGIT_SHEETS] = {8, 11, 12, 15, 16, 24, 25};      // PENDING: built by DRAW
    int sheet = 4;                                                                 // PENDING: built by DRAW
    for (int i = 0; i < DIGIT_SHEETS; ++i) if (SHEET_WIDTH[i] == width) sheet = i; // PENDING: built by DRAW
    long long v = value < 0 ? 0 : value;                                           // PENDING: built by DRAW
    int digits = 1;                                                                // PENDING: built by DRAW
    for (long long p = 10; v >= p; p *= 10) ++digits;                              // PENDING: built by DRAW
    for (int d = digits - 1; d >= 0; --d, v /= 10) {                               // PENDING: built by DRAW
        draw_graphic(x + width * d, y, digit_graph[sheet][v % 10], 1);             // PENDING: built by DRAW
    }                                                                              // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void draw_letters(const char* text, int x, int y) {                                // PENDING: built by DRAW
    for (int j = 0; text[j] != '\0'; ++j) {                                        // PENDING: built by DRAW
        const unsigned char c = static_cast<unsigned char>(text[j]);               // PENDING: built by DRAW
        int h = 0;                                                                 // PENDING: built by DRAW
        if (c >= 'A' && c <= 'Z') h = letter_graph[LETTER_COUNT + (c - 'A')];      // PENDING: built by DRAW
        if (c >= 'a' && c <= 'z') h = letter_graph[c - 'a'];                       // PENDING: built by DRAW
        draw_graphic(x + 13 * j, y, h, 1);                                         // PENDING: built by DRAW
    }                                                                              // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW

void draw_graph_shake(double x, double y, int graph, int transparent) {            // PENDING: built by DRAW
    draw_graphic_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, graph, transparent);   // PENDING: built by DRAW
}                                                                                  // PENDING: built by DRAW
