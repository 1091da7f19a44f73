// The episode results: the first frame's booking over progress fixtures, and
// the scene's frames from the panel to the return to the lobby.
#include "menu/episode_result.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Zeroes the saved progress, the per-character gain, wait and special tables, and the three values
// a booking leaves behind. gtest runs SetUp once per test, so the table loops below call this
// again for each row; without it one row's counts, waits and rewards would carry into the next. It
// does not touch ft_episode_row or ft_episode_col, which ResultScene sets for itself.
void fresh() {
    std::memset(&progress, 0, sizeof progress);
    std::memset(ft_episode_gain, 0, sizeof ft_episode_gain);
    std::memset(ft_episode_wait, 0, sizeof ft_episode_wait);
    std::memset(ft_episode_special, 0, sizeof ft_episode_special);
    episode_reward = episode_gallery = episode_frame = 0;
}

class Results : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
};

// Books Bisq's column 1 with answer 0 under different waits. A wait of 2 on a free character is
// stored in ft_flag and nothing is paid; with 2 already running the booking leaves 1 and adds one
// to wait_total; with 1 running it reaches 0 and the gain of 10 is paid in that same booking. Row
// 17 holds the presents, which move the wait but pay nothing.
TEST_F(Results, WaitsAndProgressCount) {
    // flag is the wait already running before the booking, while wait is the one that the chosen
    // answer brings.
    struct Case {
        const char* name;
        int flag, wait, row;
        int flag_after, count_after, wait_total_after;
    };
    const Case cases[] = {
        {"no wait pays the gain", 0, 0, 0, 0, 10, 0},
        {"a new wait holds the gain back", 0, 2, 0, 2, 0, 0},
        {"a running wait counts down", 2, 0, 0, 1, 0, 1},
        {"the last wait pays the gain of its own answer", 1, 0, 0, 0, 10, 1},
        {"a present never pays", 0, 0, 17, 0, 0, 0},
        {"a present still counts a wait down", 1, 0, 17, 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Needed per row: wait_total and ft_count add up over bookings, so leftovers would spoil
        // the expected 0, 1 and 10.
        fresh();
        progress.ft_flag[1] = k.flag;
        ft_episode_wait[1][0] = k.wait;
        ft_episode_gain[1][0] = 10;
        episode_book(1, k.row, 1, 0);
        EXPECT_EQ(progress.ft_flag[1], k.flag_after);
        EXPECT_EQ(progress.ft_count[1], k.count_after);
        EXPECT_EQ(progress.wait_total, k.wait_total_after);
    }
}

// An episode marked special is recorded as seen for certain answers, so the others leave it to be
// offered again. The gain is a separate matter: 1 2.3 with answer 1 stays unseen yet pays its 10,
// while 4 0.8 with answer 0 or 1 neither marks nor pays.
TEST_F(Results, SpecialEpisodesAreSeenOnlyForTheirAnswers) {
    struct Case {
        int c, r, k, a;
        bool seen;
        int count;   // after a gain of 10
    };
    const Case cases[] = {
        {1, 2, 3, 0, true, 10},  {1, 2, 3, 1, false, 10}, {3, 2, 8, 2, true, 10}, {3, 2, 8, 1, false, 10},
        {4, 0, 8, 2, true, 10},  {4, 0, 8, 0, false, 0},  {4, 0, 8, 1, false, 0}, {5, 3, 3, 2, true, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.c) + " " + std::to_string(k.r) + "." + std::to_string(k.k) + " a" +
                     std::to_string(k.a));
        fresh();
        ft_episode_special[k.c] = 1;
        // The gain is placed under the chosen answer alone, so a count of 10 also shows that the
        // booking read that answer's column.
        ft_episode_gain[k.c][k.a] = 10;
        episode_book(k.c, k.r, k.k, k.a);
        EXPECT_EQ(progress.episode[k.c][k.r][k.k], k.seen ? 1 : 0);
        EXPECT_EQ(progress.ft_count[k.c], k.count);
    }
}

// The bond is recounted from the seen marks at two points per counted episode. Here 0.0, the four
// counted presents and the booked 1.0 make six, giving 12; the row-18 episode adds nothing.
TEST_F(Results, BondCountsTheStoryEpisodes) {
    for (int k : {0, 1, 19}) progress.episode[5][0][k] = 1;   // 0.1 and 0.19 do not count
    progress.episode[5][0][17] = 1;                          // nor Ai's 0.17
    progress.episode[5][18][0] = 1;
    for (int k = 1; k <= 9; ++k) progress.episode[5][17][k] = 1;   // presents 2, 5, 6 and 8 count
    episode_book(5, 1, 0, 0);   // the episode itself is the sixth
    EXPECT_EQ(progress.bond[5], 2 * 6);
    // Bisq's 0.17 counts.
    fresh();
    // Two episodes count, the preset 0.17 and the booked 1.0, so the bond is 2 * 2 = 4.
    progress.episode[1][0][17] = 1;
    episode_book(1, 1, 0, 0);
    EXPECT_EQ(progress.bond[1], 4);
    // Capped at 100.
    fresh();
    // Five rows of twenty marks are far more than the fifty episodes that would fill the bond at
    // two points each.
    for (int r = 1; r < 6; ++r) {
        for (int k = 0; k < 20; ++k) progress.episode[2][r][k] = 1;
    }
    episode_book(2, 1, 0, 0);
    EXPECT_EQ(progress.bond[2], 100);
}

// Affinity changes by the kind of episode or present and is then held between 0 and the
// character's bond, never above 100. The reward code is checked in the same booking, since some
// presents also give something.
TEST_F(Results, AffinityOfRielAndAi) {
    struct Case {
        const char* name;
        int c, r, k;
        std::function<void()> save;
        int affinity;
        int reward;
    };
    // Builds a save step that marks rows 4 and 5 as seen, which lifts the bond high enough not to
    // cut the expected affinity. The inner lambda copies c and affinity because both parameters
    // are gone by the time the step runs.
    auto bonded = [](int c, int affinity) {
        return [=] {
            for (int k = 0; k < 20; ++k) progress.episode[c][5][k] = progress.episode[c][4][k] = 1;
            progress.affinity[c] = affinity;
        };
    };
    const Case cases[] = {
        {"riel episode +2", 3, 1, 0, bonded(3, 10), 12, 0},
        {"riel 0.18 +1", 3, 0, 18, bonded(3, 10), 11, 0},
        {"riel 0.19 +0", 3, 0, 19, bonded(3, 10), 10, 0},
        {"ai 0.17 +0", 5, 0, 17, bonded(5, 10), 10, 406},
        {"a wait of two costs 8", 3, 1, 1, [&] {
             // The wait has to be set after the base save. The episode would otherwise give 12, as
             // in the first row; with the wait of two it ends at 2, eight below the start.
             bonded(3, 10)();
             ft_episode_wait[3][0] = 2;
         }, 2, 0},
        {"riel present 8 gives points", 3, 17, 8, bonded(3, 10), 12, 552},
        {"ai present 2 gives a fish orb", 5, 17, 2, bonded(5, 10), 15, 121},
        {"ai present 7 gives a bug orb", 5, 17, 7, bonded(5, 10), 6, 122},
        {"ai present 9", 5, 17, 9, bonded(5, 10), 6, 0},
        {"ai mushroom mine, far behind riel", 5, 17, 15, [&] {
             // Riel's affinity decides how much the same present costs: from 10 against 40 Ai
             // loses 6, while from 30 against 40 she loses 11.
             bonded(5, 10)();
             progress.affinity[3] = 40;
         }, 4, 0},
        {"ai mushroom mine, close to riel", 5, 17, 15, [&] {
             bonded(5, 30)();
             progress.affinity[3] = 40;
         }, 19, 0},
        {"capped by the bond", 3, 1, 0, [] { progress.affinity[3] = 50; }, 2, 0},
        {"never below 0", 5, 17, 9, bonded(5, 2), 0, 0},
        {"at most 100", 3, 17, 6, bonded(3, 99), 100, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        // Runs after fresh(), which would wipe it, and before the booking that reads it.
        k.save();
        episode_book(k.c, k.r, k.k, 0);
        EXPECT_EQ(progress.affinity[k.c], k.affinity);
        EXPECT_EQ(episode_reward, k.reward);
    }
}

// Presents at the edges of what they fill: an orb already at nine, points close to the 99999
// ceiling, and the fail points that come with option 5. The reward code is still set when the orb
// count cannot rise.
TEST_F(Results, PresentsGiveOrbsPointsAndTheIndomitableSoul) {
    progress.item_level[21] = 9;
    episode_book(5, 17, 2, 0);
    EXPECT_EQ(progress.item_level[21], 9);   // at nine the message still shows
    EXPECT_EQ(episode_reward, 121);

    fresh();
    progress.active_point = 99900;
    episode_book(3, 17, 8, 0);
    EXPECT_EQ(progress.active_point, 99999);

    fresh();
    progress.fail_points = 245;
    episode_book(5, 17, 8, 0);
    EXPECT_EQ(progress.fail_points, 250);
    EXPECT_EQ(progress.option_open[5], 1);
    EXPECT_EQ(episode_reward, 305);
}

// Bisq's 4.0 shifts affinity between Ai and Riel by the answer. Answer 1 raises Ai from 25 to her
// bond of 30 and clears Riel's; answer 2 does the reverse, from 50 to 61, but needs
// story_flag[14]. Reward codes 550 and 551 tell the two apart.
TEST_F(Results, RouteChoiceOfBisqsTalk) {
    progress.bond[5] = 30;
    progress.affinity[5] = 25;
    progress.affinity[3] = 10;
    episode_book(1, 4, 0, 1);
    EXPECT_EQ(progress.affinity[5], 30);   // not above Ai's bond
    EXPECT_EQ(progress.affinity[3], 0);
    EXPECT_EQ(episode_reward, 550);

    fresh();
    progress.story_flag[14] = 1;
    progress.affinity[3] = 50;
    progress.bond[3] = 61;
    progress.bond[5] = 30;
    progress.affinity[5] = 10;
    episode_book(1, 4, 0, 2);
    EXPECT_EQ(progress.affinity[3], 61);
    EXPECT_EQ(progress.affinity[5], 0);
    EXPECT_EQ(episode_reward, 551);

    fresh();
    progress.affinity[3] = 50;   // answer 2 without its story flag changes nothing
    episode_book(1, 4, 0, 2);
    EXPECT_EQ(progress.affinity[3], 50);
    EXPECT_EQ(episode_reward, 0);
}

// One reward per step per episode; the last step that grants is announced.
TEST_F(Results, OneRewardPerStepAndTheLastIsAnnounced) {
    progress.episode[1][0][3] = progress.episode[2][0][3] = 1;   // two item rewards due
    // Both item rewards are due, yet one booking grants just the first. The second call finds
    // item_flag[1] set and passes on to item 21, so a reward left over waits for a later episode.
    episode_book(3, 1, 0, 0);
    EXPECT_EQ(progress.item_flag[1], 1);
    EXPECT_EQ(progress.item_flag[21], 0);
    EXPECT_EQ(episode_reward, 1);
    episode_book(3, 1, 1, 0);
    EXPECT_EQ(progress.item_flag[21], 1);
    EXPECT_EQ(episode_reward, 21);

    // An item and a character in one episode: both granted, the character shown.
    fresh();
    progress.episode[1][0][10] = 1;
    episode_book(1, 0, 3, 0);
    EXPECT_EQ(progress.item_flag[1], 1);
    EXPECT_EQ(progress.chara_open[1], 1);
    EXPECT_EQ(episode_reward, 401);

    // The temporary weapon comes with the current (0, 2) or Ai's (0, 3).
    fresh();
    episode_book(5, 0, 3, 0);
    EXPECT_EQ(progress.temp_stock[5], 1);
    EXPECT_EQ(episode_reward, 205);
    fresh();
    episode_book(1, 0, 3, 0);
    EXPECT_EQ(progress.temp_stock[1], 0);

    // The encoder and the rubbish land in the two words after option_open.
    fresh();
    progress.episode[4][0][6] = progress.episode[5][0][6] = 1;
    // Both unlocks are due at once and belong to the same step, so two bookings are needed to
    // collect them.
    episode_book(2, 1, 0, 0);
    EXPECT_EQ(progress.unlock_flags[0], 1);
    EXPECT_EQ(episode_reward, 402);
    episode_book(2, 1, 1, 0);
    EXPECT_EQ(progress.unlock_flags[1], 1);
    EXPECT_EQ(episode_reward, 403);

    // Sepia's encoder takes one of the treasure stones back.
    fresh();
    progress.item_level[12] = 1;
    progress.episode[4][0][8] = 1;
    episode_book(2, 1, 0, 0);
    EXPECT_EQ(progress.item_level[12], 0);
    EXPECT_EQ(progress.item_level[11], 1);
    // Codes from 100 up do not give the item_level slot directly: 107 goes with slot 11 here, and
    // 103 reads slot 2 in the message test below.
    EXPECT_EQ(episode_reward, 107);
}

// Both episodes are seen, so the grades alone decide: 3 opens still 5 and 2 leaves still 6 shut.
TEST_F(Results, GalleryStillsNeedTheirCourseGrade) {
    progress.episode[5][0][4] = progress.episode[3][2][0] = 1;
    progress.grade_record[5][0][9] = 3;
    progress.grade_record[6][0][9] = 2;
    episode_book(1, 1, 0, 0);
    EXPECT_EQ(progress.cg_open[5], 1);
    EXPECT_EQ(progress.cg_open[6], 0);
    EXPECT_EQ(episode_gallery, 305);
    EXPECT_EQ(episode_reward, 22);   // the same episode's item is a separate code
}

// Runs reward_main frame by frame on Riel's episode 1.0 with answer 0. State 27 is the scene
// itself, and a change of gl.func_state is how the tests see it leave.
class ResultScene : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        fresh();
        gl = GameState{};
        gl.func_state = 27;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        ft_char = 3;
        ft_episode_row[3] = 1;
        ft_episode_col[3] = 0;
        scenario.chosen = 0;
        // -1 marks an empty picture slot. Slot 13 gets a real graphic so that its return to -1 can
        // prove the scene freed its pictures.
        for (int& h : picture_graph) h = -1;
        picture_graph[13] = graphic();
    }
    // Plays one scene frame. The button is written as 1 each time, so it reads as a new press on
    // every call, and the log is cleared first so that drew_text sees this frame's text alone.
    void frame(int button = -1) {
        std::memset(pad, 0, sizeof pad);
        if (button >= 0) pad[button] = 1;
        draw_log_clear();
        reward_main();
    }
    static bool drew_text(const char* text) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text) return true;
        }
        return false;
    }
};

// Seen 0.3 makes item 17 due, so the first frame's booking has something to grant and later to
// announce. The frames are then counted one by one across the two limits, 20 to 21 and 50 to 51.
TEST_F(ResultScene, BooksOnceShowsFromFrame21AndLeavesFrom51) {
    progress.episode[3][0][3] = 1;
    frame();
    EXPECT_EQ(progress.episode[3][1][0], 1);
    EXPECT_EQ(progress.item_flag[17], 1);
    progress.item_flag[17] = 1;
    for (int i = 2; i <= 20; ++i) frame();
    EXPECT_FALSE(drew_text("サブウェポン「ワイドブレイド」を入手した"));
    frame();
    EXPECT_TRUE(drew_text("サブウェポン「ワイドブレイド」を入手した"));
    EXPECT_EQ(progress.item_flag[17], 1);   // booked only on the first frame
    // A press on each of these frames must be ignored; accepting one would leave the scene before
    // frame 51.
    for (int i = 22; i <= 50; ++i) frame(key_config.shot);
    EXPECT_EQ(gl.func_state, 27);
    frame(key_config.blade);
    EXPECT_EQ(gl.func_state, 80);
    EXPECT_EQ(episode_frame, 0);
    EXPECT_EQ(picture_graph[13], -1);   // the scene's pictures are gone
}

// The text depends on the code and on the level now held: code 16 says strengthened at item_flag 2
// and shows nothing at 0, and code 21 shows nothing at 2.
TEST_F(ResultScene, MessagesByCodeAndLevel) {
    struct Case {
        int code;
        std::function<void()> save;
        const char* text;   // nullptr: nothing at y 130
    };
    const Case cases[] = {
        {0, [] {}, "特別報酬特になし"},
        {16, [] { progress.item_flag[16] = 2; }, "サブウェポン「ペネトレイトガン」を強化した"},
        {16, [] { progress.item_flag[16] = 0; }, nullptr},
        {21, [] { progress.item_flag[21] = 2; }, nullptr},
        {103, [] { progress.item_level[2] = 1; }, "自動サブウェポン「おまじない」を入手した"},
        {305, [] {}, "選択サブウェポン「不屈魂」を入手した"},
        {406, [] {}, "特別自機「vuva」が使えるようになった"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        fresh();
        // Starting at 20 skips the first-frame booking, which would overwrite the reward code set
        // here, and makes the next frame 21, the first to show the message.
        episode_frame = 20;
        episode_reward = k.code;
        k.save();
        frame();
        if (k.text) {
            EXPECT_TRUE(drew_text(k.text));
        } else {
            // Stricter than one position: any text call in the frame fails, so new text on this
            // panel would break the row.
            EXPECT_TRUE(calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; }).empty());
        }
    }
}

}  // namespace
