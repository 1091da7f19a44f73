// The event, daily, team-character and ranking lists against the loopback
// service: what lands in the caller's table, and that a failure leaves it alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "action/records.h"
#include "action/backdrop.h"
#include "online/http_request.h"
#include "online/list_endpoints.h"
#include "tests/support/online_service.h"

namespace {

// Adds nothing to the shared fixture. The class gives these tests a suite name of their own.
class ListEndpoints : public OnlineService {};

constexpr const char* CONNECT = CONNECT_ERROR_NOTICE;

// Takes the table by reference, so the row size stays part of the type and a table of another
// shape does not compile. The same text goes into each row, which makes a row the call skipped
// easy to recognise.
void fill(char (&table)[EVENT_TEXTS][LIST_TEXT_BYTES], const char* text) {
    for (auto& entry : table) std::snprintf(entry, LIST_TEXT_BYTES, "%s", text);
}

// One reply and what must follow from it. The loop indexes the expected table up to EVENT_TEXTS,
// so a case has to list all nine entries, also those that keep "old".
struct ListCase {
    const char* name;
    OnlineService::Aim aim;
    TestReply reply;
    bool result;
    const char* notice;
    std::vector<std::string> table;   // the nine entries after the call
};

TEST_F(ListEndpoints, EventReplyFillsTheTableOrLeavesItAsItWas) {
    // "あ" takes two bytes in CP932, so after 254 letters it would fill bytes 255 and 256 and leave
    // no room for the terminating zero. The expected entry is therefore the 254 letters alone, not
    // 255 bytes ending in half a character.
    const std::string long_text = std::string(254, 'a') + u8("あい");   // "あ" would end past byte 255
    const std::vector<std::string> old(9, "old");
    const std::vector<std::string> ten = {"1", "0", "3", "1", "0", "16", "0", "52", "", "surplus"};
    // The notice tells two kinds of failure apart. A reply that arrives with status 200 but is not
    // an array of strings gives LIST_ERROR_NOTICE, while a bad status or a broken connection gives
    // CONNECT. An empty array is a success and leaves both the notice and the table alone.
    const ListCase cases[] = {
        {"nine strings", SERVICE, http_reply(200, R"(["1","0","3","1","0","16","0","52",""])"), true, UNTOUCHED,
         {"1", "0", "3", "1", "0", "16", "0", "52", ""}},
        {"empty array changes nothing", SERVICE, http_reply(200, "[]"), true, UNTOUCHED, old},
        {"fewer keep the rest", SERVICE, http_reply(200, R"(["2","1"])"), true, UNTOUCHED,
         {"2", "1", "old", "old", "old", "old", "old", "old", "old"}},
        {"a tenth string is dropped", SERVICE,
         http_reply(200, R"(["1","0","3","1","0","16","0","52","","surplus"])"), true, UNTOUCHED,
         {ten.begin(), ten.begin() + 9}},
        {"Japanese arrives as CP932", SERVICE, http_reply(200, u8(R"(["日替わり"])")), true, UNTOUCHED,
         {"日替わり", "old", "old", "old", "old", "old", "old", "old", "old"}},
        {"a long string is cut on a character", SERVICE, http_reply(200, "[\"" + long_text + "\"]"), true, UNTOUCHED,
         {std::string(254, 'a'), "old", "old", "old", "old", "old", "old", "old", "old"}},
        {"not JSON", SERVICE, http_reply(200, "not json"), false, LIST_ERROR_NOTICE, old},
        {"a number element", SERVICE, http_reply(200, "[400]"), false, LIST_ERROR_NOTICE, old},
        {"an object", SERVICE, http_reply(200, R"({"mode":"1"})"), false, LIST_ERROR_NOTICE, old},
        {"status 500", SERVICE, http_reply(500, R"(["1"])"), false, CONNECT, old},
        {"refused", REFUSED, http_reply(200, "[]"), false, CONNECT, old},
        {"untrusted certificate", ROGUE, http_reply(200, "[]"), false, CONNECT, old},
        {"stalled", SERVICE, stalled(), false, CONNECT, old},
        {"no service host", NO_HOST, http_reply(200, "[]"), false, CONNECT, old},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        aim(c.aim);
        serve(EVENT_PATH, c.reply);
        char table[EVENT_TEXTS][LIST_TEXT_BYTES];
        // Filled again for each case, because "old" is how an entry that was not written is told
        // from one that was.
        fill(table, "old");
        // The notice outlives the call, so a marker with colour 0 goes in first. A success that
        // touched the line, or a failure that did not, then shows up.
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_event(table), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        if (!c.result) {
            EXPECT_EQ(notice.colour, 2);
        }
        // The right-hand side is a std::string, so this compares text and not addresses.
        for (int i = 0; i < EVENT_TEXTS; ++i) EXPECT_EQ(table[i], c.table[i]) << "entry " << i;
    }
    // The last case above left the client without a service host, so the daily request needs the
    // working service again.
    aim(SERVICE);
    // Both lists take the bare path.
    serve(DAILY_EVENT_PATH, http_reply(200, R"(["1","0","2","0","extra"])"));
    char daily[DAILY_TEXTS][LIST_TEXT_BYTES] = {};
    // The reply holds five strings. Index 3 must still read "0" afterwards, undisturbed by the
    // "extra" that follows it.
    ASSERT_TRUE(get_daily_event(daily));
    EXPECT_STREQ(daily[0], "1");
    EXPECT_STREQ(daily[3], "0");
    for (const TestRequest& r : service_->requests()) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_FALSE(r.has_query) << r.target;
        EXPECT_EQ(r.header("User-Agent"), "HttpRequest");
    }
}

// A result of -1 does not imply a notice. "9", "x" and an empty array give -1 silently, while a
// refusal word, a broken reply or a lost connection also writes the line.
TEST_F(ListEndpoints, TeamCharacterIsTheLastDigitOfANumberFromTen) {
    struct Case {
        const char* reply;
        int chara;
        const char* notice;
    };
    // The last string decides: "WRONG" followed by "12" gives 2 and no notice, but "WRONG" alone
    // gives -1 and its message. From ten upwards the last digit is the result, so "13" gives 3 and
    // "10" gives 0, whereas "9" is below ten and gives -1.
    const Case cases[] = {
        {R"(["13"])", 3, UNTOUCHED},
        {R"(["10"])", 0, UNTOUCHED},
        {R"(["19"])", 9, UNTOUCHED},   // the event screen refuses 9
        {R"(["WRONG","12"])", 2, UNTOUCHED},
        {R"(["9"])", -1, UNTOUCHED},
        {"[]", -1, UNTOUCHED},
        {R"(["x"])", -1, UNTOUCHED},
        {R"(["WRONG"])", -1, "不正なリクエストです"},
        {R"(["AUTH_NG"])", -1, "ID/PASSが誤っています"},
        {"oops", -1, RESPONSE_ERROR_NOTICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        serve_json(TEAM_CHARA_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_my_team_chara(), c.chara);
        EXPECT_STREQ(notice.text, c.notice);
    }
    // The notice is not reset here. The last case left RESPONSE_ERROR_NOTICE on it, so reading
    // CONNECT proves a new write.
    aim(REFUSED);
    EXPECT_EQ(get_my_team_chara(), -1);
    EXPECT_STREQ(notice.text, CONNECT);
    // The account goes in the POST body only.
    const std::vector<TestRequest> sent = requests_to(TEAM_CHARA_PATH);
    // Stops the test before sent[0] is read from an empty list.
    ASSERT_FALSE(sent.empty());
    std::vector<std::string> order;
    // The fields are looked up by name, which says nothing about their sequence, so the order is
    // collected separately.
    const auto fields = form_fields(sent[0].body, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "pass"}));
    EXPECT_EQ(fields.at("name"), TEST_ID);
    EXPECT_EQ(fields.at("pass"), TEST_PASS);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_FALSE(sent[0].has_query);
}

// Builds a JSON table whose cells name their own position. For 2 rows of 2 columns it gives
// [["0.0","0.1"],["1.0","1.1"]], so a cell that lands in the wrong place says where it came from.
std::string ranking_rows(int rows, int columns) {
    std::string json = "[";
    for (int r = 0; r < rows; ++r) {
        json += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) json += (c ? ",\"" : "\"") + std::to_string(r) + "." + std::to_string(c) + "\"";
        json += "]";
    }
    return json + "]";
}

TEST_F(ListEndpoints, RankingRowsLandAtSixPerRowAndNeverPastTheTable) {
    struct Case {
        const char* name;
        std::string reply;
        bool result;
        int filled_rows;   // rows 0..n-1 hold "r.c"; later entries stay "old"
        int columns;       // columns each filled row holds
    };
    // The stride stays at six whatever width the service sends. Rows of seven lose their last
    // cell, and rows of four leave columns 4 and 5 as they were, with row 1 still starting at
    // index 6.
    const Case cases[] = {
        {"twelve rows keep ten", ranking_rows(12, 6), true, 10, 6},
        {"three rows", ranking_rows(3, 6), true, 3, 6},
        {"rows of seven lose the seventh", ranking_rows(11, 7), true, 10, 6},
        {"short rows", ranking_rows(2, 4), true, 2, 4},
        {"a flat list", R"(["a","b"])", false, 0, 0},
        {"not JSON", "[[", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve_json(RANKING_PATH, c.reply);
        // The same table serves all cases, so leftovers of the previous reply have to be
        // overwritten first.
        for (auto& entry : ranking_table) std::snprintf(entry, sizeof entry, "old");
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_replay_ranking_list(ranking_table), c.result);
        EXPECT_STREQ(notice.text, c.result ? UNTOUCHED : LIST_ERROR_NOTICE);
        for (int r = 0; r < RANKING_ROWS; ++r) {
            for (int col = 0; col < RANKING_COLUMNS; ++col) {
                // For row 1, column 2 of a filled row, index 6 * 1 + 2 = 8 must hold "1.2". Failed
                // cases have no filled rows, so there the whole table must still read "old".
                const bool filled = r < c.filled_rows && col < c.columns;
                const std::string want = filled ? std::to_string(r) + "." + std::to_string(col) : "old";
                EXPECT_EQ(ranking_table[6 * r + col], want) << r << "," << col;
            }
        }
    }
    serve_json(RANKING_PATH, u8(R"([["id1","アオ","1200000","x","y","z"]])"));
    ASSERT_TRUE(get_replay_ranking_list(ranking_table));
    EXPECT_STREQ(ranking_table[1], "アオ");
}

// Reading skips a leading space and stops at the first character that is not a digit, so " 42x"
// gives 42. A number too large for an int is held at 2147483647, and empty text gives 0, which a
// caller cannot tell from "0".
TEST(IntToStr, DecimalWithMinusAndNoPadding) {
    EXPECT_EQ(int_to_str(400), "400");
    EXPECT_EQ(int_to_str(-7), "-7");
    EXPECT_EQ(int_to_str(0), "0");
    EXPECT_EQ(text_to_int(" 42x"), 42);
    EXPECT_EQ(text_to_int("99999999999"), 2147483647);
    EXPECT_EQ(text_to_int(""), 0);
}

}  // namespace
