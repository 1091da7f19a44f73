// Records a scripted run from the stage set-up, writes its replay file, and
// plays the file back at normal speed or with fast-forward (x2, x5, x9),
// taking the world-state hash after every driver pass that ran a world frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct ScriptedRun {
    int stage = 1;
    int route = 0;
    int mode = 0;           // 0 story, 1 training, 2 hard training
    int category = 0;
    int sp_flag = 0;        // 1 for the special chapters, as the mission select sets it
    int chara = 0;
    int max_frames = 2000;  // main-loop frames at most
    // Scan codes held on main-loop frame n (0 is the set-up frame); recording only.
    std::function<std::vector<int>(int frame)> keys;
    // Once, right after the stage set-up (what the stage files would have loaded).
    std::function<void()> after_setup;
    // Before each main-loop frame; `frame` counts from 0. Texts take live input
    // in playback too, so a test plays their reader here (it may differ per run).
    std::function<void(int frame)> before_frame;
    // After world frame n (1-based) and its hash, between passes as well.
    std::function<void(int world_frame)> after_world_frame;
    // Ends the recording (checked after each main-loop frame).
    std::function<bool(int frame)> stop;
};

struct RunResult {
    std::vector<uint64_t> hashes;   // one per world frame
    int frames = 0;                 // main-loop frames run
    int slot = -1;                  // replay slot written (recording)
    int words = 0;                  // input words recorded or played
    int final_state = 0;            // gl.func_state at the end
};

// Lets go of every key and of the pad.
void release_all_keys();
// The start of `run` as NEWGAME makes it: default pad settings, input and
// frame state cleared, the stage set-up next.
void prepare_run(const ScriptedRun& run);
// prepare_run, then the set-up reads character, mode and stage from replay `slot`.
void prepare_playback(const ScriptedRun& run, int slot);

// A before_frame that reads each text: it ends a running script `delay` frames after it started.
std::function<void(int)> text_reader(int delay);

// Needs a headless platform and a game root (TempRoot) already in place.
RunResult record_run(const ScriptedRun& run);
// speed 1, 2, 5 or 9: the fast-forward key held through the playback.
RunResult play_run(const ScriptedRun& run, int slot, int speed);
