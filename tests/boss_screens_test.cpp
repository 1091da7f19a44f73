// A headless screenshot of a training boss after its entrance: both halves of
// its frame are drawn, one over the other, at its standing place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "action/action_layers.h"
#include "boss/boss.h"
#include "boss/records.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/chara_assets.h"
#include "stage/records.h"
#include "stage/stage_setup.h"
#include "tests/player_fixture.h"
#include "tests/support/test_support.h"

namespace {

TEST(BossScreens, TrainingBossStandsWithBothHalves) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    reset_player_world();
    gl.mode = 1;
    gl.category = 0;
    gl.stage = 1;
    stage_setup(1, 0);
    // Both halves are cut from the boss's sheet images, so without a loaded image the checks below
    // would have nothing to test.
    ASSERT_GT(boss_graph[0][0], 0);
    boss.form = 1;
    // The entrance is played by calling the boss step directly; state 2, the fighting state, must
    // be reached within these 320 calls.
    for (int i = 0; i < 320; ++i) boss_main(1);
    ASSERT_EQ(boss.state, 2);
    ASSERT_GT(boss_upper_graph[0][0], 0);
    ASSERT_GT(boss_lower_graph[0][0], 0);

    gl.action_on = 1;
    gl.frame = 1;
    clear_draw_target();
    // The log opens after the clear and closes right after the scene, so it holds the scene's own
    // draws and nothing from the set-up.
    draw_log_start();
    graph_action();
    draw_log_stop();
    int upper = 0, lower = 0;
    float upper_y = 0, lower_y = 0;
    for (const DrawCall& c : draw_log()) {
        // A half is known by its image handle for the current pose and frame. Counting the matches
        // catches a half drawn twice as well as one left out.
        if (c.handle == boss_upper_graph[boss.pose][boss.frame]) {
            ++upper;
            upper_y = c.y;
        }
        if (c.handle == boss_lower_graph[boss.pose][boss.frame]) {
            ++lower;
            lower_y = c.y;
        }
    }
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
    // The draws must sit half the boss's height apart: a boss 96 high needs its lower half 48
    // below the upper.
    EXPECT_EQ(lower_y - upper_y, boss.h / 2);
    draw_log_clear();

    present_frame();
    const std::string dir = std::string(QV_BINARY_DIR) + "/boss_screens";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(harness_write_screenshot(dir + "/training_boss_standing.png"));
    Image img;
    ASSERT_TRUE(read_png(dir + "/training_boss_standing.png", &img));
    EXPECT_EQ(img.width, 640);
    free_stage_graph();
    // These tables are globals and outlive the platform made here, so they are zeroed to keep
    // later tests from taking old handles for loaded images.
    std::memset(boss_graph, 0, sizeof boss_graph);
    std::memset(boss_upper_graph, 0, sizeof boss_upper_graph);
    std::memset(boss_lower_graph, 0, sizeof boss_lower_graph);
}

}  // namespace
