// Story stages 8 and 9 of the first-year routes end to end through the real
// main loop, headless: from a save written by the game's own save code (the
// first year cleared up to stage 7), LOAD, the mode menu, the mission select's
// cursor onto the route's node, the stage played by a scripted pilot that reads
// the world to choose its keys, the result screen, the save prompt; then a
// second start that LOADs again and plays the replay the result screen wrote,
// at x1, x2, x5 and x9, to the replay end.
//
// Stage 9 ends in Jey's blast event on a first clear and in her defeat on a
// second one. The second clear skips its road part from the pause menu, as a
// cleared mission may, and a run with a skip writes no replay. Stage 10 is a
// chapter: its first form ends in the blast event, its second in a defeat.
//
// Weno's stage 13 on the second-year route 3 runs the same way from a save with
// that route cleared up to stage 12. The pilot cannot take her 1.5 million HP
// down in a test's time: after 900 fighting frames both starts set her HP to 1
// on the same world frame (her story fight's hold keeps it there), and her next
// choice takes the withdrawal.
//
// Stage 11 is a chapter without a road: Ai's three forms of 1,000,000 HP,
// the first two ending in her form change, the third on route 1 in her defeat
// and on route 2 in the finale. The pilot would need hours, and dies in her
// second form: after 600 fighting frames of each form both starts hold her HP
// just past the form's end on the same world frames, and her own choices, texts
// and the ending run from there.
//
// Each start runs in a child process of its own, so that it begins from the
// program's first state; the parent reads what the children wrote. A child
// inherits what earlier tests of the same process left in the globals: run a
// case alone (as ctest does) when comparing its hashes.
#include "action/action_check.h"
#include "action/action_scene.h"
#include "action/records.h"
#include "action/world_hash.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/records.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int SPEEDS[] = {1, 2, 5, 9};
constexpr int PLAYBACKS = 4;
constexpr int MAX_HASHES = 60000;
constexpr int FRAME_LIMIT = 60000;
constexpr int CLOSING_ACT = 200;   // Jey's blast event, Weno's withdrawal
constexpr int WENO_KIND = 29;
constexpr int WENO_WOUND_AFTER = 900;   // her fighting frames before her HP is set to 1
constexpr int AI_KIND = 9;
constexpr int AI_FINALE = 201;
constexpr int AI_WOUND_AFTER = 600;   // fighting frames of each of her forms before her HP is held

struct PathCase {
    const char* name;
    int stage;
    int route;
    bool cleared_before;   // the save holds this stage as cleared on this route
    int texts;             // texts of the action scene, opening to closing
    int forms;             // forms of the boss fought
    int ending = 0;        // gl.ending the fight ran with
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// ---- what the children report -----------------------------------------------------------

struct Recording {
    int ok = 0;
    int frames = 0;
    int mission_select = 0;
    int cursor_stage = 0, cursor_route = -1;   // where the cursor stood at the decision
    int stage = 0, route = -1, mode = -1, sp_flag = -1;   // what the set-up ran
    int texts = 0;                  // texts started in the action scene
    int road_kills = 0, road_required = 0;
    int boss_kind = -1;
    int boss_frames = 0;            // world frames with the boss on the field
    int boss_bullet_max = 0;        // most barrage bullets in one frame
    int summons_seen = 0;           // frames of the fight with an enemy beside the boss
    int event = 0;                  // act 200 ran: Jey's blast event or Weno's withdrawal
    int max_form = 0;               // the last boss form fought
    int knocked_down = 0;           // the player lay knocked down in the fight
    int beaten = 0;                 // the boss's HP reached 0
    int hp_at_section = -1;         // boss HP when the fight's section ended
    int route_flag = -1;            // replay.route_flag in the fight
    int ending = -1;                // gl.ending in the fight
    int skipped = 0;                // the road part was skipped from the pause menu
    int result = 0, save_prompt = 0, quit = 0;
    int world_frames = 0;
    char failure[160] = {};
};

struct Playback {
    int world_frames = 0;
    int first_mismatch = -1;        // world frame (1-based) of the first hash that differs
    int ended_in_replay_end = 0;    // the result screen met with replay.state 1
    int event = 0, beaten = 0;
    int cleared_in_save = -1;       // progress.mission_clear of the stage during the playback
    int route_flag = -1;
    int ending = -1;
};

struct Replaying {
    int ok = 0;
    Playback speed[PLAYBACKS];
    char failure[160] = {};
};

// ---- the pilot ------------------------------------------------------------------------

struct Pilot {
    PathCase path{};
    bool second_start = false;
    PilotKeys keys;
    int state = -1, state_frames = 0;
    int text_frames = 0;
    int last_text_mode = 0;
    int section_seen = 0;
    std::vector<uint64_t> hashes;
    std::vector<uint64_t> recorded;
    int playback = -1;
    int weno_frames = 0;   // world frames of Weno's fight in this run
    int ai_frames = 0;     // fighting frames of Ai's current form
    Recording* rec = nullptr;
    Replaying* rep = nullptr;
};
Pilot pilot;

void press(int key) { pilot.keys.press(key); }
void tap(int key) { pilot.keys.tap(key); }

char* failure() { return pilot.second_start ? pilot.rep->failure : pilot.rec->failure; }
void fail(const std::string& why) {
    char* out = failure();
    if (out[0] == '\0') std::snprintf(out, 160, "%s (frame %d, scene %d)", why.c_str(), pilot.keys.frame, gl.func_state);
    gl.quit = 1;
}

void read_text() {
    if (progress.help_seen[0] == 2) tap(KEY_X);
    else if (progress.help_seen[1] == 2) tap(KEY_S);
    else tap(KEY_Z);
}

int barrage_bullets() {
    int n = 0;
    for (const Barrage& g : barrage) {
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    return n;
}
// What the fight shows, in the recording and in each playback alike.
template <class Out>
void watch_fight(Out& o) {
    if (boss.active != 1) return;
    if ((pilot.path.stage == 9 || pilot.path.stage == 10 || boss.kind == WENO_KIND) && boss.act == CLOSING_ACT)
        o.event = 1;
    if (boss.kind == AI_KIND && boss.act == AI_FINALE) o.event = 1;
    o.ending = gl.ending;
    if (boss.hp <= 0) o.beaten = 1;
    o.route_flag = replay.route_flag;
}

void play_mission() {
    Recording& r = *pilot.rec;
    if (text_mode == 1) {
        if (pilot.last_text_mode == 0) r.texts += 1;
        pilot.last_text_mode = 1;
        if (++pilot.text_frames > 40) read_text();
        return;
    }
    pilot.last_text_mode = 0;
    pilot.text_frames = 0;
    r.world_frames += 1;
    // A cleared mission's road part may be skipped from the pause menu.
    if (pilot.path.cleared_before && boss.active == 0 && stage_moving == 0 && gl.skip_count == 0 && gl.frame > 60) {
        tap(KEY_F2);
        return;
    }
    if (boss.active == 0) {
        r.road_kills = std::max(r.road_kills, gl.kill_count);
        r.road_required = required_kills;
    } else {
        r.boss_kind = boss.kind;
        r.max_form = std::max(r.max_form, boss.form);
        if (boss.state == 2) {
            r.boss_frames += 1;
            r.boss_bullet_max = std::max(r.boss_bullet_max, barrage_bullets());
            for (const Enemy& e : enemy) {
                if (e.active > 0) {
                    r.summons_seen += 1;
                    break;
                }
            }
        }
        if (player.anim == 7) r.knocked_down = 1;
        if (gl.section >= 1 && !pilot.section_seen) {
            pilot.section_seen = 1;
            r.hp_at_section = static_cast<int>(boss.hp);
        }
    }
    pilot_fight(pilot.keys);
}

// The mission select: from stage 7 of the common route up (route 1) or down
// (route 2) onto stage 8, then right along the route.
// On a second-year route the cursor starts on the last mission played and steps on.
void pick_mission() {
    Recording& r = *pilot.rec;
    r.mission_select = 1;
    if (pilot.state_frames < 40) return;
    const MissionSelectState& st = mission_select_state;
    if (pilot.path.route >= 3 && st.route != pilot.path.route) {
        fail("the cursor is on another route");
    } else if (st.route == 0) {
        tap(pilot.path.route == 1 ? KEY_UP : KEY_DOWN);
    } else if (st.route != pilot.path.route) {
        fail("the cursor left for another route");
    } else if (st.stage < pilot.path.stage) {
        tap(KEY_RIGHT);
    } else {
        r.cursor_stage = st.stage;
        r.cursor_route = st.route;
        tap(KEY_Z);
    }
}

void quit_from_mode_menu() {
    if (mode_cursor != 9) tap(KEY_UP);
    else tap(KEY_Z);
}

// The scenes both starts meet alike; true when this frame's scene was one.
bool common_keys() {
    switch (gl.func_state) {
    case 50:
        if (pilot.state_frames < 60) return true;
        if (title_menu_state.cursor != 0) tap(KEY_UP);
        else tap(KEY_Z);   // LOAD
        return true;
    case 15:
        if (!pilot.second_start) pilot.rec->quit = 1;
        if (pilot.state_frames < 20) return true;
        if (quit_menu_state.cursor != 1) tap(KEY_DOWN);
        else tap(KEY_Z);
        return true;
    case 0:
    case 1:
    case 2:
    case 12:
    case 20:
        return true;
    default:
        return false;
    }
}

void record_keys() {
    Recording& r = *pilot.rec;
    switch (gl.func_state) {
    case 60:
        if (pilot.state_frames < 40) break;
        if (!r.mission_select) tap(KEY_Z);   // the missions, the first item
        else quit_from_mode_menu();
        break;
    case 70:
        if (r.stage != 0) return fail("back on the mission select");
        pick_mission();
        break;
    case 99:
        r.stage = gl.stage;
        r.route = gl.route;
        r.mode = gl.mode;
        r.sp_flag = gl.sp_flag;
        break;
    case 100:
        play_mission();
        break;
    case 10:
        r.skipped = 1;
        if (pilot.state_frames < 10) break;
        if (pause_cursor != 1) tap(KEY_DOWN);
        else tap(KEY_Z);
        break;
    case 25:
        r.result = 1;
        if (pilot.state_frames > 60) tap(KEY_Z);
        break;
    case 30:
        r.save_prompt = 1;
        if (pilot.state_frames > 24 && save_prompt_state.phase == 1) tap(KEY_Z);   // はい
        break;
    default:
        fail("an unexpected scene");
        break;
    }
}

void replay_keys() {
    Replaying& r = *pilot.rep;
    switch (gl.func_state) {
    case 60:
        if (pilot.state_frames < 40) break;
        if (pilot.playback + 1 < PLAYBACKS) {
            if (pilot.playback < 0) progress.fast_forward = 1;   // the player's setting: playbacks may fast-forward
            // No replay menu yet: the playback is asked for by slot.
            pilot.playback += 1;
            pilot.hashes.clear();
            pilot.weno_frames = 0;
            pilot.ai_frames = 0;
            replay.state = 2;
            replay.play_folder = 0;
            replay.play_slot = 1;
            gl.func_state = 99;
            break;
        }
        quit_from_mode_menu();
        break;
    case 89:
        // The replay end returns to the replay menu; cancel leads back to the mode menu.
        if (pilot.state_frames == 40) tap(KEY_X);
        break;
    case 99:
    case 100: {
        if (pilot.playback < 0) return fail("the LOAD started a mission");
        Playback& p = r.speed[pilot.playback];
        const int speed = SPEEDS[pilot.playback];
        if (speed == 2) press(KEY_2);
        if (speed == 5) press(KEY_5);
        if (speed == 9) press(KEY_9);
        if (gl.func_state != 100) break;
        p.cleared_in_save = progress.mission_clear[pilot.path.stage][pilot.path.route];
        if (text_mode == 1) {
            if (++pilot.text_frames > 6) read_text();   // texts take live input in playback too
        } else {
            pilot.text_frames = 0;
        }
        break;
    }
    case 25: {
        if (pilot.playback < 0) break;
        Playback& p = r.speed[pilot.playback];
        if (replay.state == 1) p.ended_in_replay_end = 1;
        p.world_frames = static_cast<int>(pilot.hashes.size());
        const size_t n = std::min(pilot.hashes.size(), pilot.recorded.size());
        if (p.first_mismatch < 0) {
            for (size_t i = 0; i < n; ++i) {
                if (pilot.hashes[i] != pilot.recorded[i]) {
                    p.first_mismatch = static_cast<int>(i) + 1;
                    break;
                }
            }
        }
        break;
    }
    default:
        fail("an unexpected scene");
        break;
    }
}

// QV_PILOT_TRACE: a line of what the pilot sees every 2 seconds, for finding where a run lost its way.
const bool pilot_trace = getenv("QV_PILOT_TRACE") != nullptr;
void trace() {
    std::fprintf(stderr, "[pilot %d] scene %d text %d st %d anim %d p(%.0f,%.0f) hp %.0f/%.0f bombs %d scroll %d kills %d/%d boss %d/%d act %d hp %.0f sec %d form %d nohit %d |",
                 pilot.keys.frame, gl.func_state, text_mode, player.state, player.anim, player.x, player.y, player.hp, player.hp_max, player.bombs,
                 scroll_pos, gl.kill_count, required_kills, boss.kind, boss.state, boss.act, boss.hp, gl.section, boss.form, boss.no_hit);
    for (const Enemy& e : enemy) {
        if (e.active > 0) std::fprintf(stderr, " e%d(%.0f,%.0f,%d)", e.pattern, e.x, e.y, e.hp);
    }
    int shots = 0;
    for (const Shot& sh : shot) shots += sh.active > 0;
    std::fprintf(stderr, " shots %d freeze %d cycle %d stored %d boss(%.0f,%.0f) r%d ang %.2f", shots, player.freeze, player.stop_cycle,
                 player.stored_hits, boss.x, boss.y, boss.range, player.angle);
    std::fprintf(stderr, "\n");
}

void frame_begin() {
    if (pilot_trace && pilot.keys.frame % 120 == 0) trace();
    if (gl.func_state == pilot.state) {
        pilot.state_frames += 1;
    } else {
        pilot.state = gl.func_state;
        pilot.state_frames = 0;
    }
    pilot.keys.last = pilot.keys.held;
    pilot.keys.held.clear();
    if (!common_keys()) {
        if (pilot.second_start) replay_keys();
        else record_keys();
    }
    for (int code = 1; code < 256; ++code) input_set_key(code, pilot.keys.held.count(code) > 0);
    if (++pilot.keys.frame > FRAME_LIMIT) fail("the pilot lost its way");
}

// Ai's HP held just past the end of her current form once it has been fought
// for a while, until the section rises: below three quarters, below half, then
// 1 HP on route 1 (the pilot's next hit is the defeat) and 9 on route 2 (her
// next choice is the finale).
void wound_ai() {
    if (boss.active != 1 || boss.kind != AI_KIND || boss.state != 2) {
        pilot.ai_frames = 0;
        return;
    }
    if (++pilot.ai_frames < AI_WOUND_AFTER || gl.section != boss.form - 1) return;
    const double m = boss.hp_max;
    const double end = boss.form == 1 ? m * 3 / 4 - 1 : boss.form == 2 ? m / 2 - 1 : gl.route == 2 ? 9 : 1;
    if (boss.hp > end) boss.hp = end;
}

// A world frame: no text runs, the part has started and the pass stayed in the scene.
void observe_pass() {
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    if (pilot.hashes.size() < MAX_HASHES) pilot.hashes.push_back(world_hash());
    // The same world frame in the recording and in every playback.
    if (boss.kind == WENO_KIND && boss.state == 2 && ++pilot.weno_frames == WENO_WOUND_AFTER) boss.hp = 1;
    if (pilot.path.stage == 11) wound_ai();
    // Per world frame: a fast-forwarded playback runs several in one main-loop frame.
    if (!pilot.second_start) watch_fight(*pilot.rec);
    else if (pilot.playback >= 0) watch_fight(pilot.rep->speed[pilot.playback]);
}

// One start of the game in a child with the pilot at the keys; its log goes to
// `log`. Returns the child's exit code, -1 when it did not end well.
template <class Report>
int start_game(const std::string& root, const PathCase& path, const std::string& log, Report* report,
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
        pilot.path = path;
        pilot.keys.detours = true;   // the blocks of these roads stand in the way of a pilot that only aims
        if constexpr (std::is_same_v<Report, Recording>) {
            pilot.rec = &r;
        } else {
            pilot.rep = &r;
            pilot.second_start = true;
            pilot.recorded = *hashes;
        }
        FrameHooks hooks;
        hooks.frame_begin = frame_begin;
        video_set_frame_hooks(hooks);
        action_pass_observer = observe_pass;
        const int code = game_main();
        r.ok = code == 0 && failure()[0] == '\0';
        if constexpr (std::is_same_v<Report, Recording>) r.frames = pilot.keys.frame;
        std::ofstream(report_file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
        std::ofstream(hash_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(pilot.hashes.data()),
                   static_cast<std::streamsize>(pilot.hashes.size() * sizeof(uint64_t)));
        std::fflush(stderr);
        _exit(code == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream(report_file, std::ios::binary).read(reinterpret_cast<char*>(report), sizeof *report);
    if constexpr (std::is_same_v<Report, Recording>) {
        std::ifstream h(hash_file, std::ios::binary);
        uint64_t v = 0;
        while (h.read(reinterpret_cast<char*>(&v), sizeof v)) hashes->push_back(v);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The save of a player who cleared the common route up to stage 7, written
// by the game's save code, with the status levels at their caps; route 2 opens on affinity 3 above 40 and above 5.
void write_save(const std::string& root, const PathCase& c) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    if (c.route == 2) progress.affinity[3] = 50;
    if (c.route == 3) progress.story_flag[13] = 1;   // the second year on route 3
    // Second-year routes start at stage 7.
    for (int s = c.route >= 3 ? 7 : 8; s < c.stage; ++s) progress.mission_clear[s][c.route] = 1;
    if (c.cleared_before) progress.mission_clear[c.stage][c.route] = 1;
    progress.help_seen[0] = progress.help_seen[1] = 1;
    // The status levels trained to their caps, as a player who reaches the
    // routes' strong kinds may have them.
    std::copy(std::begin(STATUS_CAP), std::end(STATUS_CAP), std::begin(progress.status));
    progress.mission_stage = c.route >= 3 ? c.stage - 1 : 7;
    progress.mission_route = c.route >= 3 ? c.route : 0;
    progress.saved = 1;
    save_data();
}

std::string logs_folder() { return std::string(QV_BINARY_DIR) + "/stage_paths"; }

class StageEightNinePath : public ::testing::TestWithParam<PathCase> {};

// Stage 9's first clear cannot skip its road, whose hitogami has 300000 HP:
// the pilot, at the status caps, shoots it down.
const PathCase CASES[] = {
    {"StageEightRouteOne", 8, 1, false, 3, 1},
    {"StageEightRouteTwo", 8, 2, false, 3, 1},   // the plants of its screens hide while the stage moves on
    {"StageNineFirstClearEndsInTheBlastEvent", 9, 1, false, 3, 1},
    {"StageNineSecondClearEndsInADefeat", 9, 2, true, 3, 1},
    // The chapter: road, mid text, form 1 to the blast event, its text, form 2 to a defeat, the last text.
    {"StageTenRouteOneEventThenSecondForm", 10, 1, false, 4, 2},
    // Opening text, her three forms with a text after each; the save's empty bonds take route 1's second ending.
    {"StageElevenRouteOneThreeFormsToADefeat", 11, 1, false, 4, 3, 1},
    {"StageElevenRouteTwoToTheFinale", 11, 2, false, 4, 3, 0},
};

}  // namespace

TEST_P(StageEightNinePath, MissionSelectToTheResultAndTheReplayInStep) {
    const PathCase& c = GetParam();
    TempRoot root;
    write_save(root.path, c);
    fs::create_directories(logs_folder());
    const std::string log1 = logs_folder() + "/" + c.name + "_record.log";
    const std::string log2 = logs_folder() + "/" + c.name + "_replay.log";

    // ---- first start: LOAD, the mission select, the stage, the result, the save
    Recording r{};
    std::vector<uint64_t> recorded;
    ASSERT_EQ(start_game(root.path, c, log1, &r, &recorded), 0);
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.cursor_stage, c.stage);
    EXPECT_EQ(r.cursor_route, c.route);
    EXPECT_EQ(r.stage, c.stage);
    EXPECT_EQ(r.route, c.route);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.sp_flag, (c.stage == 10 || c.stage == 11) && c.route <= 2 ? 1 : 0)
        << "the chapters run through their own section driver";
    EXPECT_EQ(r.texts, c.texts) << "opening, mid, between the forms and closing texts";
    EXPECT_EQ(r.max_form, c.forms);
    EXPECT_EQ(r.ending, c.ending);
    if (c.stage == 11) {
        EXPECT_EQ(r.road_required, 0) << "the chapter opens on the fight";
    } else if (c.cleared_before) {
        EXPECT_TRUE(r.skipped) << "a cleared mission's road part is skipped";
    } else {
        EXPECT_GT(r.road_required, 0);
        EXPECT_EQ(r.road_kills, r.road_required) << "the road part's waves fall";
    }
    EXPECT_GT(r.boss_frames, 0);
    EXPECT_GT(r.boss_bullet_max, 10) << "the boss's barrages";
    EXPECT_TRUE(r.result);
    EXPECT_TRUE(r.save_prompt);
    EXPECT_TRUE(r.quit);
    const bool event = (c.stage == 9 && !c.cleared_before) || c.stage == 13;
    if (c.stage == 13) {
        EXPECT_EQ(r.boss_kind, WENO_KIND);
        EXPECT_TRUE(r.event) << "her fight ended in the withdrawal";
        EXPECT_FALSE(r.beaten) << "the hold keeps her at 1 HP";
    } else if (c.stage == 9) {
        EXPECT_EQ(r.route_flag, c.cleared_before ? 2 : 1);
        EXPECT_EQ(r.event, event);
        EXPECT_EQ(r.beaten, !event);
        if (event) {
            EXPECT_TRUE(r.knocked_down);
            EXPECT_GT(r.hp_at_section, 0) << "the event ends the fight, not a defeat";
        }
    } else if (c.stage == 11) {
        EXPECT_EQ(r.boss_kind, AI_KIND);
        EXPECT_GT(r.hp_at_section, 0) << "her first form ends in her form change, not a defeat";
        EXPECT_EQ(r.event, c.route == 2) << "the finale ends route 2";
        EXPECT_EQ(r.beaten, c.route == 1) << "route 1 ends in her defeat";
        if (c.route == 2) {
            EXPECT_TRUE(r.knocked_down) << "the finale knocks the player down";
        }
    } else if (c.stage == 10) {
        EXPECT_TRUE(r.event) << "the first form ends in the blast event";
        EXPECT_GT(r.hp_at_section, 0) << "the event ends the first form, not a defeat";
        EXPECT_TRUE(r.beaten) << "the second form falls";
    } else {
        EXPECT_TRUE(r.beaten);
        EXPECT_EQ(r.route_flag, 0);
    }
    std::printf("%s: %d main-loop frames, %zu world frames, %d of the boss (kind %d), at most %d barrage bullets, "
                "%d frames with enemies beside the boss\n",
                c.name, r.frames, recorded.size(), r.boss_frames, r.boss_kind, r.boss_bullet_max, r.summons_seen);
    ASSERT_FALSE(recorded.empty());
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the first start did not reach its end";

    // ---- the files it wrote, read as the next start reads them
    std::memset(&progress, 0, sizeof progress);
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(progress.mission_clear[c.stage][c.route], 1);
    ReplayInfo info{};
    if (c.cleared_before) {
        // A skipped part leaves no replay: this run ends at its result screen.
        EXPECT_NE(replay_read_info(&info, 0, 1), 0) << "a run with a skip writes no replay";
        return;
    }
    ASSERT_EQ(replay_read_info(&info, 0, 1), 0) << "the first free slot holds the replay";
    EXPECT_EQ(info.mode, 0);
    EXPECT_EQ(info.stage, c.stage);
    EXPECT_EQ(info.route, c.route);
    int32_t word = -1;
    std::memcpy(&word, info.zero24, sizeof word);
    EXPECT_EQ(word, r.route_flag) << "the route flag's word";

    // ---- second start: LOAD, then that replay at every speed
    Replaying p{};
    ASSERT_EQ(start_game(root.path, c, log2, &p, &recorded), 0);
    EXPECT_TRUE(p.ok) << p.failure;
    for (int i = 0; i < PLAYBACKS; ++i) {
        const Playback& s = p.speed[i];
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        EXPECT_EQ(s.world_frames, static_cast<int>(recorded.size()));
        EXPECT_EQ(s.first_mismatch, -1) << "the world-state hash of a world frame differs";
        EXPECT_TRUE(s.ended_in_replay_end);
        EXPECT_EQ(s.cleared_in_save, 1) << "the playback runs over the save that holds the clear";
        EXPECT_EQ(s.event, r.event);
        EXPECT_EQ(s.beaten, r.beaten);
        EXPECT_EQ(s.route_flag, r.route_flag);
        EXPECT_EQ(s.ending, r.ending) << "the replay carries the stage-11 branch";
    }

    // No line in either log but the ones listed: none with the repository's data.
    for (const std::string& log : {log1, log2}) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.rfind("[pilot", 0) != 0) ADD_FAILURE() << "unexpected log line: " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstYearRoutes, StageEightNinePath, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

const PathCase SECOND_YEAR_CASES[] = {
    {"StageThirteenRouteThreeToWenosWithdrawal", 13, 3, false, 3, 1},
};
INSTANTIATE_TEST_SUITE_P(SecondYearRoutes, StageEightNinePath, ::testing::ValuesIn(SECOND_YEAR_CASES),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
