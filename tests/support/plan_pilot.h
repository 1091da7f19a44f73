// A scripted player for whole-path runs of the real main loop: a plan of small
// acts (tap a key, wait in a scene, press until a condition holds, check the
// world or the previous frame's draw calls, take a screenshot), walked one act
// at a time from the frame hooks of a forked child that runs game_main().
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plan_pilot {

enum class Kind { Tap, Wait, Shot, Until, Check, Read, Do, Drive };
struct Act {
    Kind kind;
    int key = 0;
    int state = 0;
    int frames = 0;
    std::function<bool()> cond;
    std::string name;
    std::function<void(std::set<int>&)> keys;   // Drive: this frame's keys
};

Act tap(int key);
Act wait_in(int state, int frames);
Act screenshot(const std::string& name);   // written once this frame is presented
Act until(std::function<bool()> cond, int key);   // taps `key` every other frame until cond
Act check(const std::string& name, std::function<bool()> cond);
Act read_text(int state);   // taps decide every sixth frame while in `state`
Act run(std::function<void()> fn);   // once, before this frame's keys
// Each frame `keys` chooses the keys until `done` holds; fails after `max_frames`.
Act drive(const std::string& name, std::function<bool()> done, std::function<void(std::set<int>&)> keys,
          int max_frames);

// LOAD from the title screen, up to the mode menu.
void load_to_mode_menu(std::vector<Act>& p);
// From the mode menu, the replay of replay slot `slot` played back at x1, x2,
// x5 and x9, asked for by slot as the replay menu asks for it, texts read on;
// after each the replay end and the replay menu lead back to the mode menu.
// `start(i)` runs as playback i is asked for (after the player's fast-forward
// setting is on), `ended(i)` on its result screen, `back(i)` in the mode menu.
std::vector<Act> playbacks_by_slot(int slot, std::function<void(int)> start, std::function<void(int)> ended,
                                   std::function<void(int)> back, int max_frames);

// The previous frame's draw calls.
bool drew(int handle, int x, int y);                  // top-left or centre at (x, y)
bool drew_kind(DrawKind kind, int handle, int x, int y);
bool drew_quad(int handle, int x1, int y1, int x2, int y2);   // corners of an upright rectangle
bool drew_box(int x1, int y1, int x2, int y2);
bool drew_text(const char* text, int x, int y);       // literals are CP932 already
bool drew_text_at_row(const char* text, int y);       // any x
const DrawCall* find_call(const std::function<bool(const DrawCall&)>& pred);

// The keys held last frame (for fresh presses).
const std::set<int>& last_keys();
// Frames the run has taken and the current act number.
int frame_count();

struct Run {
    std::string root;       // the game folder
    std::string log;        // the child's standard error (the mirrored log)
    std::string shots;      // folder of the screenshots
    bool pixels = true;
    int frame_limit = 40000;
    std::function<std::vector<Act>()> plan;   // built in the child
    std::function<void()> in_child;           // before game_main
    std::function<void()> at_exit;            // after game_main, in the child
    void (*observe_pass)() = nullptr;         // after every action-scene pass
    void* extra = nullptr;                    // bytes the child fills and the parent reads back
    size_t extra_size = 0;
};
struct Result {
    int exit_code = -1;
    int done = 0;
    int frames = 0;
    int checks = 0;
    char failure[240] = {};
};
Result run_game_main(const Run& run);

// Log lines (CP932) of the child that are not pilot traces and match none of `allowed`.
std::vector<std::string> unexpected_log_lines(const std::string& log, const std::vector<std::string>& allowed);

}  // namespace plan_pilot
