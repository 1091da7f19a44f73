// The input screens: the layout choice, the free keyboard's refusals, F8, F9
// and its save, the joypad buttons and their save into the config's own
// fields. Screenshots go to input_config_screens/.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "menu/input_config.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Drives three settings screens one frame at a time and checks the shared globals, the drawn
// output and the saved config file after the input. SetUp puts the globals these tests use into a
// known state and writes a first config file; frame() then turns the listed keys and buttons into
// held counts, runs the screen once and presents it. The tests depend on that rhythm: a new press
// needs a released frame before it, and the draw log holds only the latest frame.
class InputConfig : public ::testing::Test {
protected:
    void SetUp() override {
        gl = GameState{};
        gl.frame = 1;
        std::memset(&config, 0, sizeof config);
        config.volume = 2;
        config.pad_shot = 4, config.pad_blade = 5, config.pad_slow = 6, config.pad_lock = 7;
        config.pad_start = 8, config.pad_bomb = 9, config.pad_support = 10;
        // Stored in layout order, so J, I, L, K are left, up, right, down and Z is shot. The
        // screen asks in another order, up first, which is why free_key_work[0] is later compared
        // with I.
        const int32_t free[PAD_ACTIONS] = {KEY_J, KEY_I, KEY_L, KEY_K, KEY_Z, KEY_X, KEY_LSHIFT, KEY_LCONTROL,
                                           KEY_F2, KEY_A, KEY_S};
        std::memcpy(config.free_key, free, sizeof free);
        startup_assign_pad();
        std::memset(pad, 0, sizeof pad);
        std::memset(key_count, 0, sizeof key_count);
        // These are globals that outlive a test, so a cursor or half-finished assignment left by
        // one test would otherwise carry into the next.
        key_type_cursor = free_key_step = free_key_armed = free_key_synced = 0;
        pad_key_step = pad_key_synced = 0;
        load_common();
        // Real handles are needed here: the tests later expect -1 in each slot, which shows that
        // leaving the screen cleared them.
        for (int i = 0; i < KEYBOARD_PICTURES; ++i) {
            keyboard_pictures[i] = load_graphic(("etc/data/img/keyboard/key" + std::to_string(i) + ".png").c_str());
        }
        ASSERT_TRUE(save_config());
        fs::create_directories(dir);
        draw_log_start();
    }
    void TearDown() override { draw_log_stop(); }

    // One frame of `scene` with these keyboard keys and pad buttons held.
    template <class Scene>
    void frame(Scene scene, std::initializer_list<int> keys = {}, std::initializer_list<int> buttons = {}) {
        const std::set<int> k(keys), b(buttons);
        // A held key counts up by one per frame and drops to 0 on release: held for two frames and
        // then let go, it reads 1, 2, 0. A key absent from the list counts as released.
        for (int c = 0; c < KEY_CODES; ++c) key_count[c] = k.count(c) ? key_count[c] + 1 : 0;
        for (int i = 0; i < PAD_BUTTONS; ++i) pad[i] = b.count(i) ? pad[i] + 1 : 0;
        draw_log_clear();
        clear_draw_target();
        scene();
        present_frame();
        ++gl.frame;
    }
    // Each key pressed for one frame and let go for one.
    template <class Scene>
    void keys(Scene scene, std::initializer_list<int> seq) {
        // Without the released frame, a repeated key such as Q, Q would read 1 then 2, a hold
        // instead of two presses.
        for (int c : seq) {
            frame(scene, {c});
            frame(scene);
        }
    }
    std::string config_bytes() const {
        std::ifstream in(root.file("dat/c2.dat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void screenshot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        ASSERT_TRUE(read_png(path, &image));
        EXPECT_GT(image.mean_brightness(), 5.0) << name;
    }
    static bool drew_text_at(const char* text, int x, int y) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y) return true;
        }
        return false;
    }
    TempRoot root;
    HeadlessPlatform platform{root.path};
    const std::string dir = std::string(QV_BINARY_DIR) + "/input_config_screens";
};

TEST_F(InputConfig, LayoutChoiceTakesEffectAtOnceAndSaves) {
    const int down = key_config.down, up = key_config.up, shot = key_config.shot;
    frame(keyboard_type_screen, {}, {up});
    EXPECT_EQ(key_type_cursor, 0) << "no wrap";
    frame(keyboard_type_screen);
    frame(keyboard_type_screen, {}, {down});
    frame(keyboard_type_screen);
    frame(keyboard_type_screen, {}, {down});
    frame(keyboard_type_screen, {}, {shot});
    EXPECT_EQ(config.key_type, 2);
    EXPECT_EQ(layout_key(config.key_type, ACT_SHOT), KEY_J);
    frame(keyboard_type_screen);
    // The current layout's outline and the cursor's red box.
    bool outline = false, cursor = false;
    for (const DrawCall& c : draw_log()) {
        if (c.kind != DrawKind::Box) continue;
        outline = outline || (c.fill == 0 && c.x == 15 && c.y == 90 && c.x2 == 160 && c.y2 == 110);
        cursor = cursor || (c.fill == 1 && c.x == 15 && c.y == 90 && c.blend_param == 80);
    }
    EXPECT_TRUE(outline);
    EXPECT_TRUE(cursor);
    screenshot("keyboard_type.png");

    // From row 2, four presses reach row 6, the entry that saves and leaves the screen.
    for (int i = 0; i < 4; ++i) {
        frame(keyboard_type_screen, {}, {down});
        frame(keyboard_type_screen);
    }
    EXPECT_EQ(key_type_cursor, 6);
    const int old_pause = key_graph;
    frame(keyboard_type_screen, {}, {shot});
    EXPECT_EQ(gl.func_state, 40);
    EXPECT_EQ(key_type_cursor, 0);
    for (int h : keyboard_pictures) EXPECT_EQ(h, -1);
    EXPECT_NE(key_graph, old_pause) << "the pause picture is reloaded";
    EXPECT_GT(key_graph, 0);
    Config saved{};
    std::memcpy(&saved, config_bytes().data(), sizeof saved);
    EXPECT_EQ(saved.key_type, 2);
}

TEST_F(InputConfig, FreeKeyboardRefusesArmsStepsBackAndSaves) {
    auto scene = free_keyboard_screen;
    // The decide key that opened the screen is still down: not taken as "上".
    frame(scene, {KEY_Z});
    // Z has been down for two frames and still nothing is taken; the screen arms only once a frame
    // passes with it released.
    frame(scene, {KEY_Z});
    EXPECT_EQ(free_key_step, 0);
    EXPECT_EQ(free_key_armed, 0);
    frame(scene);
    EXPECT_EQ(free_key_armed, 1);

    // Each row gives a key and the step expected after it. Refused keys leave the step alone; F8
    // takes it from 5 back to 4 and frees T, which is then accepted again. The accepted keys end
    // at step 11, one for each action.
    struct Step {
        int key;
        int step_after;
    } steps[] = {
        {KEY_UP, 0}, {KEY_LEFT, 0}, {KEY_ESCAPE, 0}, {KEY_F10, 0}, {KEY_CAPSLOCK, 0},
        {KEY_NUMLOCK, 0}, {KEY_KANJI, 0}, {KEY_LWIN, 0}, {KEY_F8, 0},   // F8 at step 0 does nothing
        {KEY_Q, 1}, {KEY_Q, 1},                                         // up taken for down
        {KEY_W, 2}, {KEY_E, 3}, {KEY_R, 4},
        {KEY_Q, 4},                                                     // up's key for shot
        {KEY_T, 5}, {KEY_F8, 4}, {KEY_T, 5},
        {KEY_Y, 6}, {KEY_U, 7}, {KEY_O, 8}, {KEY_P, 9}, {KEY_A, 10}, {KEY_S, 11},
    };
    for (const Step& s : steps) {
        keys(scene, {s.key});
        EXPECT_EQ(free_key_step, s.step_after) << "key " << s.key;
    }
    frame(scene);
    EXPECT_TRUE(drew_text_at("新しく決定した「ショット・決定キー」でセーブして終了", 30, 320));
    screenshot("free_keyboard.png");
    // Filling the last step does not save by itself; the state stays 0 until the new shot key is
    // pressed.
    EXPECT_EQ(gl.func_state, 0);
    keys(scene, {KEY_T});   // the new shot key saves
    EXPECT_EQ(gl.func_state, 40);
    EXPECT_EQ(config.key_type, 5);
    // Layout order: left, up, right, down, shot, blade, slow, lock, start, bomb, support.
    const int32_t want[PAD_ACTIONS] = {KEY_E, KEY_Q, KEY_R, KEY_W, KEY_T, KEY_Y, KEY_A, KEY_P, KEY_S, KEY_U, KEY_O};
    // The order of asking was up, down, left, right, so Q, W, E, R land in layout slots 1, 3, 0,
    // 2. Both the saved setting and the live table must agree.
    for (int a = 0; a < PAD_ACTIONS; ++a) {
        EXPECT_EQ(config.free_key[a], want[a]) << a;
        EXPECT_EQ(free_key_active[a], want[a]) << a;
    }
    EXPECT_EQ(free_key_step, 0);
    // Only Q is left held, so update_pad() can raise up's button but not shot's, whose key is now
    // T.
    std::memset(key_count, 0, sizeof key_count);
    key_count[KEY_Q] = 1;
    update_pad();
    EXPECT_EQ(pad[key_config.up], 1) << "the new keys move the pad at once";
    EXPECT_EQ(pad[key_config.shot], 0);
    for (int h : keyboard_pictures) EXPECT_EQ(h, -1);
    Config saved{};
    std::memcpy(&saved, config_bytes().data(), sizeof saved);
    EXPECT_EQ(saved.key_type, 5);
    EXPECT_EQ(0, std::memcmp(saved.free_key, want, sizeof want));

    // A later visit starts from the saved keys at step 0.
    gl.func_state = 43;
    frame(scene);
    EXPECT_EQ(free_key_work[0], KEY_Q);
}

TEST_F(InputConfig, FreeKeyboardF9LeavesTheConfigFileAsItWas) {
    const std::string before = config_bytes();
    auto scene = free_keyboard_screen;
    // The idle frame arms the screen, as Q pressed on the very first frame would not be taken.
    frame(scene);
    keys(scene, {KEY_Q, KEY_W});
    EXPECT_EQ(free_key_work[0], KEY_Q);
    keys(scene, {KEY_F9});
    EXPECT_EQ(gl.func_state, 40);
    EXPECT_EQ(config_bytes(), before);
    EXPECT_EQ(free_key_step, 0);
    EXPECT_EQ(free_key_work[0], KEY_I) << "the working keys come back from the live layout";
    EXPECT_EQ(config.key_type, 0);
}

TEST_F(InputConfig, JoypadTakesOnlyFreeJoypadButtonsAndSavesIntoTheirFields) {
    auto scene = joypad_screen;
    const std::string before = config_bytes();
    frame(scene, {KEY_F8});
    EXPECT_EQ(pad_key_step, 0) << "F8 at step 0";
    frame(scene, {KEY_Z}, {4});   // a keyboard key feeding the pad
    frame(scene);
    frame(scene, {}, {3});        // a direction
    frame(scene);
    EXPECT_EQ(pad_key_step, 0);
    // shot, blade, bomb, support, lock, slow, start
    const int buttons[] = {12, 11, 11, 15, 4, 5, 6, 7};   // the second 11 is refused
    // Eight presses make seven steps, because the repeated 11 keeps the step at 2. Button 4 is
    // accepted for support although it was shot's before: the duplicate check looks at buttons
    // taken in this visit, not at the old setting.
    const int step_after[] = {1, 2, 2, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        frame(scene, {}, {buttons[i]});
        frame(scene);
        EXPECT_EQ(pad_key_step, step_after[i]) << "button " << buttons[i];
    }
    screenshot("joypad.png");
    frame(scene, {}, {12});
    EXPECT_EQ(gl.func_state, 40);
    // Each button in its own field: shot, blade, slow, lock, start, bomb, support from 0x20.
    const std::string after = config_bytes();
    ASSERT_EQ(after.size(), before.size());
    int32_t fields[7];
    std::memcpy(fields, after.data() + 0x20, sizeof fields);
    // The buttons were asked for as shot, blade, bomb, support, lock, slow, start, so bomb's 15,
    // given third, must land in the sixth field.
    EXPECT_EQ(std::vector<int32_t>(fields, fields + 7), (std::vector<int32_t>{12, 11, 6, 5, 7, 15, 4}));
    EXPECT_EQ(key_config.shot, 12);
    EXPECT_EQ(key_config.support, 4);
    EXPECT_EQ(key_config.bomb, 15);
}

}  // namespace
