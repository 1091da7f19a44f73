// The frame: start-up settings, present with the on-screen log, the virtual
// clock of headless runs, quitting, and the letterbox of a resized window.
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Gives each test a fresh headless platform with pixels, ended again in TearDown, so targets and
// clock changes do not leak into the next test.
class PlatformVideo : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override {
        clear_debug_overlay();
        platform_end();
    }
    // Options go in before platform_init, which starts the platform with them. A failed ASSERT
    // leaves only this function: called from SetUp it still keeps the test body from running, but
    // called from a body, the body goes on.
    void start(bool no_pixels) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = no_pixels;
        platform_set_options(options);
        harness_set(HarnessOptions{});   // counts the frames presented
        ASSERT_EQ(platform_init(), 0);
        set_draw_target(DRAW_BACK_BUFFER);
        clear_draw_target();
    }
    // Reads the current target, with no present needed. The check is an EXPECT because ASSERT
    // macros return without a value and so compile only in void functions.
    static std::vector<uint8_t> target() {
        std::vector<uint8_t> rgba(640 * 480 * 4);
        EXPECT_TRUE(video_read_target(rgba.data()));
        return rgba;
    }
    // Rows are 640 pixels of four bytes, red first: (205, 205) starts at byte (205 * 640 + 205) *
    // 4 = 525620. The tests add 1 for green and 3 for alpha.
    static int red_at(const std::vector<uint8_t>& rgba, int x, int y) {
        return rgba[(static_cast<size_t>(y) * 640 + x) * 4];
    }
};

TEST(PlatformVideoSettings, ColourDepthIsKeptAsAskedAndOddModesRefused) {
    EXPECT_EQ(set_screen_mode(640, 480, 16, 60), 0);
    EXPECT_EQ(get_screen_color_bits(), 16);
    // Refused for its size alone, since 32 bits is accepted below; the next call is refused for
    // its depth alone. Neither may disturb the 16 stored before.
    EXPECT_EQ(set_screen_mode(800, 600, 32, 60), -1);
    EXPECT_EQ(set_screen_mode(640, 480, 8, 60), -1);
    EXPECT_EQ(get_screen_color_bits(), 16);
    EXPECT_EQ(set_screen_mode(640, 480, 32, 60), 0);
    EXPECT_EQ(get_screen_color_bits(), 32);
}

// Uses no fixture, because it needs a process in which no platform is running: suites that ran
// earlier must have ended theirs.
TEST(PlatformVideoSettings, NothingRunsBeforeStartUp) {
    EXPECT_NE(process_messages(), 0);
    EXPECT_NE(clear_draw_target(), 0);
    EXPECT_EQ(draw_box(0, 0, 4, 4, make_color(1, 1, 1), 1), -1);
    EXPECT_EQ(create_graphic(4, 4), -1);
    std::vector<uint8_t> rgba(640 * 480 * 4);
    EXPECT_FALSE(video_read_last_frame(rgba.data()));
    present_frame();   // harmless
}

TEST_F(PlatformVideo, PresentShowsTheFrameWithTheLogAndKeepsTheGamesState) {
    const int frames = harness_frame();
    draw_box(200, 200, 210, 210, make_color(255, 0, 0), 1);
    // State the game left set must survive the log drawn over the frame.
    const int screen = create_draw_screen(32, 32, 0);
    // White at alpha 128 over black gives about 128, and the 100x100 area lets the box at 50
    // through but cuts the one at 150. The red box above was drawn before both settings, so it
    // shows in full.
    set_blend_mode(1, 128);
    set_draw_area(0, 0, 100, 100);
    print_debug_overlay("frame log\n");
    present_frame();
    EXPECT_EQ(harness_frame(), frames + 1);
    std::vector<uint8_t> shown(640 * 480 * 4);
    ASSERT_TRUE(video_read_last_frame(shown.data()));
    EXPECT_EQ(red_at(shown, 205, 205), 255);
    EXPECT_EQ(shown[(205 * 640 + 205) * 4 + 3], 255);

    clear_draw_target();
    draw_box(50, 50, 60, 60, make_color(255, 255, 255), 1);
    draw_box(150, 150, 160, 160, make_color(255, 255, 255), 1);
    const std::vector<uint8_t> after = target();
    EXPECT_NEAR(red_at(after, 55, 55), 128, 2);   // still alpha 128
    EXPECT_EQ(red_at(after, 155, 155), 0);        // still clipped

    // A draw screen that was the target stays the target across the present.
    set_blend_mode(0, 255);
    ASSERT_EQ(set_draw_target(screen), 0);
    present_frame();
    draw_box(0, 0, 32, 32, make_color(0, 255, 0), 1);
    set_draw_target(DRAW_BACK_BUFFER);
    clear_draw_target();
    // Green at (310, 310) proves that the box went into the screen after the present. The point
    // also lies outside the 100x100 area set earlier, so that area must no longer apply here.
    draw_graphic(300, 300, screen, 0);
    const std::vector<uint8_t> back = target();
    EXPECT_EQ(back[(310 * 640 + 310) * 4 + 1], 255);
    EXPECT_EQ(back[(10 * 640 + 10) * 4 + 1], 0);
}

TEST_F(PlatformVideo, HeadlessFramesAdvanceTheClockAndQuitSticks) {
    const int t0 = now_ms();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(process_messages(), 0);
    // The fraction has to be carried between frames: steps cut to 16 ms would add up to 48.
    EXPECT_EQ(now_ms() - t0, 50);   // three frames of 1000/60 ms
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_NE(process_messages(), 0);
    // The first call has already taken the event from the queue, so the quit must be remembered.
    EXPECT_NE(process_messages(), 0);
}

TEST_F(PlatformVideo, LetterboxMapsWindowPixelsToGamePixels) {
    int gx = -9, gy = -9;
    EXPECT_TRUE(video_window_to_game(10, 20, &gx, &gy));
    EXPECT_EQ(gx, 10);
    EXPECT_EQ(gy, 20);
    EXPECT_FALSE(video_window_to_game(-1, 5, &gx, &gy));
    // The coordinates are written even when the point is outside the picture and the result is
    // false.
    EXPECT_EQ(gx, -1);
    EXPECT_FALSE(video_window_to_game(640, 479, &gx, &gy));
    int wx = 0, wy = 0;
    video_game_to_window(639, 479, &wx, &wy);
    EXPECT_EQ(wx, 639);
    EXPECT_EQ(wy, 479);

    // The hidden window of a headless run, widened to 1280x800: the game keeps
    // 4:3 at 1066x800, centred with 107 px bars left and right.
    SDL_Window* window = nullptr;
    // SDL numbers windows from 1, so trying small ids finds the platform's window without a handle
    // to it.
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 800);
    process_messages();
    present_frame();
    // The scale is the smaller of 1280/640 = 2 and 800/480 = 1.67, giving a width of 1066 and bars
    // of (1280 - 1066) / 2 = 107. The last game column is therefore at 107 + 1066 - 1 = 1172.
    EXPECT_TRUE(video_window_to_game(107, 0, &gx, &gy));
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
    EXPECT_FALSE(video_window_to_game(106, 400, &gx, &gy));
    EXPECT_TRUE(video_window_to_game(1172, 799, &gx, &gy));
    EXPECT_EQ(gx, 639);
    EXPECT_EQ(gy, 479);
    EXPECT_FALSE(video_window_to_game(1173, 400, &gx, &gy));
    // Whole multiples only: 1x, centred.
    set_integer_scaling(1);
    // At 1x the margins are (1280 - 640) / 2 = 320 and (800 - 480) / 2 = 160, so game (100, 100)
    // lands on (420, 260).
    EXPECT_TRUE(video_window_to_game(320, 160, &gx, &gy));
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
    EXPECT_FALSE(video_window_to_game(319, 160, &gx, &gy));
    video_game_to_window(100, 100, &wx, &wy);
    EXPECT_EQ(wx, 420);
    EXPECT_EQ(wy, 260);
    set_integer_scaling(0);
}

TEST_F(PlatformVideo, WithoutPixelsFramesStillRun) {
    // SetUp has already started a platform with pixels; it must end before one without them can
    // start.
    platform_end();
    start(true);
    EXPECT_EQ(video_renderer(), nullptr);
    const int frames = harness_frame();
    draw_box(0, 0, 10, 10, make_color(255, 0, 0), 1);
    EXPECT_EQ(clear_draw_target(), 0);
    EXPECT_EQ(process_messages(), 0);
    present_frame();
    EXPECT_EQ(harness_frame(), frames + 1);
    std::vector<uint8_t> rgba(640 * 480 * 4);
    EXPECT_FALSE(video_read_last_frame(rgba.data()));
}

}  // namespace
