// The title menu's LOAD and NEWGAME over save fixtures written by the game's
// own writer, the carry-over of an old save, and the rank count.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "menu/records.h"
#include "menu/title_menu.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

namespace {

// A progress record built field by field, then saved as the game saves it.
struct SaveBuilder {
    // Open to the tests, which set fields directly where the builder has no method for them.
    Progress p{};
    // The defaults describe a current save: the present version stamp and mark 6 set, so LOAD
    // offers no carry-over and adds no bonus unless a test changes one of them.
    SaveBuilder() {
        std::memcpy(p.version, VERSION_STAMP, sizeof p.version);
        p.edition_mark[6] = 1;
    }
    SaveBuilder& first_mission_cleared() { p.mission_clear[1][0] = 1; return *this; }
    // Replaces all ten marks, including the mark 6 set by the constructor. editions({1}) leaves
    // mark 0 at 1 and the other nine at 0. The list must not hold more than ten values, as the
    // index is not checked.
    SaveBuilder& editions(std::initializer_list<int> marks) {
        int i = 0;
        for (int m : marks) p.edition_mark[i++] = m;
        for (; i < 10; ++i) p.edition_mark[i] = 0;
        return *this;
    }
    // Word 4 of the stamp is the one LOAD compares as the data version: 161204 is refused as
    // newer, 161202 earns the bonus for older data.
    SaveBuilder& data_version(int v) { p.version[4] = v; return *this; }
    SaveBuilder& material(int v) { p.material_point = v; return *this; }
    SaveBuilder& cpu_reward() { p.cpu_reward = 1; return *this; }
    // Goes through the global progress because save_data takes its data from there. The builder's
    // own p stays unchanged.
    void write() const {
        progress = p;
        save_data();
        std::memset(&progress, 0x5A, sizeof progress);   // LOAD must read it all back
    }
};

class TitleLoad : public ::testing::Test {
protected:
    // Also called by hand at the top of table rows, so it must reset whatever one LOAD leaves
    // behind: the scene, the refusal state, the config and the log lines. The temporary folder
    // stays the same, and the next write replaces the save in it.
    void SetUp() override {
        gl = GameState{};
        gl.func_state = 50;
        title_menu_state = TitleMenuState{};
        config = Config{};
        clear_debug_overlay();
    }
    // Looks for the text anywhere inside a line, so a prefix or suffix in the log does no harm.
    bool log_has(const char* text) {
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            if (std::strstr(debug_overlay_line(i), text)) return true;
        }
        return false;
    }
    // Must stay declared before platform, which is built from root.path. Members are created in
    // this order and destroyed in reverse, so the folder outlives the platform.
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
};

// One save and the outcome LOAD must give it. Scene 50 means the title stays, 7 is the carry-over
// offer, and 99 starts the first mission.
struct LoadCase {
    const char* name;
    SaveBuilder save;
    // The file is patched after it has been saved, so its check copy no longer matches.
    bool altered;
    int scene;          // gl.func_state after LOAD (12: the fade into next_state)
    int next_state;
    bool refused;
    int material;       // material points after LOAD, -1 = not checked
    const char* log;    // expected in the on-screen log, or nullptr
};

// The rows cover the refusals, the carry-over offer and the plain loads. The version bonus is 5000
// points with a ceiling of 999999: 1000 becomes 6000, while 996000 would reach 1001000 and is held
// at the ceiling.
TEST_F(TitleLoad, OutcomesOfLoad) {
    const LoadCase cases[] = {
        {"altered save", SaveBuilder().first_mission_cleared(), true, 50, 0, true, -1,
         "データが改ざんされています。"},
        {"newer edition", SaveBuilder().first_mission_cleared().editions({0, 0, 0, 0, 0, 0, 1, 1}), false, 50, 0,
         true, -1, "新しいバージョンのデータは旧バージョンでは使えません。"},
        {"newer data version", SaveBuilder().first_mission_cleared().data_version(161204), false, 50, 0, true, -1,
         "新しいバージョンのデータは旧バージョンでは使えません。"},
        {"oldest edition is offered the carry-over", SaveBuilder().first_mission_cleared().editions({1}), false, 7,
         0, false, -1, nullptr},
        {"a blocking mark: no offer", SaveBuilder().first_mission_cleared().editions({1, 0, 0, 1}), false, 12, 60,
         false, 0, nullptr},
        {"carried over already: no offer", SaveBuilder().first_mission_cleared().editions({1, 0, 0, 0, 0, 0, 1}),
         false, 12, 60, false, 0, nullptr},
        {"first mission not cleared", SaveBuilder(), false, 99, 0, false, 0, nullptr},
        {"current save: no bonus", SaveBuilder().first_mission_cleared().material(700), false, 12, 60, false, 700,
         nullptr},
        {"older data version: the bonus", SaveBuilder().first_mission_cleared().data_version(161202).material(1000),
         false, 12, 60, false, 6000, nullptr},
        {"the bonus is capped", SaveBuilder().first_mission_cleared().data_version(161202).material(996000), false,
         12, 60, false, 999999, nullptr},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per row, so without this call a refusal or a
        // log line from one row would leak into the next.
        SetUp();
        c.save.write();
        if (c.altered) {
            // Opening with in and out together keeps the contents. With out alone the file would
            // be emptied first, and the test would no longer be about one changed byte.
            std::fstream f(root.file("dat/s2.dat"), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(0x960);
            f.put('\x7f');   // Active Point changed behind the check copy's back
        }
        title_load();
        EXPECT_EQ(gl.func_state, c.scene);
        // next_state has a meaning only during the fade, so it is not compared for the other
        // scenes.
        if (c.scene == 12) { EXPECT_EQ(gl.next_state, c.next_state); }
        EXPECT_EQ(title_menu_state.refused != 0, c.refused);
        if (c.material >= 0) { EXPECT_EQ(progress.material_point, c.material); }
        if (c.log) { EXPECT_TRUE(log_has(c.log)); }
        if (c.scene == 99) {
            EXPECT_EQ(gl.stage, 1);
            EXPECT_EQ(gl.route, 0);
        }
        // The row with a blocking mark starts with mark 6 at 0, and the bonus rows start with an
        // older stamp. Both checks hold for them only because LOAD brings the record up to date in
        // memory.
        if (c.scene == 12) {
            EXPECT_EQ(progress.edition_mark[6], 1);
            EXPECT_EQ(0, std::memcmp(progress.version, VERSION_STAMP, sizeof progress.version));
        }
    }
}

// A refused save leaves the notice up for 300 frames, and the next call quits. The unchanged file
// time shows that neither LOAD nor the wait wrote to the save.
TEST_F(TitleLoad, RefusalQuitsOnThe301stFrameAndWritesNothing) {
    SaveBuilder().first_mission_cleared().data_version(161204).write();
    // Taken after the fixture's own write, so a later time could come only from the title code.
    const auto before = std::filesystem::last_write_time(root.file("dat/s2.dat"));
    title_load();
    ASSERT_EQ(title_menu_state.refused, 1);
    for (int frame = 1; frame <= 300; ++frame) {
        title_menu();
        ASSERT_EQ(gl.quit, 0) << frame;
    }
    title_menu();
    EXPECT_EQ(gl.quit, 1);
    EXPECT_EQ(std::filesystem::last_write_time(root.file("dat/s2.dat")), before);
}

// The first LOAD gives 1000 + 5000 = 6000 and opens character 8 for the CPU reward. It also renews
// the stamp, so once that is saved the second LOAD finds current data and adds nothing.
TEST_F(TitleLoad, VersionBonusOnlyOnceAndTheCpuReward) {
    SaveBuilder().first_mission_cleared().data_version(161202).material(1000).cpu_reward().write();
    title_load();
    EXPECT_EQ(progress.material_point, 6000);
    EXPECT_EQ(progress.chara_open[8], 1);
    save_data();
    gl.func_state = 50;
    title_load();
    EXPECT_EQ(progress.material_point, 6000);
}

// NEWGAME goes straight to scene 99 only if the save has neither the saved flag nor the first
// mission cleared. Either one alone leads to the reset menu, scene 5.
TEST_F(TitleLoad, NewGameStartsAtOnceOnlyOnAnUntouchedSave) {
    struct {
        const char* name;
        SaveBuilder save;
        bool saved;
        int scene;
    } cases[] = {
        {"never saved, nothing cleared", SaveBuilder(), false, 99},
        {"saved from the menus", SaveBuilder(), true, 5},
        {"first mission cleared", SaveBuilder().first_mission_cleared(), false, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The builder has no method for this flag, so it is set in p before the write, and cases
        // is not const for that reason.
        c.save.p.saved = c.saved ? 1 : 0;
        c.save.write();
        title_new_game();
        EXPECT_EQ(gl.func_state, c.scene);
        if (c.scene == 99) {
            EXPECT_EQ(gl.stage, 1);
            EXPECT_EQ(gl.route, 0);
            EXPECT_EQ(progress.sortie_chara, 0);
        }
    }
}

// Follows NEWGAME through the reset menu and its confirmation, reading the file again after each
// answer. The 1234 points must survive the first answer and be gone after the second.
TEST_F(TitleLoad, OnlyResetOverwritesTheSave) {
    SaveBuilder s;
    s.first_mission_cleared().material(1234).write();
    // SetUp leaves the key map and the pad alone, so both are set here. decide_on presses
    // whichever button key_config names for shot.
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    title_new_game();
    ASSERT_EQ(gl.func_state, 5);
    // Puts the cursor on the choice, runs the scene for one call with shot down, and releases the
    // button so that the following scene does not start with it pressed.
    auto decide_on = [](int& cursor, void (*scene)(), int choice) {
        cursor = choice;
        pad[key_config.shot] = 1;
        scene();
        pad[key_config.shot] = 0;
    };
    decide_on(reset_menu_cursor, reset_menu, 1);
    ASSERT_EQ(gl.func_state, 6);
    // The confirmation opens from a cursor put back to 0.
    EXPECT_EQ(reset_menu_cursor, 0);
    // "リセットしない" ends the game and keeps the save.
    decide_on(reset_confirm_cursor, reset_confirm, 0);
    EXPECT_EQ(gl.quit, 1);
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(progress.material_point, 1234);
    // The first answer ended the game, so the flag is cleared before the confirmation is run a
    // second time.
    gl.quit = 0;
    decide_on(reset_confirm_cursor, reset_confirm, 1);
    EXPECT_EQ(gl.func_state, 99);
    // Read from the file again, so the zeros below show what the reset wrote and not just what is
    // in memory.
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(progress.material_point, 0);
    EXPECT_EQ(progress.mission_clear[1][0], 0);
}

// Sets old values with a known new place, converts them, and checks old and new positions, so a
// value that was copied but not removed is caught too. The record keeps one cleared mission, one
// met condition and one grade, which makes the rank count easy to add up by hand.
TEST_F(TitleLoad, CarryOverConvertsAnOldSaveOnce) {
    SaveBuilder s;
    s.first_mission_cleared().editions({1}).material(100);
    Progress& p = s.p;
    p.item_flag[3] = 1;       // old item 3 becomes item 1
    p.item_flag[12] = 1;      // old 12 becomes 2
    p.item_flag[40] = 2;      // entries 30..59 stay
    // A clear beyond the first mission, which the conversion of the oldest edition drops while it
    // keeps mission 1.
    p.mission_clear[9][3] = 1;
    p.equip[2][1] = 7;
    p.active_point = 900;
    p.menu_back = 5;
    // Three episode entries with different fates: this one moves to [3][3][8], the next is
    // dropped, and the third stays in place with its 2 turned into 1.
    p.episode[3][19][1] = 1;
    p.episode[1][0][19] = 1;
    p.episode[4][0][2] = 2;
    p.grade_record[3][2][9] = 3;   // even column: 3 + 4
    p.mission_record[2][0][1] = 1;
    s.write();
    config.quick_retry = 1;
    title_load();
    ASSERT_EQ(gl.func_state, 7);
    // Set again after LOAD, so the 0 expected below must come from the conversion itself.
    config.quick_retry = 1;
    carry_over_convert();
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(progress.item_flag[1], 1);
    EXPECT_EQ(progress.item_flag[3], 0);
    EXPECT_EQ(progress.item_flag[2], 1);
    EXPECT_EQ(progress.item_flag[12], 0);
    // The fixture did not set this item, nor option[1] below, so the conversion itself grants
    // them.
    EXPECT_EQ(progress.item_flag[25], 1);
    EXPECT_EQ(progress.item_flag[40], 2);
    EXPECT_EQ(progress.option[1], 1);
    EXPECT_EQ(config.quick_retry, 0);
    EXPECT_EQ(progress.mission_clear[9][3], 0);
    EXPECT_EQ(progress.mission_clear[1][0], 1);
    EXPECT_EQ(progress.equip[2][1], 0);
    EXPECT_EQ(progress.active_point, 500);
    EXPECT_EQ(progress.menu_back, 0);
    EXPECT_EQ(progress.episode[3][19][1], 0);
    EXPECT_EQ(progress.episode[3][3][8], 1);
    EXPECT_EQ(progress.episode[1][0][19], 0);
    EXPECT_EQ(progress.episode[4][0][2], 1);
    // 6 for the one clear, 1 for the condition, 3 + 4 for the grade.
    EXPECT_EQ(progress.rank_count, 14);
    // 14 is below the first threshold of 20, so the rank stays 0.
    EXPECT_EQ(progress.rank, 0);
    EXPECT_EQ(progress.bond[3], 2);    // [3][3][8]
    EXPECT_EQ(progress.affinity[3], 0);
    EXPECT_EQ(progress.bond[4], 2);    // [4][0][2]
    // The 100 points of the old save plus 5000.
    EXPECT_EQ(progress.material_point, 5100);
    EXPECT_EQ(progress.edition_mark[6], 1);
    EXPECT_EQ(progress.edition_mark[0], 1);

    // Saved, the next LOAD goes to the mode menu without a second offer.
    save_data();
    gl.func_state = 50;
    title_load();
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 60);
}

// Mark 2 brings a larger bonus than mark 0 does: on top of the 5000 come 39000, so 10 points
// become 44010, and carry_bonus records it. The cleared missions stay here.
TEST_F(TitleLoad, CarryOverBonusOfTheThirdEdition) {
    SaveBuilder s;
    s.first_mission_cleared().editions({0, 0, 1}).material(10);
    s.p.version[1] = 6;
    s.p.mission_clear[9][3] = 1;   // kept: not the oldest edition alone
    s.write();
    title_load();
    ASSERT_EQ(gl.func_state, 7);
    carry_over_convert();
    EXPECT_EQ(progress.material_point, 10 + 5000 + 39000);
    EXPECT_EQ(progress.carry_bonus, 1);
    EXPECT_EQ(progress.mission_clear[9][3], 1);
    EXPECT_EQ(0, std::memcmp(progress.version, VERSION_STAMP, sizeof progress.version));
}

// Most counts stand at a threshold or just below it. Ranks 1 to 8 begin at 20, 50, 90, 140, 190,
// 250, 310 and 370, and beyond that the rank rises no further.
TEST(TitleRank, CountThresholds) {
    const int cases[][2] = {{0, 0}, {19, 0}, {20, 1}, {49, 1}, {50, 2}, {90, 3}, {139, 3}, {140, 4},
                            {190, 5}, {250, 6}, {309, 6}, {310, 7}, {369, 7}, {370, 8}, {5000, 8}};
    for (const auto& [count, rank] : cases) EXPECT_EQ(rank_of_count(count), rank) << count;
}

}  // namespace
