// The raw input devices: key codes, the joypad (through SDL's virtual joystick),
// the mouse and the typed-text queue.
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The event is zeroed first, so its repeat field is 0 and a key-down counts as a fresh press, not
// as an automatic repeat.
SDL_Event key_event(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    return e;
}

// Lists the held codes in ascending order, whatever order the keys went down in. Expected lists
// have to be written the same way: left Shift (0x2A) comes before Z (0x2C).
std::vector<int> keys_down() {
    char states[256];
    EXPECT_EQ(get_all_key_states(states), 0);
    std::vector<int> down;
    for (int i = 0; i < 256; ++i) {
        if (states[i] != 0) down.push_back(i);
    }
    return down;
}

// Reading removes characters from the queue, and -1 means it is empty, so a second call straight
// afterwards returns an empty list.
std::vector<int> drain_text() {
    std::vector<int> typed;
    for (int c = input_text_next(); c != -1; c = input_text_next()) typed.push_back(c);
    return typed;
}

// The input state is shared by the whole process, so each test begins and ends with a restart of
// it. Otherwise a key or a scripted pad left over from one test would show up in the next.
class PlatformInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Ending comes first, because an earlier user may have left the input running with state
        // of its own.
        input_end();
        input_init();
    }
    void TearDown() override {
        // An entry left open by a failed test is closed before the restart. The input is then
        // started again, so tests outside this fixture find it running.
        input_text_end();
        input_end();
        input_init();
    }
};

// The expected codes are written as numbers, so the table does not depend on the KEY_ constants.
// Several keys of the extended keyboard are their older twin plus 0x80: keypad Enter is 0x1C +
// 0x80 = 0x9C, and Home is keypad 7, 0x47 + 0x80 = 0xC7.
TEST_F(PlatformInput, ScancodesBecomeDirectInputCodes) {
    const struct {
        SDL_Scancode scancode;
        int code;
    } keys[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_5, 0x06},
        {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_L, 0x26},
        {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
        {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
        {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_INTERNATIONAL2, 0x70},
        {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, {SDL_SCANCODE_LANG5, 0x94},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    };
    // The whole list of held keys is compared, not just the one entry, so a scancode that set a
    // second code as well would fail. The release must empty the list again before the next key is
    // tried.
    for (const auto& k : keys) {
        input_handle_event(key_event(k.scancode, true));
        EXPECT_EQ(keys_down(), std::vector<int>{k.code}) << SDL_GetScancodeName(k.scancode);
        input_handle_event(key_event(k.scancode, false));
        EXPECT_TRUE(keys_down().empty()) << SDL_GetScancodeName(k.scancode);
    }
    // A key the game has no code for changes nothing.
    input_handle_event(key_event(SDL_SCANCODE_AGAIN, true));
    EXPECT_TRUE(keys_down().empty());
}

TEST_F(PlatformInput, ScriptedKeysAreHeldUntilReleased) {
    input_set_key(KEY_Z, true);
    input_set_key(KEY_LSHIFT, true);
    EXPECT_EQ(keys_down(), (std::vector<int>{KEY_LSHIFT, KEY_Z}));
    input_set_key(KEY_Z, false);
    // Usable codes run from 1 to 255. Here 256 and -1 lie outside the state array and 0 stands for
    // no key, so all three calls must change nothing, and left Shift stays the only held key.
    input_set_key(0, true);
    input_set_key(256, true);
    input_set_key(-1, true);
    EXPECT_EQ(keys_down(), std::vector<int>{KEY_LSHIFT});
}

// Characters reach the queue by two routes: scripted key codes, which are turned into characters,
// and SDL events, where text and key presses arrive separately. Both are ignored unless an entry
// is open.
TEST_F(PlatformInput, TypedTextQueuesAsciiAndEditingKeysWhileTheEntryIsOpen) {
    input_set_key(KEY_A, true);   // no entry open: nothing typed
    input_text_begin();
    EXPECT_EQ(input_text_next(), -1);
    // Nine keys are tapped but eight values come out, because F1 types nothing. Letters arrive in
    // lower case, and Backspace (0x0E), Return and Escape become the control characters 8, 13 and
    // 27.
    for (int code : std::vector<int>{KEY_A, KEY_Z, KEY_1, KEY_0, KEY_SPACE, KEY_F1, 0x0E, KEY_RETURN, KEY_ESCAPE}) {
        input_set_key(code, true);
        input_set_key(code, false);
    }
    EXPECT_EQ(drain_text(), (std::vector<int>{'a', 'z', '1', '0', ' ', 8, 13, 27}));

    // From SDL: text arrives as SDL_TEXTINPUT, editing keys as key presses.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8, 0xC3 and 0xA9. Both are above 0x7F and both must be
    // dropped, leaving A, 9 and ~.
    strcpy(text.text.text, "A9\xC3\xA9~");   // é is not ASCII
    input_handle_event(text);
    input_handle_event(key_event(SDL_SCANCODE_B, true));   // its letter comes as text, not twice
    input_handle_event(key_event(SDL_SCANCODE_BACKSPACE, true));
    // Keypad Enter queues 13, the same value as the main Return key.
    input_handle_event(key_event(SDL_SCANCODE_KP_ENTER, true));
    input_handle_event(key_event(SDL_SCANCODE_ESCAPE, true));
    // Held keys repeat: Backspace keeps erasing, Enter does not confirm again.
    for (SDL_Scancode held : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RETURN}) {
        SDL_Event repeat = key_event(held, true);
        // SDL sets repeat to a nonzero value on the key-down events it generates while a key is
        // held.
        repeat.key.repeat = 1;
        input_handle_event(repeat);
    }
    // The text gives A, 9 and ~, the B press adds nothing, and the three editing keys give 8, 13
    // and 27. The last 8 is the repeated Backspace; the repeated Return leaves no trace.
    EXPECT_EQ(drain_text(), (std::vector<int>{'A', '9', '~', 8, 13, 27, 8}));

    // Once the entry is closed, neither a scripted key nor an SDL text event may queue anything.
    input_text_end();
    input_set_key(KEY_B, true);
    input_handle_event(text);
    EXPECT_EQ(input_text_next(), -1);
}

TEST_F(PlatformInput, WheelNotchesAccumulateUntilRead) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The notches add up with their signs: 1 + 2 - 1 = 2. Reading the wheel also resets it, so the
    // second read gives 0.
    for (int y : {1, 2, -1}) {
        wheel.wheel.y = y;
        input_handle_event(wheel);
    }
    EXPECT_EQ(get_mouse_wheel(), 2);
    EXPECT_EQ(get_mouse_wheel(), 0);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;   // "natural" scrolling still means away = positive
    wheel.wheel.y = 3;
    input_handle_event(wheel);
    // SDL reports flipped scrolling with the sign reversed, so a y of 3 has to be negated and
    // reads as -3.
    EXPECT_EQ(get_mouse_wheel(), -3);
    // The last argument is a wheel movement, passed on with its sign and used up by a single read
    // like the real one.
    input_set_mouse(0, 0, 0, -5);
    EXPECT_EQ(get_mouse_wheel(), -5);
    EXPECT_EQ(get_mouse_wheel(), 0);
}

// SDL numbers the buttons from 1 to 5, while get_mouse_buttons returns a mask with one bit for
// each. The two extra buttons take the bits after the first three, 8 and 16.
TEST_F(PlatformInput, MouseButtonsAndScriptedPosition) {
    const struct {
        uint8_t button;
        int bit;
    } buttons[] = {{SDL_BUTTON_LEFT, MOUSE_LEFT}, {SDL_BUTTON_RIGHT, MOUSE_RIGHT}, {SDL_BUTTON_MIDDLE, MOUSE_MIDDLE},
                   {SDL_BUTTON_X1, 8}, {SDL_BUTTON_X2, 16}};
    SDL_Event e{};
    for (const auto& b : buttons) {
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = b.button;
        input_handle_event(e);
        EXPECT_EQ(get_mouse_buttons(), b.bit) << int(b.button);
        e.type = SDL_MOUSEBUTTONUP;
        input_handle_event(e);
        EXPECT_EQ(get_mouse_buttons(), 0);
    }

    // The odd starting value shows whether a failed read leaves the caller's variable alone.
    int x = -7, y = -7;
    // With a window open the real cursor could supply a position, so the failing read is only
    // checked without one.
    if (video_window() == nullptr) {
        // No window and nothing scripted: there is no position to report.
        EXPECT_EQ(get_mouse_point(&x, &y), -1);
        EXPECT_EQ(x, -7);
    }
    // The button argument replaces the whole mask, so two buttons can be held at once.
    input_set_mouse(320, 200, MOUSE_LEFT | MOUSE_MIDDLE, 0);
    EXPECT_EQ(get_mouse_buttons(), MOUSE_LEFT | MOUSE_MIDDLE);
    ASSERT_EQ(get_mouse_point(&x, &y), 0);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 200);
    // The game moves the cursor and reads it back in the same frame.
    EXPECT_EQ(set_mouse_point(100, 50), 0);
    ASSERT_EQ(get_mouse_point(&x, &y), 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

// Joypad tests drive SDL's virtual joystick, read back exactly as a real pad.
class PlatformPad : public PlatformInput {
protected:
    // The virtual pad has to be attached before the base SetUp runs, because input_init there
    // looks for the pads that exist at that moment.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // A real pad could take the first place and be read instead of the virtual one. Skipping
        // leaves SetUp early but TearDown still runs, which is why it checks joy_ and index_.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joypad is attached";
        // Two axes, 28 buttons and one hat. Button bits begin at bit 4, so 28 buttons exactly fill
        // bits 4 to 31 of a 32-bit state.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 28, 1);
        ASSERT_GE(index_, 0) << SDL_GetError();
        // This handle belongs to the test, which needs it to move the virtual controls and must
        // close it itself.
        joy_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joy_, nullptr);
        PlatformInput::SetUp();   // opens the pad as joypad 1
    }
    // Undoes SetUp in reverse: the input lets go of the pad first, then the test's handle is
    // closed, the device is detached and the subsystem is released.
    void TearDown() override {
        PlatformInput::TearDown();
        if (joy_) SDL_JoystickClose(joy_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Axis values must fit in 16 bits, -32768 to 32767. The virtual controls only take their new
    // values at SDL_JoystickUpdate, so a read without that call would still see the old state.
    void set(int axis_x, int axis_y, uint8_t hat) {
        SDL_JoystickSetVirtualAxis(joy_, 0, static_cast<Sint16>(axis_x));
        SDL_JoystickSetVirtualAxis(joy_, 1, static_cast<Sint16>(axis_y));
        SDL_JoystickSetVirtualHat(joy_, 0, hat);
        SDL_JoystickUpdate();
    }
    // -1 and null mean that no device is held. A test that removes the pad must put these values
    // back, or TearDown would release it a second time.
    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

// Each step of 45 degrees adds 4500, up to 31500 for up-left. A centred hat gives -1, because 0
// already means up.
TEST_F(PlatformPad, HatGivesHundredthsOfADegreeClockwiseFromUp) {
    const struct {
        uint8_t hat;
        int angle;
        int bits;
    } hats[] = {
        // The hat comes only from get_pad_hat: the pad bits are the stick's and the buttons'.
        {SDL_HAT_CENTERED, -1, 0}, {SDL_HAT_UP, 0, 0}, {SDL_HAT_RIGHTUP, 4500, 0}, {SDL_HAT_RIGHT, 9000, 0},
        {SDL_HAT_RIGHTDOWN, 13500, 0}, {SDL_HAT_DOWN, 18000, 0}, {SDL_HAT_LEFTDOWN, 22500, 0},
        {SDL_HAT_LEFT, 27000, 0}, {SDL_HAT_LEFTUP, 31500, 0},
    };
    for (const auto& h : hats) {
        set(0, 0, h.hat);
        EXPECT_EQ(get_pad_hat(), h.angle) << int(h.hat);
        EXPECT_EQ(get_pad_state(), h.bits) << int(h.hat);
    }
}

TEST_F(PlatformPad, StickCountsBeyondAThirdOfItsTravel) {
    // The division gives 10922. A deflection of exactly 10922 still counts as centred and 10923 is
    // the first that registers, in both directions. The bits are 1 for down, 2 for left, 4 for
    // right and 8 for up; on SDL's y axis up is negative.
    const int t = 32767 / 3;
    const struct {
        int x, y;
        int bits;
    } sticks[] = {
        {t, t, 0}, {-t, -t, 0}, {t + 1, 0, 4}, {-t - 1, 0, 2}, {0, t + 1, 1}, {0, -t - 1, 8},
        {32767, -32768, 4 | 8}, {-32768, 32767, 2 | 1},
    };
    for (const auto& s : sticks) {
        set(s.x, s.y, SDL_HAT_CENTERED);
        EXPECT_EQ(get_pad_state(), s.bits) << s.x << "," << s.y;
    }
}

TEST_F(PlatformPad, ButtonsShiftFromBitFourAndThePadCanComeAndGo) {
    set(0, 0, SDL_HAT_CENTERED);
    for (int n : {0, 5, 11, 27}) {
        SDL_JoystickSetVirtualButton(joy_, n, SDL_PRESSED);
        SDL_JoystickUpdate();
        // Button n appears as 0x10 shifted left by n. Button 27 lands on 0x80000000, the sign bit
        // of an int, so the comparison is made unsigned.
        EXPECT_EQ(static_cast<unsigned>(get_pad_state()), 0x10u << n) << n;
        SDL_JoystickSetVirtualButton(joy_, n, SDL_RELEASED);
        SDL_JoystickUpdate();
    }

    // A button is held down while the pad disappears, to show that the state falls back to 0 and
    // does not keep its last value.
    SDL_JoystickSetVirtualButton(joy_, 2, SDL_PRESSED);
    SDL_JoystickUpdate();
    SDL_Event e{};
    e.type = SDL_JOYDEVICEREMOVED;
    // A removal event names the pad by its instance id, which has to be fetched while the handle
    // is still open.
    e.jdevice.which = SDL_JoystickInstanceID(joy_);
    SDL_JoystickClose(joy_);
    joy_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    // The event is handed over directly, so the test does not depend on SDL's own queue.
    input_handle_event(e);
    EXPECT_EQ(get_pad_state(), 0);
    EXPECT_EQ(get_pad_hat(), -1);

    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 28, 1);
    ASSERT_GE(index_, 0);
    joy_ = SDL_JoystickOpen(index_);
    e.type = SDL_JOYDEVICEADDED;
    // An arrival event carries the device index, not the instance id that a removal event uses.
    e.jdevice.which = index_;
    input_handle_event(e);
    // The button is set without an update of its own; the one at the end of set() makes button and
    // hat visible together. Button 3 then reads as 0x10 << 3 = 0x80.
    SDL_JoystickSetVirtualButton(joy_, 3, SDL_PRESSED);
    set(0, 0, SDL_HAT_LEFT);
    EXPECT_EQ(get_pad_state(), 0x10 << 3);
    EXPECT_EQ(get_pad_hat(), 27000);
}

TEST_F(PlatformInput, ScriptedPadIsReportedAsGiven) {
    // No device is needed for a scripted pad. The mask holds buttons 0 and 2 and stick up, while
    // the hat angle is passed separately and adds no bits. Afterwards 0 and -1 give the same
    // readings as a missing pad.
    input_set_pad(0x10 | 0x40 | 8, 31500);
    EXPECT_EQ(get_pad_state(), 0x10 | 0x40 | 8);
    EXPECT_EQ(get_pad_hat(), 31500);
    input_set_pad(0, -1);
    EXPECT_EQ(get_pad_state(), 0);
    EXPECT_EQ(get_pad_hat(), -1);
}

}  // namespace
