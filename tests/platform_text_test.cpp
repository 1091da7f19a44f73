// Fonts from memory and Windows names, CP932 text layout and drawing, and the
// modal one-line entry, all on the headless platform.
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* IPA_PGOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

struct Frame {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(640 * 480 * 4);
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * 640 + x) * 4]; }
    // Pixels in [x1, x2) x [y1, y2) that satisfy `test`.
    int count(int x1, int y1, int x2, int y2, const std::function<bool(const uint8_t*)>& test) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool lit(const uint8_t* p) { return p[0] + p[1] + p[2] > 3 * 64; }
bool white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool red(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

// A headless platform of the suite's own: whatever an earlier test left running is ended first.
void start_platform(const std::string& root, bool pixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_end();
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = !pixels;
    options.root = root;
    platform_set_options(options);
    ASSERT_EQ(platform_init(), 0);
    set_draw_target(DRAW_BACK_BUFFER);
}

class PlatformFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new TempRoot;
        start_platform(root->path, true);
    }
    static void TearDownTestSuite() {
        platform_end();
        delete root;
        root = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(video_renderer(), nullptr);
        clear_debug_overlay();   // the log is drawn over every presented frame
        set_blend_mode(0, 0);
        set_draw_brightness(255, 255, 255);
        clear_draw_target();
    }
    // Shows what was drawn since the last clear and reads it back.
    static Frame present() {
        Frame frame;
        present_frame();
        EXPECT_TRUE(video_read_last_frame(frame.rgba.data()));
        return frame;
    }
    static TempRoot* root;
};
TempRoot* PlatformFonts::root = nullptr;

std::vector<char> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(PlatformFonts, RegisteredBytesAreCopiedSoTheCallerMayFreeThem) {
    const std::vector<char> bytes = read_file(IPA_PGOTHIC);
    ASSERT_FALSE(bytes.empty()) << "fonts-ipafont-gothic is not installed";
    char* block = static_cast<char*>(malloc(bytes.size()));
    ASSERT_NE(block, nullptr);
    memcpy(block, bytes.data(), bytes.size());
    EXPECT_EQ(register_font_memory(block, bytes.size()), 1);
    memset(block, 0, bytes.size());   // a face still pointing here would read zeros
    free(block);

    const int font = create_font("IPA Pゴシック", 20, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(draw_text_format_font(100, 100, make_color(255, 255, 255), font, "Wave %d", 3), 0);
    const Frame frame = present();
    EXPECT_GT(frame.count(100, 100, 180, 124, white), 20);
    EXPECT_EQ(frame.count(0, 130, 640, 480, lit), 0);   // nothing below the line box

    const char junk[64] = {};
    EXPECT_EQ(register_font_memory(junk, sizeof junk), 0);
    EXPECT_EQ(register_font_memory(nullptr, 100), 0);
    delete_font(font);
}

TEST_F(PlatformFonts, WindowsGothicIsFixedPitchWithHalfWidthOneByteCharacters) {
    const int font = create_font("ＭＳ ゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(measure_text_format_font(font, "ア"), 16);
    EXPECT_EQ(measure_text_format_font(font, "a"), 8);
    EXPECT_EQ(measure_text_format_font(font, "ア"), 2 * measure_text_format_font(font, "a"));
    // The text window pads 1-byte characters with a space: every cell is one full width.
    EXPECT_EQ(measure_text_format_font(font, "a i W あ"), 4 * 16);
    EXPECT_EQ(measure_text_format_font(font, "ｱｲ"), 16);   // half-width katakana
    delete_font(font);
}

TEST_F(PlatformFonts, FormatsBeforeMeasuringAndDrawing) {
    const int font = create_font("IPA Pゴシック", 16, 6, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    const int formatted = measure_text_format_font(font, "%d MP", 120);
    EXPECT_GT(formatted, 0);
    EXPECT_EQ(formatted, measure_text_format_font(font, "120 MP"));
    EXPECT_EQ(measure_text_format_font(font, "%s/%s", "id", "pw"), measure_text_format_font(font, "id/pw"));
    // A '%' inside an argument is text, not a conversion.
    EXPECT_EQ(measure_text_format_font(font, "%s", "%d%%"), measure_text_format_font(font, "%%d%%%%"));
    EXPECT_EQ(measure_text_format_font(font, ""), 0);
    EXPECT_EQ(measure_text_format_font(font, "a\nb"), measure_text_format_font(font, "ab"));
    EXPECT_EQ(measure_text_format("%d", 5), measure_text_format("5"));
    EXPECT_GT(measure_text_format("abc"), 0);
    delete_font(font);
}

TEST_F(PlatformFonts, DrawsCp932TextInsideItsLineBox) {
    const char* hiragana_a = "あ";
    ASSERT_EQ(strlen(hiragana_a), 2u);   // compiled as CP932
    EXPECT_EQ(static_cast<unsigned char>(hiragana_a[0]), 0x82);
    EXPECT_EQ(static_cast<unsigned char>(hiragana_a[1]), 0xA0);

    const int font = create_font("ＭＳ ゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(measure_text_format_font(font, "%s", hiragana_a), 16);
    draw_text_format_font(200, 200, make_color(255, 255, 255), font, "%s", hiragana_a);
    const Frame frame = present();
    const int inside = frame.count(200, 200, 216, 216, lit);
    EXPECT_GT(inside, 10);
    // (x, y) is the top-left of the line box: the glyph neither rises above y nor starts left of x.
    EXPECT_EQ(frame.count(0, 0, 640, 199, lit), 0);
    EXPECT_EQ(frame.count(0, 0, 199, 480, lit), 0);
    delete_font(font);
}

TEST_F(PlatformFonts, EdgeFontsRingTheBodyInTheEdgeColour) {
    const int edged = create_font("IPA Pゴシック", 20, 0, 0x13, -1, -1, 0);
    const int plain = create_font("IPA Pゴシック", 20, 0, 0x02, -1, -1, 0);
    ASSERT_GT(edged, 0);
    ASSERT_GT(plain, 0);
    draw_text_format_font_edge(100, 100, make_color(255, 255, 255), make_color(255, 0, 0), edged, "HIT");
    draw_text_format_font_edge(100, 300, make_color(255, 255, 255), make_color(255, 0, 0), plain, "HIT");
    const Frame frame = present();
    EXPECT_GT(frame.count(95, 95, 200, 130, white), 20);
    EXPECT_GT(frame.count(95, 95, 200, 130, red), 20);   // the body does not hide the ring
    EXPECT_GT(frame.count(95, 295, 200, 330, white), 20);
    EXPECT_EQ(frame.count(95, 295, 200, 330, red), 0);   // no edge on a plain font
    // The edge colour defaults to black: the body alone shows on the black screen.
    clear_draw_target();
    draw_text_format_font(100, 100, make_color(0, 255, 0), edged, "HIT");
    const Frame green = present();
    EXPECT_EQ(green.count(95, 95, 200, 130, red), 0);
    EXPECT_GT(green.count(95, 95, 200, 130, [](const uint8_t* p) { return p[1] > 200 && p[0] < 60; }), 20);
    delete_font(edged);
    delete_font(plain);
}

TEST_F(PlatformFonts, BytesThatAreNoCp932CharacterBecomeQuestionMarks) {
    const int font = create_font("ＭＳ ゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"\x82", "?"},               // a lead byte at the end
        {"a\x82", "a?"},
        {"\x80", "?"},
        {"\xA0", "?"},
        {"\xFD\xFE\xFF", "???"},
        {"\x81\x20", "? "},          // a lead byte whose next byte cannot trail
        {"\x81\x7F" "b", "?b"},       // DEL is a control byte
        {"\x85\x40", "?"},           // a free code: a well-formed pair that maps to nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(measure_text_format_font(font, "%s", c.bytes), measure_text_format_font(font, "%s", c.shown))
            << c.shown;
        EXPECT_EQ(draw_text_format_font(300, 300, make_color(255, 255, 255), font, "%s", c.bytes), 0);
    }
    // A trail byte may be '@' or '\\': the pair is one character.
    EXPECT_EQ(measure_text_format_font(font, "\x81\x40"), 16);   // ideographic space
    EXPECT_EQ(measure_text_format_font(font, "ソ"), 16);          // 0x83 0x5C
    present();
    delete_font(font);
}

TEST_F(PlatformFonts, UnknownNamesFallBackToTheDefaultFace) {
    const int unknown = create_font("存在しない書体", 16, 0, 0x13, -1, -1, 0);
    const int pgothic = create_font("IPA Pゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(unknown, 0);
    ASSERT_GT(pgothic, 0);
    EXPECT_NE(unknown, pgothic);
    const char* sample = "Wii あア 123";
    EXPECT_EQ(measure_text_format_font(unknown, "%s", sample), measure_text_format_font(pgothic, "%s", sample));
    // The proportional face is not the fixed-pitch one.
    EXPECT_NE(measure_text_format_font(pgothic, "W"), measure_text_format_font(pgothic, "i"));
    draw_text_format_font(100, 100, make_color(255, 255, 255), unknown, "%s", sample);
    EXPECT_GT(present().count(100, 100, 300, 120, lit), 20);
    delete_font(unknown);
    delete_font(pgothic);
}

TEST_F(PlatformFonts, DeletedAndInvalidFontsDrawNothing) {
    const int font = create_font("IPA Pゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_GT(measure_text_format_font(font, "abc"), 0);
    EXPECT_EQ(delete_font(font), 0);
    EXPECT_EQ(delete_font(font), -1);
    for (int handle : {font, 0, -1, 999999}) {
        EXPECT_EQ(draw_text_format_font(100, 100, make_color(255, 255, 255), handle, "abc"), -1);
        EXPECT_EQ(draw_text_format_font_edge(100, 100, make_color(255, 255, 255), 0, handle, "abc"), -1);
        EXPECT_EQ(measure_text_format_font(handle, "abc"), -1);
    }
    EXPECT_EQ(present().count(0, 0, 640, 480, lit), 0);
    // A new font never takes the deleted number.
    const int again = create_font("IPA Pゴシック", 16, 0, 0x13, -1, -1, 0);
    EXPECT_GT(again, font);
    delete_font(again);
}

TEST_F(PlatformFonts, ManyDistinctGlyphsStayDrawable) {
    // More glyphs than one atlas page holds at this size: the cache must start over
    // cleanly and keep drawing.
    const int font = create_font("ＭＳ ゴシック", 256, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    std::string text;
    for (int trail = 0x9F; trail <= 0xF1; ++trail) {   // the hiragana row 0x82 0x9F..0xF1
        text.push_back(static_cast<char>(0x82));
        text.push_back(static_cast<char>(trail));
    }
    for (size_t i = 0; i < text.size(); i += 2) {
        const std::string one = text.substr(i, 2);
        draw_text_format_font(0, 0, make_color(255, 255, 255), font, "%s", one.c_str());
    }
    draw_text_format_font(0, 0, make_color(255, 255, 255), font, "%s", text.c_str());   // all in one call
    clear_draw_target();
    draw_text_format_font(100, 100, make_color(255, 255, 255), font, "%s", "あ");
    EXPECT_GT(present().count(100, 100, 356, 356, lit), 1000);
    delete_font(font);
}

// ---------------------------------------------------------------- the modal entry

namespace {

// Taps the keys one every other frame from frame `first`, through the harness script.
void script_keys(const std::string& path, const std::vector<std::string>& keys, const HarnessOptions& options = {},
                 int first = 0) {
    std::ofstream out(path);
    for (size_t i = 0; i < keys.size(); ++i) out << first + static_cast<int>(i) * 2 << " tap " << keys[i] << "\n";
    out.close();
    harness_set(options);
    std::string error;
    ASSERT_TRUE(harness_load_input(path, &error)) << error;
}

}  // namespace

using PlatformTextEntry = PlatformFonts;

TEST_F(PlatformTextEntry, TypedKeysEditTheBufferAsTheLimitsSay) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int max_bytes;
        int cancel_allowed;
        int result;
        const char* buffer;   // after the call; it starts as "old"
    };
    const Case cases[] = {
        {"confirm", {"A", "B", "1", "Space", "Z", "Return"}, 12, 1, 1, "ab1 z"},
        {"limit in bytes", {"1", "2", "3", "4", "5", "Return"}, 3, 1, 1, "123"},
        {"backspace", {"A", "B", "Backspace", "C", "Backspace", "Backspace", "Backspace", "D", "Return"}, 9, 1, 1, "d"},
        {"empty confirm", {"Return"}, 9, 1, 1, ""},
        {"cancel keeps the old text", {"X", "Y", "Esc"}, 9, 1, 0, "old"},
        {"no cancel: Esc is ignored", {"X", "Esc", "Y", "Return"}, 9, 0, 1, "xy"},
        {"zero limit", {"A", "Return"}, 0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        script_keys(root->file("keys.txt"), c.keys);
        char buffer[32];
        memset(buffer, 'Q', sizeof buffer);
        strcpy(buffer, "old");
        char before[sizeof buffer];
        memcpy(before, buffer, sizeof buffer);
        EXPECT_EQ(input_text_modal(156, 174, c.max_bytes, buffer, c.cancel_allowed, 0), c.result) << c.name;
        EXPECT_STREQ(buffer, c.buffer) << c.name;
        // Nothing written past max_bytes and its terminator.
        const size_t end = static_cast<size_t>(c.max_bytes) + 1;
        EXPECT_EQ(memcmp(buffer + end, before + end, sizeof buffer - end), 0) << c.name;
    }
    harness_set(HarnessOptions{});
}

TEST_F(PlatformTextEntry, AnEntryOpenedRightAfterAnotherGetsOnlyTheKeysAfterIt) {
    // The second entry starts on the frame the first one's Enter came in.
    script_keys(root->file("keys.txt"), {"A", "Return", "B", "Return"});
    char first[16] = "";
    char second[16] = "";
    EXPECT_EQ(input_text_modal(100, 100, 12, first, 1, 0), 1);
    EXPECT_EQ(input_text_modal(100, 130, 12, second, 1, 1), 1);
    EXPECT_STREQ(first, "a");
    EXPECT_STREQ(second, "b");
    harness_set(HarnessOptions{});
}

TEST_F(PlatformTextEntry, OnlyPrintableAsciiIsAccepted) {
    script_keys(root->file("keys.txt"), {"Return"}, {}, 2);
    // Typed text from the window system: the accented letter and the kana are refused.
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    strcpy(event.text.text, reinterpret_cast<const char*>(u8"aé1あ~"));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    char buffer[16] = "old";
    EXPECT_EQ(input_text_modal(100, 100, 12, buffer, 1, 0), 1);
    EXPECT_STREQ(buffer, "a1~");
    harness_set(HarnessOptions{});
}

TEST_F(PlatformTextEntry, KeepsWhatTheCallerDrewBehindTheBox) {
    HarnessOptions options;
    const std::string shot = root->file("entry.png");
    options.shots.emplace_back(3, shot);
    script_keys(root->file("keys.txt"), {"A", "B", "C", "Return"}, options);
    draw_box(10, 10, 60, 60, make_color(255, 0, 0), 1);
    char buffer[16] = "";
    EXPECT_EQ(input_text_modal(200, 200, 12, buffer, 1, 1), 1);
    EXPECT_STREQ(buffer, "abc");   // masked shows '*' but stores the text
    Image image;
    ASSERT_TRUE(read_png(shot, &image));
    EXPECT_TRUE(red(image.at(30, 30)));
    int box = 0;
    for (int y = 190; y < 225; ++y)
        for (int x = 190; x < 330; ++x) box += white(image.at(x, y)) ? 1 : 0;
    EXPECT_GT(box, 50);   // the frame, the stars and the caret
    harness_set(HarnessOptions{});
}

TEST_F(PlatformTextEntry, HeadlessEntryWithoutKeysGivesUp) {
    harness_set(HarnessOptions{});
    char buffer[16] = "old";
    EXPECT_EQ(input_text_modal(100, 100, 12, buffer, 0, 0), 0);
    EXPECT_STREQ(buffer, "old");
    EXPECT_GE(harness_frame(), 599);
    EXPECT_LE(harness_frame(), 602);
}

// ---------------------------------------------------------------- without pixels

TEST(PlatformFontsNoPixels, LaysOutAndMeasuresWithoutTextures) {
    TempRoot root;
    start_platform(root.path, false);
    ASSERT_EQ(video_renderer(), nullptr);
    const int font = create_font("ＭＳ ゴシック", 16, 0, 0x13, -1, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(measure_text_format_font(font, "%s%d", "ア", 7), 24);
    EXPECT_EQ(draw_text_format_font(10, 10, make_color(255, 255, 255), font, "HP %d あ\x82", 5), 0);
    EXPECT_EQ(draw_text_format(10, 30, make_color(255, 255, 255), "%s", "log line"), 0);
    present_frame();
    EXPECT_EQ(delete_font(font), 0);
    platform_end();
}
