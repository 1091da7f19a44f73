// Stage records: the build snapshot, the stage tables and the text engine's state.
#pragma once

#include <cstdint>
#include <iterator>

// The player's build as replays carry it: little-endian, 304 bytes, stored
// byte for byte. Narrow fields hold the low bits of the progress values.
struct Build {
    int32_t status[15];       // status levels, whole
    int16_t story_flag[10];   // low 16 bits of progress.story_flag[0..9]; restored without sign
    uint8_t item_flag[60];    // owned level of each item and sub-weapon
    uint16_t item_level[30];  // levels of the always-active items
    uint16_t temp_item[30];   // one-stage boost items
    uint16_t option[10];      // game options
    int32_t equip[5];         // equipment ids of the character's row
    uint16_t vuzuriv_slot;    // active companion slot
    uint16_t vuzuriv_slot2;   // second companion slot
};
static_assert(sizeof(Build) == 304);
static_assert(__builtin_offsetof(Build, status) == 0);
static_assert(__builtin_offsetof(Build, story_flag) == 60);
static_assert(__builtin_offsetof(Build, item_flag) == 80);
static_assert(__builtin_offsetof(Build, item_level) == 140);
static_assert(__builtin_offsetof(Build, temp_item) == 200);
static_assert(__builtin_offsetof(Build, option) == 260);
static_assert(__builtin_offsetof(Build, equip) == 280);
static_assert(__builtin_offsetof(Build, vuzuriv_slot) == 300);
static_assert(__builtin_offsetof(Build, vuzuriv_slot2) == 302);

extern Build replay_build;   // the build of the replay being written or played
extern Build saved_build;    // the player's own build kept during a replay or event run
// Equipment row saved_build was taken from: the restore puts the ids back there,
// whatever character played in between.
extern int32_t saved_build_row;
// Kept when playback starts and put back when it ends, in this order:
// progress.active_point, material_point, temp_stock[2], temp_item[2].
constexpr int REPLAY_KEEP = 4;
extern int32_t replay_keep[REPLAY_KEEP];
static_assert(std::size(replay_keep) == 4);

void clear_build(Build& b);

// ---- Bullet kinds and the common handle tables ---------------------------------

constexpr int BULLET_KINDS = 30;
constexpr int BULLET_COLOURS = 10;

struct BulletKind {
    int32_t w, h;     // cell size
    int32_t frames;   // colour cells of the kind's sheet
    int32_t flag;     // 1 = the image spins when the bullet sets no rotation
    double range;     // hit radius copied into a bullet at spawn
};

extern BulletKind bullet_kind[BULLET_KINDS];   // rows 20..29 are the stage's
static_assert(std::size(bullet_kind) == 30);

// Rows 0..19 of bullet_kind with their sheets, as the common load fills them.
// Every sheet is one row of `cells` cells of w x h; row 19 has sizes and no sheet.
struct BulletKindRow {
    const char* file;   // under etc/data/img/bullet/, nullptr = none
    int32_t cells;
    int32_t w, h;
    int32_t frames;
    int32_t flag;
    double range;
};
constexpr int COMMON_BULLET_KINDS = 20;
extern const BulletKindRow common_bullet_kind[COMMON_BULLET_KINDS];

constexpr int EFFECT_GRAPH_ROWS = 60;
constexpr int EFFECT_GRAPH_CELLS = 15;
constexpr int SHOT_GRAPH_SETS = 19;
constexpr int FONT_COUNT = 5;
constexpr int COLOR_COUNT = 9;

extern int bullet_graph[BULLET_KINDS][BULLET_COLOURS];
extern int effect_graph[EFFECT_GRAPH_ROWS][EFFECT_GRAPH_CELLS];
extern int particle_graph[3];
extern int shot_graph[SHOT_GRAPH_SETS][10];
static_assert(sizeof bullet_graph / sizeof(int) == 300 && sizeof effect_graph / sizeof(int) == 900 &&
              sizeof shot_graph / sizeof(int) == 190);
extern int menu_button_graph[10][2];   // [0] off, [1] on
extern int equip_icon[60];             // by sub-weapon id
extern int item_icon[25];
extern int temp_icon[7];
extern int option_icon[9];
extern int pickup_graph[10];           // by pickup kind
extern int material_graph[15][6];      // item kind x cell
extern int caption_graph[14];
extern int font_handle[FONT_COUNT];
// 0 white, 1 black, 2 red, 3 green, 4 blue, 5 yellow, 6 cyan, 7 magenta, 8 dark grey
extern int color_table[COLOR_COUNT];
static_assert(std::size(font_handle) == 5 && std::size(color_table) == 9);

// ---- Single images of the common load, each named after its file ----------------
// (path relative to etc/data/img/; loaded once in scene 0 and kept for the run)

extern int atari_graph;              // char/atari.png, the hit marker
extern int l0_graph[2];              // bullet/l0.png, blade-object image kind 0
extern int barrier_graph[3];         // effect/barrier.png
extern int effect_light_graph;       // effect/light.png
extern int poison_graph[2];          // char/poison.png
extern int mn_no_shot_graph;         // char/mn_no_shot.png
extern int shadow_graph;             // char/shadow.png
extern int water_shadow_graph[3];    // char/water_shadow.png
extern int ability_graph;            // char/ability.png
extern int cyan_senmetsu_n_graph[8]; // char/cyan_senmetsu_n.png
extern int cyan_senmetsu_s_graph[8]; // char/cyan_senmetsu_s.png
extern int laser_graph[8];           // char/laser.png, shot behaviour 11
extern int laser_bom_graph[24];      // char/laser_bom.png, shot behaviour 12
extern int st_hp_graph;              // etc/ST_HP.png
extern int hp_damage_graph;          // etc/hp_damage.png
extern int shift_graph;              // back/shift.png
extern int save_bar_graph;           // etc/save_bar.png
extern int hp_boss_graph;            // etc/hp_boss.png
extern int st_bom_graph;             // etc/st_bom.png
extern int select_icon_graph;        // etc/select_icon.png
extern int title_b_graph;            // back/menu/title_b.png
extern int title_flame_graph;        // back/menu/title_flame.png
extern int hp_barrier_graph;         // etc/hp_barrier.png
extern int kaisou_graph;             // back/kaisou.png
extern int board_graph;              // etc/board.png
extern int sc12_graph;               // etc/sc12.png
extern int paren_open_graph;         // etc/(.png
extern int paren_close_graph;        // etc/).png
extern int comma_graph;              // etc/comma.png
extern int enemy_mark_graph;         // etc/enemy_mark.png
extern int title_back5_graph;        // back/menu/title_back5.jpg
extern int main_menu_back_graph;     // back/menu/MainMenu_back.jpg
extern int config_back_graph;        // back/menu/config_back.jpg
extern int result_graph;             // back/menu/result.png
extern int active_point_graph;       // back/menu/active_point.png
extern int triangle_graph;           // back/menu/triangle.png
extern int cs_graph[9];              // back/menu/cs/cs%d.png by character slot (6, 7 none)
extern int name_graph[9];            // back/menu/cs/name%d.png by character slot (6, 7 none)
extern int back_png_graph;           // back/menu/back.png (first holder)
extern int st_graph[5];              // back/menu/st/0..3.png, [4] back/menu/back.png again
extern int fv_graph;                 // back/menu/cs/fv.png
extern int waku_graph;               // back/menu/cs/waku.png
extern int sally_graph;              // back/menu/sally.png
extern int stage_icon_graph[3];      // back/menu/stage_icon0..2.png
extern int map_graph;                // back/menu/ft/map.png
extern int time_waku_graph;          // etc/time_waku.png
extern int message_box_graph;        // etc/message_box.png
extern int rank_graph;               // back/menu/rank/%d.png, 0 at boot
extern int left_00_graph;            // back/menu/left_00.png
extern int under_00_graph;           // back/menu/under_00.png
extern int ex_win_graph;             // back/menu/ex_win.png
extern int win4_graph;               // back/menu/cs/win4.png
extern int clear_graph;              // etc/clear.png
extern int canskip_graph;            // etc/canskip.png
extern int bg_graph;                 // etc/bg.png
extern int grade_graph[4];           // etc/C.png, B.png, A.png, S.png
extern int result_window_graph;      // back/menu/result_window.png
extern int mb0_graph;                // etc/mb0.png
extern int on_graph;                 // etc/on.png
extern int off_graph;                // etc/off.png
extern int auto_graph[5];            // etc/auto0..3.png at 1..4
extern int st_window_graph;          // etc/st_window.png
extern int jouge_graph[2];           // etc/jouge.png
extern int finger_graph;             // etc/finger.png
extern int ok_graph;                 // etc/ok.png
extern int ng_graph;                 // etc/ng.png
extern int key_graph;                // keyboard/key%d.png by config.key_type
extern int supp_window_graph[4];     // supp/supp_window0_sp, 1_sp, 2, 3
extern int supp_select_graph;        // supp/supp_select.png
extern int equip_graph;              // supp/equip.png
extern int hatena_graph;             // supp/hatena.png

// ---- Per-stage handle tables ------------------------------------------------------

constexpr int CHARA_SLOTS = 9;
constexpr int CHARA_SHEETS = 13;
constexpr int CHARA_CELLS = 32;
constexpr int BOSS_SHEETS = 6;
constexpr int BOSS_CELLS = 32;
constexpr int ENEMY_PATTERNS = 70;
constexpr int ENEMY_VARIANTS = 4;
constexpr int ENEMY_FRAMES = 40;

// A sheet with more than 32 cells runs on into the next sheet of the slot, so
// these stay plain contiguous arrays.
extern int chara_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
extern int chara_bust_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
extern int vuzuriv_graph[2][8];
extern int boss_graph[BOSS_SHEETS][BOSS_CELLS];
extern int boss_upper_graph[BOSS_SHEETS][BOSS_CELLS];
extern int boss_lower_graph[BOSS_SHEETS][BOSS_CELLS];
extern int boss_eff_graph[4][16];
extern int enemy_graph[ENEMY_PATTERNS][ENEMY_VARIANTS][ENEMY_FRAMES];
static_assert(sizeof enemy_graph / sizeof(int) == 70 * 4 * 40);
extern int sonic_graph[3][10];   // slot 4's wave sheets
extern int back_graph[5];        // [0] stage background, [1] boss background
extern int front_graph;          // foreground strip, 0 = none
extern int haze_graph[5];        // [0] haze layer
extern int32_t back_size[4];     // background width, height; strip width, height
extern int32_t front_offset;     // start offset of the strip
extern int32_t shelter_flag;

// ---- Story waves -----------------------------------------------------------------

constexpr int WAVE_COUNT = 500;

struct Wave {
    int32_t state;       // 0 empty, 1 loaded, 2 spawned
    int32_t time;        // wave-clock time the row is due
    int32_t pattern;     // enemy kind 0..69
    int32_t variant;     // 0..3
    double x, y;         // 0 = chosen by the spawner
    int32_t screen;      // 0 timed (counts toward required_kills), else its screen
    int32_t max_alive;   // 0 marks a scroll row
};

extern Wave wave[WAVE_COUNT];
static_assert(std::size(wave) == 500);


// The sprite sheets of an enemy kind, under etc/data/img/enemy/ with the variant
// in place of %d, each cut into enemy_graph[pattern][variant] from `first`.
struct EnemySheet {
    const char* file;
    int32_t frames;
    int32_t across, down;
    int32_t w, h;
    int32_t first;
};
struct EnemySheetRow {
    int32_t pattern;
    int32_t sheet_count;
    EnemySheet sheets[4];
};
// One row per kind that has sheets, then the two sheets of the child kind 41
// (loaded only through kinds 28, 29 and 62).
constexpr int ENEMY_SHEET_ROWS = 50;
constexpr int ENEMY_SHEET_CHILD_LARGE = 48;   // tangami%d.png, 41 variants 0 and 1
constexpr int ENEMY_SHEET_CHILD_SMALL = 49;   // tangami2.png, 41 variant 2
extern const EnemySheetRow enemy_sheet_table[ENEMY_SHEET_ROWS];
// The row of a kind's own sheets, -1 for kinds that load nothing themselves.
int enemy_sheet_row(int pattern);
extern int32_t required_kills;   // rows whose screen is 0

void clear_wave(Wave& w);

// ---- Stage blocks ------------------------------------------------------------------

constexpr int BLOCK_COUNT = 100;
constexpr int BLOCK_TYPES = 150;
constexpr int BLOCK_FRAMES = 11;

struct BlockBox {
    double x1, x2, y1, y2;   // stage coordinates
};

struct Block {
    int32_t state;          // 0 empty, 1 active, 2 out of range, 3 spent
    int32_t type;
    int32_t collidable;     // takes part in contact tests; 0 once destroyed
    int32_t stops_movers;   // set with the boxes: walking enemies and bosses stop on it
    int32_t stops_shots;
    int32_t box_flag;       // set with the boxes; nothing reads it
    int32_t stops_bullets;
    int32_t breakable;
    int32_t cnt;
    int32_t hp;
    int32_t hp_reset;
    int32_t frame;
    double x;               // screen x, refreshed each frame
    double y;
    double unused0;
    double angle;           // nothing sets it
    double unused1;
    double stage_x;
    BlockBox foot;
    BlockBox box;           // hit box
    int32_t width;          // first image's width, also its radius
    int32_t src_y;
    int32_t img_h;
    int32_t shadow_dy;
    double shadow_scale;
};
static_assert(sizeof(Block) == 184);

extern Block block[BLOCK_COUNT];
extern int block_graph[BLOCK_TYPES][BLOCK_FRAMES];
static_assert(std::size(block) == 100 && sizeof block_graph / sizeof(int) == 150 * 11);

void clear_block(Block& b);

// Set-up of each block type: its images and, for gameplay types, the values
// handed to block_set_box (offsets from the block's x, y).
struct BlockType {
    int32_t type;
    int32_t looks;          // 5: "%d_%d.png" looks 0..4; else 0
    int32_t frames;         // cells of "%d.png" in one row; 1 = a single image
    int32_t cell_w, cell_h;
    int32_t boxes;          // 1 = block_set_box with the values below
    int32_t foot_x1, foot_x2, foot_depth;
    int32_t box_x1, box_y1, box_x2, box_y2;
    int32_t stops_shots, stops_bullets, breakable;
    int32_t hp, hp_reset;   // 0 = none
    int32_t shadow_dy;
    double shadow_scale;
};
constexpr int BLOCK_TYPE_ROWS = 11;
extern const BlockType block_type_table[BLOCK_TYPE_ROWS];
// The row of a type, or nullptr for a type that has one plain image and no boxes.
const BlockType* block_type_row(int type);

// Second-year stage files and their pictures (names under etc/data/img/back/).
struct SecondYearStage {
    int32_t number;           // stage_judge result
    int32_t also;             // a second number with the same pictures, -1 none
    const char* background;
    const char* haze;         // nullptr = unchanged
    const char* front;
    int32_t front_offset;
    int32_t shelter;          // 1 = shelter_flag set
};
constexpr int SECOND_YEAR_ROWS = 15;
extern const SecondYearStage second_year_table[SECOND_YEAR_ROWS];
// The row of a file number, or nullptr.
const SecondYearStage* second_year_row(int number);

// ---- Scenario text -------------------------------------------------------------------

constexpr int SCENARIO_ROWS = 8;
constexpr int SCENARIO_ROW_BYTES = 59;   // 29 two-byte cells and a terminator
constexpr int SCENARIO_LINES = 2048;
constexpr int SCENARIO_LINE_BYTES = 1024;
constexpr int SCENARIO_CHARAS = 40;
constexpr int SCENARIO_FACES = 42;
constexpr int SCENARIO_BODIES = 10;
constexpr int SCENARIO_PICTURES = 50;

struct Scenario {
    char window[SCENARIO_ROWS][SCENARIO_ROW_BYTES];
    int32_t win_col;
    int32_t win_row;
    int32_t indent;        // the row holds 28 cells
    int32_t line;
    int32_t pos;
    int32_t text_frames;   // frames the action scene spent on the text, up to 1000
    int32_t end;           // 1 once the script reached @E
    int32_t part_clock;
    int32_t end_clock;     // frames since the end was seen
    int32_t key_wait;
    int32_t bulk;
    int32_t all_skip;
    int32_t auto_level;    // 0 off, 1..4
    int32_t fast;
    int32_t choice;        // 0 none, 1 menu open, 2 answer taken, 3 inside the block
    int32_t log_line;
    int32_t log_rows;
    int32_t log_index;
    int32_t log_scroll;
    int32_t log_return;
    int32_t log_request;
    int32_t overlay;
    int32_t slow;
    int32_t shout;
    int32_t left_chara, right_chara;   // -1 none
    int32_t left_face, right_face;
    int32_t left_body, right_body;
    int32_t speaker_side;  // 1 left, 2 right
    int32_t narration;
    int32_t side[SCENARIO_CHARAS];   // 0 by turns, 1 always left, other always right
    char lines[SCENARIO_LINES][SCENARIO_LINE_BYTES];
    char name[30];
    char shout_text[30];
    char answer0[50];
    char answer1[50];
    char answer2[53];
    int32_t chosen;        // answer taken, 0..2
    int32_t block;         // -1 before the first @A, then 0..2
    int32_t release_guard;
};

extern Scenario scenario;
static_assert(sizeof scenario.window == 8 * 59 && sizeof scenario.lines == 2048 * 1024 && std::size(scenario.side) == 40);
static_assert(sizeof scenario.answer0 + sizeof scenario.answer1 + sizeof scenario.answer2 == 153);

// Pictures a pre-scan has already loaded: [0] the stage set, [1] the episode set.
struct TextMarks {
    int32_t face[SCENARIO_CHARAS][SCENARIO_FACES];
    int32_t body[SCENARIO_CHARAS][SCENARIO_BODIES];
    int32_t picture[SCENARIO_PICTURES];
    int32_t ready;
};

extern int face_graph[SCENARIO_CHARAS][SCENARIO_FACES];
extern int body_graph[SCENARIO_CHARAS][SCENARIO_BODIES];
extern int picture_graph[SCENARIO_PICTURES];
static_assert(sizeof face_graph / sizeof(int) == 40 * 42 && std::size(picture_graph) == 50);
extern TextMarks text_marks[2];

extern int32_t choice_cursor;   // 0..2
extern int32_t auto_count;
extern int32_t shout_count;
extern int32_t help_count;
extern int32_t log_active;      // 1 while the log scene runs

void clear_scenario();   // all bytes 0; scenario_clear sets the portraits and side after

// ---- Stills of the stage scripts -----------------------------------------------------
// Pictures 30..34 of a story text come from this table (files in
// etc/data/img/back/still/, ".jpg" added); the first row that matches wins.

constexpr int STILL_PICTURE_FIRST = 30;
constexpr int STILL_PICTURES = 5;

struct StillRow {
    uint32_t routes;     // bit r: route r
    uint32_t stages;     // bit s: stage s
    int32_t except;      // 1: every stage whose bit is clear ("other stages")
    int32_t part;        // -1 any part
    const char* name[STILL_PICTURES];   // pictures 30..34, nullptr = no image
};

constexpr int STILL_ROWS = 49;
extern const StillRow still_table[STILL_ROWS];
