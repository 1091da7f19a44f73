// The raw input devices: keyboard by DirectInput key code, joypad 1, the mouse
// in game-screen pixels, and the typed-text queue of the modal entry. The
// shell builds its virtual pad from these once per frame.
//
// Keys and mouse buttons follow SDL's events, so the harness can script them
// through the same state; the joypad is read from the device when asked.
#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// ---------------------------------------------------------------- key codes

struct KeyPair {
    SDL_Scancode scancode;
    uint8_t code;
};

// SDL scancodes name key positions; DirectInput codes do too, so the keys of a
// Japanese or European board land on the code Windows would report for them.
constexpr KeyPair KEY_PAIRS[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    // Japanese keys. Windows gives Hangul the Kana key's code and Hanja the
    // Kanji key's, so the LANG keys follow suit.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},   // katakana/hiragana
    {SDL_SCANCODE_LANG1, 0x70}, {SDL_SCANCODE_LANG3, 0x70}, {SDL_SCANCODE_LANG4, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},   // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},   // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},   // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},   // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_LANG5, 0x94},            // zenkaku/hankaku
    {SDL_SCANCODE_LANG2, 0x94},
    {SDL_SCANCODE_STOP, 0x95},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2}, {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8}, {SDL_SCANCODE_AC_FORWARD, 0xE9}, {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC}, {SDL_SCANCODE_MEDIASELECT, 0xED},
};

struct KeyTable {
    uint8_t code[SDL_NUM_SCANCODES] = {};   // 0: a key the game cannot name
    constexpr KeyTable() {
        for (const KeyPair& p : KEY_PAIRS) code[p.scancode] = p.code;
    }
};
constexpr KeyTable KEY_TABLE;

// ---------------------------------------------------------------- state

// The stick counts as pushed beyond a third of its travel: far enough that a
// worn stick resting off centre does not walk the player, near enough for a
// light diagonal.
constexpr int STICK_THRESHOLD = 32767 / 3;
constexpr int PAD_BUTTONS = 28;   // 0x10 << 27 is the last bit of the word
constexpr size_t TEXT_QUEUE_MAX = 256;

uint8_t g_keys[256];

SDL_Joystick* g_pad = nullptr;
int g_script_pad_bits = 0;
int g_script_pad_hat = -1;

int g_mouse_buttons = 0;
int g_wheel = 0;
// A position given by the harness or by set_mouse_point, in game pixels. It
// stands until the real mouse moves after it was set.
bool g_point_set = false;
int g_point_x = 0, g_point_y = 0;
uint32_t g_point_ticks = 0;

bool g_text_active = false;
std::deque<int> g_text;

void text_push(int c) {
    if (g_text_active && g_text.size() < TEXT_QUEUE_MAX) g_text.push_back(c);
}

// What a key typed into the entry gives, beyond the text SDL sends as
// SDL_TEXTINPUT: the editing keys.
int editing_char(int code) {
    switch (code) {
        case KEY_RETURN: case 0x9C: return 13;
        case KEY_ESCAPE: return 27;
        case 0x0E: return 8;
        default: return -1;
    }
}

// Scripted keys have no SDL text behind them: letters and digits type as on a
// plain board without shift.
int scripted_char(int code) {
    static constexpr char ROW_Q[] = "qwertyuiop", ROW_A[] = "asdfghjkl", ROW_Z[] = "zxcvbnm";
    if (code >= KEY_1 && code <= KEY_9) return '1' + (code - KEY_1);
    if (code == KEY_0) return '0';
    if (code >= KEY_Q && code <= KEY_P) return ROW_Q[code - KEY_Q];
    if (code >= KEY_A && code <= KEY_L) return ROW_A[code - KEY_A];
    if (code >= KEY_Z && code <= KEY_M) return ROW_Z[code - KEY_Z];
    if (code == KEY_SPACE) return ' ';
    return editing_char(code);
}

void open_pad(int device_index) {
    if (g_pad || device_index < 0) return;
    g_pad = SDL_JoystickOpen(device_index);
}

void close_pad() {
    if (g_pad) SDL_JoystickClose(g_pad);
    g_pad = nullptr;
}

void open_first_pad() {
    if (g_pad || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    if (SDL_NumJoysticks() > 0) open_pad(0);
}

int hat_angle(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return -1;   // centred, or an impossible pair such as up and down
    }
}

// The stick only: the hat is read apart (get_pad_hat), and the virtual pad
// releases a direction the hat no longer implies only while the up bit is clear.
int direction_bits(int x, int y) {
    int bits = 0;
    if (y > STICK_THRESHOLD) bits |= 1;
    if (x < -STICK_THRESHOLD) bits |= 2;
    if (x > STICK_THRESHOLD) bits |= 4;
    if (y < -STICK_THRESHOLD) bits |= 8;
    return bits;
}

int mouse_bit(uint8_t sdl_button) {
    // SDL numbers left 1, middle 2, right 3; the game wants left, right, middle.
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return MOUSE_LEFT;
        case SDL_BUTTON_RIGHT: return MOUSE_RIGHT;
        case SDL_BUTTON_MIDDLE: return MOUSE_MIDDLE;
        default: return (sdl_button >= 4 && sdl_button <= 8) ? 1 << (sdl_button - 1) : 0;
    }
}

void reset_state() {
    memset(g_keys, 0, sizeof g_keys);
    g_script_pad_bits = 0;
    g_script_pad_hat = -1;
    g_mouse_buttons = 0;
    g_wheel = 0;
    g_point_set = false;
    g_text_active = false;
    g_text.clear();
}

}  // namespace

// ---------------------------------------------------------------- platform hooks

void input_init() {
    reset_state();
    open_first_pad();
}

void input_end() {
    close_pad();
    reset_state();
}

void input_frame_begin() {
    // A pad plugged in before the joystick events started still counts.
    open_first_pad();
}

void input_handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode sc = event.key.keysym.scancode;
            const int code = (sc >= 0 && sc < SDL_NUM_SCANCODES) ? KEY_TABLE.code[sc] : 0;
            if (code != 0) g_keys[code] = event.type == SDL_KEYDOWN ? 1 : 0;
            if (event.type == SDL_KEYDOWN) {
                // A held Backspace keeps erasing; a held Enter or Esc (say, the
                // key that opened the entry) must not end it on its repeats.
                const int c = editing_char(code);
                if (c >= 0 && (event.key.repeat == 0 || c == 8)) text_push(c);
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (const char* p = event.text.text; *p; ++p) {
                const unsigned char c = static_cast<unsigned char>(*p);
                if (c >= 0x20 && c <= 0x7E) text_push(c);   // the entry is ASCII only
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            g_mouse_buttons |= mouse_bit(event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            g_mouse_buttons &= ~mouse_bit(event.button.button);
            break;
        case SDL_MOUSEWHEEL: {
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            g_wheel += notches;
            break;
        }
        case SDL_MOUSEMOTION:
            // Motion queued before a warp still shows the old place; only later
            // motion is the user's hand.
            if (g_point_set && SDL_TICKS_PASSED(event.motion.timestamp, g_point_ticks + 1)) g_point_set = false;
            break;
        case SDL_JOYDEVICEADDED:
            open_pad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (g_pad && SDL_JoystickInstanceID(g_pad) == event.jdevice.which) {
                close_pad();
                open_first_pad();
            }
            break;
        default:
            break;
    }
}

void input_set_key(int code, bool down) {
    if (code <= 0 || code > 255) return;
    g_keys[code] = down ? 1 : 0;
    if (down) {
        const int c = scripted_char(code);
        if (c >= 0) text_push(c);
    }
}

void input_set_pad(int bits, int hat) {
    g_script_pad_bits = bits;
    g_script_pad_hat = hat;
}

void input_set_mouse(int x, int y, int buttons, int wheel) {
    g_point_set = true;
    g_point_x = x;
    g_point_y = y;
    g_point_ticks = SDL_GetTicks();
    g_mouse_buttons = buttons & 0xFF;
    g_wheel = wheel;
}

void input_text_begin() {
    g_text.clear();
    g_text_active = true;
    SDL_StartTextInput();
}

void input_text_end() {
    SDL_StopTextInput();
    g_text_active = false;
    g_text.clear();
}

int input_text_next() {
    if (g_text.empty()) return -1;
    const int c = g_text.front();
    g_text.pop_front();
    return c;
}

// ---------------------------------------------------------------- game calls

int get_all_key_states(char states[256]) {
    if (!states) return -1;
    for (int i = 0; i < 256; ++i) states[i] = static_cast<char>(g_keys[i]);
    return 0;
}

// The scripted pad adds to the real one; neither hides the other.
int get_pad_state() {
    unsigned bits = static_cast<unsigned>(g_script_pad_bits);
    if (g_pad) {
        const int x = SDL_JoystickGetAxis(g_pad, 0);
        const int y = SDL_JoystickGetAxis(g_pad, 1);
        bits |= static_cast<unsigned>(direction_bits(x, y));
        const int buttons = std::min(SDL_JoystickNumButtons(g_pad), PAD_BUTTONS);
        for (int n = 0; n < buttons; ++n) {
            if (SDL_JoystickGetButton(g_pad, n)) bits |= 0x10u << n;
        }
    }
    return static_cast<int>(bits);
}

int get_pad_hat() {
    if (g_pad && SDL_JoystickNumHats(g_pad) > 0) {
        const int angle = hat_angle(SDL_JoystickGetHat(g_pad, 0));
        if (angle >= 0) return angle;
    }
    return g_script_pad_hat;
}

int get_mouse_buttons() { return g_mouse_buttons; }

int get_mouse_point(int* x, int* y) {
    int gx = 0, gy = 0;
    if (g_point_set) {
        gx = g_point_x;
        gy = g_point_y;
    } else if (video_window()) {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        if (!video_window_to_game(wx, wy, &gx, &gy)) {
            // Over the letterbox bars: the nearest point of the picture.
            gx = std::clamp(gx, 0, SCREEN_W - 1);
            gy = std::clamp(gy, 0, SCREEN_H - 1);
        }
    } else {
        return -1;
    }
    if (x) *x = gx;
    if (y) *y = gy;
    return 0;
}

int get_mouse_wheel() {
    const int notches = g_wheel;
    g_wheel = 0;
    return notches;
}

int set_mouse_point(int x, int y) {
    g_point_set = true;
    g_point_x = x;
    g_point_y = y;
    g_point_ticks = SDL_GetTicks();
    SDL_Window* window = video_window();
    // The system cursor is only taken while the game has the focus: a game
    // left running in the background must not pull the pointer away.
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) {
        int wx = 0, wy = 0;
        video_game_to_window(x, y, &wx, &wy);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
    return 0;
}

int set_mouse_cursor_visible(int visible) {
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0 ? -1 : 0;
}
