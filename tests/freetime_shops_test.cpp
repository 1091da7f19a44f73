// The lobby's shop: the music tab with its list window and previews, the
// presents and their giving, and the special goods.
#include "action/records.h"
#include "menu/presents.h"
#include "menu/records.h"
#include "menu/shop_menu.h"
#include "menu/special_shop.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Calls the shop screens directly, one frame at a time, and reads the results from the draw log,
// the sound requests and the saved progress.
class Shop : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        std::memset(&progress, 0, sizeof progress);
        gl = GameState{};
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        std::memset(se_request, 0, sizeof(int32_t) * SE_COUNT);
        // Mode 1 keeps the mouse out of the way; the tab test sets 0 when it wants the pointer to
        // count.
        config.mouse_mode = 1;
        mouse = Mouse{};
        lobby_screen = 2;
        shop_tab = shop_tab_prev = 0;
        preview_timer = 0;
        // Cursors count rows from 1. The tests that jump to a row set the _prev copy along with
        // the cursor.
        music_shop_cursor = present_shop_cursor = give_cursor = special_shop_cursor = 1;
        music_shop_cursor_prev = present_shop_cursor_prev = give_cursor_prev = special_shop_cursor_prev = 1;
        // -1 stands for no present given yet; 0 would look like a recorded kind.
        for (auto& p : last_present) p[0] = p[1] = -1;
        lottery_used = 0;
        notice = Notice{};
    }
    // One frame of `run` with the given buttons held for `count` frames.
    template <class F>
    void frame(F run, std::initializer_list<int> held = {}, int count = 1) {
        std::memset(pad, 0, sizeof pad);
        // pad holds how many frames a button has been down: 1 is a fresh press and 30 a long hold.
        // That difference decides wrapping and repeat buying below.
        for (int b : held) pad[b] = count;
        // Sounds and draw calls are cleared before the run, so what a test finds afterwards
        // belongs to this frame.
        std::memset(se_request, 0, sizeof(int32_t) * SE_COUNT);
        draw_log_clear();
        run();
    }
    // Texts drawn at x, top to bottom.
    static std::vector<std::string> texts_at(int x) {
        std::vector<std::string> out;
        for (const DrawCall& c : draw_log()) {
            // Columns are told apart by x alone, and the texts come out in the order they were
            // drawn.
            if (c.kind == DrawKind::Text && static_cast<int>(c.x) == x) out.push_back(c.text);
        }
        return out;
    }
    static bool drew(const char* text) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text) return true;
        }
        return false;
    }
    // Returns the y of the first matching text, or -1 if it was not drawn.
    static int text_y(const char* text) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text) return static_cast<int>(c.y);
        }
        return -1;
    }
    static void heard(std::initializer_list<int> tracks) {
        for (int t : tracks) progress.bgm_heard[t] = 1;
    }
    // Button numbers as configured in SetUp's KeyConfig; the two have to change together.
    const int up = 3, down = 0, left = 1, right = 2, shot = 4, blade = 5, bomb = 9;
};

// Track 30 is offered without having been heard, the other seven places show question marks
// without a price, and BACK fills the ninth row.
TEST_F(Shop, MusicListOffersTheMilkyWayAndHeardTracksWithFiles) {
    frame(music_shop);
    const std::vector<std::string> rows = texts_at(404);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "The Milky Way");
    for (int i = 1; i < 8; ++i) EXPECT_EQ(rows[i], "？？？");
    EXPECT_EQ(rows[8], "BACK");
    EXPECT_EQ(text_y("BACK"), 296);
    EXPECT_EQ(texts_at(550), std::vector<std::string>{"2000 MP"});

    // 31 has no file of its own; 181 comes after 30.
    heard({31, 181});
    int tracks[200];
    // Three tracks could be listed, but 31 is dropped, so the count is 2: track 30 and then 181.
    ASSERT_EQ(music_shop_list(tracks, 200), 2);
    EXPECT_EQ(tracks[0], 30);
    EXPECT_EQ(tracks[1], 181);
}

// Nine of the thirteen rows are visible, 24 pixels apart, with the mark at 75 + 24 * screen row.
// Up to row 8 the window stays at the top (row 3 gives 147, row 8 gives 267). Cursor 9 then
// scrolls by one and the mark stays at 267. From cursor 12 the window starts at row 5 and can go
// no further, so cursor 13 moves the mark to 291.
TEST_F(Shop, MusicListScrollsKeepingTheCursorOnTheEighthRow) {
    heard({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});   // 12 tracks with 30, BACK is row 13
    struct Case {
        int cursor;
        const char* top;
        const char* bottom;
        int triangle_y;
    };
    const Case cases[] = {
        {8, "Stardust", "迅速", 267},
        {9, "α", "Time of Lie", 267},
        {12, "Upon the planet", "BACK", 267},
        {13, "Upon the planet", "BACK", 291},
        {3, "Stardust", "迅速", 147},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cursor);
        music_shop_cursor = music_shop_cursor_prev = k.cursor;
        frame(music_shop);
        const std::vector<std::string> rows = texts_at(404);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows.front(), k.top);
        EXPECT_EQ(rows.back(), k.bottom);
        const std::vector<DrawCall> mark = calls_of(triangle_graph);
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_EQ(static_cast<int>(mark[0].y), k.triangle_y);
    }
}

// A held key stops at the end of the list, so scrolling fast cannot run past BACK. The list has
// one track here, which makes BACK row 2.
TEST_F(Shop, MusicCursorWrapsOnlyOnAFreshPress) {
    frame(music_shop, {up}, 30);   // held on row 1: stays
    EXPECT_EQ(music_shop_cursor, 1);
    frame(music_shop, {up});
    EXPECT_EQ(music_shop_cursor, 2);   // BACK of a one-track list
    EXPECT_EQ(se_request[49], 1);
    frame(music_shop, {down}, 30);
    EXPECT_EQ(music_shop_cursor, 2);
    frame(music_shop, {down});
    EXPECT_EQ(music_shop_cursor, 1);
}

TEST_F(Shop, BuyingAndPreviewingATrack) {
    // One point short of the price, then exactly the price, to fix both sides of the limit.
    progress.material_point = 1999;
    frame(music_shop, {shot});
    EXPECT_EQ(progress.music_open[30], 0);
    EXPECT_TRUE(drew("マテリアルポイントが不足しています"));
    progress.material_point = 2000;
    frame(music_shop, {shot});
    EXPECT_EQ(progress.music_open[30], 1);
    EXPECT_EQ(progress.material_point, 0);
    EXPECT_EQ(se_request[39], 1);
    progress.material_point = 5000;
    frame(music_shop, {shot});   // sold out: nothing happens
    EXPECT_EQ(progress.material_point, 5000);
    EXPECT_EQ(texts_at(550), std::vector<std::string>{"Sold out"});
    frame(music_shop, {bomb});   // a bought track still previews
    EXPECT_EQ(preview_timer, 1);
}

TEST_F(Shop, PreviewEndsAfter360FramesOrOnLeftRightCancelOrBack) {
    // Opens a fresh preview. The tab and screen are reset because left and right change the tab
    // and cancel leaves the shop. A failed ASSERT in here returns from the lambda alone, and the
    // test goes on.
    auto start = [&] {
        shop_tab = shop_tab_prev = 0;
        lobby_screen = 2;
        frame(shop_menu, {bomb});
        ASSERT_EQ(preview_timer, 1);
    };
    start();
    // The opening frame already counts as 1, so 359 more reach 360 and the next one ends the
    // preview.
    for (int i = 0; i < 359; ++i) frame(shop_menu);
    EXPECT_EQ(preview_timer, 360);
    frame(shop_menu);
    EXPECT_EQ(preview_timer, 0);

    for (int key : {left, right, blade}) {
        SCOPED_TRACE(key);
        start();
        frame(shop_menu, {key});
        EXPECT_EQ(preview_timer, 0);
    }
    // Leaving by BACK ends it as cancel does.
    start();
    int tracks[200];
    // The menu music the previews went back to has been heard now, too.
    music_shop_cursor = music_shop_cursor_prev = music_shop_list(tracks, 200) + 1;
    frame(shop_menu, {shot});
    EXPECT_EQ(lobby_screen, 1);
    EXPECT_EQ(preview_timer, 0);
}

// There are three tabs in a ring: left from 0 goes to 2 and right comes back to 0. Leaving by
// cancel also sets the tab back to 0.
TEST_F(Shop, TabsSwitchByKeysAndMouseAndCancelLeaves) {
    frame(shop_menu, {left});
    EXPECT_EQ(shop_tab, 2);
    EXPECT_EQ(se_request[49], 1);
    frame(shop_menu, {right});
    EXPECT_EQ(shop_tab, 0);
    config.mouse_mode = 0;
    mouse.x = 500;
    mouse.y = 90;
    frame(shop_menu);
    EXPECT_EQ(shop_tab, 1);
    mouse.y = 104;
    frame(shop_menu);
    EXPECT_EQ(shop_tab, 1);

    frame(shop_menu, {shot, blade});   // cancel while decide is held stays
    EXPECT_EQ(lobby_screen, 2);
    pad[shot] = 0;
    frame(shop_menu, {blade});
    EXPECT_EQ(lobby_screen, 1);
    EXPECT_EQ(shop_tab, 0);
    EXPECT_EQ(se_request[22], 1);
}

TEST_F(Shop, PresentShopSalesAndLimits) {
    frame(present_shop);
    const std::vector<std::string> rows = texts_at(404);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "お菓子");
    EXPECT_EQ(rows[1], "？？？");
    EXPECT_EQ(texts_at(520), std::vector<std::string>{"100 MP"});

    // Not on sale: nothing bought.
    progress.material_point = 9999;
    // Row 3 is not listed, so even with enough points a press must change nothing.
    present_shop_cursor = present_shop_cursor_prev = 3;
    frame(present_shop, {shot});
    EXPECT_EQ(progress.present[3], 0);

    // Held decide buys on frames 1, 13 and 25 while the MP last.
    present_shop_cursor = present_shop_cursor_prev = 1;
    progress.material_point = 300;
    // Repeats come 12 frames apart, so 300 points buy three at 100. A fourth would fall on frame
    // 37, inside the loop, and finds no points left.
    for (int count = 1; count <= 40; ++count) frame(present_shop, {shot}, count);
    EXPECT_EQ(progress.present[1], 3);
    EXPECT_EQ(progress.material_point, 0);

    // 99 is the most that can be held; the press with 1000 points leaves the stock there.
    progress.present[1] = 99;
    progress.material_point = 1000;
    frame(present_shop, {shot});
    EXPECT_EQ(progress.present[1], 99);

    // The accessory takes two snake orbs besides its MP.
    progress.mission_clear[11][1] = progress.mission_clear[11][2] = 1;
    progress.item_level[23] = 1;
    progress.material_point = 5000;
    present_shop_cursor = present_shop_cursor_prev = 6;
    frame(present_shop, {shot});
    EXPECT_EQ(progress.present[6], 0);   // one orb: not even on sale
    progress.item_level[23] = 2;
    frame(present_shop, {shot});
    EXPECT_EQ(progress.present[6], 1);
    EXPECT_EQ(progress.item_level[23], 0);
    // 1500 was taken from 5000, and both orbs went with it.
    EXPECT_EQ(progress.material_point, 3500);
    frame(present_shop);   // held now, so still listed without the orbs
    EXPECT_TRUE(drew("アクセサリ"));
    EXPECT_TRUE(drew("購入に「蛇玉」２個必要"));
}

// A present is refused if the character does not take it, if it can be given once and was, or if
// the last two gifts were the same kind. A refusal must leave the stock and the caller's value
// alone.
TEST_F(Shop, GivingRefusesWithItsReason) {
    struct Case {
        const char* name;
        int c, kind;
        int last0, last1;
        bool seen_before;
        const char* reason;   // nullptr: given
    };
    const Case cases[] = {
        {"riel takes sweets", 3, 1, -1, -1, false, nullptr},
        {"twice in a row is fine", 3, 1, 1, -1, false, nullptr},
        {"a third time is not", 3, 1, 1, 1, false, "立て続けに同じプレゼントをあげるのはやめておこう"},
        {"the mug only once", 5, 2, -1, -1, true, "このプレゼントは一度しかあげられません"},
        {"bisq takes none", 1, 1, -1, -1, false, "このプレゼントはあげられません"},
        {"nobody at place 0", 0, 1, -1, -1, false, "このプレゼントはあげられません"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        progress.present[k.kind] = 2;
        progress.item_level[20] = 1;   // the mug on sale
        // Slot 0 is the latest gift and slot 1 the one before. Giving kind 1 over {1, -1} leaves
        // {1, 1}, and the next of that kind is refused.
        last_present[k.c][0] = k.last0;
        last_present[k.c][1] = k.last1;
        progress.episode[k.c][17][k.kind] = k.seen_before ? 1 : 0;
        give_cursor = give_cursor_prev = k.kind;
        // A value that no gift kind uses, so that a write during a refusal would show.
        int previous = -7;
        lobby_screen = 3;
        frame([&] { EXPECT_EQ(give_present(k.c, &previous), k.reason ? 0 : k.kind); }, {shot});
        if (k.reason) {
            EXPECT_TRUE(drew(k.reason));
            EXPECT_EQ(progress.present[k.kind], 2);
            EXPECT_EQ(previous, -7);
        } else {
            EXPECT_EQ(progress.present[k.kind], 1);
            // On success the caller gets the gift that was latest before this one, which is -1 if
            // there was none.
            EXPECT_EQ(previous, k.last0);
            EXPECT_EQ(last_present[k.c][0], k.kind);
            EXPECT_EQ(last_present[k.c][1], k.last0);
        }
    }
    // No reason while none is held.
    SetUp();
    // The stock is empty after SetUp, so nothing can be given and the reason would be misplaced.
    frame([] { give_present(0, nullptr); });
    EXPECT_FALSE(drew("このプレゼントはあげられません"));
    frame([] { give_present(3, nullptr); }, {blade});
    EXPECT_EQ(lobby_screen, 1);
}

TEST_F(Shop, SpecialGoodsComeAndGoWithTheirConditions) {
    progress.item_flag[11] = 1;   // バーサグレイズ owned: off the list
    frame(special_shop);
    // With no goods on the list BACK takes the first row, at y 104.
    EXPECT_EQ(text_y("BACK"), 104);
    EXPECT_TRUE(drew("（入荷待ち）"));

    progress.item_flag[19] = 1;
    progress.episode[5][0][7] = 1;
    progress.material_point = 200000;
    frame(special_shop);
    EXPECT_EQ(texts_at(404), (std::vector<std::string>{"バーストボム強化", "宝吸石", "BACK"}));
    // The upgrade costs 5000 and leaves the list at item_flag 2. The cursor stays on row 1, where
    // the stone has moved up, so the same button buys that next.
    frame(special_shop, {shot});
    EXPECT_EQ(progress.item_flag[19], 2);
    EXPECT_EQ(progress.material_point, 195000);
    EXPECT_EQ(se_request[39], 1);
    for (int i = 0; i < 2; ++i) frame(special_shop, {shot});   // 宝吸石 twice, then gone
    EXPECT_EQ(progress.item_level[12], 2);
    // Two stones at 50000 bring 195000 down to 95000; at level 2 the row disappears.
    EXPECT_EQ(progress.material_point, 95000);
    frame(special_shop);
    EXPECT_EQ(texts_at(404), (std::vector<std::string>{"BACK", "（入荷待ち）"}));
}

// Covers goods that answer a press with a notice instead of a sale, then the lottery, whose
// attempt is spent even when it is refused.
TEST_F(Shop, NoticeOnlyGoodsAndTheLottery) {
    progress.item_flag[11] = 1;
    progress.category1_open = progress.hard_training_open = 1;
    progress.training_record[1][2][9] = 1000;
    progress.mission_clear[17][4] = 1;
    progress.material_point = 5000;
    frame(special_shop);
    ASSERT_EQ(texts_at(404), (std::vector<std::string>{"ＨＴＳＵ追加", "BACK"}));
    frame(special_shop, {shot});
    EXPECT_STREQ(notice.text, "まだ購入できません。アップデートにて実装されます。");
    // The notice takes the place of the sale, so the points must not move.
    EXPECT_EQ(progress.material_point, 5000);

    // The lottery: hard-training level courses and rank 3.
    SetUp();
    progress.item_flag[11] = 1;
    // One entry for each of nine courses is still not enough: shop_item_open stays 0 until the
    // rank is 3 as well.
    for (int s : {1, 2, 3, 4, 5, 7, 8, 9, 11}) progress.training_record[s][1][9] = 1;
    EXPECT_EQ(shop_item_open(), 0);
    progress.rank = 3;
    EXPECT_EQ(shop_item_open(), 1);
    progress.material_point = 300;
    frame(special_shop);
    ASSERT_EQ(texts_at(404), (std::vector<std::string>{"くじびき", "BACK"}));
    EXPECT_TRUE(drew("インターネットの接続が必要です"));
    frame(special_shop, {shot});   // refused: the attempt is used, the MP stay
    EXPECT_EQ(lottery_used, 1);
    EXPECT_EQ(progress.material_point, 300);
    // lottery_used is now 1, so the second press gets the once-a-day notice and no new attempt.
    frame(special_shop, {shot});
    EXPECT_STREQ(notice.text, "1日1回しかできません");
    EXPECT_EQ(notice.colour, 2);
}

}  // namespace
