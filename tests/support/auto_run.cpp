/*
 * Turns an AutoRun into a ScriptedRun, has record_run or play_run carry it out, and reads the
 * outcome from the scene state the recording ended in. Recording and playback both build their
 * script through scripted(), so the key taps and the caller's callbacks follow the same rules in
 * each. Only a recording passes a list for screenshots.
 */
#include "tests/support/auto_run.h"

#include <algorithm>
#include <memory>

#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// The stage set-up puts its own character into these chapters.
bool forced_character(int stage, int route) {
    return (stage == 17 && route == 5) || (stage == 19 && route >= 3 && route <= 5);
}

// A run cut off by the frame limit or by stop while in some other state counts as Unfinished.
AutoOutcome outcome_of(int final_state) {
    if (final_state == 25 || final_state == 110) return AutoOutcome::Cleared;
    if (final_state == 20) return AutoOutcome::Defeated;
    return AutoOutcome::Unfinished;
}

ScriptedRun scripted(const AutoRun& run, std::vector<std::string>* shots) {
    ScriptedRun s;
    s.mode = run.mode;
    s.stage = run.stage;
    // A field that does not belong to the mode is dropped: training with route 5 left over runs as
    // route 0.
    s.route = run.mode == 0 ? run.route : 0;
    s.category = run.mode == 2 ? run.category : 0;
    s.sp_flag = run.mode == 0 ? special_chapter(run.stage, run.route) : 0;
    s.chara = 8;
    s.max_frames = run.max_frames;
    s.after_setup = run.after_setup;
    s.stop = run.stop;
    // The decide key, tapped on every other frame a text runs; let go otherwise.
    auto tapped = std::make_shared<bool>(false);
    // The shared flag outlives each call, so a press is let go one frame later even if the text
    // has closed: pressed on frame 10, released on 11. With no tap pending the key is left alone.
    s.before_frame = [tapped](int frame) {
        const bool tap = text_mode == 1 && frame % 2 == 0;
        if (tap || *tapped) input_set_key(KEY_Z, tap);
        *tapped = tap;
    };
    const std::vector<int> frames = run.screenshot_frames;
    const std::string name = run.screenshot_name;
    auto user = run.after_world_frame;
    s.after_world_frame = [frames, name, user, shots](int n) {
        // Runs before the filter below, so the caller sees each world frame, not just those with a
        // screenshot.
        if (user) user(n);
        if (shots == nullptr || std::find(frames.begin(), frames.end(), n) == frames.end()) return;
        const std::string path = std::string(QV_BINARY_DIR) + "/" + name + "_" + std::to_string(n) + ".png";
        present_frame();
        if (harness_write_screenshot(path)) shots->push_back(path);
    };
    return s;
}

}  // namespace

int special_chapter(int stage, int route) {
    const bool first_year_end = (stage == 10 || stage == 11) && (route == 1 || route == 2);
    // Stage 18 route 4 gives 0, stage 19 route 4 gives 1; there is no upper stage limit.
    const bool second_year_end = route >= 3 && route <= 5 && stage >= 19;
    return (first_year_end || (stage == 17 && route == 5) || second_year_end) ? 1 : 0;
}

AutoResult auto_record(const AutoRun& run) {
    AutoResult result;
    // Checked before progress_setup, so a refused run leaves the progress record untouched.
    if (forced_character(run.stage, run.mode == 0 ? run.route : 0)) {
        result.outcome = AutoOutcome::CannotPlay;
        return result;
    }
    if (run.progress_setup) run.progress_setup();
    const ScriptedRun s = scripted(run, &result.screenshots);
    result.run = record_run(s, run.speed);
    result.world_frames = static_cast<int>(result.run.hashes.size());
    result.outcome = outcome_of(result.run.final_state);
    return result;
}

// Does not call progress_setup, and the null list means screenshot_frames is ignored.
RunResult auto_play(const AutoRun& run, int slot, int speed) {
    ScriptedRun s = scripted(run, nullptr);
    s.max_frames = run.max_frames * 9 + 60;   // a run recorded fast plays slower: the file ends it
    return play_run(s, slot, speed);
}
