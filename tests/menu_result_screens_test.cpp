// Headless screenshots of the mission select, the sortie card and the result
// screen of a story mission and of a training run, drawn with the common load.
#include "action/backdrop.h"
#include "action/records.h"
#include "boss/records.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "menu/result_screen.h"
#include "menu/sortie.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Sets up global game state, runs menu scenes frame by frame with hand-set keys, then saves a PNG
// and reads it back to count near-white pixels in the areas where text belongs. The fixture resets
// the globals both tests share, and its frame and shot helpers do the drawing and capture. In the
// first test each screen must hand over to the next through gl.func_state, from 70 to 77 to 99,
// before the result screen is entered directly at 25. The pixel counts are loose bounds, so they
// show that text is present, not that it reads correctly.
bool bright(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The right and bottom edges are exclusive, so 236 to 520 covers 284 columns. The area must lie
// inside the image, as nothing here clips it.
int count_pixels(const Image& image, int x1, int y1, int x2, int y2, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) n += test(image.at(x, y));
    }
    return n;
}

class MenuResultScreens : public ::testing::Test {
protected:
    void SetUp() override {
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        clear_player();
        clear_boss();
        battle = Battle{};
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        config.volume = 2;   // no sound effects: the screens do not need them
        config.mouse_mode = 1;
        load_common();
        menu_back_graph = load_graphic("etc/data/img/back/menu/MainMenu_back.jpg");
        mission_select_state = MissionSelectState{};
        sortie_state = SortieState{};
        menu_alpha = 0;
        // The old buffer goes before the record is reset and the new one comes after, so the reset
        // cannot wipe what the allocation sets up.
        replay_free_buffer();
        replay = Replay{};
        replay_alloc_buffer();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        replay_free_buffer();
        menu_back_graph = 0;
        for (int& h : menu_window_graph) h = 0;
    }
    // Takes any callable without arguments, so scenes that need parameters are wrapped in lambdas.
    // The backdrop comes first because the scene is drawn over it.
    template <class Scene>
    void frame(Scene scene) {
        clear_draw_target();
        graph_menu_back();
        scene();
        present_frame();
        ++gl.frame;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller still gets an Image and goes on.
    Image shot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        EXPECT_TRUE(read_png(path, &image));
        return image;
    }
    const std::string dir = std::string(QV_BINARY_DIR) + "/menu_screens";
    TempRoot root;
    // Must stay below root: members are built in declaration order, and this one needs root.path.
    HeadlessPlatform platform{root.path};
};

TEST_F(MenuResultScreens, MissionSelectSortieAndStoryResult) {
    // The first year cleared to stage 10 of route 1, a partner open, one condition met.
    for (int s = 1; s <= 7; ++s) progress.mission_clear[s][0] = 1;
    for (int s = 8; s <= 9; ++s) progress.mission_clear[s][1] = 1;
    progress.mission_record[9][1][0] = 1;
    progress.chara_open[1] = progress.chara_open[3] = 1;
    progress.mission_stage = 9;
    progress.mission_route = 1;
    menu_window_graph[0] = load_graphic("etc/data/img/back/menu/mi_win.png");
    gl.func_state = 70;
    for (int i = 0; i < 20; ++i) frame(mission_menu);
    const Image map = shot("scene70_mission_select.png");
    EXPECT_EQ(mission_select_state.stage, 9);
    EXPECT_GT(count_pixels(map, 236, 200, 520, 220, bright), 30);   // the title line
    EXPECT_GT(count_pixels(map, 312, 240, 620, 330, bright), 100);  // the conditions

    // The press lasts exactly one frame; nothing in frame() clears pad, so the key must be
    // released by hand.
    pad[key_config.shot] = 1;
    frame(mission_menu);
    pad[key_config.shot] = 0;
    ASSERT_EQ(gl.func_state, 77);
    for (int i = 0; i < 20; ++i) frame([] { sortie_menu(70); });
    pad[key_config.down] = 1;
    frame([] { sortie_menu(70); });
    pad[key_config.down] = 0;
    for (int i = 0; i < 20; ++i) frame([] { sortie_menu(70); });
    const Image card = shot("scene77_sortie.png");
    EXPECT_EQ(sortie_state.cursor, 1);
    EXPECT_GT(count_pixels(card, 500, 0, 640, 220, bright), 50);   // the status values
    pad[key_config.shot] = 1;
    frame([] { sortie_menu(70); });
    pad[key_config.shot] = 0;
    ASSERT_EQ(gl.func_state, 99);
    EXPECT_EQ(progress.sortie_chara, 1);

    // The fight of (9, 1) won: the summary of the story result.
    gl.func_state = 25;
    gl.mode = 0;
    gl.play_time = 3000;
    gl.active_point = 12;
    player.hp = player.hp_max = 100;
    battle.bombs_used = 1;
    gl.result_stage = 9;
    // The test never assigns gl.route, so the route is whatever the menu frames left. The 90
    // frames exceed the 80 of delay before the texts show.
    for (int i = 0; i < 90; ++i) frame([] { result_main(gl.route, gl.result_stage); });
    const Image result = shot("scene25_story_result.png");
    EXPECT_EQ(gl.func_state, 25);
    EXPECT_EQ(progress.mission_clear[9][1], 1);
    // Rows 150 to 260 take in reward lines drawn at y 154, 178 and 202.
    EXPECT_GT(count_pixels(result, 100, 150, 540, 260, bright), 50);   // the reward lines
}

TEST_F(MenuResultScreens, TrainingScoreSheet) {
    gl.func_state = 25;
    gl.mode = 1;
    gl.stage = 3;
    gl.play_time = 1200;
    player.hp = 80;
    player.hp_max = 100;
    battle.hits = 2;
    boss.hp_max = 9000;
    // With no charges the level row shows only a dash, so two charges give it a value.
    boss.charges = 2;
    gl.result_stage = 3;
    // 80 frames of delay, then 470 for the sheet at one step each, which stops short of step 500,
    // where the sheet closes.
    for (int i = 0; i < 80 + 470; ++i) frame([] { result_main(0, gl.result_stage); });
    const Image sheet = shot("scene25_training_sheet.png");
    EXPECT_LT(result_step, 500);
    EXPECT_GT(count_pixels(sheet, 100, 170, 540, 370, bright), 200);
}

}  // namespace
