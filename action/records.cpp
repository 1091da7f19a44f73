// Action-frame records: the global instances and their zeroing.
#include "action/records.h"

#include <cstring>

Battle battle;

Effect effect[EFFECT_COUNT];
int32_t effect_present[EFFECT_KINDS];
int32_t blade_hit_count;

Shake shake;
Emitter emitter[EMITTER_COUNT];

int digit_graph[DIGIT_SHEETS][10];
int digit_dot_graph;
int letter_graph[2 * LETTER_COUNT];

Flash flash;
uint8_t back_bright;
uint8_t fade_bright;
double hp_trail;
uint8_t hyper_dim;
int32_t haze_pos;
int32_t haze_dir;

// The 2 sets the colour index; text, timer and mode start at zero, so no notice is shown.
Notice notice = {{}, 0, 0, 2};
int32_t cursor_hover;
int32_t cursor_clock = 1;

Item item[ITEM_COUNT];
Pickup pickup[PICKUP_COUNT];
int32_t drop_sound_count;
int32_t magnet_prev;

namespace {
// The shifted one is unsigned, so n must stay within 0..31.
constexpr uint32_t bit(int n) { return 1u << n; }
}

// Rows of one kind are alternatives, not steps. The first row reads: kind 8, story mode, stage 17,
// route 5, form 1 or 2. The last two rows both name kind 30 in form 4: one needs stage 20 and
// ending 0, the other takes any stage but needs the boss outside the centre.
const BossHpHold boss_hp_hold_table[BOSS_HP_HOLD_COUNT] = {
    // kind, story only, stages, routes, forms, ending 0, outside the centre
    {8, 1, bit(17), bit(5), bit(1) | bit(2), 0, 0},
    {9, 1, 0, bit(0) | bit(1) | bit(2), bit(1) | bit(2), 0, 0},
    {9, 1, 0, bit(2), bit(3), 0, 0},
    {9, 1, bit(15), bit(5), 0, 0, 0},
    {11, 1, bit(10), bit(0) | bit(1) | bit(2), bit(1), 0, 0},
    {11, 0, bit(9) | bit(10), bit(3) | bit(4) | bit(5), 0, 0, 0},
    {17, 1, bit(15), bit(4), 0, 0, 0},
    {24, 1, bit(14), bit(3), 0, 0, 0},
    {29, 1, bit(13) | bit(16), 0, 0, 0, 0},
    {29, 1, bit(19), 0, bit(1) | bit(2), 0, 0},
    {30, 1, 0, 0, bit(1) | bit(2) | bit(3), 0, 0},
    {30, 1, bit(20), 0, bit(4), 1, 0},
    {30, 1, 0, 0, bit(4), 0, 1},
};

int32_t replay_folder = -1;
int32_t replay_cursor = 1;
int32_t ranking_cursor = 1;
int32_t replay_menu_cursor;
int32_t replay_closing;
int32_t replay_imported;
int32_t ranking_fetched;
// These three start equal to their live cursors (0, 1 and 1), so a first-frame comparison sees no
// movement.
int32_t replay_menu_cursor_prev;
int32_t replay_cursor_prev = 1;
int32_t ranking_cursor_prev = 1;
char ranking_table[RANKING_ROWS * RANKING_COLUMNS][RANKING_TEXT_BYTES];

// The index is the training level itself, so the empty entries at 0, 13, 18 and 19 must stay to
// keep later codes in place.
const char* const training_boss_codes[20] = {
    "", "SU", "AN", "TI", "CA", "KU", "NO", "FL", "KO", "WI",
    "LU", "EV", "KI", "", "KE", "JE", "AI", "WE", "", "",
};
const char* const replay_chara_codes[9] = {"AO", "BI", "CY", "RI", "SE", "AI", "TO", "", "ME"};

// Whole slots, padding included: code scans inactive slots too.
void clear_effect(Effect& e) { std::memset(&e, 0, sizeof e); }
void clear_shake() { std::memset(&shake, 0, sizeof shake); }
void clear_emitter(Emitter& e) { std::memset(&e, 0, sizeof e); }
void clear_flash() { std::memset(&flash, 0, sizeof flash); }
void clear_item(Item& it) { std::memset(&it, 0, sizeof it); }
void clear_pickup(Pickup& p) { std::memset(&p, 0, sizeof p); }

// A new call replaces a running shake instead of adding to it. The offsets dx and dy are left as
// they were.
void shake_screen(int duration, int amplitude) {
    shake.active = 1;
    shake.count = 0;
    shake.duration = duration;
    shake.amplitude = amplitude;
}
