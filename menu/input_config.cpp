// The input screens: each assigns its entries in turn, refuses what is
// already taken, steps back with F8, leaves unsaved with F9 and saves with
// the newly chosen shot key or button. The replay words are logical buttons,
// so nothing here changes how a recorded run plays back.
#include "menu/input_config.h"

#include <cstdio>

#include "menu/center_text.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Indices into color_table; colour() looks the value up at the moment of drawing.
constexpr int WHITE = 0, RED = 2, YELLOW = 5, CYAN = 6;
constexpr int KEY_TYPE_ROWS = 7;   // five layouts, the free one, save and leave

// The free keyboard screen's entries and the action each one sets.
const char* const FREE_KEY_NAMES[FREE_KEY_ENTRIES] = {
    "上", "下", "左", "右", "ショット・決定", "ブレイド・キャンセル", "ボム", "サポート", "向き固定", "低速", "スタート",
};
constexpr int FREE_KEY_ACTION[FREE_KEY_ENTRIES] = {
    ACT_UP, ACT_DOWN, ACT_LEFT, ACT_RIGHT, ACT_SHOT, ACT_BLADE, ACT_BOMB, ACT_SUPPORT, ACT_LOCK, ACT_SLOW, ACT_START,
};
// Index of the shot entry in the two tables above. It has to follow them if they are reordered,
// because the press that saves is tested against this entry.
constexpr int FREE_SHOT = 4;

const char* const PAD_KEY_NAMES[PAD_KEY_ENTRIES] = {
    "ショット・決定", "ブレイド・キャンセル", "ボム", "サポート", "向き固定", "低速", "スタート",
};
// Shares its order with PAD_KEY_NAMES and PAD_CONFIG_FIELD. Entry 0 has to stay the shot button,
// since joypad_screen waits for a press of pad_key_work[0] before it saves.
int32_t KeyConfig::* const PAD_KEY_FIELD[PAD_KEY_ENTRIES] = {
    &KeyConfig::shot, &KeyConfig::blade, &KeyConfig::bomb,
    &KeyConfig::support, &KeyConfig::lock, &KeyConfig::slow, &KeyConfig::start,
};
int32_t Config::* const PAD_CONFIG_FIELD[PAD_KEY_ENTRIES] = {
    &Config::pad_shot, &Config::pad_blade, &Config::pad_bomb, &Config::pad_support,
    &Config::pad_lock, &Config::pad_slow, &Config::pad_start,
};

// F8 and F9 steer these screens themselves, so an action on either would clash with stepping back
// or leaving.
constexpr int NOT_ASSIGNABLE[] = {
    KEY_ESCAPE, KEY_CAPSLOCK, KEY_F8, KEY_F9, KEY_F10, KEY_NUMLOCK, KEY_KANA, KEY_KANJI,
    KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_LWIN,
};

bool assignable(int code) {
    for (int c : NOT_ASSIGNABLE) {
        if (c == code) return false;
    }
    return true;
}

unsigned colour(int c) { return static_cast<unsigned>(color_table[c]); }

void text(int x, int y, int c, const char* s) { draw_text_format_font(x, y, colour(c), font_handle[1], "%s", s); }

// A window: the menu window image stretched over the rectangle, at alpha 158.
void window(int x1, int y1, int x2, int y2) {
    set_blend_mode(1, 158);
    draw_graphic_stretched(x1, y1, x2, y2, bg_graph, 1);
    set_blend_mode(0, 0);
}

void shaded_box(int x1, int y1, int x2, int y2, int c) {
    set_blend_mode(1, 80);
    draw_box(x1, y1, x2, y2, colour(c), 1);
    set_blend_mode(0, 0);
}

// Leaving a keyboard screen: its pictures go and the pause picture follows the layout.
void leave_keyboard_screen() {
    // config.key_type must be final before this runs, because it picks the picture to reload: type
    // 5 loads key5.png. The -1 keeps a deleted handle from being used again.
    for (int& h : keyboard_pictures) {
        delete_graphic(h);
        h = -1;
    }
    delete_graphic(key_graph);
    char path[64];
    std::snprintf(path, sizeof path, "etc/data/img/keyboard/key%d.png", static_cast<int>(config.key_type));
    key_graph = load_graphic(path);
    gl.func_state = 40;
}

void sync_free_keys() {
    // Entry 4, for example, takes free_key_active[ACT_SHOT]. F9 calls this too, so that the
    // unsaved choices are overwritten with the layout in force.
    for (int i = 0; i < FREE_KEY_ENTRIES; ++i) free_key_work[i] = free_key_active[FREE_KEY_ACTION[i]];
    free_key_synced = 1;
}

void sync_pad_keys() {
    for (int i = 0; i < PAD_KEY_ENTRIES; ++i) pad_key_work[i] = key_config.*PAD_KEY_FIELD[i];
    pad_key_synced = 1;
}

bool any_assignable_key_down() {
    for (int code = 0; code < KEY_CODES; ++code) {
        if (key_count[code] > 0 && assignable(code)) return true;
    }
    return false;
}

// The directions come first: steps 0..3 compare with the earlier directions,
// later steps with every earlier entry, directions included.
bool free_key_taken(int code, int step) {
    // Entries from step onward still hold codes from the earlier layout and must not block a key,
    // hence i < step. An entry reopened with F8 drops out of the comparison in the same way.
    for (int i = 0; i < step; ++i) {
        if (free_key_work[i] == code) return true;
    }
    return false;
}

void draw_step_box(int step, int last, int save_y1, int save_y2) {
    // Rows are 20 px apart, so step 3 gives a box from 110 to 128. Once step equals last, the box
    // moves to the save row.
    if (step < last) shaded_box(350, 50 + 20 * step, 515, 68 + 20 * step, CYAN);
    else shaded_box(350, save_y1, 515, save_y2, CYAN);
}

}  // namespace

int pressed_pad_button() {
    for (int i = 0; i < PAD_BUTTONS; ++i) {
        // A counter of 1 is the first frame of a press, so a held button is reported once.
        if (pad[i] != 1) continue;
        if (i >= 4) {
            for (int code = 0; code < KEY_CODES; ++code) {
                if (key_count[code] > 0) return 0;
            }
        }
        return i;
    }
    return 0;
}

int read_free_key() {
    for (int code = 0; code < KEY_CODES; ++code) {
        // The first held code decides alone: if it may not be assigned, the result is -1 even when
        // a higher, assignable key is also down.
        if (key_count[code] > 0) return assignable(code) ? code : -1;
    }
    return -1;
}

void keyboard_type_screen() {
    if (key_type_cursor < 0 || key_type_cursor >= KEY_TYPE_ROWS) key_type_cursor = 0;
    if (CheckStatePad(key_config.up) == 1 && key_type_cursor > 0) key_type_cursor -= 1;
    if (CheckStatePad(key_config.down) == 1 && key_type_cursor < KEY_TYPE_ROWS - 1) key_type_cursor += 1;

    draw_center_text(1, "キーボードコンフィグ", WHITE, 15);
    const int current = config.key_type;
    draw_box(15, 50 + 20 * current, 160, 70 + 20 * current, colour(YELLOW), 0);
    shaded_box(15, 50 + 20 * key_type_cursor, 160, 70 + 20 * key_type_cursor, RED);
    static const char* const ROWS[6] = {"タイプ1", "タイプ2", "タイプ3", "タイプ4", "タイプ5", "自由設定"};
    for (int i = 0; i < 6; ++i) text(50, 50 + 20 * i, WHITE, ROWS[i]);
    text(15, 170, WHITE, "セーブして終了");
    window(165, 50, 622, 220);
    if (key_type_cursor == 0) text(172, 60, WHITE, "初期設定");
    if (key_type_cursor == 5) text(172, 60, WHITE, "自由に設定(上級者向け)");
    text(172, 135, RED, "Esc：一時停止　シナリオ内ログ確認");
    text(172, 175, YELLOW, "マウス使用時は左クリックでショット");
    text(172, 195, YELLOW, "右クリックでブレイド");
    // The save row has no picture of its own and shows the layout in force instead.
    const int picture = key_type_cursor == 6 ? current : key_type_cursor;
    if (picture >= 0 && picture < KEYBOARD_PICTURES) draw_graphic(16, 250, keyboard_pictures[picture], 1);

    if (CheckStatePad(key_config.shot) != 1) return;
    switch (key_type_cursor) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        config.key_type = key_type_cursor;   // in effect from the next frame's keys
        break;
    case 5:
        key_type_cursor = 0;
        gl.func_state = 43;
        break;
    case 6:
        // Choosing a layout above changes it in memory; it is this row that writes it out.
        save_config();
        key_type_cursor = 0;
        leave_keyboard_screen();
        break;
    default:
        print_debug_overlay("不明なメニューが選択されました\n");
        break;
    }
}

void free_keyboard_screen() {
    if (free_key_synced == 0) sync_free_keys();
    // The step runs from 0 to FREE_KEY_ENTRIES inclusive. The top value means that all entries are
    // set and the screen is waiting for the save press.
    if (free_key_step < 0 || free_key_step > FREE_KEY_ENTRIES) free_key_step = 0;
    draw_center_text(1, "キーボードフリーコンフィグ", WHITE, 15);
    // The key that opened this screen may still be held. Reading starts after one frame with no
    // assignable key down, or that key would land in the first entry.
    if (free_key_armed == 0) {
        if (!any_assignable_key_down()) free_key_armed = 1;
    } else if (free_key_step < FREE_KEY_ENTRIES) {
        const int code = read_free_key();
        // read_free_key reports held keys, not fresh presses. A key just stored in entry 0 is
        // still down on the next frame, and this test stops it from filling entry 1 too.
        if (code >= 0 && !free_key_taken(code, free_key_step)) {
            free_key_work[free_key_step] = code;
            free_key_step += 1;
        }
    }
    if (key_count[KEY_F9] == 1) {
        sync_free_keys();
        free_key_step = 0;
        free_key_armed = 0;
        leave_keyboard_screen();
    } else if (key_count[KEY_F8] == 1 && free_key_step > 0) {
        free_key_step -= 1;
    } else if (free_key_step == FREE_KEY_ENTRIES) {
        const int shot = free_key_work[FREE_SHOT];
        // The range test guards the key_count index. Asking for the newly chosen key proves that
        // it works before the layout is saved.
        if (shot >= 0 && shot < KEY_CODES && key_count[shot] == 1) {
            for (int i = 0; i < FREE_KEY_ENTRIES; ++i) {
                // config.free_key is what gets saved and free_key_active is the layout in use, so
                // both are written.
                config.free_key[FREE_KEY_ACTION[i]] = free_key_work[i];
                free_key_active[FREE_KEY_ACTION[i]] = free_key_work[i];
            }
            // Has to come before save_config and leave_keyboard_screen: the first stores the type,
            // the second loads the picture that belongs to it.
            config.key_type = 5;
            free_key_step = 0;
            free_key_armed = 0;
            save_config();
            leave_keyboard_screen();
        }
    }

    window(105, 45, 525, 300);
    for (int i = 0; i < FREE_KEY_ENTRIES; ++i) {
        text(115, 50 + 20 * i, WHITE, FREE_KEY_NAMES[i]);
        draw_text_format_font(430, 50 + 20 * i, colour(WHITE), font_handle[1], "%d", free_key_work[i]);
    }
    text(350, 270, YELLOW, "セーブして終了");
    draw_step_box(free_key_step, FREE_KEY_ENTRIES, 270, 295);
    window(15, 300, 625, 475);
    if (free_key_step == FREE_KEY_ENTRIES) {
        text(30, 320, WHITE, "新しく決定した「ショット・決定キー」でセーブして終了");
    } else {
        static const char* const HINTS[4] = {
            "ショット、ブレイドの位置は忘れないようにして下さい",
            "Windowsの予約キーを選択しないようにして下さい",
            "(例)CapsLK,NumLK,半角/全角,Alt+F4など",
            "上下左右は十字キーでも操作可です",
        };
        for (int i = 0; i < 4; ++i) text(30, 310 + 25 * i, WHITE, HINTS[i]);
    }
    text(30, 410, YELLOW, "キーボードF8キーで一つ上に戻る");
    text(30, 435, RED, "キーボードF9キーでセーブせずに終了");
}

void joypad_screen() {
    if (pad_key_synced == 0) sync_pad_keys();
    if (pad_key_step < 0 || pad_key_step > PAD_KEY_ENTRIES) pad_key_step = 0;
    draw_center_text(1, "ジョイパッドコンフィグ", WHITE, 15);
    const int c = pressed_pad_button();
    // pressed_pad_button returns 0 for no press, so the lower limit of 4 also filters that out. A
    // keyboard key held down gives 0 as well and cannot be taken for a joypad button.
    if (c >= 4 && pad_key_step < PAD_KEY_ENTRIES) {
        bool taken = false;
        // Compares with the entries already set in this round, so a button from the old assignment
        // can be reused by an earlier entry.
        for (int i = 0; i < pad_key_step; ++i) taken = taken || pad_key_work[i] == c;
        if (!taken) {
            pad_key_work[pad_key_step] = c;
            pad_key_step += 1;
        }
    }
    if (key_count[KEY_F9] == 1) {
        // Restores the work copy from key_config, which is untouched until the save below.
        sync_pad_keys();
        pad_key_step = 0;
        gl.func_state = 40;
    } else if (key_count[KEY_F8] == 1 && pad_key_step > 0) {
        pad_key_step -= 1;
    } else if (pad_key_step == PAD_KEY_ENTRIES && CheckStatePad(pad_key_work[0]) == 1) {
        for (int i = 0; i < PAD_KEY_ENTRIES; ++i) {
            // config holds the values to be saved and key_config the ones in use. Writing both
            // makes the new buttons count at once, without reloading the configuration.
            config.*PAD_CONFIG_FIELD[i] = pad_key_work[i];
            key_config.*PAD_KEY_FIELD[i] = pad_key_work[i];
        }
        pad_key_step = 0;
        save_config();
        gl.func_state = 40;
    }

    window(105, 45, 525, 220);
    for (int i = 0; i < PAD_KEY_ENTRIES; ++i) {
        text(115, 50 + 20 * i, WHITE, PAD_KEY_NAMES[i]);
        draw_text_format_font(430, 50 + 20 * i, colour(WHITE), font_handle[1], "%d", pad_key_work[i]);
    }
    text(350, 190, YELLOW, "セーブして終了");
    draw_step_box(pad_key_step, PAD_KEY_ENTRIES, 190, 215);
    window(15, 280, 625, 475);
    if (pad_key_step == PAD_KEY_ENTRIES) {
        text(30, 300, WHITE, "新しく決定した「ショット・決定キー」でセーブして終了");
    } else {
        static const char* const HINTS[3] = {
            "推奨キー", "右手⇒ショット:右 ブレイド:下or上 ボム:上or下 サポート:左", "向き固定:R1 低速:L1",
        };
        for (int i = 0; i < 3; ++i) text(30, 300 + 25 * i, WHITE, HINTS[i]);
    }
    text(30, 400, YELLOW, "キーボードF8キーで一つ上に戻る");
    text(30, 425, RED, "キーボードF9キーでセーブせずに終了");
}
