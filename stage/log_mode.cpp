// The scenario log, which replays the script up to the reader's position and
// lists the pages already cleared, and the free-time event scene.
#include "stage/log_mode.h"

#include <cstring>

#include "action/records.h"
#include "platform/platform.h"
#include "shell/fps.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/hud.h"
#include "menu/center_text.h"
#include "stage/records.h"
#include "stage/text_engine.h"

namespace {

// Rebuilds the scenario log each frame by running the script again from its first line to the
// reader's position. log_mode saves the visible page, steps through the script with log_draw_step
// and scenario_advance, then puts position and page back. A page is drawn when the replay meets
// @C, just before its window is cleared. Everything works on the shared scenario record, which is
// why the save and restore must enclose the replay. text_scene is separate: it runs an event
// script and leaves the scene shortly after the script ends.
constexpr int LOG_LINES = 28;
constexpr int LOG_Y = 20;
constexpr int LOG_LINE_H = 16;
constexpr int NAME_BYTES = 28;

// What the replay rebuilds, kept so that the page on screen comes back as it was.
struct ShownPage {
    // The buffers take their sizes from the scenario record, so the whole-buffer copies in
    // save_page and restore_page keep matching if the record changes.
    char window[SCENARIO_ROWS][SCENARIO_ROW_BYTES];
    int32_t win_col, win_row, indent, shout, key_wait;
    char name[sizeof scenario.name];
    char shout_text[sizeof scenario.shout_text];
};

// Must run before the replay clears the window and the name. A further field that the replay
// changes and the page needs has to be added here and in restore_page alike.
void save_page(ShownPage* p) {
    std::memcpy(p->window, scenario.window, sizeof p->window);
    p->win_col = scenario.win_col;
    p->win_row = scenario.win_row;
    p->indent = scenario.indent;
    p->shout = scenario.shout;
    p->key_wait = scenario.key_wait;
    std::memcpy(p->name, scenario.name, sizeof p->name);
    std::memcpy(p->shout_text, scenario.shout_text, sizeof p->shout_text);
}

// Does not touch the script position; log_mode puts line and pos back itself.
void restore_page(const ShownPage& p) {
    std::memcpy(scenario.window, p.window, sizeof p.window);
    scenario.win_col = p.win_col;
    scenario.win_row = p.win_row;
    scenario.indent = p.indent;
    scenario.shout = p.shout;
    scenario.key_wait = p.key_wait;
    std::memcpy(scenario.name, p.name, sizeof p.name);
    std::memcpy(scenario.shout_text, p.shout_text, sizeof p.shout_text);
}

// The finished rows of the page that @C is about to clear, as far as they are in view.
void log_page() {
    const unsigned cyan = make_color(0, 255, 255);
    const unsigned white = make_color(255, 255, 255);
    bool first = true;
    // The row counter can stand at or beyond the window's height, so it is capped to keep the
    // index inside the array.
    const int rows = scenario.win_row < SCENARIO_ROWS ? scenario.win_row : SCENARIO_ROWS;
    for (int i = 0; i < rows; ++i) {
        // log_index counts finished rows from the script's start, and the scroll moves the view
        // towards older ones. With log_rows 100 and scroll 0 drawing starts at row 73, since 73 >
        // 72; with scroll 10 it starts at row 63. The second test stops after 28 screen lines.
        if (scenario.log_index + scenario.log_scroll > scenario.log_rows - LOG_LINES && scenario.log_line < LOG_LINES) {
            if (first) {
                draw_text_format_font(10, LOG_Y + LOG_LINE_H * scenario.log_line, cyan, font_handle[4], "%s",
                                      scenario.name);
                // The text starts at x 90 and the name at 10, so a name wider than 80 pixels would
                // run into it. Such a name gets a line to itself.
                if (measure_text_format_font(font_handle[4], "%s", scenario.name) > 80) ++scenario.log_line;
                first = false;
            }
            draw_text_format_font(90, LOG_Y + LOG_LINE_H * scenario.log_line, white, font_handle[4], "%s",
                                  scenario.window[i]);
            ++scenario.log_line;
        }
        // Counts hidden rows too; otherwise the view test would lose its place.
        ++scenario.log_index;
    }
}

// Passes over a command and its number. The value is dropped, since the replay only has to move
// on; the result tells whether a number was read.
bool read_number() {
    int n = 0;
    text_skip_command();
    return sub_fig(&n);
}

bool reached(int line, int pos) { return scenario.line > line || (scenario.line == line && scenario.pos >= pos); }

}  // namespace

void log_draw_step() {
    if (scenario_past_end()) return;
    const char* s = scenario.lines[scenario.line] + scenario.pos;
    if (s[0] == '\0') return;
    if (s[0] != '@') {
        text_put();
        return;
    }
    switch (s[1]) {
        case '@':
            text_skip_command();
            text_newline();
            return;
        case 'B':
            text_skip_command();
            // No key wait is set in fast mode, nor inside an answer's block that the reader did
            // not choose.
            if (scenario.fast != 1 && !(scenario.choice == 2 && scenario.block != scenario.chosen)) {
                scenario.key_wait = 1;
            }
            return;
        case 'E':
            text_skip_command();
            scenario.end = 1;
            flash.strength = 0;
            return;
        case 'T':
            text_skip_command();
            text_get_str(scenario.name, NAME_BYTES);
            return;
        case 'Q':
            if (text_read_answers()) {
                scenario.choice = 1;
                scenario.bulk = 0;
                scenario.auto_level = 0;
                scenario.fast = 0;
            }
            return;
        case 'P':
        case 'G':
        case 's':
        case 'F':
            read_number();
            return;
        case 'S':
            // Each && stops the chain at the first number that cannot be read. The @R number is
            // optional and is read only after all three others.
            if (read_number() && read_number() && read_number() && scenario_at_command('R')) read_number();
            return;
        case 'C':
            // The page must be drawn first: the clear below wipes the rows it reads.
            log_page();
            text_skip_command();
            scenario.shout = 0;
            text_clear_window();
            return;
        default:
            // Letters outside the table move past the '@' only, as in the engine,
            // so that the replay meets the reader's position again.
            if (text_is_command(s[1])) text_skip_command();
            else ++scenario.pos;
            return;
    }
}

void log_mode() {
    // log_active is 0 only on the first frame of a visit, so the scroll starts at 0 and then
    // survives later frames.
    if (log_active == 0) scenario.log_scroll = 0;
    log_active = 1;

    ShownPage shown;
    save_page(&shown);
    const int line = scenario.line, pos = scenario.pos;
    scenario.line = 0;
    scenario.pos = 0;
    scenario.log_line = 0;
    scenario.log_index = 0;
    text_clear_window();
    scenario.name[0] = '\0';
    // Up to the reader's position or past it (a step can jump over it), never
    // beyond the script's end.
    while (!reached(line, pos) && !scenario_past_end() && scenario.end != 1) {
        log_draw_step();
        scenario_advance();
        if (scenario.choice == 1) {
            scenario.fast = 0;
            scenario.auto_level = 0;
            scenario.bulk = 0;
        }
    }
    scenario.line = line;
    scenario.pos = pos;
    restore_page(shown);

    draw_text_format_font(555, 5, color_table[2], font_handle[0], "ログモード");

    const int up = CheckStatePad(key_config.up);
    const int down = CheckStatePad(key_config.down);
    // Clamped, not refused: with fewer than 26 rows the up key pulls the scroll down to its limit.
    if (up == 1 || up > 10) {
        ++scenario.log_scroll;
        if (scenario.log_scroll > scenario.log_rows - 26) scenario.log_scroll = scenario.log_rows - 26;
    } else if (down == 1 || down > 10) {
        --scenario.log_scroll;
        if (scenario.log_scroll < -8) scenario.log_scroll = -8;
    }
    // Leaving frees the capture and marks it as gone with -1. Clearing log_active makes the next
    // visit start unscrolled.
    if (CheckStatePad(key_config.start) == 1) {
        delete_graphic(capture_graphic);
        capture_graphic = -1;
        log_active = 0;
        gl.func_state = scenario.log_return;
    }
}

void log_scene() {
    // Drawn before log_mode, which lays the text over it and may delete it in the same frame.
    draw_graphic(0, 0, capture_graphic, 0);
    log_mode();
}

void text_scene() {
    text_mode = 1;
    text_main();
    if (scenario.end == 1) {
        // The clock takes its old value before rising. Counted from 0, the 20th call after the end
        // sees 19 and skips the text, and the 21st sees 20 and changes the scene.
        const int a = scenario.end_clock++;
        if (a == 19) text_mode = 0;
        if (a >= 20) gl.func_state = 27;
    }
    graph_back();
    if (gl.action_on == 1) graph_back_eff();
    draw_fps();
    if (text_mode == 1) text_draw();
}
