// The settings screens: working copies dropped or saved, the volume reset on
// entry, the mouse boxes, and a saved config that keeps the save pair valid.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "action/records.h"
#include "menu/records.h"
#include "menu/settings_menu.h"
#include "shell/shell.h"
#include "tests/support/menu_keys_fixture.h"

namespace {

// Runs the general settings screen and the settings menu frame by frame with simulated keys and
// mouse positions, then checks the globals they share: config, general_settings_state,
// settings_cursor and gl. Tests start in scene 41 with a zeroed working state, so the first frame
// acts as the entry that copies config into value[]. Right moves the column, shot takes it into
// value[], and config itself stays as it is until the save option on row 6 is chosen. The last
// steps of the save test read the written file back and load the game data again.
class Settings : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        general_settings_state = GeneralSettingsState{};
        settings_cursor = 0;
        gl.func_state = 41;
    }
    void walk(std::initializer_list<Key> keys) {
        // Gives each key its own tap, so five downs in a row count as five steps and not as one
        // held key.
        for (Key k : keys) tap(general_settings, k);
    }
};

TEST_F(Settings, BackWithoutSavingDropsTheCopies) {
    config.screen_mode = 0;
    // 7 is not one of the volume steps, so the first frame must replace it with 0 before the copy
    // is taken.
    config.volume = 7;
    frame(general_settings);
    EXPECT_EQ(config.volume, 0) << "an off-step volume is reset in the config itself";
    EXPECT_EQ(general_settings_state.value[5], 0);
    // The first right goes from column 0 to 1, the second finds no further option, and shot stores
    // column 1 as value[0].
    walk({&KeyConfig::right, &KeyConfig::right, &KeyConfig::shot});   // full screen
    EXPECT_EQ(general_settings_state.column, 1) << "right stops on the last option";
    EXPECT_EQ(general_settings_state.value[0], 1);
    walk({&KeyConfig::down, &KeyConfig::down, &KeyConfig::down, &KeyConfig::down, &KeyConfig::down});
    walk({&KeyConfig::right, &KeyConfig::right, &KeyConfig::right});
    EXPECT_EQ(general_settings_state.column, 2) << "row 5 has three options";
    // Shot takes column 2 of the volume row as -25. The first down reaches row 6, the second has
    // nowhere to go, and right selects option 1, which returns without saving.
    walk({&KeyConfig::shot, &KeyConfig::down, &KeyConfig::down, &KeyConfig::right});
    EXPECT_EQ(general_settings_state.row, 6) << "down stops on the action row";
    EXPECT_EQ(general_settings_state.value[5], -25);
    EXPECT_TRUE(drew_text("設定を変更せずに戻ります。"));
    frame(general_settings, {&KeyConfig::blade});
    EXPECT_EQ(gl.func_state, 41) << "cancel does nothing";
    frame(general_settings);
    frame(general_settings, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 40);
    EXPECT_EQ(config.screen_mode, 0);
    EXPECT_EQ(config.volume, 0);
    EXPECT_EQ(gl.quit, 0);
    // Leaving ended the visit, so this frame enters again and reloads the copies from config,
    // where screen_mode is still 0.
    frame(general_settings);
    EXPECT_EQ(general_settings_state.value[0], 0) << "the next visit shows the stored value";
    EXPECT_EQ(general_settings_state.row, 0);
}

// Checks the box edges from both sides. Row 0 takes y 51 to 74, its options x 216 to 414 and 416
// to 614, and the pixel column 415 between them belongs to neither. Row 5 has narrower boxes for
// its three options. A result of -1 means no hit.
TEST_F(Settings, MouseBoxesPickRowAndOption) {
    struct Case {
        int x, y, row, option;
    } cases[] = {
        {216, 51, 0, 0}, {414, 74, 0, 0}, {415, 60, 0, -1}, {416, 60, 0, 1}, {614, 60, 0, 1}, {615, 60, 0, -1},
        {300, 50, -1, -1}, {300, 75, -1, -1}, {347, 260, 5, 0}, {348, 260, 5, -1}, {349, 260, 5, 1},
        {482, 260, 5, 2}, {684, 260, 5, 2}, {420, 300, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int row = settings_mouse_row(c.y);
        EXPECT_EQ(row, c.row);
        // The option is asked for only on a real row, since -1 names no set of boxes.
        if (row >= 0) EXPECT_EQ(settings_mouse_option(row, c.x), c.option);
    }
    config.mouse_mode = 0;
    // The point lies in the third box of row 5, so hovering alone moves both row and column.
    mouse.x = 500;
    mouse.y = 262;
    frame(general_settings);
    EXPECT_EQ(general_settings_state.row, 5);
    EXPECT_EQ(general_settings_state.column, 2);
    EXPECT_EQ(cursor_hover, 1);
    // The point (300, 60) would hit row 0, option 0, so a row that stays at 5 shows that the mouse
    // was ignored.
    config.mouse_mode = 1;
    mouse.x = 300;
    mouse.y = 60;
    frame(general_settings);
    EXPECT_EQ(general_settings_state.row, 5) << "mouse control off";
}

TEST_F(Settings, SaveWritesTheConfigEndsTheGameAndKeepsTheSavePair) {
    config.mouse_mode = 1;
    load_config();   // defaults for the config and the save alike
    // A value to recognise the save by when it is loaded again at the end.
    progress.active_point = 77;
    save_data();
    // Set again because load_config has put its own values in place. With 1 the mouse cannot move
    // the cursor while the keys walk the rows.
    config.mouse_mode = 1;
    frame(general_settings);
    // Full screen, 16-bit, system keys off, quick retry on, quiet music.
    const int columns[6] = {1, 1, 1, 1, 1, 1};
    for (int row = 0; row < 6; ++row) {
        // Row 1 is stepped over, so its value is saved as it was loaded.
        if (row != 1) {
            for (int i = 0; i < columns[row]; ++i) walk({&KeyConfig::right});
            walk({&KeyConfig::shot});
        }
        walk({&KeyConfig::down});
    }
    // The walk ends on row 6 at option 0, which saves and quits.
    frame(general_settings, {&KeyConfig::shot});
    EXPECT_EQ(gl.quit, 1);
    EXPECT_EQ(general_settings_state.entered, 0);
    Config written{};
    std::ifstream in(root_->file("dat/c2.dat"), std::ios::binary);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(written.screen_mode, 1);
    EXPECT_EQ(written.mouse_mode, 1);
    EXPECT_EQ(written.color_bit, 1);
    EXPECT_EQ(written.sys_key_off, 1);
    EXPECT_EQ(written.quick_retry, 1);
    EXPECT_EQ(written.volume, -15);
    // The next start reads the save as unaltered.
    progress.active_point = 0;
    // active_point was cleared just before, so the 77 expected below can come only from the file.
    // load_data answers 0 when the save passes its check against the newly written config.
    load_config();
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(progress.active_point, 77);
    EXPECT_EQ(config.volume, -15);
}

// Entry 0 leads to scene 41 and entry 1 to scene 42. Up from entry 0 wraps to entry 3, and cancel
// goes to scene 50. Both ways out that are checked here put the cursor back to 0.
TEST_F(Settings, MenuEntersItsScreensAndCancelGoesToTheTitle) {
    gl.func_state = 40;
    frame(settings_menu, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 41);
    gl.func_state = 40;
    frame(settings_menu);
    frame(settings_menu, {&KeyConfig::down});
    frame(settings_menu, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 42);
    EXPECT_EQ(settings_cursor, 0);
    // The handles must be valid by the time scene 42 is chosen, because this test runs no frame of
    // that scene.
    for (int h : keyboard_pictures) EXPECT_GT(h, 0);
    gl.func_state = 40;
    frame(settings_menu, {&KeyConfig::up});
    EXPECT_EQ(settings_cursor, 3);
    frame(settings_menu, {&KeyConfig::blade});
    EXPECT_EQ(gl.func_state, 50);
    EXPECT_EQ(settings_cursor, 0);
}

}  // namespace
