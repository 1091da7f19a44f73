// Stage records: the global instances and their zeroing.
#include "stage/records.h"

#include <cstring>

// Holds the stage's shared state: build snapshots, image handles, waves, blocks and the text
// engine's record, each defined once here for code that includes the header. As globals they all
// start at zero before any loader runs. The clear functions put a record back to that zero state
// between uses. The constant tables hold set-up data, and three lookups turn an enemy kind, block
// type or stage number into its row. A lookup that finds nothing returns -1 or nullptr, so the
// caller must test the result before using it.
Build replay_build;
Build saved_build;
int32_t saved_build_row;
int32_t replay_keep[REPLAY_KEEP];

// The first 20 rows share their numbering with common_bullet_kind below, where cells and frames
// may differ: row 7 cuts 10 cells from its sheet but counts 9 colours.
BulletKind bullet_kind[BULLET_KINDS];
// The second index is the cell within the kind's sheet. The widest common sheets have 10 cells and
// fill a row exactly, so a wider one needs a larger BULLET_COLOURS or it would run into the next
// kind.
int bullet_graph[BULLET_KINDS][BULLET_COLOURS];
int effect_graph[EFFECT_GRAPH_ROWS][EFFECT_GRAPH_CELLS];
int particle_graph[3];
int shot_graph[SHOT_GRAPH_SETS][10];
int menu_button_graph[10][2];
int equip_icon[60];
int item_icon[25];
int temp_icon[7];
int option_icon[9];
int pickup_graph[10];
int material_graph[15][6];
int caption_graph[14];
// Slot 3 doubles as the fallback of draw_center_text, which measures again with it once a text is
// 500 pixels or wider. It therefore has to be loaded even if nobody asks for slot 3 directly.
int font_handle[FONT_COUNT];
// Entry 0 is also what graph_flash uses for a colour outside 0..8, while draw_center_text draws
// nothing for such a colour.
int color_table[COLOR_COUNT];

// Because the cells are contiguous, cell 35 counted from the start of sheet 2 is [3][3] of the
// same slot. Sheet 12 has no sheet after it, so a run past its 32 cells would land in the next
// character's slot.
int chara_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
int chara_bust_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
int vuzuriv_graph[2][8];
int boss_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_upper_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_lower_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_eff_graph[4][16];
// Indexed by the enemy kind itself, not by its row in enemy_sheet_table. The fullest kind there is
// 40, whose last sheet starts at 34 and has 4 frames, so it uses cells 0..37 of the 40.
int enemy_graph[ENEMY_PATTERNS][ENEMY_VARIANTS][ENEMY_FRAMES];
int sonic_graph[3][10];
int back_graph[5];
int front_graph;
int haze_graph[5];
int32_t back_size[4];
int32_t front_offset;
int32_t shelter_flag;

Wave wave[WAVE_COUNT];
int32_t required_kills;

Block block[BLOCK_COUNT];
// Indexed by block type, not by table row, so types must stay below 150. The longest strip in
// block_type_table is type 60 with 11 cells, which fills its row completely.
int block_graph[BLOCK_TYPES][BLOCK_FRAMES];

// The script lines alone take 2048 x 1024 bytes, 2 MiB, so this record belongs in static storage;
// a local copy could exhaust the stack.
Scenario scenario;
int face_graph[SCENARIO_CHARAS][SCENARIO_FACES];
int body_graph[SCENARIO_CHARAS][SCENARIO_BODIES];
// graph_back looks up gl.back_num here and draws no background when it lies outside 0..49, so a
// negative number works as "no picture".
int picture_graph[SCENARIO_PICTURES];
TextMarks text_marks[2];
int32_t choice_cursor;
int32_t auto_count;
int32_t shout_count;
int32_t help_count;
int32_t log_active;

// Whole records, padding included: code scans inactive slots too.
void clear_build(Build& b) { std::memset(&b, 0, sizeof b); }
// Only state marks a cleared wave as empty. Its zero screen and max_alive are also what a timed
// scroll row holds, so a scan has to test state before it trusts the other fields.
void clear_wave(Wave& w) { std::memset(&w, 0, sizeof w); }
// Besides state, this drops collidable and the stops flags, so a scan that tests just one of those
// also passes the slot by. Type 0 is a real block type, so a zero type does not mean an empty
// slot.
void clear_block(Block& b) { std::memset(&b, 0, sizeof b); }
// Zero empties every text buffer, since each then starts with its terminator. It is not the idle
// value everywhere: left_chara, right_chara and block use -1 for "none yet", so after this call
// alone they name character 0 and answer block 0.
void clear_scenario() { std::memset(&scenario, 0, sizeof scenario); }

// Single images of the common load.
int atari_graph;
int l0_graph[2];
int barrier_graph[3];
int effect_light_graph;
int poison_graph[2];
int mn_no_shot_graph;
int shadow_graph;
int water_shadow_graph[3];
int ability_graph;
int cyan_senmetsu_n_graph[8];
int cyan_senmetsu_s_graph[8];
int laser_graph[8];
int laser_bom_graph[24];
int st_hp_graph;
int hp_damage_graph;
int shift_graph;
int save_bar_graph;
int hp_boss_graph;
int st_bom_graph;
int select_icon_graph;
int title_b_graph;
int title_flame_graph;
int hp_barrier_graph;
int kaisou_graph;
int board_graph;
int sc12_graph;
int paren_open_graph;
int paren_close_graph;
int comma_graph;
int enemy_mark_graph;
int title_back5_graph;
int main_menu_back_graph;
int config_back_graph;
int result_graph;
int active_point_graph;
int triangle_graph;
int cs_graph[9];
int name_graph[9];
int back_png_graph;
int st_graph[5];
int fv_graph;
int waku_graph;
int sally_graph;
int stage_icon_graph[3];
int map_graph;
int time_waku_graph;
int message_box_graph;
int rank_graph;
int left_00_graph;
int under_00_graph;
int ex_win_graph;
int win4_graph;
int clear_graph;
int canskip_graph;
int bg_graph;
int grade_graph[4];
int result_window_graph;
int mb0_graph;
int on_graph;
int off_graph;
// The files sit one place above their own number, which matches scenario.auto_level, where 0 is
// off and 1..4 are the speeds.
int auto_graph[5];
int st_window_graph;
int jouge_graph[2];
int finger_graph;
int ok_graph;
int ng_graph;
int key_graph;
int supp_window_graph[4];
int supp_select_graph;
int equip_graph;
int hatena_graph;

// ---- Constant tables -------------------------------------------------------------

const BulletKindRow common_bullet_kind[COMMON_BULLET_KINDS] = {
    {"b0.png", 5, 76, 76, 5, 0, 17},       {"b1.png", 6, 22, 22, 6, 1, 3},
    {"b2.png", 10, 5, 120, 10, 0, 2.5},    {"b3.png", 6, 15, 76, 6, 0, 4},
    {"b4.png", 10, 38, 38, 10, 0, 2},      {"b5.png", 10, 22, 22, 10, 0, 3},
    {"b6.png", 4, 14, 18, 4, 0, 2},        {"b7.png", 10, 16, 16, 9, 1, 2.5},
    {"b8.png", 5, 8, 24, 5, 0, 2},         {"b9.png", 3, 13, 19, 3, 0, 2},
    {"b10.png", 8, 8, 8, 8, 0, 1},         {"b11.png", 8, 35, 32, 8, 1, 4},
    {"b12.png", 7, 80, 76, 8, 0, 17},      {"b13.png", 7, 60, 136, 8, 0, 14},
    {"b_bee_b.png", 4, 27, 64, 4, 0, 4},   {"b15.png", 8, 35, 32, 8, 1, 4},
    {"sb_sp.png", 7, 96, 96, 7, 0, 4},     {"hp_b.png", 2, 48, 48, 2, 1, 5},
    {"b_sp.png", 8, 76, 76, 8, 1, 25},     {nullptr, 0, 192, 192, 5, 0, 48},
};

// In each sheet frames equals across times down, and first is the sum of the frames before it.
// Kind 28 shows this: 10 frames at 0, 10 at 10, then 6 at 20. Changing one sheet's frame count
// means moving first in the sheets after it. Cell sizes may differ within a kind, as in 20 and 25.
// The two rows of kind 41 must stay at 48 and 49, so a new kind goes before them and the row
// constants move up with it.
const EnemySheetRow enemy_sheet_table[ENEMY_SHEET_ROWS] = {
    {0, 1, {{"sagami%d.png", 12, 6, 2, 64, 56, 0}}},
    {1, 1, {{"egami%d.png", 12, 6, 2, 64, 64, 0}}},
    {2, 2, {{"mogami%d_stop.png", 4, 2, 2, 64, 48, 0}, {"mogami%d_walk.png", 12, 6, 2, 64, 48, 4}}},
    {3, 1, {{"togami%d.png", 16, 8, 2, 64, 64, 0}}},
    {4, 2, {{"hatogami%d_stop.png", 4, 2, 2, 80, 80, 0}, {"hatogami%d_walk.png", 12, 6, 2, 80, 80, 4}}},
    {5, 2, {{"tsugami%d_stop.png", 4, 2, 2, 112, 128, 0}, {"tsugami%d_walk.png", 12, 6, 2, 112, 128, 4}}},
    {6, 1, {{"morikami%d.png", 10, 5, 2, 64, 64, 0}}},
    {7, 2, {{"uigami%d.png", 10, 5, 2, 80, 80, 0}, {"uigami%d_dash.png", 16, 8, 2, 80, 80, 10}}},
    {8, 2, {{"kawakami%d_stop.png", 8, 4, 2, 128, 80, 0}, {"kawakami%d_walk.png", 12, 6, 2, 128, 80, 8}}},
    {9, 1, {{"hegami%d.png", 12, 6, 2, 110, 110, 0}}},
    {10, 2, {{"yagami%d_stop.png", 4, 2, 2, 128, 64, 0}, {"yagami%d_walk.png", 12, 6, 2, 128, 64, 4}}},
    {11, 1, {{"nukogami%d.png", 8, 4, 2, 96, 64, 0}}},
    {12, 2, {{"ikegami%d_stop.png", 8, 4, 2, 120, 76, 0}, {"ikegami%d_walk.png", 8, 4, 2, 120, 76, 8}}},
    {13, 1, {{"yomigami%d.png", 6, 3, 2, 32, 32, 0}}},
    {14, 1, {{"tamagami%d.png", 6, 3, 2, 32, 32, 0}}},
    {15, 1, {{"harigami%d.png", 8, 4, 2, 144, 96, 0}}},
    {16, 2, {{"kamegami%d_stop.png", 8, 4, 2, 128, 88, 0}, {"kamegami%d_walk.png", 10, 5, 2, 128, 88, 8}}},
    {17, 2, {{"kagegami%d_stop.png", 4, 2, 2, 64, 64, 0}, {"kagegami%d_walk.png", 8, 4, 2, 64, 64, 4}}},
    {18, 1, {{"chiyogami%d.png", 12, 6, 2, 80, 80, 0}}},
    {19, 1, {{"hachigami%d.png", 8, 4, 2, 144, 112, 0}}},
    {20, 2, {{"kanigami%d_stop.png", 5, 5, 1, 152, 136, 0}, {"kanigami%d_walk.png", 4, 4, 1, 120, 112, 5}}},
    {21, 2, {{"haigami%d_stop.png", 4, 2, 2, 120, 72, 0}, {"haigami%d_walk.png", 12, 6, 2, 120, 72, 4}}},
    {22, 2, {{"puragami%d_stop.png", 8, 4, 2, 144, 80, 0}, {"puragami%d_walk.png", 12, 6, 2, 144, 80, 8}}},
    {23, 2, {{"kopuragami%d_stop.png", 8, 4, 2, 108, 60, 0}, {"kopuragami%d_walk.png", 12, 6, 2, 108, 60, 8}}},
    {24, 2, {{"takogami%d_stop.png", 10, 5, 2, 112, 80, 0}, {"takogami%d_walk.png", 10, 5, 2, 112, 80, 10}}},
    {25, 2, {{"kaegami%d_stop.png", 12, 6, 2, 96, 96, 0}, {"kaegami%d_walk.png", 12, 6, 2, 144, 144, 12}}},
    {26, 2, {{"keragami%d_stop.png", 8, 4, 2, 192, 112, 0}, {"keragami%d_walk.png", 8, 4, 2, 192, 112, 8}}},
    {27, 2, {{"meregami%d_stop.png", 6, 3, 2, 96, 80, 0}, {"meregami%d_walk.png", 16, 8, 2, 96, 80, 6}}},
    {28, 3, {{"tagami%d_stop.png", 10, 5, 2, 128, 96, 0}, {"tagami%d_walk.png", 10, 5, 2, 128, 96, 10},
             {"tagami%d_dash.png", 6, 3, 2, 128, 96, 20}}},
    {29, 1, {{"kogami%d.png", 10, 5, 2, 176, 128, 0}}},
    {30, 1, {{"kajigami%d.png", 12, 6, 2, 160, 88, 0}}},
    {31, 1, {{"angami%d.png", 16, 8, 2, 232, 168, 0}}},
    {32, 1, {{"ikagami%d.png", 10, 5, 2, 112, 120, 0}}},
    {33, 1, {{"uogami%d.png", 6, 3, 2, 112, 128, 0}}},
    {34, 1, {{"anogami%d.png", 16, 8, 2, 96, 72, 0}}},
    {35, 1, {{"gongami%d.png", 4, 2, 2, 72, 32, 0}}},
    {36, 1, {{"kabugami%d.png", 10, 5, 2, 96, 80, 0}}},
    {37, 1, {{"opagami%d.png", 16, 8, 2, 96, 64, 0}}},
    {40, 4, {{"kamagami%d_stop.png", 10, 5, 2, 192, 128, 0}, {"kamagami%d_walk.png", 12, 6, 2, 192, 128, 10},
             {"kamagami%d_dash.png", 12, 6, 2, 192, 128, 22}, {"kamagami%d_shot.png", 4, 2, 2, 192, 128, 34}}},
    {42, 2, {{"sarugami%d.png", 10, 5, 2, 128, 96, 0}, {"sarugami%d_shield.png", 10, 5, 2, 128, 96, 10}}},
    {43, 2, {{"kyogami%d.png", 12, 6, 2, 120, 104, 0}, {"kyogami%d_walk.png", 10, 5, 2, 120, 104, 12}}},
    {44, 1, {{"sasogami%d.png", 10, 5, 2, 136, 96, 0}}},
    {50, 1, {{"hanagami%d.png", 8, 8, 1, 96, 104, 0}}},
    {51, 3, {{"kaigami%d_stop.png", 8, 4, 2, 120, 120, 0}, {"kaigami%d_walk.png", 8, 4, 2, 120, 120, 8},
             {"kaigami%d_gard.png", 14, 7, 2, 120, 120, 16}}},
    {52, 2, {{"kusagami%d_gard.png", 8, 4, 2, 80, 80, 0}, {"kusagami%d_walk.png", 8, 4, 2, 80, 80, 8}}},
    {60, 1, {{"hitogami%d.png", 10, 5, 2, 88, 72, 0}}},
    {61, 4, {{"s_kamagami%d_stop.png", 4, 2, 2, 192, 128, 0}, {"s_kamagami%d_walk.png", 4, 2, 2, 192, 128, 4},
             {"s_kamagami%d_dash.png", 12, 6, 2, 192, 128, 8}, {"s_kamagami%d_shot.png", 10, 5, 2, 192, 128, 20}}},
    {62, 1, {{"s_kogami%d.png", 10, 5, 2, 176, 128, 0}}},
    {41, 1, {{"tangami%d.png", 4, 2, 2, 64, 32, 0}}},
    {41, 1, {{"tangami%d.png", 5, 5, 1, 20, 28, 0}}},
};

// Searches by kind because the numbering has gaps: up to 37 the row equals the kind, but kind 40
// is row 38 and kind 62 is row 47.
int enemy_sheet_row(int pattern) {
    if (pattern == 41) return -1;   // the child kind loads through its parents
    // The limit is the first child row, so the search covers rows 0..47 and can't return a sheet
    // that belongs to kind 41.
    for (int i = 0; i < ENEMY_SHEET_CHILD_LARGE; ++i) {
        if (enemy_sheet_table[i].pattern == pattern) return i;
    }
    // Kinds in the gaps, such as 38 and 39, end here. The result is an array index, so -1 must be
    // caught before it is used.
    return -1;
}

//  type looks frames cell  boxes  foot x1 x2 depth  box x1 y1 x2 y2  shots bullets breakable hp reset shadow
const BlockType block_type_table[BLOCK_TYPE_ROWS] = {
    {0, 5, 1, 0, 0, 1, -16, 16, 32, -16, -16, 16, 16, 1, 1, 0, 0, 0, 28, 1.4},
    {1, 0, 1, 0, 0, 1, -12, 12, 36, -16, -16, 16, 16, 0, 1, 0, 0, 0, 26, 2.0},
    {2, 0, 1, 0, 0, 1, -32, 32, 36, -32, -16, 32, 16, 0, 1, 1, 0, 0, 28, 1.2},
    {3, 0, 1, 0, 0, 1, -16, 16, 26, -16, -16, 16, 16, 1, 0, 1, 5, 0, 21, 1.2},
    {4, 0, 3, 48, 64, 1, -16, 16, 32, -16, -16, 24, 24, 1, 1, 1, 5, 5, 30, 1.0},
    {5, 0, 7, 48, 64, 1, -16, 16, 32, -16, -16, 24, 24, 1, 1, 1, 10, 10, 0, 0.0},
    {50, 0, 10, 44, 44, 1, -22, 22, 22, -22, -22, 22, 22, 1, 0, 1, 5, 5, 15, 1.7},
    {51, 0, 10, 44, 44, 1, -22, 22, 22, -22, -22, 22, 22, 1, 0, 1, 5, 5, 15, 1.7},
    {60, 0, 11, 90, 72, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
    {61, 0, 9, 75, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
    {100, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
};

// Returns a pointer into the constant table, so it stays valid for the whole run and the caller
// must not free it. A row does not promise boxes: type 100 is listed for its five looks, and 60
// and 61 for their cell strips, all with boxes 0.
const BlockType* block_type_row(int type) {
    for (const BlockType& t : block_type_table) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

// Numbers must not repeat across number and also, since the first match wins. Stage 12 differs
// from the rest: it leaves the haze as it was and sets the shelter flag.
const SecondYearStage second_year_table[SECOND_YEAR_ROWS] = {
    {1, -1, "action_map08.jpg", "eff/moya.png", "bill_top4.png", 255, 0},
    {5, -1, "action_map06.jpg", "eff/moya.png", "bill_top1.png", 255, 0},
    {7, -1, "action_map10.jpg", "eff/moya.png", "bill_top3.png", 157, 0},
    {8, -1, "action_map03.jpg", "eff/moya.png", "bill_top1.png", 0, 0},
    {9, 16, "action_map03.jpg", "eff/moya.png", "bill_top3.png", 300, 0},
    {10, -1, "action_map05.jpg", "eff/moya.png", "bill_top2.png", 896, 0},
    {11, -1, "action_map03.jpg", "eff/moya.png", "bill_top4.png", 0, 0},
    {12, -1, "action_map_s.jpg", nullptr, "shelter_wall.png", 0, 1},
    {13, -1, "action_map07.jpg", "eff/moya.png", "bill_top4.png", 113, 0},
    {14, -1, "action_map03.jpg", "eff/moya.png", "bill_top3.png", 0, 0},
    {15, -1, "action_map03.jpg", "eff/moya.png", "bill_top4.png", 215, 0},
    {117, -1, "action_map11.jpg", "eff/moya.png", "bill_top2.png", 255, 0},
    {118, -1, "action_map09.jpg", "eff/moya.png", "bill_top4.png", 0, 0},
    {119, -1, "action_map09_2.jpg", "eff/moya.png", "bill_top4.png", 128, 0},
    {120, -1, "action_map09_2.jpg", "eff/moya.png", "bill_top4_e2.png", 128, 0},
};

const SecondYearStage* second_year_row(int number) {
    for (const SecondYearStage& s : second_year_table) {
        // The second test lets two stages share a row: 9 and 16 both get action_map03.jpg,
        // bill_top3.png and a strip offset of 300.
        if (s.number == number || s.also == number) return &s;
    }
    // Reached for a stage without a row, such as 6, so callers need a path that does not rely on
    // these pictures.
    return nullptr;
}
