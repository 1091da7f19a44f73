// The progress record: everything the player has achieved. It is written to
// disk byte for byte as the save file, so every field sits at a fixed offset;
// little-endian int32 unless said otherwise, unnamed bytes reserved and 0.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the save image is little-endian");

constexpr int PROGRESS_BYTES = 135172;
constexpr int DATA_VERSION = 161203;
// This build's version stamp in saves and replays ("ver4.0.0"); [4] is the data version.
constexpr int32_t VERSION_STAMP[5] = {4, 0, 0, 0, DATA_VERSION};
constexpr int STATUS_COUNT = 15;
constexpr int EQUIP_ROWS = 10;
constexpr int EQUIP_SLOTS = 5;
constexpr int ITEM_IDS = 60;
constexpr int ITEM_LEVELS = 30;
constexpr int TEMP_ITEMS = 30;
constexpr int OPTION_COUNT = 10;
constexpr int TITLE_COUNT = 186;   // music titles by title_num
constexpr int ONLINE_ID_BYTES = 16;
constexpr int ONLINE_PASS_BYTES = 24;
// Course records: [row][column][word]; the training and grade records take
// column 2 x category + mode - 1, the mission records [stage][route].
constexpr int RECORD_ROWS = 30;
constexpr int RECORD_COLUMNS = 20;
constexpr int RECORD_WORDS = 10;

// Caps of the status levels; levels 6..14 always count as 0.
constexpr int32_t STATUS_CAP[STATUS_COUNT] = {165, 165, 365, 50, 165, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct Progress {
    int32_t mission_clear[30][20];   // [stage][route column] 1 = cleared, more marks in further columns
    int32_t active_point;            // Active Point currency
    int32_t ft_open[15];             // per character id: a free-time episode is open
    int32_t ft_flag[15];             // per character id: free-time schedule flag
    int32_t ft_count[15];            // per character id: episode progress count
    int32_t episode[15][20][20];     // per character id: seen free-time episodes (row 17: presents)
    int32_t wait_total;              // free-time schedule
    int32_t chara_values[50];        // per-character values of the rewards and the schedule
    int32_t bond[15];
    int32_t affinity[15];
    int32_t present[120];            // number held per present kind
    int32_t item_flag[ITEM_IDS];     // owned level 0, 1 or 2 per item / sub-weapon id
    union {
        int32_t item_level[ITEM_LEVELS];   // strengthening level per item id
        struct {
            int32_t item_level_head[20];
            int32_t orbs[5];               // held orbs of the five families, at most 9
            int32_t item_level_tail[5];
        };
    };
    int32_t temp_stock[35];          // per-item stock kept by the result screen and shops
    int32_t temp_item[TEMP_ITEMS];   // one-stage boosts: [1] shot, [2] heal kit, [3] blade, [4] HP, [5] bomb
    int32_t option[OPTION_COUNT];    // game options, 1 = on
    int32_t option_open[OPTION_COUNT];
    int32_t unlock_flags[30];        // further unlocks of the rewards and the lobby
    int32_t equip[EQUIP_ROWS][EQUIP_SLOTS];   // per character id; 14 in slot 0 = fixed build
    int32_t map_set;                 // mode menu and carry-over
    int32_t status[STATUS_COUNT];    // upgrade levels
    uint8_t reserved_6f38[0xCCF4 - 0x6F38];
    int32_t records_head;            // the word before the training records
    int32_t training_record[RECORD_ROWS][RECORD_COLUMNS][RECORD_WORDS];   // word 9: best score
    int32_t mission_record[RECORD_ROWS][RECORD_COLUMNS][RECORD_WORDS];    // [stage][route][condition]
    int32_t grade_record[RECORD_ROWS][RECORD_COLUMNS][RECORD_WORDS];      // word 9: best grade 1..4
    int32_t cg_open[45];
    uint8_t reserved_1e6ec[0x1E95C - 0x1E6EC];
    int32_t ss_open[9];
    uint8_t reserved_1e980[0x1EAE8 - 0x1E980];
    int32_t music_open[200];
    uint8_t reserved_1ee08[0x1F2C0 - 0x1EE08];
    int32_t still_seen[8];           // episode and still flags
    uint8_t reserved_1f2e0[0x1F768 - 0x1F2E0];
    int32_t bgm_heard[TITLE_COUNT];  // 1 once the title was loaded
    uint8_t reserved_1fa50[0x1FF38 - 0x1FA50];
    int32_t edition_mark[10];
    int32_t menu_back;               // chosen menu backdrop: 0 default, -1 custom, 1..44 a still
    int32_t help_seen[2];            // text engine help: [0] ALL SKIP, [1] FAST
    int32_t fail_points;
    uint8_t reserved_1ff70[0x1FFC0 - 0x1FF70];
    int32_t route_end[20];           // carry-over values
    int32_t chara_open[9];
    int32_t equip_value;             // equipment screen
    union {
        int32_t story_flag[15];      // [10] the character of the next sortie
        struct {
            int32_t story_flag_head[10];
            int32_t sortie_chara;
            int32_t story_flag_tail[4];
        };
    };
    int32_t version[5];              // VERSION_STAMP
    int32_t chara_cursor;
    int32_t hard_training_open;
    int32_t saved;
    int32_t mission_stage;
    int32_t mission_route;           // also chooses the menu music
    int32_t rank;                    // 0..13
    int32_t rank_count;
    int32_t material_point;          // cap 999999
    int32_t temp_save;
    int32_t aim_radius;              // -40..70 in steps of 10
    int32_t category1_open;
    int32_t boss_course[2][20];      // [0] training, [1] hard training
    int32_t carry_bonus;
    int32_t ending_mark;
    int32_t player_id;               // random non-zero save id, written into replays
    int32_t gallery_value;
    char online_id[ONLINE_ID_BYTES];
    char online_pass[ONLINE_PASS_BYTES];   // held in memory only: 0 in every file
    int32_t vuzuriv_open;
    int32_t vuzuriv_slot;            // active companion slot 1..99, 0 none
    int32_t vuzuriv_slot2;
    int32_t vuzuriv_dl;              // the active companion is a downloaded one
    int32_t reserved_2019c;
    int32_t cpu_reward;              // stored in replays
    int32_t choice[3];
    int32_t clear_kind[3];
    int32_t reserved_201bc[2];
    int32_t stage20_clear;
    int32_t fast_forward;            // replay fast-forward allowed
    uint8_t reserved_201cc[PROGRESS_BYTES - 0x201CC];
};

static_assert(sizeof(Progress) == PROGRESS_BYTES);
static_assert(offsetof(Progress, mission_clear) == 0x00000);
static_assert(offsetof(Progress, active_point) == 0x00960);
static_assert(offsetof(Progress, ft_open) == 0x00964);
static_assert(offsetof(Progress, ft_flag) == 0x009A0);
static_assert(offsetof(Progress, ft_count) == 0x009DC);
static_assert(offsetof(Progress, episode) == 0x00A18);
static_assert(offsetof(Progress, wait_total) == 0x067D8);
static_assert(offsetof(Progress, bond) == 0x068A4);
static_assert(offsetof(Progress, affinity) == 0x068E0);
static_assert(offsetof(Progress, present) == 0x0691C);
static_assert(offsetof(Progress, item_flag) == 0x06AFC);
static_assert(offsetof(Progress, item_level) == 0x06BEC);
static_assert(offsetof(Progress, orbs) == 0x06BEC + 20 * 4);
static_assert(offsetof(Progress, temp_stock) == 0x06C64);
static_assert(offsetof(Progress, temp_item) == 0x06CF0);
static_assert(offsetof(Progress, option) == 0x06D68);
static_assert(offsetof(Progress, option_open) == 0x06D90);
static_assert(offsetof(Progress, unlock_flags) == 0x06DB8);
static_assert(offsetof(Progress, equip) == 0x06E30);
static_assert(offsetof(Progress, map_set) == 0x06EF8);
static_assert(offsetof(Progress, status) == 0x06EFC);
static_assert(offsetof(Progress, records_head) == 0x0CCF4);
static_assert(offsetof(Progress, training_record) == 0x0CCF8);
static_assert(offsetof(Progress, mission_record) == 0x12AB8);
static_assert(offsetof(Progress, grade_record) == 0x18878);
static_assert(offsetof(Progress, cg_open) == 0x1E638);
static_assert(offsetof(Progress, ss_open) == 0x1E95C);
static_assert(offsetof(Progress, music_open) == 0x1EAE8);
static_assert(offsetof(Progress, still_seen) == 0x1F2C0);
static_assert(offsetof(Progress, bgm_heard) == 0x1F768);
static_assert(offsetof(Progress, edition_mark) == 0x1FF38);
static_assert(offsetof(Progress, menu_back) == 0x1FF60);
static_assert(offsetof(Progress, help_seen) == 0x1FF64);
static_assert(offsetof(Progress, fail_points) == 0x1FF6C);
static_assert(offsetof(Progress, route_end) == 0x1FFC0);
static_assert(offsetof(Progress, chara_open) == 0x20010);
static_assert(offsetof(Progress, equip_value) == 0x20034);
static_assert(offsetof(Progress, story_flag) == 0x20038);
static_assert(offsetof(Progress, sortie_chara) == 0x20038 + 10 * 4);
static_assert(offsetof(Progress, version) == 0x20074);
static_assert(offsetof(Progress, chara_cursor) == 0x20088);
static_assert(offsetof(Progress, hard_training_open) == 0x2008C);
static_assert(offsetof(Progress, saved) == 0x20090);
static_assert(offsetof(Progress, mission_stage) == 0x20094);
static_assert(offsetof(Progress, mission_route) == 0x20098);
static_assert(offsetof(Progress, rank) == 0x2009C);
static_assert(offsetof(Progress, rank_count) == 0x200A0);
static_assert(offsetof(Progress, material_point) == 0x200A4);
static_assert(offsetof(Progress, temp_save) == 0x200A8);
static_assert(offsetof(Progress, aim_radius) == 0x200AC);
static_assert(offsetof(Progress, category1_open) == 0x200B0);
static_assert(offsetof(Progress, boss_course) == 0x200B4);
static_assert(offsetof(Progress, carry_bonus) == 0x20154);
static_assert(offsetof(Progress, ending_mark) == 0x20158);
static_assert(offsetof(Progress, player_id) == 0x2015C);
static_assert(offsetof(Progress, gallery_value) == 0x20160);
static_assert(offsetof(Progress, online_id) == 0x20164);
static_assert(offsetof(Progress, online_pass) == 0x20174);
static_assert(offsetof(Progress, vuzuriv_open) == 0x2018C);
static_assert(offsetof(Progress, vuzuriv_slot) == 0x20190);
static_assert(offsetof(Progress, vuzuriv_slot2) == 0x20194);
static_assert(offsetof(Progress, vuzuriv_dl) == 0x20198);
static_assert(offsetof(Progress, cpu_reward) == 0x201A0);
static_assert(offsetof(Progress, choice) == 0x201A4);
static_assert(offsetof(Progress, clear_kind) == 0x201B0);
static_assert(offsetof(Progress, stage20_clear) == 0x201C4);
static_assert(offsetof(Progress, fast_forward) == 0x201C8);

extern Progress progress;
