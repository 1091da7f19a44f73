// A level-1 training course in both training modes, started as the training
// select leaves it (mode, category 0, stage 1, route 0), recorded and played
// back at x1, x2, x5 and x9 with equal world-state hashes on every world frame.
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

ScriptedRun course_run(int mode, int text_delay) {
    ScriptedRun run;
    run.stage = 1;
    run.route = 0;
    run.mode = mode;
    run.category = 0;
    run.chara = 0;
    run.max_frames = 900;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 60 < 45) k.push_back(KEY_Z);
        if (f < 150) k.push_back(KEY_RIGHT);
        if (f >= 150 && f < 220) k.push_back(KEY_UP);
        if (f >= 300 && f % 40 < 15) k.push_back(KEY_LEFT);
        if (f == 350) k.push_back(KEY_A);
        return k;
    };
    run.before_frame = text_reader(text_delay);
    run.stop = [](int f) { return f >= 500; };
    return run;
}

TEST(TrainingCourseReplay, LevelOneOfBothModesPlaysBackInStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const RunResult recorded = record_run(course_run(mode, 3));
        ASSERT_GT(recorded.slot, 0);
        EXPECT_EQ(gl.mode, mode) << "a training run, not a story one";
        std::printf("mode %d: %zu world frames, final scene %d\n", mode, recorded.hashes.size(), recorded.final_state);
        ASSERT_GT(recorded.hashes.size(), 200u) << "the course ran its world";
        for (int speed : {1, 2, 5, 9}) {
            const RunResult played = play_run(course_run(mode, speed), recorded.slot, speed);
            ASSERT_GE(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
            for (size_t i = 0; i < recorded.hashes.size(); ++i) {
                ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
            }
        }
    }
}

}  // namespace
