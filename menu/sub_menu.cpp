/*
 * Draws and steers a small window menu whose cursor and closing flag belong to the caller and are
 * passed by reference. sub_menu_window returns a choice or raises the flag, after which it ignores
 * the keys; sub_menu_closing then fades the window through the shared menu_alpha and changes the
 * scene.
 */
#include "menu/sub_menu.h"

#include "menu/gallery_list.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

int sub_menu_window(int32_t& cursor, int32_t& closing, int items, int top) {
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(270, top, menu_window_graph[0], 1);
    const int y0 = top + 8;
    gallery_cursor_mark(270, y0 + 24 * cursor);
    if (closing == 0) {
        if (CheckStatePad(key_config.up) == 1) cursor = cursor == 0 ? items : cursor - 1;
        if (CheckStatePad(key_config.down) == 1) cursor = cursor == items ? 0 : cursor + 1;
    }
    for (int i = 0; i < items; ++i) draw_graphic(294, y0 + 24 * i, menu_scene_graph[i], 1);
    draw_graphic(294, y0 + 24 * items, back_png_graph, 1);
    set_blend_mode(0, 0);
    if (closing != 0) return -1;
    const int shot = CheckStatePad(key_config.shot);
    if (shot == 1) {
        menu_alpha = 0;
        if (cursor >= 0 && cursor < items) return cursor;
        if (cursor == items) {
            closing = 1;
            menu_alpha = 255;
        } else {
            print_debug_overlay("不明なメニューが選択されました\n");
        }
    } else if (shot == 0 && CheckStatePad(key_config.blade) == 1) {
        se_request[22] = 1;
        closing = 1;
    }
    return -1;
}

void sub_menu_closing(int32_t& closing, int32_t& cursor) {
    if (closing != 1) return;
    // sub_menu_window still adds 15 a frame below 255, so with both called each frame the window
    // fades by 15 net after the first step.
    menu_alpha -= 30;
    if (menu_alpha < 0) {
        gl.func_state = 60;
        closing = 0;
        cursor = 0;
    }
}
