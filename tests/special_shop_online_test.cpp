// The special shop's online goods against the loopback service: goods 10 to
// 14 are granted and paid only on the service's OK for their condition
// number, and the lottery (good 15) draws once per run from its reply.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "menu/records.h"
#include "menu/special_shop.h"
#include "online/records.h"
#include "online/reward_endpoints.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/support/online_service.h"

namespace {

class SpecialShopOnline : public OnlineService {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        platform_ = std::make_unique<HeadlessPlatform>(root_.path, false);
        reset();
    }
    void reset() {
        std::memset(&progress, 0, sizeof progress);
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        gl = GameState{};
        gl.frame = 100;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        std::memset(judge_retry_frame, 0, sizeof judge_retry_frame);
        lobby_screen = 2;
        shop_tab = shop_tab_prev = 2;
        special_shop_cursor = special_shop_cursor_prev = 1;
        lottery_used = 0;
    }
    void TearDown() override {
        platform_.reset();
        OnlineService::TearDown();
    }
    // One frame of the shop tab, decide pressed or not.
    void frame(bool decide) {
        std::memset(pad, 0, sizeof pad);
        if (decide) pad[key_config.shot] = 1;
        special_shop();
        ++gl.frame;
    }
    std::unique_ptr<HeadlessPlatform> platform_;
};

struct OnlineGood {
    int kind;
    std::function<void()> listed;      // the fixture that lists it alone
    std::function<bool()> granted;     // what buying it writes
};

TEST_F(SpecialShopOnline, GoodsTenToFourteenAreGrantedOnlyOnTheServicesOk) {
    const OnlineGood goods[] = {
        {10, [] {}, [] { return progress.item_flag[11] == 1; }},
        {11, [] { progress.item_flag[4] = 1, progress.chara_open[1] = 1; }, [] { return progress.item_flag[4] == 2; }},
        {12, [] { progress.item_level[11] = 1, progress.chara_open[2] = 1; },
         [] { return progress.item_level[11] == 2; }},
        {13,
         [] {
             progress.training_record[7][2][9] = 500;
             progress.hard_training_open = progress.category1_open = 1;
         },
         [] { return progress.boss_course[1][7] == 1; }},
        {14, [] { progress.category1_open = 1, progress.mission_clear[16][4] = 1; },
         [] { return progress.boss_course[0][16] == 1; }},
    };
    for (const OnlineGood& g : goods) {
        SCOPED_TRACE("good " + std::to_string(g.kind));
        reset();
        if (g.kind != 10) progress.item_flag[11] = 1;   // good 10 off the list
        g.listed();
        progress.material_point = 5000;
        int kinds[18];
        ASSERT_EQ(special_goods(kinds, 18), 1);
        ASSERT_EQ(kinds[0], g.kind);

        // The service says no: nothing granted, nothing paid, its notice.
        service_->clear_requests();
        serve_json(JUDGE_SPECIAL_PATH, R"(["NG"])");
        frame(true);
        EXPECT_FALSE(g.granted());
        EXPECT_EQ(progress.material_point, 5000);
        EXPECT_STREQ(notice.text, "条件を満たしていません");
        auto sent = requests_to(JUDGE_SPECIAL_PATH);
        ASSERT_EQ(sent.size(), 1u);
        const auto fields = form_fields(sent[0].body);
        EXPECT_EQ(fields.at("num"), std::to_string(g.kind));
        EXPECT_EQ(fields.at("name"), TEST_ID);

        // OK after the retry block: granted and paid once, and off the list.
        gl.frame += JUDGE_RETRY_FRAMES;
        serve_json(JUDGE_SPECIAL_PATH, R"(["OK"])");
        frame(true);
        EXPECT_TRUE(g.granted());
        EXPECT_EQ(progress.material_point, 4000);
        EXPECT_EQ(special_goods(kinds, 18), 0);
        EXPECT_EQ(requests_to(JUDGE_SPECIAL_PATH).size(), 2u);
        frame(true);   // the cursor is on BACK now
        EXPECT_EQ(requests_to(JUDGE_SPECIAL_PATH).size(), 2u);
        EXPECT_EQ(progress.material_point, 4000);
    }
}

TEST_F(SpecialShopOnline, TheLotteryAsksOncePerRun) {
    progress.item_flag[11] = 1;
    for (int s : {1, 2, 3, 4, 5, 7, 8, 9, 11}) progress.training_record[s][1][9] = 1;
    progress.rank = 3;
    progress.material_point = 1000;
    int kinds[18];
    ASSERT_EQ(special_goods(kinds, 18), 1);
    ASSERT_EQ(kinds[0], 15);
    serve_json(LOTTERY_PATH, R"(["SP"])");
    frame(true);
    EXPECT_EQ(progress.chara_open[2], 1) << "SP gives Cyan first";
    EXPECT_STREQ(notice.text, "自機『シアン』が使えるようになりました");
    EXPECT_EQ(progress.material_point, 700);
    EXPECT_EQ(lottery_used, 1);
    frame(true);
    EXPECT_STREQ(notice.text, "1日1回しかできません");
    EXPECT_EQ(progress.material_point, 700);
    EXPECT_EQ(requests_to(LOTTERY_PATH).size(), 1u) << "the second try asks nothing";

    // A refusal still uses up the run's try and keeps the MP.
    reset();
    progress.item_flag[11] = 1;
    for (int s : {1, 2, 3, 4, 5, 7, 8, 9, 11}) progress.training_record[s][1][9] = 1;
    progress.rank = 3;
    progress.material_point = 1000;
    service_->clear_requests();
    serve_json(LOTTERY_PATH, R"(["NG"])");
    frame(true);
    EXPECT_EQ(progress.material_point, 1000);
    EXPECT_EQ(lottery_used, 1);
    EXPECT_EQ(requests_to(LOTTERY_PATH).size(), 1u);
}

}  // namespace
