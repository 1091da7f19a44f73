// The music room: the bought titles, played on the shot key, and the music
// volume in fine steps with its gauge. The game keeps running in the background
// while the room is open, so the music can be listened to from another window.
#include <cstdint>

#include "menu/music_title.h"
#include "menu/gallery_list.h"
#include "menu/list_cursor.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Lists the titles whose music_open flag is 1 as rows counted from 1, followed by one last row
// that closes the room. Each frame music_room rebuilds the rows, moves the cursor, adjusts the
// volume and then acts on shot or blade. music_room_open marks the first frame, which turns on
// running while inactive; close_room undoes that, so leaving has to go through it. prev_cursor
// holds last frame's row for the move sound.
int prev_cursor = 1;

// Steps on the first frame of a press, then on every fourth from 12: 12, 16, 20.
bool moves_slow(int count) { return count == 1 || (count > 10 && count % 4 == 0); }

void close_room() {
    music_room_open = 0;
    // Leaving 3 here also keeps the cursor reset below from requesting a move sound at the end of
    // music_room.
    gallery_screen = -1;
    music_cursor = 1;
    menu_alpha = 0;
    set_run_when_inactive(0);
}

void draw_gauge() {
    draw_box(516, 463, 616, 465, make_color(170, 50, 50), 1);
    // Draws volume + 25 bars, two pixels apart: none at -25, 25 at 0 and 50 at 25, which fills the
    // 100-pixel base.
    for (int m = 0; m <= config.volume + 24; ++m) {
        draw_quad(516 + 2 * m, 463, 517 + 2 * m, 463, 517 + 2 * m, 462 - m / 2, 516 + 2 * m, 462 - m / 2,
                  make_color(220 - m, 100 - m, 100 - m), 1);
    }
}

}  // namespace

int music_room_rows(int titles[200]) {
    int n = 0;
    for (int t = 1; t <= 199; ++t) {
        if (progress.music_open[t] == 1) titles[n++] = t;
    }
    return n;
}

const char* music_composer(int n) {
    const bool first = n == 9 || n == 13 || n == 14 || n == 32 || n == 33 || n == 35 || n == 55 || n == 60 || n >= 100;
    return first ? "Quorveth音楽班・一" : "Quorveth音楽班・二";
}

void music_room() {
    progress.bgm_heard[30] = 1;
    int titles[200];
    const int rows = music_room_rows(titles);
    const int n = rows + 1;
    // Slot 0 is unused and the closing row's slot stays null. With at most 199 titles that row is
    // 200, the last index.
    const char* texts[201] = {};
    for (int r = 1; r <= rows; ++r) texts[r] = music_title_text(titles[r - 1]);
    if (music_room_open == 0) {
        set_run_when_inactive(1);
        music_room_open = 1;
        prev_cursor = music_cursor;
    }
    // Keeps titles[music_cursor - 1] within the filled rows; with no open titles only the closing
    // row remains.
    if (music_cursor < 1 || music_cursor > n) music_cursor = 1;

    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(118, 56, menu_window_graph[1], 1);
    gallery_list(n, music_cursor, texts);
    set_blend_mode(0, 0);

    const int up = CheckStatePad(key_config.up);
    const int down = CheckStatePad(key_config.down);
    list_cursor_step(music_cursor, up, -1, 1, n);
    // When down moved the cursor, left and right wait for the next frame.
    if (!list_cursor_step(music_cursor, down, 1, 1, n)) {
        const int left = CheckStatePad(key_config.left);
        const int right = CheckStatePad(key_config.right);
        // Left is tested first, so when both keys are due on one frame right is ignored, even at
        // the lower limit.
        if (moves_slow(left)) {
            if (config.volume > -25) {
                config.volume -= 1;
                apply_volume();
            }
        } else if (moves_slow(right) && config.volume < 25) {
            config.volume += 1;
            apply_volume();
        }
    }
    const unsigned white = static_cast<unsigned>(color_table[0]);
    draw_text_format_font(20, 450, white, font_handle[0], "%s", "再生：ショットキー");
    // The closing row has no entry in titles, so no composer is looked up for it.
    if (music_cursor < n) {
        draw_text_format_font(20, 420, white, font_handle[1], "サウンド：%s", music_composer(titles[music_cursor - 1]));
    }
    draw_gauge();

    if (CheckStatePad(key_config.shot) == 1) {
        if (music_cursor == n) {
            close_room();
        } else {
            play_bgm(titles[music_cursor - 1], BGM_RESTART);
        }
    } else if (CheckStatePad(key_config.blade) == 1) {
        se_request[22] = 1;
        close_room();
    }
    if (music_cursor != prev_cursor && gallery_screen == 3) se_request[49] = 1;
    prev_cursor = music_cursor;
}
