#include "tests/support/replay_run.h"

#include "action/action_check.h"
#include "action/action_scene.h"
#include "action/world_hash.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "stage/stage_setup.h"

#include <algorithm>
#include <cstring>

namespace {

RunResult* current = nullptr;
// The save the recording started from: a playback starts from the same one, as
// the fight's writes to the progress record (Active Points, material, orbs) are hashed.
Progress recorded_from;
const ScriptedRun* current_run = nullptr;

// Called after every driver pass: a pass ran a world frame when no text runs
// and the part has started.
void observe_pass() {
    if (current == nullptr || text_mode != 0 || gl.frame <= 0) return;
    current->hashes.push_back(world_hash());
    if (current_run->after_world_frame) current_run->after_world_frame(static_cast<int>(current->hashes.size()));
}

// One pass of the main loop as far as the action scene needs it. The platform's
// frame start moves the headless clock as in the real loop, so each part of a
// run takes its own seed from now_ms().
void main_loop_frame() {
    process_messages();
    update_key();
    update_pad();
    for (int32_t& r : se_request) r = 0;
    const int before = gl.func_state;
    if (before == 99) {
        scene_stage_setup();
    } else if (before == 100) {
        scene_action();
    } else if (before == 12) {
        scene_fade();
    }
    if (before == 99) gl.func_state = 100;
    check_action_state();
    advance_frame_counter();
}

RunResult run_loop(const ScriptedRun& run, bool recording, int speed) {
    RunResult result;
    current = &result;
    current_run = &run;
    action_pass_observer = observe_pass;
    std::vector<int> held;
    const int speed_key = speed == 2 ? KEY_2 : speed == 5 ? KEY_5 : speed == 9 ? KEY_9 : 0;
    for (int f = 0; f < run.max_frames; ++f) {
        const int state = gl.func_state;
        if (state != 99 && state != 100 && state != 12) break;   // the result screen or anything else ends it
        if (run.before_frame) run.before_frame(f);
        for (int code : held) input_set_key(code, false);
        held = recording && run.keys ? run.keys(f) : std::vector<int>{};
        if (speed_key != 0) held.push_back(speed_key);
        for (int code : held) input_set_key(code, true);
        main_loop_frame();
        if (state == 99 && run.after_setup) run.after_setup();
        result.frames = f + 1;
        if (recording && run.stop && run.stop(f)) break;
    }
    release_all_keys();
    action_pass_observer = nullptr;
    current = nullptr;
    current_run = nullptr;
    result.words = recording ? replay.frames : replay.pos;
    result.final_state = gl.func_state;
    return result;
}

}  // namespace

void release_all_keys() {
    for (int code = 1; code < 256; ++code) input_set_key(code, false);
    input_set_pad(0, -1);
}

void prepare_run(const ScriptedRun& run) {
    release_all_keys();
    std::memset(&config, 0, sizeof config);
    config.mouse_mode = 1;
    config.pad_shot = 5;
    config.pad_blade = 6;
    config.pad_slow = 10;
    config.pad_lock = 11;
    config.pad_start = 12;
    config.pad_bomb = 4;
    config.pad_support = 7;
    startup_assign_pad();
    replay_alloc_buffer();
    std::fill(std::begin(pad), std::end(pad), 0);
    std::fill(std::begin(replay_pad), std::end(replay_pad), 0);
    std::fill(std::begin(key_count), std::end(key_count), 0);
    pad_clear_request = 0;
    text_mode = 0;
    fade_count = 0;
    gl = GameState{};
    gl.stage = run.stage;
    gl.route = run.route;
    gl.mode = run.mode;
    gl.category = run.category;
    gl.sp_flag = run.sp_flag;
    gl.frame = 1;
    gl.func_state = 99;
    progress.sortie_chara = run.chara;
    progress.player_id = 1;
    progress.fast_forward = 1;
}

void prepare_playback(const ScriptedRun& run, int slot) {
    prepare_run(run);
    // The set-up takes character, mode and stage from the file.
    gl.stage = 0;
    gl.mode = 0;
    progress.sortie_chara = 0;
    replay.state = 2;
    replay.play_folder = 0;
    replay.play_slot = slot;
}

RunResult record_run(const ScriptedRun& run) {
    recorded_from = progress;
    prepare_run(run);
    replay.state = 0;
    RunResult result = run_loop(run, true, 1);
    result.slot = replay_choose_slot();
    replay_write(0);
    return result;
}

RunResult play_run(const ScriptedRun& run, int slot, int speed) {
    progress = recorded_from;
    prepare_playback(run, slot);
    RunResult result = run_loop(run, false, speed);
    replay.state = 0;
    return result;
}

std::function<void(int)> text_reader(int delay) {
    return [delay](int) {
        static int waited = 0;
        if (text_mode != 1 || scenario.end == 1) {
            waited = 0;
            return;
        }
        if (++waited >= delay) scenario.end = 1;
    };
}
