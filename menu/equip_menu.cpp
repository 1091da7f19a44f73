// The equipment screen: a character, then a category, then a grid of items.
// Changes go into progress at once and the status values are recomputed every
// frame, so the player sees what an item does before leaving.
#include "menu/equip_menu.h"

#include <algorithm>
#include <cstdio>

#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/equip_texts.h"
#include "menu/mode_menu.h"
#include "menu/records.h"
#include "menu/sortie.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int SUIT = 14;   // the exclusive fixed-loadout suit
constexpr int CELL = 48;
constexpr int GRID_X = 232;
constexpr int GRID_Y = 48;

int list_window = -1;

bool pressed(int count) { return count == 1; }

// equip_return is also the state to go back to. With 77 to 79 the character list is skipped on
// entry, and backing out jumps straight to that state.
bool from_sortie() { return gl.equip_return >= 77 && gl.equip_return <= 79; }

bool any_partner_open() {
    for (int32_t open : progress.chara_open) {
        if (open != 0) return true;
    }
    return false;
}

// Character 0 is listed unconditionally, then the open ones in rising order, so at most nine of
// the ten places are filled. The return value is also the row of the back entry in
// chara_list_frame.
int characters(int32_t ids[10]) {
    int n = 0;
    ids[n++] = 0;
    for (int id = 1; id <= 8; ++id) {
        if (progress.chara_open[id] == 1) ids[n++] = id;
    }
    return n;
}

// With three of characters 1 to 7 open, win4.png is loaded. The old handle is deleted first, or
// each visit would leave another picture in memory.
void load_list_window() {
    int open = 0;
    for (int id = 1; id <= 7; ++id) open += progress.chara_open[id] == 1;
    char path[64];
    std::snprintf(path, sizeof path, "etc/data/img/back/menu/cs/win%d.png", 1 + open);
    delete_graphic(list_window);
    list_window = load_graphic(path);
}

int type1_set(const int32_t* e) { return (e[0] != 0) + (e[1] != 0); }
int type2_set(const int32_t* e) { return (e[2] != 0) + (e[3] != 0) + (e[4] != 0); }

bool held(int g) { return g >= 0 && g < ITEM_IDS && progress.item_flag[g] != 0; }

// Returns the sound to request: 23 for putting on, 24 for taking off, 0 for silence. Cell 0 takes
// off, and other cells must be held. Choosing a weapon already worn in the slots in use removes
// it.
int type1_decide(int32_t* e, int g) {
    if (equip_type1_limit() >= 2) {
        int sound = 0;
        if (g == 0) {
            if (e[1] != 0) {
                e[1] = 0;
                sound = 24;
            } else if (e[0] != 0) {
                e[0] = 0;
                sound = 24;
            }
            return sound;
        }
        if (!held(g)) return 0;
        // The suit empties the other slots, type 2 included. If it is already in slot 0, the
        // choice falls through to the plain removal below.
        if (g == SUIT && e[0] != SUIT) {
            e[0] = SUIT;
            std::fill(e + 1, e + EQUIP_SLOTS, 0);
            return 23;
        }
        // Slot 1 moves down so that slot 0 is not left empty behind it; the placing code below
        // counts on this when it puts a second weapon into slot 1.
        if (e[0] == g) {
            e[0] = e[1];
            e[1] = 0;
            return 24;
        }
        if (e[1] == g) {
            e[1] = 0;
            return 24;
        }
        const int n = type1_set(e);
        // A lone suit is replaced, not joined. With both slots filled the second gives way: 1 and
        // 2 with a choice of 4 become 1 and 4.
        if (n == 0 || (n == 1 && e[0] == SUIT)) {
            e[0] = g;
        } else {
            e[1] = g;
        }
        return 23;
    }
    if (g == 0) {
        e[0] = 0;
        return 24;
    }
    if (!held(g)) return 0;
    if (e[0] == g) {
        e[0] = 0;
        return 24;
    }
    e[0] = g;
    return 23;
}

// Uses the sounds of type1_decide, with cell 15 for taking off. When two are allowed, removal
// closes the gap in slots 2 to 4, and cell 15 empties the highest filled one. Removals return
// early, so the suit comes off only when a weapon goes on.
int type2_decide(int32_t* e, int g) {
    const int n = type2_set(e);
    if (equip_type2_limit() >= 2) {
        if (g == 15) {
            if (n == 0) return 0;
            for (int s = 4; s >= 2; --s) {
                if (e[s] != 0) {
                    e[s] = 0;
                    break;
                }
            }
            return 24;
        }
        if (!held(g)) return 0;
        if (e[2] == g) {
            e[2] = e[3];
            e[3] = e[4];
            e[4] = 0;
            return 24;
        }
        if (e[3] == g) {
            e[3] = e[4];
            e[4] = 0;
            return 24;
        }
        // The first weapon goes to slot 2 and a later one to slot 3, replacing what is there: 16
        // and 17 with a choice of 18 become 16 and 18.
        if (n == 0) {
            e[2] = g;
        } else {
            e[3] = g;
        }
    } else {
        if (g == 15) {
            const bool had = e[2] != 0;
            e[2] = 0;
            return had ? 24 : 0;
        }
        if (!held(g)) return 0;
        if (e[2] == g) {
            e[2] = 0;
            return 24;
        }
        e[2] = g;
    }
    // The suit stands for a fixed loadout: a type-2 weapon takes it off.
    if (e[0] == SUIT) e[0] = 0;
    return 23;
}

// Dimmed for two frames in 40, when the remainder is 38 or 39. The blend mode is then set back to
// menu_alpha, or whatever is drawn next would stay dim.
void blink_triangle(int x, int y) {
    if (gl.frame % 40 > 37) set_blend_mode(1, 50);
    draw_graphic(x, y, triangle_graph, 1);
    set_blend_mode(1, menu_alpha);
}

void draw_lines(const ItemLine* const* lines, int n) {
    for (int i = 0; i < n; ++i) {
        draw_text_format_font(30, 418 + 20 * i, color_table[lines[i]->colour], font_handle[1], "%s", lines[i]->text);
    }
}

// The name line and the description of an item at its level.
void draw_item_text(const ItemText& item, int level) {
    if (item.name == nullptr) return;
    const char* name = level >= 2 && item.strong_name != nullptr ? item.strong_name : item.name;
    const ItemLine* lines[3];
    const int n = item_lines(item, level, lines);
    // The name takes the first line; the description follows it.
    const ItemLine name_line = {name, LINE_ALWAYS, 0};
    const ItemLine* shown[3] = {&name_line};
    int count = 1;
    // The name uses one of the three places, so at most two description lines are shown even if
    // item_lines gives three.
    for (int i = 0; i < n && count < 3; ++i) shown[count++] = lines[i];
    draw_lines(shown, count);
}

// Options other than 3, 5 and 7 need no unlocking. The episode results can open 5 and 7.
bool option_locked(int g) { return (g == 3 || g == 5 || g == 7) && progress.option_open[g] != 1; }

bool in_slots(const int32_t* e, int g) {
    for (int s = 0; s < EQUIP_SLOTS; ++s) {
        // 0 stands for an empty slot, so without the first test cell 0 would be marked as worn
        // whenever a slot is free.
        if (e[s] != 0 && e[s] == g) return true;
    }
    return false;
}

// What the player lacks is drawn as hatena_graph. The take-off cells 0 and 15 keep their icons.
// Category 1 has 30 cells but only 25 levels are looked up, so the bound is tested before the
// array is read. In category 2, cells 0 to 4 stand for stock entries 1 to 5, and the cells after
// them are commands.
int icon_of(int category, int g) {
    switch (category) {
        case 0: return held(g) || g == 0 || g == 15 ? equip_icon[g] : hatena_graph;
        case 1: return g < 25 && progress.item_level[g] != 0 ? item_icon[g] : hatena_graph;
        case 2: return g >= 5 || progress.temp_stock[g + 1] != 0 ? temp_icon[g] : hatena_graph;
        default: return option_locked(g) ? hatena_graph : option_icon[g];
    }
}

bool marked(int category, int g, const int32_t* e) {
    switch (category) {
        case 0: return in_slots(e, g);
        case 2: return g < 5 && progress.temp_item[g + 1] != 0;
        case 3: return progress.option[g] != 0;
        default: return false;
    }
}

void draw_grid(int category, int chara) {
    EquipMenuState& st = equip_menu_state;
    const int32_t* e = progress.equip[chara];
    draw_graphic(GRID_X, GRID_Y, supp_window_graph[category], 1);
    for (int row = 0; row < equip_grid_rows(category); ++row) {
        for (int col = 0; col < equip_row_length(category, row); ++col) {
            // Cells are numbered five to a row even where a row is shorter: row 2, column 3 is
            // cell 13. The cursor position is turned into a cell the same way below and in
            // grid_frame.
            const int g = col + 5 * row;
            const int x = GRID_X + CELL * col, y = GRID_Y + CELL * row;
            const bool cursor = row == st.grid_row[category] && col == st.grid_col[category];
            const int bright = cursor ? 255 : 125;
            set_draw_brightness(bright, bright, bright);
            draw_graphic(x, y, icon_of(category, g), 1);
            if (marked(category, g, e)) draw_graphic(x, y, equip_graph, 1);
            if (category == 1 && g != 3 && progress.item_level[g] >= 2) draw_num_right(progress.item_level[g], x + 46, y + 30, 11);
            set_draw_brightness(255, 255, 255);
            if (cursor) draw_graphic(x, y, supp_select_graph, 1);
        }
    }
    if (category == 0) {
        // Shows the slots still free. The lower bound keeps the figure at 0 if more is worn than
        // the limit allows.
        draw_num(std::max(0, equip_type1_limit() - type1_set(e)), 232, 72, 15);
        draw_num(std::max(0, equip_type2_limit() - type2_set(e)), 232, 216, 15);
    }
    const int g = st.grid_col[category] + 5 * st.grid_row[category];
    const ItemText& item = equip_item_text[category][g];
    switch (category) {
        case 0:
            if (held(g) || g == 0 || g == 15) draw_item_text(item, g == 0 || g == 15 ? 1 : progress.item_flag[g]);
            break;
        case 1:
            if (g < 25 && progress.item_level[g] != 0) draw_item_text(item, progress.item_level[g]);
            break;
        case 2:
            if (g >= 5 || progress.temp_stock[g + 1] != 0) draw_item_text(item, 1);
            break;
        default:
            if (!option_locked(g)) draw_item_text(item, 1);
            break;
    }
}

// Called after the key move, so a pointer resting on a cell overrides the keys. The comparisons
// are strict: x = 232, the left edge of the first column, hits no cell.
void grid_mouse(int category) {
    if (config.mouse_mode != 0) return;
    EquipMenuState& st = equip_menu_state;
    for (int row = 0; row < equip_grid_rows(category); ++row) {
        for (int col = 0; col < equip_row_length(category, row); ++col) {
            const int x = GRID_X + CELL * col, y = GRID_Y + CELL * row;
            if (mouse.x > x && mouse.x < x + CELL && mouse.y > y && mouse.y < y + CELL) {
                st.grid_row[category] = row;
                st.grid_col[category] = col;
                cursor_hover = 1;
            }
        }
    }
}

void show_status(int chara) {
    player_stats(chara);
    draw_status();
}

// Rows 0 to n - 1 are characters and row n is the way back. Decide goes before cancel, and cancel
// before bomb. Once leaving is set, the list is still drawn for the fade but takes no input.
void chara_list_frame(int up, int down, int decide, int cancel, int bomb) {
    EquipMenuState& st = equip_menu_state;
    int32_t ids[10];
    const int n = characters(ids);
    // The list length depends on which characters are open, so a remembered cursor is checked
    // before it indexes ids.
    if (st.chara_cursor < 0 || st.chara_cursor > n) st.chara_cursor = 0;
    draw_graphic(110, 60, list_window, 1);
    blink_triangle(108, 68 + 24 * st.chara_cursor);
    for (int k = 0; k < n; ++k) {
        draw_graphic(126, 68 + 24 * k, name_graph[ids[k]], 1);
        if (ids[k] == progress.chara_cursor) draw_graphic(186, 68 + 24 * k, fv_graph, 1);
    }
    draw_graphic(126, 68 + 24 * n, back_png_graph, 1);
    if (st.leaving == 0) {
        if (pressed(up)) st.chara_cursor = st.chara_cursor == 0 ? n : st.chara_cursor - 1;
        if (pressed(down)) st.chara_cursor = st.chara_cursor == n ? 0 : st.chara_cursor + 1;
    }
    const bool on_chara = st.chara_cursor < n;
    if (on_chara) {
        draw_chara_card(ids[st.chara_cursor]);
        show_status(ids[st.chara_cursor]);
        draw_text_format_font(30, 418, color_table[0], font_handle[1], "%s", "ボムキーでお気に入りキャラに指定");
    }
    if (st.leaving != 0) return;
    if (decide == 1) {
        if (!on_chara) {
            st.leaving = 1;
        } else {
            st.chara = ids[st.chara_cursor];
            st.mode = -1;
            se_request[21] = 1;
        }
    } else if (cancel == 1 && decide == 0) {
        se_request[22] = 1;
        st.leaving = 1;
    } else if (bomb == 1 && decide == 0 && cancel == 0 && on_chara && ids[st.chara_cursor] != 8) {
        progress.chara_cursor = ids[st.chara_cursor];
    }
}

void category_list_frame(int up, int down, int decide, int cancel) {
    EquipMenuState& st = equip_menu_state;
    draw_graphic(110, 60, win4_graph, 1);
    blink_triangle(110, 68 + 24 * st.top_cursor);
    for (int k = 0; k < 5; ++k) draw_graphic(134, 68 + 24 * k, st_graph[k], 1);
    if (st.leaving == 0) {
        if (pressed(up)) st.top_cursor = st.top_cursor == 0 ? 4 : st.top_cursor - 1;
        if (pressed(down)) st.top_cursor = st.top_cursor == 4 ? 0 : st.top_cursor + 1;
        const bool back = decide == 1 && st.top_cursor == 4;
        if (decide == 1 && st.top_cursor >= 0 && st.top_cursor <= 3) {
            st.mode = st.top_cursor;
            // Matching the previous position to the grid's own keeps equip_menu from playing the
            // cursor sound on the frame the grid opens.
            st.prev_grid_row = st.grid_row[st.mode];
            st.prev_grid_col = st.grid_col[st.mode];
            se_request[21] = 1;
        } else if (decide == 1 && !back) {
            print_debug_overlay("不明なメニューが選択されました\n");
        } else if (back || (cancel == 1 && decide == 0)) {
            if (!back) se_request[22] = 1;
            // The way back has three cases: a sortie visit returns at once without a fade, a visit
            // with no other character open fades out, and any other goes to the character list.
            // Clearing entered in the first case also keeps the reset of top_cursor silent.
            if (from_sortie()) {
                gl.func_state = gl.equip_return;
                st.entered = 0;
                st.top_cursor = 0;
            } else if (!any_partner_open()) {
                st.leaving = 1;
            } else {
                st.mode = -2;
            }
        }
    }
    draw_chara_card(st.chara);
    if (st.top_cursor >= 0 && st.top_cursor <= 3) {
        for (int i = 0; i < 2; ++i) {
            const char* line = equip_category_text[st.top_cursor][i];
            if (line) draw_text_format_font(30, 418 + 20 * i, color_table[0], font_handle[1], "%s", line);
        }
    }
    show_status(st.chara);
}

// Keys, then mouse, then the cell number: a decision thus acts on the cell now under the cursor.
// The grid and the status values come after it and show the change in the same frame. Category 1
// has no decide call and can only be looked at.
void grid_frame(int category, const int32_t (&count)[4], int decide, int cancel) {
    EquipMenuState& st = equip_menu_state;
    equip_grid_move(category, &st.grid_row[category], &st.grid_col[category], count[0], count[1], count[2], count[3]);
    grid_mouse(category);
    const int g = st.grid_col[category] + 5 * st.grid_row[category];
    if (decide == 1) {
        int sound = 0;
        if (category == 0) sound = equip_weapon_decide(st.chara, g);
        if (category == 2) sound = equip_temp_decide(g);
        if (category == 3) sound = equip_option_decide(g);
        if (sound != 0) se_request[sound] = 1;
    }
    draw_grid(category, st.chara);
    if (cancel == 1 && decide == 0) {
        se_request[22] = 1;
        st.grid_row[category] = st.grid_col[category] = 0;
        st.mode = -1;
    }
    player_stats(st.chara);
    draw_graphic(480, -4, st_window_graph, 1);
    draw_status();
}

}  // namespace

int equip_type1_limit() { return progress.item_level[9] == 1 ? 2 : 1; }
int equip_type2_limit() { return progress.rank >= 5 ? 2 : 1; }

int equip_weapon_decide(int chara, int g) {
    // Cells 0 to 14 are type 1 and 15 to 29 type 2; anything else changes nothing and stays
    // silent.
    if (chara < 0 || chara >= EQUIP_ROWS || g < 0 || g >= 30) return 0;
    int32_t* e = progress.equip[chara];
    return g < 15 ? type1_decide(e, g) : type2_decide(e, g);
}

// Cells 0 to 4 switch a single item, 5 switches all the stocked ones, and 6 buys what is missing
// and then sets everything in stock.
int equip_temp_decide(int g) {
    int32_t* stock = progress.temp_stock;
    int32_t* set = progress.temp_item;
    if (g >= 0 && g <= 4) {
        const int k = g + 1;
        if (stock[k] == 0) return 0;
        set[k] = set[k] != 0 ? 0 : 1;
        return set[k] != 0 ? 23 : 24;
    }
    if (g == 5) {
        // Settled before the second loop alters the set: a single item in use turns all the
        // stocked ones off, and only when none is in use are they turned on.
        bool any = false;
        for (int k = 1; k <= 5; ++k) any = any || set[k] != 0;
        for (int k = 1; k <= 5; ++k) {
            if (stock[k] != 0) set[k] = any ? 0 : 1;
        }
        return any ? 24 : 23;
    }
    if (g == 6) {
        // Buying runs from item 1 upwards, for characters whose episode (k, 0, 2) is seen. With 50
        // points and three items to buy, the first two are bought, 10 points remain and the third
        // is passed over.
        for (int k = 1; k <= 5; ++k) {
            if (stock[k] == 0 && progress.episode[k][0][2] == 1 && progress.active_point >= 20) {
                progress.active_point -= 20;
                stock[k] = 1;
            }
        }
        for (int k = 1; k <= 5; ++k) {
            if (stock[k] != 0) set[k] = 1;
        }
        return 23;
    }
    return 0;
}

int equip_option_decide(int g) {
    if (g < 0 || g > 8 || option_locked(g)) return 0;
    progress.option[g] = progress.option[g] != 0 ? 0 : 1;
    return progress.option[g] != 0 ? 23 : 24;
}

int equip_grid_rows(int category) { return category <= 1 ? 6 : 2; }

// The second row holds cells 5 and 6 in category 2 and 5 to 8 in category 3, which are the ranges
// the decide functions accept. A row outside the grid has length 0.
int equip_row_length(int category, int row) {
    if (row < 0 || row >= equip_grid_rows(category)) return 0;
    if (category <= 1 || row == 0) return 5;
    return category == 2 ? 2 : 4;
}

// Takes one direction a call, with left tested first. Left and right wrap within the row, up and
// down between the first and last rows.
void equip_grid_move(int category, int32_t* row, int32_t* col, int left, int right, int up, int down) {
    const int last = equip_grid_rows(category) - 1;
    const int len = equip_row_length(category, *row);
    if (pressed(left)) {
        *col = *col > 0 ? *col - 1 : len - 1;
    } else if (pressed(right)) {
        *col = *col < len - 1 ? *col + 1 : 0;
    } else if (pressed(up)) {
        const int to = *row > 0 ? *row - 1 : last;
        // A move to a row without a cell in this column is dropped. In category 2, up from row 0,
        // column 3 would reach row 1, whose length is 2, so the cursor stays.
        if (equip_row_length(category, to) > *col) {
            *row = to;
        } else if (*row == 0) {
            *row = 0;
        }
    } else if (pressed(down)) {
        const int to = *row < last ? *row + 1 : 0;
        if (equip_row_length(category, to) > *col) *row = to;
    }
}

void equip_menu() {
    EquipMenuState& st = equip_menu_state;
    // entered is 0 on arrival, 1 during the first frame and 2 afterwards. Cursor sounds wait for
    // 2, so the first frame is silent.
    if (st.entered == 0) {
        st.mode = any_partner_open() ? -2 : -1;
        st.chara = 0;
        if (from_sortie()) {
            st.mode = -1;
            st.chara = gl.equip_chara >= 0 && gl.equip_chara < EQUIP_ROWS ? gl.equip_chara : 0;
        }
        load_list_window();
        st.entered = 1;
        st.prev_chara_cursor = st.chara_cursor;
        st.prev_top_cursor = st.top_cursor;
    }
    draw_menu_panel(4);
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);

    const int32_t count[4] = {CheckStatePad(key_config.left), CheckStatePad(key_config.right),
                              CheckStatePad(key_config.up), CheckStatePad(key_config.down)};
    const int decide = CheckStatePad(key_config.shot);
    const int cancel = CheckStatePad(key_config.blade);
    const int bomb = CheckStatePad(key_config.bomb);
    const int mode = st.mode;
    if (mode == -2) {
        chara_list_frame(count[2], count[3], decide, cancel, bomb);
    } else if (mode == -1) {
        category_list_frame(count[2], count[3], decide, cancel);
    } else if (mode >= 0 && mode < EQUIP_CATEGORIES && st.leaving == 0) {
        grid_frame(mode, count, decide, cancel);
    }
    set_blend_mode(0, 0);

    if (st.entered == 2) {
        // Tests the mode as the frame function left it: closing a grid resets its cursor, but by
        // then the mode is -1 and no sound is played.
        const bool grid = st.mode >= 0 && st.mode < EQUIP_CATEGORIES;
        if (st.chara_cursor != st.prev_chara_cursor) se_request[49] = 1;
        if (st.mode != -2 && st.top_cursor != st.prev_top_cursor) se_request[49] = 1;
        if (grid && (st.grid_row[st.mode] != st.prev_grid_row || st.grid_col[st.mode] != st.prev_grid_col)) {
            se_request[49] = 1;
        }
    }
    if (st.entered == 1) st.entered = 2;
    st.prev_chara_cursor = st.chara_cursor;
    st.prev_top_cursor = st.top_cursor;
    if (st.mode >= 0 && st.mode < EQUIP_CATEGORIES) {
        st.prev_grid_row = st.grid_row[st.mode];
        st.prev_grid_col = st.grid_col[st.mode];
    }

    if (st.leaving != 0) {
        // The fade-in above still adds 15 whenever alpha is below 255, so the net loss is 15 a
        // frame after the first. From 255 it goes to 225, 210 and so on, and falls below 0 on the
        // 17th frame.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            // With entered back at 0, the next visit chooses its starting mode and loads the list
            // window afresh.
            st.entered = 0;
            st.leaving = 0;
            st.chara_cursor = 0;
            st.top_cursor = 0;
        }
    }
}
