// A Kcyan fight on stage 20 of route air2, recorded through her first, third
// and fourth forms and played back at x1, x2, x5 and x9 with the world-state
// hash equal on every action frame.
#include "boss/records.h"
#include "boss/second/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/kcyan_stage_run.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

int kcyan_frames = 0;       // world frames on which Kcyan fought
int kcyan_start = 0;        // world frame of her set-up
std::set<int> acts_seen;    // attack acts she ran

ScriptedRun kcyan_run() {
    ScriptedRun run = kcyan_stage_run(3);
    run.max_frames = 3000;
    run.after_world_frame = [](int n) {
        if (n == 40) gl.kill_count = 1;   // the road part is won: the boss part follows
        if (kcyan_start == 0 && boss.kind == 30) kcyan_start = n;
        if (boss.kind == 30 && boss.state == 2) {
            kcyan_frames += 1;
            if (boss.act % 10 == 6) acts_seen.insert(boss.act);
        }
        if (kcyan_start > 0 && n == kcyan_start + 900) kcyan_next_form(3);
        if (kcyan_start > 0 && n == kcyan_start + 1700) kcyan_next_form(4);
        if (player.hp < 100) player.hp = player.hp_max;
    };
    run.stop = [](int f) { return f >= 2900; };
    return run;
}

}  // namespace

TEST(BossReplay, KcyanFightPlaysBackInStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    kcyan_frames = 0;
    kcyan_start = 0;
    acts_seen.clear();
    clear_debug_overlay();
    const RunResult recorded = record_run(kcyan_run());
    ASSERT_GT(kcyan_frames, 500) << "Kcyan was set up and fought";
    EXPECT_GE(acts_seen.size(), 1u) << "she attacked";
    ASSERT_GT(recorded.slot, 0);
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        EXPECT_EQ(std::string(debug_overlay_line(i)).find("boss.act"), std::string::npos) << debug_overlay_line(i);
    }
    for (int speed : {1, 2, 5, 9}) {
        kcyan_start = 0;
        const RunResult played = play_run(kcyan_run(), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}
