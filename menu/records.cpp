#include "menu/records.h"

// ---- Result screen
int32_t result_grow;
int32_t result_delay;
int32_t result_step;
int32_t reward_flags[REWARD_FLAGS];
BonusResult bonus_result[BONUS_SLOTS];
int32_t record_flag;
int32_t tmp_rank;
int32_t refill_count;
int32_t ap_before;
int32_t rank_before;
int32_t rank_count_before;
int32_t route_snapshot[ROUTE_FLAGS];

int32_t mission_visited = 1;

// ---- Replay end and free-time results
int32_t replay_end_count;
int32_t episode_frame;
int32_t episode_reward;
int32_t episode_gallery;

// ---- Free-time lobby and schedule
int32_t lobby_screen;
int32_t lobby_ready;
int32_t lobby_place;
int32_t lobby_item;
int32_t lobby_upgrade;
int32_t lobby_upgrade_count;
int32_t lobby_gauge;
int32_t lobby_shown_affinity;
int32_t lobby_shown_bond;
int32_t lobby_affinity_dir;
int32_t lobby_bond_dir;
int32_t lobby_leaving;
int32_t lobby_bar_shift;

int32_t ft_closed[FT_CHARAS];
int32_t ft_episode_row[FT_CHARAS];
int32_t ft_episode_col[FT_CHARAS];
int32_t ft_episode_cost[FT_CHARAS];
int32_t ft_episode_gain[FT_CHARAS][FT_ANSWERS];
int32_t ft_episode_wait[FT_CHARAS][FT_ANSWERS];
int32_t ft_episode_special[FT_CHARAS];
int32_t ft_episode_time[FT_CHARAS][2];
int32_t ft_char;

// ---- Title menu and dialogs
TitleMenuState title_menu_state;
int32_t reset_menu_cursor;
int32_t reset_confirm_cursor;
int32_t carry_over_cursor;

// ---- Mode menu and menu pictures
int32_t mode_cursor;
int32_t mode_cursor_prev;
int32_t panel_fade;
int32_t version_asked;

int menu_window_graph[MENU_WINDOWS];
int menu_scene_graph[MENU_SCENE_PICTURES];
int ft_small_graph[FT_SMALL_PICTURES];
int ft_walk_graph[FT_WALK_CELLS];
int ft_arrow_graph[2][2];
int ft_gauge_graph[2];
int menu_back_graph;

// ---- Selects; the level cursor starts at 1
MissionSelectState mission_select_state;
TrainingSelectState training_select_state = {0, 1, 0, 0, 0, 0, 0};
SortieState sortie_state;

// ---- Save, save prompt, quit and settings
const SaveHint save_hint[SAVE_HINTS] = {
    {2, {"FREE TIMEでキャラと交流しながらMISSIONを進めましょう", nullptr}},
    {5, {"アオ生存ルートの糸口を探してみましょう", nullptr}},
    {3, {"FREE TIME「謎の購買→その他」から「TrAI」を購入できます", "※要VOradi所持"}},
    {10, {"特定のボスに対して相性のよい能力を持つvuvaがいます", nullptr}},
    {1, {"FREE TIMEで不思議なメナスに関する情報収集をしてみましょう", nullptr}},
    {4, {"FREE TIME「謎の購買→その他」から「くじびき」を購入できます", "※要オンライン登録"}},
    {6, {"ショットを押しっぱなしにすることで角度が固定されます", nullptr}},
    {7, {"ボムを使ってみましょう", "慣れるまではこの攻撃が来たら使うと決めておくとよいでしょう"}},
    {8, {"迎撃ショットを使ってみましょう", "アオの場合、ショット＋ブレイドキーで使用できます"}},
    {9, {"敵ドロップを一定数拾うと無敵になります（自機が緑に点滅）", "強力な近接攻撃を使うチャンスです"}},
};

SaveMenuState save_menu_state;
SavePromptState save_prompt_state;
QuitMenuState quit_menu_state;
int32_t settings_cursor;
GeneralSettingsState general_settings_state;

// ---- Equipment screen
EquipMenuState equip_menu_state;

// ---- End rolls
int32_t roll_time;
int32_t light_count;
int light_back_graph;
int light_graph;
LightParticle light_particle[LIGHT_PARTICLES];

EndingObject* actor_list[ACTOR_LIST_MAX];
int32_t actor_count;
int32_t actor_roll_count;
int32_t actor_roll_anim;
int actor_roll_graph[ACTOR_BACKGROUNDS];

// ---- Gallery, viewers and music room; list cursors start on their first row
int32_t gallery_screen = -1;
int32_t gallery_cursor;
int32_t gallery_leaving;
int32_t still_cursor = 1;
int32_t still_loaded;
int32_t still_full;
int still_graph[STILLS + 1];

int32_t episode_cursor = 1;
int32_t episode_level;
int32_t episode_item[EPISODE_ITEMS][2];
const char* episode_title_list[EPISODE_ITEMS];
int32_t episode_count;
int32_t episode_list_cursor = 1;
int32_t ss_cursor = 1;
int32_t ss_set, ss_number;
int32_t ss_started;

int32_t music_cursor = 1;
int32_t music_room_open;

// ---- Shops and presents
int32_t shop_tab;
int32_t shop_tab_prev;
int32_t preview_timer;
int32_t music_shop_cursor = 1;
int32_t music_shop_cursor_prev;
int32_t last_present[PRESENT_CHARAS][2] = {
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
};
int32_t present_shop_cursor = 1;
int32_t present_shop_cursor_prev;
int32_t give_cursor = 1;
int32_t give_cursor_prev;
int32_t special_shop_cursor = 1;
int32_t special_shop_cursor_prev;
int32_t lottery_used;

// ---- Mission tables
const uint8_t bonus_table[MISSION_STAGES][MISSION_ROUTES][BONUS_SLOTS] = {
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 0
    {{1,2,7,3}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 1
    {{1,2,4,8}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 2
    {{1,2,9,6}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 3
    {{1,7,11,3}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 4
    {{15,2,13,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 5
    {{1,2,15,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 6
    {{1,2,14,5}, {0,0,0,0}, {0,0,0,0}, {1,2,20,22}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 7
    {{0,0,0,0}, {1,2,16,17}, {1,18,3,17}, {4,7,24,17}, {0,0,0,0}, {1,2,9,21}, {0,0,0,0}, {0,0,0,0}},  // 8
    {{0,0,0,0}, {4,15,19,17}, {2,11,19,17}, {1,10,23,17}, {0,0,0,0}, {1,8,25,17}, {0,0,0,0}, {0,0,0,0}},  // 9
    {{0,0,0,0}, {18,10,19,17}, {18,9,19,17}, {7,24,19,17}, {4,11,20,27}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 10
    {{0,0,0,0}, {1,15,19,17}, {1,15,19,17}, {1,15,18,17}, {0,0,0,0}, {2,4,9,26}, {0,0,0,0}, {0,0,0,0}},  // 11
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {1,18,26,27}, {0,0,0,0}, {13,22,29,30}, {0,0,0,0}, {0,0,0,0}},  // 12
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {31,32,19,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 13
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {8,11,19,17}, {10,18,20,36}, {1,9,33,17}, {0,0,0,0}, {0,0,0,0}},  // 14
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {37,24,38,17}, {7,10,39,17}, {1,35,18,19}, {0,0,0,0}, {0,0,0,0}},  // 15
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {34,22,19,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 16
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {33,10,22,17}, {1,15,18,17}, {9,27,37,17}, {0,0,0,0}, {0,0,0,0}},  // 17
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {36,27,32,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 18
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {1,26,30,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 19
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {32,22,19,17}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 20
    {{0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {1,33,15,4}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}, {0,0,0,0}},  // 21
};

const uint8_t bonus_alias[MISSION_STAGES][MISSION_ROUTES][2] = {
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 0
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 1
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 2
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 3
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 4
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 5
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 6
    {{0,0}, {0,0}, {0,0}, {7,3}, {7,3}, {7,3}, {7,3}, {0,0}},  // 7
    {{0,0}, {0,0}, {0,0}, {0,0}, {9,3}, {0,0}, {0,0}, {0,0}},  // 8
    {{0,0}, {0,0}, {0,0}, {9,3}, {10,3}, {0,0}, {0,0}, {0,0}},  // 9
    {{0,0}, {0,0}, {0,0}, {10,3}, {0,0}, {10,3}, {0,0}, {0,0}},  // 10
    {{0,0}, {0,0}, {0,0}, {11,3}, {11,3}, {0,0}, {0,0}, {0,0}},  // 11
    {{0,0}, {0,0}, {0,0}, {12,3}, {12,3}, {0,0}, {0,0}, {0,0}},  // 12
    {{0,0}, {0,0}, {0,0}, {13,3}, {13,3}, {13,3}, {0,0}, {0,0}},  // 13
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 14
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 15
    {{0,0}, {0,0}, {0,0}, {16,3}, {16,3}, {16,3}, {0,0}, {0,0}},  // 16
    {{0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}},  // 17
    {{0,0}, {0,0}, {0,0}, {18,3}, {18,3}, {18,3}, {0,0}, {0,0}},  // 18
    {{0,0}, {0,0}, {0,0}, {19,3}, {19,3}, {19,3}, {0,0}, {0,0}},  // 19
    {{0,0}, {0,0}, {0,0}, {20,3}, {20,3}, {20,3}, {0,0}, {0,0}},  // 20
    {{0,0}, {0,0}, {0,0}, {21,3}, {21,3}, {21,3}, {0,0}, {0,0}},  // 21
};

const char* const bonus_text[BONUS_KINDS] = {
    "なし",  // 0
    "ボムを使用しない",  // 1
    "体力3/4以上",  // 2
    "体力満タン",  // 3
    "被弾数10回以下",  // 4
    "被弾数5回以下",  // 5
    "被弾数0",  // 6
    "最大グレイズ数20以上",  // 7
    "最大グレイズ数50以上",  // 8
    "ショットを使用しない",  // 9
    "ブレイドを使用しない",  // 10
    "堅メナスを全て迅速以上で倒す",  // 11
    "堅メナスを全て神速で倒す",  // 12
    "ボス中、雑魚メナスを10体倒す",  // 13
    "不思議なメナスと遭遇し殺さず逃がす",  // 14
    "装備ウェポンを装備しない",  // 15
    "ドエムスーツを装備",  // 16
    "Ex1～3を同時に達成",  // 17
    "一時ウェポンを装備しない",  // 18
    "？？？",  // 19
    "マテリアル回収率90％以上",  // 20
    "マテリアル回収率50％以下",  // 21
    "光弾迎撃数200以上",  // 22
    "ショット命中率70％以上",  // 23
    "テンションアップ状態でフィニッシュ",  // 24
    "光弾迎撃数10未満",  // 25
    "大ダメージ0回",  // 26
    "ボスにブレイド怯み4回以上",  // 27
    "ボスを怯ませない",  // 28
    "被弾数20回以下",  // 29
    "ボス中、パートナーメナス倒す",  // 30
    "マテリアルバリア2回以上",  // 31
    "vuvaを使用する",  // 32
    "vuvaを使用しない",  // 33
    "VOradiを使用する",  // 34
    "DLvuvaを使用する",  // 35
    "体力半分以上",  // 36
    "最大グレイズ数100以上",  // 37
    "マテリアルバリア状態でフィニッシュ",  // 38
    "ボスを攻撃せずに耐えきる",  // 39
};
