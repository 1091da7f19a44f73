// Shell records: input, sound, config and replay records. The frame state gl
// and the shell's per-frame globals are in shell/gl.h, progress in shell/progress.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "stage/records.h"

// ---- Keyboard, mouse and virtual pad ---------------------------------

constexpr int KEY_CODES = 256;
constexpr int PAD_BUTTONS = 16;
constexpr int MOUSE_BUTTONS = 8;
constexpr int PAD_ACTIONS = 11;

extern int32_t key_count[KEY_CODES];   // held frames per DirectInput scan code

struct Mouse {
    int32_t x, y;                     // game-screen pixels
    int32_t wheel;                    // notches since the last frame, + away from the user
    int32_t button[MOUSE_BUTTONS];    // held frames: 0 left, 1 right, 2 middle
    int32_t left, up, right, down;    // direction counters fed by mouse aiming or the wheel
    int32_t far;                      // cursor far from the player: the support action
};
extern Mouse mouse;

// Held frames of the 16 buttons: 0 down, 1 left, 2 right, 3 up, 4..15 joypad buttons 1..12.
extern int32_t pad[PAD_BUTTONS];
extern int32_t replay_pad[PAD_BUTTONS];   // playback counters

// The pad button of each logical action; left, up, right and down are fixed.
struct KeyConfig {
    int32_t left, up, right, down;
    int32_t shot;      // also "decide"
    int32_t blade;     // also "cancel"
    int32_t slow, lock, start, bomb, support;
};
extern KeyConfig key_config;
// Logical actions in key_config order; also the order of config.free_key.
enum PadAction : int {
    ACT_LEFT, ACT_UP, ACT_RIGHT, ACT_DOWN, ACT_SHOT, ACT_BLADE,
    ACT_SLOW, ACT_LOCK, ACT_START, ACT_BOMB, ACT_SUPPORT,
};
extern int32_t KeyConfig::* const KEY_CONFIG_FIELD[PAD_ACTIONS];

extern int32_t free_key_active[PAD_ACTIONS];   // free layout scan codes, low byte used
// Set by a stage part start: the next action-scene frame starts from released
// buttons, also when the part's first action frame is not gl.frame 1.
extern int32_t pad_clear_request;

// ---- Sound effects and music -----------------------------------------

constexpr int BGM_CHANNELS = 2;

extern int se_handle[SE_COUNT];   // sound handle per effect id
// The keyboard layout screen's pictures of layouts 0..5, loaded by the settings menu.
constexpr int KEYBOARD_PICTURES = 6;
extern int keyboard_pictures[KEYBOARD_PICTURES];
// The input screens' working state, kept between visits.
constexpr int FREE_KEY_ENTRIES = 11;   // up, down, left, right, shot, blade, bomb, support, lock, slow, start
constexpr int PAD_KEY_ENTRIES = 7;     // shot, blade, bomb, support, lock, slow, start
extern int32_t key_type_cursor;                      // 0..6, 6 "save and leave"
extern int32_t free_key_work[FREE_KEY_ENTRIES];      // scan codes in the screen's order
extern int32_t free_key_step;                        // 0..11
extern int32_t free_key_armed;                       // no key left down since the screen opened
extern int32_t free_key_synced;                      // free_key_work taken from free_key_active
extern int32_t pad_key_work[PAD_KEY_ENTRIES];        // pad indexes in the screen's order
extern int32_t pad_key_step;                         // 0..7
extern int32_t pad_key_synced;

struct BgmChannel {
    int32_t state;       // 0 idle, 1 armed or playing, 2 fading out
    int32_t handle;      // sound of the loaded title
    int32_t title_num;   // title loaded on the channel
    int32_t once;        // 1 = play without looping
    int32_t fade;        // frames since the fade-out began
};
static_assert(sizeof(BgmChannel) == 5 * 4);
extern BgmChannel bgm_channel[BGM_CHANNELS];
extern int32_t bgm_current;   // index of the current channel

// ---- Config -------------------------------------------------------------

constexpr int CONFIG_BYTES = 136048;

struct Config {
    int32_t screen_mode;    // 0 window, 1 full screen
    int32_t mouse_mode;     // 0 mouse control on, 1 off
    int32_t color_bit;      // 0 32-bit colour, 1 16-bit
    int32_t sys_key_off;    // 1 = system keys blocked
    int32_t reserved_10[4];
    int32_t pad_shot;       // pad index of each configurable action
    int32_t pad_blade;
    int32_t pad_slow;
    int32_t pad_lock;
    int32_t pad_start;
    int32_t pad_bomb;
    int32_t pad_support;
    int32_t reserved_3c;
    int32_t key_type;       // keyboard layout 0..4, 5 free
    int32_t volume;         // -25..25
    int32_t quick_retry;    // 1 = retry by holding start
    int32_t free_key[PAD_ACTIONS];   // free layout scan codes
    int32_t reserved_78[188];
    uint8_t save_copy[PROGRESS_BYTES];   // check copy of the progress image, stored altered
    int32_t copy_mix;       // per-save value that alters the copy
};
static_assert(sizeof(Config) == CONFIG_BYTES);
static_assert(offsetof(Config, screen_mode) == 0x0000);
static_assert(offsetof(Config, mouse_mode) == 0x0004);
static_assert(offsetof(Config, color_bit) == 0x0008);
static_assert(offsetof(Config, sys_key_off) == 0x000C);
static_assert(offsetof(Config, reserved_10) == 0x0010);
static_assert(offsetof(Config, pad_shot) == 0x0020);
static_assert(offsetof(Config, pad_blade) == 0x0024);
static_assert(offsetof(Config, pad_slow) == 0x0028);
static_assert(offsetof(Config, pad_lock) == 0x002C);
static_assert(offsetof(Config, pad_start) == 0x0030);
static_assert(offsetof(Config, pad_bomb) == 0x0034);
static_assert(offsetof(Config, pad_support) == 0x0038);
static_assert(offsetof(Config, reserved_3c) == 0x003C);
static_assert(offsetof(Config, key_type) == 0x0040);
static_assert(offsetof(Config, volume) == 0x0044);
static_assert(offsetof(Config, quick_retry) == 0x0048);
static_assert(offsetof(Config, free_key) == 0x004C);
static_assert(offsetof(Config, reserved_78) == 0x0078);
static_assert(offsetof(Config, save_copy) == 0x0368);
static_assert(offsetof(Config, copy_mix) == 0x2136C);

extern Config config;

// ---- Replays --------------------------------------------------------------

constexpr int REPLAY_WORDS = 72000;   // input words a replay holds at most
constexpr int REPLAY_SLOTS = 99;
constexpr int REPLAY_HEADER_BYTES = 628;
constexpr int REPLAY_TEXT_BYTES = 12;   // trailer of a downloaded replay
constexpr int REPLAY_SEEDS = 5;

struct Replay {
    int32_t state;         // 0 live play, 1 playback, 2 playback requested
    int32_t play_folder;   // 0 own replays, 1 downloaded
    int32_t play_slot;     // slot of the requested replay
    int32_t seed[REPLAY_SEEDS];   // seed of each stage part
    int32_t frames;        // input words, below REPLAY_WORDS
    int32_t pos;           // playback position
    double fps_sum;        // sum of the shown frame rates; the average once written
    // Stage 9's route flag as the story set-up read it: 0 not read (the fight
    // reads the progress record), 1 not cleared, 2 cleared. Kept in the file,
    // so that a playback meets the flag its recording met.
    int32_t route_flag;
    uint16_t* input;       // REPLAY_WORDS words, allocated at start-up init
};
extern Replay replay;

// The file header, little-endian, no padding: the input words follow it.
#pragma pack(push, 4)
struct ReplayHeader {
    int32_t version[5];    // VERSION_STAMP
    int32_t chara;         // player.chara
    int32_t mode;          // gl.mode
    int32_t route;         // gl.category when the mode is not 0, else gl.route
    int32_t stage;
    int32_t score;
    int32_t frames;        // N
    double fps;            // average frame rate
    int32_t sp_flag;
    int32_t ending;        // gl.ending
    int32_t player_id;
    int32_t replay_id;
    union {
        uint8_t zero24[24];
        int32_t route_flag;   // first word: replay.route_flag, 0 in every other run
    };
    uint8_t zero80[80];
    Build build;
    int32_t rank;          // progress.rank
    int32_t vuzuriv_open;  // progress.vuzuriv_open
    int32_t cpu_reward;    // progress.cpu_reward
    VuzurivRecord vuzuriv[COMPANION_COUNT];
    int32_t seed[REPLAY_SEEDS];
};
#pragma pack(pop)
static_assert(sizeof(ReplayHeader) == REPLAY_HEADER_BYTES);
static_assert(offsetof(ReplayHeader, version) == 0);
static_assert(offsetof(ReplayHeader, chara) == 20);
static_assert(offsetof(ReplayHeader, mode) == 24);
static_assert(offsetof(ReplayHeader, route) == 28);
static_assert(offsetof(ReplayHeader, stage) == 32);
static_assert(offsetof(ReplayHeader, score) == 36);
static_assert(offsetof(ReplayHeader, frames) == 40);
static_assert(offsetof(ReplayHeader, fps) == 44);
static_assert(offsetof(ReplayHeader, sp_flag) == 52);
static_assert(offsetof(ReplayHeader, ending) == 56);
static_assert(offsetof(ReplayHeader, player_id) == 60);
static_assert(offsetof(ReplayHeader, replay_id) == 64);
static_assert(offsetof(ReplayHeader, zero24) == 68);
static_assert(offsetof(ReplayHeader, route_flag) == 68);
static_assert(offsetof(ReplayHeader, zero80) == 92);
static_assert(offsetof(ReplayHeader, build) == 172);
static_assert(offsetof(ReplayHeader, rank) == 476);
static_assert(offsetof(ReplayHeader, cpu_reward) == 484);
static_assert(offsetof(ReplayHeader, vuzuriv) == 488);
static_assert(offsetof(ReplayHeader, seed) == 608);

// What the replay list shows of a replay (replay_read_info).
struct ReplayInfo {
    int32_t version[5];
    int32_t chara;
    int32_t mode;
    int32_t route;         // category when the mode is not 0
    int32_t stage;
    int32_t score;
    int32_t frames;
    double fps;
    int32_t sp_flag;
    int32_t ending;
    int32_t player_id;
    int32_t replay_id;
    uint8_t zero24[24];
    uint8_t zero80[80];
    Build build;
    VuzurivRecord vuzuriv[COMPANION_COUNT];
    char text[REPLAY_TEXT_BYTES + 1];   // downloaded replays: the service's title
};
static_assert(sizeof(ReplayInfo) == 616);

// The sort entry of the replay list's renumbering.
struct ReplaySlotEntry {
    int32_t slot;
    ReplayInfo info;
    int32_t used;
    int32_t locked;   // protected: the replay sits under its "_lock" name
};
