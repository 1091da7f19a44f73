// The free-time lobby on the headless platform: navigation, upgrades, a visit
// through the episode and its results back to the lobby, presents, the online
// items without a service, and screenshots of the lobby, the shop and a result.
#include "action/records.h"
#include "menu/episode_result.h"
#include "menu/episode_start.h"
#include "menu/free_time.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "online/records.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/log_mode.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

// Runs the lobby, the text scene and the results one frame at a time by direct calls, without the
// main loop. The screens keep their state in globals, which SetUp resets so that no test depends
// on the one before it.
class Lobby : public ::testing::Test {
protected:
    void SetUp() override {
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        progress.help_seen[0] = progress.help_seen[1] = 1;
        // Assigns pad slots to the game's actions. The constants from down to cancel further below
        // rely on this order, so change both together.
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        config.volume = 2;   // no sound effects: the screens do not need them
        // Keeps the mouse from choosing a place while the tests use keys; MapNavigation sets 0 for
        // its mouse part.
        config.mouse_mode = 1;
        load_common();
        load_menu_images(80);
        // With lobby_ready at 0 the next lobby frame does the entry set-up. That is why the tests
        // run an empty frame before their first press.
        lobby_screen = lobby_ready = lobby_place = lobby_item = 0;
        lobby_upgrade = lobby_upgrade_count = lobby_gauge = lobby_leaving = lobby_bar_shift = 0;
        menu_alpha = 0;
        // -1 is no present's number, so the first present given in a test never counts as a
        // repeat.
        for (auto& p : last_present) p[0] = p[1] = -1;
        give_cursor = give_cursor_prev = 1;
        event_loaded = 0;
        gl.func_state = 80;
        gl.frame = 1;
        // Tests search these lines for messages, so lines left by an earlier test must go.
        clear_debug_overlay();
        std::filesystem::create_directories(dir);
    }
    // Plays one frame. count is how many frames the held buttons have been down: 1 is a fresh
    // press, larger values a longer hold. Sound requests are cleared first, so afterwards
    // se_request shows this frame's alone. The screen is picked once, so a change of func_state
    // takes effect in the next call, and a state not listed here runs nothing.
    void frame(std::initializer_list<int> held = {}, int count = 1) {
        std::memset(pad, 0, sizeof pad);
        for (int b : held) pad[b] = count;
        std::memset(se_request, 0, sizeof(int32_t) * SE_COUNT);
        clear_draw_target();
        if (gl.func_state == 80) free_time();
        else if (gl.func_state == 82) text_scene();
        else if (gl.func_state == 27) reward_main();
        present_frame();
        ++gl.frame;
    }
    // Takes two frames: the press and a release. If the press changes the state, the second frame
    // already runs the new screen.
    void press(int b) {
        frame({b});
        frame();
    }
    // Saves the last presented frame and reads it back. It uses EXPECT because the ASSERT macros
    // work only in functions returning void; on failure the caller gets an image without usable
    // content.
    Image shot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        EXPECT_TRUE(read_png(path, &image));
        return image;
    }
    const int down = 0, left = 1, right = 2, up = 3, decide = 4, cancel = 5;
    const std::string dir = std::string(QV_BINARY_DIR) + "/lobby_screens";
    // Must stay above platform: members are built in this order and destroyed in reverse, so the
    // folder exists for the platform's whole life.
    TempRoot root;
    HeadlessPlatform platform{root.path};
};

TEST_F(Lobby, MapNavigation) {
    struct Case {
        int from, key, to;
    };
    // Keys are pad slots: 0 down, 1 left, 2 right, 3 up. The last three cases have no neighbour in
    // that direction and must stay where they are.
    const Case cases[] = {
        {0, 2, 1}, {0, 0, 2}, {1, 1, 0}, {1, 0, 3}, {2, 3, 0}, {2, 2, 3}, {2, 0, 4}, {3, 3, 1}, {3, 1, 2},
        {3, 0, 4}, {4, 3, 3}, {4, 0, 7}, {5, 2, 6}, {5, 3, 4}, {6, 1, 5}, {6, 2, 7}, {6, 3, 4}, {7, 2, 8},
        {7, 1, 6}, {7, 3, 4}, {8, 3, 4}, {8, 1, 7}, {0, 1, 0}, {4, 2, 4}, {8, 0, 8},
    };
    frame();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + " key " + std::to_string(k.key));
        lobby_place = k.from;
        // The hold count is 1 again on each pass, so no release frame is needed between two cases.
        frame({k.key});
        EXPECT_EQ(lobby_place, k.to);
    }
    // The mouse takes the first point within 20 px.
    config.mouse_mode = 0;
    mouse.x = 172 + 11;
    mouse.y = 332;
    // Cleared so that the 1 expected below must come from this frame.
    cursor_hover = 0;
    frame();
    EXPECT_EQ(lobby_place, 5);
    EXPECT_EQ(cursor_hover, 1);
    // Place 5 is tested before 6 and would win if exactly 20 px counted as near. Getting 6 shows
    // that the limit itself is outside.
    mouse.x = 172 + 20;   // 20 px from 5 and 12 px from 6
    frame();
    EXPECT_EQ(lobby_place, 6);
}

TEST_F(Lobby, UpgradesStopAtTheRankCapAndHoldBuysEveryFrame) {
    progress.status[0] = 99;
    // The step costs 99 / 2 + 5 = 54. The extra 100 would pay for another, so when the later press
    // buys nothing, the cap is the reason and not a lack of points.
    progress.active_point = 54 + 100;
    frame();
    press(decide);   // into the action list of place 1
    ASSERT_EQ(lobby_screen, 1);
    press(decide);
    EXPECT_EQ(progress.status[0], 100);   // the last step at rank 0 costs 54
    EXPECT_EQ(progress.active_point, 100);
    EXPECT_EQ(lobby_upgrade, ACT_UPGRADE_SHOT);
    // Long enough for the upgrade display to end, so the next press is not merely ignored because
    // one is still running.
    for (int i = 0; i < 110; ++i) frame();
    EXPECT_EQ(lobby_upgrade, 0);
    press(decide);
    EXPECT_EQ(progress.status[0], 100);

    // Rank 13 caps at 165; holding decide buys one level a frame from frame 30.
    progress.rank = 13;
    progress.status[0] = 150;
    progress.active_point = 5000;
    // One level comes from the fresh press at count 1 and eleven from counts 30 to 40, which gives
    // 162. The next loop needs three more frames to reach 165 and then buys nothing for the rest
    // of the hold.
    for (int count = 1; count <= 40; ++count) frame({decide}, count);
    EXPECT_EQ(progress.status[0], 150 + 1 + 11);
    for (int count = 41; count <= 80; ++count) frame({decide}, count);
    EXPECT_EQ(progress.status[0], 165);
}

TEST_F(Lobby, StatusPanelShowsTheLevelsWithDefenceAsLevelPlus100) {
    struct Case {
        int level, shown;
    };
    for (const Case k : {Case{29, 129}, Case{37, 137}, Case{57, 157}, Case{0, 100}}) {
        progress.status[4] = k.level;
        progress.status[6] = 47;
        apply_status();
        // The 0.5 rounds to the nearest whole number. A product such as 1.29 * 100 may fall just
        // below 129, and the cast alone would then give 128.
        EXPECT_EQ(static_cast<int>(player.defense_base * 100 + 0.5), k.shown) << k.level;
        EXPECT_EQ(player.graze_stat, 40.0);
    }
}

TEST_F(Lobby, VisitPlaysTheEpisodeBooksItAndAnimatesTheGauge) {
    lobby_place = 2;   // Riel's room: blade upgrade, episode, present
    frame();
    press(decide);
    press(down);
    ASSERT_EQ(lobby_action(lobby_place, lobby_item), ACT_EPISODE);
    for (int i = 0; i < 20; ++i) frame();
    const Image room = shot("lobby_riel_episode.png");
    EXPECT_GT(room.mean_brightness(), 10.0);
    press(decide);
    ASSERT_EQ(gl.func_state, 82);
    EXPECT_EQ(gl.back_num, 13);
    EXPECT_NE(picture_graph[13], -1);   // the room, loaded after the script's own pictures went
    // Set on entering the episode, so that the lobby knows on its return that it has a gauge to
    // run.
    EXPECT_EQ(lobby_gauge, 1);
    // Decide goes down on one frame in four, so each time is a fresh press after a release. The
    // limit of 3000 frames turns a scene that never ends into a failure instead of a hang.
    for (int i = 0; i < 3000 && gl.func_state == 82; ++i) frame(i % 4 == 0 ? std::initializer_list<int>{decide}
                                                                              : std::initializer_list<int>{});
    ASSERT_EQ(gl.func_state, 27);
    for (int i = 0; i < 30; ++i) frame();
    shot("lobby_riel_result.png");
    for (int i = 0; i < 30; ++i) frame();
    press(decide);
    ASSERT_EQ(gl.func_state, 80);
    EXPECT_EQ(progress.episode[3][0][0], 1);
    EXPECT_EQ(progress.ft_count[3], 10);
    EXPECT_EQ(progress.bond[3], 2);
    EXPECT_EQ(progress.affinity[3], 2);
    // Back in the lobby: the schedule runs again and the gauge steps up.
    frame();
    EXPECT_EQ(lobby_ready, 1);
    // Row 0, column 0 is now marked as seen, so the repeated set-up offers the next episode, row
    // 1, column 0.
    EXPECT_EQ(ft_episode_row[3], 1);
    EXPECT_EQ(ft_episode_col[3], 0);
    EXPECT_EQ(ft_episode_cost[3], 5);
    int steps = 0;
    for (int i = 0; i < 400 && lobby_gauge != 0; ++i) {
        frame();
        // Sound 38 is requested once for a step of the gauge. As frame() clears the requests
        // beforehand, the sum counts steps; both values rise together, so the total is 2 and not
        // 4.
        steps += se_request[38];
    }
    EXPECT_EQ(lobby_gauge, 0);
    EXPECT_EQ(steps, 2);   // bond 0 -> 2; affinity 0 -> 2 on the same frames
    EXPECT_EQ(lobby_shown_bond, 2);
    EXPECT_EQ(lobby_shown_affinity, 2);
}

TEST_F(Lobby, EpisodeWithoutItsScriptStillReachesTheResults) {
    ft_episode_row[1] = 9;
    ft_episode_col[1] = 9;
    ft_episode_cost[1] = 0;
    // Enters directly, because the lobby's own schedule would replace the row and column set
    // above.
    episode_enter(1);
    ASSERT_EQ(gl.func_state, 82);
    // No button is held, so the scene has to end by itself when there is no script to read.
    for (int i = 0; i < 100 && gl.func_state == 82; ++i) frame();
    EXPECT_EQ(gl.func_state, 27);
    bool logged = false;
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        logged |= std::string(debug_overlay_line(i)).find("read error") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(Lobby, AisSecondMushroomInARowIsTheMine) {
    // Opens Ai's place, which has no actions before this clear.
    progress.mission_clear[4][0] = 1;
    progress.present[9] = 1;
    for (int k = 0; k < 12; ++k) progress.episode[5][1][k] = 1;   // bond above 23
    lobby_place = 7;
    frame();
    ASSERT_EQ(progress.bond[5], 0);   // the bond is the results' business
    // Set after the set-up frame, so that the check above can show that the seen cells alone leave
    // the bond at 0.
    progress.bond[5] = 24;
    press(decide);
    press(down);
    ASSERT_EQ(lobby_action(lobby_place, lobby_item), ACT_PRESENT);
    press(decide);
    ASSERT_EQ(lobby_screen, 3);
    // Makes the next mushroom the second in a row. Present 9 then plays column 15 instead of its
    // own column 9.
    last_present[5][0] = 9;
    give_cursor = give_cursor_prev = 9;
    // One frame and not press(), whose release frame would already run the text scene before the
    // values are checked.
    frame({decide});
    ASSERT_EQ(gl.func_state, 82);
    EXPECT_EQ(ft_char, 5);
    EXPECT_EQ(ft_episode_row[5], 17);
    EXPECT_EQ(ft_episode_col[5], 15);
    EXPECT_EQ(progress.present[9], 0);
}

TEST_F(Lobby, PlacesWithoutActionsAndLeaving) {
    lobby_place = 7;   // Ai before stage 4
    frame();
    press(decide);
    EXPECT_EQ(lobby_screen, 0);
    // The lobby is still on the map after the ignored press, so the place can be changed directly;
    // the same key now opens a list.
    lobby_place = 5;
    press(decide);
    EXPECT_EQ(lobby_screen, 1);
    press(cancel);
    EXPECT_EQ(lobby_screen, 0);
    press(cancel);
    EXPECT_EQ(lobby_leaving, 1);
    // Leaving takes several frames; lobby_ready must be 0 at its end so that the next visit does
    // the entry set-up again.
    for (int i = 0; i < 20 && gl.func_state == 80; ++i) frame();
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(lobby_ready, 0);
}

TEST_F(Lobby, OnlineItemsWithoutTheService) {
    // Registration: the headless entry cancels, so nothing is kept or sent.
    lobby_place = 4;
    frame();
    press(decide);
    EXPECT_EQ(progress.online_id[0], '\0');
    EXPECT_EQ(lobby_screen, 0);

    // With an account present, the same key at the same place opens the action list instead of the
    // registration.
    std::strcpy(progress.online_id, "ao_01");
    std::strcpy(progress.online_pass, "secret99");
    press(decide);
    ASSERT_EQ(lobby_screen, 1);
    press(decide);   // the event item: no version answer, no event screen
    EXPECT_EQ(lobby_screen, 1);
    EXPECT_EQ(event_loaded, 0);
    press(down);
    press(decide);   // my page with no host: logged, nothing opened
    bool logged = false;
    // Goes through all lines without stopping at the match, because the password must not appear
    // in any of them.
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        const std::string line = debug_overlay_line(i);
        logged |= line.find("マイページ") != std::string::npos;
        EXPECT_EQ(line.find("secret99"), std::string::npos);
    }
    EXPECT_TRUE(logged);
    // The ID/PASS change starts at frame 90 of holding left; cancelled, both stay.
    for (int count = 1; count <= 90; ++count) frame({left}, count);
    EXPECT_STREQ(progress.online_id, "ao_01");
    EXPECT_STREQ(progress.online_pass, "secret99");
    EXPECT_EQ(lobby_screen, 0);
}

TEST_F(Lobby, EventTextsReadAsDecimalIntegers) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading blanks are skipped, one sign is taken, and digits are read up to the first other
    // character. "- 5" gives 0 because a blank follows the sign. Values beyond the 32-bit range
    // stop at its ends instead of wrapping.
    const Case cases[] = {
        {"", 0},           {"12", 12},       {"  -7", -7},     {"+3x", 3},  {"abc", 0},
        {" \t42", 42},     {"- 5", 0},       {"007", 7},       {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},          {"-99999999999", INT32_MIN}, {"2147483647", INT32_MAX},
    };
    for (const Case& k : cases) EXPECT_EQ(event_text_value(k.text), k.value) << '"' << k.text << '"';
}

TEST_F(Lobby, Screenshots) {
    progress.active_point = 500;
    progress.status[0] = 20;
    frame();
    press(decide);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(lobby_bar_shift, 160);
    shot("lobby_shot_upgrade.png");
    press(decide);
    // Takes the picture while the upgrade display is running. The 80 frames after it bring the
    // total past its end, so the cancel that follows reaches the action list.
    for (int i = 0; i < 30; ++i) frame();
    shot("lobby_shot_upgrade_running.png");
    for (int i = 0; i < 80; ++i) frame();
    press(cancel);

    lobby_place = 5;
    progress.material_point = 4321;
    frame();
    press(decide);
    press(decide);
    ASSERT_EQ(lobby_screen, 2);
    for (int i = 0; i < 20; ++i) frame();
    // The picture must be written and read back; how it looks is left to whoever opens it.
    shot("lobby_music_shop.png");
    press(right);
    EXPECT_EQ(shop_tab, 1);
    shot("lobby_present_shop.png");
}

}  // namespace
