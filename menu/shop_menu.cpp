// The shop menu and its music tab. A preview plays a bought or unbought track
// for 360 frames, also while the window is inactive.
#include "menu/shop_menu.h"

#include "menu/music_title.h"
#include "menu/presents.h"
#include "menu/records.h"
#include "menu/special_shop.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Runs the shop's tab bar, the music list and the timed track preview, and supplies the list
// helpers the tabs share. Each frame shop_menu draws the tabs, advances or ends the preview,
// settles the tab from pad and then mouse, and calls that tab's function, which returns 1 when
// BACK is chosen. music_shop starts a preview by setting preview_timer to 1, and shop_menu counts
// it from there; 0 means that none is running. Cursors and tab live in shared records, so they
// last between frames.
constexpr int PREVIEW_FRAMES = 360;

// Undoes all that starting a preview did: track 31 plays again, running while inactive is switched
// off and the timer goes back to 0.
void stop_preview() {
    play_bgm(31, BGM_RESTART);
    set_run_when_inactive(0);
    preview_timer = 0;
}

// Tab under the mouse, -1 none.
int tab_at_mouse() {
    // The tabs have gaps between them, so x 465 to 473 gives -1 and leaves the current tab alone.
    if (mouse.y < 84 || mouse.y > 103) return -1;
    if (mouse.x >= 390 && mouse.x <= 464) return 0;
    if (mouse.x >= 474 && mouse.x <= 545) return 1;
    if (mouse.x >= 558 && mouse.x <= 609) return 2;
    return -1;
}

// Steps on the first frame of a press, pauses for counts 2 to 10, then steps on every frame from
// 11 on.
bool held_step(int count) { return count == 1 || count > 10; }

}  // namespace

bool shop_pressed(int index) { return CheckStatePad(index) == 1; }

// Faint for frames 38 and 39 of every 40. The blend mode is put back to 0 afterwards so that the
// text that follows is not faded.
void shop_triangle(int y) {
    const int frame = gl.frame % 40;
    if (frame >= 38) set_blend_mode(1, 50);
    draw_graphic(380, y, triangle_graph, 1);
    if (frame >= 38) set_blend_mode(0, 0);
}

void shop_text(int x, int y, int colour, const char* text) {
    draw_text_format_font(x, y, color_table[colour], font_handle[3], "%s", text);
}

// Only shows the message; the purchase code has to compare price and points itself.
void shop_short_of_mp(int price) {
    if (progress.material_point < price) {
        draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", "マテリアルポイントが不足しています");
    }
}

// Row numbers start at 1 and back is the last. With back = 4, up from 1 gives 4 and down from 4
// gives 1.
int shop_wrap_step(int cursor, int back) {
    if (shop_pressed(key_config.up)) cursor = cursor > 1 ? cursor - 1 : back;
    if (shop_pressed(key_config.down)) cursor = cursor < back ? cursor + 1 : 1;
    return cursor;
}

int music_shop_list(int tracks[], int max) {
    // Title 30 counts as heard from the first call on, though it still needs a music file to be
    // listed. The loop starts at 1, so title 0 is not offered.
    progress.bgm_heard[30] = 1;
    int n = 0;
    // The record holds titles 0..185; a title without a music file is never offered.
    for (int k = 1; k < TITLE_COUNT && n < max; ++k) {
        if (progress.bgm_heard[k] == 1 && bgm_file(k) != nullptr) tracks[n++] = k;
    }
    return n;
}

int music_shop() {
    int tracks[TITLE_COUNT];
    const int count = music_shop_list(tracks, TITLE_COUNT);
    const int back = count + 1;
    int& cursor = music_shop_cursor;
    // With nothing to list, back is 1 and the cursor can only rest there.
    if (cursor < 1 || cursor > back) cursor = back;

    // The mark moves 24 px per row, from 99 on row 1 to 243 on row 7, then stays at 267 while the
    // list scrolls beneath it. BACK has the ninth line, at 291.
    shop_triangle(cursor == back ? 291 : cursor <= 7 ? cursor * 24 + 75 : 267);
    int first = 1;   // list row of the top visible row
    // Nine rows fit, BACK included. With 20 tracks, cursor 12 gives first = 5, which puts row 12
    // on the eighth line beside the mark; on BACK, row 21, first is 13 and BACK falls on the
    // ninth.
    if (count > 8) {
        if (cursor == back) first = back - 8;
        else if (cursor >= 9) first = cursor - 7;
    }
    for (int i = 0; i < 9; ++i) {
        const int y = 104 + 24 * i;
        // A short list keeps BACK on the ninth row, "？？？" filling the rows between.
        const int row = count <= 8 ? (i == 8 ? back : i + 1) : first + i;
        // With 3 tracks, back is 4 and also turns up at i = 3. The test on i keeps that line as a
        // filler, so BACK shows once.
        if (row == back && (count > 8 || i == 8)) {
            shop_text(404, y, 0, "BACK");
        } else if (row > count) {
            shop_text(404, y, 0, "？？？");
        } else {
            const int track = tracks[row - 1];
            const char* title = music_title[track];
            shop_text(404, y, 0, title ? title : "？？？");
            if (!title) continue;
            if (progress.music_open[track] == 1) {
                shop_text(550, y, 3, "Sold out");
            } else {
                draw_text_format_font(550, y, color_table[0], font_handle[3], "%d MP", MUSIC_SHOP_PRICE);
            }
        }
    }

    const int up = CheckStatePad(key_config.up);
    const int down = CheckStatePad(key_config.down);
    // A held key stops at either end of the list; wrapping round takes a fresh press.
    if (held_step(up)) {
        if (cursor > 1) --cursor;
        else if (up == 1) cursor = back;
    }
    if (held_step(down)) {
        if (cursor < back) ++cursor;
        else if (down == 1) cursor = 1;
    }
    if (cursor != music_shop_cursor_prev) se_request[49] = 1;
    music_shop_cursor_prev = cursor;

    if (cursor != back) shop_short_of_mp(MUSIC_SHOP_PRICE);
    draw_text_format_font(20, 450, color_table[0], font_handle[0], "%s", "試聴：ボムキー");

    if (shop_pressed(key_config.shot)) {
        if (cursor == back) return 1;
        // BACK has already returned, so the cursor is within 1 to count and the index is valid.
        const int track = tracks[cursor - 1];
        // The music_open test keeps a track from being charged twice.
        if (progress.music_open[track] != 1 && progress.material_point >= MUSIC_SHOP_PRICE) {
            progress.music_open[track] = 1;
            progress.material_point -= MUSIC_SHOP_PRICE;
            se_request[39] = 1;
        }
    }
    if (shop_pressed(key_config.bomb) && cursor != back) {
        play_bgm(tracks[cursor - 1], BGM_RESTART);
        set_run_when_inactive(1);
        preview_timer = 1;
    }
    return 0;
}

void shop_menu() {
    const int tabs[3] = {menu_scene_graph[17], menu_scene_graph[18], menu_scene_graph[19]};
    for (int i = 0; i < 3; ++i) {
        set_blend_mode(1, i == shop_tab ? 255 : 130);
        draw_graphic(384 + 84 * i, 80, tabs[i], 1);
    }
    set_blend_mode(0, 0);

    // The timer starts at 1 and passes 360 on the 360th call after that, which ends the preview.
    if (preview_timer > 0 && ++preview_timer > PREVIEW_FRAMES) stop_preview();
    const bool left = shop_pressed(key_config.left), right = shop_pressed(key_config.right);
    const bool cancel = shop_pressed(key_config.blade);
    // Runs before the tab changes, so a pad press that leaves the music tab also ends its preview.
    if (preview_timer > 0 && (left || right || cancel)) stop_preview();

    if (left) shop_tab = shop_tab == 0 ? 2 : shop_tab - 1;
    if (right) shop_tab = shop_tab == 2 ? 0 : shop_tab + 1;
    if (config.mouse_mode == 0) {
        if (const int tab = tab_at_mouse(); tab >= 0) shop_tab = tab;
    }

    int chose_back = 0;
    if (shop_tab == 0) chose_back = music_shop();
    else if (shop_tab == 1) chose_back = present_shop();
    else chose_back = special_shop();

    if ((CheckStatePad(key_config.shot) == 0 && cancel) || chose_back == 1) {
        // BACK ends a preview as cancel does, so none plays on untimed.
        if (preview_timer > 0) stop_preview();
        se_request[22] = 1;
        lobby_screen = 1;
        shop_tab = 0;
        // Both tab values are reset together, so reopening the shop does not play the cursor
        // sound.
        shop_tab_prev = 0;
        return;
    }
    if (shop_tab != shop_tab_prev) se_request[49] = 1;
    shop_tab_prev = shop_tab;
}
