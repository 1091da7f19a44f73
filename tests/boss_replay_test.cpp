// Boss fights of stage 1 in training and hard training, recorded and played
// back at x1, x2, x5 and x9: entrance, fight, the HP charge and the defeat must
// give the same world-state hash on every action frame.
#include "boss/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct Seen {
    int fought = 0;    // world frames with the boss fighting
    int charges = 0;   // charges made by the hundredth fighting frame
    int fell_at = 0;   // world frame of the defeat
};
Seen seen;

ScriptedRun boss_run(int mode) {
    ScriptedRun run;
    run.stage = 1;
    run.mode = mode;
    run.category = 0;
    run.chara = 0;
    run.max_frames = 1200;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 40 < 25) k.push_back(KEY_Z);
        if (f % 300 < 100) k.push_back(KEY_DOWN);
        if (f % 300 >= 150 && f % 300 < 250) k.push_back(KEY_UP);
        return k;
    };
    // Hard training fights the road first: one enemy, felled on frame 20.
    run.after_setup = [] { required_kills = 1; };
    run.after_world_frame = [](int n) {
        if (n == 20) gl.kill_count = 1;
        if (boss.state == 2) seen.fought += 1;
        // Low enough for a charge, struck down while it pays out, then for good.
        if (seen.fought == 60) boss.hp = boss.hp_max / 6;
        if (seen.fought == 65) boss.hp = -10;
        if (seen.fought == 100) seen.charges = boss.charges;
        if (seen.fought == 200) {
            boss.charges = 5;   // no charge left to save it
            boss.hp = 0;
        }
        if (boss.state == 3 && seen.fell_at == 0) seen.fell_at = n;
    };
    run.before_frame = [](int) {
        if (text_mode == 1) scenario.end = 1;
    };
    return run;
}

TEST(BossReplay, TrainingFightsPlayBackInStepAtEverySpeed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "training" : "hard training");
        seen = Seen{};
        ScriptedRun recording = boss_run(mode);
        recording.stop = [](int f) { return f >= 900; };
        const RunResult recorded = record_run(recording);
        ASSERT_GT(recorded.slot, 0);
        const Seen first = seen;
        EXPECT_EQ(first.fought, 200);   // it falls on the frame after its HP reached 0
        EXPECT_EQ(first.charges, 1);
        EXPECT_GT(first.fell_at, 0);
        for (int speed : {1, 2, 5, 9}) {
            seen = Seen{};
            const RunResult played = play_run(boss_run(mode), recorded.slot, speed);
            ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
            for (size_t i = 0; i < recorded.hashes.size(); ++i) {
                ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
            }
            EXPECT_EQ(seen.fell_at, first.fell_at) << "x" << speed;
        }
    }
}

}  // namespace
