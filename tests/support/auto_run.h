// The computer-driven player (character 8) as the end-to-end driver of a stage.
//
//   TempRoot root;                                  // a game root with the generated data
//   HeadlessPlatform platform(root.path, false);    // true when screenshots are wanted
//   AutoRun run;
//   run.mode = 1; run.stage = 4;                    // training stage 4 (category for hard training)
//   run.progress_setup = [] { progress.story_flag[1] = 1; };   // the prepared save, optional
//   const AutoResult r = auto_record(run);          // live run: the autopilot fights
//   ASSERT_EQ(r.outcome, AutoOutcome::Cleared);
//   const RunResult back = auto_play(run, r.run.slot, 9);   // the file played back at x9
//   EXPECT_EQ(back.hashes, r.run.hashes);
//
// It sets what the mission or training select would set (mode, stage, route or
// category, the special-chapter flag, character 8 as the sortie), taps the
// decide key through every text in recording and in playback alike, and stops
// when the run leaves the stage (cleared: the replay end or the result screen;
// defeated: the stage end) or at the frame limit. The chapters that force their
// own character (stage 17 route 5, stage 19 routes 3 to 5) cannot be played by
// character 8: the driver says so and runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/replay_run.h"

enum class AutoOutcome { Cleared, Defeated, Unfinished, CannotPlay };

struct AutoRun {
    int mode = 0;            // 0 story, 1 training, 2 hard training
    int stage = 1;
    int route = 0;           // story; training keeps 0
    int category = 0;        // hard training
    int max_frames = 20000;  // main-loop frames at most
    int speed = 1;           // 1, 2, 5 or 9: fast-forward held while recording
    // Before the recording, on the progress record it starts from.
    std::function<void()> progress_setup;
    // As in ScriptedRun; both run in recording and in playback.
    std::function<void()> after_setup;
    std::function<void(int world_frame)> after_world_frame;
    // Ends the recording early (as ScriptedRun's); the playback ends with the file.
    std::function<bool(int frame)> stop;
    // World frames to take a screenshot on (needs a platform with pixels), and
    // the file name before "_<frame>.png" in the build folder.
    std::vector<int> screenshot_frames;
    std::string screenshot_name = "auto_run";
};

struct AutoResult {
    AutoOutcome outcome = AutoOutcome::Unfinished;
    RunResult run;                        // hashes, main-loop frames, replay slot
    int world_frames = 0;
    std::vector<std::string> screenshots;   // files written
};

// 1 for the stage and route pairs the mission select marks as special chapters.
int special_chapter(int stage, int route);
AutoResult auto_record(const AutoRun& run);
// Plays replay `slot` back at speed 1, 2, 5 or 9 with the run's callbacks.
RunResult auto_play(const AutoRun& run, int slot, int speed);
