// The bosses of stages 2 to 7 fought from the stage set-up in each mode for
// over 3600 boss frames, recorded and played back at x1, x2, x5 and x9 with
// the world-state hash equal on every action frame.
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Fight {
    const char* name;
    int stage;
    int mode;
    int kind;   // the boss kind of the fight
};

void PrintTo(const Fight& f, std::ostream* os) { *os << f.name; }

int fight_frames = 0;   // world frames on which the boss fought
int fight_kind = -1;

constexpr int FIGHT_FRAMES = 3600;

ScriptedRun fight_run(const Fight& f) {
    ScriptedRun run;
    run.stage = f.stage;
    run.mode = f.mode;
    run.category = 0;
    run.max_frames = FIGHT_FRAMES + 700;
    // Circle the field firing, slow now and then, and cross the middle.
    run.keys = [](int n) {
        std::vector<int> k{KEY_Z};
        const int leg = (n / 90) % 5;
        k.push_back(leg == 0 ? KEY_RIGHT : leg == 1 ? KEY_DOWN : leg == 2 ? KEY_LEFT : leg == 3 ? KEY_UP : KEY_RIGHT);
        if (leg == 4) k.push_back(KEY_DOWN);
        if (n % 200 < 40) k.push_back(KEY_LSHIFT);
        return k;
    };
    // The road part ends at once: the fight is what this run records.
    // The values the bosses keep across fights start each run alike, as the
    // recording's own start did.
    run.after_setup = [] {
        required_kills = 1;
        yagami_wings_step = 0;
        tial_idle_variant = 0;
        rush_curve_start = 0;
        rush_turn_sign = 0;
    };
    run.after_world_frame = [](int n) {
        if (n == 40) gl.kill_count = 1;
        if (boss.state == 2) {
            fight_frames += 1;
            fight_kind = boss.kind;
            // The fight lasts: HP stays above a fifth, past every phase step.
            if (boss.hp < 0.2 * boss.hp_max) boss.hp = 0.2 * boss.hp_max;
        }
        if (player.hp < 100) player.hp = player.hp_max;   // the recording stays alive
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    run.stop = [](int) { return fight_frames >= FIGHT_FRAMES; };
    return run;
}

bool unexpected(const std::string& line) {
    return line.find("\x95\x73\x96\xbe" "boss.act") != std::string::npos ||                    // 不明なboss.act
           line.find("\x83\x66\x83\x74\x83\x48\x82\xcc\x83\x7b\x83\x58") != std::string::npos;  // デフォのボス
}

class StageBossReplay : public ::testing::TestWithParam<Fight> {};

}  // namespace

TEST_P(StageBossReplay, FightPlaysBackInStepAtEverySpeed) {
    const Fight& f = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    fight_frames = 0;
    fight_kind = -1;
    clear_debug_overlay();
    const RunResult recorded = record_run(fight_run(f));
    ASSERT_GE(fight_frames, FIGHT_FRAMES) << "the boss fought the whole run";
    EXPECT_EQ(fight_kind, f.kind);
    ASSERT_GT(recorded.slot, 0);
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        EXPECT_FALSE(unexpected(debug_overlay_line(i))) << i;
    }
    for (int speed : {1, 2, 5, 9}) {
        fight_frames = 0;
        const RunResult played = play_run(fight_run(f), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, StageBossReplay,
                         ::testing::Values(Fight{"YagamiStory", 2, 0, 2}, Fight{"YagamiTraining", 2, 1, 2},
                                           Fight{"YagamiHard", 2, 2, 2}, Fight{"HebigamiStory", 3, 0, 3},
                                           Fight{"HebigamiTraining", 3, 1, 3}, Fight{"HebigamiHard", 3, 2, 3},
                                           Fight{"KagamiStory", 4, 0, 4}, Fight{"KagamiTraining", 4, 1, 4},
                                           Fight{"KagamiHard", 4, 2, 4}, Fight{"KawakamiStory", 5, 0, 5},
                                           Fight{"KawakamiTraining", 5, 1, 5}, Fight{"TsuchikawaHard", 5, 2, 5},
                                           Fight{"TialStory", 6, 0, 6}, Fight{"TialTraining", 6, 1, 6},
                                           Fight{"TialHard", 6, 2, 6}, Fight{"OkugamiStory", 7, 0, 7},
                                           Fight{"OkugamiTraining", 7, 1, 7}, Fight{"OkugamiHard", 7, 2, 7}),
                         [](const ::testing::TestParamInfo<Fight>& p) { return std::string(p.param.name); });
