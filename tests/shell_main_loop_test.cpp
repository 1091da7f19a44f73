// The scene loop's own rules: pacing, the boot scenes, the frame counter and
// the unknown-scene log; and a whole headless boot of the real binary.
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/fps.h"
#include "shell/main_loop.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {
int fake_now = 0;
std::vector<int> sleeps;
int fake_clock() { return fake_now; }
// The clock is 31 bits and wraps as now_ms does.
void fake_sleep(int ms) {
    sleeps.push_back(ms);
    fake_now = static_cast<int>((static_cast<uint32_t>(fake_now) + static_cast<uint32_t>(ms)) & 0x7fffffffu);
}

void reset_pacing(int start) {
    fps_frame = 0;
    fps_base = 0;
    fps_last = 0;
    fps_average_ms = 0;
    for (int& ms : fps_frame_ms) ms = 0;
    fake_now = start;
    sleeps.clear();
    fps_clock = fake_clock;
    fps_sleep = fake_sleep;
}

// Every pacing test puts the real clock and sleep back when it ends.
class ShellPacing : public ::testing::Test {
protected:
    void TearDown() override {
        fps_clock = now_ms;
        fps_sleep = sleep_ms;
        reset_pacing(0);
        fps_clock = now_ms;
        fps_sleep = sleep_ms;
    }
};
}  // namespace

TEST_F(ShellPacing, FramesAreDueEverySixtiethOfASecondFromTheCycleStart) {
    reset_pacing(5000);
    fps_wait();   // frame 0 of the first cycle: nothing to wait for
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(fps_base, 5000);
    // Frames that take no time wait until trunc(k * 16.666... + base).
    for (int k = 1; k < 60; ++k) {
        fps_wait();
        EXPECT_EQ(fake_now, static_cast<int>(k * 16.666666666666668 + 5000)) << k;
    }
    // The first cycle measures its first frame from timer value 0.
    EXPECT_DOUBLE_EQ(fps_average_ms, 5983 / 60.0);
    // Frame 0 of the next cycle waits until 1000 ms after the previous cycle start.
    fps_wait();
    EXPECT_EQ(fake_now, 6000);
    EXPECT_EQ(fps_base, 6000);
}

TEST_F(ShellPacing, LateFramesDoNotWaitAndDoNotMoveLaterDueTimes) {
    reset_pacing(1000);
    fps_wait();   // cycle starts at 1000
    fake_now += 40;   // frame 1 overran (due at 1016)
    fps_wait();
    EXPECT_TRUE(sleeps.empty());
    fps_wait();   // frame 2 is still due at trunc(2 * 16.67 + 1000) = 1033, already past
    EXPECT_TRUE(sleeps.empty());
    fps_wait();   // frame 3 due at 1050
    EXPECT_EQ(fake_now, 1050);
    // A cycle that took longer than a second starts the next one at once.
    reset_pacing(1000);
    fps_wait();
    fake_now += 1200;
    for (int k = 1; k < 60; ++k) fps_wait();
    const int before = fake_now;
    sleeps.clear();
    fps_wait();
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(fps_base, before);
}

TEST_F(ShellPacing, AverageOnlyAfterAFullCycle) {
    reset_pacing(100);
    for (int k = 0; k < 59; ++k) {
        fps_wait();
        EXPECT_EQ(fps_average_ms, 0.0);
    }
    fps_wait();
    EXPECT_GT(fps_average_ms, 0.0);
    const double first = fps_average_ms;
    for (int k = 0; k < 59; ++k) fps_wait();
    EXPECT_EQ(fps_average_ms, first);   // changes once per 60 frames only
    fps_wait();
    EXPECT_NEAR(fps_average_ms, 1000.0 / 60.0, 0.02);
}

// After 24.8 days awake the 31-bit clock wraps: the frame across the wrap
// returns at once, starts a new cycle and stays out of the shown rate.
TEST_F(ShellPacing, ClockWrapStartsANewCycleWithoutSleeping) {
    // The wrap while the frame works: the clock reads lower than the last frame's.
    reset_pacing(0x7fffffff - 2000);
    for (int k = 0; k < 30; ++k) fps_wait();
    sleeps.clear();
    fake_now = 4;
    fps_wait();
    EXPECT_TRUE(sleeps.empty()) << "no sleep of 24 days";
    EXPECT_EQ(fps_base, 4);
    EXPECT_EQ(fps_frame, 1);
    for (int k = 1; k < 60; ++k) fps_wait();
    EXPECT_EQ(fake_now, 4 + 983) << "the new cycle is paced as ever";
    EXPECT_NEAR(fps_average_ms, 983 / 59.0, 1e-9) << "the frame across the wrap is left out";

    // The wrap during the sleep: every later frame is paced normally.
    reset_pacing(0x7fffffff - 300);
    for (int k = 0; k < 200; ++k) {
        sleeps.clear();
        const int before = fake_now;
        fps_wait();
        for (int ms : sleeps) ASSERT_LE(ms, 17) << k;
        if (k > 0 && fake_now > before) {
            EXPECT_GE(fake_now - before, 16) << k;
            EXPECT_LE(fake_now - before, 17) << k;
        }
    }
    EXPECT_LT(fake_now, 4000) << "the clock wrapped on the way";
    EXPECT_NEAR(fps_average_ms, 1000.0 / 60.0, 0.05);
}

class ShellScenes : public ::testing::Test {
protected:
    void SetUp() override { gl = GameState{}; }
    TempRoot root;
    HeadlessPlatform platform{root.path};
};

TEST_F(ShellScenes, LogoRuns252FramesThenStartUpInit) {
    logo_count = 0;
    logo_graphic = -1;
    gl.func_state = 1;
    for (int c = 0; c <= 250; ++c) {
        scene_logo();
        ASSERT_EQ(gl.func_state, 1) << c;
    }
    scene_logo();   // c = 251
    EXPECT_EQ(gl.func_state, 2);
    EXPECT_EQ(logo_count, 252);
}

// The logo keeps its own brightness for the rest of the frame and sets 255
// again only when it ends.
TEST_F(ShellScenes, LogoRestoresBrightnessOnlyWhenItEnds) {
    std::vector<uint8_t> frame(640 * 480 * 4);
    logo_graphic = -1;
    gl.func_state = 1;
    for (const auto& [c, shade] : {std::pair{40, 120}, std::pair{100, 255}, std::pair{200, 150}, std::pair{251, 255}}) {
        logo_count = c;
        scene_logo();
        clear_draw_target();
        draw_box(0, 0, 8, 8, make_color(255, 255, 255), 1);
        ASSERT_TRUE(video_read_target(frame.data()));
        EXPECT_NEAR(frame[4 * (4 * 640 + 4)], shade, 1) << "c = " << c;
    }
    set_draw_brightness(255, 255, 255);
}

TEST_F(ShellScenes, FadeLasts61FramesThenEntersTheTarget) {
    gl.func_state = 70;
    start_fade();
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 70);
    EXPECT_EQ(gl.capture, 1);
    capture_graphic = create_graphic(640, 480);
    fade_count = 0;
    for (int c = 0; c < 60; ++c) {
        scene_fade();
        ASSERT_EQ(gl.func_state, 12) << c;
    }
    scene_fade();
    EXPECT_EQ(gl.func_state, 70);
    EXPECT_EQ(fade_count, 0);
    int w = -7, h = -7;
    EXPECT_EQ(get_graphic_size(capture_graphic, &w, &h), -1) << "the capture is deleted";
}

TEST_F(ShellScenes, FrameCounterWrapsToOneAndStandsStillInThePause) {
    gl.func_state = 60;
    gl.frame = FRAME_WRAP - 1;
    advance_frame_counter();
    EXPECT_EQ(gl.frame, FRAME_WRAP);
    advance_frame_counter();
    EXPECT_EQ(gl.frame, 1);
    gl.func_state = 10;
    advance_frame_counter();
    EXPECT_EQ(gl.frame, 1);
}

TEST_F(ShellScenes, UnknownScenesLogEveryFrame) {
    for (int state : {3, 4, 45, 111, -1}) {
        clear_debug_overlay();
        gl.func_state = state;
        run_frame_scene();
        run_frame_scene();
        ASSERT_EQ(debug_overlay_line_count(), 2) << state;
        EXPECT_STREQ(debug_overlay_line(0), "不明なgl.func_state") << state;
        EXPECT_EQ(gl.func_state, state);
    }
    clear_debug_overlay();
}

// The loop moves the one-frame boot scenes on itself; the logo and the fade
// stay until they are done. The notice line follows every scene from state 3
// on, except the common asset load.
TEST_F(ShellScenes, OneFrameScenesMoveOnAndSceneZeroHasNoNotice) {
    logo_count = 0;
    fade_count = 0;
    capture_graphic = -1;
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 50}, {12, 12}};
    for (const auto& [state, after] : cases) {
        clear_debug_overlay();
        gl.func_state = state;
        run_frame_scene();
        EXPECT_EQ(gl.func_state, after) << state;
        EXPECT_EQ(debug_overlay_line_count(), 0) << state;
    }
    EXPECT_EQ(bgm_channel[bgm_current].title_num, 30) << "start-up init ran";
    delete_graphic(logo_graphic);
    replay_free_buffer();

    const struct {
        int ran, now;
        bool due;
    } notice[] = {{0, 1, false}, {0, 50, false}, {1, 1, false}, {1, 2, false},
                  {2, 50, true}, {12, 3, true},  {50, 12, true}};
    for (const auto& c : notice) {
        gl.func_state = c.now;
        EXPECT_EQ(notice_line_due(c.ran), c.due) << c.ran << " -> " << c.now;
    }
}

TEST(ShellBoot, HeadlessBootShowsTheLogoAndReachesTheTitleState) {
    TempRoot root;
    const std::string dim = root.file("logo_dim.png");
    const std::string full = root.file("logo_full.png");
    const std::string end = root.file("end.png");
    std::string err;
    // Frame 1 runs scene 0; logo frame c is presented as frame c + 2.
    const int code = run_game({"--root", root.path, "--headless", "--frames", "260", "--shot-at", "42", dim,
                               "--shot-at", "122", full, "--screenshot", end},
                              &err);
    ASSERT_EQ(code, 0) << err;
    Image a, b;
    ASSERT_TRUE(read_png(dim, &a));
    ASSERT_TRUE(read_png(full, &b));
    ASSERT_EQ(b.width, 640);
    ASSERT_EQ(b.height, 480);
    EXPECT_GT(b.mean_brightness(), 40.0) << "the logo is visible";
    // c = 40 draws at brightness 120 of 255.
    EXPECT_NEAR(a.mean_brightness() / b.mean_brightness(), 120.0 / 255.0, 0.05);
    // Every state of the boot has its row, the title menu's included.
    EXPECT_EQ(err.find(cp932_to_utf8("不明なgl.func_state")), std::string::npos);
    // In state 50 the loop draws the menu backdrop: the title picture at full brightness.
    Image e;
    ASSERT_TRUE(read_png(end, &e));
    EXPECT_GT(e.mean_brightness(), 40.0) << "the title backdrop shows";
    const uint8_t* logo_px = b.at(600, 460);
    const uint8_t* title_px = e.at(600, 460);
    EXPECT_NE(std::vector<uint8_t>(logo_px, logo_px + 3), std::vector<uint8_t>(title_px, title_px + 3))
        << "the backdrop is not the logo";
}

// Starts that cannot show the game stop at once with their reason on stderr
// and a failing exit status; --help lists the options and succeeds.
TEST(ShellBoot, StartsThatCannotRunSayWhyAndFail) {
    TempRoot with_data;
    TempRoot bare;
    std::filesystem::remove(bare.file("etc"));   // the link only
    TempRoot empty_data;
    std::filesystem::remove(empty_data.file("etc"));
    std::filesystem::create_directories(empty_data.file("etc/data"));
    const std::string missing_root = bare.file("nowhere");
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool fails;
        std::vector<std::string> says;
    } cases[] = {
        {"no data folder", {"--root", bare.path, "--headless", "--frames", "5"}, true,
         {bare.path + "/etc/data/", "scripts/run", "scripts/gen_data"}},
        {"no font", {"--root", empty_data.path, "--headless", "--frames", "5"}, true,
         {empty_data.path + "/etc/data/font/ipagp.ttf"}},
        {"a game folder that is not there", {"--root", missing_root, "--headless"}, true,
         {missing_root, "does not exist"}},
        {"no display", {"--root", with_data.path, "--frames", "5"}, true, {"no display", "--headless"}},
        {"a screenshot without pixels", {"--root", with_data.path, "--headless", "--no-pixels", "--screenshot", "x.png"},
         true, {"--no-pixels"}},
        {"a screenshot into a missing folder",
         {"--root", with_data.path, "--headless", "--frames", "5", "--screenshot", with_data.file("no/x.png")}, true,
         {with_data.file("no/x.png")}},
        {"--help", {"--help"}, false, {}},
    };
    // The window start sees no display, whatever the machine running the test has.
    const char* display = getenv("DISPLAY");
    const std::string kept_display = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        const int code = run_game(c.args, &err);
        EXPECT_EQ(code != 0, c.fails) << err;
        for (const std::string& part : c.says) EXPECT_NE(err.find(part), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(missing_root)) << "a missing game folder is not made";
    if (display != nullptr) setenv("DISPLAY", kept_display.c_str(), 1);
}

TEST_F(ShellPacing, DrawFpsAddsTheShownRateOnlyOnceACycleCompleted) {
    replay.fps_sum = 0;
    fps_average_ms = 0;
    draw_fps();
    EXPECT_EQ(replay.fps_sum, 0.0);
    fps_average_ms = 20.0;
    draw_fps();
    draw_fps();
    EXPECT_DOUBLE_EQ(replay.fps_sum, 100.0);
    fps_average_ms = 0;
}

TEST(ShellBoot, FirstStartWritesTheFilesAndArmsTheTitleMusic) {
    TempRoot root;
    PlatformOptions options;
    options.headless = true;
    options.root = root.path;
    platform_set_options(options);
    HarnessOptions harness;
    harness.frames = 300;
    harness_set(harness);
    gl = GameState{};
    logo_count = 0;
    ASSERT_EQ(game_main(), 0);
    harness_set(HarnessOptions{});
    // No config at first start: the defaults were written with a fresh save.
    EXPECT_EQ(std::filesystem::file_size(root.file("dat/c2.dat")), 136048u);
    EXPECT_EQ(std::filesystem::file_size(root.file("dat/s2.dat")), 135172u);
    // Scene 2 armed the title music, which loaded and passed its start delay.
    const BgmChannel& music = bgm_channel[bgm_current];
    EXPECT_EQ(music.title_num, 30);
    EXPECT_EQ(music.state, 1);
    EXPECT_GT(music.handle, 0);
    EXPECT_GT(gl.bgm_count, 40);
    EXPECT_EQ(gl.loop_pos[30], 2229);
    EXPECT_EQ(gl.func_state, 50);
}
