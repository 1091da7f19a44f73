// Sprite numbers, letters, shake-aware draws and the player's message lines,
// checked through the draw-call log.
#include "action/draw_prims.h"
#include "action/records.h"
#include "player/records.h"
#include "tests/support/draw_fixture.h"

#include <cstring>
#include <string>

namespace {

class DrawPrims : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        // Each digit cell its own handle, so a call tells sheet and digit.
        for (int k = 0; k < DIGIT_SHEETS; ++k) {
            for (int d = 0; d < 10; ++d) digit_graph[k][d] = graphic(digit_sheet[k].cell_w, digit_sheet[k].cell_h);
        }
        digit_dot_graph = graphic(4, 16);
        for (int& h : letter_graph) h = 0;   // the lower-case set is never loaded
        for (int i = 0; i < LETTER_COUNT; ++i) letter_graph[LETTER_COUNT + i] = graphic(13, 20);
        shake = Shake{};
        draw_log_clear();
    }
    void TearDown() override {
        shake = Shake{};
        DrawLogTest::TearDown();
    }
    // "sheet:digit@x,y" of every digit or dot drawn, in order.
    static std::string digits() {
        std::string out;
        for (const DrawCall& c : draw_log()) {
            std::string what = "?";
            if (c.handle == digit_dot_graph) what = ".";
            for (int k = 0; k < DIGIT_SHEETS; ++k) {
                for (int d = 0; d < 10; ++d) {
                    if (digit_graph[k][d] == c.handle) what = std::to_string(digit_sheet[k].width) + ":" + std::to_string(d);
                }
            }
            out += what + "@" + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) + " ";
        }
        return out;
    }
};

TEST_F(DrawPrims, NumbersLandWhereTheWorkedCasesSay) {
    struct Case {
        std::function<void()> draw;
        const char* want;
    } cases[] = {
        {[] { draw_num(0, 50, 7, 16); }, "16:0@50,7 "},
        {[] { draw_num(10, 50, 7, 16); }, "16:0@66,7 16:1@50,7 "},   // last digit first
        {[] { draw_num_right(5, 100, 3, 12); }, "12:5@88,3 "},
        // An unlisted width takes the 16 x 16 sheet but keeps its own pen step.
        {[] { draw_num(42, 0, 0, 20); }, "16:2@20,0 16:4@0,0 "},
        {[] { draw_num(7, 0, 0, 11); }, "11:7@0,0 "},
        {[] { draw_num_padded(123); },
         "15:3@494,157 15:2@479,157 15:1@464,157 15:0@449,157 15:0@434,157 15:0@419,157 15:0@404,157 "},
        {[] { draw_num_padded(12345678); },
         "15:8@494,157 15:7@479,157 15:6@464,157 15:5@449,157 15:4@434,157 15:3@419,157 15:2@404,157 "
         "15:1@389,157 "},
        {[] { draw_num_dot(5, 59, 30); }, "12:9@332,30 12:5@320,30 .@344,30 12:5@356,30 "},
        // Negative values draw as 0; values past the int range keep all their digits.
        {[] { draw_num(-42, 10, 0, 8); }, "8:0@10,0 "},
        {[] { draw_num_right(-1, 100, 0, 8); }, "8:0@92,0 "},
        {[] { draw_num_dot(-3, -7, 0); }, "12:0@320,0 .@332,0 12:0@344,0 "},
        {[] { draw_num(12345678901LL, 0, 0, 8); },
         "8:1@80,0 8:0@72,0 8:9@64,0 8:8@56,0 8:7@48,0 8:6@40,0 8:5@32,0 8:4@24,0 8:3@16,0 8:2@8,0 8:1@0,0 "},
    };
    for (const Case& c : cases) {
        draw_log_clear();
        c.draw();
        EXPECT_EQ(digits(), c.want);
    }
}

TEST_F(DrawPrims, DigitCountIsSixtyFourBit) {
    EXPECT_EQ(digit_count(0), 1);
    EXPECT_EQ(digit_count(9), 1);
    EXPECT_EQ(digit_count(10), 2);
    EXPECT_EQ(digit_count(999999999), 9);
    EXPECT_EQ(digit_count(1000000000), 10);    // overflowed an int power of ten
    EXPECT_EQ(digit_count(INT64_MAX), 19);
    EXPECT_EQ(digit_count(-5), 1);
}

TEST_F(DrawPrims, LettersStepThirteenPixelsPerByte) {
    draw_letters("TIME", 2, 9);
    const auto& log = draw_log();
    ASSERT_EQ(log.size(), 4u);
    const int xs[] = {2, 15, 28, 41};
    const char word[] = "TIME";
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(log[j].x, xs[j]);
        EXPECT_EQ(log[j].y, 9);
        EXPECT_EQ(log[j].handle, letter_graph[LETTER_COUNT + (word[j] - 'A')]);
    }
    draw_log_clear();
    draw_letters("A B", 0, 0);
    ASSERT_EQ(draw_log().size(), 2u);   // the space draws nothing but takes its place
    EXPECT_EQ(draw_log()[1].x, 26);
    EXPECT_EQ(draw_log()[1].handle, letter_graph[LETTER_COUNT + 1]);
}

TEST_F(DrawPrims, ShakeMovesOnlyTheShakeAwareDraws) {
    const int g = graphic(10, 10);
    shake.dx = 3;
    shake.dy = -2;
    draw_graph_shake(10.25, 20.5, g, 0);
    draw_rota_graph_shake(100, 100, 2, 0.5, g, 1);
    draw_quad_graph_shake(0, 0, 10, 0, 10, 10, 0, 10, g);
    draw_part_graph_shake(5, 6, 7, 8, 9, g);
    draw_rota_graph(100, 100, 1, 0, g);
    draw_quad_graph(0, 0, 10, 0, 10, 10, 0, 10, g);
    draw_num(1, 0, 0, 8);
    const auto& log = draw_log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].x, 13.25f);
    EXPECT_EQ(log[0].y, 18.5f);
    EXPECT_EQ(log[0].transparent, 0);
    EXPECT_EQ(log[1].x, 103);
    EXPECT_EQ(log[1].y, 98);
    EXPECT_EQ(log[1].flip, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(log[2].qx[i] - (i == 1 || i == 2 ? 10 : 0), 3) << i;
    EXPECT_EQ(log[2].qy[2], 8);
    EXPECT_EQ(log[3].x, 8);
    EXPECT_EQ(log[3].y, 4);
    EXPECT_EQ(log[3].sx, 0);
    EXPECT_EQ(log[3].sy, 7);
    EXPECT_EQ(log[3].w, 8);
    EXPECT_EQ(log[4].x, 100);
    EXPECT_EQ(log[5].qx[0], 0);
    EXPECT_EQ(log[6].x, 0);
    // Coordinates are rounded to single precision before the offset is added.
    draw_log_clear();
    shake.dx = 1;
    draw_graph_shake(16777217.0, 0, g, 1);
    EXPECT_EQ(draw_log()[0].x, 16777216.0f + 1);
}

TEST(DrawPrimsMessages, ThirdMessageReplacesLineOne) {
    clear_player();
    set_player_message("■ボム追加");
    EXPECT_STREQ(player.msg[0], "■ボム追加");
    EXPECT_EQ(player.msg_time[0], 200);
    set_player_message("second");
    EXPECT_STREQ(player.msg[1], "second");
    EXPECT_EQ(player.msg_time[1], 200);
    player.msg_time[0] = 50;
    set_player_message("third");
    EXPECT_STREQ(player.msg[0], "third");   // both running: line 1 again
    EXPECT_EQ(player.msg_time[0], 200);
    EXPECT_STREQ(player.msg[1], "second");
    // Line 1 free: always line 1, even while line 2 runs.
    player.msg_time[0] = 0;
    set_player_message("fourth");
    EXPECT_STREQ(player.msg[0], "fourth");
    // At most 63 bytes and the terminator.
    const std::string long_text(100, 'x');
    set_player_message(long_text.c_str());
    EXPECT_EQ(std::strlen(player.msg[0]), 63u);
    clear_player();
}

}  // namespace
