// Kcyan's attack acts in recorded stage-20 fights (the rarer ones per route, and
// every act of every route and form, one case per route and form): each
// act-0 choice of a listed form is turned onto the walk that leads to the next
// listed attack (the same in recording and playback), so every attack runs
// through her own drivers, and the fight plays back with equal world-state
// hashes at x1, x2, x5 and x9.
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

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A walk that ends in an attack act, in one form.
struct Steer {
    int form, walk, attack;
};

struct ActsCase {
    const char* name;
    int route;
    std::vector<Steer> steps;
};

void PrintTo(const ActsCase& c, std::ostream* os) { *os << c.name; }

struct Watch {
    size_t step = 0;
    bool attacked = false;   // the current step's attack has run
    bool done = false;
    std::map<std::pair<int, int>, int> frames;   // (form, attack act) -> frames run
};

bool is_walk(int act) { return act > 0 && act < 200 && (act % 10 == 1 || act == 22); }

void step_fight(const ActsCase& c, Watch& w) {
    if (boss.kind != 30 || w.done) return;
    const Steer& s = c.steps[w.step];
    if (boss.form != s.form) {
        kcyan_next_form(s.form);   // also during an entrance: a form with nothing listed is skipped
        return;
    }
    if (boss.state != 2) return;
    if (boss.act % 10 == 6 && boss.act < 200) w.frames[{boss.form, boss.act}] += 1;
    // Her act-0 choice ran on this frame (it sets the count to 1, the frame adds
    // one): a walk, not a recovery or a form end, becomes the listed one.
    if (boss.cnt == 2 && is_walk(boss.act)) boss.act = s.walk;
    if (boss.act == s.attack) w.attacked = true;
    if (boss.act == 0 && w.attacked) {
        w.attacked = false;
        if (++w.step == c.steps.size()) w.done = true;
    }
}

ScriptedRun acts_run(const ActsCase& c, std::shared_ptr<Watch> w) {
    ScriptedRun run = kcyan_stage_run(c.route);
    run.max_frames = 1500 + 900 * static_cast<int>(c.steps.size());
    run.after_world_frame = [c, w](int n) {
        if (n == 40) gl.kill_count = 1;   // the road part is won: the boss part follows
        // Neither her form end nor her last stand cuts the listed acts short.
        if (boss.kind == 30 && boss.hp < boss.hp_max * 0.98) boss.hp = boss.hp_max;
        if (player.hp < player.hp_max / 2) player.hp = player.hp_max;
        step_fight(c, *w);
    };
    run.stop = [w](int) { return w->done; };
    return run;
}

// Acts 16 and 26 share their casts across the routes; 126 and 136 differ by route.
const ActsCase CASES[] = {
    {"Air", 3, {{1, 11, 16}, {1, 21, 26}, {3, 121, 126}, {3, 131, 136}, {4, 121, 126}, {4, 131, 136}}},
    {"Bir", 4, {{2, 21, 26}, {3, 11, 16}, {3, 121, 126}, {3, 131, 136}, {4, 121, 126}, {4, 131, 136}}},
    {"Rir", 5, {{3, 121, 126}, {3, 131, 136}, {4, 21, 26}, {4, 121, 126}, {4, 131, 136}}},
};

// Every attack act each form reaches with a cast (the shared acts in the forms
// their casts name, the long-move attacks by the form's bands and forced moves),
// one case per route and form; the walk to attack a is a - 5.
std::vector<ActsCase> every_cell() {
    static const std::vector<int> FORM_ACTS[4] = {
        {6, 16, 26, 36, 46, 56, 66, 76, 86},
        {26, 36, 46, 56, 66, 76, 86, 96, 106, 116},
        {6, 16, 56, 66, 76, 86, 96, 106, 116, 126, 136, 146},
        {26, 36, 46, 56, 66, 76, 86, 96, 106, 116, 126, 136, 146},
    };
    static const char* const NAMES[3][4] = {{"AirForm1", "AirForm2", "AirForm3", "AirForm4"},
                                            {"BirForm1", "BirForm2", "BirForm3", "BirForm4"},
                                            {"RirForm1", "RirForm2", "RirForm3", "RirForm4"}};
    std::vector<ActsCase> cases;
    for (int r = 0; r < 3; ++r) {
        for (int f = 1; f <= 4; ++f) {
            ActsCase c{NAMES[r][f - 1], 3 + r, {}};
            for (int a : FORM_ACTS[f - 1]) c.steps.push_back({f, a - 5, a});
            cases.push_back(c);
        }
    }
    return cases;
}

class KcyanActsReplay : public ::testing::TestWithParam<ActsCase> {};

}  // namespace

TEST_P(KcyanActsReplay, SteeredAttacksPlayBackInStep) {
    const ActsCase& c = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    clear_debug_overlay();
    auto seen = std::make_shared<Watch>();
    const RunResult recorded = record_run(acts_run(c, seen));
    ASSERT_TRUE(seen->done) << "reached step " << seen->step << " of " << c.steps.size() << " by world frame "
                            << recorded.hashes.size();
    std::string ran;
    for (const auto& [key, n] : seen->frames) {
        ran += " " + std::to_string(key.second) + "/form" + std::to_string(key.first) + ":" + std::to_string(n);
    }
    for (const Steer& s : c.steps) {
        // Each cast lasts 400 frames and more: it ran to its end, not a few frames.
        const int n = seen->frames[std::make_pair(s.form, s.attack)];
        EXPECT_GE(n, 380) << "act " << s.attack << " in form " << s.form << "; ran:" << ran;
    }
    std::printf("%s: %zu world frames, attack acts (act/form:frames)%s\n", c.name, recorded.hashes.size(),
                ran.c_str());
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        EXPECT_EQ(std::string(debug_overlay_line(i)).find("\x95\x73\x96\xbe" "boss.act"), std::string::npos)
            << "不明なboss.act";
    }
    ASSERT_GT(recorded.slot, 0);
    for (int speed : {1, 2, 5, 9}) {
        const RunResult played = play_run(acts_run(c, std::make_shared<Watch>()), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kcyan, KcyanActsReplay, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ActsCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(KcyanEveryCell, KcyanActsReplay, ::testing::ValuesIn(every_cell()),
                         [](const ::testing::TestParamInfo<ActsCase>& info) { return info.param.name; });
