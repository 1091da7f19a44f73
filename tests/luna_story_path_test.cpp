// Luna's story fight reached the whole way through the real main loop,
// headless: from a save that opens the fifth second-year route up to stage 8,
// LOAD, the mode menu, the mission select's cursor one node along the route,
// the road part, the fight played by the pilot, and on through the
// result screen and the save prompt back to the mode menu; a stage the pilot
// loses on the road is chosen again, as a player would. Then a second start
// plays the replay the result screen wrote, at x1, x2, x5 and x9, with the
// world-state hash equal on every world frame of the recorded attempt.
#include <gtest/gtest.h>

#include <algorithm>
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

const std::string LOGS = std::string(QV_BINARY_DIR) + "/luna_story_path";
constexpr int LUNA_KIND = 28;

struct Seen {
    int cursor_stage = 0, cursor_route = -1;   // where the mission select's cursor stood at the decision
    int stage = 0, route = -1, mode = -1;      // what the set-up ran
    int boss_kind = -1;
    int boss_frames = 0;
    int beaten = 0;
    int attacks = 0;                           // attack acts started (act 6 .. 56 entered)
    int result = 0;
    int cleared = 0;                           // the save holds stage 8 of route 5 as cleared afterwards
    int lost = 0;                              // attempts that ended in the stage end
};

constexpr int SPEEDS[4] = {1, 2, 5, 9};
constexpr int MAX_HASHES = 20000;

// What the children report; hashes[0] the recording, hashes[1..4] the playbacks.
struct Shared {
    Seen seen;
    int count[5] = {};
    uint64_t hashes[5][MAX_HASHES];
};
Shared shared;
Seen& seen = shared.seen;
int recording = 0;   // which hash row the action passes fill
int last_act = -1;

void observe_pass() {
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    int& n = shared.count[recording];
    if (n < MAX_HASHES) shared.hashes[recording][n++] = world_hash();
}

// The save of a player who has the fifth second-year route open (Riel's
// affinity well above Aim's, her bond 30, the second-year story flag 14) and
// its first node, stage 7, cleared; with a player's upgrades.
void write_save(const std::string& root) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    progress.mission_clear[7][5] = 1;
    progress.story_flag[14] = 1;
    progress.affinity[3] = 70;
    progress.affinity[5] = 10;
    progress.bond[5] = 30;
    progress.help_seen[0] = progress.help_seen[1] = 1;
    const int32_t upgrades[6] = {250, 250, 400, 60, 250, 60};
    std::copy(upgrades, upgrades + 6, progress.status);
    progress.mission_stage = 7;
    progress.mission_route = 5;
    progress.saved = 1;
    save_data();
}

void decide_keys(std::set<int>& keys) {
    if (frame_count() % 6 == 0) keys.insert(KEY_Z);
}

void play_keys(std::set<int>& keys) {
    if (gl.func_state != 100) {
        if (gl.func_state == 20 && last_act != -2) {
            seen.lost += 1;   // lost on the road: the next attempt is the one the replay holds
            last_act = -2;
            shared.count[0] = 0;
        }
        decide_keys(keys);   // back through the menus onto the same node
        return;
    }
    if (last_act == -2) last_act = -1;
    if (text_mode == 1) {
        if (frame_count() % 6 == 0) keys.insert(KEY_Z);
        return;
    }
    if (seen.stage == 0) {
        seen.stage = gl.stage;
        seen.route = gl.route;
        seen.mode = gl.mode;
    }
    if (boss.active == 1 && boss.state == 2) {
        seen.boss_kind = boss.kind;
        seen.boss_frames += 1;
        if (boss.act != last_act && boss.act % 10 == 6) seen.attacks += 1;
        last_act = boss.act;
    }
    if (boss.state == 3 || (seen.boss_frames > 0 && boss.hp <= 0)) seen.beaten = 1;
    pilot_fight_keys(keys, last_keys(), frame_count());
    if (getenv("QV_PILOT_TRACE") && frame_count() % 300 == 0) {
        std::fprintf(stderr, "[pilot %d] boss %d/%d act %d hp %.0f/%.0f player %.0f,%.0f hp %.0f\n", frame_count(),
                     boss.kind, boss.state, boss.act, boss.hp, boss.hp_max, player.x, player.y, player.hp);
    }
}

std::vector<Act> plan() {
    std::vector<Act> p;
    p.insert(p.end(), {
        wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),   // LOAD
        wait_in(60, 30), tap(KEY_Z),                                                               // the missions
        wait_in(70, 40),
        check("the cursor on the route's first node",
              [] { return mission_select_state.stage == 7 && mission_select_state.route == 5; }),
        tap(KEY_RIGHT), wait_in(70, 4),
        check("one node along the route", [] {
            seen.cursor_stage = mission_select_state.stage;
            seen.cursor_route = mission_select_state.route;
            return seen.cursor_stage == 8 && seen.cursor_route == 5;
        }),
        tap(KEY_Z),
        drive("the road and the fight", [] { return gl.func_state == 25; }, play_keys, 30000),
        run([] { seen.result = 1; }),
        wait_in(25, 60),
        drive("past the result and the save prompt", [] { return gl.func_state == 60; },
              [](std::set<int>& keys) {
                  if (gl.func_state == 30 && save_prompt_state.phase != 1) return;
                  decide_keys(keys);
              },
              2400),
        check("the clear saved", [] {
            seen.cleared = progress.mission_clear[8][5];
            return true;
        }),
    });
    return p;
}

// A second start: LOAD, then the replay the result screen wrote, by slot, at each speed.
std::vector<Act> playback_plan() {
    std::vector<Act> p;
    p.insert(p.end(), {wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),
                       wait_in(60, 30)});
    for (int i = 0; i < 4; ++i) {
        p.push_back(run([i] {
            if (i == 0) progress.fast_forward = 1;   // the player's setting: playbacks may fast-forward
            recording = i + 1;
            replay.state = 2;
            replay.play_folder = 0;
            replay.play_slot = 1;
            gl.func_state = 99;
        }));
        const int speed = SPEEDS[i];
        p.push_back(drive("playback", [] { return gl.func_state == 25; },
                          [speed](std::set<int>& keys) {
                              if (speed == 2) keys.insert(KEY_2);
                              if (speed == 5) keys.insert(KEY_5);
                              if (speed == 9) keys.insert(KEY_9);
                              if (gl.func_state == 100 && text_mode == 1 && frame_count() % 6 == 0) keys.insert(KEY_Z);
                          },
                          30000));
        // The replay end leads to the replay menu; cancel leaves it for the mode menu.
        p.push_back(drive("back from the playback", [] { return gl.func_state == 89; }, decide_keys, 1200));
        p.push_back(drive("out of the replay menu", [] { return gl.func_state == 60; },
                          [](std::set<int>& keys) {
                              if (frame_count() % 20 == 0) keys.insert(KEY_X);
                          },
                          600));
        p.push_back(wait_in(60, 10));
    }
    return p;
}

TEST(LunaStoryPath, LoadMissionSelectFightToTheResultThenItsReplayAtEverySpeed) {
    fs::create_directories(LOGS);
    TempRoot root;
    write_save(root.path);
    shared.seen = Seen{};
    std::fill(std::begin(shared.count), std::end(shared.count), 0);
    plan_pilot::Run game;
    game.root = root.path;
    game.log = LOGS + "/game.log";
    game.shots = LOGS;
    game.pixels = false;
    game.frame_limit = 36000;
    game.plan = plan;
    game.observe_pass = observe_pass;
    game.in_child = [] { recording = 0; };
    game.extra = &shared;
    game.extra_size = sizeof shared;
    const Result r = run_game_main(game);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_STREQ(r.failure, "");
    EXPECT_EQ(r.done, 1);
    std::printf("%d frames, %d of them with Luna fighting, %d attacks, %d attempts lost on the road\n", r.frames,
                seen.boss_frames, seen.attacks, seen.lost);
    EXPECT_EQ(seen.stage, 8);
    EXPECT_EQ(seen.route, 5);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.boss_kind, LUNA_KIND);
    EXPECT_GT(seen.attacks, 2);
    EXPECT_EQ(seen.beaten, 1) << "the pilot beats her";
    EXPECT_EQ(seen.result, 1);
    EXPECT_EQ(seen.cleared, 1);
    ASSERT_GT(shared.count[0], 0);

    plan_pilot::Run again = game;
    again.log = LOGS + "/playback.log";
    again.frame_limit = 120000;
    again.plan = playback_plan;
    again.in_child = nullptr;
    const Result r2 = run_game_main(again);
    EXPECT_EQ(r2.exit_code, 0);
    EXPECT_STREQ(r2.failure, "");
    EXPECT_EQ(r2.done, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        ASSERT_EQ(shared.count[i + 1], shared.count[0]);
        for (int f = 0; f < shared.count[0]; ++f) {
            ASSERT_EQ(shared.hashes[i + 1][f], shared.hashes[0][f]) << "world frame " << f + 1;
        }
    }
    // The path loads every picture, sound and script it names.
    for (const std::string& log : {game.log, again.log}) {
        for (const std::string& line : unexpected_log_lines(log, {})) ADD_FAILURE() << log << ": " << line;
    }
}

}  // namespace
