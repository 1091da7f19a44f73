// The special shop's condition check with its retry block, and the daily
// lottery's draw and prizes, against the loopback service.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "online/http_request.h"
#include "online/records.h"
#include "online/reward_endpoints.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "tests/support/online_service.h"

namespace {

// The retry table and the frame counter are globals, so the fixture resets both before each test;
// a block recorded by one test would otherwise answer for the next.
class RewardEndpoints : public OnlineService {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        std::memset(judge_retry_frame, 0, sizeof judge_retry_frame);
        // The frame starts above zero because a zero entry in judge_retry_frame means no block, so
        // a recorded 1000 can be told from a cleared entry.
        gl.frame = 1000;
    }
};

TEST_F(RewardEndpoints, ConditionWordsAndTheRetryBlock) {
    struct Case {
        const char* reply;
        bool result;
        const char* notice;
    };
    const Case cases[] = {
        {R"(["OK"])", true, UNTOUCHED},
        {R"(["NG"])", false, "条件を満たしていません"},
        {R"(["WRONG"])", false, "不正なリクエストです"},
        {R"(["AUTH_NG"])", false, "ID/PASSが誤っています"},
        {R"(["ok"])", false, "サーバプログラムエラー"},
        {"[]", false, "サーバプログラムエラー"},
        {"{}", false, RESPONSE_ERROR_NOTICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        serve_json(JUDGE_SPECIAL_PATH, c.reply);
        // A refused row stores frame 1000 here and the frame does not move, so without this reset
        // the next row would be blocked before it asked the service.
        judge_retry_frame[12] = 0;
        // The marker text shows whether judge_special wrote a notice; the OK row expects it to
        // survive.
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(judge_special(12), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        // Only a confirmed condition leaves no block.
        EXPECT_EQ(judge_retry_frame[12], c.result ? 0 : 1000);
    }
    std::vector<std::string> order;
    const auto fields = form_fields(requests_to(JUDGE_SPECIAL_PATH).at(0).body, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "pass", "num"}));
    EXPECT_EQ(fields.at("num"), "12");

    // Refused, then 100 frames later blocked without a request; the block restarts
    // on that attempt, so 7,200 frames after the second the third goes out.
    serve_json(JUDGE_SPECIAL_PATH, R"(["NG"])");
    // Zero is no block rather than a refusal at frame 0: at frame 5000 fewer than 7,200 frames
    // have passed since 0, and the request still goes out.
    judge_retry_frame[10] = 0;
    service_->clear_requests();
    gl.frame = 5000;
    EXPECT_FALSE(judge_special(10));
    gl.frame = 5100;
    set_notice(UNTOUCHED, 0);
    EXPECT_FALSE(judge_special(10));
    EXPECT_STREQ(notice.text, "しばらく経ってからリトライして下さい");
    EXPECT_EQ(judge_retry_frame[10], 5100);
    EXPECT_EQ(requests_to(JUDGE_SPECIAL_PATH).size(), 1u);
    // Another number is not blocked.
    serve_json(JUDGE_SPECIAL_PATH, R"(["OK"])");
    EXPECT_TRUE(judge_special(11));
    // 7,199 frames after the attempt at 5100 is one short of the wait. The two requests counted
    // below are the first for 10 and the one for 11, so this attempt sent none.
    gl.frame = 5100 + 7199;
    EXPECT_FALSE(judge_special(10));
    EXPECT_EQ(requests_to(JUDGE_SPECIAL_PATH).size(), 2u);
    // Frame 19,499 is exactly 7,200 after the blocked attempt at 12,299, so the wait ends at 7,200
    // and not one frame later.
    gl.frame = 5100 + 7199 + 7200;
    EXPECT_TRUE(judge_special(10));
    EXPECT_EQ(requests_to(JUDGE_SPECIAL_PATH).size(), 3u);
    // After the counter wrapped the old entry no longer blocks.
    judge_retry_frame[13] = 359000;
    // 50 minus 359,000 is negative; a test for fewer than 7,200 elapsed frames alone would take
    // that for a running block.
    gl.frame = 50;
    EXPECT_TRUE(judge_special(13));

    // A failed request blocks as a refusal does.
    aim(REFUSED);
    gl.frame = 900;
    EXPECT_FALSE(judge_special(14));
    EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
    EXPECT_EQ(judge_retry_frame[14], 900);

    // Numbers outside the table ask nothing.
    aim(SERVICE);
    // The service is reachable again and its record emptied, so a request sent for a bad number
    // would show up in the check below.
    service_->clear_requests();
    for (int num : {-1, 30, 1000}) EXPECT_FALSE(judge_special(num));
    EXPECT_TRUE(service_->requests().empty());
}

// Sets the flags of the prizes the lottery can give. It only adds to progress, so the caller
// clears the struct first and takes Cyan back out where a case needs it missing.
void own_everything() {
    for (int i : {2, 3, 4, 6}) progress.ss_open[i] = 1;
    for (int i : {13, 23, 24}) progress.item_flag[i] = 1;
    progress.item_level[7] = progress.item_level[8] = 1;
    progress.chara_open[2] = 1;
}

TEST_F(RewardEndpoints, LotteryDrawsItsPrizeByTheNumberOrTheSpRule) {
    // Seeds whose first draw lands on 95, 90, 89 and in another band.
    auto seed_for = [](auto wanted) {
        for (int s = 1; s < 200000; ++s) {
            seed_random(s);
            if (wanted(random_int(95))) return s;
        }
        return -1;
    };
    const int seed95 = seed_for([](int d) { return d == 95; });
    const int seed90 = seed_for([](int d) { return d == 90; });
    const int seed89 = seed_for([](int d) { return d == 89; });
    const int seed5 = seed_for([](int d) { return d == 5; });
    ASSERT_TRUE(seed95 > 0 && seed90 > 0 && seed89 > 0 && seed5 > 0);
    struct Case {
        const char* name;
        const char* reply;
        int seed;
        bool own_all;          // every prize owned first
        bool cyan_only;        // everything but Cyan owned first
        bool result;
        const char* notice;
        // In these rows 3 goes with a newly granted prize, 2 with any other notice, and 0 with the
        // marker left as it was.
        int colour;
    };
    const char* cyan = "自機『シアン』が使えるようになりました";
    const Case cases[] = {
        {"95 gives Cyan", R"(["OK"])", seed95, false, false, true, cyan, 3},
        {"90 gives Cyan", R"(["OK"])", seed90, false, false, true, cyan, 3},
        {"89 gives the collector", R"(["OK"])", seed89, false, false, true, "『マテコレクター』を入手しました", 3},
        {"5 gives the first story", R"(["OK"])", seed5, false, false, true, "SS『リエルいじり』を入手しました", 3},
        {"owned prize still counts", R"(["OK"])", seed5, true, false, true, "SS『リエルいじり』（すでに開放しています）", 2},
        {"SP with only Cyan missing", R"(["SP"])", seed5, false, true, true, cyan, 3},
        {"SP with nothing owned takes Cyan first", R"(["SP"])", seed95, false, false, true, cyan, 3},
        {"SP with nothing missing", R"(["SP"])", seed5, true, false, false, UNTOUCHED, 0},
        {"NG", R"(["NG"])", seed5, false, false, false, "1日1回しかできません", 2},
        {"WRONG", R"(["WRONG"])", seed5, false, false, false, "不正なリクエストです", 2},
        {"AUTH_NG", R"(["AUTH_NG"])", seed5, false, false, false, "ID/PASSが誤っています", 2},
        {"other", R"(["MAYBE"])", seed5, false, false, false, "サーバプログラムエラー", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing progress also wipes the account, so the ID and password are copied in again for
        // each row.
        std::memset(&progress, 0, sizeof progress);
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        if (c.own_all || c.cyan_only) own_everything();
        if (c.cyan_only) progress.chara_open[2] = 0;
        const Progress before = progress;
        serve_json(LOTTERY_PATH, c.reply);
        // Seeding comes last before the call, so that nothing else uses up the draw the seed was
        // chosen for.
        seed_random(c.seed);
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_lot(), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        EXPECT_EQ(notice.colour, c.colour);
        const bool changed = std::memcmp(&before, &progress, sizeof progress) != 0;
        // Progress may change only when a prize is new. The owned prize returns true with colour 2
        // and must leave every byte alone.
        EXPECT_EQ(changed, c.colour == 3);
    }
    // The draw happens whatever the word: the generator moved on by one.
    serve_json(LOTTERY_PATH, R"(["NG"])");
    seed_random(77);
    get_lot();
    // This is the second value of seed 77 if get_lot drew once; below, the same seed is replayed
    // and its first value thrown away to compare.
    const uint32_t next = random_raw();
    seed_random(77);
    random_raw();
    EXPECT_EQ(next, random_raw());
    // A failed request draws nothing.
    aim(REFUSED);
    seed_random(77);
    EXPECT_FALSE(get_lot());
    // Here the value must be the first of seed 77, which shows that the failed request left the
    // generator where it was.
    const uint32_t first = random_raw();
    seed_random(77);
    EXPECT_EQ(first, random_raw());
}

}  // namespace
