// Every's stage-14 fight on the third second-year route, the whole way through
// the real main loop, headless: from a save that opens the route up to stage
// 14, LOAD, the mode menu, the mission select (its cursor on the saved node),
// the opening text, the road part, the mid text, the fight won by the pilot,
// the closing text, the result screen and the save prompt; then a second start
// that plays the replay the result screen wrote at x1, x2, x5 and x9 with the
// world-state hash equal on every action frame.
//
// The fight is shortened the same way in every run: on its first fighting
// frame the boss keeps 5% of her HP, and a player below 100 HP is healed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "action/world_hash.h"
#include "boss/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/pilot_fight.h"
#include "tests/support/plan_pilot.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace plan_pilot;

namespace {

const std::string LOGS = std::string(QV_BINARY_DIR) + "/every2_stage14_path";
constexpr int SPEEDS[4] = {1, 2, 5, 9};
constexpr int MAX_HASHES = 30000;
constexpr int EVERY = 8;

// What the children saw; hashes[0] the recording, hashes[1..4] the playbacks.
struct Seen {
    int cursor_stage = 0, cursor_route = -1;
    int run_stage = 0, run_route = -1, run_mode = -1, run_sp = -1;
    int texts = 0, last_text = 0;
    int boss_kind = -1, fought = 0, beaten = 0;
    int top_act = 0;   // highest attack act the fight ran
    int result = 0, save_prompt = 0, cleared = 0;
    int cut[5] = {};
    int count[5] = {};
    uint64_t hashes[5][MAX_HASHES];
};
Seen seen;
int recording = 0;

void observe_pass() {
    if (gl.func_state != 100 || gl.frame <= 0) return;
    if (text_mode == 0) {
        if (boss.active == 1 && boss.state == 2 && boss.kind == EVERY) {
            if (seen.cut[recording] == 0) {
                seen.cut[recording] = 1;
                boss.hp = boss.hp_max * 0.05;
            }
            if (recording == 0) {
                seen.fought += 1;
                if (boss.act > seen.top_act) seen.top_act = boss.act;
            }
        }
        if (player.hp < 100) player.hp = player.hp_max;
    }
    if (boss.state == 3 && boss.kind == EVERY && recording == 0) seen.beaten = 1;
    if (text_mode != 0) return;
    int& n = seen.count[recording];
    if (n < MAX_HASHES) seen.hashes[recording][n++] = world_hash();
}

void play_keys(std::set<int>& keys) {
    if (gl.func_state != 100) return;
    if (text_mode == 1) {
        if (seen.last_text == 0) seen.texts += 1;
        seen.last_text = 1;
        if (frame_count() % 6 == 0) keys.insert(KEY_Z);
        return;
    }
    seen.last_text = 0;
    if (boss.active == 1) seen.boss_kind = boss.kind;
    pilot_fight_keys(keys, last_keys(), frame_count());
}

void decide_keys(std::set<int>& keys) {
    if (gl.func_state == 25) seen.result = 1;
    if (gl.func_state == 30) seen.save_prompt = 1;
    if (frame_count() % 6 == 0) keys.insert(KEY_Z);
}

std::vector<Act> first_plan() {
    std::vector<Act> p;
    load_to_mode_menu(p);
    p.insert(p.end(),
             {until([] { return mode_cursor == 0; }, KEY_UP), tap(KEY_Z), wait_in(70, 40),
              check("the cursor on the saved node",
                    [] {
                        seen.cursor_stage = mission_select_state.stage;
                        seen.cursor_route = mission_select_state.route;
                        return true;
                    }),
              tap(KEY_Z),
              drive("the mission", [] { return gl.func_state == 100 && gl.frame > 0; }, [](std::set<int>&) {}, 600),
              check("the set-up",
                    [] {
                        seen.run_stage = gl.stage;
                        seen.run_route = gl.route;
                        seen.run_mode = gl.mode;
                        seen.run_sp = gl.sp_flag;
                        return true;
                    }),
              drive("the stage", [] { return gl.func_state == 25; }, play_keys, 25000),
              drive("past the result and the save prompt",
                    [] { return gl.func_state == 60 || gl.func_state == 70; }, decide_keys, 2400),
              check("the mission cleared in the save", [] {
                  seen.cleared = progress.mission_clear[14][5];
                  return true;
              })});
    return p;
}

std::vector<Act> second_plan() {
    std::vector<Act> p;
    load_to_mode_menu(p);
    const auto playbacks = playbacks_by_slot(1, [](int i) { recording = i + 1; }, nullptr, nullptr, 25000);
    p.insert(p.end(), playbacks.begin(), playbacks.end());
    return p;
}

// One start of the game in a child, no pixels, its frame hooks on `plan`.
plan_pilot::Run start(const std::string& root, const std::string& log, std::vector<Act> (*plan)(), int limit) {
    plan_pilot::Run r;
    r.pixels = false;
    r.root = root;
    r.log = LOGS + "/" + log;
    r.plan = plan;
    r.observe_pass = observe_pass;
    r.extra = &seen;
    r.extra_size = sizeof seen;
    r.frame_limit = limit;
    return r;
}

TEST(SecondYearPath, EveryStageFourteenWholeWayThenPlaybackInStep) {
    TempRoot root;
    fs::create_directories(LOGS);
    {
        HeadlessPlatform platform(root.path, false);
        // The fixture save: the third second-year route cleared from stage 7 to 13.
        std::memset(&progress, 0, sizeof progress);
        load_config();
        progress.player_id = 4242;
        progress.help_seen[0] = progress.help_seen[1] = 1;
        for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
        for (int s = 7; s <= 13; ++s) progress.mission_clear[s][5] = 1;
        // The third route is the open one: the second year's flag, Riel's
        // affinity well above Ai's and her bond.
        progress.story_flag[14] = 1;
        progress.affinity[3] = 70;
        progress.affinity[5] = 10;
        progress.bond[5] = 30;
        progress.mission_stage = 14;
        progress.mission_route = 5;
        progress.saved = 1;
        save_data();
    }
    std::memset(&seen, 0, sizeof seen);

    plan_pilot::Run first = start(root.path, "first_start.log", first_plan, 40000);
    first.in_child = [] { recording = 0; };
    const Result r1 = run_game_main(first);
    EXPECT_EQ(r1.exit_code, 0);
    ASSERT_STREQ(r1.failure, "");
    EXPECT_EQ(r1.done, 1);
    EXPECT_EQ(seen.cursor_stage, 14);
    EXPECT_EQ(seen.cursor_route, 5);
    EXPECT_EQ(seen.run_stage, 14);
    EXPECT_EQ(seen.run_route, 5);
    EXPECT_EQ(seen.run_mode, 0);
    EXPECT_EQ(seen.run_sp, 0) << "an ordinary story stage";
    EXPECT_EQ(seen.boss_kind, EVERY);
    EXPECT_GT(seen.fought, 300);
    EXPECT_GT(seen.top_act, 1) << "she ran attack acts";
    EXPECT_EQ(seen.beaten, 1) << "the pilot wins the fight";
    EXPECT_GE(seen.texts, 3) << "opening, mid and closing texts";
    EXPECT_EQ(seen.result, 1);
    EXPECT_EQ(seen.save_prompt, 1);
    EXPECT_EQ(seen.cleared, 1);
    std::printf("first start: %d frames, %d world frames, %d of the fight\n", r1.frames, seen.count[0], seen.fought);
    ASSERT_GT(seen.count[0], 0);

    const plan_pilot::Run second = start(root.path, "second_start.log", second_plan, 60000);
    const Result r2 = run_game_main(second);
    EXPECT_EQ(r2.exit_code, 0);
    EXPECT_STREQ(r2.failure, "");
    EXPECT_EQ(r2.done, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        ASSERT_EQ(seen.count[i + 1], seen.count[0]);
        for (int f = 0; f < seen.count[0]; ++f) {
            ASSERT_EQ(seen.hashes[i + 1][f], seen.hashes[0][f]) << "world frame " << f + 1;
        }
    }
    for (const std::string& log : {first.log, second.log}) {
        for (const std::string& line : unexpected_log_lines(log, {})) ADD_FAILURE() << log << ": " << line;
    }
}

}  // namespace
