// The special chapters through the real main loop, headless, from a game folder
// holding a fixture save: LOAD, the mode menu's missions, the mission select on
// the saved node, and the chapter to its end. Stage 10 of route 1 is cleared in
// the save, so each of its parts is passed by the pause menu's skip. Stages 20
// and 21 offer no skip: the pilot fights Kcyan, and a fixture holds her HP past
// each form's end (her 30,000,000 HP would take the pilot hours), so that her
// own form shift and last stand carry the chapter on; the end roll's scene 110
// then leads to the result screen (it is waited for with the decide key pressed
// now and then, so a real end roll passes as well).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "action/action_check.h"
#include "boss/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/kcyan_wound.h"
#include "tests/support/pilot_fight.h"
#include "tests/support/plan_pilot.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace plan_pilot;

namespace {

struct PathCase {
    const char* name;
    int stage, route;
    bool skips;   // a cleared mission below stage 20: every part is skipped
};

// What the child saw, read back by the parent.
struct Seen {
    int stage = 0, route = -1, sp_flag = -1;   // what the set-up ran
    int texts = 0;                             // texts started
    int skips = 0;                             // skips chosen in the pause menu
    int forms = 0;                             // bit per boss.form fought
    int section = 0;                           // highest gl.section
    int kcyan_frames = 0;                      // world frames with Kcyan attacking
    int form_shifts = 0, last_stand = 0;       // her acts 200 and 202 seen
    int end_roll = 0;                          // scene 110 was entered
    int result = 0;                            // the result screen came
};
Seen seen;

// Pilot state in the child.
int last_text_mode = 0;
int pause_frames = 0;
bool skip_wanted = true;   // until the next text: one skip per part
int form_frames = 0;

const PathCase* current = nullptr;

void read_text(std::set<int>& keys) {
    if (frame_count() % 6 != 0) return;
    if (progress.help_seen[0] == 2) keys.insert(KEY_X);
    else if (progress.help_seen[1] == 2) keys.insert(KEY_S);
    else keys.insert(KEY_Z);
}

// Keys of the chapter from the set-up to its last fade.
void chapter_keys(std::set<int>& keys) {
    switch (gl.func_state) {
    case 10:   // the pause menu: its skip entry, once
        if (!skip_wanted || ++pause_frames < 10 || last_keys().count(KEY_Z) || last_keys().count(KEY_DOWN)) return;
        if (pause_cursor != 1) {
            keys.insert(KEY_DOWN);
        } else {
            keys.insert(KEY_Z);
            seen.skips += 1;
            skip_wanted = false;
        }
        return;
    case 100:
        pause_frames = 0;
        if (text_mode == 1) {
            if (last_text_mode == 0) seen.texts += 1;
            last_text_mode = 1;
            skip_wanted = true;
            read_text(keys);
            return;
        }
        last_text_mode = 0;
        if (current->skips) {
            if (skip_wanted && gl.frame > 60 && stage_moving == 0 && !last_keys().count(KEY_F2)) keys.insert(KEY_F2);
            return;
        }
        pilot_fight_keys(keys, last_keys(), frame_count());
        return;
    default:
        return;
    }
}

// After every action-scene pass: what the chapter did, and for Kcyan, after
// 300 frames of a form, her HP held past the form's end.
void observe_pass() {
    if (gl.func_state == 99 || seen.stage == 0) {
        seen.stage = gl.stage;
        seen.route = gl.route;
        seen.sp_flag = gl.sp_flag;
    }
    seen.section = std::max(seen.section, static_cast<int>(gl.section));
    if (text_mode != 0 || gl.frame <= 0 || boss.active != 1) return;
    if (boss.form >= 1 && boss.form < 31) seen.forms |= 1 << boss.form;
    if (boss.kind != 30 || boss.state != 2) {
        form_frames = 0;
        return;
    }
    seen.kcyan_frames += 1;
    if (boss.act == 200) seen.form_shifts += 1;
    if (boss.act == 202) seen.last_stand += 1;
    if (++form_frames >= 300 && gl.section == boss.form - 1) kcyan_hold_past_form_end();
}

std::vector<Act> plan() {
    const PathCase& c = *current;
    std::vector<Act> p = {
        wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),   // LOAD
        wait_in(60, 30), until([] { return mode_cursor == 0; }, KEY_UP), tap(KEY_Z),                // missions
        wait_in(70, 40),
        check("the cursor on the saved node",
              [&c] { return mission_select_state.stage == c.stage && mission_select_state.route == c.route; }),
        tap(KEY_Z),
        drive("the chapter to its last fade",
              [] {
                  seen.end_roll = gl.func_state == 110;
                  return gl.func_state == 110 || gl.func_state == 25;
              },
              chapter_keys, 20000),
    };
    if (c.stage >= 20) {
        p.push_back(drive("the end roll to the result screen", [] { return gl.func_state == 25; },
                          [](std::set<int>& keys) {
                              if (frame_count() % 40 == 0) keys.insert(KEY_Z);
                          },
                          20000));
    }
    p.push_back(wait_in(25, 30));
    p.push_back(run([] { seen.result = 1; }));
    return p;
}

// A player who cleared the first year on route 1 and, for the second year,
// route 3 up to stage 20 (stage 21 open by the route's choice), with every
// status at its cap; the mission select's cursor saved on the case's node.
void write_save(const std::string& root, const PathCase& c) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    progress.help_seen[0] = progress.help_seen[1] = 1;
    for (int i = 0; i < STATUS_COUNT; ++i) progress.status[i] = STATUS_CAP[i];
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    for (int s = 8; s <= 11; ++s) progress.mission_clear[s][1] = 1;
    progress.story_flag[13] = 1;
    for (int s = 7; s <= 20; ++s) progress.mission_clear[s][3] = 1;
    progress.choice[0] = 1;
    progress.mission_stage = c.stage;
    progress.mission_route = c.route;
    progress.saved = 1;
    save_data();
}

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const std::string LOGS = std::string(QV_BINARY_DIR) + "/chapters_path";

class ChaptersPath : public ::testing::TestWithParam<PathCase> {};

const PathCase CASES[] = {
    {"StageTenRouteOneSkipped", 10, 1, true},
    {"StageTwentyRouteThree", 20, 3, false},
    {"StageTwentyOneRouteThree", 21, 3, false},
};

}  // namespace

TEST_P(ChaptersPath, ModeMenuToTheChapterEnd) {
    const PathCase& c = GetParam();
    TempRoot root;
    write_save(root.path, c);
    fs::create_directories(LOGS);
    seen = Seen{};
    current = &c;
    plan_pilot::Run game;
    game.root = root.path;
    game.log = LOGS + "/" + c.name + ".log";
    game.shots = LOGS;
    game.pixels = false;
    game.frame_limit = 60000;
    game.plan = plan;
    game.observe_pass = observe_pass;
    game.extra = &seen;
    game.extra_size = sizeof seen;
    const Result r = run_game_main(game);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_STREQ(r.failure, "");
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(seen.stage, c.stage);
    EXPECT_EQ(seen.route, c.route);
    EXPECT_EQ(seen.sp_flag, 1);
    EXPECT_EQ(seen.result, 1);
    if (c.skips) {
        // Road, mid text, two forms: the opening, mid, two form texts; a skip for the road and each form.
        EXPECT_EQ(seen.forms, 0b110);
        EXPECT_EQ(seen.skips, 3);
        EXPECT_EQ(seen.texts, 4);
    } else {
        EXPECT_EQ(seen.forms, 0b11110);
        EXPECT_EQ(seen.section, 4);
        EXPECT_EQ(seen.skips, 0);
        EXPECT_EQ(seen.end_roll, 1);
        EXPECT_GT(seen.kcyan_frames, 1200) << "she fought each form";
        EXPECT_GT(seen.form_shifts, 0) << "her form shift ended the forms";
        if (c.stage == 20) EXPECT_GT(seen.last_stand, 0) << "stage 20 ends in her last stand";
    }
    // Every scene the chapter went through has a row.
    std::ifstream log(game.log);
    std::string line;
    while (std::getline(log, line)) {
        const std::string cp932 = utf8_to_cp932(line);
        EXPECT_EQ(cp932.find("不明なgl.func_state"), std::string::npos) << line;
        EXPECT_EQ(cp932.find("不明なboss.act"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChaptersPath, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });
