// Saving from the mode menu and after a mission, and the quit dialog. A save
// that cannot be written is shown in the scene, with the folder it needs, until
// the player goes on; the progress stays in memory for a later save.
#include "menu/save_menus.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "menu/mode_menu.h"
#include "menu/records.h"
#include "menu/title_menu.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }
// Cancel does not count while the shot key is down, so confirming wins when both are used
// together.
bool cancel_pressed() { return pressed(&KeyConfig::blade) && CheckStatePad(key_config.shot) == 0; }

bool cleared(int stage, int route) { return progress.mission_clear[stage][route] == 1; }
// True between clearing one stage and clearing the next on the same route, which makes a hint
// disappear once the player has moved on.
bool just_past(int stage, int route) { return cleared(stage, route) && !cleared(stage + 1, route); }
bool any_second_year_just_past(int stage) {
    for (int r = 3; r <= 5; ++r) {
        if (just_past(stage, r)) return true;
    }
    return false;
}

bool hint_2() { return just_past(1, 0); }
bool hint_5() {
    // Stage 11 is cleared but the story flag is missing, which happens when the route was finished
    // without ending 1.
    return (cleared(11, 1) && progress.story_flag[13] == 0) || (cleared(11, 2) && progress.story_flag[14] == 0);
}
// Entry 9 of column 2 is the course best for category 1 in mode 1; 0 means course 16 has not been
// beaten there.
bool hint_3() { return progress.training_record[16][2][9] == 0 && any_second_year_just_past(16); }
bool hint_10() { return any_second_year_just_past(7); }
bool hint_1() { return progress.mission_record[7][0][2] == 1 && progress.item_level[13] == 0; }
// Rank 3 exactly: at rank 4 the result screen opens option 3.
bool hint_4() { return progress.rank == 3; }
bool hint_6() { return just_past(2, 0); }
bool hint_7() { return just_past(3, 0); }
bool hint_8() { return just_past(4, 0); }
bool hint_9() { return just_past(5, 0); }

// In the order of save_hint.
bool (*const HINT_APPLIES[SAVE_HINTS])() = {hint_2, hint_5, hint_3, hint_10, hint_1,
                                            hint_4, hint_6, hint_7, hint_8, hint_9};
static_assert(std::size(HINT_APPLIES) == SAVE_HINTS);

void draw_save_bar(int phase, int x, int y) {
    set_blend_mode(0, 0);
    // The bar is built from copies of the picture one pixel apart. Phase 60 gives 289.1 and so 290
    // copies; phase 120 reaches the full 578.2.
    for (int i = 0; i < phase * 578.2 / 120; ++i) draw_graphic(x + i, y, save_bar_graph, 0);
}

bool write_save() {
    // The flag is set before the write so that it is in place when save_data runs. It stays set if
    // the write fails.
    progress.saved = 1;
    return save_data();
}

constexpr int32_t SAVE_FAILED = -1;   // the phase that shows a failed save

// Where the save goes, as the player finds it: the game folder's dat/.
std::string save_folder() {
    const std::string& root = platform_options().root;
    // The slash is added only when the root lacks one. It is looked for in the UTF-8 text, where
    // that byte cannot be part of a longer character.
    return root.empty() ? std::string("dat/") : utf8_to_cp932(root) + (root.back() == '/' ? "dat/" : "/dat/");
}

void draw_save_failure(int x, int y) {
    draw_text_format_font(x, y, color_table[2], font_handle[1], "セーブできませんでした");
    draw_text_format_font(x, y + 26, color_table[0], font_handle[0], "%s に書き込めません", save_folder().c_str());
}

// The window, the blinking triangle and the two pictures of scenes 15 and 95.
void draw_two_line_window(int cursor, int top_picture, int bottom_picture) {
    set_blend_mode(1, menu_alpha);
    draw_graphic(270, 168, menu_window_graph[0], 1);
    // The triangle is dimmed for 2 of every 40 frames, then the menu's own alpha is set again for
    // the pictures.
    if (gl.frame % 40 > 37) set_blend_mode(1, 50);
    draw_graphic(270, 176 + 24 * cursor, triangle_graph, 1);
    set_blend_mode(1, menu_alpha);
    draw_graphic(294, 176, menu_scene_graph[top_picture], 1);
    draw_graphic(294, 200, menu_scene_graph[bottom_picture], 1);
}

void fade_in() {
    menu_alpha += 15;
    if (menu_alpha > 255) menu_alpha = 255;
}

void toggle_on_up_down(int32_t& cursor) {
    // With two entries, either key flips the cursor. Both keys in one frame flip it twice and
    // leave it where it was.
    if (pressed(&KeyConfig::up)) cursor = cursor == 0 ? 1 : 0;
    if (pressed(&KeyConfig::down)) cursor = cursor == 1 ? 0 : 1;
}

void to_mode_menu_through_fade() {
    gl.func_state = 60;
    start_fade();
}

}  // namespace

int choose_save_hint() {
    // The first hint that applies wins, so the table's order is the priority. The index also
    // selects the text in save_hint; -1 means no hint.
    for (int i = 0; i < SAVE_HINTS; ++i) {
        if (HINT_APPLIES[i]()) return i;
    }
    return -1;
}

// Phase 0 is the entering frame, 1 the choice, 2 and up the count before the write, and
// SAVE_FAILED waits for the player. `leaving` overrides them all and fades the menu out.
void save_menu() {
    SaveMenuState& s = save_menu_state;
    const int32_t cursor_before = s.cursor;
    draw_menu_panel(8);
    if (menu_alpha < 255) fade_in();
    draw_two_line_window(s.cursor, 0, 1);
    // Cancelling during the count leaves before the file is written, because the counting branch
    // is skipped once `leaving` is set.
    if (cancel_pressed() && !s.leaving) {
        se_request[22] = 1;
        s.phase = 0;
        s.leaving = 1;
    }
    if (s.phase == 0) {
        s.phase = 1;   // the entering frame takes no input
    } else if (s.phase == SAVE_FAILED && !s.leaving) {
        draw_save_failure(20, 400);
        if (pressed(&KeyConfig::shot)) s.leaving = 1;
    } else if (s.phase == 1 && !s.leaving) {
        toggle_on_up_down(s.cursor);
        if (pressed(&KeyConfig::shot)) {
            if (s.cursor == 0) {
                se_request[21] = 1;
                s.phase = 2;
            } else {
                s.phase = 0;
                s.leaving = 1;
            }
        }
    } else if (s.phase >= 2 && !s.leaving) {
        s.phase += 1;
        draw_save_bar(s.phase, 20, 445);
        if (s.phase % 30 < 20) draw_text_format_font(20, 420, color_table[3], font_handle[1], "セーブ中");
        // The write happens once, after the bar has run its course. A failure stays in the menu
        // instead of leaving, so the message can be read.
        if (s.phase > SAVE_FRAMES) {
            if (write_save()) {
                s.leaving = 1;
            } else {
                s.phase = SAVE_FAILED;
            }
        }
    }
    if (s.leaving) {
        // fade_in still adds 15 on the frames below 255, so the net fall is 15 a frame after the
        // first. From 255 it takes 17 frames to drop below 0, and then the state is reset for the
        // next visit.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            s = SaveMenuState{};
        }
    }
    set_blend_mode(0, 0);
    // The reset above can also change the cursor; the func_state test keeps that from sounding
    // like a move.
    if (s.cursor != cursor_before && gl.func_state != 60) se_request[49] = 1;
}

// Uses the same phases as save_menu but has no fade-out of its own: each way out resets the phase
// and starts the shared fade to the mode menu.
void save_prompt() {
    SavePromptState& s = save_prompt_state;
    static const char* const choices[] = {"はい", "いいえ", ""};
    draw_yes_no(choices, "セーブしますか？", s.cursor);
    if (cancel_pressed()) {
        se_request[22] = 1;
        s.cursor = 0;
        s.phase = 0;
        to_mode_menu_through_fade();
        // Without this return the phase would go from 0 to 1 below, and the next visit would
        // accept input on its entering frame.
        return;
    }
    if (s.phase == 0) {
        s.phase = 1;
    } else if (s.phase == SAVE_FAILED) {
        draw_save_failure(23, 400);
        if (pressed(&KeyConfig::shot)) {
            s.phase = 0;
            to_mode_menu_through_fade();
        }
    } else if (s.phase == 1) {
        if (pressed(&KeyConfig::shot)) {
            if (s.cursor == 0) {
                s.phase = 2;
            } else {
                s.phase = 0;
                to_mode_menu_through_fade();
            }
            se_request[21] = 1;
            // Reset after the test above has used it, so that the next prompt starts on the first
            // choice.
            s.cursor = 0;
        }
    } else {
        s.phase += 1;
        if (s.phase % 30 < 20) draw_text_format_font(23, 430, color_table[3], font_handle[1], "セーブ中");
        // The hint is shown while the count runs. A hint may have fewer than two lines, so a null
        // line is skipped.
        const int hint = choose_save_hint();
        if (hint >= 0) {
            set_blend_mode(1, 150);
            draw_graphic_quad(55, 300, 590, 300, 590, 380, 55, 380, message_box_graph, 1);
            set_blend_mode(0, 0);
            draw_text_format_font(60, 310, color_table[0], font_handle[0], "HINT:");
            for (int k = 0; k < 2; ++k) {
                if (const char* line = save_hint[hint].lines[k]) {
                    draw_text_format_font(60, 330 + 20 * k, color_table[0], font_handle[0], "%s", line);
                }
            }
        }
        draw_save_bar(s.phase, 30, 462);
        // As in save_menu, the file is written once the count is over, and a failure keeps the
        // prompt open until it is confirmed.
        if (s.phase > SAVE_FRAMES) {
            if (write_save()) {
                s.phase = 0;
                to_mode_menu_through_fade();
            } else {
                s.phase = SAVE_FAILED;
            }
        }
    }
}

// The first entry goes back to the mode menu and the second sets gl.quit. Cancel does the same as
// the first.
void quit_menu() {
    QuitMenuState& s = quit_menu_state;
    const int32_t cursor_before = s.cursor;
    draw_menu_panel(9);
    if (menu_alpha < 255) fade_in();
    // Input stops as soon as the menu is leaving, so the choice cannot change during the fade-out.
    if (!s.leaving) toggle_on_up_down(s.cursor);
    draw_two_line_window(s.cursor, 0, 1);
    if (!s.leaving) {
        if (pressed(&KeyConfig::shot)) {
            if (s.cursor == 0) s.leaving = 1;
            else if (s.cursor == 1) gl.quit = 1;
            s.cursor = 0;
        } else if (cancel_pressed()) {
            se_request[22] = 1;
            s.leaving = 1;
            s.cursor = 0;
        }
    }
    if (s.leaving) {
        // The same fade as in save_menu: fade_in works against it, and the state is reset once the
        // alpha is below 0.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            s = QuitMenuState{};
        }
    }
    set_blend_mode(0, 0);
    if (s.cursor != cursor_before && gl.func_state != 60) se_request[49] = 1;
}
