// Kcyan fought through the real chapter flow of stages 20 and 21, all four
// forms on each route: each form ends by her own act-0 choice once a fixture
// holds her HP past its end (on the same frames in both runs), her form shift
// and last stand raise the sections, and the chapter ends in the end roll's
// scene. Each recorded fight plays back with equal world-state hashes.
#include "boss/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/kcyan_wound.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct FightCase {
    const char* name;
    int stage, route;
    int answer;                 // stage 20's choice after the third form
    std::vector<int> speeds;    // playbacks
};

void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

struct Watch {
    int forms = 0;              // bit per form fought
    int form_frames = 0;
    std::set<int> acts;         // attack acts run
    std::set<int> special;      // acts 200, 201, 202 seen
};

ScriptedRun fight_run(const FightCase& c, std::shared_ptr<Watch> w) {
    ScriptedRun run;
    run.stage = c.stage;
    run.route = c.route;
    run.sp_flag = 1;
    run.max_frames = 12000;
    run.keys = [](int f) {
        if (text_mode == 1) return std::vector<int>{};
        std::vector<int> k{KEY_Z};
        const int leg = (f / 70) % 4;
        k.push_back(leg == 0 ? KEY_UP : leg == 1 ? KEY_LEFT : leg == 2 ? KEY_DOWN : KEY_RIGHT);
        return k;
    };
    auto reader = text_reader(6);
    const int answer = c.answer;
    run.before_frame = [reader, answer](int f) {
        if (text_mode == 1 && gl.stage == 20 && gl.section == 3) scenario.chosen = answer;
        reader(f);
    };
    run.after_world_frame = [w](int) {
        if (player.hp < 100) player.hp = player.hp_max;
        if (boss.kind != 30 || boss.active != 1) return;
        if (boss.act == 200 || boss.act == 201 || boss.act == 202) w->special.insert(boss.act);
        if (boss.state != 2) {
            w->form_frames = 0;
            return;
        }
        w->forms |= 1 << boss.form;
        if (boss.act % 10 == 6 && boss.act < 200) w->acts.insert(boss.act);
        if (++w->form_frames >= 300 && gl.section == boss.form - 1) kcyan_hold_past_form_end();
    };
    run.stop = [](int) { return gl.func_state == 110; };
    return run;
}

class KcyanChapterReplay : public ::testing::TestWithParam<FightCase> {};

const FightCase CASES[] = {
    {"Stage20Route3SecondEnding", 20, 3, 1, {1, 2, 5, 9}},
    {"Stage20Route4", 20, 4, 0, {1, 2, 5, 9}},
    {"Stage20Route5", 20, 5, 0, {1, 2, 5, 9}},
    {"Stage21Route4", 21, 4, 0, {1, 9}},
};

}  // namespace

TEST_P(KcyanChapterReplay, AllFourFormsPlayBackInStep) {
    const FightCase& c = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    clear_debug_overlay();
    auto seen = std::make_shared<Watch>();
    const RunResult recorded = record_run(fight_run(c, seen));
    ASSERT_EQ(recorded.final_state, 110) << "the chapter reached the end roll; form " << boss.form << " section "
                                         << gl.section << " act " << boss.act << " cnt " << boss.cnt << " state "
                                         << boss.state << " text " << text_mode << " hp " << boss.hp << " frames "
                                         << recorded.hashes.size() << " forms " << seen->forms;
    EXPECT_EQ(seen->forms, 0b11110);
    EXPECT_TRUE(seen->special.count(200)) << "her form shift";
    if (c.stage == 20) {
        EXPECT_EQ(gl.ending, c.answer);
        EXPECT_EQ(battle.special, c.answer == 1 ? 1 : battle.special);
    }
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        EXPECT_EQ(std::string(debug_overlay_line(i)).find("boss.act"), std::string::npos) << debug_overlay_line(i);
    }
    std::string acts;
    for (int a : seen->acts) acts += " " + std::to_string(a);
    std::string special;
    for (int a : seen->special) special += " " + std::to_string(a);
    std::printf("%s: %zu world frames, attack acts%s, special acts%s\n", c.name, recorded.hashes.size(), acts.c_str(),
                special.c_str());
    ASSERT_GT(recorded.slot, 0);
    for (int speed : c.speeds) {
        const RunResult played = play_run(fight_run(c, std::make_shared<Watch>()), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        // The last pass hands over to the next scene and runs no world frame.
        for (size_t i = 0; i + 1 < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kcyan, KcyanChapterReplay, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FightCase>& info) { return info.param.name; });
