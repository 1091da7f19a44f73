// A Gagami fight recorded in each mode and played back at x1, x2, x5 and x9
// with the world-state hash equal on every action frame.
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A global, since the hook that counts captures nothing. It is reset before each recording and
// read before the playbacks, which add to it too.
int gagami_frames = 0;   // world frames on which Gagami fought

// Recording and playback both take their run from here, so the hooks change kills, HP and scenario
// on the same frames; a change made on one side only would part the hashes.
ScriptedRun gagami_run(int mode) {
    ScriptedRun run;
    run.stage = 1;
    run.mode = mode;
    run.category = 0;
    run.max_frames = 1400;
    // Circle the field firing, slow now and then.
    run.keys = [](int f) {
        std::vector<int> k{KEY_Z};
        // Each leg lasts 90 frames, a lap 360. At f = 200 the leg is 2, so left is held, with
        // shift down until f = 239.
        const int leg = (f / 90) % 4;
        k.push_back(leg == 0 ? KEY_RIGHT : leg == 1 ? KEY_DOWN : leg == 2 ? KEY_LEFT : KEY_UP);
        if (f % 200 < 40) k.push_back(KEY_LSHIFT);
        return k;
    };
    run.after_setup = [] { required_kills = 1; };
    run.after_world_frame = [](int n) {
        // Meets the quota of one kill set above, whatever the player has hit.
        if (n == 40) gl.kill_count = 1;
        if (boss.kind == 1 && boss.state == 2) gagami_frames += 1;
        if (player.hp < 100) player.hp = player.hp_max;   // the recording stays alive
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    run.stop = [](int f) { return f >= 1300; };
    return run;
}

}  // namespace

TEST(BossReplay, GagamiFightPlaysBackInStepInEveryMode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        TempRoot root;
        HeadlessPlatform platform(root.path, false);
        gagami_frames = 0;
        clear_debug_overlay();
        const RunResult recorded = record_run(gagami_run(mode));
        ASSERT_GT(gagami_frames, 0) << "Gagami was set up and fought";
        ASSERT_GT(recorded.slot, 0);
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            const std::string line = debug_overlay_line(i);
            // The literal is split because a hex escape takes every hex digit after it, and the b
            // of boss would be read as one.
            EXPECT_EQ(line.find("\x95\x73\x96\xbe" "boss.act"), std::string::npos) << "不明なboss.act";
            EXPECT_EQ(line.find("\x83\x66\x83\x74\x83\x48\x82\xcc\x83\x7b\x83\x58"), std::string::npos) << "デフォのボス";
        }
        for (int speed : {1, 2, 5, 9}) {
            const RunResult played = play_run(gagami_run(mode), recorded.slot, speed);
            // Sizes must match before the loop indexes both lists. A failed ASSERT leaves the
            // whole test, so the remaining speeds and modes are not run.
            ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
            for (size_t i = 0; i < recorded.hashes.size(); ++i) {
                ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
            }
        }
    }
}
