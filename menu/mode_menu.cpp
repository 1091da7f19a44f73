// The hub of the game: ten items, each leading to its scene.
#include "menu/mode_menu.h"

#include <cmath>
#include <cstdint>

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "online/version_check.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Each frame mode_menu draws the panel, steps the shared mode_cursor, prints that item's
// description and, on a fresh shot press, puts the item's scene into gl.func_state.
// mode_item_visible governs both the layout and the cursor, so hidden rows are left out of the
// list and skipped by the keys alike. draw_menu_panel shows the same list beside a sub-menu, and
// its fade starts from the panel_fade that mode_menu keeps at zero.
bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }

// Each item's scene; 0 = the item decides for itself.
struct ModeItem {
    const char* description;
    int scene;
    // When set, this wins over `scene`, which is then not read. It runs only on the shot press, so
    // it may have side effects.
    int (*decide)();   // the scene to enter, or 60 to stay
};

// Serves items 1 and 2 alike, so mode_cursor must still hold the chosen item when this runs.
int open_training() {
    training_select_state.entered = 0;
    return mode_cursor == 1 ? 75 : 76;
}

// Needs both the id and the password; if either is empty it posts the notice and returns 60, which
// keeps the menu where it is.
int open_vuva() {
    if (progress.online_id[0] != '\0' && progress.online_pass[0] != '\0') return 87;
    set_notice("FREE TIMEのロビーで「オンライン登録」すると使えるようになります", 2);
    return 60;
}

// The row position is the item number used by mode_item_visible, menu_button_graph and
// open_training, so reordering rows means changing those too.
const ModeItem MODE_ITEM[MODE_ITEMS] = {
    {"任務：ストーリーモード", 70, nullptr},
    {"訓練：腕試し", 75, open_training},
    {"難関訓練：挑戦", 76, open_training},
    {"自由時間：軍内のいくつかの場所に行ける", 80, nullptr},
    {"ステータス：ステータスの確認や装備の変更", 85, nullptr},
    {"vuva：vuvaの確認や変更", 87, open_vuva},
    {"リプレイ：リプレイの再生やアップ/ダウンロード", 89, nullptr},
    {"ギャラリー", 90, nullptr},
    {"セーブ", 95, nullptr},
    {"ゲーム終了", 15, nullptr},
};

// The 72-frame pulse of the mission item while an ending mark stands.
int blink_strength(int amplitude) {
    // An amplitude of 125 swings between 1 and 251, and 50 between 76 and 176; above 126 the
    // result would drop below zero.
    return 126 + static_cast<int>(amplitude * std::sin(gl.frame * PI / 36));
}

void draw_icon(int x, int y, int handle) { draw_graphic(x, y, handle, 1); }

}  // namespace

bool mode_item_visible(int item) {
    if (item == 2 && progress.hard_training_open == 0) return false;
    if (item == 5 && progress.vuzuriv_open == 0) return false;
    return item >= 0 && item < MODE_ITEMS;
}

// Counts the visible items before this one: with item 2 hidden, item 3 sits at 48 + 32 * 2 = 112
// instead of 144. The item's own visibility is not tested.
int mode_item_y(int item) {
    int place = 0;
    for (int i = 0; i < item; ++i) {
        if (mode_item_visible(i)) ++place;
    }
    return 48 + 32 * place;
}

int mode_cursor_step(int cursor, int up_count, int down_count) {
    // Hidden items are never at the ends, so one extra step stays inside 0..9.
    if (up_count == 1 || up_count > 10) {
        if (cursor > 0) {
            --cursor;
            // One extra step is enough because items 2 and 5, which can hide, are not neighbours:
            // with 2 hidden, up from 3 lands on 1.
            if (!mode_item_visible(cursor)) --cursor;
        } else if (up_count == 1) {
            // Only a fresh press wraps round; a held key stops at the end of the list.
            cursor = MODE_ITEMS - 1;
        }
    }
    if (down_count == 1 || down_count > 10) {
        if (cursor < MODE_ITEMS - 1) {
            ++cursor;
            if (!mode_item_visible(cursor)) ++cursor;
        } else if (down_count == 1) {
            cursor = 0;
        }
    }
    return cursor;
}

void draw_mission_no() {
    const int stage = progress.mission_stage;
    const int route = progress.mission_route;
    const int year = route <= 2 ? 1 : 2;
    // Routes 1 and 2 keep their number, while 3 to 5 restart at 1: route 4 shows as year 2, route
    // 2.
    const int shown = route < 3 ? route : route - 2;
    constexpr int y = 369;
    // Must come before the two-digit test, which 21 would also pass. This stage is written as 20
    // with a fixed 3 in the year's place, so route 4 gives (20, 3, 2).
    if (stage == 21) {
        draw_graphic(17, y, paren_open_graph, 1);
        draw_num(2, 23, y, 15);
        draw_num(0, 38, y, 15);
        draw_graphic(52, y, comma_graph, 1);
        draw_num(3, 58, y, 15);
        draw_graphic(72, y, comma_graph, 1);
        draw_num(shown, 78, y, 15);
        draw_graphic(90, y, paren_close_graph, 1);
    } else if (stage >= 10) {
        draw_graphic(17, y, paren_open_graph, 1);
        draw_num(stage, 23, y, 15);
        draw_graphic(52, y, comma_graph, 1);
        draw_num(year, 58, y, 15);
        draw_graphic(72, y, comma_graph, 1);
        draw_num(shown, 78, y, 15);
        draw_graphic(90, y, paren_close_graph, 1);
    } else {
        draw_graphic(25, y, paren_open_graph, 1);
        draw_num(stage, 31, y, 15);
        draw_graphic(45, y, comma_graph, 1);
        draw_num(year, 51, y, 15);
        draw_graphic(65, y, comma_graph, 1);
        draw_num(shown, 71, y, 15);
        draw_graphic(83, y, paren_close_graph, 1);
    }
}

void draw_menu_strip() {
    draw_mission_no();
    draw_graphic(108, 373, active_point_graph, 1);
    draw_num(progress.active_point, 198, 369, 15);
    draw_num(progress.material_point, 322, 369, 15);
    // Drawing the strip also changes progress: stage 0 becomes 1 here, after draw_mission_no has
    // already used the old value.
    if (progress.mission_stage == 0) progress.mission_stage = 1;
    draw_num(progress.rank, progress.rank > 9 ? 458 : 460, 369, 15);
    draw_num(progress.rank_count, 508, 374, 11);
    draw_graphic(546, 365, rank_graph, 1);
}

void draw_mode_panel() {
    if (version_asked == 0) {
        // Set before the option is tested, so turning the option on later does not start a request
        // while this flag stands.
        version_asked = 1;
        if (progress.option[8] == 1) get_version();
    }
    for (int i = 0; i < MODE_ITEMS; ++i) {
        if (!mode_item_visible(i)) continue;
        draw_icon(12, mode_item_y(i), menu_button_graph[i][i == mode_cursor ? 1 : 0]);
    }
    if (progress.ending_mark != 0) {
        const bool current = mode_cursor == 0;
        // The pulse is a second copy of the icon laid over the normal one, weaker when the cursor
        // is on it.
        set_blend_mode(2, blink_strength(current ? 50 : 125));
        draw_icon(12, 48, menu_button_graph[0][current ? 1 : 0]);
        set_blend_mode(0, 0);
    }
    draw_menu_strip();
}

void draw_menu_panel(int item) {
    // From 0 this reaches 255 in 17 calls.
    if (panel_fade < 255) panel_fade += 15;
    for (int i = 0; i < MODE_ITEMS; ++i) {
        // The current item is drawn twice: fading in at the top as a heading, and dimmed in its
        // own row.
        if (i == item) {
            set_blend_mode(1, panel_fade);
            draw_icon(12, 16, menu_button_graph[i][1]);
            set_blend_mode(1, 100);
            draw_icon(12, mode_item_y(i), menu_button_graph[i][0]);
            set_blend_mode(0, 0);
        } else if (mode_item_visible(i)) {
            draw_icon(12, mode_item_y(i), menu_button_graph[i][0]);
        }
    }
    if (progress.ending_mark != 0) {
        if (item == 0) {
            set_blend_mode(2, blink_strength(50));
            draw_icon(12, 16, menu_button_graph[0][1]);
        } else {
            set_blend_mode(2, blink_strength(125));
            draw_icon(12, 48, menu_button_graph[0][0]);
        }
        set_blend_mode(0, 0);
    }
    draw_menu_strip();
}

void mode_menu() {
    // Reset on every frame here so that the next sub-menu fades in from nothing; music_room, for
    // one, raises menu_alpha.
    menu_alpha = 0;
    panel_fade = 0;
    draw_mode_panel();
    mode_cursor = mode_cursor_step(mode_cursor, CheckStatePad(key_config.up), CheckStatePad(key_config.down));
    if (mode_cursor != mode_cursor_prev) se_request[49] = 1;
    mode_cursor_prev = mode_cursor;
    if (mode_cursor < 0 || mode_cursor >= MODE_ITEMS) {
        print_debug_overlay("不明なメニューが選択されました\n");
        // Both are reset together so that the jump to item 0 requests no move sound on the next
        // frame.
        mode_cursor = mode_cursor_prev = 0;
        return;
    }
    const ModeItem& row = MODE_ITEM[mode_cursor];
    draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", row.description);
    if (!pressed(&KeyConfig::shot)) return;
    const int scene = row.decide ? row.decide() : row.scene;
    se_request[21] = 1;
    gl.func_state = scene;
    // 60 is this menu's own scene, so its images are left alone when the item refuses to open.
    if (scene != 60) load_menu_images(scene);
}
