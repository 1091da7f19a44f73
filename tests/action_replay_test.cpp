// A scripted story run of stage 1 recorded and played back from its replay
// file at x1, x2, x5 and x9: the world-state hash must match on every action
// frame. The run crosses both story part starts with the shot button held
// through the text's end, a text start inside fast-forward passes, and a
// defeat, which ends the recording and, in playback, the replay.
#include "platform/platform.h"
#include "shell/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int DEFEAT_AT = 430;   // world frame on which the player falls

ScriptedRun stage1_run(int text_delay) {
    ScriptedRun run;
    run.stage = 1;
    run.route = 0;
    run.mode = 0;
    run.chara = 0;
    run.max_frames = 1500;
    // Walk right while firing, then down and left with slow held; the shot
    // button stays down across the mid text and its end.
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 97 < 60) k.push_back(KEY_Z);
        if (f > 200) k.push_back(KEY_Z);
        if (f < 120) k.push_back(KEY_RIGHT);
        if (f >= 120 && f < 200) k.push_back(KEY_DOWN);
        if (f >= 150 && f < 180) k.push_back(KEY_LSHIFT);
        if (f >= 400 && f % 50 < 20) k.push_back(KEY_LEFT);
        return k;
    };
    // One enemy to defeat on the road; it falls on world frame 40.
    run.after_setup = [] { required_kills = 1; };
    run.after_world_frame = [](int n) {
        if (n == 40) gl.kill_count = 1;
        if (n == DEFEAT_AT) player.hp = 0;
    };
    // The texts' reader: texts take live input, so each run reads at its own pace.
    run.before_frame = text_reader(text_delay);
    return run;
}

// The recording both tests play back: the recorder reads the texts at pace 4.
RunResult record_stage1() {
    ScriptedRun recording = stage1_run(4);
    recording.stop = [](int f) { return f >= 620; };
    return record_run(recording);
}

TEST(ActionReplay, RecordedStoryRunPlaysBackInStepAtEverySpeed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    const RunResult recorded = record_stage1();
    ASSERT_GT(recorded.slot, 0);
    // The defeat ends the recording in the stage end.
    EXPECT_EQ(recorded.final_state, 20);
    ASSERT_EQ(recorded.hashes.size(), static_cast<size_t>(DEFEAT_AT));
    // The frame the mid text starts on takes a word but runs no world frame.
    ASSERT_EQ(static_cast<int>(recorded.hashes.size()) + 1, recorded.words);

    for (int speed : {1, 2, 5, 9}) {
        // The viewer reads the texts at another pace than the recorder did.
        const RunResult played = play_run(stage1_run(speed == 5 ? 1 : 9), recorded.slot, speed);
        // The same defeat in playback ends it at once, in the replay end.
        EXPECT_EQ(played.final_state, 25) << "x" << speed;
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
        if (speed > 1) {
            EXPECT_LT(played.frames, recorded.frames) << "x" << speed;
        }
    }
}

// Each part of a run takes its own seed from the clock, and a playback follows
// the seeds its file holds: with them changed it falls out of step.
TEST(ActionReplay, EachPartHasItsOwnSeedAndAChangedSeedLosesStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    const RunResult recorded = record_stage1();
    ASSERT_GT(recorded.slot, 0);
    EXPECT_NE(replay.seed[0], replay.seed[1]) << "the road and the boss part";

    char path[64];
    std::snprintf(path, sizeof path, "dat/rep/replay%d.dat", recorded.slot);
    std::vector<uint8_t> file(REPLAY_HEADER_BYTES + 2 * REPLAY_WORDS);
    const int size = read_gzip_file(path, file.data(), static_cast<int>(file.size()));
    ASSERT_GT(size, REPLAY_HEADER_BYTES);
    int32_t seeds[REPLAY_SEEDS];
    std::memcpy(seeds, &file[offsetof(ReplayHeader, seed)], sizeof seeds);
    for (int part : {0, 1}) {
        int32_t changed[REPLAY_SEEDS];
        std::memcpy(changed, seeds, sizeof changed);
        changed[part] += 1;
        std::memcpy(&file[offsetof(ReplayHeader, seed)], changed, sizeof changed);
        ASSERT_EQ(write_gzip_file_atomic(path, file.data(), static_cast<size_t>(size)), 0);
        const RunResult played = play_run(stage1_run(9), recorded.slot, 1);
        const size_t n = std::min(played.hashes.size(), recorded.hashes.size());
        size_t first_mismatch = n;
        for (size_t i = 0; i < n; ++i) {
            if (played.hashes[i] != recorded.hashes[i]) {
                first_mismatch = i;
                break;
            }
        }
        EXPECT_LT(first_mismatch, n) << "seed " << part << " changed, yet the playback stayed in step";
    }
}

}  // namespace
