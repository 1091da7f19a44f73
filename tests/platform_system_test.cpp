// The generator, the on-screen log and text conversion.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PlatformRandom, ClassicSeedingGivesTheReferenceOutputs) {
    seed_random(4357);
    EXPECT_EQ(random_raw(), 2867219139u);
    EXPECT_EQ(random_raw(), 1585203162u);
    EXPECT_EQ(random_raw(), 3113124129u);
}

TEST(PlatformRandom, RandomIntIsTheHighWordOfASignedProduct) {
    // Replay the same outputs through both paths: random_int must equal the formula.
    for (int max : {0, 1, 10, 352, 10000, 2147483646, 2147483647, -1, -5}) {
        seed_random(99);
        const uint32_t u = random_raw();
        seed_random(99);
        const int r = random_int(max);
        const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(max) + 1u);
        EXPECT_EQ(r, static_cast<int>((static_cast<int64_t>(u) * range) >> 32)) << max;
    }
    // max = INT_MAX multiplies by -2^31: the results lie in -2^31..0.
    seed_random(7);
    for (int i = 0; i < 200; ++i) {
        const int r = random_int(2147483647);
        EXPECT_LE(r, 0);
    }
    seed_random(7);
    for (int i = 0; i < 1000; ++i) {
        const int r = random_int(10);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 10);
    }
}

TEST(PlatformLog, KeepsEightyLinesAndDropsTheOldest) {
    clear_debug_overlay();
    for (int i = 0; i < 85; ++i) print_debug_overlay("line %d\n", i);
    ASSERT_EQ(debug_overlay_line_count(), 80);
    EXPECT_STREQ(debug_overlay_line(0), "line 5");
    EXPECT_STREQ(debug_overlay_line(79), "line 84");
    clear_debug_overlay();
    EXPECT_EQ(debug_overlay_line_count(), 0);
}

TEST(PlatformLog, TextWithoutLineFeedContinuesAndStopsAt255Bytes) {
    clear_debug_overlay();
    print_debug_overlay("abc");
    print_debug_overlay("def");
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "abcdef");
    // A per-frame message without a line feed stays bounded.
    for (int i = 0; i < 1000; ++i) print_debug_overlay("bosspatternは001から指定する");
    EXPECT_EQ(debug_overlay_line_count(), 1);
    const std::string line = debug_overlay_line(0);
    EXPECT_LE(line.size(), 255u);
    // Never cut a double-byte character in half: the line still converts cleanly.
    EXPECT_EQ(cp932_to_utf8(line).find('?'), std::string::npos);
    print_debug_overlay("\nnext\n");
    EXPECT_EQ(debug_overlay_line_count(), 2);
    EXPECT_STREQ(debug_overlay_line(1), "next");
    clear_debug_overlay();
}

// A line that reached its byte limit takes nothing more, not even a
// one-byte character after a two-byte one that did not fit.
TEST(PlatformLog, AFullLineStaysFull) {
    clear_debug_overlay();
    const std::string head(254, 'a');
    print_debug_overlay("%s", head.c_str());
    print_debug_overlay("表");   // two bytes: 256 would pass the limit
    print_debug_overlay("b");
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_EQ(std::string(debug_overlay_line(0)), head);
    print_debug_overlay("\nc");   // a new line takes characters again
    EXPECT_STREQ(debug_overlay_line(1), "c");
    clear_debug_overlay();
}

TEST(PlatformTextCodes, LiteralsAreCp932Bytes) {
    const char* text = "ファイルオープンエラー\n";
    EXPECT_EQ(strlen(text), 23u);   // eleven double-byte characters and a line feed
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x83);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x74);
    // "機" has '@' as its trail byte.
    const char* ki = "機";
    EXPECT_EQ(static_cast<unsigned char>(ki[0]), 0x8B);
    EXPECT_EQ(ki[1], '@');
}

TEST(PlatformTextCodes, ConvertsWithCodePage932) {
    EXPECT_EQ(cp932_to_utf8("\x82\xa0"), "\xe3\x81\x82");   // あ
    // 0x8160 is the fullwidth tilde in code page 932, not the wave dash.
    EXPECT_EQ(cp932_to_utf8("\x81\x60"), "\xef\xbd\x9e");
    EXPECT_EQ(utf8_to_cp932("\xef\xbd\x9e"), "\x81\x60");
    EXPECT_EQ(cp932_to_utf8("a\\b~"), "a\\b~");
    // Broken input never stops the conversion.
    EXPECT_EQ(cp932_to_utf8("x\x82"), "x?");
    EXPECT_EQ(utf8_to_cp932("\xf0\x9f\x98\x80z"), "?z");
}

TEST(PlatformSystem, OpenUrlTakesOnlyPlainHttpsUrls) {
    EXPECT_EQ(open_url("http://example.invalid/"), -1);
    EXPECT_EQ(open_url("file:///etc/passwd"), -1);
    EXPECT_EQ(open_url("https://a b"), -1);
    EXPECT_EQ(open_url(nullptr), -1);
}
