/*
 * Sends the account's parameters to the service and acts on the status word that comes back. The
 * condition check keeps a frame stamp per number and turns early retries away before anything is
 * sent. The lottery keeps no stamp and leaves the daily limit to the service, but it picks the
 * prize here and sets its flag in the shared progress record. Words that grant nothing end in one
 * shared routine that chooses the notice.
 */
#include "online/reward_endpoints.h"

#include <cstdint>
#include <string>
#include <vector>

#include "action/backdrop.h"
#include "online/endpoint_call.h"
#include "online/http_request.h"
#include "online/list_endpoints.h"
#include "online/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"

namespace {

// `flag` points into the progress record, where 0 means not owned yet; `got` is the notice for a
// new prize, `owned` for a repeated one.
struct Prize {
    int32_t* flag;
    const char* got;
    const char* owned;
};

// Draws 0..89 fall in ten-wide bands down the first nine rows, 90..95 give Cyan.
const Prize PRIZES[10] = {
    {&progress.ss_open[2], "SS『リエルいじり』を入手しました", "SS『リエルいじり』（すでに開放しています）"},
    {&progress.ss_open[3], "SS『正座の理由』を入手しました", "SS『正座の理由』（すでに開放しています）"},
    {&progress.ss_open[4], "SS『一番隊』を入手しました", "SS『一番隊』（すでに開放しています）"},
    {&progress.ss_open[6], "SS『アース娘』を入手しました", "SS『アース娘』（すでに開放しています）"},
    {&progress.item_flag[13], "『ソフトエムスーツ』を入手しました", "『ソフトエムスーツ』（すでに開放しています）"},
    {&progress.item_level[7], "『アナドレン』を入手しました", "『アナドレン』（すでに開放しています）"},
    {&progress.item_flag[23], "『プラナリサン』を入手しました", "『プラナリサン』（すでに開放しています）"},
    {&progress.item_level[8], "『カテイノイガク』を入手しました", "『カテイノイガク』（すでに開放しています）"},
    {&progress.item_flag[24], "『マテコレクター』を入手しました", "『マテコレクター』（すでに開放しています）"},
    {&progress.chara_open[2], "自機『シアン』が使えるようになりました", "自機『シアン』（すでに開放しています）"},
};
constexpr int CYAN_BAND = 9;

// A status word other than the two that grant: the refusal notice and false.
bool refuse(const std::string& word, const char* ng_notice) {
    if (word == "NG") {
        set_notice(ng_notice, NOTICE_RED);
    } else if (word == "WRONG") {
        set_notice("不正なリクエストです", NOTICE_RED);
    } else if (word == "AUTH_NG") {
        set_notice("ID/PASSが誤っています", NOTICE_RED);
    } else {
        set_notice("サーバプログラムエラー", NOTICE_RED);
    }
    return false;
}

}  // namespace

bool judge_special(int num) {
    if (num < 0 || num >= JUDGE_CONDITIONS) return false;
    const int32_t t = judge_retry_frame[num];
    // A stamp of 1000 refuses frames 1001 to 8199 and lets 8200 through. A stamp that is not
    // behind gl.frame does not block, so a counter that restarted lower cannot lock the number.
    if (t != 0 && gl.frame - t > 0 && gl.frame - t < JUDGE_RETRY_FRAMES) {
        set_notice("しばらく経ってからリトライして下さい", NOTICE_RED);
        judge_retry_frame[num] = gl.frame;
        return false;
    }
    std::vector<std::string> words;
    const int result = call_endpoint(JUDGE_SPECIAL_PATH, "POST", account_params() + "&num=" + int_to_str(num),
                                     RESPONSE_ERROR_NOTICE, &words);
    if (result == ENDPOINT_OK && status_word(words) == "OK") return true;
    if (result == ENDPOINT_OK) refuse(status_word(words), "条件を満たしていません");
    judge_retry_frame[num] = gl.frame;
    return false;
}

bool get_lot() {
    std::vector<std::string> words;
    if (call_endpoint(LOTTERY_PATH, "POST", account_params(), RESPONSE_ERROR_NOTICE, &words) != ENDPOINT_OK) {
        return false;
    }
    const int drawn = random_int(95);
    const std::string word = status_word(words);
    if (word != "OK" && word != "SP") return refuse(word, "1日1回しかできません");
    // A draw of 37 gives row 3, and 93 gives the Cyan row.
    int band = drawn >= 90 ? CYAN_BAND : drawn / 10;
    if (word == "SP") {
        // Something new for sure: Cyan first, then the rows from the top.
        band = -1;
        if (*PRIZES[CYAN_BAND].flag == 0) band = CYAN_BAND;
        for (int i = 0; band < 0 && i < CYAN_BAND; ++i) {
            if (*PRIZES[i].flag == 0) band = i;
        }
        // With all ten flags set there is nothing new to give; leaving here keeps -1 from being
        // used as an index into PRIZES.
        if (band < 0) return false;
    }
    const Prize& prize = PRIZES[band];
    if (*prize.flag == 0) {
        *prize.flag = 1;
        set_notice(prize.got, NOTICE_GREEN);
    } else {
        set_notice(prize.owned, NOTICE_RED);
    }
    return true;
}
