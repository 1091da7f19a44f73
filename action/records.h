// Action-frame records: the stage's battle counters, effects, emitters, shake,
// flash and scene brightness, the notice line, items and pickups, afterimages,
// boss HP holds and the replay scene's state.
#pragma once

#include <cstdint>
#include <iterator>

// Counters of the current stage, zeroed at every stage set-up and at defeat or
// retire; the result screen and the mission bonus conditions read them.
struct Battle {
    int32_t blade_used;       // 1 once blade fatigue was above 0
    int32_t shot_used;        // 1 once the shot counter was above 0
    int32_t hits;             // hits taken that counted
    int32_t bombs_used;
    int32_t max_tension;
    int32_t fast_streak;      // kills at quick pace or better; -1 after a slower one
    int32_t godspeed_streak;
    int32_t summon_kills;
    int32_t menace_left;      // 1 once the wandering menace left the field unharmed
    int32_t enemy_hp_total;   // hit points of every enemy spawned
    int32_t met_conditions;   // running count of met mission conditions
    int32_t items_collected;
    int32_t items_dropped;
    int32_t bullets_broken;
    int32_t shot_hits;
    int32_t shots_fired;
    int32_t special;          // the special (ending-branch) condition was met
    int32_t heavy_hits;       // HP fell by more than a ninth within 75 frames
    int32_t knockdowns;       // times the boss was knocked down (broken)
    int32_t stunned;          // 1 once the boss was stunned
    int32_t tough_kill;       // 1 once an enemy whose HP explosions cannot zero fell
    int32_t barriers;         // material barrier activations
    int32_t boss_damaged;     // 1 once damage reached the boss's HP, not its second gauge
};
static_assert(sizeof(Battle) == 23 * 4);

extern Battle battle;

// ---- Effects -------------------------------------------------------------

constexpr int EFFECT_COUNT = 100;
constexpr int EFFECT_KINDS = 60;

struct Effect {
    int32_t active;     // above 0 = in use
    int32_t count;      // frames since creation
    int32_t sub;        // particle cell, or the first cell of the sheet
    int32_t kind;       // eff_num
    int32_t graph;
    int32_t blend;      // 1 additive, 2 alpha, other none
    int32_t alpha;      // kind 50 keeps its homing target here
    int32_t param;      // life in frames (kinds 19, 23, 25)
    int32_t turn;       // 1 = drawn mirrored
    int32_t* target;    // kind 19: the flag that must stay 1
    double* follow_x;   // kinds 8 and 22: the x it follows
    double x, y;
    double scale;
    double angle;       // draw angle
    double speed;       // step per frame along spin
    double spin;        // direction of motion
};

extern Effect effect[EFFECT_COUNT];
extern int32_t effect_present[EFFECT_KINDS];  // 1 when an effect of the kind was updated this frame
static_assert(std::size(effect) == 100 && std::size(effect_present) == 60);
extern int32_t blade_hit_count;               // calls of effect_blade_hit since start

void clear_effect(Effect& e);

// ---- Emitters and screen shake --------------------------------------------

constexpr int EMITTER_COUNT = 30;

struct Shake {
    int32_t active;
    int32_t count;
    int32_t duration;
    int32_t amplitude;
    int32_t dx;   // current offsets added by every shake-aware draw
    int32_t dy;
};

struct Emitter {
    int32_t kind;      // 0 free, 1 enemy, 2 boss, 3 companion (follows the unit)
    int32_t count;
    int32_t variant;   // particle cell and growth rule
    double x, y;
    int32_t unit;      // companion unit of kind 3
};

extern Shake shake;
extern Emitter emitter[EMITTER_COUNT];
static_assert(std::size(emitter) == 30);

void clear_shake();
void shake_screen(int duration, int amplitude);   // from the start, for `duration` frames
void clear_emitter(Emitter& e);

// ---- Drawing primitives ---------------------------------------------------

constexpr int DIGIT_SHEETS = 7;    // pen steps 8, 11, 12, 15, 16, 24, 25
constexpr int LETTER_COUNT = 26;

extern int digit_graph[DIGIT_SHEETS][10];
extern int digit_dot_graph;
// Lower-case set first (never loaded, so it draws nothing), then A to Z.
extern int letter_graph[2 * LETTER_COUNT];
static_assert(std::size(letter_graph) == 52 && std::size(digit_graph) == 7);

// ---- Flash, brightness, HUD and backgrounds --------------------------------

struct Flash {
    uint16_t strength;   // additive strength, 0 = off
    int32_t colour;      // index into color_table
};

extern Flash flash;
extern uint8_t back_bright;   // 255 = background drawn plain
extern uint8_t fade_bright;   // fade-in brightness of the scene and pictures
extern double hp_trail;       // value of the damage trail behind the HP bar
extern uint8_t hyper_dim;     // background darkening 0..110
extern int32_t haze_pos;      // 0..640
extern int32_t haze_dir;      // 0 drift right, other drift left

constexpr int NOTICE_BYTES = 65;

struct Notice {
    char text[NOTICE_BYTES];   // zero-terminated
    int32_t timer;             // frames left
    int32_t mode;              // 0 not shown, 1 menu bar, 2 result screen
    int32_t colour;            // index into color_table
};

extern Notice notice;         // red before the first set_notice
static_assert(std::size(notice.text) == 65);
extern int32_t cursor_hover;  // a screen points at something this frame
extern int32_t cursor_clock;  // starts at 1

void clear_flash();

// ---- Afterimages ----------------------------------------------------------

// One entry of the player's or the boss's afterimage ring.
struct Afterimage {
    int32_t active;
    double x, y;
    int32_t pose;     // player.anim or boss.pose
    int32_t frame;
    int32_t alpha;    // 255 when recorded
};

// ---- Items and pickups ----------------------------------------------------

constexpr int ITEM_COUNT = 150;
constexpr int PICKUP_COUNT = 10;

struct Item {
    int32_t active;
    int32_t count;      // frames since the drop; gone past 600
    int32_t kind;       // 0..9
    int32_t magnet;     // 0 loose, 1 to the player, 2 + u to companion unit u
    double x, y;        // screen x
    double scale;
    double direction;   // heading of the opening arc
    double spin;        // drawing angle
};

struct Pickup {
    int32_t active;
    int32_t kind;       // 0 heal, 1 bomb, 2 invincible, 3 tension-up, 4 weapon, 5 block heal, 9 turret
    int32_t timer;      // turret age, -1 once the stage scrolls on
    int32_t no_shadow;
    int32_t block;      // block linked to a kind-5 pickup
    double x, y;        // x in stage coordinates
    double angle;       // turret facing
};
static_assert(sizeof(Pickup) == 48);

// Drawing scale by item kind: 0 small orb, 1..5 orbs, 6 bullet shard, 7 and 8
// companion items, 9 bomb.
constexpr int ITEM_KINDS = 10;
inline constexpr double item_scale[ITEM_KINDS] = {0.8, 1, 1, 1, 1, 1, 0.7, 1.2, 1.2, 1.2};

extern Item item[ITEM_COUNT];
extern Pickup pickup[PICKUP_COUNT];
static_assert(std::size(item) == 150 && std::size(pickup) == 10);
extern int32_t drop_sound_count;   // item-drop sounds still to play, 0..60
extern int32_t magnet_prev;        // attraction radius of the previous frame

void clear_item(Item& it);
void clear_pickup(Pickup& p);

// ---- Boss HP holds ----------------------------------------------------------

// One story rule that keeps the boss at 1 HP. Masks hold a bit per stage,
// route or form; 0 means any.
struct BossHpHold {
    int32_t kind;
    int32_t story_only;       // 1 = only while gl.mode is 0
    uint32_t stage_mask;
    uint32_t route_mask;
    uint32_t form_mask;
    int32_t ending_zero;      // 1 = only while gl.ending is 0
    int32_t outside_centre;   // 1 = only while the boss is outside 50..590 x 50..302
};

constexpr int BOSS_HP_HOLD_COUNT = 13;
extern const BossHpHold boss_hp_hold_table[BOSS_HP_HOLD_COUNT];

// ---- Replay scene ------------------------------------------------------------

constexpr int RANKING_ROWS = 10;
constexpr int RANKING_COLUMNS = 6;
constexpr int RANKING_TEXT_BYTES = 256;

extern int32_t replay_folder;        // -1 menu, 0 own, 1 downloaded, 2 ranking
extern int32_t replay_cursor;        // 1..99, 100 BACK
extern int32_t ranking_cursor;       // 1..10, 11 BACK
extern int32_t replay_menu_cursor;   // 0..4
extern int32_t replay_closing;
extern int32_t replay_imported;      // the list's opening step ran
extern int32_t ranking_fetched;
extern int32_t replay_menu_cursor_prev;   // cursors of the previous frame, for the cursor sound
extern int32_t replay_cursor_prev;
extern int32_t ranking_cursor_prev;
// Row r, column c at 6r + c; column 0 is the replay ID.
extern char ranking_table[RANKING_ROWS * RANKING_COLUMNS][RANKING_TEXT_BYTES];
static_assert(std::size(ranking_table) == 60);

// Two-letter codes: the boss by training level, the character by slot; "" = none.
extern const char* const training_boss_codes[20];
static_assert(std::size(training_boss_codes) == 20);
extern const char* const replay_chara_codes[9];

// ---- Digit sheets by pen step ------------------------------------------------

// Row k of digit_graph is the sheet of digit_sheet[k]; a draw whose width is
// not listed takes the 16 x 16 sheet but keeps its own pen step.
struct DigitSheet {
    int32_t width;      // pen step in px, the draws' width argument
    const char* file;   // under etc/data/img/
    int32_t cell_w, cell_h;
};
inline constexpr DigitSheet digit_sheet[DIGIT_SHEETS] = {
    {8, "etc/num8.png", 8, 12},       {11, "etc/num12_18.png", 12, 18}, {12, "etc/num12.png", 12, 16},
    {15, "etc/num16_24.png", 16, 24}, {16, "etc/num16.png", 16, 16},    {24, "etc/num24.png", 24, 24},
    {25, "etc/num25.png", 24, 36},
};
constexpr int DIGIT_SHEET_DEFAULT = 4;   // num16.png
