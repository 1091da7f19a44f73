/*
 * Turns the service's answers to the account calls into notices and results. Registration and
 * account change each build their parameters and pass them with a table of status words to
 * judge_status, which posts them and looks up the reply's last string. The companion query instead
 * returns the reply as a list cut to the menu's table. ID and password come from the progress
 * record, so it must hold the wanted account before a call.
 */
#include "online/account_endpoints.h"

#include <cstring>

#include "action/backdrop.h"
#include "online/endpoint_call.h"
#include "online/http_request.h"
#include "online/list_endpoints.h"
#include "player/records.h"
#include "shell/progress.h"

namespace {

// One possible status word, the notice it shows and the value the caller then returns.
struct StatusRow {
    const char* word;
    const char* notice;
    int colour;
    bool result;
};

constexpr const char* SERVER_ERROR = "失敗：サーバプログラムエラー";

// CONFIRM counts as success here, so registering a second time is harmless to the caller.
constexpr StatusRow REGISTER_WORDS[] = {
    {"SUCCESS", "登録に成功しました", NOTICE_GREEN, true},
    {"CONFIRM", "すでに登録済みです", NOTICE_GREEN, true},
    {"WRONG", "失敗：不正なリクエストです", NOTICE_RED, false},
    {"WRONG_CODE", "失敗：不正なコードです", NOTICE_RED, false},
    {"WRONG_NAME", "失敗：規定外のIDが設定されています", NOTICE_RED, false},
    {"WRONG_PASS", "失敗：規定外のPASSが設定されています", NOTICE_RED, false},
    {"REGISTERD_NAME", "失敗：IDがすでに使用されています", NOTICE_RED, false},
    {"REGISTERD_ID", "失敗：このセーブデータで登録済みのIDがあります", NOTICE_RED, false},
};

// CONFIRM is not listed, so for a change it would end as a server error.
constexpr StatusRow CHANGE_WORDS[] = {
    {"SUCCESS", "登録に成功しました", NOTICE_GREEN, true},
    {"WRONG", "失敗：不正なリクエストです", NOTICE_RED, false},
    {"WRONG_CODE", "失敗：不正なコードです", NOTICE_RED, false},
    {"WRONG_NAME", "失敗：規定外のIDが設定されています", NOTICE_RED, false},
    {"WRONG_PASS", "失敗：規定外のPASSが設定されています", NOTICE_RED, false},
    {"REGISTERD_NAME", "失敗：IDがすでに使用されています", NOTICE_RED, false},
    {"BLANK", "失敗：入力されていない項目があります", NOTICE_RED, false},
    {"MISS", "失敗：予期せぬエラー", NOTICE_RED, false},
};

template <size_t N>
bool judge_status(const char* path, const std::string& params, const StatusRow (&rows)[N]) {
    std::vector<std::string> words;
    // No notice here: call_endpoint has already set one for each failure.
    if (call_endpoint(path, "POST", params, RESPONSE_ERROR_NOTICE, &words) != ENDPOINT_OK) return false;
    const std::string word = status_word(words);
    for (const StatusRow& row : rows) {
        if (word == row.word) {
            set_notice(row.notice, row.colour);
            return row.result;
        }
    }
    // Reached by an unlisted word and by an empty reply, whose status word is "".
    set_notice(SERVER_ERROR, NOTICE_RED);
    return false;
}

}  // namespace

// A status word such as WRONG comes back as an ordinary entry, so the caller must check the first
// string before using it as an ID.
std::vector<std::string> get_my_mn_id() {
    std::vector<std::string> words;
    if (call_endpoint(MY_COMPANIONS_PATH, "POST", account_params(), RESPONSE_ERROR_NOTICE, &words) != ENDPOINT_OK) {
        return {};
    }
    // The companion menu keeps 100 ids of 31 bytes.
    if (words.size() > std::size(vuzuriv_ids.id)) words.resize(std::size(vuzuriv_ids.id));
    // The minus 1 leaves room for the terminator, and cp932_fit avoids cutting a two-byte
    // character in half.
    for (std::string& w : words) w.resize(cp932_fit(w, sizeof vuzuriv_ids.id[0] - 1));
    return words;
}

bool register_account() {
    return judge_status(REGISTER_PATH, account_params() + "&id=" + int_to_str(progress.player_id), REGISTER_WORDS);
}

bool register_change_account(const char* current_id, const char* current_pass) {
    // Bounded by the field size, so a field filled to its last byte needs no terminator.
    const std::string id(current_id, strnlen(current_id, ONLINE_ID_BYTES));
    const std::string pass(current_pass, strnlen(current_pass, ONLINE_PASS_BYTES));
    // Encoding keeps an & or = inside a password from splitting the parameters.
    const std::string params = "current_name=" + percent_encode(id) + "&current_pass=" + percent_encode(pass) +
                               "&new_name=" + percent_encode(online_id_text()) +
                               "&new_pass=" + percent_encode(online_pass_text());
    return judge_status(CHANGE_ACCOUNT_PATH, params, CHANGE_WORDS);
}
