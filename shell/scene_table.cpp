// The scene table: every gl.func_state of the game, what runs in it, and where
// the loop itself goes afterwards. A new scene is a new row.
//
// The flow of the game, as the rows lead through it:
//   boot        0 common assets -> 1 logo -> 2 start-up init -> 50 title menu
//   main road   50 title -> 60 mode menu -> 70 missions / 75, 76 training
//               -> 77..79 sortie -> 99 stage set-up -> 100 action
//               -> 25 result -> 30 save prompt -> 60
//   fades       a scene writes its target and calls start_fade(): 12 darkens
//               the captured frame, then enters gl.next_state
//
// Columns: state, the scene, and the state the loop sets once the scene ran
// (SCENE_STAYS when the scene moves on by itself). A scene that takes
// arguments gets a small lambda that passes them, e.g.
//   {60, [] { play_bgm(31, BGM_KEEP); mode_menu(); }, SCENE_STAYS},
#include "shell/main_loop.h"

#include "platform/platform.h"
#include "shell/gl.h"
#include "action/action_scene.h"
#include "menu/input_config.h"
#include "menu/replay_menu.h"
#include "menu/vuzuriv_menu.h"
#include "action/pause.h"
#include "action/stage_end.h"
#include "menu/ending.h"
#include "menu/episode_result.h"
#include "menu/equip_menu.h"
#include "menu/free_time.h"
#include "menu/gallery_list.h"
#include "menu/mission_select.h"
#include "menu/result_screen.h"
#include "menu/sortie.h"
#include "stage/common_assets.h"
#include "stage/log_mode.h"
#include "stage/stage_setup.h"
#include "menu/mode_menu.h"
#include "menu/save_menus.h"
#include "menu/settings_menu.h"
#include "menu/title_menu.h"
#include "menu/training_select.h"
#include "shell/shell.h"

#include <array>
#include <iterator>

namespace {

constexpr SceneRow SCENE_ROWS[] = {
    // state  scene               loop sets
    {0,       load_common,        1},
    {1,       scene_logo,         SCENE_STAYS},
    {2,       scene_startup_init, 50},
    {5,       reset_menu,         SCENE_STAYS},
    {6,       reset_confirm,      SCENE_STAYS},
    {7,       carry_over_menu,    SCENE_STAYS},
    {10,      scene_pause,        SCENE_STAYS},
    {11,      log_scene,          SCENE_STAYS},
    {12,      scene_fade,         SCENE_STAYS},
    {15,      quit_menu,          SCENE_STAYS},
    {20,      stage_end,          SCENE_STAYS},
    {25,      result_scene,       SCENE_STAYS},
    {27,      reward_main,        SCENE_STAYS},
    {30,      save_prompt,        SCENE_STAYS},
    {40,      settings_menu,      SCENE_STAYS},
    {41,      general_settings,   SCENE_STAYS},
    {42,      keyboard_type_screen, SCENE_STAYS},
    {43,      free_keyboard_screen, SCENE_STAYS},
    {44,      joypad_screen,      SCENE_STAYS},
    {50,      title_menu,         SCENE_STAYS},
    {60,      [] { play_bgm(31, BGM_KEEP); mode_menu(); }, SCENE_STAYS},
    {70,      mission_menu,       SCENE_STAYS},
    {75,      [] { training_menu(0); }, SCENE_STAYS},
    {76,      [] { training_menu(1); }, SCENE_STAYS},
    {77,      [] { sortie_menu(70); }, SCENE_STAYS},
    {78,      [] { sortie_menu(75); }, SCENE_STAYS},
    {79,      [] { sortie_menu(76); }, SCENE_STAYS},
    {80,      free_time,          SCENE_STAYS},
    {82,      text_scene,         SCENE_STAYS},
    {83,      ss_reader,          SCENE_STAYS},
    {84,      episode_replay,     SCENE_STAYS},
    {85,      equip_menu,         SCENE_STAYS},
    {87,      vuzuriv_menu,       SCENE_STAYS},
    {89,      replay_menu,        SCENE_STAYS},
    {90,      gallery_menu,       SCENE_STAYS},
    {95,      save_menu,          SCENE_STAYS},
    {99,      scene_stage_setup,  100},
    {100,     scene_action,       SCENE_STAYS},
    {110,     ending_main,        SCENE_STAYS},
};

// Rows in rising state order, each state once, inside 0..110.
constexpr bool rows_are_ordered() {
    int last = -1;
    for (const SceneRow& row : SCENE_ROWS) {
        if (row.state <= last || row.state >= SCENE_COUNT) return false;
        if (row.next != SCENE_STAYS && (row.next < 0 || row.next >= SCENE_COUNT)) return false;
        last = row.state;
    }
    return true;
}
static_assert(rows_are_ordered(), "scene rows: rising states, states and next states within 0..110");

// Row index per state, -1 without a row.
constexpr auto ROW_OF_STATE = [] {
    std::array<int, SCENE_COUNT> index{};
    index.fill(-1);
    for (int i = 0; i < static_cast<int>(std::size(SCENE_ROWS)); ++i) index[SCENE_ROWS[i].state] = i;
    return index;
}();

}  // namespace

const SceneRow* scene_row(int state) {
    if (state < 0 || state >= SCENE_COUNT) return nullptr;
    const int i = ROW_OF_STATE[state];
    return i < 0 ? nullptr : &SCENE_ROWS[i];
}

void run_frame_scene() {
    const SceneRow* row = scene_row(gl.func_state);
    if (row == nullptr) {
        print_debug_overlay("不明なgl.func_state\n");
        return;
    }
    row->run();
    if (row->next != SCENE_STAYS) gl.func_state = row->next;
}

bool notice_line_due(int ran) { return ran != 0 && gl.func_state > 2; }
