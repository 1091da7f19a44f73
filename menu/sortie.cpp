// The sortie preparation: who goes out, with the character card, the status
// values and, in the training modes, each character's best scores.
#include "menu/sortie.h"

#include <cmath>
#include <cstdio>

#include "action/draw_prims.h"
#include "action/hud.h"
#include "action/records.h"
#include "menu/mission_select.h"
#include "menu/menu_images.h"
#include "menu/mode_menu.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Decides which characters may go out and runs the screen where one is picked. Each call of
// sortie_menu handles one frame: sortie_characters rebuilds the id list, the cursor selects an id
// or the BACK row after it, the matching card or score table is drawn, and the pad then sets
// gl.func_state to the sortie, the calling select or the equipment screen. sortie_state keeps
// cursor, entry flag and score view between frames, while menu_alpha drives the fade-in.
// draw_status shows what is in the player record, so player_stats has to run for that character
// first.
bool pressed(int button) { return CheckStatePad(button) == 1; }

// The list window for n characters; loaded again only when n changes.
int list_window_graph = -1;
// The count the present window was loaded for. It is updated even when n is below 2 and no picture
// is loaded, so the load is not tried again each frame.
int list_window_count = 0;

void load_list_window(int n) {
    if (n == list_window_count) return;
    delete_graphic(list_window_graph);
    list_window_graph = -1;
    list_window_count = n;
    if (n >= 2) {
        char path[64];
        std::snprintf(path, sizeof path, "etc/data/img/back/menu/cs/win%d.png", n);
        list_window_graph = load_graphic(path);
    }
}

bool training_return(int return_scene) { return return_scene == 75 || return_scene == 76; }

// Column of the training records for the current mode and category.
int record_column() { return 2 * gl.category + gl.mode - 1; }

bool course_cleared() {
    // Category 1 with mode 2 gives column 3. Slots 0 to 8 of a record hold the best score per
    // character id, and slot 9 tells whether the course was cleared.
    const int col = record_column();
    if (gl.stage < 0 || gl.stage >= RECORD_ROWS || col < 0 || col >= RECORD_COLUMNS) return false;
    return progress.training_record[gl.stage][col][9] != 0;
}

// Tells whether a mission limits the choice to the characters on its sortie list. That applies
// from the mission select until the mission is cleared; stage 20, routes 3 to 5, stays limited
// until its extra record is set as well. A stage or route out of range counts as limited and is
// not used as an index.
bool restricted(int return_scene) {
    if (return_scene != 70) return false;
    if (gl.stage < 0 || gl.stage >= RECORD_ROWS || gl.route < 0 || gl.route >= RECORD_COLUMNS) return true;
    if (progress.mission_clear[gl.stage][gl.route] == 0) return true;
    return gl.stage == 20 && gl.route >= 3 && gl.route <= 5 && progress.mission_record[20][3][2] == 0;
}

// Lowers the alpha for 2 frames in 40 and leaves it lowered, so the caller must set the blend mode
// again after drawing the mark.
void blink_alpha() {
    if (gl.frame % 40 > 37) set_blend_mode(1, 50);
}

void draw_score_view(int id, int return_scene) {
    // Picks the half of the records that belongs to the calling select: 0 for 75, 1 for 76.
    const int f = return_scene == 75 ? 0 : 1;
    draw_graphic(224, 16, menu_window_graph[0], 1);
    if (gl.category == 0) {
        for (int i = 1; i <= 11; ++i) {
            // Stage 1 is listed in any case; the table ends at the first later stage that was not
            // cleared.
            if (i > 1 && progress.training_record[i][f][9] == 0) break;
            const int y = 24 * i;
            draw_graphic(248, y, menu_window_graph[1], 1);
            draw_num_right(i, 328, y, 15);
            draw_graphic(328, y, menu_window_graph[2], 1);
            const int32_t best = progress.training_record[i][f][id];
            if (best != 0) draw_num_right(best, 514, y, 15);
        }
        return;
    }
    int row = 0;
    for (int r = 1; r <= 19; ++r) {
        // Closed courses take no row, so row counts the open ones and can lag behind r.
        if (progress.boss_course[f][r] != 1) continue;
        row += 1;
        const int32_t best = progress.training_record[r][2 + f][id];
        // Twelve rows fill the left column, and row 13 starts the right one at y 24. With 19
        // courses at most, the right column needs no more than seven.
        if (row <= 12) {
            const int y = 24 * row;
            draw_graphic(248, y, menu_window_graph[1], 1);
            draw_letters(training_boss_codes[r], 304, y + 3);
            if (best != 0) draw_num_right(best, 444, y, 15);
        } else {
            const int y = 24 * (row - 12);
            draw_letters(training_boss_codes[r], 464, y + 3);
            if (best != 0) draw_num_right(best, 604, y, 15);
        }
    }
}

// The seven values player_stats filled, right-aligned at x, 30 px apart from y0.
void draw_status_values(int x, int y0) {
    // Defense is stored as a fraction. Adding 0.5 rounds it before the cast cuts the decimals off,
    // so 0.125 shows as 13, not 12.
    const int64_t values[7] = {
        static_cast<int64_t>(player.hp_max), player.shot_base, player.blade_base, player.bomb_base,
        static_cast<int64_t>(player.defense_base * 100 + 0.5), static_cast<int64_t>(player.graze_stat),
        static_cast<int64_t>(player.evasion),
    };
    for (int i = 0; i < 7; ++i) draw_num_right(values[i], x, y0 + 30 * i, 24);
}

// Clearing entered makes the next visit choose its starting character again and restart the fade.
void leave_to(int return_scene) {
    gl.func_state = return_scene;
    sortie_state.entered = 0;
    gl.equip_return = 0;
}

}  // namespace

// Character 0 goes in first without a check, so the result is at least 1 and ids[0] is valid for
// the caller.
int sortie_characters(int return_scene, int32_t ids[SORTIE_CHARAS]) {
    int n = 0;
    ids[n++] = 0;
    if (restricted(return_scene)) {
        // Unused entries stay 0 and cannot match, since ids are tested from 1. Looping over ids
        // gives rising order, and the break keeps an id listed twice from appearing twice.
        uint8_t list[SORTIE_LIST] = {};
        sortie_list(list, gl.stage, gl.route);
        for (int id = 1; id <= 8; ++id) {
            if (progress.chara_open[id] != 1) continue;
            for (uint8_t listed : list) {
                if (listed == id) {
                    ids[n++] = id;
                    break;
                }
            }
        }
        return n;
    }
    const int last = training_return(return_scene) ? 8 : 7;
    for (int id = 1; id <= last; ++id) {
        if (progress.chara_open[id] != 1) continue;
        // Character 8 is offered only in training, and only on a course that was already cleared.
        if (id == 8 && !course_cleared()) continue;
        ids[n++] = id;
    }
    return n;
}

void draw_chara_card(int id) {
    if (id < 0 || id >= CHARA_SLOTS) return;
    draw_graphic(224, 0, cs_graph[id], 1);
    // The equipment table has its own row count, so an id with a picture is checked again before
    // it indexes that table.
    if (id < EQUIP_ROWS) graph_equip(0, progress.equip[id], 252, 52);
    if (progress.story_flag[id] == 1) {
        draw_graphic(380, 0, ability_graph, 1);
        draw_text_format_font(403, 9, color_table[0], font_handle[0], "%s", "能力解放");
    }
}

void draw_status_at(int offset) { draw_status_values(636 + offset, 122); }

void draw_status() { draw_status_values(636, 2); }

void sortie_menu(int return_scene) {
    SortieState& st = sortie_state;
    const bool training = training_return(return_scene);

    draw_menu_panel(return_scene == 70 ? 0 : return_scene == 75 ? 1 : 2);
    // From 0 the fade takes 17 frames to reach 255.
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);

    int32_t ids[SORTIE_CHARAS] = {};
    const int n = sortie_characters(return_scene, ids);

    // Starts on the remembered character, or on character 0 when the choice is limited or that
    // character is not in the list. prev_cursor is set to match so that entering makes no cursor
    // sound.
    if (st.entered == 0) {
        st.cursor = 0;
        if (!restricted(return_scene)) {
            for (int i = 0; i < n; ++i) {
                if (ids[i] == progress.chara_cursor) st.cursor = i;
            }
        }
        st.prev_cursor = st.cursor;
        st.entered = 1;
        menu_alpha = 0;
    }
    // The list is rebuilt every frame, so the cursor is checked against the new n. The value n
    // itself is valid: it is the BACK row.
    if (st.cursor < 0 || st.cursor > n) st.cursor = 0;
    load_list_window(n);

    if (pressed(key_config.up)) {
        st.cursor = st.cursor == 0 ? n : st.cursor - 1;
    } else if (pressed(key_config.down)) {
        st.cursor = st.cursor == n ? 0 : st.cursor + 1;
    }
    if (st.cursor != st.prev_cursor) se_request[49] = 1;
    st.prev_cursor = st.cursor;

    if (n >= 2) draw_graphic(110, 60, list_window_graph, 1);
    blink_alpha();
    draw_graphic(108, 68 + 24 * st.cursor, triangle_graph, 1);
    // Restores the fade alpha that blink_alpha may have lowered.
    set_blend_mode(1, menu_alpha);
    for (int i = 0; i < n; ++i) draw_graphic(126, 68 + 24 * i, name_graph[ids[i]], 1);
    draw_graphic(126, 68 + 24 * n, back_png_graph, 1);

    const bool on_chara = st.cursor < n;
    // On BACK there is no character and id is -1, so each use of id below is guarded by on_chara.
    const int id = on_chara ? ids[st.cursor] : -1;
    if (on_chara && st.score_view == 0) {
        draw_chara_card(id);
        set_blend_mode(0, 0);   // at full opacity, then the pulsing additive copy
        draw_graphic(110, 304, sally_graph, 1);
        // The alpha swings between 1 and 251 once every 72 frames.
        set_blend_mode(2, 126 + static_cast<int>(125 * std::sin(gl.frame * PI / 36)));
        draw_graphic(110, 304, sally_graph, 1);
        set_blend_mode(1, menu_alpha);
        player_stats(id);
        draw_status();
    }
    if (training && on_chara && st.score_view != 0) draw_score_view(id, return_scene);

    const unsigned white = static_cast<unsigned>(color_table[0]);
    if (st.score_view == 0) {
        draw_text_format_font(20, 420, white, font_handle[1], "%s", "ショットキーで出撃・ボムキーで「STATUS」に移動");
        if (training) draw_text_format_font(20, 444, white, font_handle[1], "%s", "サポートキーで各キャラのスコア表示");
    } else {
        draw_text_format_font(20, 420, white, font_handle[1], "%s", "各キャラスコア表示中");
    }
    set_blend_mode(0, 0);

    // The counts are read once, and the tests below rank the keys: shot comes before cancel, and
    // cancel before bomb and support.
    const int decide = CheckStatePad(key_config.shot);
    const int cancel = CheckStatePad(key_config.blade);
    const int bomb = CheckStatePad(key_config.bomb);
    if (st.score_view == 0) {
        if (decide == 1) {
            if (!on_chara) {
                menu_alpha = 0;
            } else {
                progress.sortie_chara = id;
                se_request[21] = 1;
                stop_bgm();
            }
            // State 99 starts the sortie with the character stored in progress.sortie_chara; BACK
            // returns to the select.
            leave_to(on_chara ? 99 : return_scene);
            return;
        }
        if (cancel == 1 && decide == 0) {
            se_request[22] = 1;
            menu_alpha = 0;
            leave_to(return_scene);
            return;
        }
        if (bomb == 1 && decide == 0 && cancel == 0 && on_chara) {
            se_request[21] = 1;
            // Keeps the present state so that the equipment screen can return here. This does not
            // go through leave_to: entered stays 1, so the cursor is still on the same character
            // afterwards.
            gl.equip_return = gl.func_state;
            gl.equip_chara = id;
            gl.func_state = 85;
            return;
        }
    }
    // Support switches the score view both on and off, and the return keeps the lines below from
    // seeing the new view in the same frame.
    if (training && pressed(key_config.support) && decide == 0 && cancel == 0 && bomb == 0) {
        st.score_view = st.score_view == 0 ? 1 : 0;
        menu_alpha = 0;
        return;
    }
    // While scores are shown, cancel and BACK close only the view, and shot on a character does
    // nothing. The screen can therefore be left only with score_view at 0.
    if (st.score_view != 0) {
        if (decide == 1 && !on_chara) {
            se_request[22] = 1;
            st.score_view = 0;
        } else if (cancel == 1 && decide == 0) {
            se_request[22] = 1;
            st.score_view = 0;
            menu_alpha = 0;
        }
    }
}
