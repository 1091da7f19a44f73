// Boss records: the boss, its three barrages, the size and kind tables, the
// boss-table types and the first-part bosses' kept values.
#pragma once

#include <cstdint>
#include <iterator>

#include "action/records.h"   // Afterimage
#include "enemy/records.h"    // Bullet

constexpr int BOSS_AFTERIMAGES = 10;
constexpr int BOSS_MEMORY = 10;
constexpr int BOSS_DROPS = 6;

// The one boss. The section start keeps boss.hp in player.boss_hp_saved and
// then clears the whole record.
struct Boss {
    int32_t active;         // 1 while alive
    int32_t cnt;            // frames in the current act; an act ends with cnt = 1
    int32_t kind;           // 0..30, row of boss_size
    int32_t enter_cnt;      // entrance clock
    int32_t state;          // 0 none, 1 entering, 2 fighting, 3 defeated
    int32_t no_hit;         // non-zero: no player attack hits it
    int32_t roll;           // last boss_pick_attack result, -1 after set-up
    int32_t act;            // 0 choose, odd move, +5 attack, >= 100 own, >= 200 scripted, < 0 recovery
    int32_t act_count;      // act-0 choices this fight
    int32_t pose;           // sprite row: 0 stand, 1 walk, 2 walk back, 3 cast
    int32_t frame;
    int32_t w, h;           // sprite size
    int32_t range;          // hit radius; also the half-size against blocks
    int32_t no_cast_pose;   // a spawn does not arm the cast pose
    int32_t through;        // boss_move ignores solid blocks
    int32_t frame_count;    // animation frames per pose
    int32_t sheet;          // image row of 16 frames; kind 29: the cast overlay sheet 0..3
    int32_t alpha;          // draw alpha; kind 30: strength of the cast overlay
    int32_t box_w, box_h;   // size of a second hit box, 0 = none
    double atk_rate;        // every boss bullet's power is multiplied by it
    int32_t rush;           // 1 while the contact bullet of boss_rush is out
    int32_t barrage;        // current barrage 0..2
    double hp, hp_max;
    double drop_acc;        // damage toward the next item drop
    double gauge, gauge_max;   // second gauge: at 1000 or more damage lowers it, not hp
    int32_t form;           // 1..4
    double x, y;            // on the 640x352 field
    double ang;             // facing
    double move_ang;        // heading of boss_move
    double spd;             // negative walks backwards
    int32_t summon;         // ally state 0 none, 1 summoned, 2 gone; else a pattern's work value
    int32_t hold;           // 1 = boss_chase and boss_rush do not move it
    int32_t hit_flag;       // hit this frame; the boss drawing clears it
    int32_t phase2;         // 1 (or 2) once hp fell below the boss's own fraction
    int32_t hits;           // shot hits toward a stun
    int32_t stun_cnt;       // stun frames left
    int32_t stun_lv;        // +1 per stun
    int32_t break_hits;     // blade hits toward a break
    int32_t break_cnt;      // break frames left
    int32_t break_lv;       // breaks so far, 0..2
    int32_t break_req;      // 1 = break at once (a knock-back swing landed)
    double shake_x, shake_y;   // draw offsets
    int32_t stuck;          // blocked-step counter of boss_move
    int32_t memory[BOSS_MEMORY];   // tens-bands of the last picks
    int32_t memory_idx;
    int32_t memory_full;    // 1 once memory wrapped
    int32_t cast_cnt;       // cast-pose timer
    int32_t cloak;          // 0..255: drawn at opacity 255 - cloak; companions ignore it while set
    int32_t items[BOSS_DROPS];   // item kinds boss_drop_items drops
    int32_t charge_hp;      // HP still to add by the training charge
    int32_t charges;        // charges made this fight
    int32_t charging;       // 1 once a charge started; the HUD counts it on
    int32_t boost;          // how many of progress.item_level[17..19] equal 1 (final boss only)
    Afterimage afterimages[BOSS_AFTERIMAGES];   // index 0 the newest; drawing state
};

extern Boss boss;
static_assert(std::size(boss.afterimages) == 10 && std::size(boss.memory) == 10 && std::size(boss.items) == 6);

void clear_boss();

// ---- Barrages --------------------------------------------------------------------

constexpr int BARRAGE_COUNT = 3;
constexpr int BARRAGE_BULLETS = 1500;
constexpr int BARRAGE_WORK_CELLS = 10;

// An 8-byte scratch cell; each pattern reads it as the one type it wrote.
union BarrageCell {
    double d;
    int32_t i;
};
static_assert(sizeof(BarrageCell) == 8);

struct Barrage {
    int32_t flag;   // 1 while open
    int32_t cnt;    // -1 at opening, +1 after every move while open
    int32_t end;    // 1 = the owning attack is over or was cut; patterns stop emitting
    double ang;     // an angle a pattern keeps, as a rule its first aim
    BarrageCell work[BARRAGE_WORK_CELLS];
    Bullet bullet[BARRAGE_BULLETS];
};
static_assert(__builtin_offsetof(Barrage, work) == 24);
static_assert(sizeof(Barrage) == 104 + BARRAGE_BULLETS * sizeof(Bullet));

extern Barrage barrage[BARRAGE_COUNT];
static_assert(std::size(barrage) == 3 && std::size(barrage[0].bullet) == 1500 && sizeof(barrage[0].work) == 80);

void clear_barrage(Barrage& b);

// ---- Size table ------------------------------------------------------------------

constexpr int BOSS_KINDS = 40;

// Copied into the boss by boss_size_set(kind).
struct BossSize {
    uint8_t w, h, range, through, no_cast_pose, frame_count;
};
static_assert(sizeof(BossSize) == 6);

extern const BossSize boss_size[BOSS_KINDS];
static_assert(std::size(boss_size) == 40);

// ---- Boss tables -------------------------------------------------------------------

// Rows are bosspattern (gl.stage); columns gl.route in story mode and
// gl.category in the two training modes.
constexpr int BOSS_STORY_ROWS = 30;
constexpr int BOSS_STORY_COLUMNS = 8;
constexpr int BOSS_TRAINING_ROWS = 20;
constexpr int BOSS_TRAINING_COLUMNS = 2;

// A boss driver: one frame of a boss fight.
using BossDriver = void (*)();
using BossStoryRow = BossDriver[BOSS_STORY_COLUMNS];
using BossTrainingRow = BossDriver[BOSS_TRAINING_COLUMNS];

// Kind of each cell of the three driver tables. The training and hard-training
// tables are equal; a few cells without a driver still hold a kind.
extern const int8_t boss_kind_story[BOSS_STORY_ROWS][BOSS_STORY_COLUMNS];
extern const int8_t boss_kind_training[BOSS_TRAINING_ROWS][BOSS_TRAINING_COLUMNS];
static_assert(std::size(boss_kind_story) == 30 && std::size(boss_kind_story[0]) == 8);
static_assert(std::size(boss_kind_training) == 20);
// Hard training fights the training kinds: one table under both names.
inline constexpr const int8_t (&boss_kind_hard)[BOSS_TRAINING_ROWS][BOSS_TRAINING_COLUMNS] = boss_kind_training;
static_assert(std::size(boss_kind_hard[0]) == 2);

// Driver of each cell; nullptr marks a cell without a boss (never run).
extern const BossStoryRow boss_table_story[BOSS_STORY_ROWS];
extern const BossTrainingRow boss_table_training[BOSS_TRAINING_ROWS];
extern const BossTrainingRow boss_table_hard[BOSS_TRAINING_ROWS];
static_assert(std::size(boss_table_story) == 30 && std::size(boss_table_training) == 20);

// ---- First-part bosses ------------------------------------------------------------

// The curving rush (type 2): its start heading and turn sign, taken at t = 80.
extern double rush_curve_start;
extern int32_t rush_turn_sign;

extern int32_t yagami_wings_step;   // side pairs fired in the current cycle of yagami_wings

// Idle variants of the sprite routines: the last random_int(6), kept for the
// whole run. jey_frame and ai_frame also pose the second-part Jey and Ai.
extern int32_t tial_idle_variant;
extern int32_t jey_idle_variant;
extern int32_t ai_idle_variant;
