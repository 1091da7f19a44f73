// The mode menu's moves, visibility, strip and picture sets, and the save
// scenes with their hints, bar and cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/menu_images.h"
#include "menu/mode_menu.h"
#include "menu/records.h"
#include "menu/save_menus.h"
#include "online/http_request.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

namespace {

using Key = int32_t KeyConfig::*;

// Drives the menu scenes one simulated frame at a time. A test sets the global records, calls
// frame() with the keys to hold, then reads the same globals, the draw log or the game folder to
// see what the scene did.
class MenuLogic : public DrawLogTest {
protected:
    // The scenes keep their state in globals, so whatever one test leaves behind would leak into
    // the next. Everything the tests below rely on starting from zero is reset here.
    void SetUp() override {
        DrawLogTest::SetUp();
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        // The eleven pad indices are all different, so holding one key never raises another key's
        // count.
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        mode_cursor = mode_cursor_prev = 0;
        // Marks the version question as already asked, so that mode_menu() does not raise it in
        // tests about other things. The version test sets this back to 0 itself.
        version_asked = 1;
        save_menu_state = SaveMenuState{};
        save_prompt_state = SavePromptState{};
        quit_menu_state = QuitMenuState{};
        menu_alpha = 0;
    }
    // One frame of `scene` with `keys` held (each key's count goes up while held).
    void frame(void (*scene)(), std::initializer_list<Key> keys = {}) {
        // The counts are built in a fresh zeroed array, so a key missing from `keys` drops to 0 in
        // that frame. Shot held for two frames reads 1 then 2, while shot, nothing, shot reads 1,
        // 0, 1. A test that needs a second fresh press must therefore put a frame without that key
        // in between.
        int32_t next[PAD_BUTTONS] = {};
        for (Key k : keys) next[key_config.*k] = pad[key_config.*k] + 1;
        std::memcpy(pad, next, sizeof pad);
        // Sound requests are cleared before the scene runs, so a check after frame() sees just
        // what this one frame asked for.
        for (int32_t& r : se_request) r = 0;
        scene();
        ++gl.frame;
    }
};

// The up and down columns are hold counts as found in pad: 1 is a fresh press, larger values mean
// the key is still held. A fresh press at either end wraps around, a held key stops there. In the
// middle of the list a count of 11 moves the cursor (5 to 4), while a count of 5 leaves it alone.
TEST_F(MenuLogic, ModeMenuMovesOverHiddenItemsAndWrapsOnFreshPresses) {
    // `hard` opens item 2 and `vuva` opens item 5. With one of them at 0 the cursor steps over
    // that item, so down from 1 gives 3 and down from 4 gives 6.
    struct {
        const char* name;
        int hard, vuva;
        int cursor, up, down;
        int after;
    } cases[] = {
        {"down over hidden hard training", 0, 1, 1, 0, 1, 3},
        {"up over hidden hard training", 0, 1, 3, 1, 0, 1},
        {"down over hidden vuva", 1, 0, 4, 0, 1, 6},
        {"down with all open", 1, 1, 1, 0, 1, 2},
        {"fresh up at 0 wraps", 1, 1, 0, 1, 0, 9},
        {"held up at 0 stops", 1, 1, 0, 11, 0, 0},
        {"held up repeats", 1, 1, 5, 11, 0, 4},
        {"held up before the repeat", 1, 1, 5, 5, 0, 5},
        {"fresh down at 9 wraps", 1, 1, 9, 0, 1, 0},
        {"held down at 9 stops", 1, 1, 9, 0, 30, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.hard_training_open = c.hard;
        progress.vuzuriv_open = c.vuva;
        EXPECT_EQ(mode_cursor_step(c.cursor, c.up, c.down), c.after);
    }
    // With both hidden the list has eight places and item 9 takes the last.
    progress.hard_training_open = progress.vuzuriv_open = 0;
    // Items 2 and 5 are hidden, leaving 0, 1, 3, 4, 6, 7, 8, 9. Item 9 is then at place 7, y = 48
    // + 224 = 272, and item 3 at place 2, y = 48 + 64 = 112.
    EXPECT_EQ(mode_item_y(9), 48 + 7 * 32);
    EXPECT_EQ(mode_item_y(3), 48 + 2 * 32);
    // Holding up from 9 walks to 0 and stays there.
    mode_cursor = mode_cursor_prev = 9;
    // Seven moves lead from 9 to 0 with two items hidden. Only the first of the 40 frames has a
    // count of 1, so by the time the cursor reaches 0 the key counts as held and must not wrap
    // back to 9.
    for (int i = 0; i < 40; ++i) frame(mode_menu, {&KeyConfig::up});
    EXPECT_EQ(mode_cursor, 0);
}

TEST_F(MenuLogic, ModeMenuDecidesAndLoadsTheSceneSet) {
    progress.hard_training_open = progress.vuzuriv_open = 1;
    // Indexed by menu item. Item 5 expects 60, the mode menu itself, because the record holds no
    // online account at this point and the choice is refused with a notice.
    const int scene_of[MODE_ITEMS] = {70, 75, 76, 80, 85, 60, 89, 90, 95, 15};
    for (int item = 0; item < MODE_ITEMS; ++item) {
        SCOPED_TRACE(item);
        gl.func_state = 60;
        mode_cursor = mode_cursor_prev = item;
        // Set to 1 beforehand so the check below can tell that choosing either training item
        // clears it, which makes the training select start as newly entered.
        training_select_state.entered = 1;
        set_notice("-", 0);
        // A frame without keys releases shot from the previous round, so that the next frame is a
        // fresh press with count 1.
        frame(mode_menu);
        frame(mode_menu, {&KeyConfig::shot});
        EXPECT_EQ(gl.func_state, scene_of[item]);
        EXPECT_EQ(se_request[21], 1);
        if (item == 1 || item == 2) { EXPECT_EQ(training_select_state.entered, 0); }
        if (item == 5) {
            // 63 bytes: the notice line cuts it on a character boundary before the "…".
            EXPECT_STREQ(notice.text, "FREE TIMEのロビーで「オンライン登録」すると使えるようになりま…");
            EXPECT_EQ(notice.colour, 2);
        }
    }
    // The vuva screen needs both halves of the account.
    std::strcpy(progress.online_id, "pilot");
    gl.func_state = 60;
    mode_cursor = mode_cursor_prev = 5;
    frame(mode_menu, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 60);
    std::strcpy(progress.online_pass, "secret");
    // Releases shot again before the press that should succeed. The cursor is still on item 5, and
    // with both online_id and online_pass filled in the same choice now leads to 87.
    frame(mode_menu);
    frame(mode_menu, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 87);
}

// "-" is a marker text: if it is still in the notice after a frame, nothing was asked. The first
// frame asks, fails and sets version_asked, so the second stays silent. With option 8 off there is
// no question, yet version_asked still becomes 1.
TEST_F(MenuLogic, VersionQuestionOnceWhenTheOptionIsOn) {
    unsetenv("QUORVETH_SERVICE_HOST");   // no host: fails at once, without the network
    version_asked = 0;
    progress.option[8] = 1;
    set_notice("-", 0);
    frame(mode_menu);
    EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
    EXPECT_EQ(version_asked, 1);
    set_notice("-", 0);
    frame(mode_menu);
    EXPECT_STREQ(notice.text, "-");
    version_asked = 0;
    progress.option[8] = 0;
    frame(mode_menu);
    EXPECT_STREQ(notice.text, "-");
    EXPECT_EQ(version_asked, 1);
}

TEST_F(MenuLogic, MissionNumberOfTheStrip) {
    // The digits come from the 15-pixel sheet, which matches the spacing of a two-digit stage
    // number: 23 and 38.
    const int sheet = digit_sheet_for_width(15);
    struct {
        int stage, route;
        // A one-digit stage uses three entries, and x = -1 marks the fourth as unused. The second
        // stage digit widens the strip: its start moves 8 to the left (31 to 23) and the later
        // digits 7 to the right (51 to 58, 71 to 78). In the last row stage 21 is expected to read
        // 20.
        int digits[4][2];   // (x, digit) drawn
        int open_x, close_x;
    } cases[] = {
        {5, 4, {{31, 5}, {51, 2}, {71, 2}, {-1, 0}}, 25, 83},
        {12, 1, {{23, 1}, {38, 2}, {58, 1}, {78, 1}}, 17, 90},
        {21, 5, {{23, 2}, {38, 0}, {58, 3}, {78, 3}}, 17, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        progress.mission_stage = c.stage;
        progress.mission_route = c.route;
        draw_log_clear();
        draw_mission_no();
        for (const auto& [x, d] : c.digits) {
            if (x < 0) continue;
            bool found = false;
            for (const DrawCall& call : draw_log()) {
                found = found || (call.x == x && call.y == 369 && call.handle == digit_graph[sheet][d]);
            }
            EXPECT_TRUE(found) << "digit " << d << " at " << x;
        }
        EXPECT_EQ(calls_where([&](const DrawCall& k) { return k.x == c.open_x && k.handle == paren_open_graph; }).size(), 1u);
        EXPECT_EQ(calls_where([&](const DrawCall& k) { return k.x == c.close_x && k.handle == paren_close_graph; }).size(), 1u);
    }
}

TEST_F(MenuLogic, PictureSetsFollowTheSceneAndFreeTheLastOne) {
    // A handle counts as valid while the platform can still report a size for it, so a freed
    // handle and one never loaded both give false.
    auto valid = [](int h) { int w = 0, hh = 0; return get_graphic_size(h, &w, &hh) == 0; };
    load_menu_images(95);
    // The handle is copied because the next load overwrites the array. The check after it also
    // needs the new pictures not to be given this same number.
    const int yes = menu_scene_graph[0];
    EXPECT_TRUE(valid(menu_window_graph[0]));
    EXPECT_TRUE(valid(yes));
    EXPECT_TRUE(valid(menu_scene_graph[1]));
    load_menu_images(15);
    EXPECT_FALSE(valid(yes)) << "the previous set is freed";
    EXPECT_TRUE(valid(menu_scene_graph[0]) && valid(menu_scene_graph[1]) && valid(menu_window_graph[0]));
    struct {
        int map_set, flag;
        // Whether pictures 1 to 19 are loaded. Set 0 has them here with the flag at 0, set 1 needs
        // story flag 11 to be nonzero, and set 2 goes without. The rows without them come last, so
        // they also show that the numbered pictures of the row before are gone.
        bool numbered;
    } maps[] = {{0, 0, true}, {1, 1, true}, {1, 2, true}, {1, 0, false}, {2, 0, false}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.map_set * 10 + m.flag);
        progress.map_set = m.map_set;
        progress.story_flag[11] = m.flag;
        load_menu_images(70);
        EXPECT_TRUE(valid(menu_window_graph[0]));
        EXPECT_TRUE(valid(menu_scene_graph[0]));
        for (int i = 1; i <= 19; ++i) EXPECT_EQ(valid(menu_scene_graph[i]), m.numbered) << i;
    }
    // These scenes have no picture set: loading for them frees the previous one and puts nothing
    // in its place.
    for (int state : {60, 85, 10, 99}) {
        load_menu_images(state);
        for (int h : menu_window_graph) EXPECT_FALSE(valid(h)) << state;
        for (int h : menu_scene_graph) EXPECT_FALSE(valid(h)) << state;
    }
    // The backdrop of every menu_back value, unlisted ones included.
    EXPECT_STREQ(menu_back_path(0), "etc/data/img/back/menu/MainMenu_back.jpg");
    EXPECT_STREQ(menu_back_path(99), "etc/data/img/back/menu/MainMenu_back.jpg");
    EXPECT_STREQ(menu_back_path(-1), "etc/org/org_back.jpg");
    EXPECT_STREQ(menu_back_path(1), "etc/data/img/back/small_still/title_back.jpg");
    EXPECT_STREQ(menu_back_path(44), "etc/data/img/back/small_still/vuzuriv.jpg");
    progress.menu_back = 0;
    load_thumbs();
    int w = 0, h = 0;
    // An ASSERT, since the width and height mean nothing if the lookup fails.
    ASSERT_EQ(get_graphic_size(menu_back_graph, &w, &h), 0);
    EXPECT_EQ(w, 532);
    EXPECT_EQ(h, 399);
}

// The setups change a single global record, so captureless lambdas are enough. Some rows differ by
// one fact to show which hint gives way: rank 3 alone gives 4, but with mission 1 cleared it gives
// 2, and clearing missions 1 to 5 gives 9 where 1 to 3 gave 7.
TEST_F(MenuLogic, SavePromptHints) {
    struct {
        const char* name;
        void (*setup)();
        int hint;   // number, 0 = none
    } cases[] = {
        {"nothing", [] {}, 0},
        {"first three missions", [] { for (int s = 1; s <= 3; ++s) progress.mission_clear[s][0] = 1; }, 7},
        {"rank 3 after mission 1", [] { progress.mission_clear[1][0] = 1; progress.rank = 3; }, 2},
        {"rank 3 alone", [] { progress.rank = 3; }, 4},
        {"route 1 stage 11 without the final flag", [] { progress.mission_clear[11][1] = 1; }, 5},
        {"route 2 stage 11 with the final flag", [] { progress.mission_clear[11][2] = 1; progress.story_flag[14] = 1; }, 0},
        {"stage 16 of route 4 and no TrAI record", [] { progress.mission_clear[16][4] = 1; }, 3},
        {"stage 16 with the record", [] { progress.mission_clear[16][4] = 1; progress.training_record[16][2][9] = 5; }, 0},
        {"stage 7 of route 3", [] { progress.mission_clear[7][3] = 1; }, 10},
        {"menace information", [] { progress.mission_record[7][0][2] = 1; }, 1},
        {"menace information known", [] { progress.mission_record[7][0][2] = 1; progress.item_level[13] = 1; }, 0},
        {"mission 5 cleared", [] { for (int s = 1; s <= 5; ++s) progress.mission_clear[s][0] = 1; }, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&progress, 0, sizeof progress);
        c.setup();
        const int i = choose_save_hint();
        // choose_save_hint() returns an index into save_hint, negative for no hint. Comparing the
        // entry's number keeps the table of cases independent of the order of the hints.
        EXPECT_EQ(i < 0 ? 0 : save_hint[i].number, c.hint);
    }
}

TEST_F(MenuLogic, SavePromptSavesAfterTheBarAndCancelWritesNothing) {
    const std::string save = root_->file("dat/s2.dat");
    progress.active_point = 321;
    gl.func_state = 30;
    frame(save_prompt);
    frame(save_prompt, {&KeyConfig::shot});   // "はい"
    ASSERT_EQ(save_prompt_state.phase, 2);
    int frames = 0;
    // The file is looked for before every frame, so a save written too early fails with the number
    // of the frame. The limit of 200 ends the loop if the scene never leaves.
    while (gl.func_state == 30 && frames < 200) {
        EXPECT_FALSE(std::filesystem::exists(save)) << frames;
        frame(save_prompt);
        ++frames;
    }
    // Counting starts after the frame that took the shot, hence one less than SAVE_FRAMES.
    EXPECT_EQ(frames, SAVE_FRAMES - 1);
    // The prompt leaves through scene 12, with the mode menu waiting in next_state, whereas the
    // save scene goes to 60 directly.
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 60);
    ASSERT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(progress.saved, 1);
    // Wiping the record first proves that the values checked next come from the file and are not
    // left over in memory.
    std::memset(&progress, 0, sizeof progress);
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(progress.active_point, 321);
    EXPECT_EQ(progress.saved, 1);

    // A cancel during the bar leaves without saving.
    std::filesystem::remove(save);
    std::filesystem::remove(root_->file("dat/c2.dat"));
    gl.func_state = 30;
    save_prompt_state = SavePromptState{};
    frame(save_prompt);
    frame(save_prompt, {&KeyConfig::shot});
    // These frames have to stay short of SAVE_FRAMES, otherwise the save would already be written
    // when the cancel comes.
    for (int i = 0; i < 100; ++i) frame(save_prompt);
    frame(save_prompt, {&KeyConfig::blade});
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 60);
    EXPECT_EQ(save_prompt_state.phase, 0);
    // Runs the scene on after the cancel to show that no leftover bar count still ends in a write.
    // The calls bypass frame(), so pad and gl.frame stay as they are.
    for (int i = 0; i < 150; ++i) save_prompt();
    EXPECT_FALSE(std::filesystem::exists(save));
}

// A game folder whose dat/ cannot take files: both save scenes say the save
// failed and where, wait for the player, and keep the progress for a later save.
TEST_F(MenuLogic, SaveThatCannotBeWrittenSaysSoAndKeepsTheProgress) {
    namespace fs = std::filesystem;
    const std::string dat = root_->file("dat");
    const struct {
        const char* name;
        int scene;
        void (*run)();
    } scenes[] = {{"save prompt", 30, save_prompt}, {"save scene", 95, save_menu}};
    for (const auto& c : scenes) {
        SCOPED_TRACE(c.name);
        gl = GameState{};
        save_prompt_state = SavePromptState{};
        save_menu_state = SaveMenuState{};
        menu_alpha = 0;
        load_menu_images(c.scene);
        // With a regular file in the folder's place, opening dat/s2.dat fails because a path
        // component is not a directory. That is the system error text looked for in stderr below.
        fs::remove_all(dat);
        { std::ofstream(dat) << "a file where the folder belongs"; }
        progress.active_point = 777;
        gl.func_state = c.scene;
        frame(c.run);
        frame(c.run, {&KeyConfig::shot});   // "はい"
        testing::internal::CaptureStderr();
        // Five frames more than the bar takes, so the failed write falls inside the captured
        // stretch.
        for (int i = 0; i < SAVE_FRAMES + 5; ++i) frame(c.run);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(dat + "/s2.dat"), std::string::npos) << err;
        EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
        // Still in the scene, showing the failure with the folder and nothing that looks like saving.
        EXPECT_EQ(gl.func_state, c.scene);
        // The log is emptied so that `shown` holds the text of a single frame; otherwise the
        // saving text drawn during the bar would still be in it.
        draw_log_clear();
        frame(c.run);
        std::string shown;
        for (const DrawCall& d : draw_log())
            if (d.kind == DrawKind::Text) shown += d.text + "\n";
        EXPECT_NE(shown.find("セーブできませんでした"), std::string::npos) << shown;
        EXPECT_NE(shown.find(dat + "/"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("セーブ中"), std::string::npos) << shown;
        for (int i = 0; i < 30; ++i) frame(c.run);
        EXPECT_EQ(gl.func_state, c.scene) << "the message waits for the player";
        frame(c.run, {&KeyConfig::shot});
        // Leaving may take a fade, so the scene gets up to 20 frames to change after the press.
        for (int i = 0; i < 20 && gl.func_state == c.scene; ++i) frame(c.run);
        EXPECT_NE(gl.func_state, c.scene);
        EXPECT_EQ(progress.active_point, 777);

        // With the folder back, the next save keeps that progress.
        fs::remove(dat);
        // The folder is made anew in place of the file just removed. The states are then reset by
        // hand, so the retry enters the scene from its beginning.
        fs::create_directories(dat);
        gl.func_state = c.scene;
        save_prompt_state = SavePromptState{};
        save_menu_state = SaveMenuState{};
        frame(c.run);
        frame(c.run, {&KeyConfig::shot});
        // The extra 40 frames leave room for the scene to fade out once the bar is full.
        for (int i = 0; i < SAVE_FRAMES + 40 && gl.func_state == c.scene; ++i) frame(c.run);
        EXPECT_NE(gl.func_state, c.scene);
        std::memset(&progress, 0, sizeof progress);
        EXPECT_EQ(load_data(), 0);
        EXPECT_EQ(progress.active_point, 777);
    }
}

TEST_F(MenuLogic, SaveSceneAndQuitDialog) {
    const std::string save = root_->file("dat/s2.dat");
    load_menu_images(95);
    gl.func_state = 95;
    frame(save_menu);                          // entering
    // Down and up in consecutive frames are both fresh presses, because frame() zeroes the key
    // that is no longer held.
    frame(save_menu, {&KeyConfig::down});      // to "no" and back
    frame(save_menu, {&KeyConfig::up});
    EXPECT_EQ(save_menu_state.cursor, 0);
    frame(save_menu, {&KeyConfig::shot});
    int frames = 0;
    while (gl.func_state == 95 && frames < 300) {
        frame(save_menu);
        ++frames;
    }
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_TRUE(std::filesystem::exists(save));
    // Phase and leaving must be back at 0 on exit, since the next visit starts from this same
    // global state.
    EXPECT_EQ(save_menu_state.phase, 0);
    EXPECT_EQ(save_menu_state.leaving, 0);

    // Quit: "no" fades back to the mode menu, "yes" ends the game at once.
    load_menu_images(15);
    gl.func_state = 15;
    menu_alpha = 0;
    frame(quit_menu);
    // Cursor 0 is "no" here, while in the save scene above it is "yes". The choice starts the fade
    // without requesting sound 21.
    frame(quit_menu, {&KeyConfig::shot});
    EXPECT_EQ(quit_menu_state.leaving, 1);
    EXPECT_EQ(se_request[21], 0);
    for (int i = 0; i < 20 && gl.func_state == 15; ++i) frame(quit_menu);
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(gl.quit, 0);
    gl.func_state = 15;
    // quit_menu_state is not reset by the test, so this second visit runs on what the first exit
    // left behind.
    frame(quit_menu, {&KeyConfig::down});
    EXPECT_EQ(quit_menu_state.cursor, 1);
    EXPECT_EQ(se_request[49], 1);
    frame(quit_menu, {&KeyConfig::shot});
    EXPECT_EQ(gl.quit, 1);
}

}  // namespace
