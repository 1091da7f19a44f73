// The settings, training selects, equipment screen and gallery through the real
// main loop, headless, from a game folder holding a fixture save: a scripted
// player reads the scenes and cursors through the frame hooks, presses keys,
// takes screenshots (menu_extras_screens/) and checks positions in the draw log.
// The game runs in a child process so that it starts from the program's first state.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A plan of acts is walked, at most one act a frame, by the frame-begin hook, which also sets the
// keys the game sees in that frame; the presented hook saves the pictures. Acts judge the frame
// before, through the draw log and the game's own globals, and put what they find into one report.
// The child leaves that report as raw bytes and its stderr as a log, and the parent waits for it
// to end before it asserts on both. The save has to be written before the fork, and the hooks set
// before the main loop starts.
const std::string SCREENS = std::string(QV_BINARY_DIR) + "/menu_extras_screens";

// Crosses from child to parent as raw bytes, so it holds plain integers and a fixed char array, no
// pointers or strings. The -1 defaults matter: category and route are expected to be 0, so a
// default of 0 would look right even if the course was never reached.
struct Report {
    int done = 0;             // the whole path was walked
    int frames = 0;
    int checks = 0;           // checks that held
    int shot_before = 0, shot_after = 0;   // shot value before and after the power suit
    int menu_back = 0;
    int music_title = 0;
    int mode = -1, stage = -1, category = -1, route = -1, scene = -1;
    char failure[200] = {};
};

enum class Kind { Tap, Wait, Shot, Until, Check, Read };
// Which fields count depends on the kind: Wait and Read use state, Wait also frames; Tap, Until
// and Read use key; Until and Check use cond; Shot and Check use name, as the picture's name or in
// the failure message.
struct Act {
    Kind kind;
    int key = 0;
    int state = 0;
    int frames = 0;
    std::function<bool()> cond;
    std::string name;
};

struct Pilot {
    std::vector<Act> plan;
    size_t at = 0;
    // Progress inside the current act, with its own meaning for each kind: pressed or not for Tap,
    // frames in a row for Wait, frames so far for Until and Read.
    int sub = 0;
    int frame = 0;
    int act_frames = 0;
    // Keys down in the coming frame only; a key that must stay down has to be pushed again every
    // frame.
    std::vector<int> held;
    std::string pending_shot;
    Report* report = nullptr;
};
Pilot pilot;

Act tap(int key) { return {Kind::Tap, key}; }
// The frames must follow each other without a break. With 1 frame it catches even a scene that is
// only passed through, such as the fade in scene 12.
Act wait_in(int state, int frames) { return {Kind::Wait, 0, state, frames}; }
Act shot(const char* name) { return {Kind::Shot, 0, 0, 0, nullptr, name}; }
Act until(std::function<bool()> cond, int key) { return {Kind::Until, key, 0, 0, std::move(cond)}; }
Act check(const char* name, std::function<bool()> cond) { return {Kind::Check, 0, 0, 0, std::move(cond), name}; }
// Turns a story's pages with Z until its scene is left. The scene must already be running or the
// act ends at once, so the plan puts a wait_in before it.
Act read_text(int state) { return {Kind::Read, KEY_Z, state}; }

void fail(const std::string& why) {
    Report& r = *pilot.report;
    // Only the first failure is kept, since later ones may be mere results of it.
    if (r.failure[0] == '\0') {
        std::snprintf(r.failure, sizeof r.failure, "%s (step %zu, frame %d, scene %d)", why.c_str(), pilot.at,
                      pilot.frame, gl.func_state);
    }
    gl.quit = 1;
}

// The previous frame's draw calls.
bool drew(int handle, int x, int y) {
    // Without this test the value of a graphic that was never loaded could match a logged call
    // with the same value.
    if (handle <= 0) return false;
    for (const DrawCall& c : draw_log()) {
        if (c.handle == handle && c.kind != DrawKind::Text && c.x == x && c.y == y) return true;
    }
    return false;
}
// Ignores the position, unlike drew; the plan uses it for the gallery's previews, which are drawn
// as quads.
bool drew_quad(int handle) {
    if (handle <= 0) return false;
    for (const DrawCall& c : draw_log()) {
        if (c.handle == handle && c.kind == DrawKind::Quad) return true;
    }
    return false;
}
bool drew_text(const char* text, int x, int y) {   // literals are CP932 already
    for (const DrawCall& c : draw_log()) {
        if (c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y) return true;
    }
    return false;
}

// Runs one act for one frame. An act that ends hands over only from the next frame on, so even a
// Check costs a frame and sees what the game drew after the act before it.
void step() {
    if (pilot.at >= pilot.plan.size()) {
        pilot.report->done = 1;
        gl.quit = 1;
        return;
    }
    Act& a = pilot.plan[pilot.at];
    // The count is for each act, so a scene or cursor that is never reached ends the run with its
    // step number instead of hanging the test.
    if (++pilot.act_frames > 900) return fail("a step took too long");
    auto next = [] {
        ++pilot.at;
        pilot.sub = 0;
        pilot.act_frames = 0;
    };
    switch (a.kind) {
    case Kind::Tap:
        // The key is down for one frame and up for the next before the act ends, so two taps of
        // the same key are two presses and not one long hold.
        if (pilot.sub == 0) {
            pilot.held.push_back(a.key);
            pilot.sub = 1;
        } else {
            next();
        }
        break;
    case Kind::Wait:
        // Any frame in another scene starts the count again.
        pilot.sub = gl.func_state == a.state ? pilot.sub + 1 : 0;
        if (pilot.sub >= a.frames) next();
        break;
    case Kind::Shot:
        pilot.pending_shot = SCREENS + "/" + a.name + ".png";
        next();
        break;
    case Kind::Until:
        // Tested before any press: if the cursor is already there, no key goes down. It is also
        // tested between presses, so the cursor can't be driven past its goal.
        if (a.cond()) {
            next();
        } else {
            // Down on even counts and up on odd ones, because a held key is not a fresh press for
            // the menus.
            if (pilot.sub % 2 == 0) pilot.held.push_back(a.key);
            ++pilot.sub;
        }
        break;
    case Kind::Check:
        if (a.cond()) {
            pilot.report->checks += 1;
        } else {
            // Noted before next(), so that the message carries this act's step number.
            fail("check failed: " + a.name);
        }
        next();
        break;
    case Kind::Read:
        if (gl.func_state != a.state) {
            next();
        } else if (++pilot.sub % 6 == 0) {
            pilot.held.push_back(a.key);
        }
        break;
    }
}

// The order counts: step() must read the draw log before it is cleared, as it holds the previous
// frame, and must fill the held keys before they are passed to the input.
void frame_begin() {
    pilot.held.clear();
    step();
    draw_log_clear();
    // Everything is released first, so a key pushed for the last frame doesn't stay down.
    for (int code = 1; code < 256; ++code) input_set_key(code, false);
    for (int code : pilot.held) input_set_key(code, true);
    // A limit for the whole run, beside the 900 frames of a single act.
    if (++pilot.frame > 20000) fail("lost its way");
}

// A shot is asked for at the start of a frame and written once that same frame is presented, so
// the picture holds the frame that the next act's check reads from the log.
void frame_presented() {
    if (pilot.pending_shot.empty()) return;
    harness_write_screenshot(pilot.pending_shot);
    pilot.pending_shot.clear();
}

// Each part begins where the one before it ended, so an act added or removed shifts all that
// follow. Where scene 90 leads back to itself through the fade, wait_in(12, 1) comes first: scene
// 90 is still current just after the press, and wait_in(90, 5) alone could pass before the change.
// Some conditions also write into the report, which therefore has to outlive the plan.
std::vector<Act> plan(Report* r) {
    std::vector<Act> p;
    auto add = [&p](std::initializer_list<Act> acts) { p.insert(p.end(), acts); };
    // CONFIG: both settings screens, back without saving.
    add({wait_in(50, 10), until([] { return title_menu_state.cursor == 2; }, KEY_DOWN), tap(KEY_Z), wait_in(40, 5),
         shot("settings_menu"), check("the settings list", [] { return drew_text("全体設定", 485, 360); }),
         tap(KEY_Z), wait_in(41, 5), shot("general_settings"),
         check("the settings rows", [] { return drew_text("スクリーンモード", 15, 50) && drew_text("無音モード", 475, 250); }),
         until([] { return general_settings_state.row == 6; }, KEY_DOWN), tap(KEY_RIGHT), tap(KEY_Z), wait_in(40, 3),
         until([] { return settings_cursor == 3; }, KEY_UP), tap(KEY_Z), wait_in(50, 5)});
    // LOAD, then both training selects with their records and grades.
    add({until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z), wait_in(60, 20),
         until([] { return mode_cursor == 1; }, KEY_DOWN), tap(KEY_Z), wait_in(75, 20), tap(KEY_Z), wait_in(75, 5),
         shot("training_select"),
         check("level 1 with grade B and the help line",
               [] { return drew(grade_graph[1], 568, 24) && drew_text("S:100000 A:30000 B:10000", 20, 420); }),
         tap(KEY_X), tap(KEY_X), wait_in(60, 5),
         until([] { return mode_cursor == 2; }, KEY_DOWN), tap(KEY_Z), wait_in(76, 20), tap(KEY_Z), wait_in(76, 5),
         shot("hard_training_select"), check("hard level 1 with grade S", [] { return drew(grade_graph[3], 568, 24); }),
         tap(KEY_X), tap(KEY_X), wait_in(60, 5)});
    // The equipment screen from the mode menu: the power suit raises the shot value at once.
    add({until([] { return mode_cursor == 4; }, KEY_DOWN), tap(KEY_Z), wait_in(85, 20), shot("equip_characters"),
         tap(KEY_Z), tap(KEY_Z), wait_in(85, 3),
         check("the weapon grid", [r] {
             // Taken before the suit is chosen; the parent compares it with the value read after.
             r->shot_before = static_cast<int>(player.shot_base);
             return drew(supp_window_graph[0], 232, 48);
         }),
         tap(KEY_DOWN), tap(KEY_Z), wait_in(85, 3), shot("equip_grid"),
         check("the suit is set", [r] {
             r->shot_after = static_cast<int>(player.shot_base);
             return progress.equip[0][0] == 5 && drew(equip_graph, 232, 96);
         }),
         tap(KEY_X), tap(KEY_X), tap(KEY_X), wait_in(60, 5)});
    // The gallery: menu, stills, full view, a new backdrop, an episode, a story, the music room.
    add({until([] { return mode_cursor == 7; }, KEY_DOWN), tap(KEY_Z), wait_in(90, 20), shot("gallery_menu"),
         check("the gallery window", [] { return drew(menu_window_graph[0], 270, 132); }),
         tap(KEY_Z), wait_in(90, 20), shot("still_viewer"),
         check("the still preview", [] { return drew_quad(still_graph[1]) && drew_text("タイトル（無印）", 142, 68); }),
         tap(KEY_Z), wait_in(12, 1), wait_in(90, 5), shot("still_full"),
         check("the full view", [] { return drew(still_graph[1], 0, 0); }),
         tap(KEY_Z), wait_in(90, 3), tap(KEY_A), wait_in(12, 1), wait_in(90, 5),
         check("the backdrop", [r] { return (r->menu_back = progress.menu_back) == 1; }),
         tap(KEY_X), wait_in(90, 3), tap(KEY_DOWN), tap(KEY_Z), wait_in(90, 10), tap(KEY_Z), wait_in(90, 5),
         shot("episode_list"), check("the episode title", [] { return drew_text("初回", 142, 68); }),
         tap(KEY_Z), wait_in(84, 40), shot("episode_replay"), read_text(84), wait_in(90, 5), shot("episode_back"),
         check("back on the episode list with its preview",
               [] { return gallery_screen == 1 && episode_level == 1 && drew_quad(picture_graph[1]); }),
         tap(KEY_X), tap(KEY_X), wait_in(90, 3), tap(KEY_DOWN), tap(KEY_Z), wait_in(90, 10), shot("short_stories"),
         check("the story titles", [] { return drew_text("アイA", 142, 68) && drew_text("？？？", 142, 140); }),
         tap(KEY_Z), wait_in(83, 40), shot("short_story"), read_text(83), wait_in(90, 5),
         check("back on the story list", [] { return gallery_screen == 2 && ss_cursor == 1; }),
         tap(KEY_X), wait_in(90, 3), tap(KEY_DOWN), tap(KEY_Z), wait_in(90, 10), tap(KEY_Z), wait_in(90, 10),
         shot("music_room"),
         check("title 5 plays", [r] {
             r->music_title = bgm_channel[bgm_current].title_num;
             return r->music_title == 5 && drew_text("Upon the planet", 142, 68);
         }),
         tap(KEY_X), wait_in(90, 3), tap(KEY_X), wait_in(60, 10), shot("mode_menu_backdrop"),
         check("the new backdrop", [] { return menu_back_graph > 0 && drew(menu_back_graph, 108, 0); })});
    // A level-1 course through the sortie, its bomb key into the equipment screen and back.
    add({until([] { return mode_cursor == 1; }, KEY_UP), tap(KEY_Z), wait_in(75, 20), tap(KEY_Z), tap(KEY_Z),
         wait_in(78, 10), tap(KEY_A), wait_in(85, 20), shot("equip_from_sortie"),
         check("the category list", [] { return drew(win4_graph, 110, 60); }), tap(KEY_X), wait_in(78, 5),
         tap(KEY_Z), until([] { return gl.func_state == 100; }, 0),
         check("the course", [r] {
             // Records where the course started and can't fail by itself; the parent compares the
             // values with its own.
             r->mode = gl.mode;
             r->stage = gl.stage;
             r->category = gl.category;
             r->route = gl.route;
             r->scene = gl.func_state;
             return true;
         })});
    return p;
}

// The root has to be set before load_config and save_data run, so that they work in the temporary
// folder. The records are changed between the two calls: after loading, and before they are
// written.
void write_fixture_save(const std::string& root) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    load_config();
    progress.mission_clear[1][0] = 1;
    progress.mission_stage = 2;
    progress.chara_open[1] = 1;
    progress.hard_training_open = 1;
    progress.category1_open = 1;
    progress.boss_course[0][1] = 1;
    // 25000 lies between B:10000 and A:30000 of the help line, hence grade 2, shown with
    // grade_graph[1]: the graphic's index is the grade less one. The hard record has grade 4 and
    // shows grade_graph[3], the S.
    progress.training_record[1][0][9] = 25000;
    progress.grade_record[1][0][9] = 2;
    progress.training_record[1][1][9] = 120000;
    progress.grade_record[1][1][9] = 4;
    // These flags open what the plan visits: item 5 is the power suit, still 1 becomes the
    // backdrop, and title 5 plays in the music room. With a single story open, the plan can also
    // see the ？？？ of a locked one.
    progress.item_flag[5] = 1;
    progress.cg_open[1] = progress.cg_open[2] = 1;
    progress.episode[1][0][0] = 1;
    progress.ss_open[0] = 1;
    progress.music_open[5] = 1;
    progress.saved = 1;
    save_data();
}

class MenuExtrasScreens : public ::testing::Test {
protected:
    TempRoot root;
};

TEST_F(MenuExtrasScreens, SettingsTrainingEquipmentAndGalleryFromASave) {
    fs::create_directories(SCREENS);
    write_fixture_save(root.path);
    const std::string log = SCREENS + "/game.log";
    const std::string report_file = root.path + "/report.bin";
    // fork() copies unwritten stdio buffers too, and text left in them could be printed by both
    // processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The folder outlasts the run, so O_TRUNC drops the messages of an earlier one, which the
        // parent would otherwise read as this run's.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        // SDL reads these when it starts its video and audio, so they have to be set before
        // game_main; with them no display or sound device is needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.root = root.path;
        platform_set_options(options);
        static Report r{};
        pilot.report = &r;
        pilot.plan = plan(&r);
        FrameHooks hooks;
        hooks.frame_begin = frame_begin;
        hooks.frame_presented = frame_presented;
        video_set_frame_hooks(hooks);
        draw_log_start();
        const int code = game_main();
        r.frames = pilot.frame;
        // The temporary stream is closed at the end of this statement, which writes the bytes out
        // before _exit, as _exit flushes nothing.
        std::ofstream(report_file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
        std::fflush(stderr);
        // Leaves without the exit handlers and static destructors the child inherited from the
        // test program, and without going on with the tests.
        _exit(code == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // False when the child was ended by a signal, so a crash stops the test here, before the
    // report is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // If the child left no file, the read changes nothing and done stays 0, which fails below.
    Report r{};
    std::ifstream(report_file, std::ios::binary).read(reinterpret_cast<char*>(&r), sizeof r);
    EXPECT_STREQ(r.failure, "");
    EXPECT_EQ(r.done, 1);
    std::printf("%d frames, %d checks held\n", r.frames, r.checks);
    EXPECT_GT(r.shot_after, r.shot_before) << "the status values follow the suit at once";
    EXPECT_EQ(r.menu_back, 1);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.category, 0);
    EXPECT_EQ(r.route, 0);
    EXPECT_EQ(r.scene, 100);
    // No script fell back to a default and nothing was unknown.
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.find("read default"), std::string::npos) << line;
        EXPECT_EQ(line.find("read error"), std::string::npos) << line;
        EXPECT_EQ(line.find("不明"), std::string::npos) << line;
    }
}

}  // namespace
