// A fight after the lobby: upgrades bought there (their sparks still in the
// effect table, their draws taken) must neither leak into the stage nor break
// its replay, and the bought levels are what the player fights with.
#include "action/records.h"
#include "menu/free_time.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void lobby_upgrades() {
    std::memset(&progress, 0, sizeof progress);
    progress.active_point = 1000;
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    lobby_screen = lobby_ready = lobby_place = lobby_item = lobby_upgrade = lobby_gauge = 0;
    gl.func_state = 80;
    auto frame = [](int decide) {
        std::memset(pad, 0, sizeof pad);
        pad[key_config.shot] = decide;
        free_time();
        ++gl.frame;
    };
    frame(0);
    frame(1);   // place 1's list
    frame(0);
    for (int count = 1; count <= 45; ++count) frame(count);   // shot levels while held
    for (int i = 0; i < 5; ++i) frame(0);
}

ScriptedRun short_run() {
    ScriptedRun run;
    run.max_frames = 400;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 40 < 30) k.push_back(KEY_Z);
        if (f < 100) k.push_back(KEY_RIGHT);
        return k;
    };
    run.before_frame = [](int) {
        if (text_mode == 1) scenario.end = 1;
    };
    run.stop = [](int f) { return f >= 300; };
    return run;
}

TEST(FreeTimeReplay, FightAfterLobbyUpgradesPlaysBackInStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    lobby_upgrades();
    const int level = progress.status[0];
    ASSERT_EQ(level, 1 + 16);   // one press, then frames 30..45 of the hold
    bool sparks = false;
    for (const Effect& e : effect) sparks |= e.active > 0;
    ASSERT_TRUE(sparks);

    int shot_base = 0;
    ScriptedRun recording = short_run();
    recording.after_setup = [&] { shot_base = player.shot_base; };
    const RunResult recorded = record_run(recording);
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GT(recorded.hashes.size(), 100u);
    EXPECT_EQ(progress.status[0], level);
    EXPECT_GE(shot_base, 100 + level);

    for (int speed : {1, 2}) {
        lobby_upgrades();   // the viewer has been in the lobby too
        const RunResult played = play_run(short_run(), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace
