/*
 * Each call sends one request and copies the reply's strings into fixed-width CP932 fields, or
 * boils them down to a single digit. The two plain lists share one template that takes its bounds
 * from the table's own type; the ranking builds its request itself because its reply is an array
 * of rows. A table is written only after the call has returned ENDPOINT_OK, so a failure leaves
 * the old contents in place.
 */
#include "online/list_endpoints.h"

#include <vector>

#include "action/backdrop.h"
#include "online/endpoint_call.h"
#include "online/http_request.h"
#include "platform/platform.h"
#include "stage/story_csv.h"

namespace {

template <size_t N, size_t BYTES>
bool get_list(const char* path, char (&table)[N][BYTES]) {
    std::vector<std::string> words;
    if (call_endpoint(path, "GET", "", LIST_ERROR_NOTICE, &words) != ENDPOINT_OK) return false;
    for (size_t i = 0; i < words.size() && i < N; ++i) copy_cp932_field(table[i], BYTES, words[i]);
    return true;
}

}  // namespace

bool get_event(char (&table)[EVENT_TEXTS][LIST_TEXT_BYTES]) { return get_list(EVENT_PATH, table); }

bool get_daily_event(char (&table)[DAILY_TEXTS][LIST_TEXT_BYTES]) { return get_list(DAILY_EVENT_PATH, table); }

int get_my_team_chara() {
    std::vector<std::string> words;
    if (call_endpoint(TEAM_CHARA_PATH, "POST", account_params(), RESPONSE_ERROR_NOTICE, &words) != ENDPOINT_OK) {
        return -1;
    }
    const std::string word = status_word(words);
    if (word == "WRONG") {
        set_notice("不正なリクエストです", NOTICE_RED);
        return -1;
    }
    if (word == "AUTH_NG") {
        set_notice("ID/PASSが誤っています", NOTICE_RED);
        return -1;
    }
    const int n = text_to_int(word);
    // Only the last digit of a number from 10 up is kept: 13 gives 3 and 20 gives 0. Anything
    // below 10, negative numbers included, counts as no character.
    return n >= 10 ? n % 10 : -1;
}

bool get_replay_ranking_list(char (&table)[RANKING_ROWS * RANKING_COLUMNS][RANKING_TEXT_BYTES]) {
    HttpRequest request;
    if (!build_request(&request, RANKING_PATH, "GET", "", "")) {
        set_notice(CONNECT_ERROR_NOTICE, NOTICE_RED);
        return false;
    }
    std::vector<std::vector<std::string>> rows;
    if (call_json_table(request, LIST_ERROR_NOTICE, &rows) != ENDPOINT_OK) return false;
    // A longer row loses its surplus strings; the next row still starts at 6r.
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(RANKING_ROWS); ++r) {
        for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(RANKING_COLUMNS); ++c) {
            // Row 2, column 3 lands in entry 15. A short row leaves its remaining entries
            // untouched.
            copy_cp932_field(table[r * RANKING_COLUMNS + c], RANKING_TEXT_BYTES, rows[r][c]);
        }
    }
    return true;
}

std::string int_to_str(int value) { return std::to_string(value); }

int text_to_int(const std::string& text) { return csv_field_value(text.c_str(), static_cast<int>(text.size())); }
