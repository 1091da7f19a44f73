// The special chapters end to end through the stage set-up, the action scene
// and the fades: each form falls by one raise of gl.section (what the boss code
// does), each text is read, and the chapter ends in the result screen or the
// end roll; the recorded runs play back with equal world-state hashes. Then the
// waits, the skip and the missing-script cases on the driver itself.
#include "action/action_scene.h"
#include "boss/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the recording saw at the first world frame of each form, and the
// scripts it read (by their first line).
struct Seen {
    int form = -1, frames = 0;
    std::vector<int> forms, charas, hps, hp_maxes;
    std::vector<int> sheet0;   // boss_graph[0][0] at each form's first frame
    std::set<std::string> texts;
    int low_hp_set = 0;
    std::string screenshot;   // written on the 30th frame of the third form when set
};

// QUORVETH_CHAPTER_SHOTS=1 draws the runs and keeps screenshots of the third
// forms in the build folder for looking at; without it the runs draw no pixels.
bool want_shots() { return std::getenv("QUORVETH_CHAPTER_SHOTS") != nullptr; }

std::string screen_file(const char* name) {
    if (!want_shots()) return {};
    const std::string dir = std::string(QV_BINARY_DIR) + "/chapter_screens";
    fs::create_directories(dir);
    return dir + "/" + name;
}

bool text_running(const char* marker) {
    for (const auto& line : scenario.lines) {
        if (line[0] == '\0') break;   // the script's end
        if (std::strstr(line, marker) != nullptr) return true;
    }
    return false;
}

ScriptedRun chapter_run(int stage, int route, int text_delay, std::shared_ptr<Seen> seen,
                        const std::vector<const char*>& markers) {
    ScriptedRun run;
    run.stage = stage;
    run.route = route;
    run.sp_flag = 1;
    run.max_frames = 5000;
    // Walk about; never shoot, so the road's kills are the fixture's alone.
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 120 < 50) k.push_back(KEY_RIGHT);
        if (f % 120 >= 60 && f % 120 < 100) k.push_back(KEY_LEFT);
        if (f % 90 < 20) k.push_back(KEY_DOWN);
        return k;
    };
    auto reader = text_reader(text_delay);
    run.before_frame = [reader, seen, markers](int f) {
        if (text_mode == 1) {
            for (const char* m : markers) {
                if (text_running(m)) seen->texts.insert(m);
            }
            // Stage 20's third text ends in the choice: the second answer.
            if (gl.stage == 20 && gl.section == 3) scenario.chosen = 1;
        }
        reader(f);
    };
    run.after_setup = [] { required_kills = 3; };
    run.after_world_frame = [seen](int) {
        // The pass that hands over to the result screen runs no world frame.
        if (gl.func_state != 100) return;
        if (boss.form != seen->form) {
            seen->form = boss.form;
            seen->frames = 0;
            seen->forms.push_back(boss.form);
            seen->charas.push_back(player.chara);
            seen->hps.push_back(player.hp);
            seen->hp_maxes.push_back(player.hp_max);
            seen->sheet0.push_back(boss_graph[0][0]);
        }
        seen->frames += 1;
        // The road: its required kills after 40 frames.
        if (boss.form == 0 && seen->frames >= 40) gl.kill_count = required_kills;
        // One raise per form, as the boss code makes when a form falls.
        if (boss.form >= 1 && gl.section == boss.form - 1 && seen->frames == 60) gl.section += 1;
        if (!seen->screenshot.empty() && boss.form == 3 && seen->frames == 30) {
            present_frame();
            EXPECT_TRUE(harness_write_screenshot(seen->screenshot));
        }
        // Stage 10's first form leaves the player nearly beaten.
        if (gl.stage == 10 && boss.form == 1 && seen->frames == 30) {
            player.hp = 10;
            seen->low_hp_set = 1;
        }
    };
    return run;
}

struct Played {
    RunResult recorded;
    std::shared_ptr<Seen> seen;
};

// Records the whole chapter and plays it back at x1, x2, x5 and x9 with another
// reading pace; every world frame must agree.
Played record_and_play(int stage, int route, const std::vector<const char*>& markers,
                       const std::string& screenshot = {}) {
    Played p;
    p.seen = std::make_shared<Seen>();
    p.seen->screenshot = screenshot;
    ScriptedRun rec = chapter_run(stage, route, 4, p.seen, markers);
    // The game writes no replay of a chapter that changes the character; the
    // test's file keeps the character the stage was set up with.
    rec.stop = [seen = p.seen](int) {
        if (gl.func_state != 25 && gl.func_state != 110) return false;
        if (!seen->charas.empty()) player.chara = seen->charas[0];
        return true;
    };
    p.recorded = record_run(rec);
    EXPECT_GT(p.recorded.slot, 0);
    for (int speed : {1, 2, 5, 9}) {
        auto other = std::make_shared<Seen>();
        const RunResult played = play_run(chapter_run(stage, route, 9, other, markers), p.recorded.slot, speed);
        EXPECT_EQ(played.final_state, p.recorded.final_state) << "x" << speed;
        EXPECT_EQ(played.hashes.size(), p.recorded.hashes.size()) << "x" << speed;
        // The last hash is of the pass that handed over to the next scene: no
        // world frame ran there, and gl.frame still counts the reader's pace.
        const size_t n = std::min(played.hashes.size(), p.recorded.hashes.size());
        for (size_t i = 0; i + 1 < n; ++i) {
            if (played.hashes[i] != p.recorded.hashes[i]) {
                ADD_FAILURE() << "stage " << stage << " x" << speed << " world frame " << i + 1;
                break;
            }
        }
    }
    return p;
}

class Chapters : public ::testing::Test {
protected:
    void SetUp() override {
        saved_gl_ = gl;
        saved_progress_ = std::make_unique<Progress>(progress);
    }
    void TearDown() override {
        gl = saved_gl_;
        progress = *saved_progress_;
    }
    GameState saved_gl_{};
    std::unique_ptr<Progress> saved_progress_;
};

TEST_F(Chapters, StageTenRoadMidTextTwoFormsAndTheHpRaisePlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    const Played p = record_and_play(10, 2, {"崩れた信号所", "火花を散らして", "二度目の衝突"});
    EXPECT_EQ(p.recorded.final_state, 25);
    EXPECT_EQ(gl.result_stage, 10);
    ASSERT_EQ(p.seen->forms, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.seen->low_hp_set, 1);
    // The second form starts with at least three quarters of the maximum.
    EXPECT_GE(p.seen->hps[2], p.seen->hp_maxes[2] * 3 / 4);
    EXPECT_EQ(p.seen->texts.size(), 3u);
}

TEST_F(Chapters, StageElevenThreeFormsAndTheEndingBranchPlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    // No bond at all: route 1 takes the second ending, and text part 4.
    const Played p = record_and_play(11, 1, {"ふっと笑って", "痛みに歪んだ", "そっと抱きとめた", "風に消えた"});
    EXPECT_EQ(p.recorded.final_state, 25);
    ASSERT_EQ(p.seen->forms, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gl.ending, 1);
    EXPECT_EQ(battle.special, 1);
    EXPECT_TRUE(p.seen->texts.count("そっと抱きとめた"));
    EXPECT_FALSE(p.seen->texts.count("風に消えた"));
    // Every fighting part took its own seed.
    EXPECT_NE(replay.seed[0], replay.seed[1]);
    EXPECT_NE(replay.seed[1], replay.seed[2]);
}

TEST_F(Chapters, StageSeventeenSwapsEverysSheetsAndEndsAsCharacterZeroPlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, want_shots());
    // The player's own equipment rows, which no chapter run may change.
    for (int c = 0; c < EQUIP_ROWS; ++c) {
        for (int s = 0; s < EQUIP_SLOTS; ++s) progress.equip[c][s] = (c + s) % 4;
    }
    const auto before = std::vector<int32_t>(&progress.equip[0][0], &progress.equip[0][0] + EQUIP_ROWS * EQUIP_SLOTS);
    const Played p = record_and_play(17, 5, {"白い外套が翻った", "光の輪が広がる", "アオが飛びこんだ", "海へと落ちていった"},
                                     screen_file("stage17_form3.png"));
    EXPECT_EQ(p.recorded.final_state, 25);
    ASSERT_EQ(p.seen->forms, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(p.seen->charas[1], 3);
    EXPECT_EQ(p.seen->charas[3], 0);
    EXPECT_EQ(p.seen->hps[3], p.seen->hp_maxes[3]);
    // Form 2 draws from the reloaded stand sheet.
    EXPECT_NE(p.seen->sheet0[2], p.seen->sheet0[1]);
    EXPECT_GT(p.seen->sheet0[2], 0);
    EXPECT_EQ(p.seen->texts.size(), 4u);
    // The playback ends with the player's own build put back where it came from.
    restore_saved_build();
    const auto after = std::vector<int32_t>(&progress.equip[0][0], &progress.equip[0][0] + EQUIP_ROWS * EQUIP_SLOTS);
    EXPECT_EQ(after, before);
}

// A save whose equipment rows hold ids past the table: the chapter's replay
// still plays back in step, and the rows come back as they were.
TEST_F(Chapters, EquipmentIdsPastTheTablePlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    for (int c = 0; c < EQUIP_ROWS; ++c) {
        for (int s = 0; s < EQUIP_SLOTS; ++s) progress.equip[c][s] = 100 + c + s;
    }
    const Played p = record_and_play(17, 5, {"白い外套が翻った"});
    EXPECT_EQ(p.recorded.final_state, 25);
    restore_saved_build();
    for (int c = 0; c < EQUIP_ROWS; ++c) EXPECT_EQ(progress.equip[c][1], 101 + c) << c;
}

TEST_F(Chapters, StageNineteenSwitchesCharactersAndKeepsTheHpPlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    for (int c = 0; c < EQUIP_ROWS; ++c) progress.equip[c][0] = 7 + c;
    for (int route : {3, 5}) {
        const Played p = record_and_play(19, route, {"アイの足が止まる", "時計の針を折った", "鐘が一度だけ鳴り"});
        EXPECT_EQ(p.recorded.final_state, 25);
        ASSERT_EQ(p.seen->forms, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(p.seen->charas, (std::vector<int>{5, route == 3 ? 1 : 3, 0})) << route;
        EXPECT_EQ(p.seen->texts.size(), 3u);
        restore_saved_build();
        for (int c = 0; c < EQUIP_ROWS; ++c) EXPECT_EQ(progress.equip[c][0], 7 + c) << c;
    }
}

TEST_F(Chapters, StageTwentyChoiceLongWaitAndTheEndRollPlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, want_shots());
    const Played p = record_and_play(20, 4, {"変わり果てた姿", "手がアオの手に触れた", "塔は静かに崩れ始めた"},
                                     screen_file("stage20_form3.png"));
    EXPECT_EQ(p.recorded.final_state, 110);
    ASSERT_EQ(p.seen->forms, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gl.ending, 1);
    EXPECT_TRUE(p.seen->texts.count("手がアオの手に触れた"));
    EXPECT_FALSE(p.seen->texts.count("塔は静かに崩れ始めた"));
    // The third form fights on the route's second-form sheets.
    EXPECT_NE(p.seen->sheet0[2], p.seen->sheet0[1]);
    const Played q = record_and_play(21, 3, {"もう迷いのない目", "塔の上に朝が来た"});
    EXPECT_EQ(q.recorded.final_state, 110);
    ASSERT_EQ(q.seen->forms, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(q.seen->texts.size(), 2u);
}

// Scene 110 with a stage that has no end roll goes on to the result screen.
TEST_F(Chapters, TheEndRollSceneLeadsToTheResultScreen) {
    gl.func_state = 110;
    run_frame_scene();
    EXPECT_EQ(gl.func_state, 25);
}

// Headless screenshots of what the chapters show: stage 10 route 1's mid text
// over its road, and stage 20 route 3 after its second and third sections
// (the route's second background, the heavy haze, the second-form sheets).
class ChapterScreens : public Chapters {};

std::string shot_file(const char* name) {
    const std::string dir = std::string(QV_BINARY_DIR) + "/chapter_screens";
    fs::create_directories(dir);
    return dir + "/" + name;
}

TEST_F(ChapterScreens, MidTextAndKcyansLaterForms) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    load_common();   // the start-up's fonts, text window and HUD
    struct Shot {
        int stage, route;
        const char* marker;   // a line of the mid text, or nullptr for a form's screenshot
        int form;
        const char* file;
    } shots[] = {
        {10, 1, "崩れた信号所", 0, "stage10_route1_mid_text.png"},
        {20, 3, nullptr, 3, "stage20_route3_form3.png"},
        {20, 3, nullptr, 4, "stage20_route3_form4.png"},
    };
    std::vector<int> backgrounds;   // the boss background of each form shot
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        auto seen = std::make_shared<Seen>();
        ScriptedRun run = chapter_run(s.stage, s.route, 400, seen, {});
        auto taken = std::make_shared<bool>(false);
        auto text_frames = std::make_shared<int>(0);
        const std::string file = shot_file(s.file);
        if (s.marker != nullptr) {
            auto inner = run.before_frame;
            run.before_frame = [inner, s, taken, text_frames, file](int f) {
                // The picture the mid text opens with waits for a key; then
                // the frame drawn last, the text over the road.
                if (!*taken && text_mode == 1 && boss.form == 0 && text_running(s.marker)) {
                    *text_frames += 1;
                    if (*text_frames == 60 || *text_frames == 61) input_set_key(KEY_Z, *text_frames == 60);
                    if (*text_frames == 300) {
                        present_frame();
                        EXPECT_TRUE(harness_write_screenshot(file));
                        *taken = true;
                    }
                }
                inner(f);
            };
        } else {
            auto inner = run.after_world_frame;
            run.after_world_frame = [inner, s, seen, taken, file, &backgrounds](int n) {
                inner(n);
                if (!*taken && boss.form == s.form && seen->frames == 30) {
                    backgrounds.push_back(back_graph[1]);
                    present_frame();
                    EXPECT_TRUE(harness_write_screenshot(file));
                    *taken = true;
                }
            };
        }
        run.stop = [taken](int) { return *taken; };
        record_run(run);
        ASSERT_TRUE(*taken);
        Image image;
        ASSERT_TRUE(read_png(file, &image));
        EXPECT_GT(image.mean_brightness(), 8.0);
    }
    // Each later form swaps in its own background.
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_GT(backgrounds[0], 0);
    EXPECT_GT(backgrounds[1], 0);
    EXPECT_NE(backgrounds[0], backgrounds[1]);
}

// ---- the driver on its own -------------------------------------------------------------

class ChapterDriver : public Chapters {
protected:
    void SetUp() override {
        Chapters::SetUp();
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, false);
        gl.mode = 0;
        gl.frame = 0;   // no world frame: only the driver's own steps
        gl.func_state = 100;
        text_mode = 0;
        clear_boss();
        scenario = Scenario{};
    }
    void TearDown() override {
        platform_.reset();
        root_.reset();
        Chapters::TearDown();
    }
    // Driver frames until a text starts, at most `limit`.
    static int frames_to_text(int stage, int route, int limit) {
        for (int n = 1; n <= limit; ++n) {
            action_main_sp(stage, route);
            if (text_mode == 1) return n;
        }
        return -1;
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(ChapterDriver, TheNextPartStartsOneFrameAfterTheFadeReturned) {
    gl.stage = 11;
    text_mode = 1;
    scenario.end = 1;
    action_main_sp(11, 1);
    EXPECT_EQ(gl.func_state, 12);   // the fade of this frame
    EXPECT_EQ(boss.form, 0);
    gl.func_state = 100;            // the fade returned
    action_main_sp(11, 1);
    EXPECT_EQ(text_mode, 0);
    EXPECT_EQ(boss.form, 1);
    EXPECT_EQ(gl.action_on, 1);
    EXPECT_EQ(pad_clear_request, 1);
    EXPECT_EQ(player.stop_cycle, 1);
}

// The third form of stage 20 fights on the route's eight second-form sheets,
// placed as the poses read them and never past a row's 32 cells.
TEST_F(ChapterDriver, KcyansSecondFormSheetsFillTheBossRows) {
    for (auto& row : boss_graph) {
        for (int& h : row) h = 0;
    }
    gl.stage = 20;
    gl.section = 2;
    text_mode = 1;
    scenario.end = 1;
    action_main_sp(20, 4);
    gl.func_state = 100;
    action_main_sp(20, 4);
    ASSERT_EQ(boss.form, 3);
    const int filled[BOSS_SHEETS] = {12, 24, 16, 16, 16, 20};
    for (int r = 0; r < BOSS_SHEETS; ++r) {
        for (int c = 0; c < BOSS_CELLS; ++c) {
            if (c < filled[r]) {
                EXPECT_GT(boss_graph[r][c], 0) << r << "," << c;
            } else {
                EXPECT_EQ(boss_graph[r][c], 0) << r << "," << c;
            }
        }
    }
    int w = 0, h = 0;
    get_graphic_size(boss_graph[1][12], &w, &h);   // the back sheet after the move sheet
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 128);
    EXPECT_GT(back_graph[1], 0);
    for (int r = 0; r < BOSS_SHEETS; ++r) {
        for (int& c : boss_graph[r]) delete_graphic(c), c = 0;
    }
}

TEST_F(ChapterDriver, WaitsAfterAFormAndTheSkip) {
    struct Case {
        int stage, route, form, ending, skip, frames;
    } cases[] = {
        {20, 3, 4, 1, 0, 500},   // the second ending waits longer
        {20, 3, 4, 0, 0, 220},
        {21, 5, 4, 0, 0, 500},
        {19, 4, 2, 0, 0, 220},
        {11, 1, 2, 0, 1, 1},     // a skip while form 2 is fought: the next frame
    };
    for (const Case& c : cases) {
        scenario = Scenario{};
        text_mode = 0;
        boss.form = c.form;
        gl.ending = c.ending;
        gl.stage = c.stage;
        if (c.skip == 1) {
            boss.active = 1;
            gl.skip_request = 1;
            gl.section = c.form - 1;
            scenario.part_clock = 219;   // as the pause's skip leaves it
        } else {
            gl.section = c.form;
        }
        EXPECT_EQ(frames_to_text(c.stage, c.route, 600), c.frames) << c.stage << " form " << c.form;
        EXPECT_EQ(gl.section, c.form);
        // Only the last form keeps a skip request.
        if (c.skip == 1) EXPECT_EQ(gl.skip_request, 0);
    }
    // Training never runs the chapters' steps.
    gl.mode = 1;
    text_mode = 0;
    boss.form = 1;
    gl.section = 1;
    EXPECT_EQ(frames_to_text(11, 1, 300), -1);
}

// Stage 11's ending, decided as the text after the second form loads: live
// from the player's record by route, in playback from the replay's header.
TEST_F(ChapterDriver, StageElevenEndingBranch) {
    struct Case {
        const char* what;
        int route, a5, a3, bond0, bond5, flag13, flag14, playing, replay_ending, ending;
    } cases[] = {
        {"route 1, affinity 25 with a bond", 1, 25, 0, 1, 0, 0, 0, 0, 0, 0},
        {"route 1, affinity 26 with a bond", 1, 26, 0, 1, 0, 0, 0, 0, 0, 1},
        {"route 1, no bond at all", 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"route 1, flag 13", 1, 0, 0, 1, 0, 1, 0, 0, 0, 1},
        {"route 2, affinity at its bound", 2, 0, 30, 0, 21, 0, 0, 0, 0, 0},
        {"route 2, bond at its bound", 2, 0, 31, 0, 20, 0, 0, 0, 0, 0},
        {"route 2, both above", 2, 0, 31, 0, 21, 0, 0, 0, 0, 1},
        {"route 2, flag 14", 2, 0, 0, 1, 0, 0, 1, 0, 0, 1},
        {"playback of the second ending", 1, 25, 0, 1, 0, 0, 0, 1, 1, 1},
        {"playback of the first ending", 1, 26, 0, 0, 0, 1, 0, 1, 0, 0},
        {"route 3 never branches", 3, 26, 31, 0, 21, 1, 1, 0, 1, 0},
    };
    const int saved_state = replay.state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario = Scenario{};
        text_mode = 0;
        gl.stage = 11;
        gl.section = boss.form = 2;
        gl.ending = 0;
        battle.special = 0;
        for (int32_t& b : progress.bond) b = 0;
        progress.bond[0] = c.bond0;
        progress.bond[5] = c.bond5;
        progress.affinity[5] = c.a5;
        progress.affinity[3] = c.a3;
        progress.story_flag[13] = c.flag13;
        progress.story_flag[14] = c.flag14;
        replay.state = c.playing ? 2 : 0;
        gl.replay_ending = c.replay_ending;
        ASSERT_EQ(frames_to_text(11, c.route, 300), 220);
        EXPECT_EQ(gl.ending, c.ending);
        EXPECT_EQ(battle.special, c.ending);
    }
    replay.state = saved_state;
}

// Outside story mode the chapter driver says so and runs only the world frame.
TEST_F(ChapterDriver, TrainingLogsItsLineAndRunsNoSection) {
    gl.mode = 1;
    gl.stage = 11;
    gl.section = boss.form = 1;
    clear_debug_overlay();
    EXPECT_EQ(frames_to_text(11, 1, 240), -1);
    ASSERT_GT(debug_overlay_line_count(), 0);
    EXPECT_NE(std::string(debug_overlay_line(0)).find("action_main_spでトレーニングフラグが1"), std::string::npos);
}

// A chapter whose part script is missing still reads a text and goes on: the
// default of the part, or with neither file an empty script that ends at once.
TEST_F(Chapters, AMissingScriptNeverHoldsTheChapter) {
    for (bool no_default : {false, true}) {
        TempRoot root;
        // The data seen through links and copies, with the second text (and its default) left out.
        fs::remove(root.path + "/etc");
        const fs::path src = fs::path(QV_SOURCE_DIR) / "etc";
        const std::set<std::string> omit = no_default
            ? std::set<std::string>{"data/csv/text/air1/text11-1-2.qrv", "data/csv/text/default-2.qrv"}
            : std::set<std::string>{"data/csv/text/air1/text11-1-2.qrv"};
        std::function<void(const fs::path&)> mirror = [&](const fs::path& rel) {
            fs::create_directories(fs::path(root.path) / "etc" / rel);
            for (const auto& e : fs::directory_iterator(src / rel)) {
                const fs::path r = rel / e.path().filename();
                bool on_path = false;
                for (const std::string& o : omit) on_path = on_path || o.rfind(r.generic_string() + "/", 0) == 0;
                if (omit.count(r.generic_string())) continue;
                if (on_path) {
                    mirror(r);
                } else if (e.is_directory()) {
                    fs::create_directory_symlink(e.path(), fs::path(root.path) / "etc" / r);
                } else {
                    fs::copy_file(e.path(), fs::path(root.path) / "etc" / r);
                }
            }
        };
        mirror("");
        HeadlessPlatform platform(root.path, false);
        auto seen = std::make_shared<Seen>();
        const RunResult r = record_run(chapter_run(11, 1, 4, seen, {"戦いのあと。", "そっと抱きとめた"}));
        EXPECT_EQ(r.final_state, 25) << no_default;
        EXPECT_EQ(seen->forms, (std::vector<int>{1, 2, 3})) << no_default;
        EXPECT_EQ(seen->texts.count("戦いのあと。"), no_default ? 0u : 1u);
        EXPECT_EQ(seen->texts.count("そっと抱きとめた"), 1u);
        fs::remove_all(fs::path(root.path) / "etc");
        fs::create_directory_symlink(src, fs::path(root.path) / "etc");   // as the root's destructor expects
    }
}

}  // namespace
