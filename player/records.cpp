// Player records: the global instances, the companion class tables and zeroing.
#include "player/records.h"

#include <cstring>

// Defines the records and counters that the player, companion and menu code share as globals.
// Static storage starts them at zero, apart from the variables given a value here, and the clear
// functions bring records back to that all-zero state between uses. A zeroed record counts as
// inactive, which is how shot_alloc recognises a free slot.
Player player;
BladeCombo blade_combo;
Special special;
int32_t hp_ring[HP_RING];
int32_t heal_kit_used;
int32_t riel_held;
int32_t aim_pose;
int32_t aim_prev_pose;

int32_t stage_moving;
int32_t scroll_pos;
int32_t scroll_speed;
int32_t scroll_total;

Shot shot[SHOT_COUNT];
Blade blade[BLADE_COUNT];
Companion companion[COMPANION_COUNT];

// A companion's type is the index. The record check lets negative and larger values through, so
// test the range before reading.
const uint8_t vuzuriv_rank_class[VUZURIV_TYPES] = {
    4, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 2, 0,   // 0..19
    3, 0, 3, 1, 2, 4, 0, 1, 2, 3, 3, 1, 0, 1, 2, 2, 1, 1, 1, 2,   // 20..39
    2, 2, 0, 0, 0, 1, 1, 0, 1, 2, 4, 4, 4, 3, 2, 1, 1, 1,         // 40..57
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,                     // 58..71
    // 72..99 stay 0
};

const uint8_t vuzuriv_move_class[VUZURIV_MOVES] = {
    2, 2, 3, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 1, 2, 1, 2, 2, 3, 3, 3,
};

int32_t menu_alpha;
int32_t vuzuriv_folder = -1;
int32_t vuzuriv_cursor = 1;
int32_t vuzuriv_menu_cursor;
int32_t vuzuriv_closing;
int32_t vuzuriv_imported;
uint8_t vuzuriv_sync;
VuzurivIds vuzuriv_ids;
int32_t vuzuriv_menu_cursor_prev;
int32_t vuzuriv_cursor_prev = 1;

// Whole records, padding included: code scans inactive slots too.
void clear_player() { std::memset(&player, 0, sizeof player); }
void clear_blade_combo() { std::memset(&blade_combo, 0, sizeof blade_combo); }
void clear_special() { std::memset(&special, 0, sizeof special); }

// scroll_speed must go too: shot_move shifts live shots by it while it is at least 1.
void clear_scroll() {
    stage_moving = 0;
    scroll_pos = 0;
    scroll_speed = 0;
    scroll_total = 0;
}

void clear_shot(Shot& s) { std::memset(&s, 0, sizeof s); }
void clear_blade(Blade& b) { std::memset(&b, 0, sizeof b); }
void clear_companion(Companion& c) { std::memset(&c, 0, sizeof c); }
