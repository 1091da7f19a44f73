/*
 * Defines the storage that the menu screens share, from cursors, counters, picture handles and
 * state structs to the constant tables. There are no functions here; other code reads and writes
 * these globals, as presents.cpp does with its two list cursors and the latest gifts, which it
 * keeps here between frames. The tables are linked by number. A stage and route pick a cell in the
 * mission tables, whose numbers lead to bonus texts, and a course row leads through its unlock
 * entries to a row of reward_message. Renumbering one table therefore means changing those that
 * point into it.
 */
#include "menu/records.h"

// ---- Result screen
int32_t result_grow;
// Like the other globals without an initialiser, this is 0 before any code runs. Nothing sets it
// back by itself: a later visit to the screen finds the last value unless the code that opens the
// screen resets it.
int32_t result_delay;
int32_t result_step;
// Shares the bound REWARD_FLAGS with reward_message, so one reward number indexes both arrays. The
// last member of each unlock entry in course_award is such a number: 201 goes with still 1 and 343
// with UNLOCK_CHARA 5. A new reward number has to stay below the bound, or both accesses run past
// the end.
int32_t reward_flags[REWARD_FLAGS];
// Has the same bound as the innermost dimension of bonus_table, so slot i here and slot i of a
// bonus_table cell have the same range.
BonusResult bonus_result[BONUS_SLOTS];
int32_t record_flag;
int32_t tmp_rank;
int32_t refill_count;
int32_t ap_before;
int32_t rank_before;
int32_t rank_count_before;
// Sized by ROUTE_FLAGS, not by the MISSION_ROUTES of the tables below. An index that is valid for
// a mission table is not valid here unless it is also below ROUTE_FLAGS.
int32_t route_snapshot[ROUTE_FLAGS];

// Starts at 1, unlike the zeroed counters around it, so a test for non-zero succeeds from the
// start of the program.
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
// Starts at -1 instead of the 0 that static storage would give. Every element has to be written
// out, because an element left out of the braces becomes 0, not -1.
int lobby_online_graph[3] = {-1, -1, -1};
// Nine values for LOBBY_PLACES. If the constant grows without another -1 here, the file still
// compiles and the new entry starts at 0; if it shrinks, the surplus value is a compile error.
int lobby_place_graph[LOBBY_PLACES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
int lobby_luck_graph = -1;
// The same rule as for the place pictures: the seven values have to keep pace with
// LOBBY_HP_FRAMES, or the added frames start at 0.
int lobby_hp_graph[LOBBY_HP_FRAMES] = {-1, -1, -1, -1, -1, -1, -1};

// This and the ft_episode arrays below are parallel: index c is the same character in all of them.
// Resetting or replacing one character's episode means writing its entry in each array, since
// nothing ties them together.
int32_t ft_closed[FT_CHARAS];
int32_t ft_episode_row[FT_CHARAS];
int32_t ft_episode_col[FT_CHARAS];
int32_t ft_episode_cost[FT_CHARAS];
// The first index is the character and the second the answer, as in ft_episode_wait below, so one
// pair of indexes reads both values for an answer.
int32_t ft_episode_gain[FT_CHARAS][FT_ANSWERS];
int32_t ft_episode_wait[FT_CHARAS][FT_ANSWERS];
int32_t ft_episode_special[FT_CHARAS];
// Two values per character, unlike the arrays above with one value per character or per answer.
// The second index is 0 or 1 and must not be taken from an answer number.
int32_t ft_episode_time[FT_CHARAS][2];
// The starting value 0 is also a valid index into the FT_CHARAS arrays, so by itself it cannot
// tell "no character chosen" from the first character.
int32_t ft_char;

// ---- Title menu and dialogs
TitleMenuState title_menu_state;
int32_t reset_menu_cursor;
// Separate from reset_menu_cursor, so moving through the confirmation leaves the row of the menu
// behind it as it was.
int32_t reset_confirm_cursor;
int32_t carry_over_cursor;

// ---- Mode menu and menu pictures
int32_t mode_cursor;
// Both cursors of this pair start at 0, so a first comparison finds no movement. The shop pairs
// further down start at 1 and 0 and therefore differ at first.
int32_t mode_cursor_prev;
int32_t panel_fade;
int32_t version_asked;

// These handles start at 0, not at -1 like the lobby pictures above, so a test for -1 does not
// detect a picture that has yet to be loaded. give_present draws entry 1 as the window behind its
// list.
int menu_window_graph[MENU_WINDOWS];
int menu_scene_graph[MENU_SCENE_PICTURES];
int ft_small_graph[FT_SMALL_PICTURES];
int ft_walk_graph[FT_WALK_CELLS];
int ft_arrow_graph[2][2];
int ft_gauge_graph[2];
int menu_back_graph;

// ---- Selects; the level cursor starts at 1
MissionSelectState mission_select_state;
// The values go to the members in declaration order, and the 1 belongs to the second member.
// Putting a new member in front of it in TrainingSelectState would silently move the 1 to a
// different one, so this line has to change with the struct.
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

// Without an initialiser the struct starts zeroed apart from any defaults its type gives. It also
// outlives the screen, so a reopened menu finds the old members unless they are reset.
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
// A fixed pool: all LIGHT_PARTICLES objects exist for the whole run and nothing is allocated. A
// slot that is used again still holds its former contents, so every member that matters has to be
// written when a particle starts.
LightParticle light_particle[LIGHT_PARTICLES];

// Holds pointers, not objects: defining the array creates no EndingObject, and each entry is null
// at first. A listed object has to stay alive while its pointer is here, and an index has to be
// checked against ACTOR_LIST_MAX before an entry is added.
EndingObject* actor_list[ACTOR_LIST_MAX];
// Starts at 0 to match the empty list. Lowering it does not clear the pointers in actor_list, so
// entries past the count can still hold old addresses.
int32_t actor_count;
int32_t actor_roll_count;
int32_t actor_roll_anim;
int actor_roll_graph[ACTOR_BACKGROUNDS];

// ---- Gallery, viewers and music room; list cursors start on their first row
int32_t gallery_screen = -1;
// Starts at 0, while the list cursors below start at 1. Code that converts a cursor into a row
// cannot use the same offset for both kinds.
int32_t gallery_cursor;
int32_t gallery_leaving;
// Still numbers begin at 1, as in still_title, so the starting value already stands on the first
// picture.
int32_t still_cursor = 1;
int32_t still_loaded;
int32_t still_full;
// One element more than there are stills, so a still number from 1 to STILLS is used as the index
// without subtracting 1. A loop over the pictures has to include STILLS itself.
int still_graph[STILLS + 1];

int32_t episode_cursor = 1;
int32_t episode_level;
// Has the same bound as episode_title_list, so row i of both arrays can describe one list entry.
// Sorting or removing a row means moving it in both.
int32_t episode_item[EPISODE_ITEMS][2];
// Stores the addresses of the titles and not the characters. A title put here has to outlive the
// list, which a string literal does and a local buffer does not.
const char* episode_title_list[EPISODE_ITEMS];
// The two arrays above keep their full size, so their bound says nothing about how many rows are
// in use. This starts at 0, matching a list that has not been built yet.
int32_t episode_count;
// Separate from episode_cursor, so each can keep its own position, and both start at 1.
int32_t episode_list_cursor = 1;
int32_t ss_cursor = 1;
// Two separate variables in one declaration; both start at 0, in contrast to the cursor above,
// which starts at 1.
int32_t ss_set, ss_number;
int32_t ss_started;

// A row number and not a title number. The titles have gaps, so the two part ways once a list
// leaves out untitled numbers: row 31 of such a list would be title 32, since 31 has no title.
int32_t music_cursor = 1;
int32_t music_room_open;

// ---- Shops and presents
int32_t shop_tab;
// Starts equal to shop_tab, so a comparison of the two reports no change of tab until one of them
// is written.
int32_t shop_tab_prev;
int32_t preview_timer;
// Starts on row 1 and is kept apart from music_cursor, so the shop and the music room each
// remember their own position.
int32_t music_shop_cursor = 1;
// Starts at 0, which is not a row, so comparing it with the cursor's starting value finds a
// difference at first.
int32_t music_shop_cursor_prev;
// Row c holds the last two gifts to character c, the latest first; give_present shifts them on
// each gift. -1 matches none of the kinds 1..9, so a fresh row blocks nothing, and it is also what
// give_present hands out as the previous gift when there was none. Two gifts of kind 4 turn {-1,
// -1} into {4, -1} and then {4, 4}, which refuses a third. The seven rows have to match
// PRESENT_CHARAS, because rows left out would start at 0.
int32_t last_present[PRESENT_CHARAS][2] = {
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
};
// present_shop works on this variable directly, so the position survives leaving and reopening the
// shop. It sets a value outside 1..10 back to 1 before use.
int32_t present_shop_cursor = 1;
// The 0 is not a row, so the first call of present_shop finds it different from the cursor and
// requests sound 49 even if the player has not moved. After that the two are equal until the
// cursor steps.
int32_t present_shop_cursor_prev;
// give_present has its own cursor because its list has the same ten rows as the shop's; with a
// shared variable, moving in one screen would move the other.
int32_t give_cursor = 1;
// As in the present shop, the starting 0 makes the first give_present call request the cursor
// sound.
int32_t give_cursor_prev;
// A third cursor of its own, starting on row 1 like those of the music and present shops.
int32_t special_shop_cursor = 1;
// Starts at 0, like the previous values of the other shop cursors, so the pair is unequal at
// first.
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

// Names the stage and route whose bonus_table cell a mission uses when its own cell is zero.
// bonus_table[8][4] is all 0, but the pair here is {9, 3}, which leads to {1, 10, 23, 17};
// mission_title has the same title in both places. A cell that holds the data itself may point to
// itself, as [9][3] does. Every target is such a cell, so one step is enough and there are no
// chains to follow. {0, 0} names no other cell.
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

// Indexed by the numbers in the bonus_table cells: {1, 2, 7, 3} for stage 1 gives no bombs, health
// of at least 3/4, a graze count of at least 20 and full health. Inserting a text in the middle
// would shift the meaning of every later number, so new kinds belong at the end, with BONUS_KINDS
// raised to match. Entry 17 asks for Ex1 to Ex3 at the same time; in bonus_table it stands only in
// the last slot, behind the three it refers to.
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

// ---- Mission select tables
const RouteRow route_table[MISSION_ROUTES] = {
    {0, 7, 1}, {7, 4, 1}, {7, 4, 1}, {6, 16, 2}, {6, 16, 2}, {6, 16, 2}, {6, 16, 2}, {8, 14, 2},
};

// The values go to the members by position, with two lists of eight at the end that run in
// parallel. In the first layout only the first three entries of each list are filled: 88 goes with
// 36, 44 with 260 and 136 with 260. The other two layouts share the factor 0.65 and the whole
// first list, and differ in the leading number and the second list. A change to the shared values
// therefore has to be made in both rows.
const MapLayout map_layout[MAP_LAYOUTS] = {
    {32, 1.0, {88, 44, 136, 0, 0, 0, 0, 0}, {36, 260, 260, 0, 0, 0, 0, 0}},
    {20, 0.65, {32, 16, 52, 90, 126, 160, 0, 0}, {20, 160, 160, 140, 140, 140, 140, 180}},
    {18, 0.65, {32, 16, 52, 90, 126, 160, 0, 0}, {30, 156, 156, 138, 138, 138, 138, 174}},
};

// Indexed by stage and then route; nullptr marks a pair without a mission. Route 0 covers stages 1
// to 7, routes 1 and 2 stages 8 to 11, and routes 3 to 5 stages 7 to 21, so a loop over all cells
// meets many nulls and has to test for them. Row 0 is empty because stages count from 1. The text
// does not show whether two routes share their bonuses: y=3(A), y=3(B) and y=3(R) differ, yet
// bonus_alias sends all three to {21, 3}.
const char* const mission_title[MISSION_STAGES][MISSION_ROUTES] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 0
    {"脅威", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 1
    {"進化", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 2
    {"ブレイドで肉を焼くな！", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 3
    {"殺す理由", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 4
    {"ゴミ掃除", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 5
    {"カーリー・プディング", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 6
    {"ミナヅリ終わりの始まり", nullptr, nullptr, "アーリー・ライズ", "アーリー・ライズ", "アーリー・ライズ", nullptr, nullptr},  // 7
    {nullptr, "同じ色の", "後悔", "ディザスター", "隊長会議", "失踪", nullptr, nullptr},  // 8
    {nullptr, "嘘", "義務", "隊長会議", "絶体絶命", "秘めたる強者", nullptr, nullptr},  // 9
    {nullptr, "ルメカの意思", "異端", "絶体絶命", "アースだった", "絶体絶命", nullptr, nullptr},  // 10
    {nullptr, "アイ", "終焉", "邂逅(F)", "邂逅(F)", "邂逅(W)", nullptr, nullptr},  // 11
    {nullptr, nullptr, nullptr, "権利の行使", "権利の行使", "コトリ", nullptr, nullptr},  // 12
    {nullptr, nullptr, nullptr, "開幕", "開幕", "開幕", nullptr, nullptr},  // 13
    {nullptr, nullptr, nullptr, "少しの差", "本当のこと", "個の破壊", nullptr, nullptr},  // 14
    {nullptr, nullptr, nullptr, "勇気", "想像を絶する", "信じる！", nullptr, nullptr},  // 15
    {nullptr, nullptr, nullptr, "ハイ・ライズ", "ハイ・ライズ", "ハイ・ライズ", nullptr, nullptr},  // 16
    {nullptr, nullptr, nullptr, "真向不可", "反撃不可", "接近不可", nullptr, nullptr},  // 17
    {nullptr, nullptr, nullptr, "爆戦決着", "爆戦決着", "爆戦決着", nullptr, nullptr},  // 18
    {nullptr, nullptr, nullptr, "ラスト・ライズ", "ラスト・ライズ", "ラスト・ライズ", nullptr, nullptr},  // 19
    {nullptr, nullptr, nullptr, "黄昏", "黄昏", "黄昏", nullptr, nullptr},  // 20
    {nullptr, nullptr, nullptr, "y=3(A)", "y=3(B)", "y=3(R)", nullptr, nullptr},  // 21
};

// Read with the same stage and route as mission_title. Two cells are filled, [7][0] and [9][1],
// each with the ordinary title plus EX, and all others are null. A null here does not mean that
// the mission is missing, just that it has no EX title.
const char* const mission_title_ex[MISSION_STAGES][MISSION_ROUTES] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 0
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 1
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 2
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 3
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 4
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 5
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 6
    {"ミナヅリ終わりの始まりEX", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 7
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 8
    {nullptr, "嘘EX", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 9
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 10
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 11
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 12
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 13
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 14
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 15
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 16
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 17
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 18
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 19
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 20
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},  // 21
};

// Each cell is a list of up to SORTIE_LIST numbers, filled from the front in ascending order and
// padded with 0. [20][3] is {1, 3, 4, 0, 0, 0}, so a reader can stop at the first 0, and a new
// number has to go before the padding. Unlike bonus_table, this table repeats the list for routes
// that share a mission: [16][3], [16][4] and [16][5] each hold {1, 2, 3, 4}. A change to such a
// mission has to be made in each copy.
const uint8_t sortie_table[MISSION_STAGES][MISSION_ROUTES][SORTIE_LIST] = {
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 0
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 1
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 2
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 3
    {{1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 4
    {{1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 5
    {{1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 6
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,2,3,4,0,0}, {1,2,3,4,0,0}, {1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 7
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {3,0,0,0,0,0}, {2,0,0,0,0,0}, {1,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 8
    {{0,0,0,0,0,0}, {1,0,0,0,0,0}, {1,0,0,0,0,0}, {1,0,0,0,0,0}, {1,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 9
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,0,0,0,0,0}, {0,0,0,0,0,0}, {1,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 10
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,0,0,0,0,0}, {1,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 11
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 12
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {3,4,0,0,0,0}, {3,4,0,0,0,0}, {3,4,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 13
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {3,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 14
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 15
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,2,3,4,0,0}, {1,2,3,4,0,0}, {1,2,3,4,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 16
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 17
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 18
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 19
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,3,4,0,0,0}, {1,3,4,0,0,0}, {1,3,4,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 20
    {{0,0,0,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}, {1,3,4,0,0,0}, {1,3,4,0,0,0}, {1,3,4,0,0,0}, {0,0,0,0,0,0}, {0,0,0,0,0,0}},  // 21
};

// ---- Result awards
const int16_t story_stage_ap[MISSION_STAGES][STORY_ROUTES] = {
    {0, 0, 0, 0, 0, 0},  // 0
    {25, 0, 0, 0, 0, 0},  // 1
    {30, 0, 0, 0, 0, 0},  // 2
    {35, 0, 0, 0, 0, 0},  // 3
    {45, 0, 0, 0, 0, 0},  // 4
    {50, 0, 0, 0, 0, 0},  // 5
    {60, 0, 0, 0, 0, 0},  // 6
    {70, 0, 0, 70, 70, 70},  // 7
    {0, 80, 80, 80, 80, 80},  // 8
    {0, 90, 90, 90, 90, 90},  // 9
    {0, 100, 100, 100, 100, 100},  // 10
    {0, 110, 110, 110, 110, 110},  // 11
    {0, 0, 0, 120, 120, 120},  // 12
    {0, 0, 0, 130, 130, 130},  // 13
    {0, 0, 0, 140, 140, 140},  // 14
    {0, 0, 0, 150, 150, 150},  // 15
    {0, 0, 0, 160, 160, 160},  // 16
    {0, 0, 0, 170, 170, 170},  // 17
    {0, 0, 0, 180, 180, 180},  // 18
    {0, 0, 0, 190, 190, 190},  // 19
    {0, 0, 0, 200, 200, 200},  // 20
    {0, 0, 0, 400, 400, 400},  // 21
};

// Numbers of training courses, with 0 for none. Stage 8 has 5, 2 and 10, which are KU, AN and LU
// in course_name. There are three columns here against the six of story_stage_ap, so a route
// number cannot be used directly as the second index. Some courses appear more than once, such as
// 2 at stages 8 and 9 and 15 at stages 9 and 10, so a course named here may already have been
// unlocked by an earlier stage.
const uint8_t story_course_unlock[MISSION_STAGES][3] = {
    {0, 0, 0},  // 0
    {0, 0, 0},  // 1
    {0, 0, 0},  // 2
    {0, 0, 0},  // 3
    {0, 0, 0},  // 4
    {0, 0, 0},  // 5
    {0, 0, 0},  // 6
    {0, 0, 0},  // 7
    {5, 2, 10},  // 8
    {2, 15, 0},  // 9
    {15, 1, 15},  // 10
    {7, 0, 9},  // 11
    {0, 0, 8},  // 12
    {0, 0, 0},  // 13
    {12, 0, 11},  // 14
    {0, 4, 0},  // 15
    {0, 0, 0},  // 16
    {0, 0, 0},  // 17
    {0, 0, 0},  // 18
    {0, 0, 0},  // 19
    {0, 0, 0},  // 20
    {0, 0, 0},  // 21
};

// Rows: T0 training category 1, T1 training category 2, H0 and H1 the same in hard training.
const CourseAward course_award[AWARD_TABLES][COURSE_ROWS] = {
    {  // T0
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 0
        {60, {{UNLOCK_BOMB_UP, 3, 5, 101}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 1, 1, 201}, -1},  // 1
        {70, {{UNLOCK_BOMB_UP, 3, 5, 101}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 2, 1, 202}, -1},  // 2
        {80, {{UNLOCK_ITEM_LEVEL, 3, 1, 103}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 3, 1, 203}, -1},  // 3
        {90, {{UNLOCK_BOMB_UP, 3, 5, 101}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 4, 1, 204}, -1},  // 4
        {100, {{UNLOCK_BOMB_UP, 3, 5, 101}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 5, 1, 205}, 3},  // 5
        {110, {{UNLOCK_ITEM_LEVEL, 4, 1, 106}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 6, 1, 206}, 4},  // 6
        {130, {{UNLOCK_ITEM_FLAG, 9, 1, 107}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 7, 1, 207}, -1},  // 7
        {140, {{UNLOCK_BOMB_UP, 3, 5, 101}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 8, 1, 208}, 6},  // 8
        {160, {{UNLOCK_ITEM_FLAG, 19, 1, 109}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 9, 1, 209}, -1},  // 9
        {180, {{UNLOCK_BOMB_SET, 3, 50, 102}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 10, 1, 210}, -1},  // 10
        {200, {{UNLOCK_ITEM_LEVEL, 6, 1, 111}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 11, 1, 211}, -1},  // 11
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 12
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 13
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 14
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 15
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 16
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 17
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 18
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 19
    },
    {  // T1
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 0
        {100, {{UNLOCK_MUSIC, 51, 1, 71}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 34, 1, 234}, -1},  // 1
        {100, {{UNLOCK_MUSIC, 52, 1, 72}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 28, 1, 228}, -1},  // 2
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 3
        {100, {{UNLOCK_MUSIC, 54, 1, 74}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_ITEM_LEVEL, 15, 1, 154}, -1},  // 4
        {100, {{UNLOCK_MUSIC, 55, 1, 75}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 26, 1, 226}, -1},  // 5
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 6
        {100, {{UNLOCK_MUSIC, 57, 1, 77}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 33, 1, 233}, -1},  // 7
        {100, {{UNLOCK_MUSIC, 58, 1, 78}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 37, 1, 237}, -1},  // 8
        {100, {{UNLOCK_MUSIC, 59, 1, 79}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 36, 1, 236}, -1},  // 9
        {100, {{UNLOCK_MUSIC, 60, 1, 80}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 29, 1, 229}, -1},  // 10
        {100, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 43, 1, 243}, -1},  // 11
        {100, {{UNLOCK_MUSIC, 62, 1, 82}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 38, 1, 238}, -1},  // 12
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 13
        {100, {{UNLOCK_MUSIC, 64, 1, 84}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 25, 1, 225}, -1},  // 14
        {100, {{UNLOCK_MUSIC, 65, 1, 85}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 32, 1, 232}, -1},  // 15
        {100, {{UNLOCK_MUSIC, 66, 1, 86}, {UNLOCK_CHARA, 5, 1, 343}}, {UNLOCK_STILL, 41, 1, 241}, -1},  // 16
        {100, {{UNLOCK_MUSIC, 67, 1, 87}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 40, 1, 240}, -1},  // 17
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 18
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 19
    },
    {  // H0
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 0
        {180, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 13, 1, 213}, -1},  // 1
        {190, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 14, 1, 214}, -1},  // 2
        {200, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 15, 1, 215}, -1},  // 3
        {210, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 16, 1, 216}, -1},  // 4
        {220, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 17, 1, 217}, -1},  // 5
        {230, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 18, 1, 218}, -1},  // 6
        {240, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 19, 1, 219}, -1},  // 7
        {250, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 20, 1, 220}, -1},  // 8
        {260, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 21, 1, 221}, -1},  // 9
        {280, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 22, 1, 222}, -1},  // 10
        {300, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 23, 1, 223}, -1},  // 11
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 12
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 13
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 14
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 15
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 16
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 17
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 18
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 19
    },
    {  // H1
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 0
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 1
        {100, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 39, 1, 239}, -1},  // 2
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 3
        {100, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 42, 1, 242}, -1},  // 4
        {100, {{UNLOCK_ITEM_LEVEL, 3, 2, 151}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 27, 1, 227}, -1},  // 5
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 6
        {100, {{UNLOCK_ITEM_FLAG_UP, 20, 2, 153}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 35, 1, 235}, -1},  // 7
        {100, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 44, 1, 244}, -1},  // 8
        {100, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_ITEM_FLAG, 27, 1, 155}, -1},  // 9
        {100, {{UNLOCK_ITEM_FLAG_UP, 5, 2, 152}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 31, 1, 231}, -1},  // 10
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 11
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 12
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 13
        {100, {{UNLOCK_ITEM_LEVEL, 10, 1, 150}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_STILL, 30, 1, 230}, -1},  // 14
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 15
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 16
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 17
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 18
        {0, {{UNLOCK_NONE, 0, 0, 0}, {UNLOCK_NONE, 0, 0, 0}}, {UNLOCK_NONE, 0, 0, 0}, -1},  // 19
    },
};

// Uses the same row numbers as course_award, and the names go with training category 2. Reward
// numbers are built on the row: SU is row 1, so message 21 announces it in normal training and 41
// in hard training. In table T1 the music follows the row as well: row 1 unlocks title 51,
// "amethyst smile", with message 71, and row 7, FL, unlocks title 57 with message 77. Moving a
// name to another row breaks these links.
const char* const course_name[COURSE_ROWS] = {
    "", "SU", "AN", "", "CA", "KU", "", "FL", "KO", "WI", "LU", "EV", "KI", "", "KE", "JE", "", "", "", "",
};

// Indexed by the still number, which is the second member of an UNLOCK_STILL entry; the matching
// reward number is 200 more. H0 row 1 has {UNLOCK_STILL, 13, 1, 213}, so it gives title 13 here
// and message 213. T0 row n gives still n and H0 row n gives still n + 12, for rows 1 to 11. No
// course gives stills 12 and 24, and no still comes from two courses. The messages spell the
// titles out in their own literals, so changing a text here leaves the message as it was.
const char* const still_title[45] = {
    "",
    "タイトル（無印）",  // 1
    "異形",  // 2
    "束の間の休息",  // 3
    "正座",  // 4
    "ゴキブリくん",  // 5
    "一緒に訓練",  // 6
    "麦わら隊長",  // 7
    "タヌキ寝入りの代償",  // 8
    "激動",  // 9
    "どうしてこうなった",  // 10
    "タイトル＋",  // 11
    "公約",  // 12
    "ドール",  // 13
    "エンブレイス",  // 14
    "身体検査",  // 15
    "安定の破壊者",  // 16
    "絶体絶命",  // 17
    "時間流の破壊",  // 18
    "再会",  // 19
    "屈服",  // 20
    "信頼",  // 21
    "抵抗",  // 22
    "犬とヌコ",  // 23
    "感謝の粗品",  // 24
    "タイトルER",  // 25
    "主人公交代",  // 26
    "変化",  // 27
    "凶刃",  // 28
    "死守死線",  // 29
    "お見舞いリエル",  // 30
    "うっかりリエル",  // 31
    "隊長命令☆無敵",  // 32
    "犬の腹まくら",  // 33
    "素顔",  // 34
    "女子、力",  // 35
    "ヱノ",  // 36
    "タイトルHR",  // 37
    "勝機の破壊",  // 38
    "勇気と覚悟",  // 39
    "必然の敗北",  // 40
    "お待たせ！",  // 41
    "廃墟での告白",  // 42
    "偽善ソード",  // 43
    "vuvaちゃん",  // 44
};

// Unlisted numbers have no lines; 101 takes the two bomb levels as its numbers.
const RewardMessage reward_message[REWARD_FLAGS] = {
    {{nullptr, nullptr, nullptr}, 3},  // 0
    {{"サブウェポン「簡易回復キット」を入手した", nullptr, nullptr}, 3},  // 1
    {{"サブウェポン「パワースーツ」を入手した", nullptr, nullptr}, 3},  // 2
    {{"サブウェポン「ニーソ」を入手した", nullptr, nullptr}, 3},  // 3
    {{nullptr, nullptr, nullptr}, 3},  // 4
    {{nullptr, nullptr, nullptr}, 3},  // 5
    {{nullptr, nullptr, nullptr}, 3},  // 6
    {{nullptr, nullptr, nullptr}, 3},  // 7
    {{nullptr, nullptr, nullptr}, 3},  // 8
    {{nullptr, nullptr, nullptr}, 3},  // 9
    {{nullptr, nullptr, nullptr}, 3},  // 10
    {{"メニュー「HARD TRAINING」が解放された", nullptr, nullptr}, 2},  // 11
    {{"ショートストーリー「アイA」を入手した", nullptr, nullptr}, 3},  // 12
    {{"ショートストーリー「終焉A」を入手した", nullptr, nullptr}, 3},  // 13
    {{"トレーニング「カテゴリ２」が解放された", nullptr, nullptr}, 3},  // 14
    {{nullptr, nullptr, nullptr}, 3},  // 15
    {{nullptr, nullptr, nullptr}, 3},  // 16
    {{nullptr, nullptr, nullptr}, 3},  // 17
    {{nullptr, nullptr, nullptr}, 3},  // 18
    {{nullptr, nullptr, nullptr}, 3},  // 19
    {{nullptr, nullptr, nullptr}, 3},  // 20
    {{"トレーニングカテゴリ２「SU」が解放された", nullptr, nullptr}, 3},  // 21
    {{"トレーニングカテゴリ２「AN」が解放された", nullptr, nullptr}, 3},  // 22
    {{nullptr, nullptr, nullptr}, 3},  // 23
    {{"トレーニングカテゴリ２「CA」が解放された", nullptr, nullptr}, 3},  // 24
    {{"トレーニングカテゴリ２「KU」が解放された", nullptr, nullptr}, 3},  // 25
    {{nullptr, nullptr, nullptr}, 3},  // 26
    {{"トレーニングカテゴリ２「FL」が解放された", nullptr, nullptr}, 3},  // 27
    {{"トレーニングカテゴリ２「KO」が解放された", nullptr, nullptr}, 3},  // 28
    {{"トレーニングカテゴリ２「WI」が解放された", nullptr, nullptr}, 3},  // 29
    {{"トレーニングカテゴリ２「LU」が解放された", nullptr, nullptr}, 3},  // 30
    {{"トレーニングカテゴリ２「EV」が解放された", nullptr, nullptr}, 3},  // 31
    {{"トレーニングカテゴリ２「KI」が解放された", nullptr, nullptr}, 3},  // 32
    {{nullptr, nullptr, nullptr}, 3},  // 33
    {{"トレーニングカテゴリ２「KE」が解放された", nullptr, nullptr}, 3},  // 34
    {{"トレーニングカテゴリ２「JE」が解放された", nullptr, nullptr}, 3},  // 35
    {{nullptr, nullptr, nullptr}, 3},  // 36
    {{nullptr, nullptr, nullptr}, 3},  // 37
    {{nullptr, nullptr, nullptr}, 3},  // 38
    {{nullptr, nullptr, nullptr}, 3},  // 39
    {{nullptr, nullptr, nullptr}, 3},  // 40
    {{"ハードトレーニングカテゴリ２「SU」が解放された", nullptr, nullptr}, 3},  // 41
    {{"ハードトレーニングカテゴリ２「AN」が解放された", nullptr, nullptr}, 3},  // 42
    {{nullptr, nullptr, nullptr}, 3},  // 43
    {{"ハードトレーニングカテゴリ２「CA」が解放された", nullptr, nullptr}, 3},  // 44
    {{"ハードトレーニングカテゴリ２「KU」が解放された", nullptr, nullptr}, 3},  // 45
    {{nullptr, nullptr, nullptr}, 3},  // 46
    {{"ハードトレーニングカテゴリ２「FL」が解放された", nullptr, nullptr}, 3},  // 47
    {{"ハードトレーニングカテゴリ２「KO」が解放された", nullptr, nullptr}, 3},  // 48
    {{"ハードトレーニングカテゴリ２「WI」が解放された", nullptr, nullptr}, 3},  // 49
    {{"ハードトレーニングカテゴリ２「LU」が解放された", nullptr, nullptr}, 3},  // 50
    {{"ハードトレーニングカテゴリ２「EV」が解放された", nullptr, nullptr}, 3},  // 51
    {{"ハードトレーニングカテゴリ２「KI」が解放された", nullptr, nullptr}, 3},  // 52
    {{nullptr, nullptr, nullptr}, 3},  // 53
    {{"ハードトレーニングカテゴリ２「KE」が解放された", nullptr, nullptr}, 3},  // 54
    {{"ハードトレーニングカテゴリ２「JE」が解放された", nullptr, nullptr}, 3},  // 55
    {{nullptr, nullptr, nullptr}, 3},  // 56
    {{nullptr, nullptr, nullptr}, 3},  // 57
    {{nullptr, nullptr, nullptr}, 3},  // 58
    {{nullptr, nullptr, nullptr}, 3},  // 59
    {{nullptr, nullptr, nullptr}, 3},  // 60
    {{nullptr, nullptr, nullptr}, 3},  // 61
    {{nullptr, nullptr, nullptr}, 3},  // 62
    {{nullptr, nullptr, nullptr}, 3},  // 63
    {{nullptr, nullptr, nullptr}, 3},  // 64
    {{nullptr, nullptr, nullptr}, 3},  // 65
    {{nullptr, nullptr, nullptr}, 3},  // 66
    {{nullptr, nullptr, nullptr}, 3},  // 67
    {{nullptr, nullptr, nullptr}, 3},  // 68
    {{nullptr, nullptr, nullptr}, 3},  // 69
    {{nullptr, nullptr, nullptr}, 3},  // 70
    {{"サウンド「amethyst smile」を入手した", nullptr, nullptr}, 3},  // 71
    {{"サウンド「silent angry」を入手した", nullptr, nullptr}, 3},  // 72
    {{nullptr, nullptr, nullptr}, 3},  // 73
    {{"サウンド「calm before the storm」を入手した", nullptr, nullptr}, 3},  // 74
    {{"サウンド「熾烈」を入手した", nullptr, nullptr}, 3},  // 75
    {{nullptr, nullptr, nullptr}, 3},  // 76
    {{"サウンド「Invisible Flower」を入手した", nullptr, nullptr}, 3},  // 77
    {{"サウンド「birdsssss」を入手した", nullptr, nullptr}, 3},  // 78
    {{"サウンド「Wise Wind」を入手した", nullptr, nullptr}, 3},  // 79
    {{"サウンド「月光」を入手した", nullptr, nullptr}, 3},  // 80
    {{nullptr, nullptr, nullptr}, 3},  // 81
    {{"サウンド「share the pain」を入手した", nullptr, nullptr}, 3},  // 82
    {{nullptr, nullptr, nullptr}, 3},  // 83
    {{"サウンド「C」を入手した", nullptr, nullptr}, 3},  // 84
    {{"サウンド「Distance Zero」を入手した", nullptr, nullptr}, 3},  // 85
    {{"サウンド「deep blue」を入手した", nullptr, nullptr}, 3},  // 86
    {{nullptr, nullptr, nullptr}, 3},  // 87
    {{nullptr, nullptr, nullptr}, 3},  // 88
    {{nullptr, nullptr, nullptr}, 3},  // 89
    {{nullptr, nullptr, nullptr}, 3},  // 90
    {{nullptr, nullptr, nullptr}, 3},  // 91
    {{nullptr, nullptr, nullptr}, 3},  // 92
    {{nullptr, nullptr, nullptr}, 3},  // 93
    {{nullptr, nullptr, nullptr}, 3},  // 94
    {{nullptr, nullptr, nullptr}, 3},  // 95
    {{nullptr, nullptr, nullptr}, 3},  // 96
    {{nullptr, nullptr, nullptr}, 3},  // 97
    {{nullptr, nullptr, nullptr}, 3},  // 98
    {{nullptr, nullptr, nullptr}, 3},  // 99
    {{nullptr, nullptr, nullptr}, 3},  // 100
    {{"ボム威力が上昇した(%d⇒%d)", nullptr, nullptr}, 3},  // 101
    {{"ボム威力が１５０に上昇した", nullptr, nullptr}, 3},  // 102
    {{"自動サブウェポン「闘志の証」を入手した", nullptr, nullptr}, 3},  // 103
    {{nullptr, nullptr, nullptr}, 3},  // 104
    {{nullptr, nullptr, nullptr}, 3},  // 105
    {{"自動サブウェポン「ねこじゃらし」を入手した", nullptr, nullptr}, 3},  // 106
    {{"サブウェポン「グレイズマニア」を入手した", nullptr, nullptr}, 3},  // 107
    {{nullptr, nullptr, nullptr}, 3},  // 108
    {{"サブウェポン「バーストボム」を入手した", nullptr, nullptr}, 3},  // 109
    {{nullptr, nullptr, nullptr}, 3},  // 110
    {{"自動サブウェポン「回避のすすめ」を入手した", nullptr, nullptr}, 3},  // 111
    {{nullptr, nullptr, nullptr}, 3},  // 112
    {{nullptr, nullptr, nullptr}, 3},  // 113
    {{nullptr, nullptr, nullptr}, 3},  // 114
    {{nullptr, nullptr, nullptr}, 3},  // 115
    {{nullptr, nullptr, nullptr}, 3},  // 116
    {{nullptr, nullptr, nullptr}, 3},  // 117
    {{nullptr, nullptr, nullptr}, 3},  // 118
    {{nullptr, nullptr, nullptr}, 3},  // 119
    {{nullptr, nullptr, nullptr}, 3},  // 120
    {{nullptr, nullptr, nullptr}, 3},  // 121
    {{nullptr, nullptr, nullptr}, 3},  // 122
    {{nullptr, nullptr, nullptr}, 3},  // 123
    {{nullptr, nullptr, nullptr}, 3},  // 124
    {{nullptr, nullptr, nullptr}, 3},  // 125
    {{nullptr, nullptr, nullptr}, 3},  // 126
    {{nullptr, nullptr, nullptr}, 3},  // 127
    {{nullptr, nullptr, nullptr}, 3},  // 128
    {{nullptr, nullptr, nullptr}, 3},  // 129
    {{nullptr, nullptr, nullptr}, 3},  // 130
    {{nullptr, nullptr, nullptr}, 3},  // 131
    {{nullptr, nullptr, nullptr}, 3},  // 132
    {{nullptr, nullptr, nullptr}, 3},  // 133
    {{nullptr, nullptr, nullptr}, 3},  // 134
    {{nullptr, nullptr, nullptr}, 3},  // 135
    {{nullptr, nullptr, nullptr}, 3},  // 136
    {{nullptr, nullptr, nullptr}, 3},  // 137
    {{nullptr, nullptr, nullptr}, 3},  // 138
    {{nullptr, nullptr, nullptr}, 3},  // 139
    {{nullptr, nullptr, nullptr}, 3},  // 140
    {{nullptr, nullptr, nullptr}, 3},  // 141
    {{nullptr, nullptr, nullptr}, 3},  // 142
    {{nullptr, nullptr, nullptr}, 3},  // 143
    {{nullptr, nullptr, nullptr}, 3},  // 144
    {{nullptr, nullptr, nullptr}, 3},  // 145
    {{nullptr, nullptr, nullptr}, 3},  // 146
    {{nullptr, nullptr, nullptr}, 3},  // 147
    {{nullptr, nullptr, nullptr}, 3},  // 148
    {{nullptr, nullptr, nullptr}, 3},  // 149
    {{"自動サブウェポン「グレイズアップ」を入手した", nullptr, nullptr}, 3},  // 150
    {{"自動サブウェポン「闘志の証（ゴールド）」を入手した", nullptr, nullptr}, 3},  // 151
    {{"サブウェポン「パワースーツ」が強化された", nullptr, nullptr}, 3},  // 152
    {{"サブウェポン「簡易回復キット」が強化された", nullptr, nullptr}, 3},  // 153
    {{"自動サブウェポン「イイニーソ」を入手した", nullptr, nullptr}, 3},  // 154
    {{"サブウェポン「バキューム・テラ」を入手した", nullptr, nullptr}, 3},  // 155
    {{nullptr, nullptr, nullptr}, 3},  // 156
    {{nullptr, nullptr, nullptr}, 3},  // 157
    {{nullptr, nullptr, nullptr}, 3},  // 158
    {{nullptr, nullptr, nullptr}, 3},  // 159
    {{nullptr, nullptr, nullptr}, 3},  // 160
    {{nullptr, nullptr, nullptr}, 3},  // 161
    {{nullptr, nullptr, nullptr}, 3},  // 162
    {{nullptr, nullptr, nullptr}, 3},  // 163
    {{nullptr, nullptr, nullptr}, 3},  // 164
    {{nullptr, nullptr, nullptr}, 3},  // 165
    {{nullptr, nullptr, nullptr}, 3},  // 166
    {{nullptr, nullptr, nullptr}, 3},  // 167
    {{nullptr, nullptr, nullptr}, 3},  // 168
    {{nullptr, nullptr, nullptr}, 3},  // 169
    {{nullptr, nullptr, nullptr}, 3},  // 170
    {{nullptr, nullptr, nullptr}, 3},  // 171
    {{nullptr, nullptr, nullptr}, 3},  // 172
    {{nullptr, nullptr, nullptr}, 3},  // 173
    {{nullptr, nullptr, nullptr}, 3},  // 174
    {{nullptr, nullptr, nullptr}, 3},  // 175
    {{nullptr, nullptr, nullptr}, 3},  // 176
    {{nullptr, nullptr, nullptr}, 3},  // 177
    {{nullptr, nullptr, nullptr}, 3},  // 178
    {{nullptr, nullptr, nullptr}, 3},  // 179
    {{nullptr, nullptr, nullptr}, 3},  // 180
    {{nullptr, nullptr, nullptr}, 3},  // 181
    {{nullptr, nullptr, nullptr}, 3},  // 182
    {{nullptr, nullptr, nullptr}, 3},  // 183
    {{nullptr, nullptr, nullptr}, 3},  // 184
    {{nullptr, nullptr, nullptr}, 3},  // 185
    {{nullptr, nullptr, nullptr}, 3},  // 186
    {{nullptr, nullptr, nullptr}, 3},  // 187
    {{nullptr, nullptr, nullptr}, 3},  // 188
    {{nullptr, nullptr, nullptr}, 3},  // 189
    {{nullptr, nullptr, nullptr}, 3},  // 190
    {{nullptr, nullptr, nullptr}, 3},  // 191
    {{nullptr, nullptr, nullptr}, 3},  // 192
    {{nullptr, nullptr, nullptr}, 3},  // 193
    {{nullptr, nullptr, nullptr}, 3},  // 194
    {{nullptr, nullptr, nullptr}, 3},  // 195
    {{nullptr, nullptr, nullptr}, 3},  // 196
    {{nullptr, nullptr, nullptr}, 3},  // 197
    {{nullptr, nullptr, nullptr}, 3},  // 198
    {{nullptr, nullptr, nullptr}, 3},  // 199
    {{nullptr, nullptr, nullptr}, 3},  // 200
    {{"ギャラリー「タイトル（無印）」を入手した", nullptr, nullptr}, 3},  // 201
    {{"ギャラリー「異形」を入手した", nullptr, nullptr}, 3},  // 202
    {{"ギャラリー「束の間の安息」を入手した", nullptr, nullptr}, 3},  // 203
    {{"ギャラリー「正座」を入手した", nullptr, nullptr}, 3},  // 204
    {{"ギャラリー「ゴキブリくん」を入手した", nullptr, nullptr}, 3},  // 205
    {{"ギャラリー「一緒に訓練」を入手した", nullptr, nullptr}, 3},  // 206
    {{"ギャラリー「麦わら隊長」を入手した", nullptr, nullptr}, 3},  // 207
    {{"ギャラリー「タヌキ寝入りの代償」を入手した", nullptr, nullptr}, 3},  // 208
    {{"ギャラリー「激動」を入手した", nullptr, nullptr}, 3},  // 209
    {{"ギャラリー「どうしてこうなった」を入手した", nullptr, nullptr}, 3},  // 210
    {{"ギャラリー「タイトル＋」を入手した", nullptr, nullptr}, 3},  // 211
    {{"ギャラリー「公約」を入手した", nullptr, nullptr}, 3},  // 212
    {{"ギャラリー「ドール」を入手した", nullptr, nullptr}, 3},  // 213
    {{"ギャラリー「エンブレイス」を入手した", nullptr, nullptr}, 3},  // 214
    {{"ギャラリー「身体検査」を入手した", nullptr, nullptr}, 3},  // 215
    {{"ギャラリー「安定の破壊者」を入手した", nullptr, nullptr}, 3},  // 216
    {{"ギャラリー「絶体絶命」を入手した", nullptr, nullptr}, 3},  // 217
    {{"ギャラリー「時間流の破壊」を入手した", nullptr, nullptr}, 3},  // 218
    {{"ギャラリー「再会」を入手した", nullptr, nullptr}, 3},  // 219
    {{"ギャラリー「屈服」を入手した", nullptr, nullptr}, 3},  // 220
    {{"ギャラリー「信頼」を入手した", nullptr, nullptr}, 3},  // 221
    {{"ギャラリー「抵抗」を入手した", nullptr, nullptr}, 3},  // 222
    {{"ギャラリー「犬とヌコ」を入手した", nullptr, nullptr}, 3},  // 223
    {{"ギャラリー「感謝の粗品」を入手した", nullptr, nullptr}, 3},  // 224
    {{"ギャラリー「タイトルER」を入手した", nullptr, nullptr}, 3},  // 225
    {{"ギャラリー「主人公交代」を入手した", nullptr, nullptr}, 3},  // 226
    {{"ギャラリー「変化」を入手した", nullptr, nullptr}, 3},  // 227
    {{"ギャラリー「凶刃」を入手した", nullptr, nullptr}, 3},  // 228
    {{"ギャラリー「死守死線」を入手した", nullptr, nullptr}, 3},  // 229
    {{"ギャラリー「お見舞いリエル」を入手した", nullptr, nullptr}, 3},  // 230
    {{"ギャラリー「うっかりリエル」を入手した", nullptr, nullptr}, 3},  // 231
    {{"ギャラリー「隊長命令☆無敵」を入手した", nullptr, nullptr}, 3},  // 232
    {{"ギャラリー「犬の腹まくら」を入手した", nullptr, nullptr}, 3},  // 233
    {{"ギャラリー「素顔」を入手した", nullptr, nullptr}, 3},  // 234
    {{"ギャラリー「女子、力」を入手した", nullptr, nullptr}, 3},  // 235
    {{"ギャラリー「ヱノ」を入手した", nullptr, nullptr}, 3},  // 236
    {{"ギャラリー「タイトルHR」を入手した", nullptr, nullptr}, 3},  // 237
    {{"ギャラリー「勝機の破壊」を入手した", nullptr, nullptr}, 3},  // 238
    {{"ギャラリー「勇気と覚悟」を入手した", nullptr, nullptr}, 3},  // 239
    {{"ギャラリー「必然の敗北」を入手した", nullptr, nullptr}, 3},  // 240
    {{"ギャラリー「お待たせ！」を入手した", nullptr, nullptr}, 3},  // 241
    {{"ギャラリー「廃墟での告白」を入手した", nullptr, nullptr}, 3},  // 242
    {{"ギャラリー「偽善ソード」を入手した", nullptr, nullptr}, 3},  // 243
    {{"ギャラリー「vuvaちゃん」を入手した", nullptr, nullptr}, 3},  // 244
    {{nullptr, nullptr, nullptr}, 3},  // 245
    {{nullptr, nullptr, nullptr}, 3},  // 246
    {{nullptr, nullptr, nullptr}, 3},  // 247
    {{nullptr, nullptr, nullptr}, 3},  // 248
    {{nullptr, nullptr, nullptr}, 3},  // 249
    {{nullptr, nullptr, nullptr}, 3},  // 250
    {{nullptr, nullptr, nullptr}, 3},  // 251
    {{nullptr, nullptr, nullptr}, 3},  // 252
    {{nullptr, nullptr, nullptr}, 3},  // 253
    {{nullptr, nullptr, nullptr}, 3},  // 254
    {{nullptr, nullptr, nullptr}, 3},  // 255
    {{nullptr, nullptr, nullptr}, 3},  // 256
    {{nullptr, nullptr, nullptr}, 3},  // 257
    {{nullptr, nullptr, nullptr}, 3},  // 258
    {{nullptr, nullptr, nullptr}, 3},  // 259
    {{nullptr, nullptr, nullptr}, 3},  // 260
    {{nullptr, nullptr, nullptr}, 3},  // 261
    {{nullptr, nullptr, nullptr}, 3},  // 262
    {{nullptr, nullptr, nullptr}, 3},  // 263
    {{nullptr, nullptr, nullptr}, 3},  // 264
    {{nullptr, nullptr, nullptr}, 3},  // 265
    {{nullptr, nullptr, nullptr}, 3},  // 266
    {{nullptr, nullptr, nullptr}, 3},  // 267
    {{nullptr, nullptr, nullptr}, 3},  // 268
    {{nullptr, nullptr, nullptr}, 3},  // 269
    {{nullptr, nullptr, nullptr}, 3},  // 270
    {{nullptr, nullptr, nullptr}, 3},  // 271
    {{nullptr, nullptr, nullptr}, 3},  // 272
    {{nullptr, nullptr, nullptr}, 3},  // 273
    {{nullptr, nullptr, nullptr}, 3},  // 274
    {{nullptr, nullptr, nullptr}, 3},  // 275
    {{nullptr, nullptr, nullptr}, 3},  // 276
    {{nullptr, nullptr, nullptr}, 3},  // 277
    {{nullptr, nullptr, nullptr}, 3},  // 278
    {{nullptr, nullptr, nullptr}, 3},  // 279
    {{nullptr, nullptr, nullptr}, 3},  // 280
    {{nullptr, nullptr, nullptr}, 3},  // 281
    {{nullptr, nullptr, nullptr}, 3},  // 282
    {{nullptr, nullptr, nullptr}, 3},  // 283
    {{nullptr, nullptr, nullptr}, 3},  // 284
    {{nullptr, nullptr, nullptr}, 3},  // 285
    {{nullptr, nullptr, nullptr}, 3},  // 286
    {{nullptr, nullptr, nullptr}, 3},  // 287
    {{nullptr, nullptr, nullptr}, 3},  // 288
    {{nullptr, nullptr, nullptr}, 3},  // 289
    {{nullptr, nullptr, nullptr}, 3},  // 290
    {{nullptr, nullptr, nullptr}, 3},  // 291
    {{nullptr, nullptr, nullptr}, 3},  // 292
    {{nullptr, nullptr, nullptr}, 3},  // 293
    {{nullptr, nullptr, nullptr}, 3},  // 294
    {{nullptr, nullptr, nullptr}, 3},  // 295
    {{nullptr, nullptr, nullptr}, 3},  // 296
    {{nullptr, nullptr, nullptr}, 3},  // 297
    {{nullptr, nullptr, nullptr}, 3},  // 298
    {{nullptr, nullptr, nullptr}, 3},  // 299
    {{nullptr, nullptr, nullptr}, 3},  // 300
    {{nullptr, nullptr, nullptr}, 3},  // 301
    {{nullptr, nullptr, nullptr}, 3},  // 302
    {{nullptr, nullptr, nullptr}, 3},  // 303
    {{nullptr, nullptr, nullptr}, 3},  // 304
    {{nullptr, nullptr, nullptr}, 3},  // 305
    {{nullptr, nullptr, nullptr}, 3},  // 306
    {{nullptr, nullptr, nullptr}, 3},  // 307
    {{nullptr, nullptr, nullptr}, 3},  // 308
    {{nullptr, nullptr, nullptr}, 3},  // 309
    {{nullptr, nullptr, nullptr}, 3},  // 310
    {{nullptr, nullptr, nullptr}, 3},  // 311
    {{"自動サブウェポン「エゴイスティックルール」を入手した", nullptr, nullptr}, 3},  // 312
    {{"自動サブウェポン「エナジーマテリアル」を入手した", nullptr, nullptr}, 3},  // 313
    {{"自動サブウェポン「でんこうせっかち」を入手した", nullptr, nullptr}, 3},  // 314
    {{"自動サブウェポン「アフターグロウ」を入手した", nullptr, nullptr}, 3},  // 315
    {{"ショートストーリー「LR制作あとがき」を入手した", nullptr, nullptr}, 3},  // 316
    {{"「アーリー・ライズ」以降のMISSIONボスが強化された", "ボス「シアン」が強化された（エネルギー体に迎撃効果）", nullptr}, 3},  // 317
    {{"「アーリー・ライズ」以降のMISSIONボスがさらに強化された", "ボス「シアン」がさらに強化された（時間経過で攻撃力上昇）", nullptr}, 3},  // 318
    {{nullptr, nullptr, nullptr}, 3},  // 319
    {{nullptr, nullptr, nullptr}, 3},  // 320
    {{nullptr, nullptr, nullptr}, 3},  // 321
    {{nullptr, nullptr, nullptr}, 3},  // 322
    {{nullptr, nullptr, nullptr}, 3},  // 323
    {{nullptr, nullptr, nullptr}, 3},  // 324
    {{nullptr, nullptr, nullptr}, 3},  // 325
    {{nullptr, nullptr, nullptr}, 3},  // 326
    {{nullptr, nullptr, nullptr}, 3},  // 327
    {{nullptr, nullptr, nullptr}, 3},  // 328
    {{nullptr, nullptr, nullptr}, 3},  // 329
    {{"アオの「能力」が使えるようになった", "(溜め完了状態で「低速移動キー＋ボムキー」)", nullptr}, 3},  // 330
    {{"ビスクの「能力」が使えるようになった", "(チャージショット4段階目使用可能)", nullptr}, 3},  // 331
    {{"リエルの「能力」が使えるようになった", "(基礎アクション性能の向上)", "(ジャンプ斬り「ショットキー＋低速移動キー」)"}, 3},  // 332
    {{nullptr, nullptr, nullptr}, 3},  // 333
    {{nullptr, nullptr, nullptr}, 3},  // 334
    {{"（7,1,0）（9,1,1）にエピソード追加", nullptr, nullptr}, 3},  // 335
    {{nullptr, nullptr, nullptr}, 3},  // 336
    {{nullptr, nullptr, nullptr}, 3},  // 337
    {{nullptr, nullptr, nullptr}, 3},  // 338
    {{nullptr, nullptr, nullptr}, 3},  // 339
    {{nullptr, nullptr, nullptr}, 3},  // 340
    {{"選択ウェポン「一時ウェポン自動補填」を入手", nullptr, nullptr}, 3},  // 341
    {{"選択ウェポン「不屈魂」を入手", nullptr, nullptr}, 3},  // 342
    {{"自機「アイ」が使えるようになった", nullptr, nullptr}, 3},  // 343
    {{"自機「セピア」が使えるようになった", nullptr, nullptr}, 3},  // 344
    {{nullptr, nullptr, nullptr}, 3},  // 345
    {{nullptr, nullptr, nullptr}, 3},  // 346
    {{nullptr, nullptr, nullptr}, 3},  // 347
    {{"不屈魂を使用したため報酬無効", nullptr, nullptr}, 0},  // 348
    {{"スキップを使用したため報酬無効", nullptr, nullptr}, 0},  // 349
};
