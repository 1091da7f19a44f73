// The training selects: which levels and boss courses are listed, how the list
// scrolls and the cursors move, and what starting a course writes.
#include <gtest/gtest.h>

#include "action/records.h"
#include "menu/records.h"
#include "menu/training_select.h"
#include "stage/records.h"
#include "tests/support/menu_keys_fixture.h"

namespace {

// Checks the training selects on two levels: the helpers that build and scroll the lists are
// called directly, and whole screens are run frame by frame with keys. What is listed follows from
// progress, the cursors live in training_select_state, and a started course is handed on through
// gl. Screen checks look up the recorded draw calls by picture handle and read rows from their y
// positions, 24 pixels apart. Mode l selects scene 75 or 76 and its own column of records.
class TrainingSelect : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        training_select_state = TrainingSelectState{0, 1, 0, 0, 0, 0, 0};
        // The pictures get handles of their own, so that calls_of can tell labels, back entries,
        // grades and cursors apart.
        for (int i = 0; i < MENU_WINDOWS; ++i) menu_window_graph[i] = graphic();
        for (int i = 0; i < 3; ++i) menu_scene_graph[i] = graphic();
        for (int& g : grade_graph) g = graphic();
        triangle_graph = graphic();
        gl.func_state = 75;
    }
    // Wraps training_menu for frame, which runs a scene without arguments. The mode is captured by
    // value, so the returned function stays valid after this call.
    static auto scene(int l) {
        return [l] { training_menu(l); };
    }
    // y of each drawn level label window (one per listed course row).
    static std::vector<float> label_rows() {
        std::vector<float> ys;
        for (const DrawCall& c : calls_of(menu_window_graph[1])) ys.push_back(c.y);
        return ys;
    }
};

// The result is the position of the back entry, one more than the number of listed levels. A later
// level needs a score on the level before it, in the same mode, and its mission cleared. Levels
// may be skipped: with levels 1 and 9 open the back entry is 3. For level 9, route 1 or 2 counts
// but route 0 does not.
TEST_F(TrainingSelect, LevelListOpensLevelByLevel) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cleared;   // (stage, route)
        std::vector<std::pair<int, int>> scored;    // (level, mode)
        int mode;
        int back;
    } cases[] = {
        {"fresh save: only the back entry", {}, {}, 0, 1},
        {"mission 1 cleared: level 1", {{1, 0}}, {}, 0, 2},
        {"level 2 needs a level-1 score and mission 2", {{1, 0}, {2, 0}}, {{1, 0}}, 0, 3},
        {"a score of the other mode does not count", {{1, 0}, {2, 0}}, {{1, 1}}, 0, 2},
        {"hard mode reads its own column", {{1, 0}, {2, 0}}, {{1, 1}}, 1, 3},
        {"level 3 without mission 3", {{1, 0}, {2, 0}}, {{1, 0}, {2, 0}}, 0, 3},
        {"level 3 with mission 3", {{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}}, 0, 4},
        {"level 9 through route 1", {{1, 0}, {9, 1}}, {{8, 0}}, 0, 3},
        {"level 9 through route 2", {{1, 0}, {9, 2}}, {{8, 0}}, 0, 3},
        {"level 9 not through route 0", {{1, 0}, {9, 0}}, {{8, 0}}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped for each row, otherwise clears and scores of earlier rows would open further
        // levels.
        std::memset(&progress, 0, sizeof progress);
        for (auto [s, r] : c.cleared) progress.mission_clear[s][r] = 1;
        // Slot 9 is the score that opens the next level, and any value above 0 would do.
        for (auto [k, m] : c.scored) progress.training_record[k][m][9] = 500;
        EXPECT_EQ(training_level_back(c.mode), c.back);
    }
}

TEST_F(TrainingSelect, FreshSaveLeavesFromTheBackEntry) {
    frame(scene(0));
    EXPECT_TRUE(label_rows().empty());
    EXPECT_EQ(calls_of(menu_scene_graph[0]).size(), 1u) << "the back entry on row 1";
    EXPECT_FALSE(drew_text("S:100000 A:30000 B:10000")) << "no help line on the back entry";
    frame(scene(0), {&KeyConfig::shot});
    // Leaving takes several frames. The loop ends once the scene changes, and the limit of 20
    // makes a screen that never leaves fail the test instead of hanging it.
    for (int i = 0; i < 20 && gl.func_state == 75; ++i) frame(scene(0));
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(training_select_state.entered, 0);
}

// Fourteen courses and the back entry make 15 entries for 12 rows, so the list has to scroll. The
// test checks the row arithmetic first, then the drawn screen with the cursor on entry 13 and on
// the back entry.
TEST_F(TrainingSelect, BossCoursesScrollPastTwelveRows) {
    progress.category1_open = 1;
    // Fourteen courses; 0, 13 and 18 have no boss code and stay out of the list.
    for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}) progress.boss_course[0][r] = 1;
    progress.boss_course[0][0] = progress.boss_course[0][13] = progress.boss_course[0][18] = 1;
    int32_t rows[TRAINING_BOSS_ROWS];
    ASSERT_EQ(training_boss_list(0, rows), 14);
    // Index 12 is the thirteenth entry. Course 13 is left out, so course 14 moves up into its
    // place.
    EXPECT_EQ(rows[12], 14);
    // Cursor on entry 13 of b = 15: entries 3..14 on rows 1..12, the cursor on row 11.
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(training_row_entry(r, 13, 15), r + 2);
    // On the back entry: entries 4..14 and the back entry.
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(training_row_entry(r, 15, 15), r + 3);
    EXPECT_EQ(training_row_entry(5, 11, 15), 5) << "no scroll up to entry 11";

    // The state is set by hand with entered at 1, because the entry step would open the category
    // list instead.
    training_select_state.category = 1;
    training_select_state.list_mode = 1;
    training_select_state.entered = 1;
    training_select_state.level = 13;
    // Records go by course number, so entry 13 uses index 14. Boss courses of mode 0 use column 2,
    // next to the two columns of the level courses.
    progress.training_record[14][2][9] = 12345;   // entry 13, code KE
    progress.grade_record[14][2][9] = 4;
    frame(scene(0));
    EXPECT_EQ(label_rows().size(), 12u);
    const auto tri = calls_of(triangle_graph);
    // The first triangle belongs to the category list, the second to the course list.
    ASSERT_EQ(tri.size(), 2u);
    EXPECT_EQ(tri[1].y, 264) << "the course cursor stands on row 11";
    // Grades count from 1 and pictures from 0, so grade 4 is drawn with picture 3.
    const auto grade = calls_of(grade_graph[3]);
    ASSERT_EQ(grade.size(), 1u);
    EXPECT_EQ(grade[0].x, 568);
    EXPECT_EQ(grade[0].y, 24 * 11);
    training_select_state.level = 15;
    frame(scene(0));
    // Entry 15 stands on row 12, and 12 * 24 = 288.
    EXPECT_EQ(calls_of(triangle_graph)[1].y, 288);
    ASSERT_EQ(calls_of(menu_scene_graph[0]).size(), 2u);
    EXPECT_EQ(calls_of(menu_scene_graph[0])[1].y, 288) << "the back entry on row 12";
}

TEST_F(TrainingSelect, CursorsWrapOnPressesAndStopWhenHeld) {
    progress.mission_clear[1][0] = progress.mission_clear[2][0] = 1;
    progress.training_record[1][0][9] = 1;   // b = 3
    progress.category1_open = 1;
    frame(scene(0));
    EXPECT_EQ(training_select_state.list_mode, 0) << "entry opens the category list";
    frame(scene(0), {&KeyConfig::up});
    EXPECT_EQ(training_select_state.category, 2) << "fresh up at 0 wraps";
    EXPECT_EQ(se_request[49], 1);
    // The first of these frames is a fresh press and wraps from 2 to 0. Key repeat then walks
    // through 1 to 2, where a held key does not wrap.
    for (int i = 0; i < 30; ++i) frame(scene(0), {&KeyConfig::down});
    EXPECT_EQ(training_select_state.category, 2) << "held down walks to 2 and stops";
    // A frame without keys releases down, so that the next press counts as fresh and may wrap.
    frame(scene(0));
    frame(scene(0), {&KeyConfig::down});
    EXPECT_EQ(training_select_state.category, 0) << "fresh down at 2 wraps";
    frame(scene(0));
    frame(scene(0), {&KeyConfig::shot});
    EXPECT_EQ(training_select_state.list_mode, 1);
    EXPECT_EQ(se_request[21], 1);
    frame(scene(0));
    frame(scene(0), {&KeyConfig::up});
    EXPECT_EQ(training_select_state.level, 3) << "fresh up at 1 wraps to the back entry";
    // The same pattern in the course list: the fresh press wraps from 3 to 1, and the repeats walk
    // back to 3 and stay.
    for (int i = 0; i < 30; ++i) frame(scene(0), {&KeyConfig::down});
    EXPECT_EQ(training_select_state.level, 3) << "held down stays on the back entry";
    frame(scene(0));
    frame(scene(0), {&KeyConfig::down});
    EXPECT_EQ(training_select_state.level, 1);
    frame(scene(0));
    frame(scene(0), {&KeyConfig::blade});
    EXPECT_EQ(training_select_state.list_mode, 0) << "cancel goes back to the categories";
    EXPECT_EQ(gl.func_state, 75);
}

// Starting a course writes mode 1 + l and the stage. With character 3 open it goes to scene 78 + l
// first, otherwise directly to 99. In the boss category the stage is the course number: the single
// open course 14 is entry 1, yet stage 14 is written.
TEST_F(TrainingSelect, StartingACourseWritesModeStageAndScene) {
    progress.mission_clear[1][0] = 1;
    progress.category1_open = 1;
    progress.boss_course[1][14] = 1;
    struct Case {
        int l, category, partner;
        int scene, stage;
    } cases[] = {
        {0, 0, 0, 99, 1},
        {0, 0, 1, 78, 1},
        {1, 0, 1, 79, 1},
        {1, 1, 0, 99, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l * 10 + c.category);
        progress.chara_open[3] = c.partner;
        training_select_state = TrainingSelectState{c.category, 1, 1, 0, c.category, 1, 1};
        gl = GameState{};
        gl.func_state = 75 + c.l;
        // Leftovers on purpose: the start must clear both route and sp_flag.
        gl.route = 4;
        gl.category = c.category;
        gl.sp_flag = 1;
        // Clears the keys of the previous row, so that shot counts as a new press.
        std::memset(pad, 0, sizeof pad);
        frame(scene(c.l), {&KeyConfig::shot});
        EXPECT_EQ(gl.func_state, c.scene);
        EXPECT_EQ(gl.mode, 1 + c.l);
        EXPECT_EQ(gl.stage, c.stage);
        EXPECT_EQ(gl.route, 0);
        EXPECT_EQ(gl.category, c.category);
        EXPECT_EQ(gl.sp_flag, 0);
        EXPECT_EQ(se_request[21], 1);
    }
    // Without the boss category the cancel leaves the select at once.
    progress.category1_open = 0;
    // Category 1 is selected although it is closed, so the 0 expected below shows that leaving
    // resets it.
    training_select_state = TrainingSelectState{1, 1, 1, 0, 1, 1, 1};
    gl.func_state = 75;
    frame(scene(0), {&KeyConfig::blade});
    EXPECT_EQ(training_select_state.leaving, 1);
    EXPECT_EQ(training_select_state.category, 0);
}

}  // namespace
