// Registration, the change of ID and password, and the owned companions, against
// the loopback service: every status word's notice, colour and result.
#include <gtest/gtest.h>

#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "online/account_endpoints.h"
#include "online/http_request.h"
#include "shell/progress.h"
#include "tests/support/online_service.h"

namespace {

// Calls the account endpoints against a loopback server with prepared replies and compares the
// return value, the notice text and its colour. The notice is set to a marker before the calls in
// the tables, so text left by the row before cannot pass for a result. The recorded requests are
// then checked for the order and decoded values of their form fields. Connections that fail are
// tried last, because aim points the client away from the server.
class AccountEndpoints : public OnlineService {};

// A reply and what the player must see for it. Colour 3 goes with success and 2 with failure.
struct WordCase {
    const char* reply;
    const char* notice;
    int colour;
    bool result;
};

// The answer to a well-formed list that ends in no word the endpoint knows, and to an empty list.
constexpr const char* SERVER_ERROR = "失敗：サーバプログラムエラー";

// The last word decides: SUCCESS followed by WRONG fails as WRONG. Words are compared with case,
// so a small "success" is unknown. A reply that is not JSON gets a different notice from one whose
// word is unknown.
TEST_F(AccountEndpoints, RegistrationJudgesTheLastStatusWord) {
    const WordCase cases[] = {
        {R"(["SUCCESS"])", "登録に成功しました", 3, true},
        {R"(["CONFIRM"])", "すでに登録済みです", 3, true},
        {R"(["WRONG"])", "失敗：不正なリクエストです", 2, false},
        {R"(["WRONG_CODE"])", "失敗：不正なコードです", 2, false},
        {R"(["WRONG_NAME"])", "失敗：規定外のIDが設定されています", 2, false},
        {R"(["WRONG_PASS"])", "失敗：規定外のPASSが設定されています", 2, false},
        {R"(["REGISTERD_NAME"])", "失敗：IDがすでに使用されています", 2, false},
        {R"(["REGISTERD_ID"])", "失敗：このセーブデータで登録済みのIDがあります", 2, false},
        {R"(["SUCCESS","WRONG"])", "失敗：不正なリクエストです", 2, false},
        {R"(["success"])", SERVER_ERROR, 2, false},
        {R"(["BLANK"])", SERVER_ERROR, 2, false},
        {"[]", SERVER_ERROR, 2, false},
        {"<html>", RESPONSE_ERROR_NOTICE, 2, false},
    };
    // Negative, to show that the sign reaches the form field as plain decimal text.
    progress.player_id = -123456;
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.reply);
        serve_json(REGISTER_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(register_account(), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        EXPECT_EQ(notice.colour, c.colour);
    }
    const auto sent = requests_to(REGISTER_PATH);
    ASSERT_FALSE(sent.empty());
    std::vector<std::string> order;
    // The returned fields are looked up by name, so the order in which they were sent is collected
    // separately.
    const auto fields = form_fields(sent[0].body, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "pass", "id"}));
    EXPECT_EQ(fields.at("id"), "-123456");
    EXPECT_EQ(fields.at("pass"), TEST_PASS);
    EXPECT_FALSE(sent[0].has_query) << "the password must not travel in the URL";
    EXPECT_EQ(sent[0].method, "POST");

    aim(ROGUE);
    set_notice(UNTOUCHED, 0);
    EXPECT_FALSE(register_account());
    EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
}

// The set of words differs from registration. BLANK and MISS have notices of their own here, while
// CONFIRM and REGISTERD_ID are unknown and end as a server error.
TEST_F(AccountEndpoints, ChangeOfAccountHasItsOwnWords) {
    const WordCase cases[] = {
        {R"(["SUCCESS"])", "登録に成功しました", 3, true},
        {R"(["WRONG"])", "失敗：不正なリクエストです", 2, false},
        {R"(["WRONG_CODE"])", "失敗：不正なコードです", 2, false},
        {R"(["WRONG_NAME"])", "失敗：規定外のIDが設定されています", 2, false},
        {R"(["WRONG_PASS"])", "失敗：規定外のPASSが設定されています", 2, false},
        {R"(["REGISTERD_NAME"])", "失敗：IDがすでに使用されています", 2, false},
        {R"(["BLANK"])", "失敗：入力されていない項目があります", 2, false},
        {R"(["MISS"])", "失敗：予期せぬエラー", 2, false},
        {R"(["CONFIRM"])", SERVER_ERROR, 2, false},
        {R"(["REGISTERD_ID"])", SERVER_ERROR, 2, false},
        {"[]", SERVER_ERROR, 2, false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.reply);
        serve_json(CHANGE_ACCOUNT_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        // The space and the & would break an unescaped form body. Both must come back unchanged
        // when the fields are decoded below.
        EXPECT_EQ(register_change_account("old id", "old&pass"), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        EXPECT_EQ(notice.colour, c.colour);
    }
    std::vector<std::string> order;
    const auto fields = form_fields(requests_to(CHANGE_ACCOUNT_PATH).at(0).body, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"current_name", "current_pass", "new_name", "new_pass"}));
    EXPECT_EQ(fields.at("current_name"), "old id");
    EXPECT_EQ(fields.at("current_pass"), "old&pass");
    // The arguments are the current account, and the new one is taken from the ID and password set
    // up for the test.
    EXPECT_EQ(fields.at("new_name"), TEST_ID);
    EXPECT_EQ(fields.at("new_pass"), TEST_PASS);
}

// At most 100 IDs of at most 31 characters come back: 105 entries are cut to the first 100, and 40
// sevens to 31. Status words such as AUTH_NG are returned like IDs, so the caller has to tell them
// apart. An entry that is not a string makes the whole reply an error.
TEST_F(AccountEndpoints, OwnedCompanionsComeBackInOrderAndCutToTheIdTable) {
    struct Case {
        std::string reply;
        std::vector<std::string> ids;
        const char* notice;
    };
    std::string many = "[";
    // Builds the strings "0" to "104", with a comma before each one but the first.
    for (int i = 0; i < 105; ++i) many += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    many += "]";
    std::vector<std::string> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(std::to_string(i));
    const Case cases[] = {
        {R"(["12","345"])", {"12", "345"}, UNTOUCHED},
        {"[]", {}, UNTOUCHED},
        {R"(["AUTH_NG"])", {"AUTH_NG"}, UNTOUCHED},
        {R"(["ERROR"])", {"ERROR"}, UNTOUCHED},
        {many, hundred, UNTOUCHED},
        {"[\"" + std::string(40, '7') + "\"]", {std::string(31, '7')}, UNTOUCHED},
        {"[1]", {}, RESPONSE_ERROR_NOTICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40));
        serve_json(MY_COMPANIONS_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_my_mn_id(), c.ids);
        EXPECT_STREQ(notice.text, c.notice);
    }
    aim(REFUSED);
    // An empty list is also the normal answer for "[]". Only the notice tells the two apart, since
    // it stays untouched there.
    EXPECT_TRUE(get_my_mn_id().empty());
    EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
}

}  // namespace
