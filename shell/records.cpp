// The shell services' global records; all zero at program start.
#include "shell/records.h"

// Holds the one instance of each input, sound, config, progress and replay record that other code
// shares through the extern declarations.
int32_t key_count[KEY_CODES];
Mouse mouse;
int32_t pad[PAD_BUTTONS];
int32_t replay_pad[PAD_BUTTONS];
KeyConfig key_config;
// Entries follow PadAction, so index ACT_SHOT (4) selects key_config.shot; reorder both together.
int32_t KeyConfig::* const KEY_CONFIG_FIELD[PAD_ACTIONS] = {
    &KeyConfig::left, &KeyConfig::up,   &KeyConfig::right, &KeyConfig::down, &KeyConfig::shot,    &KeyConfig::blade,
    &KeyConfig::slow, &KeyConfig::lock, &KeyConfig::start, &KeyConfig::bomb, &KeyConfig::support,
};
int32_t free_key_active[PAD_ACTIONS];
int32_t pad_clear_request;

int se_handle[SE_COUNT];
// Needs one -1 per picture: an entry left out would start at 0.
int keyboard_pictures[KEYBOARD_PICTURES] = {-1, -1, -1, -1, -1, -1};
int32_t key_type_cursor = 0;
int32_t free_key_work[FREE_KEY_ENTRIES] = {};
int32_t free_key_step = 0;
int32_t free_key_armed = 0;
int32_t free_key_synced = 0;
int32_t pad_key_work[PAD_KEY_ENTRIES] = {};
int32_t pad_key_step = 0;
int32_t pad_key_synced = 0;
BgmChannel bgm_channel[BGM_CHANNELS];
int32_t bgm_current;

Config config;
Progress progress;
// Starts as live play, with input null until replay_alloc_buffer runs.
Replay replay;
