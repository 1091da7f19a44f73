// The platform's draw-call log: each call kept with its handle, place and the
// draw state in force, also without pixels and for handles that draw nothing.
#include "tests/support/draw_fixture.h"

namespace {

using DrawLog = DrawLogTest;

// Makes one draw of each kind under known draw state and reads the log back entry by entry, in
// call order. The first draw runs under unusual state which is reset before the second, so the
// test fails if entries refer to the current state instead of keeping their own copy. The last
// part checks how stopping and starting affect the log.
TEST_F(DrawLog, KeepsEachCallWithItsStateAndStopsWhenAsked) {
    const int g = graphic(16, 8);
    set_blend_mode(2, 300);   // clamped to 255
    set_draw_brightness(10, 20, 30);
    set_draw_filter_mode(1);
    set_draw_area(5, 6, 100, 200);
    draw_graphic(3, 4, g, 1);
    set_blend_mode(0, 0);
    set_draw_brightness(255, 255, 255);
    set_draw_filter_mode(0);
    set_draw_area(0, 0, 640, 480);
    draw_graphic_rotated_f(10.5f, 20.25f, 2.5, 0.75, g, 1, 1);
    draw_graphic_quad_f(1, 2, 3, 4, 5, 6, 7, 8, g, 0);
    draw_graphic_part_f(9, 10, 0, 3, 4, 5, g, 1);
    draw_box(1, 2, 30, 40, make_color(1, 2, 3), 1);
    draw_graphic(0, 0, -1, 0);   // kept, though it draws nothing
    draw_text_format_font(7, 8, make_color(0, 255, 255), 12345, "%s|%d", "ab", 5);

    const std::vector<DrawCall>& log = draw_log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].kind, DrawKind::Graphic);
    EXPECT_EQ(log[0].handle, g);
    EXPECT_EQ(log[0].x, 3);
    EXPECT_EQ(log[0].y, 4);
    EXPECT_EQ(log[0].transparent, 1);
    EXPECT_EQ(log[0].blend, 2);
    EXPECT_EQ(log[0].blend_param, 255);
    EXPECT_EQ(log[0].r, 10);
    EXPECT_EQ(log[0].g, 20);
    EXPECT_EQ(log[0].b, 30);
    EXPECT_EQ(log[0].filter, 1);
    EXPECT_EQ(log[0].area[0], 5);
    EXPECT_EQ(log[0].area[3], 200);

    EXPECT_EQ(log[1].kind, DrawKind::Rotated);
    EXPECT_EQ(log[1].x, 10.5f);
    EXPECT_EQ(log[1].y, 20.25f);
    EXPECT_EQ(log[1].scale, 2.5);
    EXPECT_EQ(log[1].angle, 0.75);
    EXPECT_EQ(log[1].flip, 1);
    EXPECT_EQ(log[1].blend, 0);
    EXPECT_EQ(log[1].r, 255);

    EXPECT_EQ(log[2].kind, DrawKind::Quad);
    // The corners are passed as x, y pairs, so qx[2] is the fifth argument and qy[3] the eighth.
    EXPECT_EQ(log[2].qx[2], 5);
    EXPECT_EQ(log[2].qy[3], 8);
    EXPECT_EQ(log[3].kind, DrawKind::Part);
    EXPECT_EQ(log[3].sy, 3);
    EXPECT_EQ(log[3].h, 5);
    EXPECT_EQ(log[4].kind, DrawKind::Box);
    EXPECT_EQ(log[4].x2, 30);
    EXPECT_EQ(log[4].color, make_color(1, 2, 3));
    EXPECT_EQ(log[4].fill, 1);
    EXPECT_EQ(log[5].handle, -1);
    EXPECT_EQ(log[6].kind, DrawKind::Text);
    // The log holds the formatted result, not the format string.
    EXPECT_EQ(log[6].text, "ab|5");
    EXPECT_EQ(log[6].handle, 12345);

    // Stopping keeps the seven entries readable and ignores later draws, so a test may stop first
    // and inspect afterwards. Starting again empties the log.
    draw_log_stop();
    draw_graphic(0, 0, g, 0);
    EXPECT_EQ(draw_log().size(), 7u);
    draw_log_start();
    EXPECT_TRUE(draw_log().empty());
}

// The integer form of the quad must leave exactly one entry, or tests that count calls would see
// double.
TEST_F(DrawLog, IntQuadIsKeptOnce) {
    const int g = graphic();
    draw_graphic_quad(0, 0, 4, 0, 4, 4, 0, 4, g, 1);
    ASSERT_EQ(draw_log().size(), 1u);
    EXPECT_EQ(draw_log()[0].qx[1], 4);
}

}  // namespace
