// The replay menu (scene 89): the menu, the own and downloaded lists of 99
// slots with the detail panel, protection, deletion, renumbering, upload and
// the download by ID, the import of browser-saved files and the ranking.
// Downloaded files come from outside: every value the list and the panel use
// as an index is bounded here too, beside the reader's own checks.
#include "menu/replay_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/gallery_list.h"
#include "menu/list_cursor.h"
#include "menu/mode_menu.h"
#include "menu/online_boxes.h"
#include "menu/records.h"
#include "menu/sub_menu.h"
#include "menu/replay_equip.h"
#include "online/download_endpoints.h"
#include "online/list_endpoints.h"
#include "online/replay_upload.h"
#include "platform/cp932.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int SLOTS = REPLAY_SLOTS;   // 99 listed slots
// Row 100, one past the last slot. replay_download also compares the next slot with it, so the
// value doubles as the number of the hidden slot.
constexpr int BACK_ROW = SLOTS + 1;
constexpr int RANKING_BACK = RANKING_ROWS + 1;
constexpr int WHITE = 0, RED = 2, GREEN = 3;
constexpr int RANKING_WIDTH = 480;
constexpr const char* UNPLAYABLE = "再生できないデータです";
constexpr const char* OTHER_VERSION = "互換性のないバージョンのデータで、再生できません（ver %d.%d.%d）";
constexpr const char* LOCKED_BY_PROGRESS = "このデータはゲームを進めないと再生できません";

// Indexed by replay_menu_cursor together with MENU_HELP_COLOUR, so both tables must keep the order
// of the menu items.
const char* const MENU_HELP[4] = {
    "自分のリプレイの閲覧・アップロードができる",
    "ダウンロードしたリプレイを観賞できる",
    "インターネットに接続し人気のあるリプレイを観賞できる",
    "QRVOnLineにアクセスします（ブラウザを開きます）",
};
constexpr int MENU_HELP_COLOUR[4] = {WHITE, WHITE, GREEN, GREEN};

// A count of 1 is the first frame of a press, so holding a button does not repeat the action.
bool pressed(int count) { return count == 1; }
unsigned colour(int c) { return static_cast<unsigned>(color_table[c]); }

void path_of(char* out, size_t size, int folder, int slot, const char* suffix) {
    replay_slot_name(out, size, folder, slot, suffix);
}
bool exists(int folder, int slot, const char* suffix) {
    char path[64];
    path_of(path, sizeof path, folder, slot, suffix);
    return path_exists(path);
}
bool slot_used(int folder, int slot) { return exists(folder, slot, "") || exists(folder, slot, "_lock"); }
// The first slot holding neither name, -1 when all are taken.
int first_free_slot(int folder) {
    for (int s = 1; s <= SLOTS; ++s) {
        if (!slot_used(folder, s)) return s;
    }
    return -1;
}

// Searches down from 99, so gaps are not filled: with slots 1, 2 and 5 in use the result is 6, not
// 3. With slot 99 in use it is 100, which callers must treat as past the list.
int next_slot(int folder) {
    for (int s = SLOTS; s >= 1; --s) {
        if (slot_used(folder, s)) return s + 1;
    }
    return 1;
}

// Nothing is read or tested here: the callers start a slot only after its file has been read and
// its gate found open.
void start_playback(int folder, int slot) {
    stop_bgm();   // the music channel and every effect
    replay.state = 2;
    replay.play_folder = folder;
    replay.play_slot = slot;
    gl.func_state = 99;
}

// The level comes from a replay file, so it is bounded before it indexes the 20 codes; an unknown
// one gives an empty text.
const char* boss_code(int level) { return level >= 0 && level < 20 ? training_boss_codes[level] : ""; }

void show_version_line(const ReplayInfo& info, int x, int y, unsigned c, int font) {
    draw_text_format_font(x, y, c, font_handle[font], OTHER_VERSION, info.version[0], info.version[1],
                          info.version[2]);
}

// Two digits with a leading zero at x and x + 12.
void draw_two_digits(int value, int x, int y) {
    // The second remainder keeps the tens to a single digit, so 125 is drawn as 25.
    draw_num((value / 10) % 10, x, y, 12);
    draw_num(value % 10, x + 12, y, 12);
}

// Each upper bound is exclusive: 199999 still draws b, 200000 draws a. From 1200000 two s are
// drawn and from 1500000 three, spaced 20 pixels apart and centred on x = 430.
void draw_grades(int64_t score) {
    const int c = grade_graph[0], b = grade_graph[1], a = grade_graph[2], s = grade_graph[3];
    if (score < 10000) draw_graphic(430, 245, c, 1);
    else if (score < 200000) draw_graphic(430, 245, b, 1);
    else if (score < 1000000) draw_graphic(430, 245, a, 1);
    else if (score < 1200000) draw_graphic(430, 245, s, 1);
    else if (score < 1500000) {
        draw_graphic(420, 245, s, 1);
        draw_graphic(440, 245, s, 1);
    } else {
        for (int x : {410, 430, 450}) draw_graphic(x, 245, s, 1);
    }
}

// replay_list calls this only for a replay that was read and whose gate is open. Pictures loaded
// here are drawn and deleted within the same call, so no handle is left over for the next frame.
void draw_panel(const ReplayInfo& info) {
    if (info.mode >= 0 && info.mode <= 2) draw_graphic(344, 64, menu_button_graph[info.mode][0], 1);
    if (info.mode == 0) {
        // Routes up to 2 belong to year 1, later ones to year 2 and count from 1 again: route 4
        // becomes year 2, number 2. replay_row_label splits the route the same way.
        const int year = info.route <= 2 ? 1 : 2;
        const int within = info.route <= 2 ? info.route : info.route - 2;
        const bool wide = info.stage >= 10;
        // A stage of two digits moves everything after it 15 pixels right, the width given to
        // draw_num, so the first comma goes from 448 to 463.
        const int xs[7] = {428, 434, wide ? 463 : 448, wide ? 469 : 454, wide ? 483 : 468, wide ? 489 : 474,
                           wide ? 501 : 486};
        draw_graphic(xs[0], 66, paren_open_graph, 1);
        draw_num(info.stage, xs[1], 66, 15);
        draw_graphic(xs[2], 66, comma_graph, 1);
        draw_num(year, xs[3], 66, 15);
        draw_graphic(xs[4], 66, comma_graph, 1);
        draw_num(within, xs[5], 66, 15);
        draw_graphic(xs[6], 66, paren_close_graph, 1);
    } else {
        const int cate = load_graphic(info.route == 0 ? "etc/data/img/back/menu/tr/cate1.png"
                                                      : "etc/data/img/back/menu/tr/cate2.png");
        draw_graphic(442, 70, cate, 1);
        delete_graphic(cate);
        const int lv = load_graphic("etc/data/img/back/menu/re/replay_lv.png");
        draw_graphic(556, 68, lv, 1);
        delete_graphic(lv);
        // Route 0 has a numeric level, while for route 1 the same field selects a boss code. Any
        // other route draws neither.
        if (info.route == 0) draw_num(info.stage, 586, 68, 15);
        else if (info.route == 1) draw_letters(boss_code(info.stage), 586, 72);
        draw_grades(info.score);
    }
    const char* title = replay_folder == 1 ? info.text : "MY REPLAY";
    // The title of a downloaded replay is text from its file; passing it as an argument of "%s"
    // keeps a percent sign in it from being taken as a format.
    draw_text_format_font(404, 124, colour(WHITE), font_handle[3], "%s", title);
    if (info.chara >= 0 && info.chara <= 8) {
        char path[64];
        std::snprintf(path, sizeof path, "etc/data/img/back/menu/re/ch_%d.png", info.chara);
        const int ch = load_graphic(path);
        // The filter mode is changed for this one scaled picture and then put back, so later
        // drawing keeps the mode it had.
        const int filter = get_draw_filter_mode();
        set_draw_filter_mode(1);
        draw_graphic_rotated(589, 143, 0.8, 0.0, ch, 1, 0);
        set_draw_filter_mode(filter);
        delete_graphic(ch);
    }
    if (info.build.vuzuriv_slot != 0) {
        int cells[8];
        // All eight entries get -1 first, so one the loader does not fill still has a defined
        // value when the loop below hands it to delete_graphic.
        std::fill(std::begin(cells), std::end(cells), -1);
        load_vuzuriv_graph(info.vuzuriv[0].type, info.vuzuriv[0].variant, cells);
        draw_graphic(515, 152, cells[0], 1);
        for (int h : cells) delete_graphic(h);
    }
    if (info.mode != 0) draw_num_padded(info.score);
    draw_num(info.version[0], 438, 210, 12);
    draw_graphic(452, 210, digit_dot_graph, 1);
    draw_num(info.version[1], 466, 210, 12);
    draw_graphic(480, 210, digit_dot_graph, 1);
    draw_num(info.version[2], 494, 210, 12);
    // Shorter than the count-down: no time has passed yet.
    const int t = std::max(0, info.frames - 180);
    // Minutes and seconds at 60 frames a second, without the 180 frames of count-down: 7890 frames
    // leave 7710, which is shown as 02 and 08.
    draw_two_digits(t / 3600, 550, 248);
    draw_graphic(574, 248, sc12_graph, 1);
    draw_two_digits((t % 3600) / 60, 584, 248);
    graph_replay_equip(info.build.equip, 366, 284);
}

// Clearing replay_imported makes the next opening run open_list again, and folder -1 hands the
// following frames back to the menu. The zero alpha restarts the fade-in.
void close_list() {
    replay_imported = 0;
    replay_folder = -1;
    menu_alpha = 0;
}

// With ranking_fetched at 0 the table is requested again at the next opening.
void close_ranking() {
    ranking_fetched = 0;
    replay_folder = -1;
    ranking_cursor = 1;
    menu_alpha = 0;
}

// Tries to protect first and, if that rename fails, to unprotect. A slot holding both names stays
// as it is, since each rename finds its target taken; an empty slot has nothing to rename.
void toggle_protection(int folder, int slot) {
    char plain[64], lock[64];
    path_of(plain, sizeof plain, folder, slot, "");
    path_of(lock, sizeof lock, folder, slot, "_lock");
    if (rename_no_replace(plain, lock) != 0) rename_no_replace(lock, plain);
}

// The list's opening step: left-over "_tmp" files back, the import, the cursor.
void open_list(int folder) {
    // Recovery comes before the import and the cursor, because both depend on the highest used
    // slot and recovered files can change it.
    replay_recover_tmp(folder);
    if (folder == 1) replay_import();
    const int next = folder == 1 ? replay_next_dl_slot() : replay_next_own_slot();
    // The cursor starts on the highest used slot, or on slot 1 when the folder is empty.
    replay_cursor = next > 1 ? next - 1 : 1;
    replay_cursor_prev = replay_cursor;
    replay_imported = 1;
}

// usable must describe the slot under the cursor at this moment; replay_list works it out after
// moving the cursor. One action at most is taken per frame, in the order of the tests.
void list_input(int folder, bool usable) {
    const int slot = replay_cursor;
    const bool on_slot = slot >= 1 && slot <= SLOTS;
    // Compared with exactly 60 below, so a long hold renumbers the list once and not on every
    // later frame.
    const int start = CheckStatePad(key_config.start);
    if (pressed(CheckStatePad(key_config.shot))) {
        if (slot == BACK_ROW) close_list();
        else if (usable && slot_used(folder, slot)) start_playback(folder, slot);
    } else if (pressed(CheckStatePad(key_config.blade))) {
        se_request[22] = 1;
        close_list();
    } else if (on_slot && pressed(CheckStatePad(key_config.support)) && CheckStatePad(key_config.slow) > 0) {
        char plain[64];
        // Only the plain name is deleted, so a protected replay has to be unprotected before this
        // can remove it.
        path_of(plain, sizeof plain, folder, slot, "");
        delete_file(plain);
    } else if (on_slot && pressed(CheckStatePad(key_config.bomb))) {
        toggle_protection(folder, slot);
    } else if (start == 60) {
        replay_renumber(folder);
    } else if (pressed(CheckStatePad(key_config.right))) {
        // In the downloaded list this key opens the ID box from any row, even an occupied one or
        // BACK. In the own list it needs an occupied slot.
        if (folder == 1) {
            replay_id_input();
        } else if (on_slot && slot_used(folder, slot)) {
            if (progress.online_id[0] == '\0' || progress.online_pass[0] == '\0') {
                set_notice("FREE TIMEのロビーで「オンライン登録」すると使えるようになります", RED);
            } else {
                // The plain file takes precedence when both names exist, as in replay_list, so
                // lock is 1 only for a slot that has just the protected name.
                const int lock = exists(folder, slot, "") ? 0 : 1;
                upload_replay(slot, key_count[KEY_E] > 0 ? 1 : 0, key_count[KEY_T] > 0 ? 1 : 0, lock);
            }
        }
    }
}

}  // namespace

int replay_next_own_slot() { return next_slot(0); }
int replay_next_dl_slot() { return next_slot(1); }

// Slot 7 with mode 0, stage 12 and route 4 gives "07:Mi(12,2,2)". Slot 3 with mode 1, route 0 and
// stage 5 gives "03:Tr C1 Lv05".
std::string replay_row_label(int slot, const ReplayInfo& info) {
    char text[96];
    const char* prefix = info.mode == 1 ? "Tr" : "HT";
    if (info.mode == 0) {
        const int year = info.route <= 2 ? 1 : 2;
        const int within = info.route <= 2 ? info.route : info.route - 2;
        std::snprintf(text, sizeof text, "%02d:Mi(%02d,%d,%d)", slot, info.stage, year, within);
    } else if ((info.mode == 1 || info.mode == 2) && info.route == 0) {
        std::snprintf(text, sizeof text, "%02d:%s C%d Lv%02d", slot, prefix, 1, info.stage);
    } else if ((info.mode == 1 || info.mode == 2) && info.route == 1) {
        std::snprintf(text, sizeof text, "%02d:%s C%d Lv%s", slot, prefix, 2, boss_code(info.stage));
    } else {
        std::snprintf(text, sizeof text, "%02d:", slot);   // nothing this game writes
    }
    return text;
}

// An empty code is a valid answer: replay_list tests its first character and draws nothing.
const char* replay_row_code(const ReplayInfo& info) {
    return info.chara >= 0 && info.chara <= 8 ? replay_chara_codes[info.chara] : "";
}

// Tells whether the player's own progress allows this replay. The conditions add up: mode 2 with
// route 1 needs both hard_training_open and category1_open.
bool replay_gate_open(const ReplayInfo& info) {
    bool open = true;
    if (info.mode == 0) {
        // The bounds are tested before mission_clear is indexed, and a stage or route outside the
        // table counts as closed.
        const bool in_table = info.stage >= 0 && info.stage < 30 && info.route >= 0 && info.route < 20;
        if (!in_table || progress.mission_clear[info.stage][info.route] == 0) open = false;
    }
    if (info.mode == 2 && progress.hard_training_open == 0) open = false;
    if ((info.mode == 1 || info.mode == 2) && info.route == 1 && progress.category1_open == 0) open = false;
    return open;
}

bool replay_cmp_used(const ReplaySlotEntry& a, const ReplaySlotEntry& b) { return a.used > b.used; }

// Ascending by mode, route, stage, chara and score. Replays equal in all five may come out in
// either order, as std::sort is not stable.
bool replay_cmp_order(const ReplaySlotEntry& a, const ReplaySlotEntry& b) {
    const ReplayInfo& x = a.info;
    const ReplayInfo& y = b.info;
    if (x.mode != y.mode) return x.mode < y.mode;
    if (x.route != y.route) return x.route < y.route;
    if (x.stage != y.stage) return x.stage < y.stage;
    if (x.chara != y.chara) return x.chara < y.chara;
    return x.score < y.score;
}

// Sorts the folder and numbers it from 1 without gaps, in two rename passes. The array is static,
// so it is cleared first to drop the previous run's entries; entry 0 is never filled and stays
// unused.
void replay_renumber(int folder) {
    static ReplaySlotEntry entries[SLOTS + 1];
    std::memset(entries, 0, sizeof entries);
    for (int s = 1; s <= SLOTS; ++s) {
        ReplaySlotEntry& e = entries[s];
        e.slot = s;
        const bool plain = exists(folder, s, "");
        const bool lock = exists(folder, s, "_lock");
        e.used = plain || lock;
        e.locked = !plain && lock;
        if (e.used) replay_read_info(&e.info, folder, s);   // may delete a file nothing of which reads
    }
    // The first sort only gathers the used entries at the front, so the second can order them by
    // content without comparing the info of empty slots.
    std::sort(std::begin(entries), std::end(entries), replay_cmp_used);
    int n = 0;
    while (n <= SLOTS && entries[n].used) ++n;
    std::sort(entries, entries + n, replay_cmp_order);
    char from[64], to[64];
    // Every replay moves to a "_tmp" name before one gets its new number. If slots 2 and 5 are to
    // become 2 and 1, or two slots swap places, no rename then meets a file still waiting for its
    // turn.
    for (int k = 0; k < n; ++k) {
        path_of(to, sizeof to, folder, entries[k].slot, "_tmp");
        path_of(from, sizeof from, folder, entries[k].slot, "");
        rename_no_replace(from, to);
        // A slot with both names keeps its protected file under the old number.
        path_of(from, sizeof from, folder, entries[k].slot, "_lock");
        rename_no_replace(from, to);
    }
    for (int k = 0; k < n; ++k) {
        path_of(from, sizeof from, folder, entries[k].slot, "_tmp");
        if (!path_exists(from)) continue;   // deleted by its reader
        // For a slot that had both names locked is false, which fits: its plain file was the one
        // moved to "_tmp".
        const char* suffix = entries[k].locked ? "_lock" : "";
        path_of(to, sizeof to, folder, k + 1, suffix);
        if (rename_no_replace(from, to) == 0) continue;
        // Slot k + 1 is taken (a protected file left by a slot with both names):
        // the replay goes to a free slot rather than stay under a name no list shows.
        const int free = first_free_slot(folder);
        // With no slot free the file keeps its "_tmp" name, and replay_recover_tmp tries again
        // when the list is next opened.
        if (free < 0) continue;
        path_of(to, sizeof to, folder, free, suffix);
        rename_no_replace(from, to);
    }
}

// Picks up replays whose renumbering stopped between the two passes or found no room. Each goes to
// the lowest free slot, not its old number: with 1 and 2 in use, the "_tmp" file of slot 5 becomes
// slot 3.
void replay_recover_tmp(int folder) {
    char from[64], to[64];
    for (int s = 1; s <= SLOTS + 1; ++s) {
        path_of(from, sizeof from, folder, s, "_tmp");
        if (!path_exists(from)) continue;
        const int free = first_free_slot(folder);
        // No later file could find a place either, so the rest wait under their "_tmp" names.
        if (free < 0) return;
        path_of(to, sizeof to, folder, free, "");   // the "_tmp" name no longer tells which was protected
        rename_no_replace(from, to);
    }
}

// Moves saved files into the slots after the highest used one, ignoring gaps below it.
void replay_import() {
    int s = replay_next_dl_slot();
    for (const std::string& name : list_files("dat/rep_dl", "dl_replay??????????????.dat")) {
        // Tested only when another file is waiting, so filling slot 99 exactly gives no notice.
        // With 97 as the highest used slot, the third file triggers it and stays where it is,
        // while the first two have become 98 and 99.
        if (s == 100) {
            set_notice("リプレイの枠を整理して下さい", RED);
            return;
        }
        char from[50], to[64];
        std::snprintf(from, sizeof from, "dat/rep_dl/%s", name.c_str());
        path_of(to, sizeof to, 1, s, "");
        rename_no_replace(from, to);
        s += 1;
    }
}

// Serves both the ID box and the ranking: fetches the replay into the next slot, checks it as the
// list does, and goes straight into playback if nothing stands against it.
void replay_download(const char* id) {
    const int s = replay_next_dl_slot();
    char path[64];
    // Hidden slot 100 holds the last download past slot 99: the next one replaces it.
    if (s == BACK_ROW) {
        path_of(path, sizeof path, 1, s, "");
        delete_file(path);
    }
    rp_dl(std::to_string(s), id);
    if (!slot_used(1, s)) return;   // the request routine has shown why
    ReplayInfo info;
    // The result is tested before info is used further: -1 leaves nothing to show, -2 still
    // provides the version numbers for the message.
    const int r = replay_read_info(&info, 1, s);
    if (r == -1) {
        set_notice(UNPLAYABLE, RED);
        return;
    }
    if (r == -2) {
        char text[128];
        std::snprintf(text, sizeof text, OTHER_VERSION, info.version[0], info.version[1], info.version[2]);
        set_notice(text, RED);
        return;
    }
    // The file is not removed here, so a replay in a listed slot can be played from the list once
    // progress has opened it.
    if (!replay_gate_open(info)) {
        set_notice(LOCKED_BY_PROGRESS, RED);
        return;
    }
    start_playback(1, s);
}

void replay_id_input() {
    char id[16];
    if (id_entry_box(menu_window_graph[1], "リプレイID（半角数字9文字以内）", id, sizeof id)) replay_download(id);
}

// One frame of either list: read the slots, draw the rows, move the cursor, show the details of
// the new row, then handle the other keys. folder is a copy because list_input may set
// replay_folder to -1 on the way.
void replay_list() {
    const int folder = replay_folder;
    if (replay_imported == 0) open_list(folder);
    // The cursor indexes used and measures the distance to rows below, so it is brought into 1 to
    // 100 first.
    if (replay_cursor < 1 || replay_cursor > BACK_ROW) replay_cursor = 1;
    // texts holds pointers into these strings, so a label must not be changed between its c_str
    // call and the drawing by gallery_list.
    static std::string labels[SLOTS + 1];
    static const char* texts[BACK_ROW];
    bool used[SLOTS + 1] = {}, locked[SLOTS + 1] = {};
    const char* codes[SLOTS + 1] = {};
    ReplayInfo info;
    for (int s = 1; s <= SLOTS; ++s) {
        const bool plain = exists(folder, s, "");
        const bool lock = exists(folder, s, "_lock");
        used[s] = plain || lock;
        locked[s] = !plain && lock;
        char empty[8];
        std::snprintf(empty, sizeof empty, "%02d:", s);
        labels[s] = empty;
        codes[s] = "";
        // Only rows within 11 of the cursor have their files read, at most 23 a frame; for cursor
        // 50 these are 39 to 61. Other used rows show just their number.
        if (used[s] && std::abs(s - replay_cursor) <= 11) {
            replay_read_info(&info, folder, s);
            labels[s] = replay_row_label(s, info);
            codes[s] = replay_row_code(info);
        }
        texts[s] = labels[s].c_str();
    }
    // Steps of 15 reach 255 exactly after 17 frames.
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic_stretched(118, 56, 330, 336, menu_window_graph[1], 1);
    draw_graphic(340, 56, menu_window_graph[3], 1);
    const int waku = load_graphic("etc/data/img/back/menu/re/replay_5waku.png");
    draw_graphic(364, 282, waku, 1);
    delete_graphic(waku);
    gallery_list(BACK_ROW, replay_cursor, texts);
    for (int line = 0; line < GALLERY_LIST_LINES; ++line) {
        const int s = gallery_list_row(BACK_ROW, replay_cursor, line);
        // Screen lines that stand for no slot, such as BACK, must not index locked and codes.
        if (s < 1 || s > SLOTS) continue;
        const int y = 68 + 24 * line;
        // The lock takes the place of the character code, so a protected row shows no code.
        if (locked[s]) draw_graphic_rotated(306, y + 8, 0.5, 0.0, option_icon[1], 1, 0);   // supp/lock.png
        else if (codes[s][0] != '\0') draw_text_format_font(292, y, colour(WHITE), font_handle[0], "%s", codes[s]);
    }
    // The cursor moves after the rows are drawn, so the list follows one frame later while the
    // details below already use the new row. used covers all 99 slots and therefore stays valid
    // for it.
    list_cursor_step(replay_cursor, CheckStatePad(key_config.up), -1, 1, BACK_ROW);
    list_cursor_step(replay_cursor, CheckStatePad(key_config.down), 1, 1, BACK_ROW);
    set_blend_mode(0, 0);

    // Becomes true only when the file reads and its gate is open. It guards playback alone:
    // protecting and deleting also work on a replay that cannot be played.
    bool usable = false;
    const int slot = replay_cursor;
    if (slot >= 1 && slot <= SLOTS && used[slot]) {
        // Read again because info was shared by all the rows above and the cursor may have moved
        // since.
        const int r = replay_read_info(&info, folder, slot);
        const unsigned white = colour(WHITE);
        if (r == -1) {
            draw_text_format_font(20, 420, white, font_handle[1], "%s", UNPLAYABLE);
        } else if (r == -2) {
            show_version_line(info, 20, 420, white, 1);
        } else if (!replay_gate_open(info)) {
            draw_text_format_font(20, 420, white, font_handle[1], "%s", LOCKED_BY_PROGRESS);
        } else {
            usable = true;
            draw_text_format_font(20, 420, white, font_handle[0], "%s",
                                  "再生：ショット　保護：ボム　削除：低速移動＋サポート　整列：スタート長押し");
            if (folder == 0) {
                draw_text_format_font(20, 450, colour(GREEN), font_handle[0], "%s",
                                      "アップロード：→(要インターネット接続) ");
            }
            draw_panel(info);
        }
    } else if (slot >= 1 && slot <= SLOTS && folder == 1) {
        draw_text_format_font(20, 450, colour(GREEN), font_handle[0], "%s",
                              "リプレイID入力再生：→(要インターネット接続) ");
    }
    list_input(folder, usable);
    // Closing the list sets the folder to -1, which keeps the cursor sound from joining the
    // closing.
    if (replay_cursor != replay_cursor_prev && replay_folder != -1) se_request[49] = 1;
    replay_cursor_prev = replay_cursor;
}

// A row takes six entries of ranking_table: the first is the ID passed to replay_download, the
// other five are joined here. Row 3 starts at 12, so its text comes from 13 to 17.
std::string ranking_row_text(int row) {
    if (row < 1 || row > RANKING_ROWS) return "";
    const int base = 6 * (row - 1);
    char joined[1024];
    std::snprintf(joined, sizeof joined, "%s %s %s %s %s", ranking_table[base + 1], ranking_table[base + 2],
                  ranking_table[base + 3], ranking_table[base + 4], ranking_table[base + 5]);
    // Character starts of the first 63 bytes; a character cut by the 63rd byte goes whole.
    std::vector<size_t> starts;
    size_t i = 0;
    const size_t len = std::strlen(joined);
    while (i < len) {
        // A lead byte with nothing after it counts as one byte, so the step never passes the end
        // of the text.
        const size_t step = cp932_is_lead(static_cast<unsigned char>(joined[i])) && i + 1 < len ? 2 : 1;
        // Stops before a character that would cross the limit: after 62 single bytes a two-byte
        // character would end at 64, so the text stays at 62.
        if (i + step > 63) break;
        starts.push_back(i);
        i += step;
    }
    std::string text(joined, i);
    // Removes one whole character at a time until the row fits 480 pixels. starts has one entry
    // for each character left, so back() is valid as long as the text is not empty.
    while (!text.empty() && measure_text_format_font(font_handle[0], "%s", text.c_str()) > RANKING_WIDTH) {
        text.resize(starts.back());
        starts.pop_back();
    }
    return text;
}

void replay_ranking() {
    if (ranking_fetched == 0) {
        // Set before the request so that the table is fetched once per opening, not every frame.
        // On failure close_ranking clears it again and the next opening retries.
        ranking_fetched = 1;
        if (!get_replay_ranking_list(ranking_table)) {
            se_request[22] = 1;
            close_ranking();
            return;
        }
    }
    if (ranking_cursor < 1 || ranking_cursor > RANKING_BACK) ranking_cursor = 1;
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic_stretched(118, 56, 630, 336, menu_window_graph[4], 1);
    // Row 1 puts the mark at y = 64, four pixels above its text at 68; both advance by 24 a row.
    gallery_cursor_mark(118, 24 * ranking_cursor + 40);
    for (int k = 0; k < RANKING_ROWS; ++k) {
        draw_text_format_font(142, 68 + 24 * k, colour(WHITE), font_handle[0], "%s", ranking_row_text(k + 1).c_str());
    }
    // 308 is 68 + 24 * 10, the line below ten rows, and does not follow RANKING_ROWS by itself.
    draw_text_format_font(142, 308, colour(WHITE), font_handle[0], "%s", "BACK");
    set_blend_mode(0, 0);
    if (pressed(CheckStatePad(key_config.up))) ranking_cursor = ranking_cursor == 1 ? RANKING_BACK : ranking_cursor - 1;
    if (pressed(CheckStatePad(key_config.down))) ranking_cursor = ranking_cursor == RANKING_BACK ? 1 : ranking_cursor + 1;
    if (pressed(CheckStatePad(key_config.shot))) {
        // The BACK row is handled first because it has no entry in ranking_table.
        if (ranking_cursor == RANKING_BACK) close_ranking();
        else replay_download(ranking_table[6 * (ranking_cursor - 1)]);
    } else if (pressed(CheckStatePad(key_config.blade))) {
        se_request[22] = 1;
        close_ranking();
    }
    if (ranking_cursor != ranking_cursor_prev && replay_folder != -1) se_request[49] = 1;
    ranking_cursor_prev = ranking_cursor;
}

// Runs one frame of the scene, and replay_folder alone decides which view gets it: 0 or 1 a list,
// 2 the ranking, otherwise the menu.
void replay_menu() {
    draw_menu_panel(6);
    if (replay_folder == 0 || replay_folder == 1) replay_list();
    else if (replay_folder == 2) replay_ranking();
    else {
        const int item = sub_menu_window(replay_menu_cursor, replay_closing, 4, 144);
        if (item >= 0 && item <= 2) {
            // The item number itself becomes the folder, so the order of the first three items is
            // fixed. The chosen view first runs on the next frame.
            replay_folder = item;
            se_request[21] = 1;
        } else if (item == 3) {
            se_request[21] = 1;
            open_gate_page();
        }
    }
    sub_menu_closing(replay_closing, replay_menu_cursor);
    // Tested after the views have run, so the help returns in the same frame in which a list or
    // the ranking closes. The range check protects both help tables.
    if (replay_folder == -1 && replay_menu_cursor >= 0 && replay_menu_cursor <= 3) {
        const int c = replay_menu_cursor;
        draw_text_format_font(20, 420, colour(MENU_HELP_COLOUR[c]), font_handle[1], "%s", MENU_HELP[c]);
    }
    if (replay_menu_cursor != replay_menu_cursor_prev && gl.func_state != 60) se_request[49] = 1;
    replay_menu_cursor_prev = replay_menu_cursor;
}
