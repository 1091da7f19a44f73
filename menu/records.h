// Menu records: the state the menus, the result and lobby screens, the shops,
// the gallery and the end rolls keep between frames, and the mission tables
// that the pause menu shares with them.
//
// Shared with other folders rather than defined here: the menu window fade is menu_alpha
// (player/records.h); the battle counters are battle (action/records.h).
#pragma once

#include <cstdint>
#include <iterator>

// ---- Result screen ------------------------------------------------------------------

constexpr int REWARD_FLAGS = 350;
constexpr int BONUS_SLOTS = 4;
constexpr int ROUTE_FLAGS = 8;

// One Extra Mission line of the result.
struct BonusResult {
    int32_t kind;     // condition kind met, 0 = not met
    int32_t is_new;   // 1 = met for the first time
};

extern int32_t result_grow;        // 0..60: panel bottom at 90 + 5 x value
extern int32_t result_delay;       // 0..80: texts only once it is 80
extern int32_t result_step;        // 0..500: step of the training score sheet
extern int32_t reward_flags[REWARD_FLAGS];   // 1 asks for reward message j
extern BonusResult bonus_result[BONUS_SLOTS];
static_assert(std::size(reward_flags) == 350 && std::size(bonus_result) == 4);
extern int32_t record_flag;        // 0 none, 1 course best beaten, 2 only the character's best
extern int32_t tmp_rank;           // grade 1 C, 2 B, 3 A, 4 S
extern int32_t refill_count;       // temporary weapons bought by the automatic refill
extern int32_t ap_before;          // progress values taken on the first frame
extern int32_t rank_before;
extern int32_t rank_count_before;
extern int32_t route_snapshot[ROUTE_FLAGS];   // judge_route_open flags at the screen's opening
static_assert(std::size(route_snapshot) == 8);

// ---- Mission tables ------------------------------------------------------------------

constexpr int MISSION_STAGES = 22;
constexpr int MISSION_ROUTES = 8;
constexpr int BONUS_KINDS = 40;

// Condition kinds of Extra Missions 1..4 by [stage][route]; 0 = none, never met.
extern const uint8_t bonus_table[MISSION_STAGES][MISSION_ROUTES][BONUS_SLOTS];
// (stage, route) whose conditions and records a mission shares; stage 0 = none.
extern const uint8_t bonus_alias[MISSION_STAGES][MISSION_ROUTES][2];
// Condition texts by kind.
extern const char* const bonus_text[BONUS_KINDS];

extern int32_t mission_visited;   // 1 at program start; the mission select sets it on entry

// ---- Mission select tables -------------------------------------------------------------

// Each route's row of nodes: node k is stage offset + k + 1.
struct RouteRow {
    int32_t offset;
    int32_t nodes_max;
    int32_t year;        // year shown in the mission number
};
extern const RouteRow route_table[MISSION_ROUTES];

constexpr int MAP_LAYOUTS = 3;
// Node placement relative to the map window's origin (224, 16).
struct MapLayout {
    int32_t spacing;
    double scale;                 // of the node icons and the mouse radius
    int32_t y[MISSION_ROUTES];    // row of each route
    int32_t x0[MISSION_ROUTES];   // x of node 0 of each route
};
extern const MapLayout map_layout[MAP_LAYOUTS];

// Title shown after the mission number by [stage][route]; nullptr = "タイトル".
extern const char* const mission_title[MISSION_STAGES][MISSION_ROUTES];
// The title while progress.stage20_clear is 1, nullptr = the plain one.
extern const char* const mission_title_ex[MISSION_STAGES][MISSION_ROUTES];

// Partners who may sortie by [stage][route]: up to six character ids, 0 ends the list.
constexpr int SORTIE_LIST = 6;
extern const uint8_t sortie_table[MISSION_STAGES][MISSION_ROUTES][SORTIE_LIST];

// ---- Result awards ---------------------------------------------------------------------

constexpr int STORY_ROUTES = 6;
constexpr int COURSE_ROWS = 20;   // training course numbers 0..19

// Active Point of a won story stage by [stage][route]; 0 = the stage has no award row.
extern const int16_t story_stage_ap[MISSION_STAGES][STORY_ROUTES];
// Category-2 training course a second-year stage first opens, by [stage][route - 3];
// 0 none. Its message is 20 + course.
extern const uint8_t story_course_unlock[MISSION_STAGES][3];

// One unlock of a course award.
enum UnlockKind : int32_t {
    UNLOCK_NONE,
    UNLOCK_BOMB_UP,        // progress.status[3] += 5
    UNLOCK_BOMB_SET,       // progress.status[3] = 50
    UNLOCK_ITEM_LEVEL,     // progress.item_level[index] = value while below value
    UNLOCK_ITEM_FLAG,      // progress.item_flag[index] = 1 while 0
    UNLOCK_ITEM_FLAG_UP,   // progress.item_flag[index] from 1 to 2
    UNLOCK_STILL,          // progress.cg_open[index] = 1 while 0, message 200 + index
    UNLOCK_MUSIC,          // progress.music_open[index] = 1 while 0
    UNLOCK_CHARA,          // progress.chara_open[index] = 1 while 0
};
struct Unlock {
    int32_t kind;
    int32_t index;
    int32_t value;
    int32_t reward;        // message number; UNLOCK_STILL takes 200 + index
};
// A training course of one award table.
struct CourseAward {
    int32_t ap;            // 0 = the course has no row
    Unlock first[2];       // first clear
    Unlock grade;          // course grade 3 or more
    int32_t grade_still_seen;   // progress.still_seen entry the grade unlock also needs, -1 none
};
// Tables T0, T1, H0, H1: [2 x (mode - 1) + category][course].
constexpr int AWARD_TABLES = 4;
extern const CourseAward course_award[AWARD_TABLES][COURSE_ROWS];

// Two-letter names of the training courses by number ("" none).
extern const char* const course_name[COURSE_ROWS];
// Titles of gallery stills 1..44 (entry 0 empty).
extern const char* const still_title[45];

// A numbered reward message: up to three lines, 24 px apart.
struct RewardMessage {
    const char* line[3];   // nullptr ends; a message without lines takes one empty line
    int32_t colour;        // color_table index
};
extern const RewardMessage reward_message[REWARD_FLAGS];

// ---- Replay end and free-time results ---------------------------------------------------

extern int32_t replay_end_count;   // frames of the replay end, 0 when idle
extern int32_t episode_frame;      // frames of the episode result screen
extern int32_t episode_reward;     // reward message code, 0 none
extern int32_t episode_gallery;    // gallery message code, 0 none

// ---- Free-time lobby and schedule ---------------------------------------------------------

constexpr int FT_CHARAS = 15;   // by character id; ids 1..5 visit the lobby
constexpr int FT_ANSWERS = 3;

extern int32_t lobby_screen;   // 0 places, 1 actions, 2 shops, 3 presents, 4 event challenge
extern int32_t lobby_ready;    // 0 while the entry set-up is still to do
extern int32_t lobby_place;    // map cursor 0..8
extern int32_t lobby_item;     // action cursor 0..2
extern int32_t lobby_upgrade;          // running level-up animation, 0 none
extern int32_t lobby_upgrade_count;
extern int32_t lobby_gauge;            // bond and affinity gauge frame, 0 off
extern int32_t lobby_shown_affinity;   // values the gauge shows while it steps
extern int32_t lobby_shown_bond;
extern int32_t lobby_affinity_dir;     // last step: 1 up, -1 down, 0 none yet
extern int32_t lobby_bond_dir;
extern int32_t lobby_leaving;
extern int32_t lobby_bar_shift;        // status panel slide 0..160

extern int32_t ft_closed[FT_CHARAS];          // 1 = the story position closed the free time
extern int32_t ft_episode_row[FT_CHARAS];     // offered episode; row 17 = present scenes
extern int32_t ft_episode_col[FT_CHARAS];
extern int32_t ft_episode_cost[FT_CHARAS];    // Active Point price
extern int32_t ft_episode_gain[FT_CHARAS][FT_ANSWERS];   // count gain per answer
extern int32_t ft_episode_wait[FT_CHARAS][FT_ANSWERS];   // wait per answer
extern int32_t ft_episode_special[FT_CHARAS];            // seen only for certain answers
extern int32_t ft_episode_time[FT_CHARAS][2];            // (stage, route) of its story time
static_assert(std::size(ft_episode_gain) == 15 && std::size(ft_episode_gain[0]) == 3 &&
              std::size(ft_episode_time[0]) == 2);
extern int32_t ft_char;                       // character whose episode or present runs

// The lobby's own pictures, loaded at its entry set-up.
constexpr int LOBBY_PLACES = 9;
constexpr int LOBBY_HP_FRAMES = 7;
extern int lobby_online_graph[3];             // registration, event stage, my page
extern int lobby_place_graph[LOBBY_PLACES];   // places 1..9 at 0..8
extern int lobby_luck_graph;                  // the luck upgrade's picture
extern int lobby_hp_graph[LOBBY_HP_FRAMES];   // the HP upgrade's animation

// ---- Title menu and dialogs ---------------------------------------------------------------

struct TitleMenuState {
    int32_t cursor;          // 0 LOAD, 1 NEWGAME, 2 CONFIG, 3 EXIT
    int32_t refused;         // loading was refused
    int32_t refused_count;   // frames since the refusal
};

extern TitleMenuState title_menu_state;
extern int32_t reset_menu_cursor;       // scene 5
extern int32_t reset_confirm_cursor;    // scene 6
extern int32_t carry_over_cursor;       // scene 7

// ---- Mode menu and menu pictures -------------------------------------------------------------

constexpr int MENU_WINDOWS = 5;
constexpr int MENU_SCENE_PICTURES = 20;
constexpr int FT_SMALL_PICTURES = 7;   // portraits of characters 1..6
constexpr int FT_WALK_CELLS = 8;

// The mode menu's cursor 0..9, kept while the chosen scene runs. It stays on 3
// (free time) while the lobby runs, and the lobby's only way into a fight is the
// event challenge, so 3 tells the result screen, the stage end, the stage set-up
// and the replay writer that the run came from the event challenge.
extern int32_t mode_cursor;
extern int32_t mode_cursor_prev;   // the mode menu's cursor of the previous frame
extern int32_t panel_fade;         // opacity of the current mode's icon on a sub-menu panel
extern int32_t version_asked;      // the version question was asked in this run

// Handles that load_menu_images frees and loads per scene.
extern int menu_window_graph[MENU_WINDOWS];
extern int menu_scene_graph[MENU_SCENE_PICTURES];
extern int ft_small_graph[FT_SMALL_PICTURES];
extern int ft_walk_graph[FT_WALK_CELLS];
extern int ft_arrow_graph[2][2];   // [0] up, [1] down; two cells each
extern int ft_gauge_graph[2];      // [0] affinity frame, [1] bond frame
extern int menu_back_graph;        // the menu background picture of load_thumbs

// ---- Mission, training and sortie selects ----------------------------------------------------

struct MissionSelectState {
    int32_t stage, route;             // the cursor; taken from progress on the first visit
    int32_t prev_stage, prev_route;   // for the cursor sound
    int32_t leaving;
};

struct TrainingSelectState {
    int32_t category;        // 0 levels, 1 bosses, 2 back
    int32_t level;           // 1..back entry
    int32_t list_mode;       // 0 choosing the category, 1 choosing a course
    int32_t leaving;
    int32_t prev_category;
    int32_t prev_level;
    int32_t entered;         // cleared by the mode menu: the select opens in category mode
};

struct SortieState {
    int32_t cursor;          // 0..n, n the back entry
    int32_t prev_cursor;
    int32_t entered;         // 0 = place the cursor on the next frame
    int32_t score_view;
};

extern MissionSelectState mission_select_state;
extern TrainingSelectState training_select_state;
extern SortieState sortie_state;

// ---- Save, save prompt, quit and settings ------------------------------------------------------

struct SaveMenuState {
    int32_t cursor;    // 0 yes, 1 no
    int32_t phase;     // 0 entering, 1 choosing, 2.. saving frames
    int32_t leaving;
};

struct SavePromptState {
    int32_t cursor;    // 0 "はい", 1 "いいえ"
    int32_t phase;
};

struct QuitMenuState {
    int32_t cursor;    // 0 no, 1 yes
    int32_t leaving;
};

constexpr int SETTINGS_ROWS = 6;   // rows holding a setting; row 6 holds the actions

struct GeneralSettingsState {
    int32_t entered;   // 0 = copy the settings on the next frame
    int32_t row;       // 0..6
    int32_t column;
    int32_t value[SETTINGS_ROWS];   // working copies of screen_mode .. volume
};

// The save prompt's hints in the order they are tried; the first that applies shows.
constexpr int SAVE_HINTS = 10;
struct SaveHint {
    int32_t number;
    const char* lines[2];   // the second may be nullptr
};
extern const SaveHint save_hint[SAVE_HINTS];

extern SaveMenuState save_menu_state;
extern SavePromptState save_prompt_state;
extern QuitMenuState quit_menu_state;
extern int32_t settings_cursor;   // 0..3
extern GeneralSettingsState general_settings_state;

// ---- Equipment screen ------------------------------------------------------------------------------

constexpr int EQUIP_CATEGORIES = 4;

struct EquipMenuState {
    int32_t mode;          // -2 character list, -1 category list, 0..3 a category grid
    int32_t chara_cursor;
    int32_t top_cursor;    // 0..4
    int32_t grid_row[EQUIP_CATEGORIES];
    int32_t grid_col[EQUIP_CATEGORIES];
    int32_t chara;         // the selected character id
    int32_t entered;       // 0 enter on the next frame, 1 first frame, 2 running
    int32_t leaving;
    int32_t prev_chara_cursor;
    int32_t prev_top_cursor;
    int32_t prev_grid_row;
    int32_t prev_grid_col;
};

extern EquipMenuState equip_menu_state;

// ---- End rolls ---------------------------------------------------------------------------------------

constexpr int LIGHT_PARTICLES = 20;

struct LightParticle {
    float x, y;      // screen centre
    float drift;     // sway amplitude
    float scale;
    int32_t phase;   // frame counter of the particle
};

extern int32_t roll_time;          // music play position / 360, 0 while nothing plays
extern int32_t light_count;        // frames of the light end roll, 0 = not started
extern int light_back_graph;
extern int light_graph;
extern LightParticle light_particle[LIGHT_PARTICLES];
static_assert(std::size(light_particle) == 20);

constexpr int ENDING_ROWS = 4;
constexpr int ENDING_FRAMES = 10;
constexpr int ENDING_CUES = 5;

// Base of the end-roll actors. Every operation takes the scroll value s.
class EndingObject {
public:
    explicit EndingObject(int32_t start);
    virtual void move(int32_t) {}
    virtual void animate(int32_t) {}
    virtual void act(int32_t) {}
    virtual void draw_shadow(int32_t s);
    virtual void draw_back(int32_t s);
    virtual void draw_front(int32_t s);
    virtual ~EndingObject();

    void update(int32_t s);
    void pose_row0();
    void pose_row1();
    void pose_row2();

    int graph[ENDING_ROWS][ENDING_FRAMES];
    int32_t row, frame;           // the cell drawn
    int32_t reset_at[ENDING_CUES];   // cue k at start_x - 700 + reset_at[k]
    int32_t width, height;        // size of the first cell
    int32_t counter;              // restarted at each cue
    int32_t state;                // 0 back pass, 1 front pass, other not drawn
    int32_t flip;                 // non-zero = mirrored
    double x;                     // world x of the centre; screen x = x - s
    double y;                     // feet above the ground line
    double start_x;
    double shadow_dx, shadow_dy;
    double shadow_scale;          // 0 hides the shadow
};
static_assert(sizeof(EndingObject::graph) == 4 * 10 * sizeof(int));
static_assert(sizeof(EndingObject::reset_at) == 5 * sizeof(int32_t));

constexpr int ACTOR_LIST_MAX = 64;
constexpr int ACTOR_BACKGROUNDS = 10;

extern EndingObject* actor_list[ACTOR_LIST_MAX];   // owned; creation order = drawing order
extern int32_t actor_count;
extern int32_t actor_roll_count;   // frames since set-up, 0 = not started
extern int32_t actor_roll_anim;    // animates the far layer
extern int actor_roll_graph[ACTOR_BACKGROUNDS];   // far layer in six frames, then the four nearer layers

// ---- Gallery, viewers and music room --------------------------------------------------------------------

constexpr int STILLS = 44;
constexpr int EPISODE_ITEMS = 100;   // indexed from 1

extern int32_t gallery_screen;    // -1 the menu, 0 stills, 1 episodes, 2 short stories, 3 music room
extern int32_t gallery_cursor;    // 0..4, 4 BACK
extern int32_t gallery_leaving;
extern int32_t still_cursor;      // 1..44, 45 BACK
extern int32_t still_loaded;
extern int32_t still_full;
extern int still_graph[STILLS + 1];   // entries 1..44
static_assert(std::size(still_graph) == 45);

extern int32_t episode_cursor;        // character row; the row after the last is BACK
extern int32_t episode_level;         // 0 character list, 1 episode list
extern int32_t episode_item[EPISODE_ITEMS][2];        // (row, column) of each listed episode
static_assert(std::size(episode_item) == 100);   // up to 99 episodes, indexed from 1
extern const char* episode_title_list[EPISODE_ITEMS];  // its title, or none
extern int32_t episode_count;         // listed episodes + 1 (BACK)
extern int32_t episode_list_cursor;
extern int32_t ss_cursor;             // 1..9, 10 BACK
extern int32_t ss_set, ss_number;     // the short story scene 83 plays
extern int32_t ss_started;

extern int32_t music_cursor;      // 1..N, N BACK
extern int32_t music_room_open;

// ---- Shops and presents -------------------------------------------------------------------------------------

constexpr int PRESENT_CHARAS = 7;

extern int32_t shop_tab;              // 0 music, 1 presents, 2 special
extern int32_t shop_tab_prev;
extern int32_t preview_timer;         // frames since a preview started, 0 none
extern int32_t music_shop_cursor;
extern int32_t music_shop_cursor_prev;
extern int32_t last_present[PRESENT_CHARAS][2];   // last and second-last kind given, -1 none
static_assert(std::size(last_present) == 7);
extern int32_t present_shop_cursor;   // 1..9 kinds, 10 BACK
extern int32_t present_shop_cursor_prev;
extern int32_t give_cursor;
extern int32_t give_cursor_prev;
extern int32_t special_shop_cursor;
extern int32_t special_shop_cursor_prev;
extern int32_t lottery_used;          // 1 once the lottery was tried in this run
