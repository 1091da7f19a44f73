// The equipment screen: the slot rules of both weapon types and both limits,
// the temporary weapons' bulk keys, the option locks, the grid moves, and the
// status values that follow a change at once.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "menu/equip_menu.h"
#include "menu/records.h"
#include "menu/sortie.h"
#include "player/records.h"
#include "stage/records.h"
#include "tests/support/menu_keys_fixture.h"

namespace {

class EquipScreen : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        equip_menu_state = EquipMenuState{};
        for (int id = 1; id < 30; ++id) progress.item_flag[id] = 1;
    }
};

TEST_F(EquipScreen, WeaponSlotsFollowBothTypesAndBothLimits) {
    using Slots = std::array<int32_t, 5>;
    struct Case {
        const char* name;
        int limit1, limit2;
        Slots before;
        int g;
        Slots after;
        int sound;
    } cases[] = {
        {"limit 2: first type-1 into slot 0", 2, 1, {0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0}, 23},
        {"limit 2: second into slot 1", 2, 1, {1, 0, 0, 0, 0}, 2, {1, 2, 0, 0, 0}, 23},
        {"limit 2: a third replaces the second", 2, 1, {1, 2, 0, 0, 0}, 4, {1, 4, 0, 0, 0}, 23},
        {"limit 2: removing slot 0 moves slot 1 up", 2, 1, {1, 2, 0, 0, 0}, 1, {2, 0, 0, 0, 0}, 24},
        {"limit 2: removing slot 1", 2, 1, {1, 2, 0, 0, 0}, 2, {1, 0, 0, 0, 0}, 24},
        {"limit 2: id 0 empties the last filled", 2, 1, {1, 2, 0, 0, 0}, 0, {1, 0, 0, 0, 0}, 24},
        {"limit 2: the suit empties every other slot", 2, 2, {1, 2, 16, 17, 0}, 14, {14, 0, 0, 0, 0}, 23},
        {"limit 2: a weapon replaces the suit in slot 0", 2, 1, {14, 0, 0, 0, 0}, 5, {5, 0, 0, 0, 0}, 23},
        {"limit 1: held weapon into slot 0", 1, 1, {1, 0, 0, 0, 0}, 2, {2, 0, 0, 0, 0}, 23},
        {"limit 1: id 0 sounds even when empty", 1, 1, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, 24},
        {"limit 1: same weapon removed", 1, 1, {2, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0}, 24},
        {"limit 1: not held does nothing", 1, 1, {2, 0, 0, 0, 0}, 3, {2, 0, 0, 0, 0}, 0},
        {"type 2 takes the suit off", 1, 1, {14, 0, 0, 0, 0}, 16, {0, 0, 16, 0, 0}, 23},
        {"type 2 limit 2: second into slot 3", 1, 2, {0, 0, 16, 0, 0}, 17, {0, 0, 16, 17, 0}, 23},
        {"type 2 limit 2: third replaces slot 3", 1, 2, {0, 0, 16, 17, 0}, 18, {0, 0, 16, 18, 0}, 23},
        {"type 2 limit 2: slot 2 removed, slot 3 up", 1, 2, {0, 0, 16, 17, 0}, 16, {0, 0, 17, 0, 0}, 24},
        {"type 2 limit 2: id 15 empties the last", 1, 2, {0, 0, 16, 17, 0}, 15, {0, 0, 16, 0, 0}, 24},
        {"type 2 limit 2: id 15 with none set", 1, 2, {0, 0, 0, 0, 0}, 15, {0, 0, 0, 0, 0}, 0},
        {"type 2 limit 1: replaces slot 2", 1, 1, {0, 0, 16, 0, 0}, 17, {0, 0, 17, 0, 0}, 23},
        {"type 2 limit 1: id 15 on an empty slot is silent", 1, 1, {0, 0, 0, 0, 0}, 15, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.item_level[9] = c.limit1 == 2 ? 1 : 0;
        progress.rank = c.limit2 == 2 ? 5 : 4;
        progress.item_flag[3] = 0;
        std::memcpy(progress.equip[2], c.before.data(), sizeof progress.equip[2]);
        EXPECT_EQ(equip_weapon_decide(2, c.g), c.sound);
        Slots after;
        std::memcpy(after.data(), progress.equip[2], sizeof progress.equip[2]);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(EquipScreen, TemporaryWeaponsBulkSetClearAndRefill) {
    progress.temp_stock[1] = progress.temp_stock[4] = 1;
    EXPECT_EQ(equip_temp_decide(1), 0) << "entry 2 is not in stock";
    EXPECT_EQ(equip_temp_decide(0), 23);
    EXPECT_EQ(progress.temp_item[1], 1);
    EXPECT_EQ(equip_temp_decide(5), 24) << "one set: bulk clears";
    EXPECT_EQ(progress.temp_item[1], 0);
    EXPECT_EQ(equip_temp_decide(5), 23) << "none set: bulk sets what is in stock";
    EXPECT_EQ(progress.temp_item[1], 1);
    EXPECT_EQ(progress.temp_item[4], 1);
    EXPECT_EQ(progress.temp_item[2], 0);
    // Refill: entries 2, 3 and 5 can be refilled, 45 points pay for two.
    for (int k : {2, 3, 5}) progress.episode[k][0][2] = 1;
    progress.active_point = 45;
    EXPECT_EQ(equip_temp_decide(6), 23);
    EXPECT_EQ(progress.active_point, 5);
    EXPECT_EQ(progress.temp_stock[2], 1);
    EXPECT_EQ(progress.temp_stock[3], 1);
    EXPECT_EQ(progress.temp_stock[5], 0);
    for (int k : {1, 2, 3, 4}) EXPECT_EQ(progress.temp_item[k], 1) << k;
    EXPECT_EQ(progress.temp_item[5], 0);
}

TEST_F(EquipScreen, LockedOptionsStayAsTheyAre) {
    EXPECT_EQ(equip_option_decide(5), 0);
    EXPECT_EQ(progress.option[5], 0);
    progress.option_open[5] = 1;
    EXPECT_EQ(equip_option_decide(5), 23);
    EXPECT_EQ(equip_option_decide(5), 24);
    EXPECT_EQ(equip_option_decide(0), 23);
    // On the grid a locked option shows the question mark and no text.
    hatena_graph = graphic();
    for (int& g : option_icon) g = graphic();
    equip_menu_state.entered = 2;
    equip_menu_state.mode = 3;
    equip_menu_state.grid_col[3] = 0;
    equip_menu_state.grid_row[3] = 1;   // id 5
    progress.option_open[5] = 0;
    frame(equip_menu);
    EXPECT_EQ(calls_of(hatena_graph).size(), 3u) << "options 3, 5 and 7";
    EXPECT_FALSE(drew_text("【不屈魂】"));
    frame(equip_menu, {&KeyConfig::shot});
    EXPECT_EQ(se_request[23] + se_request[24], 0);
}

TEST_F(EquipScreen, GridMovesWrapAndSkipShortRows) {
    struct Case {
        int category, row, col;
        int left, right, up, down;
        int to_row, to_col;
    } cases[] = {
        {2, 1, 1, 0, 0, 1, 0, 0, 1},   // up from row 1 column 1
        {2, 0, 4, 0, 0, 0, 1, 0, 4},   // down from column 4 stays: row 1 has two
        {2, 1, 0, 0, 0, 0, 1, 0, 0},   // down from the last row wraps
        {2, 0, 3, 0, 0, 1, 0, 0, 3},   // up from row 0 to a too-short last row stays
        {3, 0, 2, 0, 0, 1, 0, 1, 2},   // up from row 0 wraps to the last row
        {3, 1, 0, 1, 0, 0, 0, 1, 3},   // left from column 0 wraps to the row's last
        {3, 1, 3, 0, 1, 0, 0, 1, 0},   // right from the last wraps to column 0
        {0, 5, 2, 0, 0, 0, 1, 0, 2},   // six rows: down from 5 wraps
        {0, 2, 2, 1, 0, 1, 0, 2, 1},   // one move a frame: left before up
        {0, 2, 2, 2, 0, 0, 0, 2, 2},   // a held key does not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.row << "," << c.col);
        int32_t row = c.row, col = c.col;
        equip_grid_move(c.category, &row, &col, c.left, c.right, c.up, c.down);
        EXPECT_EQ(row, c.to_row);
        EXPECT_EQ(col, c.to_col);
    }
}

}  // namespace
