// The settings: a four-item list like the title's, and the general settings,
// edited on working copies and written to the config only by
// "セーブして設定終了", which ends the game so that the next start applies them.
#include "menu/settings_menu.h"

#include <cstdio>

#include "action/records.h"
#include "menu/center_text.h"
#include "menu/records.h"
#include "menu/title_menu.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Draws the settings list and the general settings screen and acts on pad and mouse input.
// settings_menu turns the chosen item into a new gl.func_state. general_settings keeps its cursor,
// entry flag and edited values in general_settings_state between frames: the first frame loads the
// values, shot changes one of them, and the action row either copies all of them back to config or
// drops them. ROWS links each label to its options and Config field, so its order must agree with
// DESCRIPTION, VOLUME_ROW and the values read by draw_settings.
const char* const SETTINGS_ITEMS[4] = {"全体設定", "キーボード", "ジョイパッド", "BACK"};

// The pointer to member lets one loop load or save every row. Rows with two options leave
// options[2] null, so loops over options must stop at options_of(row).
struct SettingsRow {
    const char* label;
    const char* options[3];
    int32_t Config::*field;
};
const SettingsRow ROWS[SETTINGS_ROWS] = {
    {"スクリーンモード", {"ウィンドウモード", "フルスクリーンモード"}, &Config::screen_mode},
    {"マウスコントロール", {"使用する", "使用しない"}, &Config::mouse_mode},
    {"画素設定", {"32bit", "16bit"}, &Config::color_bit},
    {"システムキー", {"有効", "無効"}, &Config::sys_key_off},
    {"サクサクリトライ", {"OFF", "ON"}, &Config::quick_retry},
    {"音楽", {"通常モード", "控えめモード", "無音モード"}, &Config::volume},
};
// VOLUME_ROW is the index of the volume entry in ROWS, the one row with three options and 130 px
// columns. ACTION_ROW lies just past the last entry: it has save and back, but no Config field, so
// it must not index ROWS.
constexpr int VOLUME_ROW = 5;
constexpr int ACTION_ROW = 6;
// The volume field holds one of these values, not an option number. The entry check in
// general_settings spells out the same three, so a change here is needed there too.
constexpr int VOLUME_STEPS[3] = {0, -15, -25};

const char* const VOLUME_NOTE[2] = {"音量はゲームスタート後、", "GALLERY→MUSICから微調整できます。"};
// Indexed by row, column and text line, with the action row as row 6. Lines not filled in are null
// pointers, which draw_settings skips.
const char* const DESCRIPTION[7][3][3] = {
    {{"640×480のスクリーンでプレイします。"},
     {"画面を全てゲームに使用します。", "他のタスクはできなくなります。", "ゲームの終了方法を確認してください。"}},
    {{"マウスコントロールを使用します。"}, {"マウスコントロールを使用しません。"}},
    {{"32bitの画素を使用します。", "色が鮮やかになります。", "16bitより処理が重くなります。"},
     {"16bitの画素を使用します。", "色はやや劣化します。", "32bitより処理が軽くなります。"}},
    {{"ゲーム起動中に", "Windowsキー、Altキー、F10キーが有効になります。"},
     {"ゲーム起動中に", "Windowsキー、Altキー、F10キーが無効になります。"}},
    {{"スタートキー長押しによるリトライが無効になります。"}, {"スタートキー長押しによるリトライが有効になります。"}},
    {{"BGMや効果音を通常音量で流します。", VOLUME_NOTE[0], VOLUME_NOTE[1]},
     {"BGMや効果音を控えめ音量で流します。", VOLUME_NOTE[0], VOLUME_NOTE[1]},
     {"無音にします。", VOLUME_NOTE[0], VOLUME_NOTE[1]}},
    {{"設定を保存します。", "設定を反映させるために一旦、ゲームを終了します。"}, {"設定を変更せずに戻ります。"}},
};

bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }

int options_of(int row) { return row == VOLUME_ROW ? 3 : 2; }

// The inverse of settings_option_value for the volume row: -15 gives column 1, and a value not in
// the table gives column 0.
int volume_step(int value) {
    for (int k = 0; k < 3; ++k) {
        if (VOLUME_STEPS[k] == value) return k;
    }
    return 0;
}

// Each old handle is deleted before it is overwritten, so opening the keyboard screen repeatedly
// does not pile up pictures.
void load_keyboard_pictures() {
    for (int i = 0; i < KEYBOARD_PICTURES; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "etc/data/img/keyboard/key%d.png", i);
        delete_graphic(keyboard_pictures[i]);
        keyboard_pictures[i] = load_graphic(path);
    }
}

// Two highlights are drawn: the stored value of each row, and the cursor, which may rest on an
// option not yet chosen. The text comes last so that the boxes do not cover it.
void draw_settings() {
    const GeneralSettingsState& st = general_settings_state;
    const int font = font_handle[1];
    const unsigned white = static_cast<unsigned>(color_table[0]);
    draw_center_text(1, "設定", 0, 15);
    set_blend_mode(1, 158);
    draw_graphic_stretched(15, 50, 625, 272, bg_graph, 1);
    draw_box(15, 50, 215, 272, color_table[7], 1);
    draw_graphic_stretched(15, 322, 625, 475, bg_graph, 1);
    for (int row = 0; row < SETTINGS_ROWS; ++row) {
        if (row == VOLUME_ROW) {
            // The stored volume has to be turned back into a column first: -15 gives k = 1 and a
            // box from x 345 to 475. The other rows store the column itself, so 1 puts their box
            // at 415 to 615.
            const int k = volume_step(st.value[row]);
            draw_box(215 + 130 * k, 250, 345 + 130 * k, 272, color_table[5], 1);
        } else {
            const int y = 50 + 40 * row;
            draw_box(215 + 200 * st.value[row], y, 415 + 200 * st.value[row], y + 22, color_table[5], 1);
        }
    }
    set_blend_mode(1, 80);
    if (st.row == ACTION_ROW) {
        draw_box(215 + 200 * st.column, 290, 415 + 200 * st.column, 312, color_table[2], 1);
    } else if (st.row == VOLUME_ROW) {
        draw_box(215 + 130 * st.column, 250, 345 + 130 * st.column, 272, color_table[6], 1);
    } else {
        const int y = 50 + 40 * st.row;
        draw_box(215 + 200 * st.column, y, 415 + 200 * st.column, y + 22, color_table[6], 1);
    }
    set_blend_mode(0, 0);
    draw_text_format_font(30, 430, white, font, "%s", "ショットキーで決定(初期設定ではZキー)");
    if (st.row >= 0 && st.row <= ACTION_ROW && st.column >= 0 && st.column < 3) {
        for (int i = 0; i < 3; ++i) {
            const char* line = DESCRIPTION[st.row][st.column][i];
            if (line) draw_text_format_font(30, 330 + 30 * i, white, font, "%s", line);
        }
    }
    for (int row = 0; row < SETTINGS_ROWS; ++row) {
        const int y = 50 + 40 * row;
        draw_text_format_font(15, y, white, font, "%s", ROWS[row].label);
        for (int k = 0; k < options_of(row); ++k) {
            const int x = row == VOLUME_ROW ? 215 + 130 * k : 215 + 200 * k;
            draw_text_format_font(x, y, white, font, "%s", ROWS[row].options[k]);
        }
    }
    draw_text_format_font(215, 290, color_table[3], font, "%s", "セーブして設定終了");
    draw_text_format_font(415, 290, white, font, "%s", "変更せずに戻る");
}

}  // namespace

int settings_option_value(int row, int column) {
    if (row == VOLUME_ROW) return column >= 0 && column < 3 ? VOLUME_STEPS[column] : 0;
    return column;
}

// Each row answers to 24 pixels with a gap below: row 0 takes y 51 to 74, y 75 to 90 gives -1, and
// row 1 starts at 91. The action row takes 291 to 314.
int settings_mouse_row(int y) {
    for (int i = 0; i <= ACTION_ROW; ++i) {
        if (y > 50 + 40 * i && y < 75 + 40 * i) return i;
    }
    return -1;
}

// The ranges follow the drawn columns, 130 px apart for volume and 200 px for the rest, action row
// included. So x 400 is option 1 on the volume row but option 0 elsewhere.
int settings_mouse_option(int row, int x) {
    if (row == VOLUME_ROW) {
        if (x >= 216 && x <= 347) return 0;
        if (x >= 349 && x <= 480) return 1;
        if (x >= 482 && x <= 684) return 2;
        return -1;
    }
    if (x >= 216 && x <= 414) return 0;
    if (x >= 416 && x <= 614) return 1;
    return -1;
}

void settings_menu() {
    draw_title_list(settings_cursor, SETTINGS_ITEMS);
    if (pressed(&KeyConfig::shot)) {
        switch (settings_cursor) {
        case 0: gl.func_state = 41; break;
        case 1:
            load_keyboard_pictures();
            gl.func_state = 42;
            break;
        case 2: gl.func_state = 44; break;
        case 3: gl.func_state = 50; break;
        default: print_debug_overlay("不明なメニューが選択されました\n"); break;
        }
        // Resetting the cursor makes the list open on its first item next time.
        settings_cursor = 0;
        return;
    }
    // Cancel counts only while shot is up, so holding both keys does not leave the list.
    if (pressed(&KeyConfig::blade) && CheckStatePad(key_config.shot) == 0) {
        gl.func_state = 50;
        settings_cursor = 0;
    }
}

void general_settings() {
    GeneralSettingsState& st = general_settings_state;
    if (st.entered == 0) {
        // A volume between the steps, such as -7, has no column of its own and becomes 0 before
        // the values are loaded.
        if (config.volume != 0 && config.volume != -15 && config.volume != -25) config.volume = 0;
        for (int row = 0; row < SETTINGS_ROWS; ++row) st.value[row] = config.*ROWS[row].field;
        st.entered = 1;
    }
    if (pressed(&KeyConfig::up) && st.row >= 1) {
        --st.row;
        // Rows differ in their number of options. Without this reset, column 2 of the volume row
        // would carry over to a row whose last column is 1.
        st.column = 0;
    }
    if (pressed(&KeyConfig::down) && st.row < ACTION_ROW) {
        ++st.row;
        st.column = 0;
    }
    const int last = st.row == VOLUME_ROW ? 2 : 1;
    if (pressed(&KeyConfig::left) && st.column > 0) --st.column;
    if (pressed(&KeyConfig::right) && st.column < last) ++st.column;
    // A mouse_mode of 0 means the mouse is in use. This runs after the pad moves and before shot
    // is read, so an option under the mouse wins over the pad and is the one shot acts on.
    if (config.mouse_mode == 0) {
        const int row = settings_mouse_row(mouse.y);
        const int option = row < 0 ? -1 : settings_mouse_option(row, mouse.x);
        if (option >= 0) {
            st.row = row;
            st.column = option;
            cursor_hover = 1;
        }
    }
    if (pressed(&KeyConfig::shot)) {
        if (st.row >= 0 && st.row < SETTINGS_ROWS) {
            // The choice goes into the working value only; for volume, column 2 is stored as -25.
            st.value[st.row] = settings_option_value(st.row, st.column);
        } else if (st.row == ACTION_ROW && st.column == 1) {
            st.row = st.column = 0;
            // Clearing entered discards the edits, because the next visit loads the values from
            // config again.
            st.entered = 0;
            gl.func_state = 40;
        } else if (st.row == ACTION_ROW && st.column == 0) {
            for (int row = 0; row < SETTINGS_ROWS; ++row) config.*ROWS[row].field = st.value[row];
            // The game ends even when the file could not be written: save_config logs it.
            save_config();
            gl.quit = 1;
            st.entered = 0;
        }
    }
    // Drawn after the input, so a move or choice shows in the same frame.
    draw_settings();
}
