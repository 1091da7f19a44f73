// Story stage 1 with the repository's data and slot 0: the common load, the
// stage and story files, the scripts. The player walks, fires, swings, bombs
// and uses its special; the run is recorded and played back from its file.
#include "action/action_layers.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "enemy/records.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int SHOT_AT = 150;   // world frame of the screenshot

ScriptedRun stage1_with_slot0() {
    ScriptedRun run;
    run.stage = 1;
    run.route = 0;
    run.mode = 0;
    run.chara = 0;
    run.max_frames = 1400;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 40 < 30) k.push_back(KEY_Z);                       // shots
        if (f % 90 >= 60 && f % 90 < 64) k.push_back(KEY_X);        // blade swings
        if (f < 40) k.push_back(KEY_RIGHT);                         // face right, then sweep
        if (f >= 40 && f < 300) k.push_back(KEY_LCONTROL);          // up and down with the facing locked
        if (f >= 40 && f < 100) k.push_back(KEY_UP);
        if (f >= 100 && f < 220) k.push_back(KEY_DOWN);
        if (f >= 220 && f < 300) k.push_back(KEY_UP);
        if (f >= 320 && f < 323) k.push_back(KEY_A);                // bomb
        if (f >= 700 && f < 760) k.push_back(KEY_S);                // special
        return k;
    };
    // The enemies stand still until their kinds land: the road's kills are counted here.
    run.after_world_frame = [](int n) {
        if (n == 360) gl.kill_count = required_kills;
    };
    run.before_frame = [](int) {
        static int waited = 0;
        if (text_mode != 1 || scenario.end == 1) {
            waited = 0;
            return;
        }
        if (++waited >= 6) scenario.end = 1;
    };
    run.stop = [](int f) { return f >= 900; };
    return run;
}

void load_common_quiet() {
    config.volume = 2;   // no sound effects: the run does not need them
    load_common();
}

TEST(ActionStage1Screen, FieldWithBackgroundBlocksPlayerAndShots) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    load_common_quiet();
    ScriptedRun run = stage1_with_slot0();
    const std::string out = std::string(QV_BINARY_DIR) + "/action_stage1.png";
    const std::string beam = std::string(QV_BINARY_DIR) + "/action_stage1_bomb.png";
    bool shot_taken = false, beam_taken = false;
    run.after_world_frame = [&](int n) {
        if (n == SHOT_AT) {
            present_frame();
            shot_taken = harness_write_screenshot(out);
        }
        if (special.active == 1 && special.cnt == 40 && !beam_taken) {
            present_frame();
            beam_taken = harness_write_screenshot(beam);
        }
    };
    run.stop = [](int f) { return f >= 400; };
    const RunResult r = record_run(run);
    ASSERT_TRUE(shot_taken);
    EXPECT_TRUE(beam_taken) << "the bomb beam ran";
    EXPECT_GT(gl.block_num, 0) << "the stage file placed blocks";
    EXPECT_GT(r.hashes.size(), static_cast<size_t>(SHOT_AT));
    Image image;
    ASSERT_TRUE(read_png(out, &image));
    EXPECT_GT(image.mean_brightness(), 30.0) << "the stage background shows";
}

TEST(ActionStage1, RecordedRunPlaysBackInStepAtEverySpeed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    load_common_quiet();
    const RunResult recorded = record_run(stage1_with_slot0());
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GT(recorded.hashes.size(), 600u);
    // The fight did something: shots hit, items fell and were taken.
    EXPECT_GT(battle.shot_hits, 0);
    EXPECT_GT(battle.items_dropped, 0);
    EXPECT_GT(battle.items_collected, 0);
    for (int speed : {1, 2, 5, 9}) {
        const RunResult played = play_run(stage1_with_slot0(), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace
