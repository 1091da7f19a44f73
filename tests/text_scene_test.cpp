// Headless screenshots of the event scene playing the stage-1 opening script,
// its choice menu, and the log over the darkened capture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "action/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/log_mode.h"
#include "stage/records.h"
#include "stage/scenario_load.h"
#include "stage/text_engine.h"
#include "tests/support/test_support.h"

namespace {

using Key = int32_t KeyConfig::*;

// Scene 0's common load gives the fonts, colours and text-window images; the
// sound effects are left out (volume level 2), which the screens do not need.
void load_text_assets() {
    config.volume = 2;
    load_common();
}

class TextScene : public ::testing::Test {
protected:
    void SetUp() override {
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        progress.help_seen[0] = progress.help_seen[1] = 1;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        clear_flash();
        clear_shake();
        fade_bright = 0;
        choice_cursor = auto_count = shout_count = help_count = log_active = 0;
        capture_graphic = -1;
        load_text_assets();
        std::filesystem::create_directories(dir);
    }

    void frame(std::initializer_list<Key> keys = {}) {
        int32_t next[PAD_BUTTONS] = {};
        for (Key k : keys) next[key_config.*k] = pad[key_config.*k] + 1;
        std::memcpy(pad, next, sizeof pad);
        clear_draw_target();
        if (gl.func_state == 11) log_scene();
        else text_scene();
        present_frame();
        ++gl.frame;
    }
    void press(Key k) {
        frame({k});
        frame();
    }
    void run_to_wait() {
        for (int i = 0; i < 2000 && scenario.key_wait != 1 && scenario.choice != 1; ++i) frame();
    }
    // Idles until the wait marker shows in its first form.
    void idle(int frames) {
        for (int i = 0; i < frames || gl.frame % 18 >= 8; ++i) frame();
    }
    Image shot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        EXPECT_TRUE(read_png(path, &image));
        return image;
    }

    const std::string dir = std::string(QV_BINARY_DIR) + "/text_screens";
    TempRoot root;
    HeadlessPlatform platform{root.path};
};

bool any_pixel(const Image& image, int x1, int y1, int x2, int y2, bool (*test)(const uint8_t*)) {
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (test(image.at(x, y))) return true;
        }
    }
    return false;
}

bool cyan(const uint8_t* p) { return p[0] < 80 && p[1] > 200 && p[2] > 200; }
bool white(const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool red(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

double mean(const Image& image, int x1, int y1, int x2, int y2) {
    double sum = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) sum += image.at(x, y)[0] + image.at(x, y)[1] + image.at(x, y)[2];
    }
    return sum / ((x2 - x1) * (y2 - y1) * 3.0);
}

TEST_F(TextScene, OpeningScriptChoiceMenuAndLog) {
    // The lobby's part of scene 82: a cleared record, the script, frame 1.
    clear_scenario();
    scenario.left_chara = scenario.right_chara = -1;
    scenario.speaker_side = 2;
    load_text(1, 0, 0);
    gl.func_state = 82;
    gl.frame = 1;
    ft_char = 5;
    ft_episode_time[5][0] = 12;
    ft_episode_time[5][1] = 4;

    run_to_wait();
    idle(260);   // the picture fades in over 255 frames
    press(&KeyConfig::shot);
    run_to_wait();
    press(&KeyConfig::shot);
    run_to_wait();
    idle(20);
    ASSERT_EQ(scenario.left_chara, 0);
    ASSERT_EQ(scenario.right_chara, 5);
    ASSERT_STREQ(scenario.name, "アイ");
    const Image page = shot("scene82_opening.png");
    EXPECT_TRUE(any_pixel(page, 60, 300, 120, 318, cyan));      // the speaker name
    EXPECT_TRUE(any_pixel(page, 60, 318, 400, 340, white));     // the first window row
    // The wait marker, under the message box drawn after it at alpha 200,
    // takes its second form nine frames later; nothing else on the page moves.
    for (int i = 0; i < 9; ++i) frame();
    const Image later = shot("scene82_opening_marker.png");
    int changed = 0, changed_elsewhere = 0;
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            if (std::memcmp(page.at(x, y), later.at(x, y), 3) == 0) continue;
            if (x >= 560 && x < 590 && y >= 430 && y < 460) ++changed;
            else ++changed_elsewhere;
        }
    }
    EXPECT_GT(changed, 10);
    EXPECT_EQ(changed_elsewhere, 0);
    // The left portrait is dimmed while the right one speaks.
    EXPECT_LT(mean(page, 100, 100, 180, 250), mean(page, 460, 100, 540, 250));

    while (scenario.choice != 1) {
        if (scenario.key_wait == 1) press(&KeyConfig::shot);
        else frame();
    }
    idle(300);   // the white flash of the attack has run down
    press(&KeyConfig::down);
    const Image menu = shot("scene82_choice.png");
    EXPECT_EQ(choice_cursor, 1);
    EXPECT_TRUE(any_pixel(menu, 80, 320, 240, 368, cyan));   // the three answers

    char window[SCENARIO_ROWS][SCENARIO_ROW_BYTES];
    std::memcpy(window, scenario.window, sizeof window);
    frame({&KeyConfig::start});   // the menu asks for the log
    frame();                      // the next draw darkens and captures the screen
    ASSERT_EQ(gl.func_state, 11);
    for (int i = 0; i < 5; ++i) frame();
    const Image log = shot("scene11_log.png");
    EXPECT_TRUE(any_pixel(log, 555, 5, 640, 25, red));       // "ログモード"
    EXPECT_TRUE(any_pixel(log, 90, 20, 400, 200, white));    // logged rows
    EXPECT_TRUE(any_pixel(log, 10, 20, 80, 200, cyan));      // speaker names
    EXPECT_LT(mean(log, 300, 0, 640, 100), mean(page, 300, 0, 640, 100) * 0.5);

    press(&KeyConfig::start);
    EXPECT_EQ(gl.func_state, 82);
    EXPECT_EQ(scenario.choice, 1);
    EXPECT_EQ(0, std::memcmp(window, scenario.window, sizeof window));
    EXPECT_STREQ(scenario.name, "アイ");
}

}  // namespace
