// A story fight of the second year reached the whole way through the real main
// loop, headless: from a save written by the game's own save code (the first
// year over, route 3 chosen, a partner open), the title's LOAD, the mode menu,
// the mission select's cursor down onto the second year's route and along it,
// the sortie with the heroine herself, the opening text, the road part, the mid
// text, the fight played to the boss's defeat, the closing text, the result
// screen and the save prompt; then a second start that LOADs again and plays
// the written replay back at x1, x2, x5 and x9, with the world-state hash of
// every world frame equal to the recording's.
//
// Each start runs in a child process of its own (tests/support/plan_pilot.h),
// so that it begins from the program's first state.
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace plan_pilot;

namespace {

constexpr int SPEEDS[4] = {1, 2, 5, 9};
constexpr int MAX_HASHES = 40000;
constexpr int ROUTE = 3;

struct PathCase {
    const char* name;
    int stage, kind;
    int partner;                  // an open partner the sortie lists for the mission
    std::vector<int> attacks;     // the attack acts of the boss's story driver
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
PathCase path;

// What the children saw (all zero to begin); hashes[0] the recording, hashes[1..4] the playbacks.
struct Seen {
    int cursor_stage, cursor_route;   // the mission select's cursor when decided
    int sortie;                       // the sortie screen came
    int stage, route, mode;
    int texts, text_on;
    int road_kills, road_required;
    int boss_kind, boss_frames, boss_bullet_max, beaten;
    int acts_seen[128];               // the boss's acts met in the fight
    int unknown_act;                  // "不明なboss.act" logged
    int result, save_prompt;
    int replay_end[4];
    int count[5];
    uint64_t hashes[5][MAX_HASHES];
};
Seen seen;
int recording = 0;   // which hash row the action passes fill

void observe_pass() {
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    int& n = seen.count[recording];
    if (n < MAX_HASHES) seen.hashes[recording][n++] = world_hash();
    if (recording != 0 || boss.active != 1) return;
    seen.boss_kind = boss.kind;
    if (boss.state == 2) {
        seen.boss_frames += 1;
        if (boss.act >= 0 && boss.act < 128) seen.acts_seen[boss.act] = 1;
        int live = 0;
        for (const Barrage& g : barrage) {
            for (const Bullet& b : g.bullet) live += b.active != 0;
        }
        seen.boss_bullet_max = std::max(seen.boss_bullet_max, live);
    }
    if (boss.hp <= 0) seen.beaten = 1;
}

// The shared pilot, with what the second year's bosses ask of it: they warp
// and charge close and past the player. A firing player keeps its facing, so it
// stops firing to turn to the boss; on the boss's column it cannot aim along a
// row, so it steps away, facing the boss (past it when a wall is behind). The
// barrages are thick all the time, so the bombs are kept for when it is hurt.
void fight_keys(std::set<int>& keys) {
    const bool fighting = boss.active == 1 && boss.state == 2;
    const bool boss_right = boss.x >= player.x;
    if (fighting && player.angle != (boss_right ? PI / 2 : 3 * PI / 2)) {
        keys.insert(boss_right ? KEY_RIGHT : KEY_LEFT);
    } else if (fighting && std::fabs(boss.x - player.x) < 80) {
        bool right = !boss_right;
        if (right && player.x > 580) right = false;
        if (!right && player.x < 60) right = true;
        keys.insert(KEY_Z);
        keys.insert(KEY_LCONTROL);
        keys.insert(right ? KEY_RIGHT : KEY_LEFT);
        if (std::fabs(boss.y - player.y) < 48) keys.insert(player.y < 176 ? KEY_DOWN : KEY_UP);
    } else {
        pilot_fight_keys(keys, last_keys(), frame_count());
    }
    keys.erase(KEY_A);
    if (fighting && player.hp < player.hp_max * 0.45 && player.bombs > 0 && player.state == 0 &&
        !last_keys().count(KEY_A)) {
        keys.insert(KEY_A);
    }
}

// Texts are read (counted as they open), everything else is fought.
void mission_keys(std::set<int>& keys) {
    if (gl.func_state != 100) return;
    if (text_mode == 1) {
        if (!seen.text_on) seen.texts += 1;
        seen.text_on = 1;
        if (frame_count() % 6 == 0) keys.insert(KEY_Z);
        return;
    }
    seen.text_on = 0;
    if (boss.active == 0 && seen.boss_frames == 0) {
        seen.road_kills = std::max(seen.road_kills, gl.kill_count);
        seen.road_required = required_kills;
    }
    fight_keys(keys);
    if (getenv("QV_PILOT_TRACE") && frame_count() % 300 == 0) {
        std::fprintf(stderr, "[pilot %d] boss %d/%d act %d at %.0f,%.0f hp %.0f/%.0f player %.0f,%.0f hp %.0f bombs %d\n",
                     frame_count(), boss.kind, boss.state, boss.act, boss.x, boss.y, boss.hp, boss.hp_max, player.x,
                     player.y, player.hp, player.bombs);
    }
}

void every_sixth(std::set<int>& keys, int key) {
    if (frame_count() % 6 == 0) keys.insert(key);
}

void load_and_settle_in_mode_menu(std::vector<Act>& p) {
    p.insert(p.end(), {wait_in(50, 60), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),
                       wait_in(60, 40)});
}

std::vector<Act> mission_plan() {
    std::vector<Act> p;
    load_and_settle_in_mode_menu(p);
    p.insert(p.end(), {
        until([] { return mode_cursor == 0; }, KEY_UP), tap(KEY_Z), wait_in(70, 30),
        check("the cursor on the saved node, stage 7 of the common route",
              [] { return mission_select_state.stage == 7 && mission_select_state.route == 0; }),
        // Down from the common route leads onto the second year's first open route, then along it.
        tap(KEY_DOWN), wait_in(70, 10),
        check("the cursor on route 3's first node",
              [] { return mission_select_state.stage == 7 && mission_select_state.route == ROUTE; }),
        until([] { return mission_select_state.stage == path.stage; }, KEY_RIGHT), wait_in(70, 10),
        check("the cursor on the mission's node", [] {
            seen.cursor_stage = mission_select_state.stage;
            seen.cursor_route = mission_select_state.route;
            return seen.cursor_stage == path.stage && seen.cursor_route == ROUTE;
        }),
        tap(KEY_Z),
        // The sortie: the heroine herself (the first row), beside the open partner.
        wait_in(77, 30),
        check("the sortie lists the heroine first", [] {
            seen.sortie = 1;
            return sortie_state.cursor == 0;
        }),
        tap(KEY_Z), drive("to the action scene", [] { return gl.func_state == 100; }, [](std::set<int>&) {}, 300),
        check("the stage set-up of the second year's cell", [] {
            seen.stage = gl.stage;
            seen.route = gl.route;
            seen.mode = gl.mode;
            return true;
        }),
        drive("the mission to its result screen", [] { return gl.func_state == 25; }, mission_keys, 30000),
        run([] { seen.result = 1; }), wait_in(25, 160),
        drive("past the result", [] { return gl.func_state == 30; }, [](std::set<int>& k) { every_sixth(k, KEY_Z); },
              1200),
        run([] { seen.save_prompt = 1; }),
        // はい: the save takes the clear and the replay slot's file is written.
        drive("the save prompt's はい",
              [] { return gl.func_state != 30; },
              [](std::set<int>& k) {
                  if (save_prompt_state.phase == 1 && save_prompt_state.cursor != 0) every_sixth(k, KEY_UP);
                  else if (save_prompt_state.phase == 1) every_sixth(k, KEY_Z);
              },
              1200),
        drive("back to the mode menu", [] { return gl.func_state == 60; },
              [](std::set<int>& k) { every_sixth(k, KEY_Z); }, 3000),
        wait_in(60, 10),
    });
    return p;
}

std::vector<Act> playback_plan() {
    std::vector<Act> p;
    load_and_settle_in_mode_menu(p);
    const auto playbacks = playbacks_by_slot(
        1, [](int i) { recording = i + 1; }, [](int i) { seen.replay_end[i] = replay.state == 1; }, nullptr, 30000);
    p.insert(p.end(), playbacks.begin(), playbacks.end());
    return p;
}

// The save of a player who ended the first year on route 1 and chose route 3,
// cleared it up to the mission, at the status caps, with a partner open that
// the mission's sortie lists; written by the game's save code.
void write_save(const std::string& root) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    for (int s = 8; s <= 11; ++s) progress.mission_clear[s][1] = 1;
    progress.story_flag[13] = 1;
    progress.chara_open[path.partner] = 1;
    progress.help_seen[0] = progress.help_seen[1] = 1;
    std::copy(std::begin(STATUS_CAP), std::end(STATUS_CAP), std::begin(progress.status));
    for (int s = 7; s < path.stage; ++s) progress.mission_clear[s][ROUTE] = 1;
    progress.mission_stage = 7;
    progress.mission_route = 0;
    progress.saved = 1;
    save_data();
}

std::string logs_folder() { return std::string(QV_BINARY_DIR) + "/second_year_path"; }

}  // namespace

class SecondYearStoryPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SecondYearStoryPath, MissionSelectToTheResultThenItsReplayAtEverySpeed) {
    path = GetParam();
    TempRoot root;
    write_save(root.path);
    fs::create_directories(logs_folder());
    std::memset(&seen, 0, sizeof seen);

    plan_pilot::Run first;
    first.pixels = false;
    first.root = root.path;
    first.log = logs_folder() + "/" + path.name + "_mission.log";
    first.plan = mission_plan;
    first.observe_pass = observe_pass;
    first.frame_limit = 40000;
    first.in_child = [] { recording = 0; };
    first.at_exit = [] {
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            if (std::strstr(debug_overlay_line(i), "\x95\x73\x96\xbe" "boss.act") != nullptr) seen.unknown_act = 1;
        }
    };
    first.extra = &seen;
    first.extra_size = sizeof seen;
    const Result r1 = run_game_main(first);
    EXPECT_EQ(r1.exit_code, 0);
    ASSERT_STREQ(r1.failure, "");
    EXPECT_EQ(r1.done, 1);
    EXPECT_EQ(seen.stage, path.stage);
    EXPECT_EQ(seen.route, ROUTE);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_TRUE(seen.sortie);
    EXPECT_EQ(seen.texts, 3) << "opening, mid and closing text";
    EXPECT_GT(seen.road_required, 0);
    EXPECT_EQ(seen.road_kills, seen.road_required) << "the road part's waves fall";
    EXPECT_EQ(seen.boss_kind, path.kind);
    EXPECT_GT(seen.boss_bullet_max, 10) << "the boss's barrages";
    EXPECT_TRUE(seen.beaten);
    EXPECT_FALSE(seen.unknown_act);
    EXPECT_TRUE(seen.result);
    EXPECT_TRUE(seen.save_prompt);
    std::string acts;
    for (int a = 1; a < 128; ++a) {
        if (seen.acts_seen[a]) acts += " " + std::to_string(a);
    }
    int attacks = 0;
    for (int a : path.attacks) attacks += seen.acts_seen[a];
    EXPECT_GE(attacks * 3, static_cast<int>(path.attacks.size()) * 2) << "most attack acts ran; acts:" << acts;
    std::printf("%s on route 3: %d frames, %d world frames, %d of the fight, at most %d barrage bullets, acts%s\n",
                path.name, r1.frames, seen.count[0], seen.boss_frames, seen.boss_bullet_max, acts.c_str());
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the first start did not reach its end";

    // The files it wrote, read as the next start reads them.
    std::memset(&progress, 0, sizeof progress);
    ASSERT_EQ(load_data(), 0);
    EXPECT_EQ(progress.mission_clear[path.stage][ROUTE], 1);
    ReplayInfo info{};
    ASSERT_EQ(replay_read_info(&info, 0, 1), 0) << "the first free slot holds the replay";
    EXPECT_EQ(info.mode, 0);
    EXPECT_EQ(info.stage, path.stage);
    EXPECT_EQ(info.route, ROUTE);

    plan_pilot::Run second;
    second.pixels = false;
    second.root = root.path;
    second.log = logs_folder() + "/" + path.name + "_playback.log";
    second.plan = playback_plan;
    second.observe_pass = observe_pass;
    second.frame_limit = 60000;
    second.extra = &seen;
    second.extra_size = sizeof seen;
    const Result r2 = run_game_main(second);
    EXPECT_EQ(r2.exit_code, 0);
    EXPECT_STREQ(r2.failure, "");
    EXPECT_EQ(r2.done, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        EXPECT_TRUE(seen.replay_end[i]);
        ASSERT_EQ(seen.count[i + 1], seen.count[0]);
        for (int f = 0; f < seen.count[0]; ++f) {
            ASSERT_EQ(seen.hashes[i + 1][f], seen.hashes[0][f]) << "world frame " << f + 1;
        }
    }
    for (const std::string& log : {first.log, second.log}) {
        for (const std::string& line : unexpected_log_lines(log, {})) ADD_FAILURE() << log << ": " << line;
    }
}

// Kumita's stage 8. Not in the table yet: Kei's stage 7, which the pilot loses
// (her warps bring her close and past the player faster than it turns; it gets
// her to about a fifth of her HP).
INSTANTIATE_TEST_SUITE_P(RouteThree, SecondYearStoryPath,
                         ::testing::Values(PathCase{"kumita", 8, 23, 2, {6, 16, 21, 36, 46, 56}}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
