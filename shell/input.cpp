// Keyboard, mouse and the 16-button virtual pad. In the action scene the pad
// also records one input word per frame, or is rebuilt from the recorded words.
#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

namespace {

// Scan codes of the five fixed keyboard layouts, in action order.
constexpr uint8_t LAYOUT_KEYS[5][PAD_ACTIONS] = {
    {KEY_J, KEY_I, KEY_L, KEY_K, KEY_Z, KEY_X, KEY_LSHIFT, KEY_LCONTROL, KEY_F2, KEY_A, KEY_S},
    {KEY_J, KEY_I, KEY_L, KEY_K, KEY_F, KEY_G, KEY_D, KEY_S, KEY_F2, KEY_R, KEY_T},
    {KEY_S, KEY_E, KEY_F, KEY_D, KEY_J, KEY_H, KEY_K, KEY_L, KEY_F2, KEY_U, KEY_Y},
    {KEY_J, KEY_I, KEY_L, KEY_K, KEY_LSHIFT, KEY_Z, KEY_LCONTROL, KEY_X, KEY_F2, KEY_A, KEY_S},
    {KEY_J, KEY_I, KEY_L, KEY_K, KEY_Z, KEY_X, KEY_LCONTROL, KEY_LSHIFT, KEY_F2, KEY_A, KEY_S},
};
constexpr int FREE_LAYOUT = 5;

// Mouse aiming sectors: bound k is pi * k / 8, made from the program's pi.
constexpr double sector_bound(int k) { return PI * k / 8; }
constexpr double TURN = PI * 2;
static_assert(sector_bound(1) == 0.3926990816987235 && sector_bound(3) == 1.1780972450961704 &&
              sector_bound(5) == 1.9634954084936174 && sector_bound(7) == 2.748893571891064 &&
              sector_bound(9) == 3.5342917352885115 && sector_bound(11) == 4.319689898685958 &&
              sector_bound(13) == 5.105088062083405 && sector_bound(15) == 5.890486225480852 &&
              TURN == 6.283185307179576, "the sector bounds to the last bit");

// Every layout also has the arrows on the directions and Esc on start.
constexpr int ARROW_KEYS[4] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN};

// Bit of each action in a replay input word; start is never recorded.
constexpr uint16_t REPLAY_BIT[PAD_ACTIONS] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x40, 0, 0x200, 0x400};

// Pad directions (bit per pad index: 0 down, 1 left, 2 right, 3 up) a hat
// position implies; -1 for a position that is none of the eight.
int hat_directions(int hat) {
    switch (hat) {
    case 0: return 0x8;
    case 4500: return 0x8 | 0x4;
    case 9000: return 0x4;
    case 13500: return 0x4 | 0x1;
    case 18000: return 0x1;
    case 22500: return 0x1 | 0x2;
    case 27000: return 0x2;
    case 31500: return 0x8 | 0x2;
    default: return -1;
    }
}

// The mouse counter that feeds an action, or nullptr.
const int32_t* mouse_counter(int action) {
    switch (action) {
    case ACT_LEFT: return &mouse.left;
    case ACT_UP: return &mouse.up;
    case ACT_RIGHT: return &mouse.right;
    case ACT_DOWN: return &mouse.down;
    case ACT_SHOT: return &mouse.button[0];
    case ACT_BLADE: return &mouse.button[1];
    case ACT_BOMB: return &mouse.button[2];
    case ACT_SUPPORT: return &mouse.far;
    default: return nullptr;
    }
}

// Pad index of an action, or -1 when the config put it outside the pad.
int action_pad(int action) {
    const int index = key_config.*KEY_CONFIG_FIELD[action];
    return (index >= 0 && index < PAD_BUTTONS) ? index : -1;
}

int pad_value(int action) {
    const int index = action_pad(action);
    return index >= 0 ? pad[index] : 0;
}

void read_joypad() {
    const int bits = get_pad_state();
    const int hat = get_pad_hat();
    const int implied = hat_directions(hat);
    for (int i = 0; i < 4; ++i) {
        if (bits & (1 << i)) {
            pad[i] += 1;
        } else if (hat == -1) {
            pad[i] = 0;
        } else if (implied >= 0 && (implied & (1 << i))) {
            pad[i] += 1;
        }
    }
    // With up not held on the joypad, a known hat position releases every direction it does not imply.
    if (!(bits & 0x8) && hat != -1 && implied >= 0) {
        for (int i = 0; i < 4; ++i) {
            if (!(implied & (1 << i))) pad[i] = 0;
        }
    }
    for (int i = 4; i < PAD_BUTTONS; ++i) pad[i] = (bits & (1 << i)) ? pad[i] + 1 : 0;
}

int key_held(int code) { return (code >= 0 && code < KEY_CODES) ? key_count[code] : 0; }

void merge_keyboard_and_mouse() {
    const int type = config.key_type;
    if (type < 0 || type > FREE_LAYOUT) return;
    for (int a = 0; a < PAD_ACTIONS; ++a) {
        const int index = action_pad(a);
        if (index < 0) continue;
        int value = std::max(pad[index], key_held(layout_key(type, a)));
        if (a < 4) value = std::max(value, key_count[ARROW_KEYS[a]]);
        if (a == ACT_START) value = std::max(value, key_count[KEY_ESCAPE]);
        if (const int32_t* m = mouse_counter(a)) value = std::max(value, *m);
        pad[index] = value;
    }
}

void clear_counters() {
    std::fill(std::begin(pad), std::end(pad), 0);
    std::fill(std::begin(replay_pad), std::end(replay_pad), 0);
    std::fill(std::begin(key_count), std::end(key_count), 0);
    std::fill(std::begin(mouse.button), std::end(mouse.button), 0);
    mouse.left = mouse.up = mouse.right = mouse.down = mouse.far = 0;
}

void record_word() {
    if (replay.input == nullptr || replay.frames < 0 || replay.frames >= REPLAY_WORDS) return;
    uint16_t word = 0;
    for (int a = 0; a < PAD_ACTIONS; ++a) {
        const int index = action_pad(a);
        if (REPLAY_BIT[a] != 0 && index >= 0 && CheckStatePad(index) > 0) word |= REPLAY_BIT[a];
    }
    replay.input[replay.frames] = word;
    replay.frames += 1;
}

void play_word() {
    const int pos = replay.pos;
    const uint16_t word = (replay.input != nullptr && pos >= 0 && pos < REPLAY_WORDS) ? replay.input[pos] : 0;
    for (int a = 0; a < PAD_ACTIONS; ++a) {
        const int index = action_pad(a);
        if (REPLAY_BIT[a] == 0 || index < 0) continue;
        if (word & REPLAY_BIT[a]) {
            replay_pad[index] += 1;
            pad[index] = replay_pad[index];
        } else {
            pad[index] = 0;
        }
    }
    std::copy(std::begin(pad), std::end(pad), std::begin(replay_pad));
    replay.pos += 1;
    // The word after the last recorded one is the zero word: then the replay has ended.
    if (replay.pos > replay.frames) gl.func_state = 25;
}

// The mouse aims in the action scene: the direction counters follow the
// cursor's side of the player, and the cursor is kept near the player.
void mouse_aim() {
    int r = progress.aim_radius;
    if (mouse.wheel < 0 && r > -40) r -= 10;
    if (mouse.wheel > 0 && r < 70) r += 10;
    progress.aim_radius = r;

    const bool mouse_drives = pad_value(ACT_UP) == mouse.up && pad_value(ACT_DOWN) == mouse.down &&
                              pad_value(ACT_RIGHT) == mouse.right && pad_value(ACT_LEFT) == mouse.left;
    if (!mouse_drives) {
        mouse.left = mouse.up = mouse.right = mouse.down = 0;
        set_mouse_point(static_cast<int>(player.x), static_cast<int>(player.y));
        return;
    }
    const double dx = mouse.x - player.x;
    const double dy = mouse.y - player.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    double a = std::atan2(dy, dx);
    if (a < 0) a += TURN;
    if (a >= TURN) a -= TURN;
    double dist = d;
    if (d < 4) {
        mouse.left = mouse.up = mouse.right = mouse.down = mouse.far = 0;
    } else {
        const bool right = (a >= 0 && a < sector_bound(3)) || (a >= sector_bound(13) && a < TURN);
        const bool down = a >= sector_bound(1) && a < sector_bound(7);
        const bool left = a >= sector_bound(5) && a < sector_bound(11);
        const bool up = a >= sector_bound(9) && a < sector_bound(15);
        mouse.right = right ? mouse.right + 1 : 0;
        mouse.down = down ? mouse.down + 1 : 0;
        mouse.left = left ? mouse.left + 1 : 0;
        mouse.up = up ? mouse.up + 1 : 0;
        if (d >= r + 50.0) {   // r comes from the save: kept in double
            dist = r + 40.0;
            mouse.far = (d >= 120 && player.state == 0) ? mouse.far + 1 : 0;
        } else {
            mouse.far = 0;
        }
    }
    if (blade_combo.active > 0 || player.state > 1) dist = 0;
    set_mouse_point(static_cast<int>(player.x + std::cos(a) * dist), static_cast<int>(player.y + std::sin(a) * dist));
}

}  // namespace

int layout_key(int key_type, int action) {
    if (action < 0 || action >= PAD_ACTIONS) return -1;
    if (key_type >= 0 && key_type < FREE_LAYOUT) return LAYOUT_KEYS[key_type][action];
    if (key_type == FREE_LAYOUT) return free_key_active[action] & 0xFF;
    return -1;
}

int CheckStatePad(int index) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(PAD_BUTTONS)) {
        print_debug_overlay("CheckStatePadに渡した値が不正です\n");
        return -1;
    }
    return pad[index];
}

void startup_assign_pad() {
    key_config.left = 1;
    key_config.up = 3;
    key_config.right = 2;
    key_config.down = 0;
    key_config.shot = config.pad_shot;
    key_config.blade = config.pad_blade;
    key_config.slow = config.pad_slow;
    key_config.lock = config.pad_lock;
    key_config.start = config.pad_start;
    key_config.bomb = config.pad_bomb;
    key_config.support = config.pad_support;
    std::copy(std::begin(config.free_key), std::end(config.free_key), std::begin(free_key_active));
}

void update_key() {
    char states[KEY_CODES] = {};
    get_all_key_states(states);
    for (int i = 0; i < KEY_CODES; ++i) key_count[i] = states[i] ? key_count[i] + 1 : 0;
}

int update_mouse() {
    const int buttons = get_mouse_buttons();
    const int wheel = get_mouse_wheel();
    int x = 0;
    int y = 0;
    if (get_mouse_point(&x, &y) == -1) return -1;
    mouse.x = x;
    mouse.y = y;
    mouse.wheel = wheel;

    const bool action = gl.func_state == 100;
    const bool inside = (action && text_mode == 0) || (x >= 0 && x <= SCREEN_W && y >= 0 && y <= SCREEN_H);
    for (int i = 0; i < MOUSE_BUTTONS; ++i) {
        mouse.button[i] = ((buttons & (1 << i)) && inside) ? mouse.button[i] + 1 : 0;
    }
    if (!action) {
        // Outside the action scene the wheel moves menu cursors.
        mouse.left = 0;
        mouse.right = 0;
        mouse.down = wheel < 0 ? mouse.down + 1 : 0;
        mouse.up = wheel > 0 ? mouse.up + 1 : 0;
        return 0;
    }
    if (text_mode == 1) {
        mouse.far = 0;
        return 0;
    }
    if (text_mode != 0 || gl.count <= 0 || replay.state == 1) return 0;
    if (gl.count == 1 || gl.count == 2) {
        set_mouse_point(static_cast<int>(player.x), static_cast<int>(player.y));
        if (get_mouse_point(&x, &y) == 0) {
            mouse.x = x;
            mouse.y = y;
        }
        return 0;
    }
    mouse_aim();
    return 0;
}

void update_pad() {
    read_joypad();
    const bool playback = replay.state == 1 && text_mode == 0 && gl.frame > 0 && gl.func_state != 10;
    if (playback) {
        // Only start reaches a replay, so that the viewer can pause it.
        const int start = action_pad(ACT_START);
        if (start >= 0) pad[start] = std::max({pad[start], key_count[KEY_ESCAPE], key_count[KEY_F2]});
    } else {
        merge_keyboard_and_mouse();
        if (text_mode != 0) return;
    }
    if (gl.frame <= 0 || gl.func_state != 100) return;
    if (gl.frame == 1 || pad_clear_request != 0) {
        clear_counters();
        pad_clear_request = 0;
    }
    if (replay.state == 0) {
        record_word();
    } else if (replay.state == 1) {
        play_word();
    }
}
