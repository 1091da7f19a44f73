// Anglay's story fight on stage 8 of route bir2 the whole way through the real
// main loop, headless and without pixels, from a game folder holding a fixture
// save that opens the route: LOAD, the mode menu, the mission select's cursor
// onto the node, the sortie, the opening text, the road, the mid text, the
// fight played by the pilot, the closing text, the result screen and the save
// prompt, back to the mode menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "boss/records.h"
#include "menu/records.h"
#include "platform/constants.h"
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

const std::string LOGS = std::string(QV_BINARY_DIR) + "/second_year_paths";

struct Seen {
    int cursor_stage = 0, cursor_route = -1;
    int stage = 0, route = -1, mode = -1;
    int texts = 0, in_text = 0;
    int boss_kind = 0, boss_frames = 0, beaten = 0;
    int bullets_max = 0;
    int acts[8] = {};   // attack acts 6, 16, ..., 56 seen
    int cleared = 0;
    int tries = 0;
};
Seen seen;

void play_keys(std::set<int>& keys) {
    if (gl.func_state != 100) return;
    if (text_mode == 1) {
        if (seen.in_text == 0) seen.texts += 1;
        seen.in_text = 1;
        if (frame_count() % 6 == 0) keys.insert(KEY_Z);
        return;
    }
    seen.in_text = 0;
    if (boss.active == 1 && boss.state == 2) {
        seen.boss_kind = boss.kind;
        seen.boss_frames += 1;
        seen.bullets_max = std::max(seen.bullets_max, pilot_enemy_bullets());
        if (boss.act % 10 == 6 && boss.act <= 56) seen.acts[boss.act / 10] = 1;
    }
    if (boss.state == 3) seen.beaten = 1;
    pilot_fight_keys(keys, last_keys(), frame_count());
    if (getenv("QV_PILOT_TRACE") && frame_count() % 300 == 0) {
        std::fprintf(stderr, "[pilot %d] boss %d/%d act %d hp %.0f/%.0f player %.0f,%.0f hp %.0f/%.0f bombs %d\n",
                     frame_count(), boss.kind, boss.state, boss.act, boss.hp, boss.hp_max, player.x, player.y, player.hp,
                     player.hp_max, player.bombs);
    }
}

void decide_keys(std::set<int>& keys) {
    if (frame_count() % 6 == 0) keys.insert(KEY_Z);
}

// From the mode menu to the result screen: the missions, the cursor onto
// stage 8 of bir2, the sortie, the mission played; a lost mission brings the
// mode menu back and is chosen again.
void mission_keys(std::set<int>& keys) {
    const bool beat = frame_count() % 6 == 0;
    switch (gl.func_state) {
    case 60:
        if (beat) keys.insert(mode_cursor != 0 ? KEY_UP : KEY_Z);
        break;
    case 70: {
        const MissionSelectState& st = mission_select_state;
        if (!beat) break;
        if (st.route != 4) {
            keys.insert(KEY_DOWN);
        } else if (st.stage != 8) {
            keys.insert(st.stage < 8 ? KEY_RIGHT : KEY_LEFT);
        } else {
            // A new try: what is seen is of the last one.
            seen.cursor_stage = st.stage;
            seen.cursor_route = st.route;
            seen.tries += 1;
            seen.texts = seen.boss_frames = seen.beaten = seen.in_text = 0;
            keys.insert(KEY_Z);
        }
        break;
    }
    case 100:
        seen.stage = gl.stage;
        seen.route = gl.route;
        seen.mode = gl.mode;
        play_keys(keys);
        break;
    default:
        if (beat) keys.insert(KEY_Z);
        break;
    }
}

std::vector<Act> plan() {
    std::vector<Act> p;
    auto add = [&p](std::initializer_list<Act> acts) { p.insert(p.end(), acts); };
    add({wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z), wait_in(60, 30),
         drive("the mission", [] { return gl.func_state == 25; }, mission_keys, 150000),
         check("the clear saved in the record", [] {
             seen.cleared = progress.mission_clear[8][4];
             return true;
         }),
         drive("past the result and the save", [] { return gl.func_state == 60; }, decide_keys, 3000), wait_in(60, 10)});
    return p;
}

void write_fixture_save(const std::string& root) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    progress.help_seen[0] = progress.help_seen[1] = 1;
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    // The second year on route bir2: the story flag, the bond and both
    // affinities above 45 and close, and its first mission (Kei) cleared.
    progress.story_flag[13] = 1;
    progress.bond[1] = 60;
    progress.affinity[3] = 50;
    progress.affinity[5] = 52;
    progress.mission_clear[7][4] = 1;
    std::copy(std::begin(STATUS_CAP), std::end(STATUS_CAP), std::begin(progress.status));
    progress.mission_stage = 8;
    progress.mission_route = 4;
    progress.saved = 1;
    save_data();
}

}  // namespace

TEST(SecondYearPath, AnglayStageEightFromTheSaveToTheResult) {
    fs::create_directories(LOGS);
    TempRoot root;
    write_fixture_save(root.path);
    plan_pilot::Run game;
    game.root = root.path;
    game.log = LOGS + "/anglay_stage8.log";
    game.shots = LOGS;
    game.pixels = false;
    game.frame_limit = 160000;
    game.plan = plan;
    game.extra = &seen;
    game.extra_size = sizeof seen;
    const Result r = run_game_main(game);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_STREQ(r.failure, "");
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(seen.cursor_stage, 8);
    EXPECT_EQ(seen.cursor_route, 4);
    EXPECT_EQ(seen.stage, 8);
    EXPECT_EQ(seen.route, 4);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.boss_kind, 15);
    EXPECT_GT(seen.boss_frames, 0);
    EXPECT_EQ(seen.beaten, 1);
    EXPECT_GT(seen.bullets_max, 10);
    EXPECT_EQ(seen.texts, 3) << "opening, mid and closing text";
    EXPECT_EQ(seen.cleared, 1);
    EXPECT_GE(seen.tries, 1);
    std::printf("%d tries, %d frames, %d of Anglay in the last, at most %d bullets, attack acts seen:", seen.tries, r.frames, seen.boss_frames, seen.bullets_max);
    for (int k = 0; k < 6; ++k) {
        if (seen.acts[k]) std::printf(" %d", k * 10 + 6);
    }
    std::printf("\n");
    for (const std::string& line : unexpected_log_lines(game.log, {})) ADD_FAILURE() << "unexpected log line: " << line;
}
