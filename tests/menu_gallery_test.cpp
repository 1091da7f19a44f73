// The gallery: its list window, the still viewer with the backdrop keys, the
// episode list, the timing of the story scenes, and the music room.
#include <gtest/gtest.h>

#include <string>

#include "menu/gallery_list.h"
#include "menu/records.h"
#include "stage/records.h"
#include "tests/support/menu_keys_fixture.h"

namespace {

// Gallery screens are run a frame at a time with chosen keys down, and the cursors, scene numbers,
// records and logged draw calls are compared after each run. The screens keep their state in
// globals, so the setup puts these back before every test, and a test then sets gallery_screen to
// the screen it needs, -1 being the gallery's own menu. Hold tests note the frame numbers on which
// a value moved, so they fix the repeat timing as well as the end position. A frame without keys
// between two presses makes the second a fresh one.
class Gallery : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        gallery_screen = -1;
        still_cursor = 1;
        still_loaded = still_full = 0;
        music_cursor = 1;
        music_room_open = 0;
        episode_cursor = 1;
        gl.func_state = 90;
    }
    // Picks the list's rows by their text column, x 142, in the order they were drawn, which
    // leaves out help lines elsewhere. It reads the log as it stands, so call it right after the
    // frame to be judged.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.x == 142) out.push_back(c.text);
        }
        return out;
    }
};

TEST_F(Gallery, ListWindowRowsScrollWithTheCursor) {
    struct Case {
        int n, c;
        int first, last_line;   // row on line 0, row on line 10 (0 = filler)
    } cases[] = {
        {5, 1, 1, 5}, {5, 5, 1, 5}, {11, 11, 1, 11}, {45, 1, 1, 11}, {45, 10, 1, 11},
        {45, 11, 2, 12}, {45, 30, 21, 31}, {45, 44, 35, 45}, {45, 45, 35, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "," << c.c);
        EXPECT_EQ(gallery_list_row(c.n, c.c, 0), c.first);
        EXPECT_EQ(gallery_list_row(c.n, c.c, 10), c.last_line);
    }
    EXPECT_EQ(gallery_list_row(5, 2, 4), 0) << "a short list fills with ？？？ before BACK";
    // Entry 0 is never shown, as rows count from 1; the null at 3 stands for a locked row.
    const char* texts[5] = {nullptr, "a", "b", nullptr, "d"};
    frame([&] { gallery_list(5, 5, texts); });
    const std::vector<std::string> shown = lines();
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[0], "a");
    EXPECT_EQ(shown[2], "？？？");
    EXPECT_EQ(shown[5], "？？？");
    EXPECT_EQ(shown[10], "BACK");
    // The cursor is on row 5, BACK, so the triangle belongs on the bottom line and not on the
    // fifth.
    EXPECT_EQ(calls_of(triangle_graph).at(0).y, 304);
}

TEST_F(Gallery, StillViewerWrapsOnPressesAndSetsTheBackdrop) {
    gallery_screen = 0;
    progress.cg_open[2] = 1;
    frame(cg_viewer);
    EXPECT_EQ(still_loaded, 1);
    // One row above BACK, so 20 frames of holding have ample time to wrap if the hold did not stop
    // there.
    still_cursor = 44;
    for (int i = 0; i < 20; ++i) frame(cg_viewer, {&KeyConfig::down});
    EXPECT_EQ(still_cursor, 45) << "holding down stops on BACK";
    // Releases the key; without this frame the next press would only continue the hold.
    frame(cg_viewer);
    tap(cg_viewer, &KeyConfig::down);
    EXPECT_EQ(still_cursor, 1) << "a fresh press wraps";
    still_cursor = 2;
    for (int i = 0; i < 20; ++i) frame(cg_viewer, {&KeyConfig::up});
    EXPECT_EQ(still_cursor, 1) << "holding up stops on row 1";
    frame(cg_viewer);
    tap(cg_viewer, &KeyConfig::up);
    EXPECT_EQ(still_cursor, 45);
    // From BACK this wraps to still 1, which is locked; only still 2 was opened.
    tap(cg_viewer, &KeyConfig::down);
    tap(cg_viewer, &KeyConfig::bomb);
    EXPECT_EQ(progress.menu_back, 0) << "a locked still is no backdrop";
    // The fade does not run here, because the test calls the viewer directly, so the scene number
    // is put back by hand.
    gl.func_state = 90;
    tap(cg_viewer, &KeyConfig::down);
    tap(cg_viewer, &KeyConfig::bomb);
    EXPECT_EQ(progress.menu_back, 2);
    EXPECT_EQ(gl.func_state, 12) << "through the fade";
    EXPECT_GT(menu_back_graph, 0);
    // Still 2 is now the backdrop, so the help line offers the bomb key for the default instead.
    EXPECT_TRUE(drew_text("拡大：ショットキー　背景を初期設定に戻す：ボムキー"));
    gl.func_state = 90;
    tap(cg_viewer, &KeyConfig::bomb);
    EXPECT_EQ(progress.menu_back, 0) << "bomb on the backdrop gives the default back";
    // The custom picture only with the gallery value set.
    tap(cg_viewer, &KeyConfig::support);
    EXPECT_EQ(progress.menu_back, 0);
    progress.gallery_value = 1;
    // The support key works as a switch: -1 marks the custom picture, and a second press goes back
    // to 0.
    tap(cg_viewer, &KeyConfig::support);
    EXPECT_EQ(progress.menu_back, -1);
    tap(cg_viewer, &KeyConfig::support);
    EXPECT_EQ(progress.menu_back, 0);
    // Full view and back; the blade closes the viewer.
    gl.func_state = 90;
    tap(cg_viewer, &KeyConfig::shot);
    EXPECT_EQ(still_full, 1);
    gl.func_state = 90;
    frame(cg_viewer);
    EXPECT_EQ(calls_of(still_graph[2]).back().x, 0);
    // The blade goes back one level at a time: here from the full view to the list, and only the
    // next press closes the viewer.
    tap(cg_viewer, &KeyConfig::blade);
    EXPECT_EQ(still_full, 0);
    EXPECT_EQ(gallery_screen, 0);
    frame(cg_viewer, {&KeyConfig::blade});
    EXPECT_EQ(gallery_screen, -1);
    EXPECT_EQ(still_loaded, 0);
    EXPECT_EQ(still_cursor, 1);
}

TEST_F(Gallery, EpisodeTitlesFollowTheGridInOrder) {
    episode_cursor = 3;
    progress.episode[3][17][1] = 1;   // "お菓子"
    progress.episode[3][0][0] = 1;    // "初回"
    progress.episode[3][0][9] = 1;    // untitled
    // Three episodes and BACK. Entries start at 1 and go by row, then by column: (0, 0), (0, 9),
    // (17, 1). An untitled episode keeps its place with a null title.
    EXPECT_EQ(episode_titles(), 4);
    EXPECT_STREQ(episode_title_list[1], "初回");
    EXPECT_EQ(episode_title_list[2], nullptr);
    EXPECT_EQ(episode_item[2][1], 9);
    EXPECT_STREQ(episode_title_list[3], "お菓子");
    EXPECT_EQ(episode_item[3][0], 17);
    // All 400 are set to reach the limit. Entry 99 is the cell with index 98, and 98 = 4 * 20 +
    // 18, hence row 4, column 18.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) progress.episode[3][r][c] = 1;
    }
    EXPECT_EQ(episode_titles(), 100) << "at most 99 episodes";
    EXPECT_EQ(episode_item[99][0], 4);
    EXPECT_EQ(episode_item[99][1], 18);
}

TEST_F(Gallery, StoryScenesReturnAfterTheScriptEnds) {
    struct Case {
        int scene;
        int text_off_at;   // clock whose frame hides the text, 0 none
    } cases[] = {{83, 0}, {84, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::memset(&scenario, 0, sizeof scenario);
        // The script is marked as started and already ended, so that only the closing clock is
        // measured.
        scenario.end = 1;
        ss_started = 1;
        gl.func_state = c.scene;
        bgm_channel[bgm_current].title_num = -1;   // title 31 on route 0 plays the menu music 32
        int music_at = -1, back_at = -1, hidden_at = -1;
        // Stops at the first return to scene 90, or after 60 frames; a mark that was never reached
        // stays -1 and fails.
        for (int i = 1; i <= 60 && back_at < 0; ++i) {
            if (c.scene == 83) {
                frame(ss_reader);
            } else {
                frame(episode_replay);
            }
            // Each mark keeps the clock of the first frame on which its change shows.
            if (music_at < 0 && bgm_channel[bgm_current].title_num == 32) music_at = scenario.end_clock;
            if (text_mode == 0 && hidden_at < 0) hidden_at = scenario.end_clock;
            if (gl.func_state == 90) back_at = scenario.end_clock;
        }
        EXPECT_EQ(music_at, 20);
        EXPECT_EQ(back_at, 41);
        if (c.text_off_at) EXPECT_EQ(hidden_at, c.text_off_at);
    }
}

TEST_F(Gallery, MusicRoomRowsVolumeAndGauge) {
    gallery_screen = 3;
    progress.music_open[5] = progress.music_open[130] = progress.music_open[199] = 1;
    int titles[200];
    // Rows hold the open titles in rising order from index 0, and 199, the last index of the
    // array, is still found.
    ASSERT_EQ(music_room_rows(titles), 3);
    EXPECT_EQ(titles[2], 199);
    config.volume = 0;
    int lowered_at[8] = {};
    int n = 0;
    // Held for 24 frames, the key lowers the volume on frames 1, 12, 16, 20 and 24, five steps in
    // all.
    for (int f = 1; f <= 24; ++f) {
        const int before = config.volume;
        frame(music_room, {&KeyConfig::left});
        if (config.volume != before && n < 8) lowered_at[n++] = f;
    }
    EXPECT_EQ(n, 5);
    EXPECT_EQ(lowered_at[0], 1);
    EXPECT_EQ(lowered_at[1], 12) << "then every fourth hold count after ten";
    EXPECT_EQ(lowered_at[4], 24);
    // The gauge has one filled quad for each step above -25: none at -25, and 25 + 25 = 50 at the
    // top.
    auto bars = [] {
        return calls_where([](const DrawCall& c) { return c.kind == DrawKind::QuadFill; }).size();
    };
    config.volume = -25;
    frame(music_room);
    EXPECT_EQ(bars(), 0u);
    config.volume = 25;
    // At 25 the volume is at its upper limit, and the key leaves it there.
    frame(music_room, {&KeyConfig::right});
    EXPECT_EQ(config.volume, 25);
    EXPECT_EQ(bars(), 50u);
    EXPECT_TRUE(drew_text("サウンド：Quorveth音楽班・二"));
    tap(music_room, &KeyConfig::up);
    EXPECT_EQ(music_cursor, 4) << "a press on row 1 wraps to BACK";
    frame(music_room, {&KeyConfig::shot});
    EXPECT_EQ(gallery_screen, -1);
    EXPECT_EQ(music_room_open, 0);
}

TEST_F(Gallery, EpisodeViewerListsCharactersAndRepeatsEverySecondFrame) {
    gallery_screen = 1;
    episode_level = 0;
    for (int& g : menu_scene_graph) g = graphic();
    back_png_graph = graphic();
    // A marker that shows whether the viewer has loaded this picture.
    picture_graph[5] = -1;
    frame(episode_viewer);
    // BACK is the fifth row, so y is 24 * 5 + 40 = 160; a fifth character below moves it down to
    // 184.
    EXPECT_EQ(calls_of(back_png_graph).at(0).y, 24 * 5 + 40) << "four characters and BACK";
    EXPECT_EQ(picture_graph[5], -1) << "character 5's picture waits for mission (4, 0)";
    tap(episode_viewer, &KeyConfig::up);
    EXPECT_EQ(episode_cursor, 5);
    frame(episode_viewer, {&KeyConfig::blade});
    EXPECT_EQ(gallery_screen, -1) << "the blade closes the viewer";
    EXPECT_EQ(episode_cursor, 1);

    progress.mission_clear[4][0] = 1;
    gallery_screen = 1;
    frame(episode_viewer);
    EXPECT_EQ(calls_of(back_png_graph).at(0).y, 24 * 6 + 40);
    EXPECT_GT(picture_graph[5], 0);
    // Character 1 with twelve episodes: a list of 13 rows.
    for (int c = 0; c < 12; ++c) progress.episode[1][1][c] = 1;
    tap(episode_viewer, &KeyConfig::shot);
    ASSERT_EQ(episode_level, 1);
    ASSERT_EQ(episode_count, 13);
    std::vector<int> moved_at;
    // From row 1 to BACK on row 13 takes 12 moves: one on frame 1, then one on every second frame
    // from 12 to 32. The frames left up to 40 show that the hold doesn't wrap.
    for (int f = 1; f <= 40; ++f) {
        const int before = episode_list_cursor;
        frame(episode_viewer, {&KeyConfig::down});
        if (episode_list_cursor != before) moved_at.push_back(f);
    }
    ASSERT_GE(moved_at.size(), 3u);
    EXPECT_EQ(moved_at[0], 1);
    EXPECT_EQ(moved_at[1], 12) << "then every second frame after the tenth";
    EXPECT_EQ(moved_at[2], 14);
    EXPECT_EQ(episode_list_cursor, 13) << "the hold stops on BACK";
    frame(episode_viewer);
    tap(episode_viewer, &KeyConfig::down);
    EXPECT_EQ(episode_list_cursor, 1) << "a fresh press wraps";
    // Row 3 is episode (1, 2): it starts in scene 84 with the lobby's selection set.
    tap(episode_viewer, &KeyConfig::down);
    tap(episode_viewer, &KeyConfig::down);
    frame(episode_viewer, {&KeyConfig::shot});
    EXPECT_EQ(gl.func_state, 84);
    EXPECT_EQ(ft_char, 1);
    EXPECT_EQ(ft_episode_row[1], 1);
    EXPECT_EQ(ft_episode_col[1], 2);
    EXPECT_EQ(se_request[21], 1);
}

TEST_F(Gallery, MenuOpensSubScreensAndLeavesInNineFrames) {
    gallery_cursor = 0;
    gallery_leaving = 0;
    frame(gallery_menu);
    EXPECT_TRUE(drew_text("入手したグラフィックを観賞できる"));
    tap(gallery_menu, &KeyConfig::down);
    frame(gallery_menu, {&KeyConfig::shot});
    EXPECT_EQ(gallery_screen, 1);
    EXPECT_EQ(menu_alpha, 0);
    // Back to the menu by hand, since the sub-screen itself is not run here.
    gallery_screen = -1;
    frame(gallery_menu, {&KeyConfig::up});
    // A frame without keys, so that the second up is a new press: the first goes from 1 to 0, the
    // second wraps.
    frame(gallery_menu);
    frame(gallery_menu, {&KeyConfig::up});
    EXPECT_EQ(gallery_cursor, 4) << "up from 0 wraps to BACK";
    EXPECT_EQ(se_request[49], 1);
    frame(gallery_menu, {&KeyConfig::shot});
    EXPECT_EQ(gallery_leaving, 1);
    int frames = 0;
    // The limit of 20 ends the loop if the scene never changes. The frame of the decision came
    // before it, hence the + 1 below.
    while (gl.func_state == 90 && frames < 20) {
        frame(gallery_menu);
        ++frames;
    }
    EXPECT_EQ(frames + 1, 9) << "the fade-out takes 9 frames with the decide's own";
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(gallery_cursor, 0);
    EXPECT_EQ(gallery_leaving, 0);
}

TEST_F(Gallery, EveryShortStoryHasItsOwnScript) {
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // Overlay and scenario are cleared for each story, so that neither a message nor a first
        // line left by the story before can decide the result.
        clear_debug_overlay();
        std::memset(&scenario, 0, sizeof scenario);
        ss_start(0, k);
        EXPECT_EQ(debug_overlay_line_count(), 0) << (debug_overlay_line_count() ? debug_overlay_line(0) : "");
        // rfind from position 0 can match only at the very start, which makes this a test for the
        // prefix.
        EXPECT_EQ(std::string(scenario.lines[0]).rfind("@P", 0), 0u) << "opens with its picture";
        EXPECT_EQ(gl.back_num, 0);
    }
    // Stories 1 and 2 show stage 11's stills of their route.
    ss_start(0, 1);
    EXPECT_GT(picture_graph[30], 0);
}

}  // namespace
