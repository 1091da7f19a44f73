// The global frame state `gl` and the shell's per-frame globals: every
// subsystem reads them, so they stand alone.
#pragma once

#include <cstdint>

// The global game-state record, one instance for the whole run. Every field is
// a 32-bit signed integer, in this order, 0 at program start.
struct GameState {
    int32_t quit;           // 1 ends the loop once the frame has been paced
    int32_t func_state;     // current scene 0..110
    int32_t stage;          // mission 1..21
    int32_t route;          // story route 0..5
    int32_t sp_flag;        // 1 = special chapter (action_main_sp)
    int32_t result_stage;   // stage handed to the result screen
    int32_t next_state;     // scene entered when the fade ends
    int32_t exit_request;   // 0 none, 1 retire, 2 retry
    int32_t capture;        // 1 = capture the finished frame this frame
    int32_t category;       // training category
    int32_t road_time;      // frames played before the boss
    int32_t boss_time;      // frames of boss fighting
    int32_t play_time;      // frames played in the stage
    int32_t frame;          // main-loop frame counter, 1..360000 after the first frame
    int32_t count;          // stage clock
    int32_t block_num;      // stage blocks in use
    int32_t bgm_count;      // frames since the current music was requested
    int32_t spawn_count;    // wave clock
    int32_t kill_count;     // enemies defeated in the current road part
    int32_t screen_enemies; // live enemies of the current screen
    int32_t section;        // stage part
    int32_t active_point;   // Active Points earned in this stage
    int32_t wait_flag;      // 1 at each part start until the caption clears it
    int32_t skip_request;   // the pause asked to skip the current fight part
    int32_t skip_count;     // skips taken in this stage
    int32_t equip_return;   // scene the equipment screen returns to
    int32_t equip_chara;    // character shown by the equipment screen
    int32_t back_num;       // scenario picture index
    int32_t backG_eff;      // background-effect selector; only 0 is valid
    int32_t action_on;      // 1 while an action part runs
    int32_t mode;           // 0 story, 1 training, 2 hard training
    int32_t ending;         // ending branch (recorded in replays)
    int32_t replay_ending;  // ending branch read back from a replay
    int32_t volume;         // master music volume 0..255
    int32_t loop_pos[186];  // loop start per title_num in ms, 0 = whole file
};
static_assert(sizeof(GameState) == (34 + 186) * 4);

extern GameState gl;

constexpr int FRAME_WRAP = 360000;
constexpr int SE_COUNT = 100;

extern int32_t se_request[SE_COUNT];   // per-frame sound-effect requests
extern int capture_graphic;            // 640x480 copy of a finished frame
extern int32_t text_mode;              // 0 action, 1 text over the action, other: draw only
extern int32_t logo_count;             // logo scene frame counter
extern int32_t fade_count;             // fade scene frame counter, 0 between fades
extern int logo_graphic;               // "etc/data/img/back/still/logo.jpg"
