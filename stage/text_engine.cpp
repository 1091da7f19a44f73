// The scenario text engine: the window, the '@' commands, the reader's keys and
// the drawing of a running script.
#include "stage/text_engine.h"

#include <climits>
#include <cstring>

#include "action/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/cp932.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "shell/sound_service.h"
#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/hud.h"
#include "menu/center_text.h"
#include "stage/records.h"

namespace {

// A cell is two bytes, so a full window row needs 2 * 29 + 1 = 59 bytes with its terminator.
constexpr int WINDOW_CELLS = 29;
// Text bytes only: text_get_str writes a terminator after them, so the buffers need one byte more.
// The same goes for ANSWER_BYTES.
constexpr int NAME_BYTES = 28;
constexpr int ANSWER_BYTES[3] = {48, 48, 51};
// Texts drawn by the engine.
constexpr int WINDOW_X = 60;
constexpr int WINDOW_INDENT_X = 78;
constexpr int WINDOW_Y = 320;
constexpr int ROW_H = 16;

bool help_shown = false;   // the key help over a still is up

// Does not check the line number; text_command tests scenario_past_end before it runs a command.
char* current_line() { return scenario.lines[scenario.line]; }

// The result is read as a count of frames held: 1 is a fresh press, above 0 is held, and
// all_skip_key waits for 60.
int pad_of(int32_t KeyConfig::* action) { return CheckStatePad(key_config.*action); }
bool pressed(int32_t KeyConfig::* action) { return pad_of(action) == 1; }
bool held(int32_t KeyConfig::* action) { return pad_of(action) > 0; }

// True while text_main runs ahead to the block of the chosen answer. Page waits and portrait
// changes are left out during that run.
bool seeking_answer() { return scenario.choice == 2 && scenario.block != scenario.chosen; }

bool text_scene_state() {
    return gl.func_state == 82 || gl.func_state == 83 || gl.func_state == 84;
}

bool still_shown() { return gl.back_num >= 30 && gl.back_num <= 34; }

// Also sets key_wait, because finish_page tests only key_wait and choice and would otherwise loop
// on after the last line.
void end_script() {
    scenario.end = 1;
    scenario.key_wait = 1;
    flash.strength = 0;
    fade_bright = 0;
    clear_shake();
}

// Moves past '@' and its letter; never past the terminator.
void skip_command() {
    // Each step tests the terminator by itself, so a lone '@' at the end of a line moves the
    // position by one.
    const char* s = current_line();
    if (s[scenario.pos] != '\0') ++scenario.pos;
    if (s[scenario.pos] != '\0') ++scenario.pos;
}

// A successful read leaves the position at the start of the next script line, so a command with a
// number uses up its line.
bool read_number(int* n) {
    skip_command();
    return sub_fig(n);
}

// ---- the commands ------------------------------------------------------------

void cmd_line_end() {
    // Breaks the row in the window only. The script line changes later, when scenario_advance
    // finds the terminator.
    skip_command();
    text_newline();
}

// Marks where each answer's text starts: @Af, @As and @At are blocks 0, 1 and 2, the same numbers
// as scenario.chosen. With chosen 1, the seek passes @Af, stops at @As, and choice becomes 3; the
// text then plays until @At, which ends the script so that the other answer is not shown.
void cmd_answer_block() {
    skip_command();
    const char mark = current_line()[scenario.pos];
    if (mark != 'f' && mark != 's' && mark != 't') return;
    ++scenario.pos;
    if (mark == 'f') {
        scenario.block = 0;
        return;
    }
    if (scenario.choice == 2) scenario.block = mark == 's' ? 1 : 2;
    else if (scenario.choice == 3) scenario.end = 1;
}

void cmd_page_wait() {
    skip_command();
    // Fast mode and the seek for an answer run through page waits. Bulk stepping does not, which
    // is how finish_page knows where to stop.
    if (scenario.fast != 1 && !seeking_answer()) scenario.key_wait = 1;
}

void cmd_clear() {
    skip_command();
    scenario.shout = 0;
    // Has to come before the clear, which sets win_row back to 0.
    scenario.log_rows += scenario.win_row;
    text_clear_window();
}

void cmd_narration() {
    skip_command();
    // Dims both portraits until the next valid @S takes it back.
    scenario.narration = 1;
}

void cmd_end() {
    skip_command();
    end_script();
}

// @F and @R: a full-screen flash in a colour of the table, of the given strength.
void start_flash(const char* command, int strength) {
    int n = 0;
    if (!read_number(&n)) return;
    // Checked before flash is touched, so a bad number leaves a running flash as it was.
    if (n < 0 || n >= COLOR_COUNT) {
        print_debug_overlay("%sの色番号が範囲外です。%d\n", command, n);
        return;
    }
    flash.strength = static_cast<uint16_t>(strength);
    flash.colour = n;
}

void cmd_flash() { start_flash("@F", 255); }

void cmd_music() {
    int n = 0;
    if (read_number(&n)) play_bgm(n, BGM_RESTART);
}

// Takes the rest of the line as the shouted text. While shout is not 0, draw_window shows this
// text instead of the window rows; @C or a full window ends it.
void cmd_shout() {
    skip_command();
    scenario.shout = 32;
    text_get_str(scenario.shout_text, NAME_BYTES);
    scenario.log_rows += 1;
}

void cmd_shake() {
    skip_command();
    shake.active = 1;
    // Counting from 0 again makes a second @N start the shake afresh.
    shake.count = 0;
    shake.duration = 100;
    shake.amplitude = 10;
}

// Gives null when no channel is current, and the fade and volume commands then do nothing.
BgmChannel* current_channel() {
    if (bgm_current != 0 && bgm_current != 1) return nullptr;
    return &bgm_channel[bgm_current];
}

void cmd_music_fade() {
    skip_command();
    if (BgmChannel* c = current_channel()) {
        c->state = 2;
        c->fade = 0;
    }
}

// Numbers 30 to 34 are stills: while one is up, the portraits and the message frame are not drawn.
void cmd_picture() {
    int n = 0;
    if (!read_number(&n)) return;
    gl.back_num = n;
    fade_bright = 0;
}

// Passes an '@' and then a 'Q' at the position, as a question's later lines begin.
void skip_question_prefix() {
    if (scenario_past_end()) return;
    const char* s = current_line();
    if (s[scenario.pos] == '@') ++scenario.pos;
    if (s[scenario.pos] == 'Q') ++scenario.pos;
}

// If the mark does not match, nothing moves and the caller can try another one. If it does, the
// whole line is used up.
bool take_answer(char mark, char* answer, int bytes) {
    if (scenario_past_end() || current_line()[scenario.pos] != mark) return false;
    ++scenario.pos;
    text_get_str(answer, bytes);
    return true;
}

// Choice 1 hands the keys over to choice_menu. Fast, auto and skip modes all end here, so the
// reader has to answer.
void cmd_question() {
    if (!text_read_answers()) return;
    scenario.choice = 1;
    scenario.bulk = 0;
    scenario.all_skip = 0;
    scenario.auto_level = 0;
    scenario.fast = 0;
}

// Uses the same path as @F with a strength beyond 255. The shot key cannot end a page wait until
// the strength is below 100.
void cmd_long_flash() { start_flash("@R", 600); }

// A character's stored side decides first: 1 is left, any other value but 0 is right. With 0 the
// sides alternate: if the right one spoke last and someone else comes, they go left and become the
// speaker, while the same character only changes face and body. If speaker_side is neither 1 nor
// 2, a character without a side is not placed.
void place_portrait(int c, int f, int b) {
    const int side = scenario.side[c];
    if (side == 1) {
        scenario.left_chara = c, scenario.left_face = f, scenario.left_body = b;
        scenario.speaker_side = 1;
        return;
    }
    if (side != 0) {
        scenario.right_chara = c, scenario.right_face = f, scenario.right_body = b;
        scenario.speaker_side = 2;
        return;
    }
    if (scenario.speaker_side == 2) {
        if (c == scenario.right_chara) {
            scenario.right_face = f, scenario.right_body = b;
        } else {
            scenario.left_chara = c, scenario.left_face = f, scenario.left_body = b;
            scenario.speaker_side = 1;
        }
    } else if (scenario.speaker_side == 1) {
        if (c == scenario.left_chara) {
            scenario.left_face = f, scenario.left_body = b;
        } else {
            scenario.right_chara = c, scenario.right_face = f, scenario.right_body = b;
            scenario.speaker_side = 2;
        }
    }
}

void cmd_portrait() {
    int c = 0, f = 0, b = 0, side = 0;
    skip_command();
    // The numbers stand on separate script lines, since each sub_fig moves to the next one.
    const bool ok = sub_fig(&c) && sub_fig(&f) && sub_fig(&b);
    bool has_side = false;
    // Directly after the three numbers, @R gives the side and is not the long flash. It is read
    // before the range check, so a refused portrait still uses up all its arguments.
    if (ok && scenario_at_command('R')) {
        skip_command();
        has_side = sub_fig(&side);
    }
    if (!ok) return;
    if (c < 0 || c >= SCENARIO_CHARAS || f < -1 || f >= SCENARIO_FACES || b < -1 || b >= SCENARIO_BODIES) {
        print_debug_overlay("@Sの番号が範囲外です。%d %d %d\n", c, f, b);
        return;
    }
    scenario.narration = 0;
    // Stored even during the seek for an answer, so later portraits of this character land on the
    // right side.
    if (has_side) scenario.side[c] = side;
    if (seeking_answer()) return;
    place_portrait(c, f, b);
}

void cmd_name() {
    skip_command();
    text_get_str(scenario.name, NAME_BYTES);
}

void cmd_hide_portraits() {
    skip_command();
    scenario.left_chara = -1;
    scenario.right_chara = -1;
}

void cmd_overlay() {
    skip_command();
    scenario.overlay = !scenario.overlay;
}

void cmd_music_quiet() {
    skip_command();
    // For a volume of 200 this gives 200 / 10 + 1 = 21; the added 1 keeps a small volume from
    // becoming 0.
    if (BgmChannel* c = current_channel()) sound_calls.volume(c->handle, gl.volume / 10 + 1);
}

void cmd_music_loud() {
    skip_command();
    if (BgmChannel* c = current_channel()) sound_calls.volume(c->handle, gl.volume);
}

void cmd_sound() {
    int n = 0;
    if (!read_number(&n)) return;
    if (n < 0 || n >= SE_COUNT) {
        print_debug_overlay("@sの番号が範囲外です。%d\n", n);
        return;
    }
    // Skipping the whole script runs all its commands within one call, so its sounds would
    // otherwise be requested together.
    if (scenario.bulk == 1 && scenario.all_skip == 1) return;
    se_request[n] = 1;
}

void cmd_slow() {
    skip_command();
    scenario.slow = !scenario.slow;
}

using CommandFn = void (*)();
struct Command {
    char letter;
    CommandFn run;
};

// Letters are case-sensitive: @S is a portrait and @s a sound. text_is_command looks here too, so
// a new entry is known to both.
constexpr Command COMMANDS[] = {
    {'@', cmd_line_end},   {'A', cmd_answer_block}, {'B', cmd_page_wait},   {'C', cmd_clear},
    {'D', cmd_narration},  {'E', cmd_end},          {'F', cmd_flash},       {'G', cmd_music},
    {'M', cmd_shout},      {'N', cmd_shake},        {'O', cmd_music_fade},  {'P', cmd_picture},
    {'Q', cmd_question},   {'R', cmd_long_flash},   {'S', cmd_portrait},    {'T', cmd_name},
    {'d', cmd_hide_portraits}, {'k', cmd_overlay},  {'o', cmd_music_quiet}, {'p', cmd_music_loud},
    {'s', cmd_sound},      {'w', cmd_slow},
};

CommandFn find_command(char letter) {
    for (const Command& c : COMMANDS) {
        if (c.letter == letter) return c.run;
    }
    return nullptr;
}

// ---- the reader's keys -----------------------------------------------------

bool at_wait_on(char letter) { return scenario.key_wait == 1 && scenario_at_command(letter); }

bool skip_stopped() {
    if (scenario.end == 1 || scenario.choice == 1) {
        // The shot key that began the skip may still be down; the guard makes choice_menu ignore
        // it until it is released.
        scenario.release_guard = 1;
        return true;
    }
    return false;
}

// Runs steps until the engine waits at '@' + letter; false when the end or a question came first.
bool skip_to_wait_on(char letter) {
    // text_step takes no notice of key_wait, so the loop runs over waits that stand before other
    // commands. It ends at the latest when text_command passes the last line and ends the script.
    for (;;) {
        text_step();
        if (skip_stopped()) return false;
        if (at_wait_on(letter)) return true;
    }
}

// Runs to the wait just before the next @C, so the finished page stays up to be read.
void page_end_skip() {
    scenario.key_wait = 0;
    scenario.bulk = 1;
    skip_to_wait_on('C');
}

// Runs to the wait before the next @P. If the script line after it is exactly "@@", it goes on to
// the next wait before @C.
void picture_skip() {
    scenario.key_wait = 0;
    scenario.bulk = 1;
    if (skip_to_wait_on('P')) {
        const int next = scenario.line + 1;
        if (next < SCENARIO_LINES && std::strcmp(scenario.lines[next], "@@") == 0) skip_to_wait_on('C');
    }
    // Drops the wait, so the text goes on without another press.
    scenario.key_wait = 0;
}

void all_skip() {
    // The first use only brings up the help: 2 means it is on screen, and text_main sets 1 when
    // the key is pressed again. Skipping works from then on.
    if (progress.help_seen[0] != 1) {
        progress.help_seen[0] = 2;
        return;
    }
    scenario.key_wait = 0;
    scenario.bulk = 1;
    // The loop below stops at the end of the script or at a question, where text_step sets bulk
    // back to 0.
    scenario.all_skip = 1;
    while (scenario.bulk == 1 && scenario.end != 1) text_step();
}

bool all_skip_key() {
    const int blade = pad_of(&KeyConfig::blade);
    // With option 2 at 0 a fresh press is enough; otherwise the key must reach a count of 60.
    // Testing for equality keeps a held key from firing again on later frames.
    return blade == 60 || (blade == 1 && progress.option[2] == 0);
}

// The FAST key; in the action scene it does nothing during a text's first frames.
void fast_key() {
    if (!text_scene_state() && scenario.text_frames <= 5) return;
    if (progress.help_seen[1] != 1) {
        progress.help_seen[1] = 2;
    } else {
        scenario.auto_level = 0;
        scenario.fast = !scenario.fast;
    }
}

void auto_key() {
    // Steps 0, 1, 2, 3, 4 and back to 0. Auto turns fast off, and fast_key turns auto off, so one
    // key cannot leave both running.
    scenario.auto_level = (scenario.auto_level + 1) % 5;
    scenario.fast = 0;
}

// Shot does the given action by itself, but skips to the end of the page with slow held and to the
// next picture with lock held.
void shot_skips_or(void (*otherwise)()) {
    if (held(&KeyConfig::slow)) page_end_skip();
    else if (held(&KeyConfig::lock)) picture_skip();
    else otherwise();
}

void end_wait() { scenario.key_wait = 0; }

void finish_page() {
    // Relies on @B setting key_wait, which it does not do in fast mode. The caller therefore rules
    // out fast; otherwise this would run on to a question or the end of the script.
    scenario.bulk = 1;
    while (scenario.key_wait != 1 && scenario.choice != 1) text_step();
}

void text_main_waiting() {
    // Fast ends the wait by itself, and printing goes on at the next call.
    if (scenario.fast == 1) scenario.key_wait = 0;
    if (pressed(&KeyConfig::shot) && flash.strength < 100) {
        shot_skips_or(end_wait);
    } else if (pressed(&KeyConfig::support)) {
        fast_key();
    } else if (all_skip_key()) {
        all_skip();
    } else if (pressed(&KeyConfig::bomb)) {
        auto_key();
    } else if (pressed(&KeyConfig::start) && scenario.choice == 0) {
        scenario.log_request = 1;
        scenario.log_return = gl.func_state;
    } else if (scenario.auto_level >= 1 && scenario.auto_level <= 4) {
        // Higher levels wait less: level 1 gives (5 - 1) * 15 = 60 and level 4 gives 15. The limit
        // doubles when a command follows the wait, so 120 and 30.
        int limit = (5 - scenario.auto_level) * 15;
        if (!scenario_past_end() && current_line()[scenario.pos] == '@') limit *= 2;
        if (auto_count > limit) {
            scenario.key_wait = 0;
            auto_count = 1;
        } else {
            ++auto_count;
        }
    }
}

void text_main_printing() {
    if (pressed(&KeyConfig::shot) && scenario.fast != 1) {
        shot_skips_or(finish_page);
    } else if (pressed(&KeyConfig::support)) {
        fast_key();
    } else if (all_skip_key()) {
        all_skip();
    } else if (pressed(&KeyConfig::bomb)) {
        auto_key();
    } else if (scenario.fast == 1) {
        // Up to three steps in one call, cut short so that a wait or question reached in the
        // middle is kept.
        for (int i = 0; i < 3 && scenario.key_wait != 1 && scenario.choice != 1; ++i) text_step();
    } else if (gl.frame % (2 + 6 * scenario.slow) == 0) {
        text_step();
    }
}

// ---- drawing -------------------------------------------------------------------

void draw_portrait(int chara, int face, int body, bool right, bool dim) {
    // A face of -1 hides the body too. Other indexes outside the tables give handle -1 below
    // instead of reading past them.
    if (chara < 0 || chara >= SCENARIO_CHARAS || face == -1) return;
    const int b = body >= 0 && body < SCENARIO_BODIES ? body_graph[chara][body] : -1;
    const int f = face >= 0 && face < SCENARIO_FACES ? face_graph[chara][face] : -1;
    int x = 0;
    if (right) {
        int w = 0, h = 0;
        // The width comes from the body, or from the face if the body has no size, and sets the
        // portrait against the right edge.
        if (get_graphic_size(b, &w, &h) != 0) get_graphic_size(f, &w, &h);
        x = SCREEN_W - w;
    }
    if (dim) set_draw_brightness(100, 100, 100);
    draw_graphic(x, 0, b, 1);
    draw_graphic(x, 0, f, 1);
    // Put back at once, or everything drawn afterwards would be dimmed too.
    set_draw_brightness(255, 255, 255);
}

void draw_portraits() {
    if (still_shown()) return;
    const bool narration = scenario.narration == 1;
    draw_portrait(scenario.left_chara, scenario.left_face, scenario.left_body, false,
                  scenario.speaker_side == 2 || narration);
    draw_portrait(scenario.right_chara, scenario.right_face, scenario.right_body, true,
                  scenario.speaker_side == 1 || narration);
}

// Runs after the portraits and before the message frame and text, so the captured picture for the
// log does not contain the window. A request made in choice_menu comes later in the same drawing
// and is served at the next one.
void capture_for_log() {
    if (scenario.log_request != 1) return;
    // The previous capture is released before its handle is overwritten.
    delete_graphic(capture_graphic);
    capture_graphic = create_graphic(SCREEN_W, SCREEN_H);
    set_blend_mode(1, 200);
    draw_box(0, 0, SCREEN_W, SCREEN_H, color_table[1], 1);
    set_blend_mode(0, 0);
    capture_screen_to_graphic(0, 0, SCREEN_W, SCREEN_H, capture_graphic);
    scenario.log_request = 0;
    gl.func_state = 11;
}

void draw_key_marks(bool shaken) {
    const int dx = shaken ? shake.dx : 0, dy = shaken ? shake.dy : 0;
    draw_graphic(380 + dx, 440 + dy, mb0_graph, 1);
    if (scenario.fast == 1) draw_graphic(427, 440, on_graph, 1);
    else draw_graphic(423, 440, off_graph, 1);
    if (scenario.auto_level >= 1 && scenario.auto_level <= 4) draw_graphic(511, 440, auto_graph[scenario.auto_level], 1);
    else draw_graphic(506, 440, off_graph, 1);
}

void draw_frame() {
    if (scenario.key_wait == 1) {
        // The mark switches between two fonts every 9 frames while the text waits for a key.
        if (gl.frame % 18 < 9) {
            draw_text_format_font(565 + shake.dx, 438 + shake.dy, color_table[0], font_handle[0], "▽");
        } else {
            draw_text_format_font(563 + shake.dx, 436 + shake.dy, color_table[0], font_handle[1], "▽");
        }
    }
    if (!still_shown()) {
        set_blend_mode(1, 200);
        draw_graph_shake(55, 295, message_box_graph, 1);
        draw_key_marks(true);
        set_blend_mode(0, 0);
        help_count = 0;
        help_shown = false;
        return;
    }
    // Over a still the key marks are hidden; pressing bomb or support shows them, and each press
    // starts the count again.
    if (pad_of(&KeyConfig::bomb) == 1 || pad_of(&KeyConfig::support) == 1) {
        help_count = 0;
        help_shown = true;
    }
    if (!help_shown) return;
    set_blend_mode(1, 150);
    draw_key_marks(false);
    set_blend_mode(0, 0);
    if (++help_count > 90) {
        help_count = 0;
        help_shown = false;
    }
}

void draw_skip_hint() {
    // The long press is needed only with option 2 at 1, so the hint is left out otherwise.
    if (progress.option[2] == 1 && gl.frame < 180) {
        draw_text_format_font(400 + shake.dx, 460 + shake.dy, color_table[0], font_handle[0], "SKIP:ブレイドキー長押し");
    }
}

void draw_time_panel() {
    if (gl.func_state != 82 || gl.frame >= 180) return;
    if (ft_char < 0 || ft_char >= FT_CHARAS) return;
    const int number = ft_episode_time[ft_char][0];
    const int slot = ft_episode_time[ft_char][1];
    // Rests at -3 and slides in and out: frame 0 gives -25, frame 21 gives -4, frame 151 gives -4
    // and frame 179 gives -32.
    int y = -3;
    if (gl.frame < 22) y = gl.frame - 25;
    else if (gl.frame > 150) y = 147 - gl.frame;
    // A number of two digits moves everything after it 15 pixels to the right.
    const int d = number >= 10 ? 15 : 0;
    draw_graphic(d - 20, y - 5, time_waku_graph, 1);
    draw_letters("TIME", 2, y + 4);
    draw_graphic(58, y, paren_open_graph, 1);
    if (number == 0) draw_letters("X", 66, y + 4);
    else draw_num(number, 66, y, 15);
    draw_graphic(d + 80, y, comma_graph, 1);
    // Splits slots 1 to 4 into two pairs: slot 2 shows as 1 and 2, slot 3 as 2 and 1.
    draw_num(slot <= 2 ? 1 : 2, d + 86, y, 15);
    draw_graphic(d + 100, y, comma_graph, 1);
    draw_num(slot <= 2 ? slot : slot - 2, d + 106, y, 15);
    draw_graphic(d + 118, y, paren_close_graph, 1);
}

void draw_window() {
    const int dx = shake.dx, dy = shake.dy;
    if (scenario.shout != 0) {
        ++shout_count;
        int x = WINDOW_X;
        // Jitters the text sideways on every third count below 40: count 3 draws at 65, count 6 at
        // 55, the counts between at 60.
        if (shout_count < 40 && shout_count % 3 == 0) x = shout_count % 10 < 5 ? 65 : 55;
        draw_text_format_font(x + dx, WINDOW_Y + dy, color_table[0], font_handle[1], "%s", scenario.shout_text);
        return;
    }
    // Starts the jitter again for the next shout.
    shout_count = 0;
    const bool named = scenario.name[0] != '\0';
    for (int i = 0; i < SCENARIO_ROWS; ++i) {
        // With a name set, rows after the first are drawn 18 pixels further right; text_put gives
        // them one cell less to match.
        const int x = named && i > 0 ? WINDOW_INDENT_X : WINDOW_X;
        draw_text_format_font(x + dx, WINDOW_Y + ROW_H * i + dy, color_table[0], font_handle[4], "%s", scenario.window[i]);
    }
    if (scenario.window[SCENARIO_ROWS - 1][0] != '\0') {
        print_debug_overlay("８行目は使わずにtxtに@Cを入れるよう修正");
    }
}

void draw_help_texts() {
    if (progress.help_seen[0] == 2) {
        draw_center_text(0, "シナリオALL SKIPキーが押されました", 2, 170);
        draw_center_text(0, "メッセージ解除：もう一度ALL SKIPキーを押す", 2, 190);
        draw_center_text(0, "シナリオをスキップ：解除後、もう一度ALL SKIPキーを押す", 2, 210);
        draw_center_text(0, "次回からこのメッセージは表示されません", 2, 230);
    } else if (progress.help_seen[1] == 2) {
        draw_center_text(0, "シナリオFASTキーが押されました", 2, 170);
        draw_center_text(0, "FASTキー:シナリオを早送りのON/OFF", 2, 190);
        draw_center_text(0, "メッセージ解除：もう一度FASTキーを押す", 2, 210);
        draw_center_text(0, "シナリオを早送り：解除後、もう一度FASTキーを押す", 2, 230);
        draw_center_text(0, "次回からこのメッセージは表示されません", 2, 250);
    }
}

}  // namespace

// ---- shared stepping -----------------------------------------------------------

bool text_read_answers() {
    // Reads the answers from the lines of the question, such as "@Qf...", "@Qs..." and "@Qt...".
    // The 's' line may be left out, but 'f' and 't' are needed; without them the result is false
    // and no question starts, though lines already read stay used.
    skip_command();
    if (!take_answer('f', scenario.answer0, ANSWER_BYTES[0])) return false;
    skip_question_prefix();
    if (take_answer('s', scenario.answer1, ANSWER_BYTES[1])) skip_question_prefix();
    return take_answer('t', scenario.answer2, ANSWER_BYTES[2]);
}

bool text_is_command(char letter) { return find_command(letter) != nullptr; }

void text_skip_command() { skip_command(); }

void text_clear_window() {
    std::memset(scenario.window, 0, sizeof scenario.window);
    scenario.win_row = 0;
    scenario.win_col = 0;
}

// An empty line counts as the end of the script, so nothing stored after one is reached.
bool scenario_past_end() {
    return scenario.line < 0 || scenario.line >= SCENARIO_LINES || scenario.lines[scenario.line][0] == '\0' ||
           scenario.pos < 0 || scenario.pos >= SCENARIO_LINE_BYTES;
}

void scenario_advance() {
    if (scenario_past_end()) return;
    if (current_line()[scenario.pos] == '\0') {
        ++scenario.line;
        scenario.pos = 0;
    }
}

// Looking at s[1] stays inside the text, since s[0] is then '@' and at worst the terminator
// follows.
bool scenario_at_command(char letter) {
    if (scenario_past_end()) return false;
    const char* s = current_line() + scenario.pos;
    return s[0] == '@' && s[1] == letter;
}

// The unit that all printing and skipping is built on: one character or one command, then a move
// to the next line if this one is used up. Bulk is cleared at a question because all_skip loops on
// it.
void text_step() {
    text_command();
    scenario_advance();
    if (scenario.choice == 1) {
        scenario.fast = 0;
        scenario.auto_level = 0;
        scenario.all_skip = 0;
        scenario.bulk = 0;
    }
}

// ---- the step and its helpers --------------------------------------------------

void text_command() {
    // After the last stored line the script ends as at @E, also when it has none.
    if (scenario_past_end()) {
        end_script();
        return;
    }
    const char* s = current_line() + scenario.pos;
    // Nothing to print at the end of a line; scenario_advance then goes to the next one.
    if (s[0] == '\0') return;
    if (s[0] != '@') {
        text_put();
        return;
    }
    if (CommandFn run = find_command(s[1])) {
        run();
        return;
    }
    print_debug_overlay("@の後が不正です。");
    // Passes the '@' alone, so the unknown letter after it is printed as text.
    ++scenario.pos;
}

// On the last row there is no room to go down, so the window is emptied and writing starts at the
// top again.
void text_newline() {
    if (scenario.win_row >= 0 && scenario.win_row < SCENARIO_ROWS - 1) {
        ++scenario.win_row;
        scenario.win_col = 0;
        return;
    }
    scenario.shout = 0;
    text_clear_window();
}

void text_put() {
    const char* s = current_line() + scenario.pos;
    const std::size_t n = cp932_char_len(s);
    if (n == 0) return;
    if (scenario.win_row < 0 || scenario.win_row >= SCENARIO_ROWS) text_clear_window();
    if (scenario.win_col < 0) scenario.win_col = 0;
    if (scenario.win_col >= WINDOW_CELLS) text_newline();
    char* cell = &scenario.window[scenario.win_row][2 * scenario.win_col];
    cell[0] = s[0];
    // A one-byte character is filled up with a space, so each column stays at two bytes and
    // win_col can be turned into an offset.
    cell[1] = n == 2 ? s[1] : ' ';
    cell[2] = '\0';
    scenario.pos += static_cast<int>(n);
    ++scenario.win_col;
    scenario.indent = scenario.win_row != 0 && scenario.name[0] != '\0' ? 1 : 0;
    // An indented row wraps after 28 cells, others after 29. The wrap is done as soon as the row
    // is full, not when the next character comes.
    if (scenario.win_col >= WINDOW_CELLS - scenario.indent) text_newline();
}

// Reads the number and drops the rest of its line: with "31" left the target is 31 and the next
// line follows. No digits give 0. A character that is not a single byte fails the read, leaves the
// target alone and puts the position on that character.
bool sub_fig(int* target) {
    if (scenario_past_end()) return false;
    const char* line = current_line();
    const char* s = line + scenario.pos;
    const char* p = s;
    while (*p != '\0' && cp932_char_len(p) == 1) ++p;
    if (*p != '\0') {
        print_debug_overlay("sub_fig内で予期しない値。「%s」", line);
        scenario.pos = static_cast<int>(p - line);
        return false;
    }
    // The number at the start of the rest of the line, as atoi reads it, but
    // held at the int range.
    const char* q = s;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    long long v = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        v = v * 10 + (*q - '0');
        // Held one above INT_MAX, so v cannot overflow on a long run of digits and a negated value
        // still reaches INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    *target = static_cast<int>(v);
    ++scenario.line;
    scenario.pos = 0;
    return true;
}

// Copies the rest of the line without a closing "@@". The buffer must hold max_bytes + 1, and the
// line is used up even when the text was cut.
void text_get_str(char* buffer, int max_bytes) {
    if (scenario_past_end()) {
        buffer[0] = '\0';
        return;
    }
    const char* line = current_line();
    int end = static_cast<int>(std::strlen(line));
    if (end >= 2 && line[end - 1] == '@' && line[end - 2] == '@') end -= 2;
    int from = scenario.pos, out = 0;
    while (from < end) {
        const int n = static_cast<int>(cp932_char_len(line + from));
        // Stops before a two-byte character that would not fit whole: with 27 of 28 bytes filled,
        // it is left out.
        if (from + n > end || out + n > max_bytes) break;
        std::memcpy(buffer + out, line + from, static_cast<std::size_t>(n));
        out += n;
        from += n;
    }
    buffer[out] = '\0';
    ++scenario.line;
    scenario.pos = 0;
}

void text_main() {
    scenario.bulk = 0;
    // While a question is open the keys belong to choice_menu, and the text stands still.
    if (scenario.choice == 1) return;
    if (scenario.choice == 2) {
        scenario.bulk = 1;
        // No answer has the number -1, so the seek runs at least until the first block mark. It
        // finishes within this one call.
        scenario.block = -1;
        // A block the answer never reaches stops the seeking at the end of the script.
        while (scenario.block != scenario.chosen && scenario.end != 1) text_step();
        scenario.bulk = 0;
        scenario.choice = 3;
    }
    if (scenario.end == 1) return;
    if (scenario.choice != 0 && scenario.choice != 3) return;
    // While a help message is up, only the key that dismisses it is read and the text does not
    // move.
    if (progress.help_seen[0] == 2) {
        if (pressed(&KeyConfig::blade)) progress.help_seen[0] = 1;
        return;
    }
    if (progress.help_seen[1] == 2) {
        if (pressed(&KeyConfig::support)) progress.help_seen[1] = 1;
        return;
    }
    if (scenario.key_wait == 1) text_main_waiting();
    else text_main_printing();
}

void text_draw() {
    draw_portraits();
    capture_for_log();
    draw_frame();
    draw_skip_hint();
    draw_time_panel();
    draw_window();
    draw_text_format_font(60 + shake.dx, 300 + shake.dy, make_color(0, 255, 255), font_handle[4], "%s", scenario.name);
    if (scenario.choice == 1) choice_menu();
    if (scenario.overlay) {
        set_blend_mode(2, 255);
        draw_graphic_rotated(320, 240, 4.0, 0.0, kaisou_graph, 1, 0);
        set_blend_mode(0, 0);
        // Limits fade_bright to 100 for as long as the overlay is on.
        if (fade_bright > 100) fade_bright = 100;
    }
    draw_help_texts();
    graph_flash();
    shake_main();
}

void choice_menu() {
    // The highest cursor position, so 2 offers all three answers.
    int limit = 2;
    const bool stage20_action = gl.stage == 20 && gl.func_state == 100;
    if (stage20_action) {
        // Stage 20 in the action scene offers two answers at most. Only the first is left if one
        // was chosen before and none of the item levels 17 to 19 is 1; the second is then blanked.
        limit = 1;
        const bool special_clear = progress.item_level[17] == 1 || progress.item_level[18] == 1 ||
                                   progress.item_level[19] == 1;
        const bool chosen_before = progress.choice[0] == 1 || progress.choice[1] == 1 || progress.choice[2] == 1;
        if (!special_clear && chosen_before) {
            scenario.answer1[0] = '\0';
            limit = 0;
        }
    }
    // The limit may have dropped below the cursor, which must not rest on an answer no longer
    // offered.
    if (choice_cursor > limit) choice_cursor = limit;
    if ((pressed(&KeyConfig::up) || mouse.wheel > 0) && choice_cursor > 0) {
        --choice_cursor;
        se_request[49] = 1;
    } else if ((pressed(&KeyConfig::down) || mouse.wheel < 0) && choice_cursor < limit) {
        ++choice_cursor;
        se_request[49] = 1;
    }
    const unsigned cyan = make_color(0, 255, 255);
    const int dx = shake.dx, dy = shake.dy;
    draw_text_format_font(80 + dx, 320 + dy, cyan, font_handle[0], "%s", scenario.answer0);
    draw_text_format_font(80 + dx, 336 + dy, cyan, font_handle[0], "%s", scenario.answer1);
    draw_text_format_font(80 + dx, 352 + dy, cyan, font_handle[0], "%s", scenario.answer2);
    draw_graph_shake(62, 320 + ROW_H * choice_cursor, select_icon_graph, 1);
    // After a skip, shot counts only once it has been seen released, so the key that skipped
    // cannot also pick an answer.
    if (scenario.release_guard == 1 && pad_of(&KeyConfig::shot) == 0) scenario.release_guard = 0;
    if (pressed(&KeyConfig::shot) && scenario.release_guard == 0) {
        scenario.chosen = choice_cursor;
        scenario.key_wait = 0;
        // 2 makes text_main seek the chosen block. The stage 20 question goes straight to 3, so
        // the text carries on right after it without a seek.
        scenario.choice = stage20_action ? 3 : 2;
        choice_cursor = 0;
    } else if (pressed(&KeyConfig::start)) {
        scenario.log_request = 1;
        scenario.log_return = gl.func_state;
    }
}
