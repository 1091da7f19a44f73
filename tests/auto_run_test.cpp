// Character 8 as the end-to-end driver: live training runs repeat themselves
// from the fixed seed, a run recorded at one speed plays back equal at another,
// story stage 1 ends in a result, and the forced-character chapters are refused.
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/auto_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

namespace {

// The tests drive whole runs through auto_record and auto_play, each test under its own TempRoot
// and HeadlessPlatform, and compare them by their lists of world frame hashes. expect_same
// requires equal lengths first, then stops at the first differing frame, numbered from 1. Its
// ASSERTs leave only the helper, so the calling test carries on after a mismatch. training_stage1
// supplies the common training set-up; the story tests fill in an AutoRun themselves and look at
// the outcome or the screenshots.
void expect_same(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << what << " world frame " << i + 1;
}

AutoRun training_stage1(int frames) {
    AutoRun run;
    run.mode = 1;
    run.stage = 1;
    run.max_frames = frames;
    return run;
}

TEST(AutoRun, TwoLiveTrainingRunsFromOneStartAreEqual) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    const Progress start = progress;
    AutoRun run = training_stage1(900);
    // The copy was taken before either run, so the second starts from the same progress and not
    // from what the first left behind.
    run.progress_setup = [&start] { progress = start; };
    const AutoResult a = auto_record(run);
    const AutoResult b = auto_record(run);
    ASSERT_GT(a.world_frames, 600);
    EXPECT_EQ(replay.seed[0], 856047);
    expect_same(a.run.hashes, b.run.hashes, "second live run");
}

TEST(AutoRun, LiveRunAtOneSpeedPlaysBackEqualAtTheOther) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    struct Case {
        int record, play;
    } cases[] = {{1, 9}, {9, 1}};
    for (const Case& c : cases) {
        // The limit does not count world frames: at x9, 200 frames cover up to 200 * 9 = 1800 of
        // them, at x1 1600 cover 1600. Both leave room above the 1500 asserted below.
        AutoRun run = training_stage1(c.record == 9 ? 200 : 1600);
        run.speed = c.record;
        const AutoResult live = auto_record(run);
        ASSERT_GT(live.run.slot, 0);
        ASSERT_GT(live.world_frames, 1500) << "x" << c.record;
        // run still carries the recording speed; the playback speed goes in separately as c.play.
        const RunResult back = auto_play(run, live.run.slot, c.play);
        expect_same(live.run.hashes, back.hashes, c.record == 9 ? "x9 played at x1" : "x1 played at x9");
    }
}

TEST(AutoRun, StoryStageOneEndsInAResult) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    AutoRun run;
    run.stage = 1;
    run.max_frames = 30000;
    run.speed = 9;
    const AutoResult r = auto_record(run);
    std::printf("story stage 1 with character 8: outcome %d after %d world frames\n", static_cast<int>(r.outcome),
                r.world_frames);
    // A win and a defeat both pass: the test asks that the story reaches a result within the
    // limit, not that character 8 wins.
    EXPECT_TRUE(r.outcome == AutoOutcome::Cleared || r.outcome == AutoOutcome::Defeated)
        << static_cast<int>(r.outcome) << " after " << r.world_frames << " world frames, scene " << r.run.final_state;
}

TEST(CharaScreens, ComputerPlayerFightsAlone) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    config.volume = 2;
    load_common();
    AutoRun run;
    run.stage = 1;
    run.max_frames = 1200;
    // One frame is asked for, so exactly one screenshot must come back; a run that ends before it
    // fails the size check.
    run.screenshot_frames = {640};
    run.screenshot_name = "auto_run_stage1";
    const AutoResult r = auto_record(run);
    ASSERT_EQ(r.screenshots.size(), 1u) << r.world_frames << " world frames";
}

TEST(AutoRun, ForcedCharacterChaptersCannotBePlayed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    struct Case {
        int stage, route;
        AutoOutcome outcome;
    } cases[] = {{17, 5, AutoOutcome::CannotPlay}, {19, 3, AutoOutcome::CannotPlay}, {19, 5, AutoOutcome::CannotPlay}};
    for (const Case& c : cases) {
        AutoRun run;
        run.stage = c.stage;
        run.route = c.route;
        run.max_frames = 5;
        EXPECT_EQ(auto_record(run).outcome, c.outcome) << c.stage << "/" << c.route;
    }
    // Stage and route decide together: 17/5 is special while 17/4 is not.
    EXPECT_EQ(special_chapter(17, 5), 1);
    EXPECT_EQ(special_chapter(10, 2), 1);
    EXPECT_EQ(special_chapter(17, 4), 0);
}

}  // namespace
