// Headless paths through the real main loop with scripted keys: NEWGAME from an
// empty dat/ to the first mission, LOAD of a fixture save to the mode menu; and
// the save prompt with its hint and bar. Screenshots go to menu_screens/.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "action/backdrop.h"
#include "menu/records.h"
#include "menu/save_menus.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

namespace {

const std::string SCREENS = std::string(QV_BINARY_DIR) + "/menu_screens";

bool white(const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }

int count_pixels(const Image& image, int x1, int y1, int x2, int y2, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) n += test(image.at(x, y)) ? 1 : 0;
    }
    return n;
}

// Runs the game loop in this process with a key script; the state stays readable after it.
void run_loop(const std::string& root, int frames, const std::string& script,
              std::vector<std::pair<int, std::string>> shots) {
    PlatformOptions options;
    options.headless = true;
    options.root = root;
    platform_set_options(options);
    const std::string script_file = root + "/keys.txt";
    std::ofstream(script_file) << script;
    HarnessOptions harness;
    harness.frames = frames;
    harness.shots = std::move(shots);
    harness_set(harness);
    std::string error;
    ASSERT_TRUE(harness_load_input(script_file, &error)) << error;
    gl = GameState{};
    logo_count = 0;
    fade_count = 0;
    title_menu_state = TitleMenuState{};
    mode_cursor = mode_cursor_prev = 0;
    version_asked = 0;
    ASSERT_EQ(game_main(), 0);
    harness_set(HarnessOptions{});
}

class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(SCREENS); }
    TempRoot root;
};

TEST_F(MenuScreens, NewGameFromAnEmptyDatStartsTheFirstMission) {
    const std::string title = SCREENS + "/title_menu.png";
    // The title comes after the logo; NEWGAME is one step down.
    run_loop(root.path, 300, "275 tap Down\n285 tap Z\n", {{282, title}});
    EXPECT_EQ(gl.func_state, 100) << "the stage set-up ran and the action scene is on";
    EXPECT_EQ(gl.stage, 1);
    EXPECT_EQ(gl.route, 0);
    EXPECT_EQ(gl.mode, 0);
    EXPECT_EQ(progress.sortie_chara, 0);
    EXPECT_EQ(0, std::memcmp(progress.version, VERSION_STAMP, sizeof progress.version));
    Image shot;
    ASSERT_TRUE(read_png(title, &shot));
    EXPECT_GT(count_pixels(shot, 485, 360, 600, 455, white), 100) << "the four items";
    EXPECT_GT(count_pixels(shot, 573, 466, 640, 480, white), 5) << "the version";
}

TEST_F(MenuScreens, LoadOfASaveGoesToTheModeMenu) {
    // A save with the first mission cleared and a partner open.
    PlatformOptions options;
    options.root = root.path;
    platform_set_options(options);
    load_config();   // the first start's defaults, config and save alike
    progress.mission_clear[1][0] = 1;
    progress.chara_open[1] = 1;
    progress.mission_stage = 2;
    progress.active_point = 1234;
    progress.material_point = 56789;
    progress.rank = 2;
    progress.rank_count = 55;
    progress.saved = 1;
    save_data();
    const std::string mode = SCREENS + "/mode_menu.png";
    const std::string save = SCREENS + "/save_scene.png";
    // LOAD, the fade, the mode menu; then down to SAVE (item 8, hard training and vuva hidden) and decide.
    std::string keys = "275 tap Z\n";
    for (int i = 0; i < 6; ++i) keys += std::to_string(360 + 4 * i) + " tap Down\n";
    keys += "390 tap Z\n";
    run_loop(root.path, 420, keys, {{355, mode}, {415, save}});
    EXPECT_EQ(gl.func_state, 95);
    EXPECT_EQ(mode_cursor, 8);
    EXPECT_EQ(progress.active_point, 1234);
    Image shot;
    ASSERT_TRUE(read_png(mode, &shot));
    EXPECT_GT(count_pixels(shot, 20, 420, 300, 445, white), 30) << "the item description";
    EXPECT_LT(shot.at(300, 200)[0] + shot.at(300, 200)[1] + shot.at(300, 200)[2], 3 * 255) << "the backdrop";
}

TEST_F(MenuScreens, SavePromptShowsTheHintAndTheBar) {
    HeadlessPlatform platform(root.path);
    config.volume = 2;   // no sound effects needed
    load_common();
    gl = GameState{};
    std::memset(&progress, 0, sizeof progress);
    for (int s = 1; s <= 3; ++s) progress.mission_clear[s][0] = 1;   // hint 7
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    save_prompt_state = SavePromptState{};
    gl.func_state = 30;
    auto frame = [](bool decide) {
        std::memset(pad, 0, sizeof pad);
        if (decide) pad[key_config.shot] = 1;
        clear_draw_target();
        graph_menu_back();
        save_prompt();
        draw_notice();
        present_frame();
        ++gl.frame;
    };
    frame(false);
    frame(true);
    for (int i = 0; i < 61; ++i) frame(false);
    const std::string path = SCREENS + "/save_prompt.png";
    ASSERT_TRUE(harness_write_screenshot(path));
    Image shot;
    ASSERT_TRUE(read_png(path, &shot));
    EXPECT_GT(count_pixels(shot, 60, 310, 110, 326, white), 10) << "HINT:";
    EXPECT_GT(count_pixels(shot, 60, 330, 400, 366, white), 60) << "the two hint lines";
    EXPECT_GT(count_pixels(shot, 280, 158, 360, 178, white), 20) << "the question";
    // The bar covers about half its width after 61 of its frames, and nothing beyond.
    const uint8_t* bar = shot.at(200, 470);
    const uint8_t* beyond = shot.at(560, 470);
    EXPECT_NE(std::vector<uint8_t>(bar, bar + 3), std::vector<uint8_t>(beyond, beyond + 3));
}

TEST_F(MenuScreens, SavePromptShowsASaveThatFailed) {
    HeadlessPlatform platform(root.path);
    config.volume = 2;
    load_common();
    gl = GameState{};
    std::memset(&progress, 0, sizeof progress);
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    save_prompt_state = SavePromptState{};
    gl.func_state = 30;
    std::filesystem::remove_all(root.file("dat"));
    std::ofstream(root.file("dat")) << "not a folder";
    for (int f = 0; f < SAVE_FRAMES + 10; ++f) {
        std::memset(pad, 0, sizeof pad);
        if (f == 1) pad[key_config.shot] = 1;
        clear_draw_target();
        graph_menu_back();
        save_prompt();
        present_frame();
        ++gl.frame;
    }
    const std::string path = SCREENS + "/save_prompt_failed.png";
    ASSERT_TRUE(harness_write_screenshot(path));
    Image shot;
    ASSERT_TRUE(read_png(path, &shot));
    auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    EXPECT_GT(count_pixels(shot, 23, 400, 300, 424, red), 40) << "the failure in red";
    EXPECT_GT(count_pixels(shot, 23, 426, 600, 446, white), 40) << "the folder it could not write";
    EXPECT_EQ(gl.func_state, 30);
}

}  // namespace
