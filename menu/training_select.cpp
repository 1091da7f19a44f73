// The training selects: a category list (levels or bosses) once the boss
// courses are open, and the course list with each course's best score and grade.
#include "menu/training_select.h"

#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/list_cursor.h"
#include "menu/mode_menu.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int LIST_ROWS = 12;

// A course whose index has no boss code would start a run without a boss: never listed.
bool boss_course_open(int l, int r) {
    return progress.boss_course[l][r] == 1 && training_boss_codes[r][0] != '\0';
}

bool any_partner_open() {
    for (int32_t open : progress.chara_open) {
        if (open != 0) return true;
    }
    return false;
}

void blink(bool blinking, int alpha) {
    // The alpha drops to 50 in the last two of every 40 frames, 38 and 39.
    set_blend_mode(1, blinking && gl.frame % 40 > 37 ? 50 : alpha);
}

void draw_course_row(int y, int row, int column, const char* code, int level) {
    draw_graphic(248, y, menu_window_graph[1], 1);
    // A boss course passes its code and a level course a null code with its number, which decides
    // what is drawn.
    if (code != nullptr) {
        draw_letters(code, 304, y + 3);
    } else {
        draw_num_right(level, 328, y, 15);
    }
    draw_graphic(328, y, menu_window_graph[2], 1);
    draw_graphic(488, y, menu_window_graph[3], 1);
    // Entry 9 holds the best score and grade; a score of 0 and a grade outside 1..4 leave their
    // places empty.
    const int32_t best = progress.training_record[row][column][9];
    if (best != 0) draw_num_right(best, 514, y, 15);
    const int32_t grade = progress.grade_record[row][column][9];
    if (grade >= 1 && grade <= 4) draw_graphic(568, y, grade_graph[grade - 1], 1);
}

void start_leaving(TrainingSelectState& st) { st.leaving = 1; }

}  // namespace

// Counts the open levels plus one for BACK, so the result is also the row of BACK. Level 1 needs
// mission 1; level k needs a score on level k - 1 and story mission k, under index 1 or 2 for 8 to
// 11. Missions 1 and 2 cleared and a score on level 1 give 3.
int training_level_back(int l) {
    int b = 1;
    if (progress.mission_clear[1][0] == 1) ++b;
    for (int k = 2; k <= 11; ++k) {
        if (progress.training_record[k - 1][l][9] == 0) continue;
        const bool story = k <= 7 ? progress.mission_clear[k][0] == 1
                                  : progress.mission_clear[k][1] == 1 || progress.mission_clear[k][2] == 1;
        if (story) ++b;
    }
    return b;
}

// Packs the open courses in rising order: with 2 and 5 open, rows starts 2, 5 and the result is 2.
// The boss on list line e is therefore rows[e - 1].
int training_boss_list(int l, int32_t rows[TRAINING_BOSS_ROWS]) {
    int n = 0;
    for (int r = 0; r < TRAINING_BOSS_ROWS; ++r) {
        if (boss_course_open(l, r)) rows[n++] = r;
    }
    return n;
}

// Gives the entry on visible row r. With b = 20 and the cursor up to 11 the rows show 1..12; at 15
// they show 5..16, keeping the cursor on row 11; at 20 they show 9..20 with BACK on row 12.
int training_row_entry(int r, int cursor, int b) {
    if (b <= LIST_ROWS || cursor <= 11) return r;
    return r + (cursor == b ? b - LIST_ROWS : cursor - 11);
}

void training_menu(int l) {
    TrainingSelectState& st = training_select_state;
    gl.sp_flag = 0;
    if (st.entered == 0) {
        st.entered = 1;
        st.list_mode = 0;
    }
    // Without the category list the screen is held on the levels, so back_out leaves the menu
    // instead of returning to that list.
    if (progress.category1_open == 0) {
        st.category = 0;
        gl.category = 0;
        st.list_mode = 1;
    }
    int32_t bosses[TRAINING_BOSS_ROWS] = {};
    const int boss_count = training_boss_list(l, bosses);
    const int b = st.category == 0 ? training_level_back(l) : st.category == 1 ? boss_count + 1 : 1;
    // The list can be shorter than before, for another category or l; row 8 in a list of 4 goes
    // back to 1.
    if (st.level > b || st.level < 1) st.level = 1;

    draw_menu_panel(1 + l);
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    if (st.category != 2) draw_graphic(224, 16, menu_window_graph[0], 1);
    if (progress.category1_open == 1) {
        draw_graphic(110, 60, menu_window_graph[4], 1);
        draw_graphic(130, 72, menu_scene_graph[1], 1);
        draw_graphic(130, 96, menu_scene_graph[2], 1);
        draw_graphic(126, 116, menu_scene_graph[0], 1);
        blink(st.list_mode == 0, menu_alpha);
        draw_graphic(108, 68 + 24 * st.category, triangle_graph, 1);
        set_blend_mode(1, menu_alpha);
    }
    if (st.list_mode == 1) {
        int y = 24 * st.level;
        // The marker follows the same scrolling as training_row_entry: row 12 for BACK, row 11
        // otherwise.
        if (b > LIST_ROWS && st.level > 11) y = st.level == b ? 288 : 264;
        blink(true, menu_alpha);
        draw_graphic(224, y, triangle_graph, 1);
        set_blend_mode(1, menu_alpha);
    }
    if (st.category != 2) {
        // Boss records lie two columns after the level records of the same l.
        const int column = st.category == 0 ? l : 2 + l;
        for (int r = 1; r <= LIST_ROWS; ++r) {
            const int e = training_row_entry(r, st.level, b);
            if (e > b) break;
            const int y = 24 * r;
            if (e == b) {
                draw_graphic(248, y, menu_scene_graph[0], 1);
            } else if (st.category == 0) {
                draw_course_row(y, e, column, nullptr, e);
            } else {
                draw_course_row(y, bosses[e - 1], column, training_boss_codes[bosses[e - 1]], 0);
            }
        }
    }
    if (st.level != b) {
        draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", "S:100000 A:30000 B:10000");
    }
    set_blend_mode(0, 0);

    const int up = CheckStatePad(key_config.up);
    const int down = CheckStatePad(key_config.down);
    const int decide = CheckStatePad(key_config.shot);
    const int cancel = CheckStatePad(key_config.blade);
    if (st.leaving == 0 && st.list_mode == 0) {
        list_cursor_step(st.category, up, -1, 0, 2);
        list_cursor_step(st.category, down, 1, 0, 2);
        if (decide == 1) {
            if (st.category == 2) {
                start_leaving(st);
            } else {
                se_request[21] = 1;
                gl.category = st.category;
                st.list_mode = 1;
            }
        } else if (cancel == 1 && decide == 0) {
            se_request[22] = 1;
            start_leaving(st);
        }
    } else if (st.leaving == 0) {
        list_cursor_step(st.level, up, -1, 1, b);
        list_cursor_step(st.level, down, 1, 1, b);
        const auto back_out = [&st] {
            if (progress.category1_open == 1) {
                st.list_mode = 0;
            } else {
                start_leaving(st);
            }
        };
        if (decide == 1) {
            if (st.level == b) {
                back_out();
            } else {
                gl.mode = 1 + l;
                // With any chara_open entry set the choice goes to scene 78 + l, otherwise
                // directly to 99, as in new_game.
                gl.func_state = any_partner_open() ? 78 + l : 99;
                se_request[21] = 1;
                gl.stage = st.category == 0 ? st.level : bosses[st.level - 1];
                gl.route = 0;
            }
        } else if (cancel == 1 && decide == 0) {
            se_request[22] = 1;
            back_out();
        }
    }
    if (st.category != st.prev_category || st.level != st.prev_level) se_request[49] = 1;
    st.prev_category = st.category;
    st.prev_level = st.level;

    if (st.leaving == 1) {
        // The fade-in above still adds 15 a frame below 255, so the menu fades by 15 net after the
        // first step. Clearing entered makes the next visit begin with the category list when
        // there is one.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            st.leaving = 0;
            st.entered = 0;
        }
    }
}
