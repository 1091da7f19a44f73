// Nine kinds of present, each on sale from a point of the story or with the
// orbs it costs. Riel and Ai accept them; a kind is never given three times
// in a row, and the mug and the manga only once.
#include "menu/presents.h"

#include "menu/records.h"
#include "menu/shop_menu.h"
#include "platform/platform.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int HELD_MAX = 99;
// 10, one past the last kind. It is the cursor value of the list's last row and also the array
// length, since the label row 0 and kinds 1..9 make ten entries.
constexpr int BACK = PRESENT_KINDS + 1;

// Orb families: item_level 20 bug, 21 fish, 22 bird, 23 snake, 24 beast.
struct Present {
    const char* name;
    int price;
    int orb;        // item_level entry, 0 none
    // Orbs taken per purchase; 0 wherever `orb` is 0, so the cost test passes for kinds bought
    // with MP alone.
    int orb_cost;
};
constexpr Present PRESENTS[BACK] = {
    {"BACK", 0, 0, 0},        {"お菓子", 100, 0, 0},   {"マグカップ", 1000, 20, 1},
    {"カレー大福", 200, 0, 0}, {"鉄アレイ", 800, 0, 0}, {"漫画", 1200, 24, 1},
    {"アクセサリ", 1500, 23, 2}, {"殺虫剤", 1000, 0, 0}, {"ゲーム", 1200, 0, 0},
    {"きのこ", 1300, 0, 0},
};

bool MC(int s, int r) { return progress.mission_clear[s][r] == 1; }

// For the orb kinds 2, 5 and 6, `held` keeps the name listed after the purchase has used up the
// orbs. Buying a mug with the last bug orb leaves lv[20] at 0, yet the mug stays on sale until it
// is given away.
bool on_sale(int n) {
    const int* lv = progress.item_level;
    const bool held = progress.present[n] > 0;
    switch (n) {
    case 1: return true;
    case 2: return lv[20] > 0 || held;
    case 3: return MC(6, 0);
    case 4: return MC(11, 1);
    case 5: return (lv[24] > 0 && MC(11, 2)) || held;
    // More than one snake orb, matching the orb_cost of 2 in PRESENTS; change both together.
    case 6: return (lv[23] > 1 && MC(11, 1) && MC(11, 2)) || held;
    case 7: return MC(12, 3) || MC(12, 4) || MC(12, 5);
    case 8: return MC(14, 3) || MC(14, 4) || MC(14, 5);
    case 9: return MC(16, 3) && progress.episode[5][3][6] == 1;
    }
    return false;
}

bool accepts(int c) { return c == 3 || c == 5; }
bool once_only(int n) { return n == 2 || n == 5; }
// Reads a flag that give_present does not set itself, so the once-only rule depends on the flag
// being written after the gift.
bool given_before(int c, int n) { return progress.episode[c][17][n] == 1; }
// Entry 0 is the latest gift and entry 1 the one before. With {4, 4} kind 4 is refused; after a
// gift of 3 the pair is {3, 4} and 4 is allowed again.
bool twice_in_a_row(int c, int n) { return last_present[c][0] == n && last_present[c][1] == n; }

// First list row of seven visible rows.
int first_row(int cursor) {
    // BACK shows rows 4..10 with the cursor on the seventh line. Up to 6 the list stays at rows
    // 1..7, and for 7..9 it scrolls so that the cursor stays on the sixth line: 8 gives rows 3..9.
    if (cursor == BACK) return 4;
    if (cursor <= 6) return 1;
    return cursor - 5;
}

void draw_held(int n, int y, int font) {
    const int held = progress.present[n];
    // Two digits start 13 pixels further left, which keeps the last digit in its column.
    draw_text_format_font(held > 9 ? 587 : 600, y, color_table[0], font_handle[font], "%d", held);
}

}  // namespace

void present_names(const char* names[BACK], int sale[BACK]) {
    names[0] = PRESENTS[0].name;
    for (int n = 1; n < BACK; ++n) {
        if (on_sale(n)) {
            names[n] = PRESENTS[n].name;
            sale[n] = 1;
        } else {
            names[n] = "？？？";
        }
    }
}

int present_shop() {
    const char* names[BACK];
    int sale[BACK] = {};
    present_names(names, sale);
    int& cursor = present_shop_cursor;
    if (cursor < 1 || cursor > BACK) cursor = 1;

    shop_triangle(cursor == BACK ? 243 : cursor >= 6 ? 219 : cursor * 24 + 75);
    const int first = first_row(cursor);
    for (int i = 0; i < 7; ++i) {
        const int n = first + i, y = 104 + 24 * i;
        if (n == BACK) {
            shop_text(404, y, 0, "BACK");
            continue;
        }
        shop_text(404, y, 0, names[n]);
        if (sale[n]) draw_text_format_font(520, y, color_table[0], font_handle[3], "%d MP", PRESENTS[n].price);
        draw_held(n, y, 3);
    }

    // The step comes after the list is drawn, so the list shows the new row on the next call,
    // while the price notes and the purchase below already use it.
    cursor = shop_wrap_step(cursor, BACK);
    if (cursor != present_shop_cursor_prev) se_request[49] = 1;
    present_shop_cursor_prev = cursor;

    const Present& p = PRESENTS[cursor];
    if (cursor != BACK) {
        shop_short_of_mp(p.price);
        const char* need = nullptr;
        const char* have = nullptr;
        if (cursor == 2) need = "購入に「虫玉」１個必要", have = "「虫玉」%d個所持";
        if (cursor == 5) need = "購入に「獣玉」１個必要", have = "「獣玉」%d個所持";
        if (cursor == 6) need = "購入に「蛇玉」２個必要", have = "「蛇玉」%d個所持";
        if (need) {
            draw_text_format_font(404, 284, color_table[0], font_handle[0], "%s", need);
            draw_text_format_font(404, 308, color_table[0], font_handle[0], have, progress.item_level[p.orb]);
        } else {
            draw_text_format_font(404, 284, color_table[0], font_handle[0], "%s", "MPのみで購入可能");
        }
    }

    // Held decide buys on its first frame and then every 12 frames.
    const int decide = CheckStatePad(key_config.shot);
    // With the 12-frame repeat, frames 1, 13 and 25 of a held button each buy one.
    if (decide == 1 || (decide > 1 && (decide - 1) % 12 == 0)) {
        if (cursor == BACK) return 1;
        const int orbs = p.orb ? progress.item_level[p.orb] : 0;
        // All conditions are tested before anything changes, so a refused purchase costs neither
        // MP nor orbs.
        if (sale[cursor] && progress.present[cursor] < HELD_MAX && progress.material_point >= p.price &&
            orbs >= p.orb_cost) {
            progress.present[cursor] += 1;
            progress.material_point -= p.price;
            if (p.orb) progress.item_level[p.orb] -= p.orb_cost;
            se_request[39] = 1;
        }
    }
    return 0;
}

int give_present(int c, int* previous) {
    const char* names[BACK];
    int sale[BACK] = {};
    present_names(names, sale);
    // Guards the reads of last_present and the episode flags: both uses below test it before
    // indexing by `c`.
    const bool known = c >= 0 && c < PRESENT_CHARAS;
    int& cursor = give_cursor;
    if (cursor < 1 || cursor > BACK) cursor = 1;

    draw_graphic(368, 144, menu_window_graph[1], 1);
    shop_triangle(cursor == BACK ? 294 : cursor >= 6 ? 270 : cursor * 24 + 126);
    const int first = first_row(cursor);
    for (int i = 0; i < 7; ++i) {
        const int n = first + i, y = 154 + 24 * i;
        if (n == BACK) {
            draw_text_format_font(404, y, color_table[0], font_handle[0], "%s", "BACK");
            continue;
        }
        draw_text_format_font(404, y, color_table[0], font_handle[0], "%s", names[n]);
        draw_held(n, y, 0);
    }

    // The row before the cursor moves, so the reason shown belongs to the list just drawn. The
    // decision below uses `k`, the row after the move.
    const int n = cursor;
    if (n != BACK && progress.present[n] > 0) {
        const char* reason = nullptr;
        if (!known || !accepts(c)) reason = "このプレゼントはあげられません";
        else if (twice_in_a_row(c, n)) reason = "立て続けに同じプレゼントをあげるのはやめておこう";
        else if (once_only(n) && given_before(c, n)) reason = "このプレゼントは一度しかあげられません";
        if (reason) draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", reason);
    }

    cursor = shop_wrap_step(cursor, BACK);
    if (cursor != give_cursor_prev) se_request[49] = 1;
    give_cursor_prev = cursor;

    if (shop_pressed(key_config.shot)) {
        if (cursor == BACK) {
            lobby_screen = 1;
            return 0;
        }
        const int k = cursor;
        // Repeats the rules behind the messages, because the cursor may have moved since and the
        // message itself blocks nothing.
        if (known && accepts(c) && progress.present[k] > 0 && !(once_only(k) && given_before(c, k)) &&
            !twice_in_a_row(c, k)) {
            progress.present[k] -= 1;
            // The order matters: the old latest gift is handed out, then moved to entry 1, and
            // then overwritten. {3, -1} followed by kind 4 reports 3 and leaves {4, 3}.
            if (previous) *previous = last_present[c][0];
            last_present[c][1] = last_present[c][0];
            last_present[c][0] = k;
            return k;
        }
    } else if (CheckStatePad(key_config.shot) == 0 && shop_pressed(key_config.blade)) {
        // Cancelling needs the shot button to be up, so a held decide cannot also leave the
        // screen.
        se_request[22] = 1;
        lobby_screen = 1;
    }
    return 0;
}
