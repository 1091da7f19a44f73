// Story stages 2 to 7 through the real main loop, headless and without pixels,
// one test per stage. A first start plays mission 1 from NEWGAME and saves, so
// the save is the game's own. A second start LOADs it, goes from the mode menu
// to the mission select, chooses the stage and plays its opening text, road
// part, mid text, fight and closing text to the result screen and the save
// prompt. A third start LOADs again and plays back the replay the result screen
// wrote, at x1, x2, x5 and x9, each with the world-state hash of every world
// frame equal to the recording's.
//
// Each start runs in a child process of its own, so that it begins from the
// program's first state; a pilot reads the world through the frame hooks and
// presses keys (tests/support/pilot_roads.h), never writing the world.
#include "action/action_scene.h"
#include "action/world_hash.h"
#include "boss/records.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/pilot_roads.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_WORLD_FRAMES = 60000;
constexpr int SPEEDS[] = {1, 2, 5, 9};
constexpr int PLAYBACKS = 4;

enum class Start { Newgame, Mission, Playback };

struct Speed {
    int world_frames = 0;
    int first_mismatch = -1;   // world frame (1-based) of the first hash that differs
    int replay_end = 0;        // the result screen met with replay.state 1
};

struct Report {
    int ok = 0;
    int frames = 0;
    int loaded = 0;            // a LOAD reached the mode menu
    int chosen_stage = 0, chosen_route = -1, chosen_mode = -1;
    int tries = 0;             // a lost mission is chosen again; the report is of the last try
    struct Try {
        int opening_text = 0, road = 0, mid_text = 0, fight = 0, closing_text = 0;
        int boss_kind = 0, boss_frames = 0, boss_beaten = 0, boss_bullet_max = 0;
        int road_kills = 0, road_required = 0;
    } t;
    int result = 0, save_prompt = 0, back_in_menu = 0;
    int bombs_used = 0;
    Speed speed[PLAYBACKS];
    char failure[160] = {};
};

struct Pilot {
    Start start = Start::Newgame;
    int stage = 1;                // the mission the start plays
    int replay_slot = 0;
    PilotKeys keys;
    int state = -1, state_frames = 0;
    int text_frames = 0, last_text_mode = 0, texts = 0, text_kind = 0;
    int played = 0;               // the mission came to its result screen
    int playback = -1;
    std::vector<uint64_t> hashes, recorded;
    Report* report = nullptr;
};
Pilot pilot;

void fail(const std::string& why) {
    Report& r = *pilot.report;
    if (r.failure[0] == '\0') {
        std::snprintf(r.failure, sizeof r.failure, "%s (frame %d, scene %d)", why.c_str(), pilot.keys.frame,
                      gl.func_state);
    }
    gl.quit = 1;
}

// Texts: read on (the help pages ask for their own keys).
void read_text() {
    if (progress.help_seen[0] == 2) pilot.keys.tap(KEY_X);
    else if (progress.help_seen[1] == 2) pilot.keys.tap(KEY_S);
    else pilot.keys.tap(KEY_Z);
}

// The action scene of a mission played for real.
void play_action() {
    Report& r = *pilot.report;
    if (text_mode == 1) {
        if (pilot.last_text_mode == 0) {
            pilot.texts += 1;
            pilot.text_kind = pilot.texts == 1 ? 1 : r.t.fight == 0 ? 2 : r.t.boss_beaten ? 3 : 0;
        }
        pilot.last_text_mode = 1;
        if (pilot.text_kind == 1) r.t.opening_text = 1;
        if (pilot.text_kind == 2) r.t.mid_text = 1;
        if (pilot.text_kind == 3) r.t.closing_text = 1;
        if (++pilot.text_frames > 30) read_text();
        return;
    }
    pilot.last_text_mode = 0;
    pilot.text_frames = 0;
    if (boss.active == 1 && boss.state >= 2) {
        r.t.fight = 1;
        r.t.boss_kind = boss.kind;
        r.t.boss_frames += 1;
        r.t.boss_bullet_max = std::max(r.t.boss_bullet_max, road_pilot_bullets());
        if (boss.hp <= 0 || boss.state == 3) r.t.boss_beaten = 1;
    } else if (boss.active == 0 && r.t.fight == 0) {
        r.t.road_kills = std::max(r.t.road_kills, gl.kill_count);
        r.t.road_required = required_kills;
        if (road_pilot_bullets() > 0) r.t.road = 1;
    }
    pilot_fight(pilot.keys);
}

// Mode menu: the missions (the first item), or ゲーム終了 (up from it) once played.
void mode_menu() {
    Report& r = *pilot.report;
    if (pilot.state_frames < 40) return;
    if (pilot.played) r.back_in_menu = 1;
    if (pilot.start == Start::Playback && pilot.playback + 1 < PLAYBACKS) {
        // The playback is asked for by slot, as the replay menu asks for it.
        progress.fast_forward = 1;
        pilot.playback += 1;
        pilot.hashes.clear();
        replay.state = 2;
        replay.play_folder = 0;
        replay.play_slot = pilot.replay_slot;
        gl.func_state = 99;
        return;
    }
    if (pilot.start == Start::Mission && !pilot.played) {
        // A player who has come this far: stages 2 to N - 1 cleared (their own
        // tests play them) and the status levels trained to their caps, so that
        // the pilot wins on its first try or so. (The assist option would keep
        // the result screen from writing the replay.)
        for (int s = 2; s < pilot.stage; ++s) progress.mission_clear[s][0] = std::max(progress.mission_clear[s][0], 1);
        std::copy(std::begin(STATUS_CAP), std::end(STATUS_CAP), std::begin(progress.status));
        pilot.keys.tap(KEY_Z);
        return;
    }
    if (mode_cursor != 9) pilot.keys.tap(KEY_UP);
    else pilot.keys.tap(KEY_Z);
}

void mission_select() {
    if (pilot.state_frames < 30) return;
    const MissionSelectState& st = mission_select_state;
    if (st.route != 0) pilot.keys.tap(KEY_UP);
    else if (st.stage < pilot.stage) pilot.keys.tap(KEY_RIGHT);
    else if (st.stage > pilot.stage) pilot.keys.tap(KEY_LEFT);
    else pilot.keys.tap(KEY_Z);
}

void playback_frame() {
    if (pilot.playback < 0) return fail("the LOAD started a mission");
    const int speed = SPEEDS[pilot.playback];
    if (speed == 2) pilot.keys.press(KEY_2);
    if (speed == 5) pilot.keys.press(KEY_5);
    if (speed == 9) pilot.keys.press(KEY_9);
    if (gl.func_state == 100 && text_mode == 1) {
        if (++pilot.text_frames > 6) read_text();   // texts take live input in playback too
    } else {
        pilot.text_frames = 0;
    }
}

void playback_ended() {
    Speed& s = pilot.report->speed[pilot.playback];
    if (replay.state == 1) s.replay_end = 1;
    s.world_frames = static_cast<int>(pilot.hashes.size());
    const size_t n = std::min(pilot.hashes.size(), pilot.recorded.size());
    for (size_t i = 0; i < n && s.first_mismatch < 0; ++i) {
        if (pilot.hashes[i] != pilot.recorded[i]) s.first_mismatch = static_cast<int>(i) + 1;
    }
}

void choose_keys() {
    Report& r = *pilot.report;
    switch (gl.func_state) {
    case 50:   // title: NEWGAME once, LOAD after
        if (pilot.state_frames < 100) break;
        if (title_menu_state.cursor != (pilot.start == Start::Newgame ? 1 : 0)) {
            pilot.keys.tap(pilot.start == Start::Newgame ? KEY_DOWN : KEY_UP);
        } else {
            pilot.keys.tap(KEY_Z);
        }
        break;
    case 60:
        if (pilot.start != Start::Newgame) r.loaded = 1;
        mode_menu();
        break;
    case 70:
        if (pilot.start != Start::Mission) return fail("the mission select in a start that does not choose");
        mission_select();
        break;
    case 77:   // the sortie: the heroine herself, the first row
        if (pilot.state_frames < 30) break;
        if (sortie_state.cursor != 0) pilot.keys.tap(KEY_UP);
        else pilot.keys.tap(KEY_Z);
        break;
    case 99:
        if (pilot.start == Start::Playback) {
            playback_frame();
            break;
        }
        r.chosen_stage = gl.stage;
        r.chosen_route = gl.route;
        r.chosen_mode = gl.mode;
        break;
    case 100:
        if (pilot.start == Start::Playback) {
            playback_frame();
            break;
        }
        if (pilot.state_frames == 0 && gl.frame <= 1) {   // a new try: the replay holds the last one
            pilot.hashes.clear();
            pilot.texts = 0;
            r.t = Report::Try{};
            r.tries += 1;
        }
        play_action();
        break;
    case 25:
        if (pilot.start == Start::Playback) {
            if (pilot.state_frames == 0) playback_ended();
            break;
        }
        r.result = 1;
        pilot.played = 1;
        if (pilot.state_frames > 160) pilot.keys.tap(KEY_Z);
        break;
    case 30:
        r.save_prompt = 1;
        if (pilot.state_frames > 24 && save_prompt_state.phase == 1) pilot.keys.tap(KEY_Z);   // はい
        break;
    case 15:   // the quit menu: yes
        if (pilot.state_frames < 20) break;
        if (quit_menu_state.cursor != 1) pilot.keys.tap(KEY_DOWN);
        else pilot.keys.tap(KEY_Z);
        break;
    case 0:
    case 1:
    case 2:
    case 89:   // the replay end leads to the replay menu; cancel leaves it
        if (pilot.state_frames == 40) pilot.keys.tap(KEY_X);
        break;
    case 12:
    case 20:
        break;
    default:
        fail("an unexpected scene");
        break;
    }
}

int frame_limit = getenv("QV_PILOT_FRAMES") ? atoi(getenv("QV_PILOT_FRAMES")) : 80000;
bool trace_on = getenv("QV_PILOT_TRACE") != nullptr;

void frame_begin() {
    pilot.state_frames = gl.func_state == pilot.state ? pilot.state_frames + 1 : 0;
    pilot.state = gl.func_state;
    pilot.keys.last = pilot.keys.held;
    pilot.keys.held.clear();
    choose_keys();
    for (int code = 1; code < 256; ++code) input_set_key(code, pilot.keys.held.count(code) > 0);
    if (++pilot.keys.frame > frame_limit) fail("lost its way");
    if (trace_on && pilot.keys.frame % 120 == 0) {
        std::fprintf(stderr, "[pilot %d] scene %d text %d p(%.0f,%.0f) hp %.0f/%.0f bombs %d kills %d/%d boss %d/%d hp %.0f\n",
                     pilot.keys.frame, gl.func_state, text_mode, player.x, player.y, player.hp, player.hp_max,
                     player.bombs, gl.kill_count, required_kills, boss.kind, boss.state, boss.hp);
        for (const Enemy& e : enemy) {
            if (e.active > 0) std::fprintf(stderr, "[pilot]   e%d(%.0f,%.0f,%d)\n", e.pattern, e.x, e.y, e.hp);
        }
        for (int i = 0; i < std::min<int>(gl.block_num, BLOCK_COUNT); ++i) {
            const Block& b = block[i];
            if (b.state == 1 && b.foot.x2 - scroll_pos > -50 && b.foot.x1 - scroll_pos < 700) {
                std::fprintf(stderr, "[pilot]   b(%.0f..%.0f, %.0f..%.0f) c%d\n", b.foot.x1 - scroll_pos,
                             b.foot.x2 - scroll_pos, b.foot.y1, b.foot.y2, b.collidable);
            }
        }
    }
}

// A world frame: no text runs, the part has started and the pass stayed in the scene.
void observe_pass() {
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    if (pilot.hashes.size() < MAX_WORLD_FRAMES) pilot.hashes.push_back(world_hash());
}

// One start in a child process; its log (the mirrored standard error) goes to `log`.
int start_game(const std::string& root, Start start, int stage, int slot, const std::string& log, Report* report,
               std::vector<uint64_t>* hashes) {
    const std::string report_file = root + "/report.bin";
    const std::string hash_file = root + "/hashes.bin";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = true;
        options.root = root;
        platform_set_options(options);
        static Report r{};
        pilot.report = &r;
        pilot.start = start;
        pilot.stage = stage;
        pilot.replay_slot = slot;
        // The blocks of stages 3 and 4 hold a pilot that only aims; it walks round them there.
        pilot.keys.detours = stage == 3 || stage == 4;
        if (start == Start::Playback) pilot.recorded = *hashes;
        FrameHooks hooks;
        hooks.frame_begin = frame_begin;
        video_set_frame_hooks(hooks);
        action_pass_observer = observe_pass;
        const int code = game_main();
        r.ok = code == 0 && r.failure[0] == '\0';
        r.frames = pilot.keys.frame;
        r.bombs_used = pilot.keys.bombs_used;
        std::ofstream(report_file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
        std::ofstream(hash_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(pilot.hashes.data()),
                   static_cast<std::streamsize>(pilot.hashes.size() * sizeof(uint64_t)));
        std::fflush(stderr);
        _exit(code == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(report_file, std::ios::binary);
    in.read(reinterpret_cast<char*>(report), sizeof *report);
    if (hashes && start != Start::Playback) {
        std::ifstream h(hash_file, std::ios::binary);
        uint64_t v = 0;
        while (h.read(reinterpret_cast<char*>(&v), sizeof v)) hashes->push_back(v);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Log lines these paths may write with the repository's data: none, so any
// line at all is a fault to look at.
void expect_clean_log(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("[pilot", 0) == 0) continue;
        ADD_FAILURE() << "unexpected log line in " << path << ": " << line;   // the mirror is UTF-8
    }
}

// The replay slot whose file is of story stage `stage`, 0 if none.
int replay_slot_of(const std::string& root, int stage) {
    PlatformOptions options;
    options.headless = true;
    options.root = root;
    platform_set_options(options);
    for (int slot = 1; slot <= 20; ++slot) {
        ReplayInfo info{};
        const int read = replay_read_info(&info, 0, slot);
        if (read == 0 && info.stage == stage && info.mode == 0 && info.route == 0) {
            return slot;
        }
    }
    return 0;
}

class StoryStageMainLoop : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(StoryStageMainLoop, SaveToMissionSelectToResultThenItsReplayAtEverySpeed) {
    const int stage = GetParam();
    TempRoot root;
    fs::remove_all(root.path + "/dat");   // the game makes its folders itself
    const std::string logs = std::string(QV_BINARY_DIR) + "/story_main_loop";
    fs::create_directories(logs);
    const std::string tag = logs + "/stage" + std::to_string(stage);

    Report first;
    std::vector<uint64_t> none;
    ASSERT_EQ(start_game(root.path, Start::Newgame, 1, 0, tag + "_newgame.log", &first, &none), 0);
    ASSERT_TRUE(first.ok) << first.failure;
    ASSERT_TRUE(first.result && first.save_prompt && first.back_in_menu) << "mission 1 saved";

    Report mission;
    std::vector<uint64_t> recorded;
    ASSERT_EQ(start_game(root.path, Start::Mission, stage, 0, tag + "_mission.log", &mission, &recorded), 0);
    EXPECT_TRUE(mission.ok) << mission.failure;
    EXPECT_TRUE(mission.loaded);
    EXPECT_EQ(mission.chosen_stage, stage);
    EXPECT_EQ(mission.chosen_route, 0);
    EXPECT_EQ(mission.chosen_mode, 0);
    EXPECT_TRUE(mission.t.opening_text);
    EXPECT_TRUE(mission.t.road) << "the road waves fire";
    EXPECT_GT(mission.t.road_required, 0);
    EXPECT_EQ(mission.t.road_kills, mission.t.road_required) << "the waves fall";
    EXPECT_TRUE(mission.t.mid_text);
    EXPECT_TRUE(mission.t.fight);
    EXPECT_GT(mission.t.boss_bullet_max, 0) << "the boss fires";
    EXPECT_TRUE(mission.t.boss_beaten);
    EXPECT_TRUE(mission.t.closing_text);
    EXPECT_TRUE(mission.result);
    EXPECT_TRUE(mission.save_prompt);
    EXPECT_TRUE(mission.back_in_menu);
    std::printf("stage %d: %d tries, %d frames, %zu world frames in the last, boss kind %d for %d frames, %d bullets at most, %d bombs\n",
                stage, mission.tries, mission.frames, recorded.size(), mission.t.boss_kind, mission.t.boss_frames,
                mission.t.boss_bullet_max, mission.bombs_used);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the mission did not reach its end";

    const int slot = replay_slot_of(root.path, stage);
    ASSERT_GT(slot, 0) << "the result screen wrote the replay";
    Report played;
    ASSERT_EQ(start_game(root.path, Start::Playback, stage, slot, tag + "_playback.log", &played, &recorded), 0);
    EXPECT_TRUE(played.ok) << played.failure;
    for (int i = 0; i < PLAYBACKS; ++i) {
        const Speed& s = played.speed[i];
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        EXPECT_EQ(s.world_frames, static_cast<int>(recorded.size()));
        EXPECT_EQ(s.first_mismatch, -1) << "the world-state hash of a world frame differs";
        EXPECT_TRUE(s.replay_end);
        std::printf("stage %d playback x%d: %d world frames, first differing %d\n", stage, SPEEDS[i], s.world_frames,
                    s.first_mismatch);
    }
    for (const char* part : {"_newgame.log", "_mission.log", "_playback.log"}) expect_clean_log(tag + part);
}

INSTANTIATE_TEST_SUITE_P(Stages, StoryStageMainLoop, ::testing::Values(2, 3, 4, 5, 6, 7));
