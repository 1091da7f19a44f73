// The fights of stages 8 to 11 recorded in the modes that hold them and played
// back at x1 and x9 with the world-state hash equal on every action frame.
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

struct Fight {
    const char* name;
    int stage, mode, route, kind;
    int frames;
};

int fought = 0;
std::set<int> acts;
int wound_at = 0;   // fighting frame on which the boss falls to 40% of its HP, 0 = never
bool cleared_nine = false;   // stage 9 of route 1 marked cleared before every frame

ScriptedRun fight_run(const Fight& f) {
    ScriptedRun run;
    run.stage = f.stage;
    run.mode = f.mode;
    run.route = f.route;
    run.category = 0;
    run.max_frames = f.frames + 100;
    // Circle the field firing, slow now and then.
    run.keys = [](int n) {
        std::vector<int> k{KEY_Z};
        const int leg = (n / 90) % 4;
        k.push_back(leg == 0 ? KEY_RIGHT : leg == 1 ? KEY_DOWN : leg == 2 ? KEY_LEFT : KEY_UP);
        if (n % 200 < 40) k.push_back(KEY_LSHIFT);
        return k;
    };
    run.after_setup = [] { required_kills = 1; };
    const int kind = f.kind;
    run.after_world_frame = [kind](int n) {
        if (n == 40) gl.kill_count = 1;
        if (boss.kind == kind && boss.state == 2) {
            fought += 1;
            acts.insert(boss.act);
            if (fought == wound_at) boss.hp = boss.hp_max * 0.4;
        }
        if (player.hp < 100) player.hp = player.hp_max;   // the recording stays alive
    };
    run.before_frame = [](int) {
        if (cleared_nine) progress.mission_clear[9][1] = 1;
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    const int frames = f.frames;
    run.stop = [frames](int n) { return n >= frames; };
    return run;
}

// between_runs runs after the recording, before each playback.
void record_and_play(const Fight& f, int min_attack_acts, const std::function<void()>& between_runs = nullptr) {
    SCOPED_TRACE(f.name);
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    fought = 0;
    acts.clear();
    clear_debug_overlay();
    const RunResult recorded = record_run(fight_run(f));
    ASSERT_GT(fought, 300) << "the boss was set up and fought";
    int attacks = 0;
    for (int a : acts) attacks += a > 0 ? 1 : 0;
    EXPECT_GE(attacks, min_attack_acts) << "attack acts reached";
    ASSERT_GT(recorded.slot, 0);
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        const std::string line = debug_overlay_line(i);
        EXPECT_EQ(line.find("\x95\x73\x96\xbe" "boss.act"), std::string::npos) << "不明なboss.act";
    }
    for (int speed : {1, 9}) {
        if (between_runs) between_runs();
        const RunResult played = play_run(fight_run(f), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace

TEST(BossFirstFightsReplay, EveryPlaysBackInStepInEveryMode) {
    record_and_play({"every story", 8, 0, 1, 8, 1800}, 4);
    record_and_play({"every training", 8, 1, 0, 8, 1800}, 4);
    record_and_play({"every hard", 8, 2, 0, 8, 1800}, 4);
}

TEST(BossFirstFightsReplay, BoyPlaysBackInStepInBothTrainingModes) {
    record_and_play({"boy training", 9, 1, 0, 10, 1800}, 4);
    record_and_play({"boy hard", 9, 2, 0, 10, 1800}, 4);
}

TEST(BossFirstFightsReplay, JeyPlaysBackInStepInEveryMode) {
    record_and_play({"jey stage 10", 10, 0, 1, 11, 1800}, 4);
    record_and_play({"jey training", 10, 1, 0, 11, 1800}, 4);
    record_and_play({"jey hard", 10, 2, 0, 11, 1800}, 4);
}

// A first clear of stage 9 ends in the blast event; its playback, which the
// replay list offers only once the stage is cleared, ends the same way.
TEST(BossFirstFightsReplay, StageNineBlastEventPlaysBackAfterTheClear) {
    progress.mission_clear[9][1] = 0;
    wound_at = 400;
    record_and_play({"jey stage 9", 9, 0, 1, 11, 1500}, 2, [] {
        EXPECT_EQ(replay.route_flag, 1) << "the recording's flag, as its file holds it";
        cleared_nine = true;
        fought = 0;
        acts.clear();
    });
    EXPECT_EQ(acts.count(200), 1u) << "the playback reached the blast event";
    wound_at = 0;
    cleared_nine = false;
    progress.mission_clear[9][1] = 0;
}

TEST(BossFirstFightsReplay, AiPlaysBackInStepInEveryMode) {
    record_and_play({"ai route 1", 11, 0, 1, 9, 1800}, 4);
    record_and_play({"ai route 2", 11, 0, 2, 9, 1800}, 4);
    record_and_play({"ai training", 11, 1, 0, 9, 1800}, 4);
    record_and_play({"ai hard", 11, 2, 0, 9, 1800}, 4);
}
