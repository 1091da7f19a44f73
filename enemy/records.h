// Enemy records: the enemy table, the per-kind tables, the bullet record shared
// with the boss barrages, and the enemy bullet groups.
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "stage/records.h"   // ENEMY_PATTERNS, ENEMY_VARIANTS

constexpr int ENEMY_COUNT = 25;
constexpr int ENEMY_DROPS = 6;

// One enemy slot; a slot of all zero bits is free. Every spawner clears the
// slot before it fills it.
struct Enemy {
    int32_t active;           // 1 in use
    int32_t pattern;          // kind 0..69: row of enemyact_table and the per-kind tables
    int32_t through;          // -1, 0, 1: ignores solid blocks when non-zero; also the draw layer
    int32_t summoned;         // 1 = a boss summon; its defeat counts in battle.summon_kills
    int32_t grade;            // Active Point value awarded at defeat
    int32_t drops[ENEMY_DROPS];   // item kinds dropped at defeat, -1 none
    int32_t drop_kind;        // kind that replaces a drop by chance, 0 never
    int32_t drop_chance;      // the replacement happens when random_int(140) is below it
    int32_t attribute;        // 0 insect, 1 fish, 2 bird, 3 snake, 4 beast, 6 none
    int32_t cnt;              // frames in the current act
    int32_t total;            // frames alive
    int32_t hp;
    int32_t hp_max;
    int32_t power;            // attack power handed to the bullets of its groups
    int32_t radius;           // hit radius in pixels
    int32_t frame;            // sprite frame 0..39
    int32_t flash;            // 1 = drawn additively this frame
    int32_t draw_dx, draw_dy;
    double x, y;              // on the 640x352 field
    double push_x, push_y;    // extra step per frame, set by pushing boss attacks
    double speed;             // along move_angle; negative backwards
    double angle;             // facing
    double move_angle;
    int32_t act;              // 0 entry, -1 return, -2 halted, -3 leave, kinds' own above 0
    int32_t tackle;           // 1 while a body bullet of bullet pattern 0 rides on it
    int32_t resume_act;       // act taken when its bullet pattern ends
    int32_t shot_kind;        // bullet kind of its groups' bullets
    int32_t variant;          // 0..3: column of enemyact_table
    int32_t shield_broken;    // sarugami: 1 once its shield broke
    int32_t entry;            // value of the entry cycle drawn at each entry check
    int32_t entry_count;      // successful entry checks so far
    int32_t row;              // wave row it came from, 0 for the other spawners
    int32_t shot_mode;        // mode read by the bullet patterns; morikami keeps an x here
    int32_t shot_flag;        // option read by the bullet patterns; morikami keeps a y here
    int32_t damage_sum;       // shot damage taken (not a hit count); compared with the flinch threshold
    int32_t flinch_cnt;       // flinch frames left
    int32_t flinches;         // flinches so far
    int32_t screen_spawn;     // 1 = from enemy_spawn_screen: counted in gl.screen_enemies only
    int32_t guard;            // 1 hits only clink, 2 shots pass through
    double shield;            // half-angle of a frontal guard, 0 none
    int32_t fade;             // drawn with alpha 255 - fade when non-zero
    int32_t fixed_summon;     // 1 = from enemy_summon_fixed: its defeat sets battle.tough_kill
};
static_assert(sizeof(Enemy) == 232);

extern Enemy enemy[ENEMY_COUNT];
static_assert(std::size(enemy) == 25 && std::size(enemy[0].drops) == 6);

void clear_enemy(Enemy& e);

// Per-kind tables: constant data by enemy.pattern and, where two-dimensional,
// enemy.variant. Rows without an enemy kind are all zero.
extern const int32_t enemy_hp_table[ENEMY_PATTERNS][ENEMY_VARIANTS];
extern const int8_t enemy_power_table[ENEMY_PATTERNS][ENEMY_VARIANTS];
extern const int8_t enemy_grade_table[ENEMY_PATTERNS][ENEMY_VARIANTS];
extern const int8_t enemy_radius_table[ENEMY_PATTERNS];
extern const int8_t enemy_attribute_table[ENEMY_PATTERNS];
extern const int8_t enemy_drop_kind_table[ENEMY_PATTERNS];
extern const int8_t enemy_drop_chance_table[ENEMY_PATTERNS];
// enemy.through set at spawn: -1, 0 or 1 by kind.
extern const int8_t enemy_through_table[ENEMY_PATTERNS];

// Entry values handed out by successive entry checks, by entry_count mod 8.
// Index 3 is replaced by 75 for an odd wave row and 25 for an even one.
constexpr int ENTRY_CYCLE = 8;
constexpr int ENTRY_CYCLE_ROW_INDEX = 3;
extern const int32_t enemy_entry_cycle[ENTRY_CYCLE];

// Act function of one (pattern, variant) cell; takes the enemy index.
using EnemyAct = void (*)(int);

// ---- Bullets -------------------------------------------------------------------

// The bullet of the enemy groups and of the boss barrages; a free slot is all
// zero. The exact-copy test compares every field before draw_ang one by one,
// so the order is fixed; the padding before draw_ang takes no part in it.
struct Bullet {
    int32_t active;      // 0 free, 1 live; above 1 moved and drawn but never hit-tested
    int32_t col;         // colour cell 0..9 of the kind's sheet, -1 invisible
    int32_t behaviour;   // 0 plain; boss patterns keep their own codes here
    int32_t additive;    // non-zero: drawn additive, and a guard companion cannot neutralise it
    int32_t spin;        // s > 0 one turn per 120 / s frames, s < 0 the other way
    int32_t kind;        // index into bullet_kind
    int32_t cnt;         // frames alive; 0 on the spawn frame
    int32_t life;        // the border removes it only once cnt > life
    double x, y;
    double spd;
    double range;        // hit radius before scaling
    double scale;
    double power;        // damage to the player; 0 harmless
    int32_t follow;      // 1 = sits on its owner
    int32_t pierce;      // barrages: non-zero passes blocks, 2 or more survives hits
    int32_t poison;      // 1 = a hit adds 300 to the player's poison timer, at most 1200
    int32_t work;        // boss patterns' own value (a related slot, a fuse, ...)
    int32_t uncounted;   // non-zero: a hit is not (no longer) counted in the hits tally
    int32_t turned;      // 2 = reflected, it hits the enemies and the boss; 1 = a boss stun leaves it alone
    int32_t fade;        // drawn at strength 255 - fade; 200 once a guard companion neutralised it
    double draw_ang;     // fixed drawing angle, 0 = derived
    int32_t hit_state;   // 0 fresh, 1 body bullet, 2 grazed
    double ang;          // heading, 0 = +x, growing toward +y
    double ang2;         // second angle or value of boss patterns
};
static_assert(sizeof(Bullet) == 144);
static_assert(__builtin_offsetof(Bullet, active) == 0);
static_assert(__builtin_offsetof(Bullet, col) == 4);
static_assert(__builtin_offsetof(Bullet, behaviour) == 8);
static_assert(__builtin_offsetof(Bullet, additive) == 12);
static_assert(__builtin_offsetof(Bullet, spin) == 16);
static_assert(__builtin_offsetof(Bullet, kind) == 20);
static_assert(__builtin_offsetof(Bullet, cnt) == 24);
static_assert(__builtin_offsetof(Bullet, life) == 28);
static_assert(__builtin_offsetof(Bullet, x) == 32);
static_assert(__builtin_offsetof(Bullet, y) == 40);
static_assert(__builtin_offsetof(Bullet, spd) == 48);
static_assert(__builtin_offsetof(Bullet, range) == 56);
static_assert(__builtin_offsetof(Bullet, scale) == 64);
static_assert(__builtin_offsetof(Bullet, power) == 72);
static_assert(__builtin_offsetof(Bullet, follow) == 80);
static_assert(__builtin_offsetof(Bullet, pierce) == 84);
static_assert(__builtin_offsetof(Bullet, poison) == 88);
static_assert(__builtin_offsetof(Bullet, work) == 92);
static_assert(__builtin_offsetof(Bullet, uncounted) == 96);
static_assert(__builtin_offsetof(Bullet, turned) == 100);
static_assert(__builtin_offsetof(Bullet, fade) == 104);
static_assert(__builtin_offsetof(Bullet, draw_ang) == 112);
static_assert(__builtin_offsetof(Bullet, hit_state) == 120);
static_assert(__builtin_offsetof(Bullet, ang) == 128);
static_assert(__builtin_offsetof(Bullet, ang2) == 136);
// The stored types: the eight-byte fields are doubles, the others int32.
template <class T, class... Field> constexpr bool FIELDS_ARE = (std::is_same_v<Field, T> && ...);
static_assert(FIELDS_ARE<double, decltype(Bullet::x), decltype(Bullet::y), decltype(Bullet::spd),
                         decltype(Bullet::range), decltype(Bullet::scale), decltype(Bullet::power),
                         decltype(Bullet::draw_ang), decltype(Bullet::ang), decltype(Bullet::ang2)>);
static_assert(FIELDS_ARE<int32_t, decltype(Bullet::active), decltype(Bullet::col), decltype(Bullet::behaviour),
                         decltype(Bullet::additive), decltype(Bullet::spin), decltype(Bullet::kind),
                         decltype(Bullet::cnt), decltype(Bullet::life), decltype(Bullet::follow),
                         decltype(Bullet::pierce), decltype(Bullet::poison), decltype(Bullet::work),
                         decltype(Bullet::uncounted), decltype(Bullet::turned), decltype(Bullet::fade),
                         decltype(Bullet::hit_state)>);

// Bytes of a bullet the exact-copy test covers: every field before draw_ang.
constexpr int BULLET_COMPARED_BYTES = 108;

void clear_bullet(Bullet& b);

// ---- Enemy bullet groups -----------------------------------------------------------

constexpr int BULLET_GROUP_COUNT = 40;
constexpr int GROUP_BULLETS = 250;
constexpr int BULLET_PATTERN_SLOTS = 100;   // patterns 0..68 filled

struct BulletGroup {
    int32_t state;     // 0 free, 1 firing, 2 ending (no pattern call, no new bullets)
    int32_t pattern;   // index into the bullet pattern table
    int32_t cnt;       // 0 on the first pattern call
    int32_t owner;     // enemy index 0..24
    int32_t variant;   // the owner's variant at the start
    int32_t ending;    // 1 = freed once none of its bullets is live
    double ang;        // angle the pattern keeps between frames
    Bullet bullet[GROUP_BULLETS];
};
static_assert(sizeof(BulletGroup) == 32 + GROUP_BULLETS * sizeof(Bullet));

extern BulletGroup bullet_group[BULLET_GROUP_COUNT];
static_assert(std::size(bullet_group) == 40 && std::size(bullet_group[0].bullet) == 250);

// Pattern function of one slot; takes the group index.
using BulletPattern = void (*)(int);

void clear_bullet_group(BulletGroup& g);
