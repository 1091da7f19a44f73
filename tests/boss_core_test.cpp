// The boss framework: tables, set-up by mode and form, dispatch and defeat,
// the training HP charge, the act skeleton, the movement routines and the rush.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "action/geometry.h"
#include "boss/boss.h"
#include "boss/boss_act.h"
#include "boss/boss_charge.h"
#include "boss/boss_move.h"
#include "boss/boss_setup.h"
#include "boss/boss_tables.h"
#include "platform/platform.h"
#include "tests/player_fixture.h"
#include "tests/support/test_support.h"

namespace {

// The generator's first outputs after seed_random(4357) (the Overview's rule).
constexpr uint32_t RAW0 = 2867219139u;
// Comparing random_raw() with these values tells how many draws the code before it made: RAW0
// means none, RAW1 one and RAW2 two. The comparison itself takes a draw, so a test seeds again
// before it goes on.
constexpr uint32_t RAW1 = 1585203162u;
constexpr uint32_t RAW2 = 3113124129u;

// Straight left as atan2 gives it (the library's pi, not the program's constant).
const double WEST = std::atan2(0.0, -1.0);

// Matches any part of a line, so a test can name just the fixed words of a message.
bool log_has(const char* text) {
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        if (std::strstr(debug_overlay_line(i), text) != nullptr) return true;
    }
    return false;
}

// The suites below are mostly aliases of this fixture, so they share its set-up and differ only in
// the name they report. Being in the unnamed namespace, it does not collide with the fixture of
// the same name in the other boss tests.
struct BossWorld : ::testing::Test {
    void SetUp() override {
        reset_player_world();
        // Full health matters to the charge tests, where a player at half HP or less gives a limit
        // of 0.
        player.hp = player.hp_max = 1000;
        clear_debug_overlay();
        seed_random(4357);
    }
    // Boss set up for a fight already running at (x, y), facing down.
    static void fighting(double x = 320, double y = 176) {
        // Jumps straight to the state that the entrance reaches on its 301st frame. It leaves act,
        // cnt, stuck, the attack memory and the stun fields as they were, so a test that starts a
        // second fight calls clear_boss() first or sets those fields itself.
        boss.active = 1;
        boss.state = 2;
        boss.hp = boss.hp_max = 100000;
        boss.x = x;
        boss.y = y;
        boss.ang = HALF_PI;
    }
};

// ---- Tables ----------------------------------------------------------------------

using BossTables = BossWorld;

TEST_F(BossTables, CellsHoldTheirDriversAndDashesHoldNothing) {
    // Row 0 of every table is the error driver; so are category 1 rows 12..19.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(boss_table_cell(0, 0, c), &bosspattern_error);
    for (int mode : {1, 2}) {
        EXPECT_EQ(boss_table_cell(mode, 0, 0), &bosspattern_error);
        EXPECT_EQ(boss_table_cell(mode, 0, 1), &bosspattern_error);
        for (int row = 12; row <= 19; ++row) EXPECT_EQ(boss_table_cell(mode, row, 0), &bosspattern_error) << row;
    }
    // Gagami in story row 1 and the filler rows 12..21, kind 1 and kind 0.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(boss_table_cell(0, 1, c), &bossact_gagami);
        EXPECT_EQ(boss_kind_cell(0, 1, c), 1);
        // These rows share the driver of row 1 but not its kind, so the driver and the kind have
        // to be looked up in separate tables; neither follows from the other.
        for (int row = 12; row <= 21; ++row) {
            EXPECT_EQ(boss_table_cell(0, row, c), &bossact_gagami) << row;
            EXPECT_EQ(boss_kind_cell(0, row, c), 0) << row;
        }
    }
    EXPECT_EQ(boss_table_cell(1, 1, 0), &bossact_gagami_t);
    EXPECT_EQ(boss_table_cell(2, 1, 0), &bossact_gagami_h);
    EXPECT_EQ(boss_table_cell(1, 17, 1), &bossact_empty);
    EXPECT_EQ(boss_kind_cell(1, 17, 1), 29);
    // A few cells of the later bosses, by name.
    EXPECT_EQ(boss_table_cell(0, 9, 4), &bossact_jey2);
    EXPECT_EQ(boss_table_cell(0, 14, 4), &bossact_anglay_ice);
    EXPECT_EQ(boss_table_cell(0, 21, 5), &bossact_kcyan_rir);
    EXPECT_EQ(boss_table_cell(2, 5, 0), &bossact_tsuchikawa_h);
    EXPECT_EQ(boss_table_cell(1, 1, 1), &bossact_sumire15);
    // Dashes, rows and columns past the tables, other modes: no driver and no kind.
    struct Empty {
        int mode, row, column;
    };
    // Both lookups must check their indices themselves, negative ones and unknown modes included,
    // and answer nullptr and -1. A caller can then pass any stage or route without a range check
    // of its own.
    const Empty empties[] = {{0, 1, 3}, {0, 6, 5}, {0, 22, 0}, {0, 29, 3}, {0, 5, 6}, {0, 30, 0}, {0, -1, 0},
                             {0, 1, 8}, {1, 3, 1}, {1, 6, 1}, {1, 13, 1}, {1, 18, 1}, {1, 20, 0}, {1, 1, 2},
                             {2, 1, 1}, {2, 11, 1}, {2, 15, 1}, {2, 19, 1}, {3, 1, 0}, {-1, 1, 0}};
    for (const Empty& e : empties) {
        EXPECT_EQ(boss_table_cell(e.mode, e.row, e.column), nullptr) << e.mode << "," << e.row << "," << e.column;
        EXPECT_EQ(boss_kind_cell(e.mode, e.row, e.column), -1) << e.mode << "," << e.row << "," << e.column;
    }
    // Every story cell below row 22 and left of column 6 that is not a dash has a driver.
    int filled = 0;
    // Walks the whole table, not just the rows in use, so a driver put in a wrong cell changes the
    // sum as surely as a missing one. Expected are 66 cells in the first three columns and 45 in
    // the next three, 111 in all.
    for (int row = 0; row < BOSS_STORY_ROWS; ++row) {
        for (int c = 0; c < BOSS_STORY_COLUMNS; ++c) filled += boss_table_story[row][c] != nullptr;
    }
    EXPECT_EQ(filled, 22 * 3 + 15 * 3);
}

TEST_F(BossTables, RowZeroLogsAndNeverEnters) {
    gl.mode = 0;
    boss.form = 1;
    // Longer than the 300 frames an entrance takes, so state 1 and the untouched x of 740 show
    // that the error driver neither walks the boss in nor starts the fight.
    for (int i = 0; i < 400; ++i) boss_main(0);
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.x, 740);
    EXPECT_TRUE(log_has("bosspatternは001から指定する"));
}

// ---- Set-up ------------------------------------------------------------------------

using BossSetup = BossWorld;

TEST_F(BossSetup, RowsByModeColumnFormAndStrengthening) {
    // The form here counts from 0, strength is the number of strengthening items owned, and carry
    // is the HP saved from the form before. The columns from kind to gauge_max are what the set-up
    // must produce.
    struct Case {
        const char* name;
        int mode, row, column, form, strength;
        double carry;
        int kind, w, h, range, through, no_cast;
        double hp, hp_max, atk;
        int box_w, stun_lv;
        double gauge, gauge_max, x;
        int boost, form_after;
        bool default_log;
    };
    // Strengthening scales HP and attack together: kei has 500000 and 3 without it, and 750000 and
    // 4.5 with one item. A later form takes the carried HP but its own maximum, so jey10 form 2
    // starts at 123456 of 550000. With nothing carried, kcyan form 3 starts at 1.3e7 of 2e7.
    const Case cases[] = {
        // story, first part
        {"gagami", 0, 1, 0, 0, 0, 0, 1, 96, 96, 40, 1, 0, 60000, 60000, 1, 0, 0, 0, 0, 740, 0, 1, false},
        {"yagami box", 0, 2, 1, 0, 0, 0, 2, 160, 96, 45, 0, 0, 70000, 70000, 1, 70, 0, 0, 0, 740, 0, 1, false},
        {"okugami", 0, 7, 2, 0, 0, 0, 7, 160, 160, 60, 0, 0, 170000, 170000, 1, 0, 0, 0, 0, 740, 0, 1, false},
        {"jey10 form 2", 0, 10, 0, 1, 0, 123456, 11, 96, 112, 45, 0, 1, 123456, 550000, 1, 0, 1, 0, 0, 740, 0, 1, false},
        {"ai form 1", 0, 11, 0, 0, 0, 0, 9, 96, 96, 35, 0, 1, 1e6, 1e6, 2, 0, 0, 10000, 10000, 740, 0, 1, false},
        {"ai form 2", 0, 11, 1, 1, 0, 5000, 9, 96, 96, 35, 0, 1, 5000, 1e6, 2, 0, 1, 10000, 10000, 740, 0, 1, false},
        {"ai form 3", 0, 11, 2, 2, 0, 4000, 9, 96, 96, 35, 0, 1, 4000, 1e6, 3, 0, 2, 0, 0, 740, 0, 1, false},
        {"filler", 0, 12, 0, 0, 0, 0, 0, 96, 96, 7, 1, 0, 60000, 60000, 1, 0, 0, 0, 0, 740, 0, 1, true},
        // story, second part: factors 1.5 and 2 for HP and attack
        {"kei b0", 0, 7, 3, 0, 0, 0, 10, 96, 96, 35, 0, 1, 500000, 500000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"kei b1", 0, 7, 4, 0, 1, 0, 10, 96, 96, 35, 0, 1, 750000, 750000, 4.5, 0, 0, 0, 0, 740, 0, 1, false},
        {"kumita", 0, 8, 3, 0, 0, 0, 23, 70, 70, 30, 0, 1, 450000, 450000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"kotori b1", 0, 12, 5, 0, 1, 0, 26, 96, 96, 35, 0, 1, 975000, 975000, 4.5, 0, 0, 0, 0, 740, 0, 1, false},
        {"luna", 0, 8, 5, 0, 0, 0, 28, 96, 96, 35, 0, 1, 450000, 450000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"sumire9 b1", 0, 9, 5, 0, 1, 0, 16, 96, 96, 35, 0, 1, 750000, 750000, 4.5, 0, 0, 0, 0, 740, 0, 1, false},
        {"sumire10", 0, 10, 4, 0, 0, 0, 16, 96, 96, 35, 0, 1, 500000, 500000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"sumire15 b2", 0, 15, 3, 0, 2, 0, 16, 96, 96, 35, 0, 1, 1400000.0, 1400000.0, 6, 0, 0, 0, 0, 740, 0, 1, false},
        {"win11", 0, 11, 5, 0, 0, 0, 27, 96, 96, 35, 0, 1, 600000, 600000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"win12 r4 b1", 0, 12, 4, 0, 1, 0, 27, 96, 96, 35, 0, 1, 975000, 975000, 4.5, 0, 0, 0, 0, 740, 0, 1, false},
        {"kiichi14", 0, 14, 3, 0, 0, 0, 24, 96, 96, 35, 0, 1, 1.5e6, 1.5e6, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"kiichi17 b2", 0, 17, 3, 0, 2, 0, 24, 96, 96, 35, 0, 1, 1.5e6, 1.5e6, 6, 0, 0, 0, 0, 740, 0, 1, false},
        {"jey2 r4 b2", 0, 9, 4, 0, 2, 0, 11, 96, 112, 45, 0, 1, 2e6, 2e6, 4, 0, 0, 0, 0, 740, 0, 1, false},
        {"jey2 r3", 0, 10, 3, 0, 0, 0, 11, 96, 112, 45, 0, 1, 1e6, 1e6, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"weno13", 0, 13, 5, 0, 3, 0, 29, 112, 96, 35, 0, 1, 3e6, 3e6, 6, 0, 1, 0, 0, 740, 0, 1, false},
        {"ai2 b1", 0, 15, 5, 0, 1, 0, 9, 96, 96, 35, 0, 1, 3e6, 3e6, 4.5, 0, 3, 10000, 10000, 740, 0, 1, false},
        {"weno16 b1", 0, 16, 3, 0, 1, 0, 29, 112, 96, 35, 0, 1, 2250000, 2250000, 4.5, 0, 2, 0, 0, 740, 0, 1, false},
        {"weno16 b3", 0, 16, 4, 0, 3, 0, 29, 112, 96, 35, 0, 1, 2700000, 2700000, 6, 0, 2, 0, 0, 740, 0, 1, false},
        {"sumire17 b2", 0, 17, 4, 0, 2, 0, 16, 96, 96, 35, 0, 1, 1e6, 1e6, 6, 0, 0, 0, 0, 740, 0, 1, false},
        {"every17 form 3", 0, 17, 5, 2, 0, 777, 8, 96, 96, 35, 0, 1, 777, 1.5e6, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"weno19 form 2", 0, 19, 3, 1, 1, 999, 29, 112, 96, 35, 0, 1, 999, 4e6, 4.5, 0, 4, 0, 0, 740, 0, 1, false},
        {"weno13 r3 b0", 0, 13, 3, 0, 0, 0, 29, 112, 96, 35, 0, 1, 1.5e6, 1.5e6, 3, 0, 1, 0, 0, 740, 0, 1, false},
        {"weno16 r5 b0", 0, 16, 5, 0, 0, 0, 29, 112, 96, 35, 0, 1, 1.8e6, 1.8e6, 3, 0, 2, 0, 0, 740, 0, 1, false},
        {"weno19 form 1", 0, 19, 4, 0, 0, 0, 29, 112, 96, 35, 0, 1, 3e6, 3e6, 3, 0, 2, 0, 0, 740, 0, 1, false},
        {"weno19 form 3", 0, 19, 5, 2, 2, 12345, 29, 112, 96, 35, 0, 1, 12345, 5e6, 6, 0, 6, 0, 0, 740, 0, 1, false},
        {"kcyan form 1", 0, 20, 4, 0, 3, 0, 30, 192, 128, 40, 0, 1, 3e7, 3e7, 6, 0, 2, 0, 0, 560, 3, 1, false},
        {"kcyan form 2", 0, 21, 4, 1, 2, 29000000, 30, 192, 128, 40, 0, 1, 2.9e7, 3e7, 6, 0, 4, 0, 0, 740, 2, 1, false},
        {"kcyan form 3", 0, 21, 5, 2, 0, 0, 30, 192, 128, 40, 0, 1, 1.3e7, 2e7, 3, 0, 6, 0, 0, 740, 0, 1, false},
        {"kcyan form 4", 0, 20, 3, 3, 1, 42, 30, 192, 128, 40, 0, 1, 42, 2e7, 4.5, 0, 8, 0, 0, 740, 1, 1, false},
        // training, category 1 and 2
        {"gagami t", 1, 1, 0, 0, 0, 0, 1, 96, 96, 40, 1, 0, 170000, 170000, 1, 0, 0, 0, 0, 740, 0, 1, false},
        {"yagami t", 1, 2, 0, 0, 0, 0, 2, 160, 96, 45, 0, 0, 200000, 200000, 1, 70, 0, 0, 0, 740, 0, 1, false},
        {"ai t", 1, 11, 0, 0, 0, 0, 9, 96, 96, 35, 0, 1, 380000, 380000, 1, 0, 0, 0, 0, 740, 0, 3, false},
        {"t error row", 1, 12, 0, 0, 0, 0, 0, 96, 96, 7, 1, 0, 60000, 60000, 1, 0, 0, 0, 0, 740, 0, 1, true},
        {"kotori t", 1, 8, 1, 0, 0, 0, 26, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kumita t", 1, 5, 1, 0, 0, 0, 23, 70, 70, 30, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kiichi t", 1, 12, 1, 0, 0, 0, 24, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kei t", 1, 14, 1, 0, 0, 0, 10, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"t dash row 6", 1, 6, 1, 0, 0, 0, 0, 96, 96, 7, 1, 0, 60000, 60000, 2, 0, 0, 0, 0, 740, 0, 1, true},
        {"sumire t", 1, 1, 1, 0, 0, 0, 16, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"win t", 1, 9, 1, 0, 0, 0, 27, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"luna t", 1, 10, 1, 0, 0, 0, 28, 96, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        {"weno t", 1, 17, 1, 0, 0, 0, 29, 112, 96, 35, 0, 1, 800000, 800000, 2, 0, 0, 0, 0, 740, 0, 1, false},
        // hard training
        {"gagami h", 2, 1, 0, 0, 0, 0, 1, 96, 96, 40, 1, 0, 250000, 250000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"tsuchikawa h", 2, 5, 0, 0, 0, 0, 5, 128, 80, 16, 1, 0, 300000, 300000, 3, 0, 0, 0, 0, 740, 0, 1, false},
        {"ai h", 2, 11, 0, 0, 0, 0, 9, 96, 96, 35, 0, 1, 400000, 400000, 3, 0, 0, 0, 0, 740, 0, 3, false},
        {"anglay h", 2, 2, 1, 0, 0, 0, 15, 96, 96, 35, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kumita h", 2, 5, 1, 0, 0, 0, 23, 70, 70, 30, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kotori h", 2, 8, 1, 0, 0, 0, 26, 96, 96, 35, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"win h", 2, 9, 1, 0, 0, 0, 27, 96, 96, 35, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"luna h", 2, 10, 1, 0, 0, 0, 28, 96, 96, 35, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"kei h", 2, 14, 1, 0, 0, 0, 10, 96, 96, 35, 0, 1, 800000, 800000, 2.2, 0, 0, 0, 0, 740, 0, 1, false},
        {"h dash row 11", 2, 11, 1, 0, 0, 0, 0, 96, 96, 7, 1, 0, 60000, 60000, 2.2, 0, 0, 0, 0, 740, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a clean world, since items, saved HP and boss fields left by the row
        // before would change the result.
        reset_player_world();
        clear_debug_overlay();
        gl.mode = c.mode;
        (c.mode == 0 ? gl.route : gl.category) = c.column;
        // Strength is given as a run of items from 17 up: 1 sets item 17, 2 sets 17 and 18, and 3
        // sets 17 to 19.
        for (int id = 17; id < 17 + c.strength; ++id) progress.item_level[id] = 1;
        player.boss_hp_saved = c.carry;
        // boss.form counts from 1 while the argument of boss_init counts from 0, so the two always
        // differ by one here.
        boss.form = c.form + 1;
        boss_init(c.row, c.form);
        EXPECT_EQ(boss.active, 1);
        EXPECT_EQ(boss.state, 1);
        EXPECT_EQ(boss.roll, -1);
        EXPECT_EQ(boss.kind, c.kind);
        EXPECT_EQ(boss.w, c.w);
        EXPECT_EQ(boss.h, c.h);
        EXPECT_EQ(boss.range, c.range);
        EXPECT_EQ(boss.through, c.through);
        EXPECT_EQ(boss.no_cast_pose, c.no_cast);
        EXPECT_EQ(boss.hp, c.hp);
        EXPECT_EQ(boss.hp_max, c.hp_max);
        EXPECT_EQ(boss.atk_rate, c.atk);
        EXPECT_EQ(boss.box_w, c.box_w);
        // Only the rows with a box width of 70 have a box at all; theirs is 45 high and the others
        // keep 0.
        EXPECT_EQ(boss.box_h, c.box_w == 70 ? 45 : 0);
        EXPECT_EQ(boss.stun_lv, c.stun_lv);
        EXPECT_EQ(boss.gauge, c.gauge);
        EXPECT_EQ(boss.gauge_max, c.gauge_max);
        EXPECT_EQ(boss.x, c.x);
        EXPECT_EQ(boss.y, 176);
        EXPECT_EQ(boss.ang, HALF_PI);
        EXPECT_EQ(boss.boost, c.boost);
        // The set-up leaves the form alone except for Ai in both training modes, who is given form
        // 3 at once even though the row asks for the first.
        EXPECT_EQ(boss.form, c.form_after == 3 ? 3 : c.form + 1);
        EXPECT_EQ(log_has("デフォのボス"), c.default_log);
    }
}

TEST_F(BossSetup, SubWeaponFiftyTriplesTheSecondCategoryAndOtherModesSetNoHp) {
    gl.mode = 1;
    gl.category = 1;
    // The weapon multiplies both values by 3: 800000 becomes 2400000 and attack 2 becomes 6. The
    // second call, on another row, shows that the factor belongs to the category and not to one
    // boss.
    progress.equip[0][4] = 50;   // the extra slot
    boss_init(10, 0);
    EXPECT_EQ(boss.hp, 2400000);
    EXPECT_EQ(boss.atk_rate, 6);
    boss_init(8, 0);   // Kotori's row
    EXPECT_EQ(boss.kind, 26);
    EXPECT_EQ(boss.hp, 2400000);
    EXPECT_EQ(boss.atk_rate, 6);
    reset_player_world();
    // No mode has the number 3, so no HP is set and the kind stays 0.
    gl.mode = 3;
    boss_init(1, 0);
    EXPECT_EQ(boss.hp, 0);
    EXPECT_EQ(boss.kind, 0);
}

TEST_F(BossSetup, ClearsEnemiesExceptInHardTrainingAndAlwaysTheBarrages) {
    for (int mode : {0, 1, 2}) {
        reset_player_world();
        gl.mode = mode;
        enemy[3].active = 1;
        bullet_group[7].state = 1;
        barrage[2].flag = 1;
        // A value deep inside the barrage, so that resetting only its flag and counter would not
        // pass the all-zero check.
        barrage[2].bullet[40].work = 9;
        boss_init(1, 0);
        EXPECT_EQ(enemy[3].active, mode == 2 ? 1 : 0) << mode;
        EXPECT_EQ(bullet_group[7].state, mode == 2 ? 1 : 0) << mode;
        EXPECT_TRUE(all_zero(&barrage[2], sizeof barrage[2])) << mode;
    }
}

TEST_F(BossSetup, LaterFormsCarryTheSavedHpThroughBossMain) {
    gl.mode = 0;
    gl.route = 3;
    gl.stage = 19;
    // A form above the first on a boss not yet set up. boss_main then does the set-up and runs the
    // driver in the same call, which is why enter_cnt is already 1.
    boss.form = 2;   // the stage driver advanced the form and cleared the record
    player.boss_hp_saved = 1234567;
    boss_main(19);
    EXPECT_EQ(boss.hp, 1234567);
    EXPECT_EQ(boss.hp_max, 3000000);
    EXPECT_EQ(boss.stun_lv, 4);
    EXPECT_EQ(boss.enter_cnt, 1);   // the driver ran in the set-up frame
    // A form outside 1..4 sets nothing up.
    reset_player_world();
    boss.form = 5;
    boss_main(1);
    EXPECT_EQ(boss.active, 0);
}

TEST_F(BossSetup, HalfImagesAreCutFreshFromEveryFrame) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    boss_graph[0][0] = create_graphic(96, 96);
    boss_graph[5][31] = create_graphic(96, 96);
    // Stands for a half left from an earlier boss. The set-up must free it before cutting the new
    // one, or every fight would leak images; asking for its size afterwards has to fail.
    const int old_upper = create_graphic(4, 4);
    boss_upper_graph[0][0] = old_upper;
    gl.mode = 0;
    boss_init(1, 0);
    int w = 0, h = 0;
    ASSERT_EQ(get_graphic_size(boss_upper_graph[0][0], &w, &h), 0);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
    ASSERT_EQ(get_graphic_size(boss_lower_graph[5][31], &w, &h), 0);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(boss_upper_graph[1][0], -1);   // no frame, no half
    EXPECT_NE(get_graphic_size(old_upper, &w, &h), 0);   // the old half was freed
    // A frame taller than the boss: the lower half runs from h / 2 to the frame's bottom.
    boss_graph[0][0] = create_graphic(160, 97);
    gl.mode = 1;
    gl.category = 0;
    boss_init(2, 0);   // Yagami: 160 x 96 from the size table
    ASSERT_EQ(get_graphic_size(boss_lower_graph[0][0], &w, &h), 0);
    EXPECT_EQ(w, 160);
    // The cut is taken from the boss's height of 96 and not from the frame's: the upper half gets
    // 48 rows and the lower one the remaining 97 - 48 = 49. Halving the frame instead could shift
    // the seam between the two.
    EXPECT_EQ(h, 97 - 48);
    // The images belong to the platform object, which ends with this test, so no handle may stay
    // behind in the global tables for the next test to free or draw.
    std::memset(boss_graph, 0, sizeof boss_graph);
    std::memset(boss_upper_graph, 0, sizeof boss_upper_graph);
    std::memset(boss_lower_graph, 0, sizeof boss_lower_graph);
}

// ---- Dispatch and defeat ------------------------------------------------------------

using BossDefeat = BossWorld;

TEST_F(BossDefeat, FallingBossEndsTheSectionAndItsDriverRunsOn) {
    gl.mode = 0;
    gl.stage = 2;
    fighting();
    // No charge is pending, so HP 0 is a defeat on the next dispatch. With charge_hp above 0 the
    // same HP would be topped up instead.
    boss.hp = 0;
    barrage[1].flag = 1;
    blade[0].active = 1;          // a boss beam
    blade[0].x = 300;
    blade[0].cnt = 12;
    blade[1].active = 1;
    // follow is what tells the two blades apart: without it the blade is a beam of the boss and
    // goes out with him.
    blade[1].follow = 1;          // the player's blade stays
    boss_dispatch(2);
    EXPECT_EQ(boss.active, 0);
    EXPECT_EQ(boss.state, 3);
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(boss.cnt, 1);       // 0 at the defeat, then the driver's count
    EXPECT_EQ(shake.active, 1);
    EXPECT_EQ(shake.duration, 40);
    EXPECT_EQ(shake.amplitude, 10);
    EXPECT_EQ(se_request[6], 1);
    EXPECT_TRUE(all_zero(&barrage[1], sizeof barrage[1]));
    EXPECT_EQ(blade[0].active, 0);
    EXPECT_EQ(blade[0].x, 300);   // the beam only goes out; its fields stay
    EXPECT_EQ(blade[0].cnt, 12);
    EXPECT_EQ(blade[1].active, 1);
    // A boss in state 3 keeps running its driver, and falls only once.
    boss_main(2);
    // The defeat must be taken once only. The HP is still 0 on this frame, so without the change
    // to state 3 the section would move on again, to 2.
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(boss.cnt, 2);
}

// An empty cell still gets a set-up, with kind 0, but no driver. Both counters staying at 0 show
// that nothing ran after it, be it a dash, a column without bosses or a row past the end.
TEST_F(BossDefeat, EmptyCellRunsNoDriverAndSetsTheFillerKind) {
    gl.mode = 1;
    gl.category = 1;
    boss.form = 1;
    boss_main(3);   // a dash: category 2 has no row-3 boss
    EXPECT_EQ(boss.kind, 0);
    EXPECT_EQ(boss.cnt, 0);
    EXPECT_EQ(boss.enter_cnt, 0);
    reset_player_world();
    gl.route = 7;   // a column with no boss in any row
    boss.form = 1;
    boss_main(1);
    EXPECT_EQ(boss.enter_cnt, 0);
    reset_player_world();
    boss.form = 1;
    boss_main(40);  // a row past the table
    EXPECT_EQ(boss.enter_cnt, 0);
    EXPECT_EQ(boss.kind, 0);
}

TEST_F(BossDefeat, EmptyDriverOfCategoryTwoRowSeventeenNeverEnters) {
    gl.mode = 1;
    gl.category = 1;
    boss.form = 1;
    // The cell has a driver here, so the kind is the real one, 29, but that driver does nothing:
    // after 400 frames the boss still stands where the set-up put him.
    for (int i = 0; i < 400; ++i) boss_main(17);
    EXPECT_EQ(boss.kind, 29);
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.x, 740);
}

// ---- Training HP charge -----------------------------------------------------------

using BossCharge = BossWorld;

TEST_F(BossCharge, LimitByModeCapItemAndPlayerHp) {
    struct Case {
        int mode, category, chara, charges, item16, fixed_build;
        double hp;
        int limit;
    };
    // The limit is 15000 frames plus 600 for each charge already made, with 3600 more in hard
    // training: two charges give 16200, or 19800 there. Category 2 follows the same sum, 15000 + 8
    // * 600 = 19800. Once the charges reach the cap the limit is 0, which stops further charges.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 1000, 0},              // story: never
        {1, 0, 0, 0, 0, 0, 1000, 15000},
        {1, 0, 0, 2, 0, 0, 1000, 16200},
        {2, 0, 0, 2, 0, 0, 1000, 19800},          // hard training: 3600 more
        {1, 0, 0, 0, 0, 0, 500, 0},               // at half HP: none
        {1, 0, 0, 0, 0, 0, 501, 15000},
        {1, 0, 0, 5, 0, 0, 1000, 0},              // category 1 caps at 5
        {1, 0, 0, 5, 1, 0, 1000, 18000},          // ... at 7 with item 16
        {1, 0, 0, 7, 1, 0, 1000, 0},
        {1, 0, 0, 5, 1, 1, 1000, 0},              // the fixed build ignores item 16
        {1, 1, 0, 8, 0, 0, 1000, 19800},          // category 2 caps at 9
        {1, 1, 0, 9, 0, 0, 1000, 0},
        {1, 1, 0, 9, 1, 0, 1000, 20400},          // ... at 10 with item 16
        {1, 0, 8, 1, 1, 0, 1000, 0},              // the computer: one charge
        {1, 0, 8, 0, 0, 0, 1000, 15000},
    };
    for (const Case& c : cases) {
        reset_player_world();
        gl.mode = c.mode;
        gl.category = c.category;
        player.chara = c.chara;
        player.hp = c.hp;
        player.hp_max = 1000;
        boss.charges = c.charges;
        progress.item_level[16] = c.item16;
        // Equipment 14 in the first slot marks the fixed build, for which the cap stays at 5 even
        // with item 16.
        if (c.fixed_build) progress.equip[c.chara][0] = 14;
        EXPECT_EQ(boss_hp_charge_limit(), c.limit) << c.mode << " " << c.charges << " " << c.chara;
    }
}

TEST_F(BossCharge, StartsAtASixthAndPaysOutInStepsOf5000) {
    gl.mode = 1;
    // One frame below the limit of 15000, so time does not stand in the way and the HP alone
    // decides.
    gl.play_time = 14999;
    fighting();
    boss.hp_max = 170000;
    // A sixth of 170000 is 28333.33, so 28334 is still above it and 28333, tried next, is below.
    boss.hp = 28334;                  // above a sixth
    EXPECT_EQ(boss_hp_charge_due(), 0);
    boss.hp = 28333;
    EXPECT_EQ(boss_hp_charge_due(), 1);
    // The call queues half the maximum, 85000, and pays the first 5000 at once: 80000 left and
    // 28333 + 5000 = 33333 HP. The other 16 steps follow one a frame, so the loop ends at 17.
    boss_hp_charge();
    EXPECT_EQ(boss.charges, 1);
    EXPECT_EQ(boss.charging, 1);
    EXPECT_EQ(boss.charge_hp, 80000);   // 85000 queued, the first step paid
    EXPECT_EQ(boss.hp, 33333);
    EXPECT_EQ(se_request[16], 1);
    EXPECT_EQ(boss_hp_charge_due(), 0);   // a charge is pending
    int frames = 1;
    while (boss.charge_hp > 0) {
        boss_hp_charge();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(boss.hp, 28333 + 85000);
    // A charge that is no multiple of 5000 pays the next multiple above it.
    boss.hp_max = 170010;
    // Half of 170010 is 85005. Seventeen steps leave 5 still owed, and the next step is paid in
    // full, so the boss gains 18 * 5000 = 90000.
    boss.hp = 100;
    gl.play_time = 0;
    boss_hp_charge();
    while (boss.charge_hp > 0) boss_hp_charge();
    EXPECT_EQ(boss.hp, 100 + 90000);
    EXPECT_EQ(boss.charges, 2);
    // At the limit no charge starts.
    boss.hp = 100;
    // After two charges the limit is 15000 + 2 * 600 = 16200. The play time must be below it, so
    // standing exactly on it is already too late.
    gl.play_time = boss_hp_charge_limit();
    EXPECT_EQ(gl.play_time, 16200);
    EXPECT_EQ(boss_hp_charge_due(), 0);
    // With the time back at 0 and the HP still low, only the state is left to refuse the charge:
    // it needs a running fight, state 2.
    boss.state = 1;
    gl.play_time = 0;
    EXPECT_EQ(boss_hp_charge_due(), 0);
}

TEST_F(BossCharge, HpBelowZeroDuringAChargeStaysAliveAtOne) {
    gl.mode = 1;
    gl.stage = 2;
    fighting();
    boss.hp = -20000;
    boss.charge_hp = 30000;
    // The step lifts -20000 to -15000 and leaves 25000 owed. The HP is then set to 1 and the 15000
    // still missing is taken from what is owed, which leaves 10000. The boss cannot fall while a
    // charge is being paid.
    boss_hp_charge();
    EXPECT_EQ(boss.hp, 1);
    EXPECT_EQ(boss.charge_hp, 10000);   // 25000 left, less the 15000 still missing
    boss.hp = 0;
    // The charge has to be paid before the defeat is tested. In the other order HP 0 would end the
    // fight with 10000 still owed.
    boss_dispatch(2);                   // a charge still pays out: no defeat
    EXPECT_EQ(boss.state, 2);
    EXPECT_EQ(boss.hp, 5000);
    boss.hp = -1e12;                    // far below: nothing owed any more
    boss.charge_hp = 10;
    boss_hp_charge();
    EXPECT_EQ(boss.charge_hp, 0);
    EXPECT_EQ(boss.hp, 1);
}

// ---- Skeleton ------------------------------------------------------------------------

using BossSkeleton = BossWorld;

// A roll runs from 1 to 100, and the memory holds its band of ten counted from 1: 67 is band 7 and
// 73 band 8. The three rolls use up RAW0 to RAW2 in order.
TEST_F(BossSkeleton, StoryRollsFromTheSeedWithRerollsOnRepeatedBands) {
    fighting();
    EXPECT_EQ(boss_pick_attack(), 67);   // (RAW0 * 100) >> 32 = 66
    EXPECT_EQ(boss_pick_attack(), 37);
    EXPECT_EQ(boss_pick_attack(), 73);
    EXPECT_EQ(boss.memory[0], 7);
    EXPECT_EQ(boss.memory[2], 8);
    EXPECT_EQ(boss.memory_idx, 3);
    // A band already in memory is rolled again.
    clear_boss();
    fighting();
    seed_random(4357);
    // With band 7 taken, the first roll of 67 is thrown away and 37 stands. RAW2 coming next
    // proves that exactly two draws were made.
    boss.memory[0] = 7;
    boss.memory_idx = 1;
    EXPECT_EQ(boss_pick_attack(), 37);
    EXPECT_EQ(random_raw(), RAW2);
    // Every band remembered: 20 re-rolls, and the 21st roll stands.
    seed_random(4357);
    int expected = 0;
    // One roll and its 20 re-rolls, each overwriting the last, so the 21st is left. The limit is
    // needed because with ten bands remembered no roll could ever be new.
    for (int i = 0; i < 21; ++i) expected = random_int(99) + 1;
    const uint32_t after = random_raw();
    clear_boss();
    fighting();
    for (int i = 0; i < 9; ++i) boss.memory[i] = i + 1;
    boss.memory[9] = 10;
    // Below 10, so the memory is not taken as full and cleared, although every band is already in
    // it.
    boss.memory_idx = 5;
    seed_random(4357);
    EXPECT_EQ(boss_pick_attack(), expected);
    EXPECT_EQ(random_raw(), after);
}

TEST_F(BossSkeleton, TrainingOpensWithTheFixedListThenRolls) {
    gl.mode = 2;
    fighting();
    // One roll from each band of ten, so training shows every band once before chance takes over.
    const int list[] = {1, 51, 81, 31, 61, 21, 41, 71, 91, 11};
    for (int r : list) EXPECT_EQ(boss_pick_attack(), r);
    EXPECT_EQ(random_raw(), RAW0);   // no draw for the ten
    seed_random(4357);
    // The index has reached 10, so the memory is emptied first. The new roll then goes into entry
    // 0, the index becomes 1, and entry 1 reads 0 again. Without that the index would run past the
    // memory.
    EXPECT_EQ(boss_pick_attack(), 67);   // the eleventh clears the memory and rolls
    EXPECT_EQ(boss.memory_full, 1);
    EXPECT_EQ(boss.memory_idx, 1);
    EXPECT_EQ(boss.memory[1], 0);
    // Story mode wraps its memory the same way.
    clear_boss();
    fighting();
    gl.mode = 0;
    // A full memory is told by the index alone; the entries may be zero.
    boss.memory_idx = 10;
    seed_random(4357);
    EXPECT_EQ(boss_pick_attack(), 67);
}

TEST_F(BossSkeleton, StuckOrOffFieldChoicesRollNothing) {
    struct Case {
        double x, y;
        int stuck, roll;
    };
    // The stuck limit must be passed: 200 still rolls and 201 does not. The field's edges count as
    // inside, so (0, 0) and (640, 352) roll while half a pixel beyond gives -1.
    const Case cases[] = {
        {320, 176, 201, -1}, {320, 176, 200, 67}, {-0.5, 176, 0, -1}, {640.5, 176, 0, -1},
        {320, -1, 0, -1},    {320, 352.5, 0, -1}, {640, 352, 0, 67},  {0, 0, 0, 67},
    };
    for (const Case& c : cases) {
        clear_boss();
        fighting(c.x, c.y);
        boss.stuck = c.stuck;
        seed_random(4357);
        EXPECT_EQ(boss_pick_attack(), c.roll) << c.x << "," << c.y << " stuck " << c.stuck;
        // A refused choice must leave the memory as it was, or a blocked boss would use up bands
        // without attacking.
        EXPECT_EQ(boss.memory_idx, c.roll < 0 ? 0 : 1);
    }
}

TEST_F(BossSkeleton, EntranceWalksInAndTheFightStartsOnFrame301) {
    gl.mode = 0;
    gl.stage = 2;
    boss.form = 1;
    for (int n = 1; n <= 300; ++n) {
        // The set-up happens in the first of these calls and its driver already counts, so call n
        // ends with enter_cnt at n. The walking speed is 1 up to call 119 and 0 from call 120.
        boss_main(2);
        if (n == 119) {
            EXPECT_EQ(boss.spd, 1);
        }
        if (n == 120) {
            EXPECT_EQ(boss.spd, 0);
        }
    }
    EXPECT_EQ(boss.state, 1);
    EXPECT_NEAR(boss.x, 570.8, 1e-9);
    // The 301st call turns state 1 into 2. The log check makes sure that the change-over frame
    // does not run into an act number the driver does not know.
    boss_main(2);
    EXPECT_EQ(boss.state, 2);
    EXPECT_EQ(boss.enter_cnt, 301);
    EXPECT_FALSE(log_has("不明なboss.act"));
}

TEST_F(BossSkeleton, StunAndBreakThresholdsAndTheirFirstFrames) {
    fighting();
    barrage[0].flag = 1;
    barrage[0].bullet[0].active = 1;
    barrage[0].bullet[0].hit_state = 1;   // a body bullet
    barrage[0].bullet[1].active = 1;
    boss.rush = 1;
    // The hits must be more than (level + 1) squared times 160. At level 0 that means 161, and at
    // level 1 more than 640, so the same 161 hits do not stun twice although they are kept.
    boss.hits = 160;                      // (0 + 1)^2 x 160: not yet
    boss_update();
    EXPECT_EQ(boss.stun_cnt, 0);
    boss.hits = 161;
    boss_update();
    EXPECT_EQ(boss.stun_lv, 1);
    // The stun is counted down in the frame that sets it, so 620 reads as 619 here. For character
    // 5 a quarter of it, 155, reads as 154.
    EXPECT_EQ(boss.stun_cnt, 619);
    EXPECT_EQ(barrage[0].end, 1);
    EXPECT_EQ(boss.rush, 0);
    // The stun wipes the bullets that are the boss's own body and marks the barrage as ended, but
    // ordinary bullets fly on.
    EXPECT_TRUE(all_zero(&barrage[0].bullet[0], sizeof(Bullet)));
    EXPECT_EQ(barrage[0].bullet[1].active, 1);
    boss_update();                        // hits are never reset: level 1 needs 640
    EXPECT_EQ(boss.stun_lv, 1);
    EXPECT_EQ(boss.stun_cnt, 618);
    boss.act = 200;                       // a scripted act pauses the stun
    boss_update();
    EXPECT_EQ(boss.stun_cnt, 618);

    // Character 5 needs four times the hits and is stunned a quarter as long.
    clear_boss();
    fighting();
    player.chara = 5;
    boss.hits = 640;
    boss_update();
    EXPECT_EQ(boss.stun_cnt, 0);
    boss.hits = 641;
    boss_update();
    EXPECT_EQ(boss.stun_cnt, 154);
    player.chara = 0;

    // Break: more than 2 x level + 3 blade hits.
    struct Case {
        // hits are the blade hits, req asks for a break outright and sub18 is the level of
        // sub-weapon 18 when it is worn.
        int hits, lv, req, sub18;
        int lv_after, cnt_after;
    };
    // At level 2 more than 7 hits are needed, and the level then stays at 2. A requested break
    // needs no hits and leaves the level alone even when there are enough. The count of 100 has
    // lost a frame already, and sub18 at 2 doubles it to 200.
    const Case cases[] = {
        {3, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 1, 99}, {6, 1, 0, 0, 2, 99}, {8, 2, 0, 0, 2, 99},
        {0, 0, 1, 0, 0, 99}, {4, 0, 1, 0, 0, 99}, {4, 0, 0, 2, 1, 199},
    };
    for (const Case& c : cases) {
        clear_boss();
        fighting();
        battle.knockdowns = 0;
        se_request[34] = 0;
        // Progress carries the equipment, so it has to be cleared as well, or sub-weapon 18 would
        // stay worn in the rows after the one that sets it.
        std::memset(&progress, 0, sizeof progress);
        if (c.sub18 != 0) {
            progress.equip[0][1] = 18;
            progress.item_flag[18] = c.sub18;
        }
        boss.break_hits = c.hits;
        boss.break_lv = c.lv;
        boss.break_req = c.req;
        boss_update();
        EXPECT_EQ(boss.break_lv, c.lv_after) << c.hits << " " << c.lv << " " << c.req;
        EXPECT_EQ(boss.break_cnt, c.cnt_after) << c.hits << " " << c.lv << " " << c.req;
        const bool broke = c.cnt_after > 0;
        EXPECT_EQ(battle.knockdowns, broke ? 1 : 0);
        EXPECT_EQ(se_request[34], broke ? 1 : 0);
        // The hits are spent by a break but kept when they fall short, so they go on adding up
        // across frames.
        EXPECT_EQ(boss.break_hits, broke ? 0 : c.hits);
        EXPECT_EQ(boss.break_req, 0);
    }
}

TEST_F(BossSkeleton, KindNineGaugeRefillsAndTheCastTimerRunsDown) {
    struct Case {
        int kind, stage;
        double gauge, after;
    };
    // The refill adds 30 at 500 but only 20 at 1000, and 20 more in either case on stage 15. An
    // empty gauge stays empty and a full one stays as it is. The test for full comes before the
    // step, so 9990 ends at 10010.
    const Case cases[] = {
        {9, 1, 500, 530}, {9, 1, 1000, 1020}, {9, 15, 500, 550}, {9, 15, 1000, 1040},
        {9, 1, 0, 0},     {9, 1, 10000, 10000}, {9, 1, 9990, 10010}, {8, 1, 500, 500},
    };
    for (const Case& c : cases) {
        clear_boss();
        fighting();
        boss.kind = c.kind;
        gl.stage = c.stage;
        boss.gauge = c.gauge;
        boss.gauge_max = 10000;
        boss.cast_cnt = 3;
        boss_update();
        EXPECT_EQ(boss.gauge, c.after) << c.kind << " " << c.stage << " " << c.gauge;
        EXPECT_EQ(boss.cast_cnt, 2);
    }
}

TEST_F(BossSkeleton, PoseRoutinesByCounterAndFacing) {
    // Facing classes at their edges: q = rad_normalize(ang + pi/2).
    struct Facing {
        double ang;
        int facing;
    };
    // With q as the facing angle turned by a quarter, the classes are 3 from 0, 1 from PI / 4, 0
    // from PI and 2 from 7 PI / 4. Each class holds its lower edge, so q = PI / 4 is 1. The sprite
    // frames are looked up by this class, so moving an edge changes which picture shows.
    const Facing facings[] = {
        {HALF_PI, 0},                     // q = pi: down through left
        {HALF_PI - 1e-12, 1},            // just below pi: right through down
        {0, 1},
        {-QUARTER_PI, 1},                 // q = pi/4 exactly
        {-HALF_PI, 3},                    // q = 0: up-right
        {3.9269908169872343, 2},          // q = 7 pi / 4 exactly: up-left
        {4.2, 2},
        {3.9, 0},
    };
    for (const Facing& f : facings) {
        boss.ang = f.ang;
        EXPECT_EQ(boss_facing(), f.facing) << f.ang;
    }

    // boss_pose_move(60, 112), facing 1 (ang 0): start 6..7, walk 8..9, stop 10..11.
    struct Pose {
        int cnt;
        double spd;
        int pose, frame;
    };
    // Before the start frame the pose is left alone, so the 7 put in survives, and only after the
    // stop is it set to 0. A negative speed gives pose 2 instead of 1. The walking picture follows
    // cnt mod 8, with a change every 4 frames: walking begins at 68, and 68 mod 8 = 4 already
    // shows the second picture, 9.
    const Pose poses[] = {
        {10, 1, 7, 8},  {60, 1, 1, 6},  {64, 1, 1, 7},   {60, -1, 2, 6},  {68, 1, 1, 9},
        {112, 1, 1, 10}, {117, 1, 1, 11}, {120, 1, 1, 11}, {121, 1, 0, 8},
    };
    for (const Pose& p : poses) {
        boss.ang = 0;
        boss.pose = 7;
        boss.cnt = p.cnt;
        boss.spd = p.spd;
        boss_pose_move(60, 112);
        EXPECT_EQ(boss.pose, p.pose) << p.cnt;
        EXPECT_EQ(boss.frame, p.frame) << p.cnt;
    }
    // boss_pose_move_n(2, 8), facing 0 (ang pi/2): start 0..1, walk 2..3.
    const Pose poses_n[] = {{1, 1, 7, 2}, {2, 1, 1, 0}, {9, 1, 1, 1}, {10, 1, 1, 2}, {12, 1, 1, 3}};
    // This version starts at 2, takes 8 frames to get going and walks from 10 on. At cnt 1 the
    // pose is still the 7 put in, though the frame is written.
    for (const Pose& p : poses_n) {
        boss.ang = HALF_PI;
        boss.pose = 7;
        boss.cnt = p.cnt;
        boss.spd = p.spd;
        boss_pose_move_n(2, 8);
        EXPECT_EQ(boss.pose, p.pose) << p.cnt;
        EXPECT_EQ(boss.frame, p.frame) << p.cnt;
    }
}

TEST_F(BossSkeleton, NegativeActsRecover) {
    // -2: stands until cnt passes 20, then chooses again.
    fighting();
    boss.act = -2;
    boss.spd = 3;
    // The stand is over only when cnt is past 20. Until then a speed left from the stopped act
    // must not move the boss, so x is still 320 with spd at 3.
    boss.cnt = 20;
    boss_act_negative(-2);
    EXPECT_EQ(boss.act, -2);
    EXPECT_EQ(boss.x, 320);
    boss.cnt = 21;
    boss_act_negative(-2);
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(boss.spd, 0);
    // -1: back to the centre at 4 per frame.
    fighting(600, 176);
    // The boss is on the centre's own height, so the heading is exactly left and the step shows in
    // x alone.
    boss.act = -1;
    boss.cnt = 2;
    boss_act_negative(-1);
    EXPECT_EQ(boss.x, 596);
    EXPECT_EQ(boss.move_ang, WEST);
    // -3: wanders and chooses again at cnt 119.
    boss.act = -3;
    boss.cnt = 119;
    boss_act_negative(-3);
    EXPECT_EQ(boss.act, 0);
}

// ---- Movement ------------------------------------------------------------------------

struct BossMove : BossWorld {
    void SetUp() override {
        BossWorld::SetUp();
        // With a range of 45 the right edge is at 395, 5 px short of the wall at 400, so the boss
        // starts outside it and one step of 10 is enough to touch.
        fighting(350, 176);
        boss.through = 0;   // Gagami passes through blocks; this boss does not
        boss.range = 45;
        boss.act = 1;
        gl.block_num = 1;
        wall(0, 400, 500, 100, 250);
    }
    static void wall(int i, double x1, double x2, double y1, double y2) {
        // All three flags are needed for a block to hold the boss up; the tests switch them off
        // one at a time.
        block[i].state = 1;
        block[i].collidable = 1;
        block[i].stops_movers = 1;
        block[i].box = {x1, x2, y1, y2};
    }
    static void step(double ang, double spd) {
        // Heading and speed are set before each call, so a step does not depend on the one before,
        // while x, y and stuck carry over.
        boss.move_ang = ang;
        boss.spd = spd;
        boss_move();
    }
};

TEST_F(BossMove, BlocksStopStepsAndCountTheBlockedFrames) {
    // A blocked step is dropped whole, not shortened to the 5 px that are free, and adds 1 to
    // stuck.
    step(0, 10);                          // 360 + 45 reaches the wall at 400
    EXPECT_EQ(boss.x, 350);
    EXPECT_EQ(boss.y, 176);
    EXPECT_EQ(boss.stuck, 1);
    step(PI, 10);                         // away from it
    EXPECT_EQ(boss.x, 340);
    // A free step takes 2 off a stuck count above 0, so 1 becomes -1, and from there it is left
    // alone.
    EXPECT_EQ(boss.stuck, -1);            // down by 2, past 0
    step(PI, 10);
    EXPECT_EQ(boss.stuck, -1);            // only counts down while above 0
    // A scrolled stage shifts the wall left by the scroll.
    boss.x = 300;
    // Blocks are stored in stage coordinates. With a scroll of 50 the wall is met at 350, and 310
    // + 45 = 355 reaches it.
    scroll_pos = 50;
    step(0, 10);
    EXPECT_EQ(boss.x, 300);
    scroll_pos = 0;
    // Vertical: from below the wall, moving up into it.
    boss.x = 450;
    boss.y = 300;
    boss.stuck = 4;
    step(-HALF_PI, 60);
    EXPECT_EQ(boss.y, 300);
    EXPECT_NEAR(boss.x, 450, 1e-9);
    EXPECT_EQ(boss.stuck, 5);
    // A boss already inside walks freely in both directions.
    boss.x = 450;
    boss.y = 176;
    // From inside a block nothing is refused, or a boss caught by a moving wall could never walk
    // out.
    step(0, 10);
    EXPECT_EQ(boss.x, 460);
    step(HALF_PI, 10);
    EXPECT_EQ(boss.y, 186);
    // Stunned: nothing moves, the counter stands.
    boss.act = -2;
    // A value that would change either way, up if blocked and down if free, so 7 staying 7 shows
    // that the whole routine was skipped.
    boss.stuck = 7;
    step(PI, 10);
    EXPECT_EQ(boss.x, 460);
    EXPECT_EQ(boss.stuck, 7);
}

TEST_F(BossMove, StepsPassWhenNoStandingBlockBlocks) {
    // All movement-stopping blocks destroyed: the boss still walks.
    gl.block_num = 3;
    wall(1, 600, 640, 0, 352);
    wall(2, 0, 50, 0, 352);
    for (int i = 0; i < 3; ++i) block[i].collidable = 0;
    // An odd count above 0: a free step brings it to 1, whereas one blocked by a destroyed wall
    // would make it 4.
    boss.stuck = 3;
    step(0, 10);
    EXPECT_EQ(boss.x, 360);
    EXPECT_EQ(boss.stuck, 1);
    step(HALF_PI, 10);
    EXPECT_NEAR(boss.y, 186, 1e-9);
    // The last block does not stop movers, an earlier one stands clear of the path.
    block[0].collidable = 1;
    block[2].stops_movers = 0;
    boss.x = 200;
    boss.y = 176;
    step(0, 10);
    EXPECT_EQ(boss.x, 210);
    step(HALF_PI, 10);
    EXPECT_NEAR(boss.y, 186, 1e-9);
    // Blocks past gl.block_num take no part.
    gl.block_num = 0;
    // The wall at 400 still has all its flags and would stop this step, so only the block count
    // can let the boss through.
    boss.x = 350;
    boss.through = 0;
    step(0, 10);
    EXPECT_EQ(boss.x, 360);
}

TEST_F(BossMove, WanderDrawsSpeedThenHeadingEverySixtyFrames) {
    gl.block_num = 0;
    // A leg ends on this frame and the next one is not yet chosen; drawing here would shift every
    // later choice.
    boss.cnt = 59;
    boss.move_ang = 0;
    boss_wander(5);
    EXPECT_EQ(random_raw(), RAW0);   // no draw off the minute
    seed_random(4357);
    boss.cnt = 60;
    boss.move_ang = 0;               // heading right: the next leg heads left
    boss.spd = 0;
    const double x0 = boss.x;
    boss_wander(5);
    const int r_speed = 6676;        // (RAW0 * 10001) >> 32
    const int r_heading = 3691;      // (RAW1 * 10001) >> 32
    // The first draw gives a speed from 4 to 8, scaled by 0.95: 6676 makes 6.6704, so about 6.34.
    // The second gives a heading within 45 degrees of straight left: 3691 makes about 168 degrees.
    // Drawing them in the other order would swap the two values, and the sums are written in this
    // order because the checks compare exactly.
    const double spd = (static_cast<double>(r_speed) * 4 / 10000 - 2 + 6) * 0.95;
    const double ang = static_cast<double>(r_heading) * HALF_PI / 10000 - QUARTER_PI + PI;
    EXPECT_EQ(boss.spd, spd);
    EXPECT_EQ(boss.move_ang, ang);
    EXPECT_EQ(boss.ang, ang);
    EXPECT_EQ(boss.x, x0 + std::cos(ang) * spd);
    EXPECT_EQ(random_raw(), RAW2);
    // Arrival at n x 60 + 59.
    boss.cnt = 119;
    boss_wander(5);
    EXPECT_EQ(boss.act, 5);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(boss.spd, 0);
    boss.cnt = 119;
    boss.act = 1;
    boss_wander_n(2, 9);
    EXPECT_EQ(boss.act, 1);
    boss.cnt = 179;
    boss_wander_n(2, 9);
    EXPECT_EQ(boss.act, 9);
}

TEST_F(BossMove, SideCornerAndCentreTargets) {
    gl.block_num = 0;
    struct Case {
        double x;
        int routine;   // 0 side, 1 side near, 2 corner odd, 3 corner even, 4 side top
        double tx, ty;
    };
    // The boss goes to the side he is already on. The split lies just above 319, so 319 goes left
    // and 319.5 right. The near version aims further out, at 80 or 560 instead of 106 or 533.
    const Case cases[] = {
        {319, 0, 106, 176}, {320, 0, 533, 176}, {319.5, 0, 533, 176}, {319, 1, 80, 176}, {400, 1, 560, 176},
        {200, 2, 106, 281}, {200, 3, 106, 70},  {500, 4, 533, 70},
    };
    for (const Case& c : cases) {
        fighting(c.x, 250);
        boss.cnt = 2;
        boss.act = 3;
        // The parity of the attack count picks the corner's height: odd goes to the lower one at
        // 281, even to the upper one at 70.
        boss.act_count = c.routine == 2 ? 3 : 4;
        switch (c.routine) {
        case 0: boss_to_side(8); break;
        case 1: boss_to_side_near(8); break;
        case 4: boss_to_side_top(); break;
        default: boss_to_corner(8); break;
        }
        const double a = std::atan2(c.ty - 250, c.tx - c.x);
        EXPECT_EQ(boss.move_ang, a) << c.x << " " << c.routine;
        EXPECT_EQ(boss.spd, 2.5);
        EXPECT_EQ(boss.act, 3);
    }
    // Arrival within 30 (3 for the near side) faces the player.
    fighting(520, 176);
    // At 520 the boss is 13 px from the target at 533, inside the 30 that count as arrival. On
    // arriving he stops and turns to the player, so the next act starts with its aim set.
    player.x = 100;
    player.y = 176;
    boss.act = 3;
    boss_to_side(8);
    EXPECT_EQ(boss.act, 8);
    EXPECT_EQ(boss.ang, WEST);
    EXPECT_EQ(boss.spd, 0);
    fighting(555, 176);
    boss.act = 3;
    boss_to_side_near(8);
    EXPECT_EQ(boss.act, 3);   // 5 from 560 is not yet there
    // The centre routines give up at their frame limits.
    fighting(0, 0);
    // The corner is far from the centre, so only the frame limit can end the act. The fast version
    // gives up at 150; the slow one is still walking at 199.
    boss.cnt = 150;
    boss_to_center_fast(4);
    EXPECT_EQ(boss.act, 4);
    fighting(0, 0);
    boss.cnt = 199;
    boss.act = 3;
    boss_to_center(4);
    EXPECT_EQ(boss.act, 3);
    EXPECT_EQ(boss.spd, 2.5);
}

TEST_F(BossMove, ChaseApproachRetreatAndBackOff) {
    gl.block_num = 0;
    player.x = 100;
    player.y = 176;
    fighting(300, 176);
    // The last frame that aims at the player. From 40 on the heading is frozen and the speed falls
    // from 4 to 3, so the player can step out of the line; at 80 the chase hands over.
    boss.cnt = 39;
    boss_chase(7);
    EXPECT_EQ(boss.spd, 4);
    EXPECT_EQ(boss.x, 296);
    boss.cnt = 40;
    boss.move_ang = 0.25;            // no re-aim from 40 on
    boss_chase(7);
    EXPECT_EQ(boss.spd, 3);
    EXPECT_EQ(boss.move_ang, 0.25);
    // The hold stops only the step; the routine goes on running, so the chase still ends on time.
    boss.hold = 1;                   // held: steers but stays
    const double x = boss.x;
    boss_chase(7);
    EXPECT_EQ(boss.x, x);
    boss.hold = 0;
    boss.cnt = 80;
    boss_chase(7);
    EXPECT_EQ(boss.act, 7);
    // Approaches arrive near the player or at the limit.
    fighting(200, 176);
    // The same distance of 100 px ends the straight approach, which stops below 120, but not the
    // oblique one, which goes on 45 degrees off the direction to the player.
    boss.act = 1;
    boss_approach(9, 50);
    EXPECT_EQ(boss.act, 9);          // 100 from the player: below 120
    fighting(200, 176);
    boss.act = 1;
    boss_approach_oblique(9, 50);
    EXPECT_EQ(boss.act, 1);
    EXPECT_EQ(boss.move_ang, WEST + QUARTER_PI);
    // Retreats back off facing the player, or walk away.
    fighting(300, 176);
    // Both retreats move 2 px a frame away from the player and end at 70, but in different acts:
    // 36 for the one that keeps facing him and 26 for the one that turns its back. The back-off is
    // slower, 1.5 px, and runs until 100.
    boss.act = 1;
    boss_retreat(2);
    EXPECT_EQ(boss.x, 302);
    EXPECT_EQ(boss.ang, WEST);
    boss.cnt = 70;
    boss_retreat(2);
    EXPECT_EQ(boss.act, 36);
    fighting(300, 176);
    boss.act = 1;
    boss_retreat_turned(2);
    EXPECT_EQ(boss.ang, WEST + PI);
    boss.cnt = 70;
    boss_retreat_turned(2);
    EXPECT_EQ(boss.act, 26);
    fighting(300, 176);
    boss_back_off();
    EXPECT_EQ(boss.x, 301.5);
    boss.cnt = 100;
    boss_back_off();
    EXPECT_EQ(boss.act, 26);
    EXPECT_EQ(boss.ang, WEST);
}

// ---- The rush ------------------------------------------------------------------------

struct BossRush : BossWorld {
    void SetUp() override {
        BossWorld::SetUp();
        gl.block_num = 0;
        fighting(300, 176);
        boss.kind = 1;
        boss.w = boss.h = 96;
        boss.act = 21;
        boss.barrage = 1;
        barrage[1].flag = 1;
        player.x = 100;
        player.y = 176;   // aim = pi
        // The contact bullet takes its range from the table of kinds, so the value is set here to
        // have something to compare with.
        bullet_kind[19].range = 30;
    }
    static void at(int t, int type) {
        // The rush is driven by the barrage's counter and not by boss.cnt. Writing it directly
        // lets a test look at one frame without running the ones before, so whatever those would
        // have set up must be put in by hand.
        barrage[1].cnt = t;
        boss_rush(type, 0, 15);
    }
};

TEST_F(BossRush, ContactBulletAtForty) {
    // The frame before the contact bullet: the boss already turns to the player, so the bullet and
    // the dash on the next frame start with a settled aim.
    at(39, 0);
    EXPECT_EQ(boss.ang, WEST);
    at(40, 0);
    const Bullet& b = barrage[1].bullet[0];
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.kind, 19);
    EXPECT_EQ(b.col, -1);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.ang, WEST + HALF_PI);
    EXPECT_EQ(b.range, 30);
    EXPECT_EQ(b.scale, 1);
    EXPECT_EQ(b.power, 15);
    EXPECT_EQ(b.follow, 1);
    EXPECT_EQ(b.hit_state, 1);
    EXPECT_EQ(boss.rush, 1);
    EXPECT_EQ(boss.cast_cnt, 40);
    EXPECT_EQ(se_request[14], 1);
    // The dash starts in the same call that spawns the bullet: 4 px to the left brings the boss
    // from 300 to 296.
    EXPECT_EQ(boss.spd, 4);
    EXPECT_EQ(boss.x, 296);
}

TEST_F(BossRush, EachTypeAtEighty110And190) {
    struct Case {
        int type, t;
        double spd_before;
        bool live;
        double spd_after;
    };
    // Type 0 brakes by 0.4 at 110 but not at 100, type 1 by 0.2 at 120, and 0.1 is left as it is,
    // so braking never turns the dash round. Type 2 brakes at 120 even without its contact bullet.
    const Case cases[] = {
        {0, 80, 0, true, 4},     {0, 110, 4, true, 3.6},  {0, 100, 4, true, 4},  {0, 81, 4, true, 4},
        {1, 79, 0, true, 4.6},   {1, 80, 4.6, true, 4.6}, {1, 110, 4.6, true, 4.6}, {1, 120, 4.6, true, 4.4},
        {1, 120, 0.1, true, 0.1}, {3, 80, 0, true, 4.6},  {3, 120, 4.6, true, 4.4}, {2, 42, 0, true, 6},
        {2, 110, 5, false, 5},   {2, 120, 5, false, 4.8},
    };
    for (const Case& c : cases) {
        SetUp();
        // Slot 7 and not 0, since any live bullet of the barrage keeps the rush going, wherever it
        // lies.
        if (c.live) barrage[1].bullet[7].active = 1;
        boss.spd = c.spd_before;
        // A heading well away from the player's direction, so an unchanged 0.5 means that this
        // frame did not aim.
        boss.move_ang = boss.ang = 0.5;
        at(c.t, c.type);
        EXPECT_NEAR(boss.spd, c.spd_after, 1e-12) << c.type << " t " << c.t;
        // Aiming needs a live bullet and ends at a different time for each type: up to and
        // including 80 for type 0, before 80 for type 1, before 90 for type 3, and for type 2 on
        // frame 42 alone.
        const bool aims = c.live && ((c.type == 0 && c.t <= 80) || (c.type == 1 && c.t < 80) ||
                                      (c.type == 3 && c.t < 90) || (c.type == 2 && c.t == 42));
        EXPECT_EQ(boss.ang, aims ? WEST : 0.5) << c.type << " t " << c.t;
    }
    // Type 2 turns by pi/6 over 30 frames from its heading at 80, drawing the
    // sign even when the contact bullet is gone.
    SetUp();
    boss.move_ang = 1.0;
    // The sign is drawn before the bullet is looked for, so the number of draws is the same
    // whether the curve happens or not.
    at(80, 2);                                      // no live bullet: no curve, one draw
    EXPECT_EQ(boss.move_ang, 1.0);
    EXPECT_EQ(random_raw(), RAW1);
    SetUp();
    barrage[1].bullet[0].active = 1;
    boss.move_ang = 1.0;
    at(80, 2);                                      // (RAW0 * 2) >> 32 = 1: sign +1
    EXPECT_EQ(rush_turn_sign, 1);
    EXPECT_EQ(rush_curve_start, 1.0);
    EXPECT_EQ(boss.spd, 5);
    EXPECT_EQ(boss.move_ang, 1.0);
    at(110, 2);
    // After 30 frames the turn is complete: 30 * (PI / 6 / 30) is 30 degrees on top of the 1.0
    // kept at 80. It is counted from that stored heading, so the steps do not add up rounding
    // errors. The expression keeps the order of the sum because the check is exact.
    EXPECT_EQ(boss.move_ang, 30 * (1 * PI / 6 / 30) + 1.0);
    EXPECT_EQ(boss.ang, boss.move_ang);
    // The end: arrive, clear the barrage whole.
    barrage[1].bullet[3].work = 5;
    boss.rush = 1;
    // The end clears the barrage whole, counter and flag included, and hands over with rush at 0;
    // a rush flag left at 1 would outlive its contact bullet.
    at(190, 0);
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(boss.spd, 0);
    EXPECT_EQ(boss.rush, 0);
    EXPECT_TRUE(all_zero(&barrage[1], sizeof barrage[1]));
}

TEST_F(BossRush, FullBarrageRunsWithoutAContactBulletOrAim) {
    // A parked bullet occupies its slot but does not count as live. The barrage is therefore full
    // and still has nothing that could keep the aim going.
    for (Bullet& b : barrage[1].bullet) b.active = 2;   // parked: not live
    at(40, 0);
    EXPECT_EQ(boss.rush, 0);
    EXPECT_EQ(se_request[14], 0);
    EXPECT_EQ(boss.cast_cnt, 0);
    boss.move_ang = boss.ang = 0.5;
    // The dash goes on at 4 without its bullet, but in the direction it already had, because
    // aiming needs a live one.
    at(50, 0);
    EXPECT_EQ(boss.spd, 4);
    EXPECT_EQ(boss.move_ang, 0.5);
}

}  // namespace
