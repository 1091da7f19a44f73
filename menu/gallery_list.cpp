// The gallery's list window: eleven lines, BACK last, scrolling with the cursor.
#include "menu/gallery_list.h"

#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"

int gallery_list_row(int n, int c, int line) {
    if (line < 0 || line >= GALLERY_LIST_LINES) return 0;
    if (n <= GALLERY_LIST_LINES) {
        if (line == GALLERY_LIST_LINES - 1) return n;
        return line + 1 < n ? line + 1 : 0;
    }
    if (c == n) return n - 10 + line;
    if (c <= 10) return line + 1;
    // Holds the cursor on the tenth line: with c = 12 the window shows rows 3 to 13.
    return c - 9 + line;
}

void gallery_cursor_mark(int x, int y) {
    int mode = 0, param = 0;
    get_draw_blend_mode(&mode, &param);
    if (gl.frame % 40 > 37) set_blend_mode(1, 50);
    draw_graphic(x, y, triangle_graph, 1);
    set_blend_mode(mode, param);
}

void gallery_list(int n, int c, const char* const* texts) {
    const int y = c == n ? 304 : c > 9 ? 280 : 24 * c + 40;
    gallery_cursor_mark(118, y);
    for (int line = 0; line < GALLERY_LIST_LINES; ++line) {
        const int row = gallery_list_row(n, c, line);
        // BACK is tested first, so texts[n] is never read; cg_viewer()'s array ends before it.
        const char* text = row == n ? "BACK" : row > 0 && texts[row] != nullptr ? texts[row] : "？？？";
        draw_text_format_font(142, 68 + 24 * line, color_table[0], font_handle[0], "%s", text);
    }
}
