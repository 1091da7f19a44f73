// Free time through the real main loop, headless, from a game folder holding a
// fixture save: LOAD, the mode menu's 自由時間, a walk over the map, a blade
// upgrade, Riel's episode in scene 82, its results in scene 27, the gauge back
// in the lobby, the three shop tabs (a present bought), and a present given
// after a refusal. Screenshots go to free_time_path/; positions are checked in
// the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "menu/free_time.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/plan_pilot.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace plan_pilot;

namespace {

// Holds both the screenshots and game.log, so one folder shows what a run drew and logged.
const std::string SHOTS = std::string(QV_BINARY_DIR) + "/free_time_path";

// Steps inside the run write these figures and the test body reads them afterwards. The object is
// passed to Run as an address and a byte size, so keep its members plain numbers, without strings
// or pointers. The start values match no expected result: a step that never ran leaves -1 or 0,
// and the comparison after the run fails.
struct Seen {
    int blade_before = -1, blade_after = -1;
    int ap_before = -1, ap_after = -1;
    int back_num = -1;
    int bond_before = -1, bond_after = -1;
    int sweets_bought = 0;
    int mp_before = -1, mp_after = -1;
    int affinity_before = -1, affinity_after = -1;
    int present_scene = 0;
};
Seen seen;

// Right edge of a bar that starts at x 396 and is 196 px long at value 100. The cast drops the
// fraction: 24 gives 47.04, so 47 px and an edge at 443; 100 gives 592.
int bar_end(int value) { return 396 + static_cast<int>(value / 100.0 * 196); }

// Accepts any picture of the walking figure, because the frame showing at the moment of the check
// depends on timing; the position is what has to match.
bool walker_at(int x, int y) {
    for (int h : ft_walk_graph) {
        if (drew_kind(DrawKind::Rotated, h, x, y)) return true;
    }
    return false;
}
// Looks through all pictures of all arrow sheets, so a check holds whichever one is on screen at
// that moment.
bool arrow_at(int x, int y) {
    for (const auto& sheet : ft_arrow_graph) {
        for (int h : sheet) {
            if (drew(h, x, y)) return true;
        }
    }
    return false;
}
// rfind with start 0 can match at index 0 alone, which makes it a prefix test. The tail of the
// line stays free, so figures printed after the prefix need not be known here.
bool text_starts(const char* prefix, int x, int y) {
    return find_call([&](const DrawCall& c) {
               return c.kind == DrawKind::Text && c.x == x && c.y == y && c.text.rfind(prefix, 0) == 0;
           }) != nullptr;
}
// An empty string drawn on the row does not count, so a message box with no message fails the
// check.
bool any_text_at_row(int y) {
    return find_call([&](const DrawCall& c) { return c.kind == DrawKind::Text && c.y == y && !c.text.empty(); }) !=
           nullptr;
}

// The lobby from the mode menu to the give screen and back to the mode menu.
std::vector<Act> plan() {
    // The list is complete before any step runs. The lambdas therefore read the game's globals
    // when their step is reached, not while the plan is built, and a step may rely on what earlier
    // steps left behind.
    std::vector<Act> p;
    auto add = [&p](std::initializer_list<Act> acts) { p.insert(p.end(), acts); };
    // The two lobby frames after a tap let the game see one press end before the next begins, so
    // two equal keys in a row count as two moves.
    auto walk = [&add](std::initializer_list<int> keys) {
        for (int k : keys) add({tap(k), wait_in(80, 2)});
    };
    // LOAD, the mode menu, 自由時間.
    add({wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z), wait_in(60, 20),
         until([] { return mode_cursor == 3; }, KEY_DOWN), tap(KEY_Z), wait_in(80, 20), screenshot("01_map"),
         check("the entry set-up", [] { return lobby_ready == 1 && lobby_place == 0 && lobby_screen == 0; }),
         check("the map, black then itself, and the figure over place 1",
               [] { return drew_kind(DrawKind::Rotated, map_graph, 241, 210) && walker_at(144, 80); })});
    // Over the map to Riel's room: right, down, left.
    walk({KEY_RIGHT});
    // The check labels use the numbers on the map, while lobby_place is an index in another order:
    // place 6 is index 1, place 3 is 2, place 8 is 4 and place 9 is 5.
    add({check("place 6", [] { return lobby_place == 1 && walker_at(215, 95); })});
    // Down leads from index 1 to 3, and left from 3 to 2.
    walk({KEY_DOWN, KEY_LEFT});
    add({wait_in(80, 3), screenshot("02_riel_room"),
         check("the figure over place 3 and its picture warped into the window",
               [] {
                   return lobby_place == 2 && walker_at(165, 128) &&
                          drew_quad(lobby_place_graph[2], 376, 150, 616, 330) &&
                          drew(menu_scene_graph[3], 372, 44);
               })});
    // The blade upgrade with the status panel slid in.
    add({tap(KEY_Z), wait_in(80, 14), screenshot("03_actions_status"),
         check("the action list and the status panel",
               [] {
                   // 160 is the shift of the fully opened panel, so the 14 frames waited before
                   // this check have to outlast the slide.
                   return lobby_screen == 1 && lobby_bar_shift == 160 && drew(st_window_graph, 480, 115) &&
                          drew(menu_scene_graph[11], 392, 70) && drew(menu_scene_graph[12], 392, 94) &&
                          drew(menu_scene_graph[13], 392, 118);
               }),
         run([] {
             // Must run before the next tap of Z, which spends the points and raises the level at
             // once.
             seen.blade_before = progress.status[1];
             seen.ap_before = progress.active_point;
         }),
         tap(KEY_Z), wait_in(80, 54), screenshot("04_upgrade"),
         check("the upgrade's gauge: old and new value, the three arrows, its line",
               [] {
                   // The level is booked on the key press while the gauge display is still
                   // running, so the new values can be taken here in the middle of it. The
                   // fixture's level 10 has become 11, shown with 100 added as 111.
                   const int v = progress.status[1] + 100;
                   seen.blade_after = progress.status[1];
                   seen.ap_after = progress.active_point;
                   return lobby_upgrade == ACT_UPGRADE_BLADE && arrow_at(468, 300) && arrow_at(484, 300) &&
                          arrow_at(500, 300) && drew_box(426, 320, 572, 323) && v > 100;
               }),
         until([] { return lobby_upgrade == 0; }, 0)});
    // Riel's episode: its cost, TIME line and bars, then scene 82 in her room.
    add({tap(KEY_DOWN), wait_in(80, 4), screenshot("05_episode_offer"),
         check("the bars and the TIME line",
               [] {
                   // The bar edges are worked out from the values the game holds at this moment,
                   // so the check follows the fixture: affinity 20 ends at 435 and bond 24 at 443.
                   const int a = progress.affinity[3], b = progress.bond[3];
                   seen.bond_before = b;
                   seen.affinity_before = a;
                   return lobby_action(lobby_place, lobby_item) == ACT_EPISODE &&
                          drew_box(396, 275, bar_end(a), 286) && drew_box(396, 306, bar_end(b), 322) &&
                          drew(ft_small_graph[3], 510, 150) && text_starts("TIME", 20, 450);
               }),
         tap(KEY_Z), wait_in(82, 60), screenshot("06_episode"),
         check("the room behind the episode",
               [] {
                   // The number alone would hold even if the picture had failed to load, so the
                   // handle and the actual draw at the origin are checked too.
                   seen.back_num = gl.back_num;
                   return gl.back_num == 13 && picture_graph[13] > 0 && drew(picture_graph[13], 0, 0);
               }),
         read_text(82), wait_in(27, 30), screenshot("07_result"),
         check("the result message", [] { return any_text_at_row(130); }), wait_in(27, 25), tap(KEY_Z),
         wait_in(80, 20), screenshot("08_gauge"),
         check("the gauge runs with its arrows",
               [] {
                   // The results have already booked the new bond, and the lobby then moves its
                   // shown value towards it. The arrow is looked for at the end of the real value,
                   // and one on either bar is enough.
                   seen.bond_after = progress.bond[3];
                   return lobby_gauge > 0 && (arrow_at(bar_end(progress.bond[3]) + 4, 302) ||
                                              arrow_at(bar_end(progress.affinity[3]) + 4, 266));
               }),
         until([] { return lobby_gauge == 0; }, 0),
         check("the shown values reached the real ones", [] { return lobby_shown_bond == progress.bond[3]; })});
    // The shop at place 9: down, down, left, left.
    add({until([] { return lobby_screen == 0; }, KEY_X)});
    // The indices passed are 2, 4, 7, 6 and 5.
    walk({KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_LEFT});
    // The first Z opens the action list and the second one enters the shop, so leaving later takes
    // X twice: from screen 2 to 1, then to the map at 0.
    add({check("place 9", [] { return lobby_place == 5 && lobby_action(lobby_place, 0) == ACT_SHOP; }),
         tap(KEY_Z), wait_in(80, 2), tap(KEY_Z), wait_in(80, 20), screenshot("09_music_shop"),
         check("the tabs, music first",
               [] {
                   return lobby_screen == 2 && shop_tab == 0 && drew(menu_scene_graph[17], 384, 80) &&
                          drew(menu_scene_graph[18], 468, 80) && drew(menu_scene_graph[19], 552, 80);
               }),
         tap(KEY_RIGHT), wait_in(80, 10), screenshot("10_present_shop"),
         check("the present tab", [] { return shop_tab == 1 && drew_text("お菓子", 404, 104); }),
         run([] {
             // sweets_bought holds the stock before the purchase for now; the check after the tap
             // turns it into the difference.
             seen.mp_before = progress.material_point;
             seen.sweets_bought = progress.present[1];
         }),
         tap(KEY_Z), wait_in(80, 2),
         check("sweets bought", [] {
             // Used to record, so it returns true and leaves the judging to the test body. It has
             // to run exactly once, because a second pass would subtract the difference instead of
             // the old stock. With the fixture, 1 - 0 gives 1.
             seen.mp_after = progress.material_point;
             seen.sweets_bought = progress.present[1] - seen.sweets_bought;
             return true;
         }),
         tap(KEY_RIGHT), wait_in(80, 10), screenshot("11_special_shop"), check("the special tab", [] { return shop_tab == 2; }),
         tap(KEY_X), wait_in(80, 2), check("out of the shop", [] { return lobby_screen == 1; }), tap(KEY_X),
         wait_in(80, 2)});
    // Back to Riel and the give screen: the mug is refused, the sweets go.
    walk({KEY_UP, KEY_UP, KEY_LEFT});
    // The walk passed 5, 4, 3 and 2. Riel's list is upgrade, episode, present, so two taps of Down
    // reach the present item from the top.
    add({check("Riel's room again", [] { return lobby_place == 2 && lobby_screen == 0; }), tap(KEY_Z),
         wait_in(80, 2), tap(KEY_DOWN), wait_in(80, 2), tap(KEY_DOWN), wait_in(80, 2),
         check("the present item", [] { return lobby_action(lobby_place, lobby_item) == ACT_PRESENT; }), tap(KEY_Z),
         wait_in(80, 4), tap(KEY_DOWN), wait_in(80, 4), screenshot("12_give_refused"),
         check("the mug given once already",
               [] {
                   // The give cursor is the present's number: one Down moved it from 1, the
                   // sweets, to 2, the mug.
                   return lobby_screen == 3 && give_cursor == 2 &&
                          drew_text("このプレゼントは一度しかあげられません", 20, 420);
               }),
         tap(KEY_Z), wait_in(80, 2), check("nothing given", [] { return lobby_screen == 3 && progress.present[2] == 1; }),
         tap(KEY_UP), wait_in(80, 2), tap(KEY_Z), wait_in(82, 30), screenshot("13_present_scene"),
         check("the present scene in her room", [] {
             // Row 17 holds the present scenes. Another row is stored as -1, so a wrong scene that
             // happens to have column 1 cannot pass for the right one.
             seen.present_scene = ft_episode_row[3] == 17 ? ft_episode_col[3] : -1;
             return gl.back_num == 13;
         }),
         read_text(82), wait_in(27, 55), tap(KEY_Z), wait_in(80, 10),
         until([] { return lobby_gauge == 0; }, 0),
         check("the affinity booked", [] {
             seen.affinity_after = progress.affinity[3];
             return true;
         })});
    // Place 8 without an account: the registration entry, cancelled with Esc.
    add({until([] { return lobby_screen == 0; }, KEY_X)});
    walk({KEY_DOWN});
    // The fixture leaves online_id empty, which is why this place offers registration instead of
    // its usual list.
    add({check("place 8 offers the registration", [] { return lobby_action(lobby_place, 0) == ACT_REGISTER; }),
         tap(KEY_Z), wait_in(80, 10), screenshot("14_account_entry"), tap(KEY_ESCAPE), wait_in(80, 4),
         check("cancelled: nothing kept",
               [] { return progress.online_id[0] == '\0' && progress.online_pass[0] == '\0' && lobby_screen == 0; })});
    // Out of the lobby through the fade.
    add({tap(KEY_X), wait_in(60, 10)});
    return p;
}

// Sets the root before load_config and save_data, so both work in the temporary folder. Everything
// the walk needs must be in progress before save_data, since the game later gets these values by
// loading the save.
void write_fixture_save(const std::string& root) {
    PlatformOptions options;
    options.root = root;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    load_config();
    progress.help_seen[0] = progress.help_seen[1] = 1;
    progress.mission_clear[1][0] = 1;
    progress.mission_stage = 2;
    progress.active_point = 800;
    progress.material_point = 3000;
    // At level 10 the upgrade costs 10 / 2 + 5 = 10 points, well within the 800 above.
    progress.status[1] = 10;
    // Twelve seen cells that no offer rule of Riel's reads: bond 24, presents open.
    for (int k = 0; k < 12; ++k) progress.episode[3][19][k] = 1;
    // Set by hand because marking cells as seen does not raise the bond; the results screen does
    // that. Twelve cells at 2 points come to the same 24.
    progress.bond[3] = 24;
    progress.affinity[3] = 20;
    progress.present[2] = 1;          // the mug, given to Riel once already
    // This seen mark in the present row is what makes the mug a repeat. The stock of 1 stays, so
    // the refusal cannot come from having none left.
    progress.episode[3][17][2] = 1;
    progress.saved = 1;
    save_data();
}

// The game runs once through the whole plan. Checks inside the plan judge single moments, while
// the comparisons below need figures from two moments or the finished pictures and log.
TEST(FreeTimePath, LobbyUpgradeEpisodeResultGaugeShopsAndPresent) {
    fs::create_directories(SHOTS);
    // Pictures of an earlier run would otherwise satisfy the reading loop at the end even if this
    // run never took them.
    for (const auto& entry : fs::directory_iterator(SHOTS)) {
        if (entry.path().extension() == ".png") fs::remove(entry.path());
    }
    // Has to outlive run_game_main, which plays from this folder.
    TempRoot root;
    write_fixture_save(root.path);
    plan_pilot::Run game;
    game.root = root.path;
    game.log = SHOTS + "/game.log";
    game.shots = SHOTS;
    game.plan = plan;
    game.extra = &seen;
    game.extra_size = sizeof seen;
    const Result r = run_game_main(game);
    // These expectations do not stop the test, so after a failed run the figures gathered so far
    // are still compared and reported.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_STREQ(r.failure, "");
    EXPECT_EQ(r.done, 1);
    std::printf("%d frames, %d checks held\n", r.frames, r.checks);

    EXPECT_EQ(seen.blade_after, seen.blade_before + 1);
    // Integer division on the level before the purchase: 10 / 2 + 5 = 10, so the points go from
    // 800 to 790.
    EXPECT_EQ(seen.ap_before - seen.ap_after, seen.blade_before / 2 + 5) << "level / 2 + 5 Active Point";
    EXPECT_EQ(seen.back_num, 13);
    EXPECT_GT(seen.bond_after, seen.bond_before) << "the episode pays its bond";
    EXPECT_EQ(seen.sweets_bought, 1);
    // The sweets cost 100 Material Point, which takes the fixture's 3000 to 2900.
    EXPECT_EQ(seen.mp_before - seen.mp_after, 100);
    EXPECT_NE(seen.affinity_after, seen.affinity_before) << "the sweets moved Riel's affinity";
    EXPECT_EQ(seen.present_scene, 1) << "present 1 plays row 17, column 1";

    for (const char* name : {"01_map", "02_riel_room", "03_actions_status", "04_upgrade", "05_episode_offer",
                             "06_episode", "07_result", "08_gauge", "09_music_shop", "10_present_shop",
                             "11_special_shop", "12_give_refused", "13_present_scene", "14_account_entry"}) {
        Image image;
        // Stops at a picture that cannot be read, because its brightness would mean nothing; the
        // threshold below then catches a black screen.
        ASSERT_TRUE(read_png(SHOTS + "/" + name + ".png", &image)) << name;
        EXPECT_GT(image.mean_brightness(), 8.0) << name << " shows something";
    }
    // The path loads every picture, sound and script it names.
    for (const std::string& line : unexpected_log_lines(game.log, {})) ADD_FAILURE() << "unexpected log line: " << line;
}

}  // namespace
