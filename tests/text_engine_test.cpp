// Scenario scripts: the stored-line format, the pre-scan, the engine under
// scripted keys, the log's replay, and the repository's own scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "action/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/log_mode.h"
#include "stage/records.h"
#include "stage/scenario_load.h"
#include "stage/text_engine.h"
#include "tests/support/test_support.h"

namespace {

using Key = int32_t KeyConfig::*;
constexpr Key SHOT = &KeyConfig::shot, BLADE = &KeyConfig::blade, SLOW = &KeyConfig::slow,
              LOCK = &KeyConfig::lock, START = &KeyConfig::start, BOMB = &KeyConfig::bomb,
              SUPPORT = &KeyConfig::support, UP = &KeyConfig::up, DOWN = &KeyConfig::down;

// The traps in one small CP932 / CRLF script (the source compiles to CP932):
// 機 is 8B 40, its trail byte an '@'; ':' splits a line, the full-width '：' does
// not; '/' drops the rest of its line and joins the next; one line ends in a bare
// LF; "text@" becomes "text@@@"; the last line has no line end; there is no @E.
const std::string FIXTURE =
    "// 読み飛ばす行\r\n"
    "@P3\r\n"
    "@C@Tアオ:@S0:1:0\r\n"
    "機体の名前：カイ@B\r\n"
    "捨てる/ここも捨てる\r\n"
    "つながる行@B\r\n"
    "@P4\r\n"
    "\r\n"
    "@C@Tアイ:@S5:0:0\r\n"
    "半角AB\n"
    "text@\r\n"
    "@S0:2:0:@M叫び声\r\n"
    "@B\r\n"
    "@C@Qf一つ目\r\n"
    "@Qs二つ目\r\n"
    "@Qt三つ目\r\n"
    "@Af\r\n"
    "ふ@S5:1:0:@B\r\n"
    "@As\r\n"
    "す@B\r\n"
    "@At\r\n"
    "と@B\r\n"
    "改行のない最後の行";

const std::vector<std::string> FIXTURE_LINES = {
    "@P3@@",          "@C@Tアオ@@",      "@S0@@",         "1@@",          "0@@",
    "機体の名前：カイ@B@@", "つながる行@B@@", "@P4@@",         "@@",           "@C@Tアイ@@",
    "@S5@@",          "0@@",             "0@@",           "半角AB@@",     "text@@@",
    "@S0@@",          "2@@",             "0@@",           "@M叫び声@@",   "@B@@",
    "@C@Qf一つ目@@",  "@Qs二つ目@@",     "@Qt三つ目@@",   "@Af@@",        "ふ@S5@@",
    "1@@",            "0@@",             "@B@@",          "@As@@",        "す@B@@",
    "@At@@",          "と@B@@",
};

void load_bytes(const std::string& script) {
    scenario_read_lines(reinterpret_cast<const unsigned char*>(script.data()), script.size());
}

// The window row as text: the cells without the spaces that follow 1-byte characters.
std::string row_text(int row) { return scenario.window[row]; }

bool log_has(const std::string& text) {
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        if (std::string(debug_overlay_line(i)).find(text) != std::string::npos) return true;
    }
    return false;
}

class TextEngine : public ::testing::Test {
protected:
    void SetUp() override {
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        progress.help_seen[0] = progress.help_seen[1] = 1;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        std::memset(se_request, 0, sizeof se_request);
        clear_flash();
        clear_shake();
        mouse = Mouse{};
        fade_bright = 0;
        choice_cursor = auto_count = shout_count = help_count = log_active = 0;
        std::memset(text_marks, 0, sizeof text_marks);
        fresh_record();
        gl.func_state = 82;
        gl.frame = 1;
        clear_debug_overlay();
    }

    // A record as the callers leave it before loading: cleared, no portraits.
    static void fresh_record() {
        clear_scenario();
        scenario.left_chara = scenario.right_chara = -1;
        scenario.speaker_side = 2;
    }

    void load_fixture() {
        load_bytes(FIXTURE);
        scenario_prescan(false, 0, 1, 0);
        scenario.line = scenario.pos = scenario.end = 0;
    }

    // One frame of a text scene with these keys held (a key held since the
    // previous frame counts on, as the virtual pad does).
    void frame(std::initializer_list<Key> keys = {}) {
        int32_t next[PAD_BUTTONS] = {};
        for (Key k : keys) next[key_config.*k] = pad[key_config.*k] + 1;
        std::memcpy(pad, next, sizeof pad);
        text_main();
        text_draw();
        ++gl.frame;
    }
    void press(Key k) {
        frame({k});
        frame();
    }
    // Frames without keys until the engine waits (or a question opens).
    void run_to_wait(int limit = 2000) {
        for (int i = 0; i < limit && scenario.key_wait != 1 && scenario.choice != 1 && scenario.end != 1; ++i) frame();
    }

    TempRoot root;
    HeadlessPlatform platform{root.path, false};
};

TEST_F(TextEngine, StoredLinesFollowTheFormat) {
    for (auto& line : scenario.lines) std::memset(line, '#', 40);   // stale bytes of an earlier script
    const int stored = scenario_read_lines(reinterpret_cast<const unsigned char*>(FIXTURE.data()), FIXTURE.size());
    ASSERT_EQ(stored, static_cast<int>(FIXTURE_LINES.size()));
    for (int i = 0; i < stored; ++i) EXPECT_EQ(std::string(scenario.lines[i]), FIXTURE_LINES[i]) << i;
    EXPECT_EQ(scenario.lines[stored][0], '\0');   // the row after the last line marks the end

    // 0xFF ends reading as the end of the file does; a line that long is cut
    // with a message and still ends in "@@".
    std::string big(1500, 'a');
    load_bytes("one\r\n" + big + "\r\ntwo\r\n\xFFthree\r\n");
    EXPECT_STREQ(scenario.lines[0], "one@@");
    EXPECT_EQ(std::strlen(scenario.lines[1]), 1023u);
    EXPECT_STREQ(scenario.lines[1] + 1021, "@@");
    EXPECT_STREQ(scenario.lines[2], "two@@");
    EXPECT_EQ(scenario.lines[3][0], '\0');
    EXPECT_TRUE(log_has("CPオーバーフロー"));

    // More lines than the table holds: nothing is written past it.
    std::string many;
    for (int i = 0; i < SCENARIO_LINES + 10; ++i) many += "x:";
    EXPECT_EQ(scenario_read_lines(reinterpret_cast<const unsigned char*>(many.data()), many.size()), SCENARIO_LINES);
    EXPECT_TRUE(log_has("NUMオーバーフロー"));
}

TEST_F(TextEngine, PrescanLoadsWhatTheScriptNamesAndEndsAfterTheLastLine) {
    // A longer earlier script leaves "@P7" and "@E" in the rows and past the terminators.
    for (auto& line : scenario.lines) std::strcpy(line, "@P7@@\0@E@@");
    load_fixture();
    EXPECT_NE(picture_graph[3], -1);    // back3.jpg
    EXPECT_EQ(text_marks[0].picture[4], 1);
    EXPECT_EQ(text_marks[0].picture[7], 0);   // stale rows are never read
    EXPECT_EQ(text_marks[0].face[0][1], 1);
    EXPECT_EQ(text_marks[0].face[0][2], 1);
    EXPECT_EQ(text_marks[0].face[5][1], 1);
    EXPECT_EQ(text_marks[0].body[5][0], 1);
    EXPECT_NE(face_graph[0][1], -1);
    EXPECT_NE(body_graph[5][0], -1);
    // Without @E the ready flag still goes back to 0, so that the next script's
    // faces are loaded again after the loader deleted them.
    EXPECT_EQ(text_marks[0].ready, 0);
    const int first = face_graph[0][1];
    load_fixture();
    EXPECT_NE(face_graph[0][1], first);
}

TEST_F(TextEngine, PlaysTheFixtureWithTheReadersKeys) {
    load_fixture();
    run_to_wait();
    ASSERT_EQ(scenario.key_wait, 1);
    EXPECT_EQ(row_text(0), "機体の名前：カイ");
    EXPECT_STREQ(scenario.name, "アオ");
    EXPECT_EQ(gl.back_num, 3);
    EXPECT_EQ(scenario.left_chara, 0);
    EXPECT_EQ(scenario.left_face, 1);
    EXPECT_EQ(scenario.speaker_side, 1);

    // Picture skip: shot with lock runs past the next page end to the wait in
    // front of @P4 and, since the line after it is "@@", on to the @C of the
    // page after, where printing goes on at once.
    frame({SHOT, LOCK});
    EXPECT_EQ(scenario.key_wait, 0);
    EXPECT_TRUE(scenario_at_command('C'));
    EXPECT_EQ(gl.back_num, 4);
    EXPECT_EQ(fade_bright, 0);   // the picture fades in again
    EXPECT_EQ(row_text(1), "つながる行");
    EXPECT_EQ(scenario.release_guard, 0);
    frame();

    // Auto: the bomb key steps the level; the page then turns by itself.
    press(BOMB);
    EXPECT_EQ(scenario.auto_level, 1);
    run_to_wait();
    EXPECT_EQ(scenario.right_chara, 5);   // placed by turns: the left side spoke
    EXPECT_EQ(scenario.left_chara, 0);
    EXPECT_EQ(scenario.left_face, 2);
    EXPECT_EQ(scenario.speaker_side, 1);
    EXPECT_STREQ(scenario.name, "アイ");
    EXPECT_EQ(row_text(0), "半角A B ");
    EXPECT_EQ(row_text(1), "t e x t ");
    EXPECT_EQ(scenario.shout, 32);
    EXPECT_STREQ(scenario.shout_text, "叫び声");
    press(BOMB);
    press(BOMB);
    press(BOMB);
    press(BOMB);
    EXPECT_EQ(scenario.auto_level, 0);
    EXPECT_EQ(scenario.key_wait, 1);

    // ALL SKIP: first the help and nothing else, then it runs up to the question.
    progress.help_seen[0] = 0;
    press(BLADE);
    EXPECT_EQ(progress.help_seen[0], 2);
    EXPECT_EQ(scenario.choice, 0);
    press(BLADE);
    EXPECT_EQ(progress.help_seen[0], 1);
    press(BLADE);
    ASSERT_EQ(scenario.choice, 1);
    EXPECT_EQ(scenario.bulk, 0);
    EXPECT_EQ(scenario.all_skip, 0);
    EXPECT_STREQ(scenario.answer0, "一つ目");
    EXPECT_STREQ(scenario.answer1, "二つ目");
    EXPECT_STREQ(scenario.answer2, "三つ目");

    // The menu: down by key, up and down by the wheel of this frame.
    press(DOWN);
    EXPECT_EQ(choice_cursor, 1);
    EXPECT_EQ(se_request[49], 1);
    mouse.wheel = -1;
    frame();
    EXPECT_EQ(choice_cursor, 2);
    frame();   // still -1, at the limit
    EXPECT_EQ(choice_cursor, 2);
    mouse.wheel = 1;
    frame();
    mouse.wheel = 0;
    EXPECT_EQ(choice_cursor, 1);

    // The second answer: block f runs at once, its words in the window but its
    // @S and @B ignored; block s then plays until @At ends the script.
    press(SHOT);
    EXPECT_EQ(scenario.chosen, 1);
    EXPECT_EQ(scenario.choice, 3);
    EXPECT_EQ(row_text(1), "ふ");
    EXPECT_EQ(scenario.right_face, 0);
    EXPECT_EQ(choice_cursor, 0);
    run_to_wait();
    EXPECT_EQ(row_text(3), "す");
    press(START);   // no log once an answer was taken
    EXPECT_EQ(scenario.log_request, 0);
    press(SHOT);
    run_to_wait();
    EXPECT_EQ(scenario.end, 1);
    EXPECT_EQ(row_text(5), "");
}

TEST_F(TextEngine, AutoAndFastKeys) {
    load_bytes("a@B\r\n@Cb@B\r\n@Cc@B\r\n@Cd@B\r\n@Ce@B\r\n@E\r\n");
    run_to_wait();
    // Auto level 1 waits 60 frames, twice as long with '@' at the position.
    press(BOMB);
    EXPECT_EQ(scenario.auto_level, 1);
    int frames = 0;
    while (scenario.key_wait == 1 && frames < 500) frame(), ++frames;
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(auto_count, 1);
    press(BOMB);
    press(BOMB);
    press(BOMB);
    EXPECT_EQ(scenario.auto_level, 4);
    press(BOMB);
    EXPECT_EQ(scenario.auto_level, 0);
    run_to_wait();

    // FAST: the first press shows the help, the next removes it, the third toggles.
    progress.help_seen[1] = 0;
    press(SUPPORT);
    EXPECT_EQ(progress.help_seen[1], 2);
    EXPECT_EQ(scenario.fast, 0);
    press(BOMB);   // while the help shows, no other key acts
    EXPECT_EQ(scenario.auto_level, 0);
    press(SUPPORT);
    EXPECT_EQ(progress.help_seen[1], 1);
    EXPECT_EQ(scenario.fast, 0);
    EXPECT_EQ(scenario.key_wait, 1);
    frame({SUPPORT});
    EXPECT_EQ(scenario.fast, 1);
    frame();   // FAST ends the wait at once and prints three steps a frame, past @B
    EXPECT_EQ(scenario.key_wait, 0);
    const int line = scenario.line;
    frame();
    frame();
    EXPECT_GT(scenario.line, line);
    press(SUPPORT);
    EXPECT_EQ(scenario.fast, 0);
}

TEST_F(TextEngine, ThirdAnswerRunsToTheScriptsLastLine) {
    load_fixture();
    progress.option[2] = 0;
    press(BLADE);   // ALL SKIP to the question
    ASSERT_EQ(scenario.choice, 1);
    press(DOWN);
    press(DOWN);
    press(SHOT);
    EXPECT_EQ(scenario.block, 2);
    run_to_wait();
    EXPECT_EQ(scenario.end, 0);
    press(SHOT);
    run_to_wait();
    // No @E in the script: the line after the last stored one ends it.
    EXPECT_EQ(scenario.end, 1);
    EXPECT_EQ(scenario.key_wait, 1);
    const int line = scenario.line;
    for (int i = 0; i < 10; ++i) frame({SHOT});
    EXPECT_EQ(scenario.line, line);
}

TEST_F(TextEngine, SkipsStopAtTheQuestionWithTheReleaseGuard) {
    load_fixture();
    run_to_wait();
    // Page-end skip from the first wait: stops waiting at the next page's @C.
    frame({SHOT, SLOW});
    EXPECT_EQ(scenario.key_wait, 1);
    EXPECT_TRUE(scenario_at_command('C'));
    // The next stops at the question's page; the one after meets the question
    // itself, and the held shot key must not answer it.
    frame();
    frame({SHOT, SLOW});
    EXPECT_TRUE(scenario_at_command('C'));
    frame();
    frame({SHOT, SLOW});
    ASSERT_EQ(scenario.choice, 1);
    EXPECT_EQ(scenario.release_guard, 1);
    for (int i = 0; i < 5; ++i) frame({SHOT});
    EXPECT_EQ(scenario.choice, 1);
    frame();
    EXPECT_EQ(scenario.release_guard, 0);
    press(SHOT);
    EXPECT_EQ(scenario.chosen, 0);
    EXPECT_EQ(scenario.choice, 3);
    EXPECT_EQ(scenario.block, 0);
}

TEST_F(TextEngine, EmptyRecordAndUnreachedBlocksEndTheScript) {
    // Script and default both missing: the cleared record ends on the first step.
    frame();
    frame();
    EXPECT_EQ(scenario.end, 1);
    EXPECT_EQ(scenario.line, 0);

    // An answer whose block is missing: seeking stops at the end, within the table.
    fresh_record();
    load_bytes("@C@Qfa\r\n@Qsb\r\n@Qtc\r\n@Af\r\nx@B\r\n@E\r\n");
    for (int i = 0; i < 10 && scenario.choice != 1; ++i) frame();
    press(DOWN);
    press(DOWN);
    press(SHOT);
    EXPECT_EQ(scenario.end, 1);
    EXPECT_EQ(scenario.choice, 3);
    EXPECT_LT(scenario.line, 10);
}

TEST_F(TextEngine, ArgumentsOutOfRangeDoNothing) {
    struct Case {
        const char* script;
        const char* what;
    };
    const Case cases[] = {
        {"@S40:0:0\r\n", "character 40"},   {"@S-1:0:0\r\n", "character -1"}, {"@S0:42:0\r\n", "face 42"},
        {"@S0:0:10\r\n", "body 10"},        {"@s100\r\n", "sound 100"},      {"@s-1\r\n", "sound -1"},
        {"@F9\r\n", "flash colour 9"},      {"@R-1\r\n", "long flash -1"},
        {"@s99999999999999999999\r\n", "a number past the int range"},
    };
    for (const Case& c : cases) {
        fresh_record();
        clear_flash();
        std::memset(se_request, 0, sizeof se_request);
        load_bytes(std::string(c.script) + "@E\r\n");
        for (int i = 0; i < 4; ++i) text_step();
        EXPECT_EQ(scenario.left_chara, -1) << c.what;
        EXPECT_EQ(scenario.right_chara, -1) << c.what;
        EXPECT_EQ(flash.strength, 0) << c.what;
        int requests = 0;
        for (int r : se_request) requests += r;
        EXPECT_EQ(requests, 0) << c.what;
        EXPECT_EQ(scenario.end, 1) << c.what;
    }
    // A face or body of -1 is kept as none; @P keeps any number for graph_back to refuse.
    fresh_record();
    load_bytes("@S3:-1:-1\r\n@P77\r\n@E\r\n");
    for (int i = 0; i < 3; ++i) text_step();
    EXPECT_EQ(scenario.left_chara, 3);
    EXPECT_EQ(scenario.left_face, -1);
    EXPECT_EQ(gl.back_num, 77);
    text_draw();   // a portrait without face is not drawn
    // The pre-scan skips what it cannot index.
    load_bytes("@S40:0:0\r\n@S0:-1:10\r\n@S-5:1:1\r\n@P50\r\n@P-1\r\n@E\r\n");
    scenario_prescan(false, 0, 1, 0);
    EXPECT_EQ(scenario.line, 11);   // at the @E
    for (int n = 0; n < SCENARIO_PICTURES; ++n) EXPECT_EQ(text_marks[0].picture[n], 0);
}

TEST_F(TextEngine, EventSceneHidesTheTextAndHandsOverAfterTheEnd) {
    load_bytes("a@E\r\n");
    int hidden_at = -1;
    for (int i = 0; i < 200 && gl.func_state == 82; ++i) {
        text_scene();
        if (text_mode == 0 && hidden_at < 0) hidden_at = scenario.end_clock - 1;
        ++gl.frame;
    }
    EXPECT_EQ(hidden_at, 19);
    EXPECT_EQ(gl.func_state, 27);
    EXPECT_EQ(scenario.end_clock, 21);
}

TEST_F(TextEngine, TextArgumentsAreCutAtWholeCharacters) {
    // 29 bytes for a 28-byte name: "a" and 14 full-width characters lose the last one.
    load_bytes("@Taああああああああああああああ\r\n@Mあいうえおかきくけこさしすせそ\r\n"
               "@Qfあいうえおかきくけこさしすせそたちつてとなにぬねの\r\n"
               "@Qsabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\r\n"
               "@Qtあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ\r\n"
               "@Tス%s%n\r\n@E\r\n");
    text_step();
    EXPECT_STREQ(scenario.name, "aあああああああああああああ");
    text_step();
    EXPECT_STREQ(scenario.shout_text, "あいうえおかきくけこさしすせ");
    text_step();
    EXPECT_EQ(std::strlen(scenario.answer0), 48u);
    EXPECT_EQ(std::strlen(scenario.answer1), 48u);
    EXPECT_EQ(std::strlen(scenario.answer2), 50u);   // 51 bytes would split a character
    EXPECT_EQ(scenario.choice, 1);
    scenario.choice = 0;
    text_step();
    EXPECT_STREQ(scenario.name, "ス%s%n");   // drawn through "%s", never as a format
    text_draw();
}

TEST_F(TextEngine, NoStepPassesATerminator) {
    // A lone '@' and a stray lead byte as a line's last bytes, in rows full of
    // stale commands past their terminators.
    for (auto& line : scenario.lines) std::memset(line, 0, sizeof line);
    for (auto& line : scenario.lines) std::memcpy(line + 8, "@E@P9@@", 7);
    // "@機E": 機 is 8B 40, so taking "@" and the next byte as a command would meet "@E".
    const std::string script = "a@\r\n\x83\r\nb@:c\r\n@あ@機E\r\n@E\r\n";
    load_bytes(script);
    EXPECT_STREQ(scenario.lines[0], "a@@@");
    EXPECT_STREQ(scenario.lines[1], "\x83@@");   // 83 40 is one character: ァ
    EXPECT_STREQ(scenario.lines[2], "b@@@");
    scenario_prescan(false, 0, 1, 0);
    EXPECT_EQ(text_marks[0].picture[9], 0);
    EXPECT_EQ(scenario.line, 5);   // ended at the real @E
    scenario.line = scenario.pos = scenario.end = 0;
    for (int i = 0; i < 40 && scenario.end != 1; ++i) text_step();
    EXPECT_EQ(scenario.end, 1);
    EXPECT_EQ(scenario.line, 5);
    EXPECT_EQ(row_text(0), "a ");
    EXPECT_EQ(row_text(1), "ァb ");   // a lone '@' ends no row
    EXPECT_EQ(row_text(2), "c ");
    EXPECT_EQ(row_text(3), "あ機E ");   // '@' before a letter outside the table: the letter is text
    EXPECT_TRUE(log_has("@の後が不正です。"));
}

TEST_F(TextEngine, SubFigStopsAtADoubleByteCharacter) {
    load_bytes("@P12番\r\n@E\r\n");
    gl.back_num = 5;
    text_step();
    EXPECT_EQ(gl.back_num, 5);   // the value is not taken
    EXPECT_TRUE(log_has("sub_fig内で予期しない値。"));
    text_step();
    EXPECT_EQ(row_text(0), "番");
}

TEST_F(TextEngine, RowsBreakAt29CellsOr28UnderAName) {
    const std::string thirty = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    load_bytes(thirty + "\r\n@Tな:" + thirty + thirty + "\r\n@E\r\n");
    for (int i = 0; i < 29; ++i) text_step();
    EXPECT_EQ(scenario.win_row, 1);   // 29 cells fill row 0
    EXPECT_EQ(scenario.win_col, 0);
    EXPECT_EQ(std::strlen(scenario.window[0]), 58u);
    text_step();
    EXPECT_EQ(scenario.win_col, 1);

    fresh_record();
    load_bytes("@Tな:" + thirty + thirty + "\r\n@E\r\n");
    for (int i = 0; i < 1 + 29; ++i) text_step();
    EXPECT_EQ(scenario.win_row, 1);   // the first row of a speaker keeps 29 cells
    for (int i = 0; i < 28; ++i) text_step();
    EXPECT_EQ(std::strlen(scenario.window[1]), 56u);   // the rows under the name 28
    EXPECT_EQ(scenario.win_row, 2);
    EXPECT_EQ(scenario.win_col, 0);
}

TEST_F(TextEngine, StageTwentyQuestionLimitsTheAnswers) {
    gl.stage = 20;
    gl.func_state = 100;
    scenario.text_frames = 100;
    load_bytes("@C@Qfa\r\n@Qsb\r\n@Qtc\r\n@Af\r\nx@B\r\n@E\r\n");
    for (int i = 0; i < 10 && scenario.choice != 1; ++i) frame();
    press(DOWN);
    press(DOWN);
    EXPECT_EQ(choice_cursor, 1);
    progress.choice[1] = 1;   // a special clear was had, but no special-clear mark
    frame();
    EXPECT_STREQ(scenario.answer1, "");
    EXPECT_EQ(choice_cursor, 0);
    press(SHOT);
    EXPECT_EQ(scenario.choice, 3);   // no block is sought in the stage-20 fight
    EXPECT_EQ(scenario.chosen, 0);
}

TEST_F(TextEngine, SupportKeyWaitsFiveFramesInTheActionScene) {
    gl.func_state = 100;
    load_fixture();
    run_to_wait();
    scenario.text_frames = 5;
    press(SUPPORT);
    EXPECT_EQ(scenario.fast, 0);
    scenario.text_frames = 6;
    press(SUPPORT);
    EXPECT_EQ(scenario.fast, 1);
}

TEST_F(TextEngine, LongFlashHoldsTheConfirmKey) {
    load_bytes("a@B\r\n@R0\r\nb@B\r\n@E\r\n");
    run_to_wait();
    press(SHOT);
    run_to_wait();
    EXPECT_GT(flash.strength, 500);
    press(SHOT);
    EXPECT_EQ(scenario.key_wait, 1);
    while (flash.strength >= 100) frame();
    press(SHOT);
    EXPECT_EQ(scenario.key_wait, 0);
}

// ---- the log ---------------------------------------------------------------

class TextLog : public TextEngine {
protected:
    void log_frame(std::initializer_list<Key> keys = {}) {
        int32_t next[PAD_BUTTONS] = {};
        for (Key k : keys) next[key_config.*k] = pad[key_config.*k] + 1;
        std::memcpy(pad, next, sizeof pad);
        log_scene();
    }
};

TEST_F(TextLog, OpensReplaysScrollsAndRestoresThePage) {
    std::string script;
    for (int p = 0; p < 6; ++p) {
        script += "@C@Tアオ:あ" + std::to_string(p) + "\r\nい\r\nう\r\nえ\r\nお@B\r\n";
    }
    // '@' before a letter outside the table, 1-byte or 2-byte: both step past the '@' only.
    script += "@C@Tアイ:ま\r\n@@あ@x@い@M叫び\r\n@B\r\n@E\r\n";
    load_bytes(script);
    run_to_wait();
    for (int p = 0; p < 6; ++p) {
        press(SHOT);
        run_to_wait();
    }
    ASSERT_EQ(scenario.shout, 32);
    EXPECT_EQ(scenario.log_rows, 6 * 5 + 1);   // cleared rows and the shout line
    char window[SCENARIO_ROWS][SCENARIO_ROW_BYTES];
    std::memcpy(window, scenario.window, sizeof window);
    const int row = scenario.win_row, col = scenario.win_col, line = scenario.line, pos = scenario.pos;

    frame({START});   // the draw of the same frame takes the capture and enters the log
    EXPECT_EQ(scenario.log_return, 82);
    EXPECT_EQ(gl.func_state, 11);
    EXPECT_NE(capture_graphic, -1);
    EXPECT_EQ(scenario.log_request, 0);

    log_frame();
    EXPECT_EQ(log_active, 1);
    EXPECT_EQ(scenario.log_scroll, 0);
    EXPECT_EQ(scenario.log_index, 30);   // the six cleared pages, none of the page on screen
    EXPECT_EQ(scenario.log_line, 26);   // rows 4..29, above log_rows - 28; short names share a line

    log_frame();
    for (int i = 0; i < 30; ++i) log_frame({UP});
    EXPECT_EQ(scenario.log_scroll, 31 - 26);   // at most log_rows - 26
    for (int i = 0; i < 40; ++i) log_frame({DOWN});
    EXPECT_EQ(scenario.log_scroll, -8);

    // Closing puts back the page with its shout line, its row and cell and the name.
    log_frame({START});
    EXPECT_EQ(gl.func_state, 82);
    EXPECT_EQ(log_active, 0);
    EXPECT_EQ(0, std::memcmp(window, scenario.window, sizeof window));
    EXPECT_EQ(scenario.win_row, row);
    EXPECT_EQ(scenario.win_col, col);
    EXPECT_EQ(scenario.line, line);
    EXPECT_EQ(scenario.pos, pos);
    EXPECT_STREQ(scenario.name, "アイ");
    EXPECT_EQ(scenario.shout, 32);
    EXPECT_STREQ(scenario.shout_text, "叫び");
    EXPECT_EQ(scenario.end, 0);
}

TEST_F(TextLog, FewRowsPullTheScrollToItsLimitAndAJumpedPositionIsFound) {
    load_bytes("@Tな:あ@B\r\n@Cい@B\r\n@Cうえ@B\r\n@E\r\n");
    run_to_wait();
    press(SHOT);
    run_to_wait();
    // One logged row: the up key pulls the scroll down to log_rows - 26.
    gl.func_state = 11;
    scenario.log_return = 82;
    log_frame({UP});
    EXPECT_EQ(scenario.log_index, 1);
    EXPECT_EQ(scenario.log_scroll, 1 - 26);

    // A remembered position inside a character is passed, not missed.
    press(SHOT);
    run_to_wait();
    const int line = scenario.line;
    scenario.pos = 3;   // the trail byte of う
    log_frame();
    EXPECT_EQ(scenario.line, line);
    EXPECT_EQ(scenario.pos, 3);
    EXPECT_EQ(scenario.log_index, 2);
    EXPECT_EQ(scenario.end, 0);
}

// ---- loaders and the repository's scripts -------------------------------------

TEST_F(TextEngine, LoadersPickFilesAndDefaults) {
    load_text(1, 0, 0);
    EXPECT_FALSE(log_has("デフォのシナリオロード"));
    EXPECT_EQ(std::string(scenario.lines[0]).rfind("@G10", 0), 0u);
    load_text(99, 0, 4);
    EXPECT_TRUE(log_has("デフォのシナリオロード"));
    EXPECT_NE(std::string(scenario.lines[0]).find("@P"), std::string::npos);
    clear_debug_overlay();
    load_text(99, 0, 77);
    EXPECT_TRUE(log_has("read error"));

    // An unknown character opens nothing and leaves the record as it was.
    std::strcpy(scenario.lines[0], "keep@@");
    clear_debug_overlay();
    load_simu(0, 0, 0);
    EXPECT_TRUE(log_has("予期せぬload_simu"));
    EXPECT_STREQ(scenario.lines[0], "keep@@");
    load_simu(3, 25, 1);
    EXPECT_TRUE(log_has("textの番号が20超えてる"));
    EXPECT_TRUE(log_has("read error etc/data/csv/text/riel/riel-25-1.qrv"));
    EXPECT_STREQ(scenario.lines[0], "keep@@");
    clear_debug_overlay();
    load_ss(1, 3);   // set 1 has no stories: the default script
    EXPECT_TRUE(log_has("read default"));
}

TEST(TextStills, TableRowsByRouteStageAndPart) {
    struct Case {
        int route, stage, part, n;
        const char* name;
    };
    const Case cases[] = {
        {0, 1, 2, 30, "kari"},   {0, 1, 0, 34, "kari"},      {0, 8, 0, 30, nullptr},
        {1, 8, 2, 31, "bistia"}, {1, 11, 3, 33, nullptr},    {2, 11, 4, 33, "rielaoai"},
        {3, 19, 0, 32, "death"}, {3, 19, 0, 31, nullptr},    {4, 12, 0, 30, "kari"},
        {5, 14, 0, 30, nullptr}, {5, 21, 4, 34, "riellast5"}, {6, 1, 0, 30, nullptr},
        {0, 1, 0, 29, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = still_name(c.route, c.stage, c.part, c.n);
        if (c.name == nullptr) EXPECT_EQ(got, nullptr) << c.route << " " << c.stage << " " << c.part << " " << c.n;
        else EXPECT_STREQ(got, c.name) << c.route << " " << c.stage << " " << c.part << " " << c.n;
    }
}

// Every repository script is CP932 with CRLF, ends in @E, and every face, body
// and picture it names has its image; each answer runs to the end.
TEST_F(TextEngine, RepositoryScriptsPlayEveryAnswerToTheEnd) {
    struct Script {
        const char* path;
        int stage, part, route;
    };
    const Script scripts[] = {
        {"text1-0", 1, 0, 0},   {"text1-1", 1, 1, 0},   {"text1-2", 1, 2, 0},   {"default-0", 1, 0, 0},
        {"default-1", 1, 1, 0}, {"default-2", 1, 2, 0}, {"default-3", 1, 3, 0}, {"default-4", 1, 4, 0},
        {"default-5", 1, 5, 0},
        {"air1/text8-1-0", 8, 0, 1}, {"air1/text8-1-1", 8, 1, 1}, {"air1/text8-1-2", 8, 2, 1},
        {"rir1/text8-2-0", 8, 0, 2}, {"rir1/text8-2-1", 8, 1, 2}, {"rir1/text8-2-2", 8, 2, 2},
        {"air1/text9-1-0", 9, 0, 1}, {"air1/text9-1-1", 9, 1, 1}, {"air1/text9-1-2", 9, 2, 1},
        {"air1/text9-1-0_t", 9, 0, 1},
        {"rir1/text9-2-0", 9, 0, 2}, {"rir1/text9-2-1", 9, 1, 2}, {"rir1/text9-2-2", 9, 2, 2},
    };
    for (const Script& s : scripts) {
        std::vector<unsigned char> bytes;
        const std::string path = std::string("etc/data/csv/text/") + s.path + ".qrv";
        ASSERT_TRUE(read_data_file(path.c_str(), &bytes)) << path;
        const std::string text(bytes.begin(), bytes.end());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') { ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << path << " byte " << i; }
        }
        EXPECT_EQ(text.substr(text.size() - 4), "@E\r\n") << path;
        const int answers = text.find("@Qf") != std::string::npos ? 3 : 1;   // a script without a question reads once
        for (int answer = 0; answer < answers; ++answer) {
            fresh_record();
            scenario_read_lines(bytes.data(), bytes.size());
            scenario_prescan(false, s.part, s.stage, s.route);
            scenario.line = scenario.pos = scenario.end = 0;
            for (int c = 0; c < SCENARIO_CHARAS; ++c) {
                for (int f = 0; f < SCENARIO_FACES; ++f) {
                    if (text_marks[0].face[c][f]) { EXPECT_GT(face_graph[c][f], 0) << path << " face " << c << "-" << f; }
                }
                for (int b = 0; b < SCENARIO_BODIES; ++b) {
                    if (text_marks[0].body[c][b]) { EXPECT_GT(body_graph[c][b], 0) << path << " body " << c << "-" << b; }
                }
            }
            for (int n = 0; n < SCENARIO_PICTURES; ++n) {
                if (text_marks[0].picture[n]) { EXPECT_GT(picture_graph[n], 0) << path << " picture " << n; }
            }
            clear_debug_overlay();
            // The reader confirms at each wait and lets the pages print.
            for (int i = 0; i < 5000 && scenario.end != 1; ++i) {
                if (scenario.choice == 1) {
                    for (int k = 0; k < answer; ++k) press(DOWN);
                    press(SHOT);
                } else if (scenario.key_wait == 1) {
                    press(SHOT);
                } else {
                    frame();
                }
            }
            EXPECT_EQ(scenario.end, 1) << path << " answer " << answer;
            EXPECT_EQ(scenario.chosen, answer) << path;
            EXPECT_FALSE(log_has("不正")) << path;
            EXPECT_FALSE(log_has("予期しない")) << path;
            EXPECT_FALSE(log_has("８行目")) << path;
        }
    }
}

}  // namespace
