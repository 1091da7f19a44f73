// Player records: the player, the blade swing, the bomb special, shots, blade
// objects and the companion units.
#pragma once

#include <cstdint>
#include <iterator>

#include "action/records.h"

// Companion record file content: fifteen little-endian int32, 60 bytes, read
// byte for byte from the slot files and carried in replays.
struct VuzurivRecord {
    int32_t reserved0;
    int32_t number;       // shown on the detail panel only
    int32_t reserved2;
    int32_t type;         // companion type, at most 99
    int32_t variant;      // second number of the sprite-sheet name
    int32_t level;
    int32_t ability;
    int32_t special;      // 10000..10029
    int32_t barrage;      // normal barrage pattern
    int32_t add_barrage;  // additional barrage pattern 0..24
    int32_t add_level;
    int32_t movement;     // movement pattern 0..22
    int32_t attack_pt;
    int32_t range_pt;
    int32_t vitality_pt;
};
static_assert(sizeof(VuzurivRecord) == 60);
static_assert(__builtin_offsetof(VuzurivRecord, reserved0) == 0);
static_assert(__builtin_offsetof(VuzurivRecord, number) == 4);
static_assert(__builtin_offsetof(VuzurivRecord, reserved2) == 8);
static_assert(__builtin_offsetof(VuzurivRecord, type) == 12);
static_assert(__builtin_offsetof(VuzurivRecord, variant) == 16);
static_assert(__builtin_offsetof(VuzurivRecord, level) == 20);
static_assert(__builtin_offsetof(VuzurivRecord, ability) == 24);
static_assert(__builtin_offsetof(VuzurivRecord, special) == 28);
static_assert(__builtin_offsetof(VuzurivRecord, barrage) == 32);
static_assert(__builtin_offsetof(VuzurivRecord, add_barrage) == 36);
static_assert(__builtin_offsetof(VuzurivRecord, add_level) == 40);
static_assert(__builtin_offsetof(VuzurivRecord, movement) == 44);
static_assert(__builtin_offsetof(VuzurivRecord, attack_pt) == 48);
static_assert(__builtin_offsetof(VuzurivRecord, range_pt) == 52);
static_assert(__builtin_offsetof(VuzurivRecord, vitality_pt) == 56);

constexpr int PLAYER_AFTERIMAGES = 10;
constexpr int PLAYER_MSG_LINES = 2;
constexpr int PLAYER_MSG_BYTES = 64;

// The one player of the action scene; zero-filled at stage set-up.
struct Player {
    int32_t chara;             // character slot 0..8
    int32_t cnt;
    int32_t shot_power;
    int32_t shot_base;
    int32_t blade_power;
    int32_t blade_base;
    int32_t bomb_power;
    int32_t bomb_base;
    double defense;            // divisor of incoming bullet damage
    double defense_base;
    double evasion;
    double hit_range;
    double graze_range;
    double graze_stat;
    int32_t power_bonus;
    int32_t tension_up;
    int32_t weapon_time;
    int32_t barrage_ticks;
    int32_t clean_barrage;     // 1 while not hit since the boss code set it
    int32_t bombs;
    double bomb_scale;
    int32_t bomb_mult;
    int32_t tension;
    double x, y;
    double angle;              // facing along (sin a, -cos a)
    double heading;
    double hp, hp_max;
    double boss_hp_saved;
    int32_t healer_at_start;
    int32_t orbs_at_start[5];   // progress.orbs when the stage started: a replay's build carries them
    int32_t gauge_max;
    int32_t barrier_count;
    int32_t amulet_used;
    int32_t cyan_flag;
    int32_t bleed;
    int32_t bleed_hit;
    int32_t cancel_time;
    int32_t shield;
    int32_t hyper_at_pickup;
    int32_t graze_cap;
    int32_t state;
    int32_t invincible;
    int32_t hurt;
    int32_t hyper;
    int32_t heal;
    int32_t moved;
    int32_t graze_flash;
    char msg[PLAYER_MSG_LINES][PLAYER_MSG_BYTES];
    int32_t msg_time[PLAYER_MSG_LINES];
    int32_t frame;
    int32_t anim;              // sprite set; 7 = knocked down
    int32_t hit_taken;
    int32_t slow;              // mode the movement sets: 0 normal, 1 slow, 2 three-quarter
    int32_t boost;
    int32_t slow_request;      // one-frame request from boss code or slot 5: 1 slow, 2 three-quarter
    int32_t move_lock;
    int32_t firing;
    int32_t special_hold;
    int32_t shot_cnt;
    int32_t slash_cool;
    int32_t aim_flag;
    int32_t idle;
    int32_t gauge;
    int32_t dash_cnt;
    double dash_angle;
    int32_t hit_cool;
    int32_t boss_near;
    int32_t stop_cycle;        // slot 0 scripted time-stop cycle, 0 = off
    int32_t freeze;
    int32_t afterimage;        // slot 3 lock-on dash start shown
    double afterimage_x, afterimage_y;
    double hit_dx, hit_dy;
    Afterimage afterimages[PLAYER_AFTERIMAGES];  // index 0 the newest
    double push_x;             // one-frame horizontal push, written by boss code
    int32_t stored_slashes;
    int32_t stored_hits;
    // Written by boss scripts around their knock-down poses; the player
    // routines themselves only test anim 7.
    int32_t knock_flag;        // a scripted pose runs
    int32_t knock_cnt;         // frames into the scripted pose
    int32_t input_lock;        // non-zero = input actions not processed
    int32_t action;            // special move in progress 1..24, 0 none
};

extern Player player;
static_assert(std::size(player.afterimages) == 10 && sizeof player.msg == 2 * 64);

// The blade swing in progress; zero-filled with the player and at every part reset.
struct BladeCombo {
    int32_t state;       // 0 none, 1..3 swing, 11/21 swing 2/3 queued; slots 2..5 more
    int32_t next;        // 1 once a swing has run its length
    int32_t length;      // frames of the current swing
    int32_t hit_to;      // hits only in frames below this
    int32_t hit_from;    // hits only in frames above this; 0 means 5
    int32_t damage;
    int32_t active;      // frame counter of the swing, 0 when none
    double x, y;         // centre of the swing circle
    double angle;
    double speed;        // for the swept test
    double half_angle;   // half-angle of the hit sector
    int32_t radius;
    int32_t boss_hit;
    int32_t enemy_hit[25];
    int32_t penalty;     // blade fatigue subtracted from the blade power
    int32_t extra;       // slot 4
    int32_t extra_hit;   // slot 4
};

// The bomb special that runs.
struct Special {
    int32_t active;
    int32_t cnt;
    int32_t sub;
};

constexpr int HP_RING = 75;

extern BladeCombo blade_combo;
static_assert(std::size(blade_combo.enemy_hit) == 25);
extern Special special;
extern int32_t hp_ring[HP_RING];   // truncated HP by gl.count mod 75
static_assert(std::size(hp_ring) == 75);
extern int32_t heal_kit_used;      // heal kit uses this stage
extern int32_t riel_held;          // slot 3: frames the shot key is held unbroken
extern int32_t aim_pose;           // slot 5: the sprite set chosen last frame
extern int32_t aim_prev_pose;      // slot 5: the set shown before the last change

void clear_player();
void clear_blade_combo();
void clear_special();

// ---- Stage scroll -----------------------------------------------------------

extern int32_t stage_moving;   // 1 while the stage moves on to its next screen
extern int32_t scroll_pos;     // stage scroll position in px
extern int32_t scroll_speed;   // px moved this frame; everything shifts left by it
extern int32_t scroll_total;   // px pushed during the current screen change

void clear_scroll();

// ---- Player shots -------------------------------------------------------------

constexpr int SHOT_COUNT = 300;
constexpr int SHOT_TRAIL = 32;

// One point of a laser ribbon.
struct TrailPoint {
    double x, y;
    double left_x, left_y;
    double right_x, right_y;
    double heading;
    int32_t cnt;
};

struct Shot {
    int32_t active;       // above 0 in use; only 1 moves
    double power;
    int32_t radius;
    int32_t cnt;          // 0 on the creation frame
    int32_t behaviour;
    int32_t owner;        // 0 player, 1 companion
    int32_t owner_unit;
    int32_t graphic;
    int32_t frame;
    double x, y;
    double angle;         // facing convention: motion (sin a, -cos a)
    double speed;
    double shrink;        // drawn at scale 1 - shrink
    int32_t pierce;       // survives its hits; also the draw layer key
    int32_t enemy_hit[25];
    int32_t boss_hit;
    int32_t cancel;       // destroys the enemy bullets it touches
    int32_t target_kind;  // laser: 0 none, 1 enemy, 2 boss, 3 lost
    int32_t target;
    TrailPoint trail[SHOT_TRAIL];
    int32_t trail_count;
    int32_t trail_max;
    int32_t stagger;      // hits count toward flinch and stun
    int32_t burst;
    int32_t release;      // a hit clears the enemy's armour
    int32_t slash_fx;
    int32_t element;      // family that takes triple damage
    // Boss-bullet specials: nothing on the player side sets no_erase.
    int32_t no_erase;     // boss bullets neither erase nor deflect it
    int32_t deflected;    // 1 once a boss bullet deflected it
};

extern Shot shot[SHOT_COUNT];
static_assert(std::size(shot) == 300 && std::size(shot[0].trail) == 32 && std::size(shot[0].enemy_hit) == 25);

void clear_shot(Shot& s);

// ---- Blade objects --------------------------------------------------------------

constexpr int BLADE_COUNT = 30;

struct BladePoint {
    double x, y;
};

// What some followers copy each frame: a shot's or the player's x, y and heading.
struct BladeSrc {
    double* x;
    double* y;
    double* angle;
};

struct Blade {
    int32_t active;
    int32_t cnt;
    int32_t image;          // image kind, -1 = not drawn
    int32_t image_frame;
    int32_t anchor;         // placement rule 0 or 1 of the follower (not the copied references)
    double half_width;
    double angle;           // heading, (cos, sin)
    double reach;           // length along the heading
    double length;          // share 0..1 of the drawn quad that hurts; 0 = hits nothing
    double x, y;            // centre of the base line
    BladePoint outer[4];    // drawn quad
    BladePoint quad[4];     // hit quad
    int32_t pivot_on;
    double spin_time;       // frames of the angle animation, 0 = none
    double spin_start;
    double spin_base;
    double spin_span;
    double spin_ease;       // 1 eased, 0 linear
    BladePoint pivot_from;
    BladePoint pivot;
    int32_t follow;         // 0 free-standing, 1 or 2 bound to the player or a shot
    int32_t damage;
    BladeSrc src;
};

extern Blade blade[BLADE_COUNT];
static_assert(std::size(blade) == 30);

void clear_blade(Blade& b);

// ---- Companions ---------------------------------------------------------------

constexpr int COMPANION_COUNT = 2;
constexpr int VUZURIV_TYPES = 100;
constexpr int VUZURIV_MOVES = 23;
constexpr int VUZURIV_SLOTS = 99;

struct Companion {
    int32_t present;
    int32_t attack;
    double range;          // barrier radius
    int32_t vitality_max;
    int32_t vitality;
    double atk_bonus;      // 0..1
    double break_rate;     // 0, or -0.7 after a break with special 10014
    int32_t cnt;
    int32_t frame;         // sheet cell 0..7
    double x, y;
    double speed;
    double facing;         // facing convention, pi/2 or 3pi/2
    double heading;        // screen angle of motion
    double aim_hold;
    double add_hold;
    int32_t aim_mode;      // 0 none, 2 target side, 3 player facing, 4 aim
    int32_t corner;
    int32_t barrier;       // 1 while the barrier is up
    int32_t atk_cnt;
    int32_t shot_cnt[3];   // normal, additional, extra
    int32_t aura;
    int32_t near_boss;     // 1 when the boss-distance rule stopped the fire
    VuzurivRecord record;  // the unit's type, level, ability, special ... are read here
};

extern Companion companion[COMPANION_COUNT];
static_assert(std::size(companion) == 2 && sizeof companion[0].record == 60);
extern const uint8_t vuzuriv_rank_class[VUZURIV_TYPES];   // 0..5 by type
extern const uint8_t vuzuriv_move_class[VUZURIV_MOVES];   // 1..3 by movement pattern

void clear_companion(Companion& c);

// Additional-barrage tables, one column per add_level 1..5 (index level - 1).
constexpr int VUZURIV_ADD_LEVELS = 5;
struct VuzurivAddLevel {
    int32_t t0, t1, t2, t3;   // volley intervals
    int32_t w;                // sweep frames
    int32_t n;                // half width
    int32_t d, d2;            // spacings
    int32_t s;                // spread divisor
};
inline constexpr VuzurivAddLevel vuzuriv_add_level[VUZURIV_ADD_LEVELS] = {
    {12, 4, 15, 8, 5, 1, 25, 20, 12},
    {10, 3, 14, 6, 6, 1, 25, 23, 12},
    {14, 3, 13, 6, 7, 2, 20, 20, 16},
    {12, 2, 11, 4, 8, 2, 20, 23, 20},
    {10, 2, 10, 4, 10, 2, 20, 20, 24},
};
// Step sequences of the one- and two-shot additional patterns.
inline constexpr int32_t vuzuriv_k5[5] = {-1, 2, 0, -2, 1};
inline constexpr int32_t vuzuriv_k6[6] = {-3, -2, -1, 1, 2, 3};
inline constexpr int32_t vuzuriv_k10[10] = {-3, -2, -1, 1, 2, 3, 2, 1, -1, -2};

// ---- Companion and menu screens ---------------------------------------------------

constexpr int VUZURIV_ID_MAX = 100;
constexpr int VUZURIV_ID_BYTES = 32;

// IDs returned by the MY synchronisation and the one being downloaded.
struct VuzurivIds {
    char id[VUZURIV_ID_MAX][VUZURIV_ID_BYTES];
    int32_t count;
    int32_t pos;
};

extern int32_t menu_alpha;             // opacity of the current menu window, shared by the menus
extern int32_t vuzuriv_folder;         // -1 menu, 0 own, 1 downloaded
extern int32_t vuzuriv_cursor;         // 1..99, 100 BACK
extern int32_t vuzuriv_menu_cursor;    // 0..3
extern int32_t vuzuriv_closing;
extern int32_t vuzuriv_imported;
extern uint8_t vuzuriv_sync;           // 1 while a MY synchronisation downloads
extern VuzurivIds vuzuriv_ids;
extern int32_t vuzuriv_menu_cursor_prev;   // cursors of the previous frame, for the cursor sound
extern int32_t vuzuriv_cursor_prev;

// Texts of the detail panel. Names and descriptions go up to type 73 and the
// barrage names likewise; the record check lets larger and negative values
// through, so the panel tests the index before it looks a text up.
constexpr int VUZURIV_NAMED_TYPES = 74;
constexpr int VUZURIV_ADD_BARRAGES = 25;
constexpr int VUZURIV_SPECIALS = 30;      // special ids 10000..10029
constexpr int VUZURIV_RANK_CLASSES = 6;

extern const char* const vuzuriv_type_names[VUZURIV_NAMED_TYPES];     // "新種" from 58 on
extern const char* const vuzuriv_type_desc[VUZURIV_NAMED_TYPES];
extern const char* const vuzuriv_rank_letters[VUZURIV_RANK_CLASSES];  // by vuzuriv_rank_class
extern const char* const vuzuriv_barrage_names[VUZURIV_NAMED_TYPES];  // "" from 58 on
extern const char* const vuzuriv_add_names[VUZURIV_ADD_BARRAGES];
extern const char* const vuzuriv_special_names[VUZURIV_SPECIALS];     // by special - 10000
extern const char* const vuzuriv_special_desc[VUZURIV_SPECIALS];
extern const char* const vuzuriv_move_names[VUZURIV_MOVES];           // face image by vuzuriv_move_class

// ---- Movement and slot-0 tables ---------------------------------------------------

// One of the eight direction flags of a frame: 0 left, 1 right, 2 down, 3 up,
// 4 down-left, 5 down-right, 6 up-left, 7 up-right. Only the cardinal ones step;
// the character only ever faces up, right, down or left. Facings and dash
// headings use the player's convention (sin a, -cos a).
struct PlayerDirection {
    double dx, dy;          // step in px before the speed mode
    double facing;
    double dash_heading;
};

constexpr int PLAYER_DIRECTIONS = 8;
extern const PlayerDirection player_directions[PLAYER_DIRECTIONS];

// Slot 0's three blade swings, by swing number - 1.
struct AoSwing {
    int32_t length;         // frames
    int32_t length_quick;   // frames with sub-weapon 6
    double half_angle;      // base half-angle of the hit sector
    int32_t radius;
    int32_t damage;         // times blade_power
    double hyper_factor;    // damage factor in hyper mode, before the truncation
    int32_t stop_factor;    // damage factor during the time stop, after it
    int32_t sound;
};

constexpr int AO_SWINGS = 3;
extern const AoSwing ao_swing_table[AO_SWINGS];

// Slot 1's heavy and charged shots (behaviour and graphic 18, speed 15, placed
// 70 ahead and 10 across), by kind.
enum BisqShot : int { BISQ_HEAVY, BISQ_WEAK, BISQ_MIDDLE, BISQ_FULL, BISQ_BURST, BISQ_SHOTS };
struct BisqShotKind {
    int32_t radius;
    int32_t power;        // times shot_power
    double shrink;
    int32_t cancel;       // 2: only with sub-weapon 18 at level 2 or more
    int32_t burst;
    int32_t sound;        // 0: none
    int32_t shake_frames; // 0: none
    int32_t shake_strength;
};
extern const BisqShotKind bisq_shot_table[BISQ_SHOTS];

// Slot 3's five swings, by swing number - 1. Lengths gain 5 frames outside
// tension-up and 10 without sub-weapon 6; `quick` ones lose 5 with story flag 3.
struct RielSwing {
    int32_t length;
    int32_t quick;
    double half_angle;
    int32_t hit_from;
    int32_t hit_to;
    int32_t damage;       // times blade_power
    int32_t radius;
    int32_t sound;
};
constexpr int RIEL_SWINGS = 5;
extern const RielSwing riel_swing_table[RIEL_SWINGS];
