// Graphic handles, draw state, placement rules and the sprite batch, drawn
// headless into the real back buffer and read back.
#include "platform/harness.h"
#include "platform/image_load.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.141592653589788;

// Channels are plain ints, so Near() can subtract two colours without wrapping below zero. Values
// are meant to stay in 0..255, because image() narrows each one to a byte.
struct Rgba {
    int r, g, b, a;
};

constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba BLACK{0, 0, 0, 255};

// A 2x1 palette PNG with a tRNS chunk: pixel 0 opaque red, pixel 1 fully transparent blue.
const uint8_t PALETTE_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0xc5, 0xfa, 0x8b, 0xd3,
    0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0b,
    0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0x60, 0x64, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x49, 0x1e,
    0x9d, 0xdc, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// An 8x8 baseline JPEG of solid red.
const uint8_t RED_JPEG[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x01, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04, 0x04, 0x03, 0x04, 0x06, 0x05, 0x06,
    0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06, 0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08,
    0x09, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x06, 0x08, 0x0b, 0x0c, 0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff,
    0xdb, 0x00, 0x43, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a, 0x07, 0x06, 0x07,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0, 0x00, 0x11,
    0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
    0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x09, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x0c,
    0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x17, 0x8a, 0x6b, 0xf8, 0xff, 0xd9
};

// Each test gets its own running platform: SetUp() starts it headless and TearDown() ends it. A
// test draws through the public calls, calls read() to copy the back buffer into frame_, and then
// checks single spots with pixel(). Drawing done after read() stays unseen until read() is called
// again.
class PlatformGraphics : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override { stop(); }

    // Brings the platform up with a cleared back buffer as the draw target. It is separate from
    // SetUp() so that a test can call stop() and start again with no_pixels set. The ASSERT lines
    // return from this function only, not from the test that called it.
    void start(bool no_pixels) {
        // Has to be set before platform_init(), so that SDL picks its dummy audio driver and needs
        // no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Process id plus test name keeps the folders apart when several test processes run at
        // once. A second start() in the same test gets the same path again, which stop() has
        // removed by then.
        root_ = std::filesystem::temp_directory_path() /
                ("qv_graphics_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = no_pixels;
        options.root = root_.string();
        platform_set_options(options);
        ASSERT_EQ(platform_init(), 0);
        // Set only once platform_init() has succeeded, so a failed start never leads stop() to
        // call platform_end().
        started_ = true;
        ASSERT_EQ(set_draw_target(DRAW_BACK_BUFFER), 0);
        // Many checks expect BLACK wherever nothing was drawn, so they depend on this clear.
        clear_draw_target();
    }

    // May run twice in one test, once by hand and once from TearDown(); started_ keeps
    // platform_end() from being called a second time for the same start.
    void stop() {
        if (started_) platform_end();
        started_ = false;
        // The error_code overload reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Reads the back buffer once; pixel() then looks into that copy.
    void read() {
        // One frame is 640 * 480 * 4 = 1228800 bytes. Filling it with zeros first means a failed
        // read cannot leave the previous frame behind for pixel() to find.
        frame_.assign(640 * 480 * 4, 0);
        ASSERT_TRUE(video_read_target(frame_.data()));
    }
    // Needs an earlier read(), and x in 0..639 and y in 0..479, since nothing is range-checked.
    // Rows follow each other without padding: pixel(10, 2) starts at byte (2 * 640 + 10) * 4 =
    // 5160.
    Rgba pixel(int x, int y) const {
        const uint8_t* p = frame_.data() + (static_cast<size_t>(y) * 640 + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }

    // A graphic whose pixels come from a function of (x, y).
    static int image(int w, int h, const std::function<Rgba(int, int)>& at) {
        // Rows run from top to bottom without padding, four bytes per pixel in the order R, G, B,
        // A; pixel() reads the back buffer in the same layout.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba c = at(x, y);
                uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = static_cast<uint8_t>(c.r);
                p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b);
                p[3] = static_cast<uint8_t>(c.a);
            }
        }
        return gfx_create_from_rgba(rgba.data(), w, h);
    }
    static int solid(int w, int h, Rgba c) {
        return image(w, h, [c](int, int) { return c; });
    }

    std::filesystem::path root_;
    std::vector<uint8_t> frame_;
    bool started_ = false;
};

// Colour equality within the rounding a GPU blend may add.
::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tolerance = 2) {
    // Alpha is left out of the comparison, so a test that cares about alpha has to draw the result
    // over a known background and look at the colour. The tolerance is inclusive and applies to
    // each channel by itself.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// ---------------------------------------------------------------- placement

TEST_F(PlatformGraphics, RotationTurnsClockwiseAboutTheIntegerCentre) {
    // 4x2: left half red, right half green. Turned by +pi/2 the right half must end
    // up below the centre on the y-down screen.
    const int halves = image(4, 2, [](int x, int) { return x < 2 ? RED : GREEN; });
    ASSERT_GT(halves, 0);
    // The 4x2 image has its centre at (2, 1), so unturned it would cover x 98..101 and y 99..100.
    // After the quarter turn it covers x 99..100 and y 98..101, with red in the upper two rows and
    // green in the lower two.
    EXPECT_EQ(draw_graphic_rotated(100, 100, 1.0, PI / 2, halves, 1, 0), 0);
    // 3x3 with a white top-left pixel: the centre is (1, 1), so that pixel lands at (cx-1, cy-1).
    const int odd = image(3, 3, [](int x, int y) { return x == 0 && y == 0 ? WHITE : BLUE; });
    // With the centre at (1, 1) the image covers 49..51 on both axes, which is why 48 and 52 are
    // checked for black below.
    EXPECT_EQ(draw_graphic_rotated_f(50.0f, 50.0f, 1.0, 0.0, odd, 1, 0), 0);
    // Flipped, the red half moves to the right.
    EXPECT_EQ(draw_graphic_rotated(200, 100, 1.0, 0.0, halves, 1, 1), 0);
    read();
    // (The rows next to the seam are left out: SDL's software rasterizer samples
    // a turned texture half a texel off.)
    EXPECT_TRUE(Near(pixel(99, 101), GREEN));
    EXPECT_TRUE(Near(pixel(100, 101), GREEN));
    EXPECT_TRUE(Near(pixel(99, 98), RED));
    EXPECT_TRUE(Near(pixel(100, 98), RED));
    EXPECT_TRUE(Near(pixel(98, 100), BLACK));
    EXPECT_TRUE(Near(pixel(101, 100), BLACK));
    EXPECT_TRUE(Near(pixel(99, 97), BLACK));
    EXPECT_TRUE(Near(pixel(99, 102), BLACK));

    EXPECT_TRUE(Near(pixel(49, 49), WHITE));
    EXPECT_TRUE(Near(pixel(51, 51), BLUE));
    EXPECT_TRUE(Near(pixel(48, 48), BLACK));
    EXPECT_TRUE(Near(pixel(52, 52), BLACK));

    // The last argument mirrors the image inside the same footprint, x 198..201 and y 99..100, so
    // green is now the left half.
    EXPECT_TRUE(Near(pixel(198, 99), GREEN));
    EXPECT_TRUE(Near(pixel(201, 100), RED));
}

TEST_F(PlatformGraphics, NegativeScaleMirrorsThroughTheCentreAndZeroDrawsNothing) {
    const int halves = image(4, 2, [](int x, int) { return x < 2 ? RED : GREEN; });
    // Scale -1 keeps the footprint x 98..101 but swaps the sides, so green shows at 98 and red at
    // 101. The vertical mirroring cannot be seen here because both rows are alike.
    EXPECT_EQ(draw_graphic_rotated(100, 100, -1.0, 0.0, halves, 1, 0), 0);
    // The sprite above may still be waiting in the batch. Without this flush it would be counted
    // after "before" was taken and the comparison below would fail.
    gfx_flush();
    const int before = gfx_draw_calls_submitted();
    // Scale 0 is a success, not an error: the call returns 0 but nothing reaches the renderer.
    EXPECT_EQ(draw_graphic_rotated(300, 300, 0.0, 1.0, halves, 1, 0), 0);
    gfx_flush();
    EXPECT_EQ(gfx_draw_calls_submitted(), before);
    // Scale 2 doubles the footprint around the same centre.
    EXPECT_EQ(draw_graphic_rotated(400, 100, 2.0, 0.0, halves, 1, 0), 0);
    read();
    EXPECT_TRUE(Near(pixel(98, 99), GREEN));
    EXPECT_TRUE(Near(pixel(101, 100), RED));
    EXPECT_TRUE(Near(pixel(300, 300), BLACK));
    // At scale 2 the image is 8x4 and its centre offset (4, 2), so it covers x 396..403 and y
    // 98..101. Pixels 404 and 102 are the first ones outside.
    EXPECT_TRUE(Near(pixel(396, 98), RED));
    EXPECT_TRUE(Near(pixel(403, 101), GREEN));
    EXPECT_TRUE(Near(pixel(404, 100), BLACK));
    EXPECT_TRUE(Near(pixel(400, 102), BLACK));
}

TEST_F(PlatformGraphics, QuadCornersStretchAndPartLandWhereAsked) {
    // 2x2: TL red, TR green, BR blue, BL white.
    const int four = image(2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? WHITE : BLUE); });
    // Corners go clockwise from the image's top-left. Each texel grows to 10x10 pixels, and the
    // checks sit two pixels in from the corners, well away from the seams between colours.
    EXPECT_EQ(draw_graphic_quad(10, 10, 30, 10, 30, 30, 10, 30, four, 1), 0);
    // Corners handed over turned by 180 degrees: the image's top-left corner sits bottom-right.
    EXPECT_EQ(draw_graphic_quad_f(70, 70, 50, 70, 50, 50, 70, 50, four, 1), 0);
    // The second corner is exclusive: the image fills x 100..139 and y 10..49, so column 140 stays
    // black.
    EXPECT_EQ(draw_graphic_stretched(100, 10, 140, 50, four, 1), 0);
    // Source (1, 0, 1, 2): the right column, its top at (200, 10).
    EXPECT_EQ(draw_graphic_part_f(200.0f, 10.0f, 1, 0, 1, 2, four, 1), 0);
    // A source rectangle reaching past the graphic draws only the part inside, in place.
    EXPECT_EQ(draw_graphic_part_f(300.0f, 10.0f, -1, 1, 3, 5, four, 1), 0);
    EXPECT_EQ(draw_graphic(400, 10, four, 1), 0);
    read();
    EXPECT_TRUE(Near(pixel(12, 12), RED));
    EXPECT_TRUE(Near(pixel(28, 12), GREEN));
    EXPECT_TRUE(Near(pixel(28, 28), BLUE));
    EXPECT_TRUE(Near(pixel(12, 28), WHITE));
    EXPECT_TRUE(Near(pixel(52, 52), BLUE));
    EXPECT_TRUE(Near(pixel(68, 68), RED));
    EXPECT_TRUE(Near(pixel(101, 11), RED));
    EXPECT_TRUE(Near(pixel(139, 49), BLUE));
    EXPECT_TRUE(Near(pixel(140, 49), BLACK));
    EXPECT_TRUE(Near(pixel(200, 10), GREEN));
    EXPECT_TRUE(Near(pixel(200, 11), BLUE));
    EXPECT_TRUE(Near(pixel(201, 10), BLACK));
    // The source rectangle spans columns -1..1 and rows 1..5, of which only columns 0..1 of row 1
    // exist. The missing column still takes up its place, so 300 stays black, white lands at 301
    // and blue at 302. The call does not shift the visible part to the left.
    EXPECT_TRUE(Near(pixel(300, 10), BLACK));
    EXPECT_TRUE(Near(pixel(301, 10), WHITE));
    EXPECT_TRUE(Near(pixel(302, 10), BLUE));
    EXPECT_TRUE(Near(pixel(301, 11), BLACK));
    EXPECT_TRUE(Near(pixel(400, 10), RED));
    EXPECT_TRUE(Near(pixel(401, 11), BLUE));
    EXPECT_TRUE(Near(pixel(402, 10), BLACK));
}

// ---------------------------------------------------------------- draw state

TEST_F(PlatformGraphics, BlendModesBrightnessAndTheTransparentFlag) {
    // One sprite draw over a grey box. The mode and param go to set_blend_mode(), transparent goes
    // to draw_graphic(), and image_alpha is the alpha stored in the sprite's own pixels.
    struct Case {
        const char* name;
        int mode, param;
        int transparent;
        int image_alpha;
        Rgba want;   // sprite (200, 0, 0) over grey 100
    };
    // For "alpha half", red is 200 * 128/255 + 100 * 127/255, about 150, and green is 100 *
    // 127/255, about 50. Additive keeps the whole background: 100 + 200 * 128/255 is about 200,
    // while at full strength 100 + 200 = 300 stops at 255. In mode 0 the image alpha counts only
    // when the transparent flag is set.
    const Case cases[] = {
        {"alpha half", 1, 128, 1, 255, {150, 50, 50, 255}},
        {"alpha param clamped high", 1, 300, 1, 255, {200, 0, 0, 255}},
        {"alpha param clamped low", 1, -5, 1, 255, {100, 100, 100, 255}},
        {"additive half", 2, 128, 1, 255, {200, 100, 100, 255}},
        {"additive saturates", 2, 255, 1, 255, {255, 100, 100, 255}},
        {"alpha uses the image alpha too", 1, 255, 0, 128, {150, 50, 50, 255}},
        {"none, transparent: image alpha", 0, 255, 1, 128, {150, 50, 50, 255}},
        {"none, opaque: alpha ignored", 0, 255, 0, 0, {200, 0, 0, 255}},
    };
    int x = 0;
    for (const Case& c : cases) {
        const int sprite = solid(8, 8, Rgba{200, 0, 0, c.image_alpha});
        // The mode from the previous round is still active here. Without the reset the grey box
        // would itself be blended and the expected colours would not hold.
        set_blend_mode(0, 255);
        draw_box(x, 0, x + 8, 8, make_color(100, 100, 100), 1);
        set_blend_mode(c.mode, c.param);
        draw_graphic(x, 0, sprite, c.transparent);
        x += 10;
    }
    set_blend_mode(0, 255);
    // Brightness multiplies by v/255 after clamping each part to 0..255.
    const int white = solid(8, 8, WHITE);
    // The parts are clamped to 0, 128 and 255, so white comes out as (0, 128, 255).
    set_draw_brightness(-10, 128, 400);
    draw_graphic(0, 20, white, 1);
    draw_box(10, 20, 18, 28, make_color(255, 255, 255), 1);   // primitives too
    set_draw_brightness(255, 255, 255);
    read();
    // Walks the same slots as the drawing loop: 8 pixels wide, 10 apart, sampled three pixels
    // inside the box.
    x = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(pixel(x + 3, 3), c.want)) << c.name;
        x += 10;
    }
    EXPECT_TRUE(Near(pixel(3, 23), Rgba{0, 128, 255, 255}));
    EXPECT_TRUE(Near(pixel(13, 23), Rgba{0, 128, 255, 255}));
    // A mode or filter number outside the supported set is refused with -1.
    EXPECT_EQ(set_blend_mode(3, 255), -1);
    EXPECT_EQ(set_draw_filter_mode(2), -1);
}

TEST_F(PlatformGraphics, DrawAreaClipsSpritesAndPrimitivesUntilReset) {
    const int white = solid(40, 40, WHITE);
    // The lower right corner is exclusive: the area lets through x and y 10..19, so 19 is white
    // and 20 is black.
    set_draw_area(10, 10, 20, 20);
    draw_graphic(0, 0, white, 1);
    draw_box(100, 0, 140, 40, make_color(255, 0, 0), 1);   // outside the area: nothing
    set_draw_area(0, 0, 640, 480);
    draw_box(200, 0, 210, 10, make_color(0, 255, 0), 1);
    read();
    EXPECT_TRUE(Near(pixel(10, 10), WHITE));
    EXPECT_TRUE(Near(pixel(19, 19), WHITE));
    EXPECT_TRUE(Near(pixel(9, 15), BLACK));
    EXPECT_TRUE(Near(pixel(20, 15), BLACK));
    EXPECT_TRUE(Near(pixel(15, 20), BLACK));
    EXPECT_TRUE(Near(pixel(110, 10), BLACK));
    EXPECT_TRUE(Near(pixel(205, 5), GREEN));
    // clear_draw_target clears the whole target, whatever the area.
    set_draw_area(0, 0, 5, 5);
    // Pixel (15, 15) was white and lies outside the 5x5 area, so it turns black only if the clear
    // ignores the area.
    EXPECT_EQ(clear_draw_target(), 0);
    set_draw_area(0, 0, 640, 480);
    read();
    EXPECT_TRUE(Near(pixel(15, 15), BLACK));
}

TEST_F(PlatformGraphics, PrimitivesCoverTheirPixels) {
    const unsigned white = make_color(255, 255, 255);
    // A 0 as last argument draws only the outline, a 1 fills. The second corner is exclusive, so
    // this outline runs over x 10..19 and y 10..14.
    draw_box(10, 10, 20, 15, white, 0);
    draw_box(30, 10, 40, 15, white, 1);
    // The end point is not drawn: this line covers x 0..9, and the vertical one below covers y
    // 60..69.
    draw_line(0, 50, 10, 50, white, 1);
    draw_line(0, 60, 0, 70, white, 1);
    draw_pixel(5, 100, white);
    // The circle checks stay two pixels away from the rim (8 inside, 12 outside), so they do not
    // depend on exactly how the edge is rounded.
    draw_circle(100, 100, 10, white, 1);
    draw_circle(200, 100, 10, white, 0);
    draw_quad(300, 10, 320, 10, 320, 30, 300, 30, white, 1);
    // A blended outline meets itself at the corners without doubling.
    set_blend_mode(1, 128);
    // White at 128 over black gives 128. A corner pixel blended twice would reach 128 + 128 *
    // 127/255, about 192, and fail the comparison with the middle of the edge.
    draw_box(400, 10, 420, 20, white, 0);
    set_blend_mode(0, 255);
    read();
    EXPECT_TRUE(Near(pixel(10, 10), WHITE));
    EXPECT_TRUE(Near(pixel(19, 14), WHITE));
    EXPECT_TRUE(Near(pixel(15, 12), BLACK));
    EXPECT_TRUE(Near(pixel(20, 14), BLACK));
    EXPECT_TRUE(Near(pixel(19, 15), BLACK));
    EXPECT_TRUE(Near(pixel(35, 12), WHITE));
    EXPECT_TRUE(Near(pixel(39, 14), WHITE));
    EXPECT_TRUE(Near(pixel(40, 14), BLACK));
    EXPECT_TRUE(Near(pixel(0, 50), WHITE));
    EXPECT_TRUE(Near(pixel(9, 50), WHITE));
    EXPECT_TRUE(Near(pixel(10, 50), BLACK));
    EXPECT_TRUE(Near(pixel(0, 51), BLACK));
    EXPECT_TRUE(Near(pixel(0, 69), WHITE));
    EXPECT_TRUE(Near(pixel(0, 70), BLACK));
    EXPECT_TRUE(Near(pixel(5, 100), WHITE));
    EXPECT_TRUE(Near(pixel(6, 100), BLACK));
    EXPECT_TRUE(Near(pixel(100, 100), WHITE));
    EXPECT_TRUE(Near(pixel(100, 108), WHITE));
    EXPECT_TRUE(Near(pixel(100, 112), BLACK));
    EXPECT_TRUE(Near(pixel(200, 100), BLACK));
    EXPECT_TRUE(Near(pixel(210, 100), WHITE));
    EXPECT_TRUE(Near(pixel(200, 90), WHITE));
    EXPECT_TRUE(Near(pixel(310, 20), WHITE));
    EXPECT_TRUE(Near(pixel(320, 20), BLACK));
    EXPECT_TRUE(Near(pixel(400, 10), pixel(410, 10), 1));
    EXPECT_TRUE(Near(pixel(400, 10), Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(Near(pixel(410, 15), BLACK));
}

// ---------------------------------------------------------------- targets, capture, blur

TEST_F(PlatformGraphics, CaptureCopiesTheTargetAndIsOpaque) {
    // An opaque draw of a fully transparent image leaves colour without alpha in
    // the back buffer; the capture must still come out opaque.
    const int ghost = solid(10, 10, Rgba{0, 0, 255, 0});
    // With the transparent flag at 0 the blue is written as it is, together with its zero alpha.
    // That is the state the capture has to cope with.
    draw_graphic(20, 0, ghost, 0);
    draw_box(0, 0, 10, 10, make_color(255, 0, 0), 1);
    const int capture = create_graphic(640, 480);
    ASSERT_GT(capture, 0);
    EXPECT_EQ(capture_screen_to_graphic(0, 0, 640, 480, capture), 0);
    clear_draw_target();
    draw_box(0, 0, 640, 480, make_color(255, 255, 255), 1);
    // Capture pixel (x, y) shows up at (x + 100, y + 100), so the blue from (25, 5) is expected at
    // (125, 105). The untouched black at (115, 105) must hide the white box, which it does only if
    // the capture is opaque.
    draw_graphic(100, 100, capture, 1);
    // Part of a screen into a small graphic, from (5, 5) on.
    const int part = create_graphic(8, 8);
    // The region runs from 5 up to but not including 13, which is exactly the 8x8 of the graphic.
    EXPECT_EQ(capture_screen_to_graphic(5, 5, 13, 13, part), 0);   // white from the box
    EXPECT_EQ(capture_screen_to_graphic(0, 0, 8, 8, -1), -1);
    read();
    EXPECT_TRUE(Near(pixel(105, 105), RED));
    EXPECT_TRUE(Near(pixel(125, 105), BLUE));
    EXPECT_TRUE(Near(pixel(115, 105), BLACK));
    EXPECT_TRUE(Near(pixel(95, 95), WHITE));
    clear_draw_target();
    draw_graphic(0, 0, part, 1);
    read();
    EXPECT_TRUE(Near(pixel(0, 0), WHITE));
    EXPECT_TRUE(Near(pixel(7, 7), WHITE));
    EXPECT_TRUE(Near(pixel(8, 8), BLACK));
}

// A draw screen is both a target and a graphic: things are drawn into it, then it is drawn like a
// sprite. The last argument of create_draw_screen() asks for an alpha channel, which lets the
// undrawn part show the white behind it.
TEST_F(PlatformGraphics, DrawScreensTakeDrawsAndKeepTheirAlpha) {
    const int screen = create_draw_screen(64, 32, 1);
    ASSERT_GT(screen, 0);
    EXPECT_NE(set_draw_target(-1), 0);
    EXPECT_NE(set_draw_target(solid(4, 4, WHITE)), 0);   // a plain graphic is no target
    // Deliberately tiny: if the area survived the change of target, the green box would shrink to
    // one pixel and the check at (9, 9) would fail.
    set_draw_area(0, 0, 1, 1);
    ASSERT_EQ(set_draw_target(screen), 0);
    // The area was reset with the target: the whole box lands.
    draw_box(0, 0, 10, 10, make_color(0, 255, 0), 1);
    ASSERT_EQ(set_draw_target(DRAW_BACK_BUFFER), 0);
    draw_box(0, 0, 100, 100, make_color(255, 255, 255), 1);
    draw_graphic(0, 0, screen, 1);
    read();
    EXPECT_TRUE(Near(pixel(9, 9), GREEN));
    EXPECT_TRUE(Near(pixel(20, 5), WHITE));   // the rest of the screen is transparent
    EXPECT_TRUE(Near(pixel(90, 90), WHITE));
    int w = 0, h = 0;
    EXPECT_EQ(get_graphic_size(screen, &w, &h), 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
}

TEST_F(PlatformGraphics, GaussBlurUsesSigmaOfWidthTimesStrengthOver200) {
    // One white column on black; sigma = 8 * 100 / 200 = 4, so the column keeps
    // 1 / (sqrt(2 pi) * 4) of its light, about 25, spread evenly to both sides.
    const int screen = create_draw_screen(64, 8, 0);
    ASSERT_EQ(set_draw_target(screen), 0);
    clear_draw_target();
    draw_box(32, 0, 33, 8, make_color(255, 255, 255), 1);
    EXPECT_EQ(filter_graphic_gauss(screen, 8, 100), 0);
    std::vector<uint8_t> px(64 * 8 * 4);
    // Reads the current draw target, which is still the 64x8 screen, so the buffer has that size
    // and not the size of the back buffer.
    ASSERT_TRUE(video_read_target(px.data()));
    // Samples row 4, in the middle of the height. The column is uniform from top to bottom, so
    // only the horizontal spread matters.
    const auto red = [&](int x) { return px[(4 * 64 + x) * 4]; };
    EXPECT_NEAR(red(32), 25, 2);
    EXPECT_NEAR(red(28), red(36), 1);
    EXPECT_NEAR(red(36), 15, 2);   // 255 * exp(-16 / 32) / (sqrt(2 pi) * 4)
    // Twelve pixels away is three sigma: 25.4 * exp(-4.5) is about 0.3, which rounds to 0.
    EXPECT_EQ(red(20), 0);
    EXPECT_EQ(filter_graphic_gauss(screen, 0, 100), -1);
    EXPECT_EQ(filter_graphic_gauss(-1, 8, 100), -1);
    set_draw_target(DRAW_BACK_BUFFER);
}

// ---------------------------------------------------------------- handles and files

TEST_F(PlatformGraphics, HandleRules) {
    // Valid handles are greater than 0; zero and negative numbers are refused by every call tried
    // here.
    EXPECT_EQ(delete_graphic(0), -1);
    EXPECT_EQ(delete_graphic(-1), -1);
    EXPECT_EQ(draw_graphic(0, 0, -1, 1), -1);
    EXPECT_EQ(draw_graphic_rotated(0, 0, 1.0, 0.0, 0, 1, 0), -1);
    const int a = create_graphic(4, 4);
    ASSERT_GT(a, 0);
    EXPECT_EQ(delete_graphic(a), 0);
    EXPECT_EQ(delete_graphic(a), -1);
    EXPECT_EQ(draw_graphic(0, 0, a, 1), -1);
    // The odd start values show that a failed size query leaves both outputs untouched.
    int w = 77, h = 78;
    EXPECT_EQ(get_graphic_size(a, &w, &h), -1);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 78);
    const int b = create_graphic(4, 4);
    // Because numbers are not reused, a stale handle fails instead of quietly drawing some newer
    // graphic.
    EXPECT_GT(b, a);   // never the freed number again
    // A derived graphic keeps the shared texture alive after its source is gone.
    const int four = image(2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? WHITE : BLUE); });
    const int corner = derive_graphic(four, 1, 1, 1, 1);
    // Columns 1..2 reach past the 2x2 source. Deriving refuses such a rectangle, whereas
    // draw_graphic_part_f() cuts it down.
    EXPECT_EQ(derive_graphic(four, 1, 1, 2, 1), -1);
    ASSERT_GT(corner, 0);
    EXPECT_EQ(delete_graphic(four), 0);
    // Drawn after the source handle was deleted; the blue pixel read below proves that the texture
    // is still there.
    EXPECT_EQ(draw_graphic(0, 0, corner, 1), 0);
    EXPECT_EQ(create_graphic(0, 4), -1);
    read();
    EXPECT_TRUE(Near(pixel(0, 0), BLUE));
    EXPECT_TRUE(Near(pixel(1, 0), BLACK));
}

TEST_F(PlatformGraphics, FilesLoadByTheirSignatureAndGridsCutRowByRow) {
    // A PNG named .jpg and a JPEG named .png: the bytes decide.
    ASSERT_EQ(write_file_atomic("pal.jpg", PALETTE_PNG, sizeof PALETTE_PNG), 0);
    ASSERT_EQ(write_file_atomic("red.png", RED_JPEG, sizeof RED_JPEG), 0);
    // Only the first 40 bytes are written, so the PNG signature is intact but the file ends early
    // and loading has to fail.
    ASSERT_EQ(write_file_atomic("bad.png", PALETTE_PNG, 40), 0);
    const int pal = load_graphic("pal.jpg");
    const int red = load_graphic("red.png");
    ASSERT_GT(pal, 0);
    ASSERT_GT(red, 0);
    EXPECT_EQ(load_graphic("bad.png"), -1);
    EXPECT_EQ(load_graphic("missing.png"), -1);

    // A 640x480 picture of four quadrants, written by the screenshot path, cut 2x2.
    const unsigned colours[4] = {make_color(255, 0, 0), make_color(0, 255, 0), make_color(0, 0, 255),
                                 make_color(255, 255, 255)};
    // Numbers the quadrants row by row: 0 red top left, 1 green top right, 2 blue bottom left, 3
    // white bottom right. The grid cells must come back in this order.
    for (int i = 0; i < 4; ++i) draw_box((i % 2) * 320, (i / 2) * 240, (i % 2) * 320 + 320, (i / 2) * 240 + 240, colours[i], 1);
    clear_debug_overlay();
    present_frame();
    // Written under root_ but loaded below by its bare name, since relative names resolve against
    // the root given in the options.
    ASSERT_TRUE(harness_write_screenshot((root_ / "quads.png").string()));
    int cells[4] = {0, 0, 0, 0};
    ASSERT_EQ(load_graphic_grid("quads.png", 4, 2, 2, 320, 240, cells), 0);
    int too_big[2] = {5, 5};
    // Two columns of 400 need 800 pixels, more than the 640 the picture has.
    EXPECT_EQ(load_graphic_grid("quads.png", 2, 2, 1, 400, 240, too_big), -1);
    EXPECT_EQ(too_big[0], -1);   // no stale value survives a failed load
    EXPECT_EQ(too_big[1], -1);

    clear_draw_target();
    draw_graphic(0, 0, pal, 1);
    draw_graphic(10, 0, red, 1);
    // The cells are drawn in reverse, so white, blue, green, red is expected from left to right.
    // This checks the index of each cell, which drawing them in picture order would show less
    // clearly.
    for (int i = 0; i < 4; ++i) draw_graphic_stretched(100 + 20 * i, 100, 110 + 20 * i, 110, cells[3 - i], 1);
    read();
    EXPECT_TRUE(Near(pixel(0, 0), RED));
    EXPECT_TRUE(Near(pixel(1, 0), BLACK));   // the transparent palette entry
    EXPECT_TRUE(Near(pixel(17, 7), RED, 6));   // JPEG rounding
    EXPECT_TRUE(Near(pixel(105, 105), WHITE));
    EXPECT_TRUE(Near(pixel(125, 105), BLUE));
    EXPECT_TRUE(Near(pixel(145, 105), GREEN));
    EXPECT_TRUE(Near(pixel(165, 105), RED));

    // Any cell names the grid; all four go.
    EXPECT_EQ(delete_graphic_set(cells[2]), 0);
    for (int cell : cells) EXPECT_EQ(draw_graphic(0, 0, cell, 1), -1);
    EXPECT_EQ(delete_graphic_set(cells[0]), -1);
    // Deleting the grid must not touch graphics that were loaded separately.
    EXPECT_EQ(draw_graphic(0, 0, pal, 1), 0);
}

// Uses plain TEST without the fixture, because image_decode() works on bytes in memory and needs
// no running platform.
TEST(PlatformImage, DecodesPaletteTransparencyAndRejectsDamage) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(image_decode(PALETTE_PNG, sizeof PALETTE_PNG, &rgba, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // Palette indices are expanded to RGBA, and the transparent pixel keeps its blue colour with
    // alpha 0.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0}));
    ASSERT_TRUE(image_decode(RED_JPEG, sizeof RED_JPEG, &rgba, &w, &h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    // JPEG carries no alpha, so the decoder has to fill in 255.
    EXPECT_EQ(rgba[3], 255);
    // Cut anywhere inside the image data, a PNG fails cleanly.
    for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, size_t{60}, sizeof PALETTE_PNG - 13}) {
        // The cuts include an empty input and 7 bytes, one short of the PNG signature. The longest
        // one drops 13 bytes: the 12-byte end chunk and one byte of the chunk before it.
        EXPECT_FALSE(image_decode(PALETTE_PNG, cut, &rgba, &w, &h)) << cut;
    }
    const uint8_t text[] = "GIF89a not an image we read";
    EXPECT_FALSE(image_decode(text, sizeof text, &rgba, &w, &h));
    // A header that claims a picture too big to hold.
    std::vector<uint8_t> huge(RED_JPEG, RED_JPEG + sizeof RED_JPEG);
    // Sizes are big-endian with a low byte of 8, so each side becomes 0xFF08 = 65288. As RGBA that
    // would take about 17 GB, and the decoder must refuse instead of trying to allocate it.
    huge[0xa3] = 0xFF;   // height high byte in the frame header
    huge[0xa5] = 0xFF;   // width high byte
    EXPECT_FALSE(image_decode(huge.data(), huge.size(), &rgba, &w, &h));
}

// ---------------------------------------------------------------- batching

TEST_F(PlatformGraphics, ConsecutiveAlikeSpritesAreOneSubmission) {
    const int sprite = solid(16, 16, WHITE);
    const int other = solid(16, 16, RED);
    // Returns how many submissions a group of draws causes. The first flush keeps earlier pending
    // sprites out of the count, and the second pushes out the group's own last batch.
    const auto count = [](const std::function<void()>& draws) {
        gfx_flush();
        const int before = gfx_draw_calls_submitted();
        draws();
        gfx_flush();
        return gfx_draw_calls_submitted() - before;
    };
    EXPECT_EQ(count([&] {
                  // Position and angle change with every sprite, yet they stay in one batch; only
                  // a change of texture or draw state may split it.
                  for (int i = 0; i < 500; ++i) draw_graphic_rotated_f(i % 640, i % 480, 1.0, i * 0.01, sprite, 1, 0);
              }),
              1);
    EXPECT_EQ(count([&] {
                  set_blend_mode(1, 200);
                  for (int i = 0; i < 10; ++i) draw_graphic(i, 0, sprite, 1);
                  set_blend_mode(2, 200);
                  for (int i = 0; i < 10; ++i) draw_graphic(i, 0, sprite, 1);
                  set_blend_mode(0, 255);
              }),
              2);
    EXPECT_EQ(count([&] {
                  // Two textures take turns, so no two neighbours match and each sprite is its own
                  // submission. The batch keeps the draw order and does not sort by texture, since
                  // sorting would change what overlaps what.
                  for (int i = 0; i < 10; ++i) draw_graphic(i, 0, i % 2 ? sprite : other, 1);
              }),
              10);
    EXPECT_EQ(count([&] {
                  // The five are: sprite at full brightness, dimmed sprite, full brightness again,
                  // the box, and the sprite after it. Returning to an earlier state does not
                  // rejoin the earlier batch.
                  draw_graphic(0, 0, sprite, 1);
                  set_draw_brightness(100, 100, 100);
                  draw_graphic(0, 0, sprite, 1);
                  set_draw_brightness(255, 255, 255);
                  draw_graphic(0, 0, sprite, 1);
                  draw_box(0, 0, 4, 4, make_color(1, 2, 3), 1);
                  draw_graphic(0, 0, sprite, 1);
              }),
              5);
    // Setting the same state again splits nothing.
    EXPECT_EQ(count([&] {
                  draw_graphic(0, 0, sprite, 1);
                  set_blend_mode(0, 255);
                  set_draw_area(0, 0, 640, 480);
                  draw_graphic(0, 0, sprite, 1);
              }),
              1);
}

// Handles, sizes, return values and submission counts must behave the same with no renderer
// present; only reading pixels back fails.
TEST_F(PlatformGraphics, WithoutPixelsEveryCallStillRunsAndBatches) {
    // SetUp() has already started the platform with pixels, so it has to be ended before the
    // second start.
    stop();
    start(true);
    EXPECT_EQ(video_renderer(), nullptr);
    EXPECT_FALSE(video_pixels());
    const int sprite = solid(16, 16, WHITE);
    ASSERT_GT(sprite, 0);
    int w = 0, h = 0;
    EXPECT_EQ(get_graphic_size(sprite, &w, &h), 0);
    EXPECT_EQ(w, 16);
    gfx_flush();
    const int before = gfx_draw_calls_submitted();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(draw_graphic_rotated_f(10.0f, 10.0f, 1.0, i * 0.1, sprite, 1, 0), 0);
    set_blend_mode(2, 255);
    EXPECT_EQ(draw_graphic(0, 0, sprite, 1), 0);
    set_blend_mode(0, 255);
    gfx_flush();
    // The hundred turned sprites make one submission, and the additive sprite makes the second.
    EXPECT_EQ(gfx_draw_calls_submitted() - before, 2);
    const int capture = create_graphic(640, 480);
    EXPECT_EQ(capture_screen_to_graphic(0, 0, 640, 480, capture), 0);
    EXPECT_EQ(filter_graphic_gauss(capture, 8, 100), 0);
    std::vector<uint8_t> frame(640 * 480 * 4);
    // With no pixels to read the call reports false, so the fixture's read() cannot be used in
    // this test.
    EXPECT_FALSE(video_read_target(frame.data()));
    EXPECT_EQ(delete_graphic(sprite), 0);
    EXPECT_EQ(draw_graphic(0, 0, sprite, 1), -1);
}

}  // namespace
