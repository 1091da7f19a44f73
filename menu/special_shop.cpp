// Special goods. A good is listed while its condition holds; buying sets the
// flag its condition tests, so it leaves the list by itself.
#include "menu/special_shop.h"

#include "action/backdrop.h"
#include "menu/records.h"
#include "menu/shop_menu.h"
#include "online/lobby_calls.h"
#include "platform/platform.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Lists the special goods on offer and handles buying them. Goods are known by a kind number from
// 6 to 23, which selects the name and price in GOOD, the condition in listed and the effect in
// buy. special_shop rebuilds the list each frame through special_goods, draws it, moves the cursor
// and passes the chosen kind to buy, which checks the points before changing progress. Goods 10 to
// 15 also depend on calls from the online module, and the lottery is offered by the separate rule
// in shop_item_open.
constexpr int FIRST_KIND = 6;
constexpr int LAST_KIND = 23;
constexpr int GOODS = LAST_KIND - FIRST_KIND + 1;
constexpr const char* NOT_YET = "まだ購入できません。アップデートにて実装されます。";

bool MC(int s, int r) { return progress.mission_clear[s][r] == 1; }
// The course of stage or boss s, category c, mode m was cleared.
bool record(int s, int c, int m) { return progress.training_record[s][2 * c + m - 1][9] != 0; }
bool any_of(int s, int r0, int r1, int r2) { return MC(s, r0) || MC(s, r1) || MC(s, r2); }
bool all_of(int s, int r0, int r1, int r2) { return MC(s, r0) && MC(s, r1) && MC(s, r2); }

bool courses_open() { return progress.category1_open == 1; }
// Hard courses need the hard training flag and the general course flag together.
bool hard_open() { return progress.hard_training_open == 1 && courses_open(); }

// A hard-training boss course k, listed after its training course s was cleared.
bool hard_course(int s, int k) { return record(s, 1, 1) && progress.boss_course[1][k] == 0 && hard_open(); }

struct Good {
    const char* name;
    int price;
};
// Ordered by kind, starting at 6: kind 9 is entry 3, priced at 50000. An entry added in the middle
// would shift the name and price of every later kind.
constexpr Good GOOD[GOODS] = {
    {"バーストボム強化", 5000}, {"グレイズマニア強化", 10000}, {"ソフトエムスーツ強化", 20000},
    {"宝吸石", 50000},         {"バーサグレイズ", 1000},     {"ヘビィガン強化", 1000},
    {"センメツァー強化", 1000}, {"ＨＴＦＬ追加", 1000},       {"ＴrＡＩ追加", 1000},
    {"くじびき", 300},         {"ＴｒＷＥ追加", 1000},       {"ＴｒＫＡ追加", 1000},
    {"ＨＴＳＵ追加", 1000},    {"ＨＴＥＶ追加", 1000},       {"ＨＴＫＩ追加", 1000},
    {"ＨＴＪＥ追加", 1000},    {"ＨＴＷＥ追加", 1000},       {"リプレイ早送り機能", 1000},
};
// There is no range check, so kind must lie within FIRST_KIND to LAST_KIND, as those from
// special_goods do.
const Good& good(int kind) { return GOOD[kind - FIRST_KIND]; }

// One text for each of the kinds 10 to 14, indexed by kind - 10.
const char* const CONDITION_TEXT[5] = {
    "（条件：リプレイトータルスコア50000以上）", "（条件：チームに所属すること）",
    "（条件：個人の部でイベントに参加していること）", "（条件：リプレイアップロード数10以上）",
    "（条件：VOradiを所持していること）",
};

// Each case tests the progress value that a purchase changes. Kinds 6 to 8, for example, are
// listed while their flag is 1, and buy raises it to 2.
bool listed(int kind) {
    const Progress& p = progress;
    switch (kind) {
    case 6: return p.item_flag[19] == 1;
    case 7: return p.item_flag[9] == 1;
    case 8: return p.item_flag[13] == 1;
    // Stays listed until the level is 2, so from level 0 it can be bought twice, for 100000 points
    // in all.
    case 9: return p.episode[5][0][7] == 1 && p.item_level[12] < 2;
    case 10: return p.item_flag[11] == 0;
    case 11: return p.item_flag[4] == 1 && p.chara_open[1] == 1;
    case 12: return p.item_level[11] == 1 && p.chara_open[2] == 1;
    case 13: return record(7, 1, 1) && p.boss_course[1][7] == 0 && hard_open();
    case 14: return p.boss_course[0][16] == 0 && courses_open() && any_of(16, 3, 4, 5);
    case 15: return shop_item_open() == 1;
    case 16: return p.boss_course[0][17] == 0 && courses_open() && any_of(19, 3, 4, 5);
    case 17: {
        int cleared = 0;
        // Each comparison adds 0 or 1, which counts the cleared routes 0 to 7 of stage 21; two are
        // enough.
        for (int r = 0; r < 8; ++r) cleared += p.mission_clear[21][r] == 1;
        return p.boss_course[0][18] == 0 && courses_open() && cleared >= 2;
    }
    case 18: return hard_course(1, 1) && MC(17, 4);
    case 19: return hard_course(11, 11) && MC(17, 5);
    case 20: return hard_course(12, 12) && MC(17, 3);
    case 21: return hard_course(15, 15) && all_of(18, 3, 4, 5);
    case 22: return hard_course(17, 17) && all_of(19, 3, 4, 5);
    case 23: return p.fast_forward == 0 && p.chara_open[4] == 1;
    }
    return false;
}

// Takes the points without a check, so each caller must have compared the price first.
void pay(int price) {
    progress.material_point -= price;
    se_request[39] = 1;
}

// What the service-confirmed goods write once confirmed.
void grant_online(int kind) {
    // These values have to be the ones listed tests, or a good would remain on sale after payment.
    // Kind 11, for example, is listed at flag 1 and gets 2 here.
    switch (kind) {
    case 10: progress.item_flag[11] = 1; break;
    case 11: progress.item_flag[4] = 2; break;
    case 12: progress.item_level[11] = 2; break;
    case 13: progress.boss_course[1][7] = 1; break;
    case 14: progress.boss_course[0][16] = 1; break;
    }
}

void buy(int kind) {
    const int mp = progress.material_point;
    const int price = good(kind).price;
    if (kind >= 6 && kind <= 8) {
        // The reference selects the flag of the good, so one block can test and raise it for all
        // three kinds.
        int& flag = progress.item_flag[kind == 6 ? 19 : kind == 7 ? 9 : 13];
        if (flag == 1 && mp >= price) {
            flag = 2;
            pay(price);
        }
    } else if (kind == 9) {
        if (progress.item_level[12] < 2 && mp >= price) {
            progress.item_level[12] += 1;
            pay(price);
        }
    } else if (kind >= 10 && kind <= 14) {
        // The points are compared first, so judge_special is not called for a good the player
        // can't afford. Nothing is granted or paid unless it returns true.
        if (mp >= price && judge_special(kind)) {
            grant_online(kind);
            pay(price);
        }
    } else if (kind == 15) {
        // One draw is allowed until lottery_used is cleared. The draw counts as used whatever
        // get_lot returns, but points are taken only when it returns true.
        if (lottery_used == 1) {
            set_notice("1日1回しかできません", 2);
        } else if (mp >= price) {
            if (get_lot()) pay(price);
            lottery_used = 1;
        }
    } else if (kind >= 16 && kind <= 22) {
        // These goods appear in the list, but choosing one only shows the notice and costs no
        // points.
        set_notice(NOT_YET, 2);
    } else if (kind == 23) {
        if (mp >= price) {
            progress.fast_forward = 1;
            pay(price);
        }
    }
}

void help_line(int kind) {
    const int price = good(kind).price;
    // The shortage message replaces the other help, which also keeps it from overlapping the
    // lottery text at the same position, y 420.
    if (progress.material_point < price) {
        shop_short_of_mp(price);
        return;
    }
    if (kind < 10 || kind > 15) return;
    const unsigned green = color_table[3];
    draw_text_format_font(20, 450, green, font_handle[0], "%s", "インターネットの接続が必要です");
    if (kind <= 14) draw_text_format_font(270, 450, green, font_handle[0], "%s", CONDITION_TEXT[kind - 10]);
    if (kind == 15) {
        draw_text_format_font(20, 420, green, font_handle[0], "%s",
                              "１日１回、ランダムで何かが入手できます（コンプリートすると表示が消えます）");
    }
}

}  // namespace

// The lottery closes once every prize is held. Before that it needs the listed stages cleared in
// category 0, mode 2, which is record column 1, and a rank of 3 or more.
int shop_item_open() {
    const Progress& p = progress;
    const bool every_prize = p.ss_open[2] == 1 && p.ss_open[3] == 1 && p.ss_open[4] == 1 && p.ss_open[6] == 1 &&
                             p.item_flag[13] != 0 && p.item_level[7] != 0 && p.item_flag[23] != 0 &&
                             p.item_level[8] != 0 && p.item_flag[24] != 0 && p.chara_open[2] == 1;
    if (every_prize) return 0;
    for (int s : {1, 2, 3, 4, 5, 7, 8, 9, 11}) {
        if (!record(s, 0, 2)) return 0;
    }
    return p.rank >= 3 ? 1 : 0;
}

// Fills kinds in rising order and stops at max, so the caller's array is not overrun.
int special_goods(int kinds[], int max) {
    int n = 0;
    for (int kind = FIRST_KIND; kind <= LAST_KIND && n < max; ++kind) {
        if (listed(kind)) kinds[n++] = kind;
    }
    return n;
}

// The list is built before input is handled, so a purchase shows in the next frame. The cursor
// keeps its row number: after the last of three goods is bought and leaves the list, row 3 is
// BACK.
int special_shop() {
    int kinds[GOODS];
    const int count = special_goods(kinds, GOODS);
    const int back = count + 1;
    int& cursor = special_shop_cursor;
    if (cursor < 1 || cursor > back) cursor = back;

    // Row 1 puts the mark at y 99, beside text at 104. This list does not scroll, and BACK follows
    // directly after the last good.
    shop_triangle(cursor * 24 + 75);
    for (int i = 0; i < count; ++i) {
        const int y = 104 + 24 * i;
        shop_text(404, y, 0, good(kinds[i]).name);
        draw_text_format_font(536, y, color_table[0], font_handle[3], "%d MP", good(kinds[i]).price);
    }
    shop_text(404, 104 + 24 * count, 0, "BACK");

    // The cursor moves before the help line and purchase are handled, so both use the new row,
    // while the mark was already drawn at the old one.
    cursor = shop_wrap_step(cursor, back);
    if (cursor != special_shop_cursor_prev) se_request[49] = 1;
    special_shop_cursor_prev = cursor;

    if (cursor != back) help_line(kinds[cursor - 1]);
    if (shop_pressed(key_config.shot)) {
        // Returning here also keeps BACK, which has no entry in kinds, from reaching buy.
        if (cursor == back) return 1;
        buy(kinds[cursor - 1]);
    }
    // With no goods, BACK stands on the first line and this note on the second.
    if (count == 0) draw_text_format_font(404, 128, color_table[0], font_handle[0], "%s", "（入荷待ち）");
    return 0;
}
