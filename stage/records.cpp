// Stage records: the global instances and their zeroing.
#include "stage/records.h"

#include <cstring>

Build replay_build;
Build saved_build;
int32_t saved_build_row;
int32_t replay_keep[REPLAY_KEEP];

BulletKind bullet_kind[BULLET_KINDS];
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
int font_handle[FONT_COUNT];
int color_table[COLOR_COUNT];

int chara_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
int chara_bust_graph[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS];
int vuzuriv_graph[2][8];
int boss_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_upper_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_lower_graph[BOSS_SHEETS][BOSS_CELLS];
int boss_eff_graph[4][16];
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
int block_graph[BLOCK_TYPES][BLOCK_FRAMES];

Scenario scenario;
int face_graph[SCENARIO_CHARAS][SCENARIO_FACES];
int body_graph[SCENARIO_CHARAS][SCENARIO_BODIES];
int picture_graph[SCENARIO_PICTURES];
TextMarks text_marks[2];
int32_t choice_cursor;
int32_t auto_count;
int32_t shout_count;
int32_t help_count;
int32_t log_active;

// Whole records, padding included: code scans inactive slots too.
void clear_build(Build& b) { std::memset(&b, 0, sizeof b); }
void clear_wave(Wave& w) { std::memset(&w, 0, sizeof w); }
void clear_block(Block& b) { std::memset(&b, 0, sizeof b); }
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
