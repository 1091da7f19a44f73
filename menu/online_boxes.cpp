/*
 * Opens a page of the online service in the browser, or logs once that no host is set, and draws a
 * prompt box before handing over to a modal text entry that fills the caller's buffer.
 */
#include "menu/online_boxes.h"

#include <string>

#include "online/http_request.h"
#include "platform/platform.h"
#include "stage/records.h"

void open_gate_page() {
    // Lasts for the whole run, so repeated attempts do not fill the log with the same line.
    static bool told = false;
    const std::string url = service_url("/zizeza/gate.php");
    if (!url.empty()) {
        open_url(url.c_str());
        return;
    }
    if (!told) print_debug_overlay("オンラインサービスのホストが設定されていないため、ページを開けません\n");
    told = true;
}

bool id_entry_box(int box_graph, const char* third_line, char* out, size_t size) {
    if (size < 10) return false;   // nine characters and the terminator
    set_blend_mode(0, 0);
    draw_graphic_stretched(118, 56, 630, 336, box_graph, 0);
    const unsigned white = static_cast<unsigned>(color_table[0]);
    draw_text_format_font(124, 64, white, font_handle[0], "%s", "キーボード入力し、確定時にEnterキーを押してください。");
    draw_text_format_font(124, 80, white, font_handle[0], "%s", "（キャンセル時はEscキーを押してください）");
    draw_text_format_font(124, 112, white, font_handle[0], "%s", third_line);
    // Clears old text before the entry starts; when the size check above refuses, `out` stays
    // untouched.
    out[0] = '\0';
    return input_text_modal(140, 128, 9, out, 1, 0) == 1;
}
