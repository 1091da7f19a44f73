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
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

int kcyan_frames = 0;       // world frames on which Kcyan fought
int kcyan_start = 0;        // world frame of her set-up
std::set<int> acts_seen;    // attack acts she ran

// The special chapters' stage flow is not in place here: the run sets each
// next form up itself, on the same frames in both runs.
void next_form(int form) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    boss.form = form;
}

ScriptedRun kcyan_run() {
    ScriptedRun run;
    run.stage = 20;
    run.route = 3;
    run.mode = 0;
    run.max_frames = 3000;
    run.keys = [](int f) {
        std::vector<int> k{KEY_Z};
        const int leg = (f / 70) % 4;
        k.push_back(leg == 0 ? KEY_UP : leg == 1 ? KEY_LEFT : leg == 2 ? KEY_DOWN : KEY_RIGHT);
        return k;
    };
    run.after_setup = [] {
        required_kills = 1;
        // The idle pick outlives a fight: both runs start from the same one.
        kcyan_idle_pick = 0;
    };
    run.after_world_frame = [](int n) {
        if (n == 40) gl.kill_count = 1;   // the road part is won: the boss part follows
        if (kcyan_start == 0 && boss.kind == 30) kcyan_start = n;
        if (boss.kind == 30 && boss.state == 2) {
            kcyan_frames += 1;
            if (boss.act % 10 == 6) acts_seen.insert(boss.act);
        }
        if (kcyan_start > 0 && n == kcyan_start + 900) next_form(3);
        if (kcyan_start > 0 && n == kcyan_start + 1700) next_form(4);
        if (player.hp < 100) player.hp = player.hp_max;
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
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
