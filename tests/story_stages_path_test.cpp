// Story stages 2 to 7 on the common route from the stage set-up: the opening
// text, the road part, the mid text that brings on the boss, the fight to its
// defeat and the closing text up to the result screen, recorded and played
// back with the world-state hash equal at x1, x2, x5 and x9.
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int RESULT_SCENE = 25;

int texts_started = 0;
int last_text_mode = 0;
int fought = 0;
bool beaten = false;

ScriptedRun story_run(int stage) {
    ScriptedRun run;
    run.stage = stage;
    run.mode = 0;
    run.max_frames = 3000;
    run.keys = [](int n) {
        std::vector<int> k{KEY_Z};
        k.push_back((n / 80) % 2 == 0 ? KEY_UP : KEY_DOWN);
        return k;
    };
    run.after_setup = [] {
        required_kills = 1;
        yagami_wings_step = 0;
        tial_idle_variant = 0;
        rush_curve_start = 0;
        rush_turn_sign = 0;
    };
    run.after_world_frame = [](int n) {
        // The road part ends at frame 40: its kill count held at the mark
        // until the mid text comes.
        if (n >= 40 && boss.active == 0 && gl.section == 0) gl.kill_count = required_kills;
        if (boss.state == 3) beaten = true;
        if (boss.state == 2) {
            fought += 1;
            if (fought == 600) boss.hp = 0;   // the fight ends in a defeat
        }
        if (player.hp < 100) player.hp = player.hp_max;
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && last_text_mode == 0) texts_started += 1;
        last_text_mode = text_mode;
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    return run;
}

class StoryStagePath : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(StoryStagePath, OpeningRoadMidFightClosingToTheResult) {
    const int stage = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    texts_started = last_text_mode = fought = 0;
    beaten = false;
    clear_debug_overlay();
    const RunResult recorded = record_run(story_run(stage));
    EXPECT_EQ(recorded.final_state, RESULT_SCENE);
    EXPECT_EQ(texts_started, 3) << "opening, mid and closing text";
    EXPECT_GE(fought, 600);
    EXPECT_TRUE(beaten);
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        const std::string line = debug_overlay_line(i);
        // The road part reads the default waves until the stage's own file comes.
        EXPECT_EQ(line.rfind("\x83\x66\x83\x74\x83\x48\x82\xcc\x93\x47", 0), 0u) << line;   // デフォの敵
    }
    for (int speed : {1, 2, 5, 9}) {
        texts_started = last_text_mode = fought = 0;
        const RunResult played = play_run(story_run(stage), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
        EXPECT_EQ(played.final_state, RESULT_SCENE);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StoryStagePath, ::testing::Values(2, 3, 4, 5, 6, 7));
