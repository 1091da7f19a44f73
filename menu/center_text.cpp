// Centred help and menu lines.
#include "menu/center_text.h"

#include "platform/platform.h"
#include "stage/records.h"

void draw_center_text(int font_slot, const char* text, int colour, int y) {
    // Both values index arrays below, so one out of range draws nothing.
    if (font_slot < 0 || font_slot >= FONT_COUNT || colour < 0 || colour >= COLOR_COUNT) return;
    int font = font_handle[font_slot];
    int width = measure_text_format_font(font, "%s", text);
    if (width >= 500) {
        font = font_handle[3];
        width = measure_text_format_font(font, "%s", text);
    }
    draw_text_format_font(320 - width / 2, y, color_table[colour], font, "%s", text);
}
