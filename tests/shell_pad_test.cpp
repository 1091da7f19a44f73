// The virtual pad: joypad hat, keyboard layouts, counters, CheckStatePad, the
// mouse aim, and replay recording played back word for word.
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pad indexes of the default config: left 1, up 3, right 2, down 0, shot 5,
// blade 6, slow 10, lock 11, start 12, bomb 4, support 7.
constexpr int PAD_OF[PAD_ACTIONS] = {1, 3, 2, 0, 5, 6, 10, 11, 12, 4, 7};

class ShellPad : public ::testing::Test {
protected:
    void SetUp() override {
        for (int code = 1; code < 256; ++code) input_set_key(code, false);
        input_set_pad(0, -1);
        input_set_mouse(0, 0, 0, 0);
        std::memset(pad, 0, sizeof pad);
        std::memset(replay_pad, 0, sizeof replay_pad);
        std::memset(key_count, 0, sizeof key_count);
        mouse = Mouse{};
        std::memset(&config, 0, sizeof config);
        config.pad_shot = 5;
        config.pad_blade = 6;
        config.pad_slow = 10;
        config.pad_lock = 11;
        config.pad_start = 12;
        config.pad_bomb = 4;
        config.pad_support = 7;
        startup_assign_pad();
        gl = GameState{};
        text_mode = 0;
        pad_clear_request = 0;
        replay.state = 0;
        replay_reset_input();
        player = Player{};
        progress.aim_radius = 0;
    }

    // One main-loop input step outside the action scene.
    void step() {
        update_key();
        update_pad();
    }
};

struct HatCase {
    int bits;
    int hat;
    int before[4];   // pad[0..3]: down, left, right, up
    int after[4];
};

TEST_F(ShellPad, HatAndDirectionBits) {
    const HatCase cases[] = {
        {0, -1, {5, 5, 5, 5}, {0, 0, 0, 0}},          // centred releases everything
        {0, 0, {0, 0, 0, 0}, {0, 0, 0, 1}},           // up
        {0, 4500, {2, 2, 2, 2}, {0, 0, 3, 3}},        // up and right, the rest released
        {0, 13500, {0, 0, 0, 0}, {1, 0, 1, 0}},       // right and down
        {0, 22500, {0, 0, 0, 0}, {1, 1, 0, 0}},       // down and left
        {0, 31500, {0, 0, 0, 0}, {0, 1, 0, 1}},       // up and left
        {0x2, 27000, {0, 4, 0, 0}, {0, 5, 0, 0}},     // bit and hat on one direction count once
        {0x2, 0, {3, 3, 3, 3}, {0, 0, 0, 4}},         // up unheld: the hat releases a held bit
        {0x8, 9000, {3, 3, 3, 3}, {3, 3, 4, 4}},      // up held: the others stay as they were
        {0, 1000, {3, 3, 3, 3}, {3, 3, 3, 3}},        // an odd hat value changes nothing
        {0x1, -1, {0, 0, 0, 0}, {1, 0, 0, 0}},        // bits alone
    };
    for (const HatCase& c : cases) {
        std::copy(std::begin(c.before), std::end(c.before), pad);
        input_set_pad(c.bits, c.hat);
        update_pad();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pad[i], c.after[i]) << "bits " << c.bits << " hat " << c.hat << " pad " << i;
    }
    // Buttons count while held and drop to 0 on release.
    input_set_pad(0x10 | 0x8000, -1);
    update_pad();
    update_pad();
    EXPECT_EQ(pad[4], 2);
    EXPECT_EQ(pad[15], 2);
    input_set_pad(0, -1);
    update_pad();
    EXPECT_EQ(pad[4], 0);
    EXPECT_EQ(pad[15], 0);
}

TEST_F(ShellPad, EachLayoutDrivesItsActions) {
    // Keys of layouts 1 to 5 in action order: left up right down shot blade slow lock start bomb support.
    const int layouts[5][PAD_ACTIONS] = {
        {0x24, 0x17, 0x26, 0x25, 0x2C, 0x2D, 0x2A, 0x1D, 0x3C, 0x1E, 0x1F},
        {0x24, 0x17, 0x26, 0x25, 0x21, 0x22, 0x20, 0x1F, 0x3C, 0x13, 0x14},
        {0x1F, 0x12, 0x21, 0x20, 0x24, 0x23, 0x25, 0x26, 0x3C, 0x16, 0x15},
        {0x24, 0x17, 0x26, 0x25, 0x2A, 0x2C, 0x1D, 0x2D, 0x3C, 0x1E, 0x1F},
        {0x24, 0x17, 0x26, 0x25, 0x2C, 0x2D, 0x1D, 0x2A, 0x3C, 0x1E, 0x1F},
    };
    const int free_keys[PAD_ACTIONS] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x2E};
    const int arrows_and_esc[][2] = {{0xCB, ACT_LEFT}, {0xC8, ACT_UP}, {0xCD, ACT_RIGHT}, {0xD0, ACT_DOWN}, {0x01, ACT_START}};
    for (int type = 0; type <= 5; ++type) {
        config.key_type = type;
        for (int a = 0; a < PAD_ACTIONS; ++a) free_key_active[a] = 0x7700 | free_keys[a];   // only the low byte counts
        auto expect_only = [&](int code, int action) {
            input_set_key(code, true);
            step();
            for (int i = 0; i < PAD_BUTTONS; ++i) {
                EXPECT_EQ(pad[i], i == PAD_OF[action] ? 1 : 0) << "type " << type << " key " << code << " pad " << i;
            }
            input_set_key(code, false);
            step();
        };
        for (int a = 0; a < PAD_ACTIONS; ++a) expect_only(type == 5 ? free_keys[a] : layouts[type][a], a);
        for (const auto& [code, action] : arrows_and_esc) expect_only(code, action);
    }
    // Any other layout value merges no key at all.
    config.key_type = 6;
    input_set_key(0x2C, true);
    input_set_key(0xCB, true);
    step();
    for (int i = 0; i < PAD_BUTTONS; ++i) EXPECT_EQ(pad[i], 0);
}

TEST_F(ShellPad, CountersCountHeldFramesAndTakeTheLargerSource) {
    input_set_key(KEY_Z, true);
    for (int n = 1; n <= 3; ++n) {
        step();
        EXPECT_EQ(key_count[KEY_Z], n);
        EXPECT_EQ(pad[5], n);
    }
    input_set_key(KEY_Z, false);
    step();
    EXPECT_EQ(pad[5], 0);
    // Joypad shot held five frames, then the key joins: the larger counter, not the sum.
    input_set_pad(0x20, -1);
    for (int n = 0; n < 5; ++n) step();
    input_set_key(KEY_Z, true);
    step();
    EXPECT_EQ(pad[5], 6);
}

TEST_F(ShellPad, CheckStatePadRejectsIndexesOutsideThePad) {
    pad[15] = 7;
    EXPECT_EQ(CheckStatePad(15), 7);
    for (int bad : {-1, 16, INT_MIN, INT_MAX}) {
        clear_debug_overlay();
        EXPECT_EQ(CheckStatePad(bad), -1) << bad;
        ASSERT_EQ(debug_overlay_line_count(), 1);
        EXPECT_STREQ(debug_overlay_line(0), "CheckStatePadに渡した値が不正です");
    }
}

// A scripted run in the action scene: which keys are down on frame f.
std::vector<int> script_keys(int f) {
    std::vector<int> keys;
    if (f % 7 < 4) keys.push_back(KEY_Z);          // shot
    if (f % 11 == 3) keys.push_back(KEY_X);        // blade
    if (f % 5 == 0) keys.push_back(KEY_LSHIFT);    // slow
    if (f > 20 && f < 40) keys.push_back(KEY_LCONTROL);   // lock
    if (f % 13 < 2) keys.push_back(KEY_A);         // bomb
    if (f % 17 == 9) keys.push_back(KEY_S);        // support
    if (f % 3 == 0) keys.push_back(KEY_LEFT);
    if (f % 4 == 1) keys.push_back(KEY_UP);
    if (f % 9 > 5) keys.push_back(KEY_RIGHT);
    if (f % 6 == 2) keys.push_back(KEY_DOWN);
    return keys;
}

TEST_F(ShellPad, RecordedRunPlaysBackWordForWord) {
    constexpr int FRAMES = 120;
    constexpr int RECORDED[] = {ACT_LEFT, ACT_UP, ACT_RIGHT, ACT_DOWN, ACT_SHOT, ACT_BLADE, ACT_SLOW, ACT_LOCK, ACT_BOMB, ACT_SUPPORT};
    gl.func_state = 100;
    std::vector<std::vector<int>> live;
    for (int f = 1; f <= FRAMES; ++f) {
        gl.frame = f;
        for (int code = 1; code < 256; ++code) input_set_key(code, false);
        for (int code : script_keys(f)) input_set_key(code, true);
        step();
        std::vector<int> row;
        for (int a : RECORDED) row.push_back(pad[PAD_OF[a]]);
        live.push_back(row);
    }
    ASSERT_EQ(replay.frames, FRAMES);
    // Frame 1 starts from released buttons; frame 21 holds lock (0x40), frame 22 not slow (0x80).
    EXPECT_EQ(replay.input[0], 0);
    EXPECT_EQ(replay.input[20] & 0x40, 0x40);
    EXPECT_EQ(replay.input[21] & 0x80, 0);
    for (int i = 0; i < FRAMES; ++i) EXPECT_EQ(replay.input[i] & ~0x6FF, 0) << i;   // 0x100 and bits above 0x400 stay 0

    replay.state = 1;
    replay.pos = 0;
    for (int code = 1; code < 256; ++code) input_set_key(code, false);
    input_set_key(KEY_X, true);   // live keys other than start do not reach a replay
    input_set_pad(0x20, 0);
    for (int f = 1; f <= FRAMES; ++f) {
        gl.frame = f;
        step();
        ASSERT_EQ(gl.func_state, 100) << f;
        for (size_t k = 0; k < std::size(RECORDED); ++k) EXPECT_EQ(pad[PAD_OF[RECORDED[k]]], live[f - 1][k]) << "frame " << f << " action " << RECORDED[k];
    }
    // The zero word after the last one releases every button and ends the replay.
    gl.frame = FRAMES + 1;
    step();
    for (int a : RECORDED) EXPECT_EQ(pad[PAD_OF[a]], 0);
    EXPECT_EQ(gl.func_state, 25);
}

TEST_F(ShellPad, StartReachesAPlaybackSoThatItCanPause) {
    gl.func_state = 100;
    gl.frame = 5;
    replay.state = 1;
    replay.frames = 10;
    input_set_key(KEY_F2, true);
    step();
    step();
    EXPECT_EQ(pad[PAD_OF[ACT_START]], 2);
    input_set_key(KEY_F2, false);
    input_set_key(KEY_ESCAPE, true);
    step();
    EXPECT_EQ(pad[PAD_OF[ACT_START]], 1);
}

TEST_F(ShellPad, RecordingSkipsTextPauseAndTheFullBuffer) {
    input_set_key(KEY_Z, true);
    gl.frame = 30;
    gl.func_state = 100;
    text_mode = 1;
    step();
    text_mode = 0;
    gl.func_state = 10;
    step();
    EXPECT_EQ(replay.frames, 0);
    gl.func_state = 100;
    replay.frames = REPLAY_WORDS - 1;
    step();
    step();
    EXPECT_EQ(replay.frames, REPLAY_WORDS);
    EXPECT_EQ(replay.input[REPLAY_WORDS - 1], 0x10);
}

TEST_F(ShellPad, FirstFrameOfAPartStartsFromReleasedButtons) {
    input_set_key(KEY_Z, true);
    for (int i = 0; i < 4; ++i) step();   // held during a text or a fade
    gl.func_state = 100;
    gl.frame = 62;
    pad_clear_request = 1;   // the part started while gl.frame counted on
    step();
    EXPECT_EQ(pad[5], 0);
    EXPECT_EQ(replay.input[0], 0);
    EXPECT_EQ(pad_clear_request, 0);
    gl.frame = 63;
    step();
    EXPECT_EQ(pad[5], 1);
    EXPECT_EQ(replay.input[1], 0x10);
}

struct AimCase {
    int dx, dy;
    int left, up, right, down, far;
};

TEST_F(ShellPad, MouseAimBySector) {
    gl.func_state = 100;
    gl.count = 10;
    player.x = 320;
    player.y = 176;
    const AimCase cases[] = {
        {100, 0, 0, 0, 1, 0, 0},     {100, 100, 0, 0, 1, 1, 1},  {0, 100, 0, 0, 0, 1, 0},
        {-100, 0, 1, 0, 0, 0, 0},    {-100, -100, 1, 1, 0, 0, 1}, {0, -100, 0, 1, 0, 0, 0},
        {100, -100, 0, 1, 1, 0, 1},  {2, 1, 0, 0, 0, 0, 0},      {0, 130, 0, 0, 0, 1, 1},
    };
    for (const AimCase& c : cases) {
        mouse = Mouse{};
        std::memset(pad, 0, sizeof pad);
        input_set_mouse(320 + c.dx, 176 + c.dy, 0, 0);
        ASSERT_EQ(update_mouse(), 0);
        EXPECT_EQ(mouse.left, c.left) << c.dx << "," << c.dy;
        EXPECT_EQ(mouse.up, c.up) << c.dx << "," << c.dy;
        EXPECT_EQ(mouse.right, c.right) << c.dx << "," << c.dy;
        EXPECT_EQ(mouse.down, c.down) << c.dx << "," << c.dy;
        EXPECT_EQ(mouse.far, c.far) << c.dx << "," << c.dy;
    }
    // A far cursor is pulled back to 40 px from the player on its angle.
    mouse = Mouse{};
    input_set_mouse(520, 176, 0, 0);
    update_mouse();
    int x = 0, y = 0;
    get_mouse_point(&x, &y);
    EXPECT_EQ(x, 360);
    EXPECT_EQ(y, 176);
    // A direction driven by a key leaves the mouse out and puts the cursor on the player.
    mouse = Mouse{};
    pad[PAD_OF[ACT_RIGHT]] = 3;
    input_set_mouse(420, 176, 0, 0);
    update_mouse();
    EXPECT_EQ(mouse.right, 0);
    get_mouse_point(&x, &y);
    EXPECT_EQ(x, 320);
}

TEST_F(ShellPad, WheelMovesTheAimRadiusWithinItsRange) {
    gl.func_state = 100;
    gl.count = 10;
    for (int i = 0; i < 9; ++i) {
        input_set_mouse(320, 176, 0, 1);
        update_mouse();
    }
    EXPECT_EQ(progress.aim_radius, 70);
    for (int i = 0; i < 15; ++i) {
        input_set_mouse(320, 176, 0, -1);
        update_mouse();
    }
    EXPECT_EQ(progress.aim_radius, -40);
    // Outside the action scene the wheel moves the menu cursor instead.
    gl.func_state = 60;
    input_set_mouse(320, 176, 0, -1);
    update_mouse();
    EXPECT_EQ(mouse.down, 1);
    EXPECT_EQ(progress.aim_radius, -40);
}

// A D-pad that reports as a hat, through SDL's virtual joystick read back as a
// real pad: rolling right -> up-right -> up lets go of right.
TEST_F(ShellPad, DpadRolledFromRightToUpReleasesRight) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        GTEST_SKIP() << "a real joypad is attached";
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 28, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    input_end();
    input_init();   // takes the virtual pad as joypad 1
    const struct {
        uint8_t hat;
        int down, left, right, up;
    } roll[] = {
        {SDL_HAT_RIGHT, 0, 0, 1, 0},  {SDL_HAT_RIGHT, 0, 0, 2, 0}, {SDL_HAT_RIGHTUP, 0, 0, 3, 1},
        {SDL_HAT_UP, 0, 0, 0, 2},     {SDL_HAT_UP, 0, 0, 0, 3},    {SDL_HAT_LEFTUP, 0, 1, 0, 4},
        {SDL_HAT_CENTERED, 0, 0, 0, 0},
    };
    for (const auto& r : roll) {
        SDL_JoystickSetVirtualHat(joy, 0, r.hat);
        SDL_JoystickUpdate();
        update_pad();
        EXPECT_EQ(pad[0], r.down) << int(r.hat);
        EXPECT_EQ(pad[1], r.left) << int(r.hat);
        EXPECT_EQ(pad[2], r.right) << int(r.hat);
        EXPECT_EQ(pad[3], r.up) << int(r.hat);
    }
    input_end();
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    input_init();
}

}  // namespace
