// The gallery (scene 90): its menu of four sub-screens, and the still viewer,
// which also chooses the menus' backdrop.
#include <cstdio>

#include "menu/gallery_list.h"
#include "menu/list_cursor.h"
#include "menu/menu_images.h"
#include "menu/mode_menu.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// BACK is the row right after the last still, so it is a valid cursor position but not a valid
// index for the still tables.
constexpr int STILL_BACK = STILLS + 1;

// Indexed by the menu cursor, so the order must match the sub-screen numbers in gallery_menu():
// stills, episodes, short stories, music.
const char* const GALLERY_TEXT[4] = {
    "入手したグラフィックを観賞できる", "経験済みのフリータイムのエピソードを観賞できる",
    "入手したショートストーリーを観賞できる", "入手したミュージックを観賞できる",
};

// Illustrators of the six still groups: this game's own placeholder art.
const char* illustrators(int n) {
    if (n == 2 || n == 5) return "Quorveth美術班・一";
    if (n == 3 || n == 6 || n == 8 || n == 10) return "Quorveth美術班・二";
    if ((n >= 31 && n <= 34) || n == 36 || n == 37) return "Quorveth美術班・三";
    if (n == 35) return "Quorveth美術班・四";
    if (n >= 38 && n <= 44) return "Quorveth美術班・五";
    return "Quorveth美術班・六";
}

int gallery_prev_cursor = 0;
int still_prev_cursor = 1;

// Only a count of exactly 1 is a press; a key whose count has gone higher does not trigger again.
bool pressed(int count) { return count == 1; }

// The range test comes first because the cursor may stand on BACK, which has no entry in cg_open.
bool unlocked(int n) { return n >= 1 && n <= STILLS && progress.cg_open[n] == 1; }

void load_stills() {
    for (int n = 1; n <= STILLS; ++n) {
        delete_graphic(still_graph[n]);
        // These four pictures lie in the menu folder, all others in the still folder. Locked
        // stills are loaded too; only their display is held back.
        const bool title = n == 1 || n == 11 || n == 25 || n == 37;
        char path[96];
        std::snprintf(path, sizeof path, "etc/data/img/back/%s/%s.jpg", title ? "menu" : "still", gallery_still_name(n));
        still_graph[n] = load_graphic(path);
    }
    still_loaded = 1;
}

void close_viewer() {
    for (int n = 1; n <= STILLS; ++n) {
        delete_graphic(still_graph[n]);
        still_graph[n] = -1;
    }
    still_loaded = 0;
    // Hands control back to menu_frame(). Clearing still_loaded makes the next visit load the
    // pictures again, and alpha 0 lets the menu fade in.
    gallery_screen = -1;
    still_cursor = 1;
    menu_alpha = 0;
}

void backdrop_changed() {
    start_fade();
    load_thumbs();
}

void menu_frame() {
    // No fade-in while leaving: the fade-out from 255 takes its 9 frames.
    if (menu_alpha < 255 && gallery_leaving == 0) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(270, 132, menu_window_graph[0], 1);
    gallery_cursor_mark(270, 140 + 24 * gallery_cursor);
    if (gallery_leaving == 0) {
        if (pressed(CheckStatePad(key_config.up))) gallery_cursor = gallery_cursor == 0 ? 4 : gallery_cursor - 1;
        if (pressed(CheckStatePad(key_config.down))) gallery_cursor = gallery_cursor == 4 ? 0 : gallery_cursor + 1;
    }
    for (int i = 0; i < 4; ++i) draw_graphic(294, 140 + 24 * i, menu_scene_graph[i], 1);
    draw_graphic(294, 236, back_png_graph, 1);
    set_blend_mode(0, 0);
    if (gallery_leaving == 0) {
        const int shot = CheckStatePad(key_config.shot);
        if (shot == 1) {
            // A chosen sub-screen shares this alpha and fades in from 0. BACK sets it to 255 again
            // just below, for the fade-out.
            menu_alpha = 0;
            if (gallery_cursor >= 0 && gallery_cursor <= 3) {
                gallery_screen = gallery_cursor;
                se_request[21] = 1;
            } else if (gallery_cursor == 4) {
                gallery_leaving = 1;
                menu_alpha = 255;
            } else {
                print_debug_overlay("不明なメニューが選択されました\n");
            }
        } else if (shot == 0 && pressed(CheckStatePad(key_config.blade))) {
            se_request[22] = 1;
            gallery_leaving = 1;
        }
    }
    bool left = false;
    if (gallery_leaving == 1) {
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            gallery_leaving = 0;
            gallery_cursor = 0;
            // The cursor reset above is not a move by the player; this flag keeps it from sounding
            // like one.
            left = true;
        }
    }
    // The shot key may have opened a sub-screen earlier in this same frame, so the help text
    // checks for that again.
    if (gallery_screen == -1 && gallery_cursor >= 0 && gallery_cursor <= 3) {
        draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", GALLERY_TEXT[gallery_cursor]);
    }
    if (gallery_cursor != gallery_prev_cursor && !left) se_request[49] = 1;
    gallery_prev_cursor = gallery_cursor;
}

void still_list_keys() {
    list_cursor_step(still_cursor, CheckStatePad(key_config.up), -1, 1, STILL_BACK);
    list_cursor_step(still_cursor, CheckStatePad(key_config.down), 1, 1, STILL_BACK);
}

}  // namespace

void cg_viewer() {
    if (still_loaded == 0) {
        load_stills();
        // Starting with equal values keeps the move sound silent on the first frame.
        still_prev_cursor = still_cursor;
    }
    if (still_cursor < 1 || still_cursor > STILL_BACK) still_cursor = 1;
    const char* texts[STILL_BACK] = {};
    for (int n = 1; n <= STILLS; ++n) texts[n] = unlocked(n) ? still_title[n] : "？？？";
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(118, 56, menu_window_graph[1], 1);
    gallery_list(STILL_BACK, still_cursor, texts);
    draw_graphic(368, 144, menu_window_graph[2], 1);
    if (unlocked(still_cursor)) {
        set_blend_mode(0, 0);
        // Smooths the still while it is scaled to the 240 by 180 preview, then restores the
        // previous filter for whatever is drawn next.
        const int filter = get_draw_filter_mode();
        set_draw_filter_mode(1);
        draw_graphic_quad(376, 150, 616, 150, 616, 330, 376, 330, still_graph[still_cursor], 0);
        set_draw_filter_mode(filter);
    }
    set_blend_mode(0, 0);
    // Taken before the keys are handled, so the press that enlarges a still cannot also close it
    // in the same frame. While enlarged, the list cursor stands still and the picture is drawn
    // over the list.
    const bool full = still_full == 1;
    if (!full) still_list_keys();
    const unsigned white = static_cast<unsigned>(color_table[0]);
    if (still_cursor == progress.menu_back) {
        draw_text_format_font(20, 450, white, font_handle[0], "%s", "拡大：ショットキー　背景を初期設定に戻す：ボムキー");
    } else {
        draw_text_format_font(20, 450, white, font_handle[0], "%s", "拡大：ショットキー　背景にする：ボムキー");
        if (progress.gallery_value == 1) {
            draw_text_format_font(370, 450, white, font_handle[0], "%s", "オリジナル背景：サポートキー");
        }
    }
    if (unlocked(still_cursor)) {
        draw_text_format_font(20, 420, white, font_handle[1], "イラスト：%s", illustrators(still_cursor));
    }
    const int shot = CheckStatePad(key_config.shot);
    const int blade = CheckStatePad(key_config.blade);
    if (full) {
        draw_graphic(0, 0, still_graph[still_cursor], 0);
        if (still_cursor != 1 && still_cursor != 11) {
            draw_text_format_font(5, 466, white, font_handle[3], "%s", "この絵はQuorvethの仮の絵です。");
        }
        if (pressed(blade) || pressed(shot)) {
            still_full = 0;
            menu_alpha = 0;
        }
    } else if (pressed(shot)) {
        // On a locked still the shot key does nothing.
        if (still_cursor == STILL_BACK) {
            close_viewer();
        } else if (unlocked(still_cursor)) {
            start_fade();
            still_full = 1;
        }
    } else if (pressed(blade)) {
        se_request[22] = 1;
        close_viewer();
    } else if (pressed(CheckStatePad(key_config.bomb)) && still_cursor != STILL_BACK) {
        // The bomb key is a toggle: on the current backdrop it goes back to 0, on another unlocked
        // still it selects that one.
        if (still_cursor == progress.menu_back) {
            progress.menu_back = 0;
            backdrop_changed();
        } else if (unlocked(still_cursor)) {
            progress.menu_back = still_cursor;
            backdrop_changed();
        }
    } else if (pressed(CheckStatePad(key_config.support)) && progress.gallery_value == 1) {
        // Switches between -1 and 0, replacing a chosen still: from 5 the first press gives -1,
        // the next gives 0.
        progress.menu_back = progress.menu_back == -1 ? 0 : -1;
        backdrop_changed();
    }
    // close_viewer() puts the cursor back on 1; the screen test stops that jump from playing the
    // move sound.
    if (still_cursor != still_prev_cursor && gallery_screen != -1) se_request[49] = 1;
    still_prev_cursor = still_cursor;
}

void gallery_menu() {
    // Drawn before the dispatch so that the chosen screen lies on top. Exactly one screen runs per
    // frame, and -1 falls to the default, the menu itself.
    draw_menu_panel(7);
    switch (gallery_screen) {
    case 0: cg_viewer(); break;
    case 1: episode_viewer(); break;
    case 2: ss_menu(); break;
    case 3: music_room(); break;
    default: menu_frame(); break;
    }
}
