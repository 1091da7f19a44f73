// Start-up, the per-frame pass and the shell's own scenes (logo, start-up init, fade).
#include "shell/main_loop.h"

#include "action/action_check.h"
#include "action/backdrop.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/fps.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/data_check.h"

#include <string>

// Loads the settings and opens the window once, then loops over input, scene, sound, pacing and
// presenting. gl.func_state holds the current scene, and a scene moves on by writing another
// number there. A fade parks that target in gl.next_state, darkens the captured frame, then puts
// the target back. The logo and fade counters carry the progress between calls, since one call
// draws one frame.
GameState gl;
int32_t se_request[SE_COUNT];
int capture_graphic;
int32_t text_mode;
int32_t logo_count;
int32_t fade_count;
int logo_graphic;

namespace {

void make_data_folders() {
    for (const char* dir : {"dat", "dat/rep", "dat/rep_dl", "dat/vuzuriv", "dat/vuzuriv_dl"}) make_dir(dir);
}
}  // namespace

// The caller sets gl.func_state to the target scene first. A call while scene 12 is already
// current would save 12 as the target, and the fade would lead back to itself.
void start_fade() {
    gl.next_state = gl.func_state;
    gl.capture = 1;
    gl.func_state = 12;
}

// 360000 is followed by 1, not 0: update_pad neither records nor replays input at 0, and at 1 it
// clears the held counters.
void advance_frame_counter() {
    if (gl.func_state == 10) return;   // the pause freezes the counter
    gl.frame += 1;
    if (gl.frame > FRAME_WRAP) gl.frame = 1;
}

int game_main() {
    make_data_folders();
    // Must run before load_config, because completing a waiting pair replaces the config file read
    // there.
    settle_files_at_start();
    load_config();
    if (config.color_bit == 1) {
        set_screen_mode(SCREEN_W, SCREEN_H, 16, 60);
    } else if (config.color_bit == 0) {
        set_screen_mode(SCREEN_W, SCREEN_H, 32, 60);
    }
    set_log_file_enabled(0);
    set_window_title("Quorveth");
    if (config.screen_mode == 0) {
        set_windowed(1);
        if (config.mouse_mode == 1) set_window_resizable(1, 1);
    }
    set_window_icon(100);
    // load_config keeps the setting within -25..25, so this gives 0..250, with 125 for setting 0.
    gl.volume = 5 * config.volume + 125;
    set_archive_extension("nd");
    use_archive_key_setting();
    // Without its data the game would run on black frames: it says what is missing instead.
    if (const std::string missing = first_missing_data(); !missing.empty()) {
        const std::string root = platform_options().root.empty() ? "." : platform_options().root;
        print_stderr(("quorveth: the game data is missing: " + utf8_to_cp932(root) + "/" + missing +
                      "\nscripts/run makes the data folder, or scripts/gen_data <build folder> after a build\n")
                         .c_str());
        return 1;
    }
    if (platform_init() == -1) return -1;
    if (set_draw_target(DRAW_BACK_BUFFER) != 0) {
        platform_end();
        return -1;
    }
    if (config.screen_mode == 0 && config.mouse_mode == 0) set_mouse_cursor_visible(0);
    set_graphic_create_option(0);
    if (config.sys_key_off == 1) disable_system_keys();
    set_japanese_locale();
    gl.func_state = 0;

    for (;;) {
        if (process_messages() != 0) break;
        if (clear_draw_target() != 0) break;
        // Mouse and keys are counted before the pad, because update_pad merges their counters into
        // its own.
        if (config.mouse_mode == 0) update_mouse();
        update_key();
        update_pad();
        if (gl.func_state > 2) {
            // Cleared before the scene runs, so play_se_requests below sees this frame's requests.
            for (int32_t& r : se_request) r = 0;
            graph_menu_back();
        }
        // Kept because the scene may change gl.func_state while it runs.
        const int before = gl.func_state;
        run_frame_scene();
        if (notice_line_due(before)) draw_notice();
        bgm_update();
        play_se_requests();
        check_action_state();
        draw_cursor();
        fps_wait();
        // Tested after pacing but before presenting, so the quitting frame is never shown.
        if (gl.quit == 1) break;
        present_frame();
        advance_frame_counter();
        if (harness_done()) break;
    }

    const bool shots_written = harness_finish();
    replay_free_buffer();
    platform_end();
    return shots_written ? 0 : 1;
}

void scene_logo() {
    const int c = logo_count;
    int b = 255;
    // Rises from 0 to 252 over counts 0..84, holds 255, then falls from 255 at 165 to 0 at 250;
    // count 251 gives -3 and leaves the scene.
    if (c < 85) {
        b = 3 * c;
    } else if (c >= 165) {
        b = (250 - c) * 3;   // goes negative at the end: the library clamps it
    }
    set_draw_brightness(b, b, b);
    draw_graphic(0, 0, logo_graphic, 0);
    if (c > 250) {
        gl.func_state = 2;
        delete_graphic(logo_graphic);
        set_draw_brightness(255, 255, 255);
    }
    logo_count += 1;
}

namespace {
// Loop start of each music title in ms; every other title loops whole.
void set_loop_points() {
    static const int points[][2] = {
        {2, 19344}, {5, 8871},  {6, 15365}, {7, 7582},  {8, 42544}, {9, 2400},   {10, 10907}, {11, 2451},
        {12, 10001}, {13, 27200}, {14, 12528}, {15, 4066}, {16, 2340}, {17, 1655},  {18, 9833},  {19, 4916},
        {20, 6217}, {21, 5366}, {22, 5891}, {24, 503},   {25, 3658}, {26, 4122},  {27, 5712},  {28, 6350},
        {29, 29773}, {30, 2229}, {40, 7518}, {41, 8786}, {42, 14171}, {43, 6081}, {51, 2210},  {52, 4499},
        {54, 11907}, {57, 15438}, {58, 6616}, {59, 4646}, {60, 4150}, {61, 2471}, {62, 12388}, {64, 5768},
        {65, 7506}, {66, 17843}, {67, 24706}, {111, 8000}, {132, 8000}, {133, 9000}, {138, 8000},
        {23, 0},    {31, 0},
    };
    // The title is an unchecked index, so it must stay below the 186 entries of loop_pos.
    for (const auto& [title, ms] : points) gl.loop_pos[title] = ms;
}
}  // namespace

// Needs the loaded config, from which the pad assignment is copied. game_main frees the replay
// buffer after the loop.
void scene_startup_init() {
    startup_assign_pad();
    replay_alloc_buffer();
    bgm_clear_channel(0);
    set_loop_points();
    gl.bgm_count = 0;
    play_bgm(30, 1);
}

// Runs for 61 calls, counts 0..60, and brightness falls from 255 to 75, so the picture never
// reaches black before the target scene takes over.
void scene_fade() {
    const int c = fade_count;
    const int b = 255 - 3 * c;
    set_draw_brightness(b, b, b);
    draw_graphic(0, 0, capture_graphic, 0);
    // Restored at once, or whatever is drawn later in this frame would be dimmed too.
    set_draw_brightness(255, 255, 255);
    fade_count += 1;
    if (fade_count > 60) {
        fade_count = 0;
        delete_graphic(capture_graphic);
        gl.func_state = gl.next_state;
    }
}
