// The companion screens (scene 87). Records come from the service and the
// browser, so every field the list and the panel use as a table index is
// bounded here; a value outside a table shows an empty text or nothing.
#include "menu/vuzuriv_menu.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "menu/gallery_list.h"
#include "menu/list_cursor.h"
#include "menu/mode_menu.h"
#include "menu/online_boxes.h"
#include "menu/records.h"
#include "menu/sub_menu.h"
#include "online/account_endpoints.h"
#include "online/download_endpoints.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Rows 1 to VUZURIV_SLOTS are slots and carry their file's number, so the cursor doubles as a slot
// number. This row after them closes the list and must be ruled out before the cursor indexes a
// slot array.
constexpr int BACK_ROW = VUZURIV_SLOTS + 1;
constexpr int WHITE = 0, RED = 2, GREEN = 3, CYAN = 6;
constexpr const char* NEW_TYPE = "新しいvuvaです。本体をアップデートすれば使用できます。";

const char* const MENU_HELP[3] = {
    "自分のvuvaを確認できる", "ダウンロードしたvuvaを確認できる", "QRVOnLineにアクセスします（ブラウザを開きます）",
};
constexpr int MENU_HELP_COLOUR[3] = {WHITE, WHITE, GREEN};

// Demands a count of exactly 1, so a key kept down acts once; tests for keys that may stay held
// use > 0 instead.
bool pressed(int count) { return count == 1; }
unsigned colour(int c) { return static_cast<unsigned>(color_table[c]); }

// Table look-ups that give "" outside the table.
const char* type_name(int32_t type) {
    // A null entry inside the table also gives "", so callers can hand the result to strcmp and %s
    // without a test.
    return type >= 0 && type < VUZURIV_NAMED_TYPES && vuzuriv_type_names[type] ? vuzuriv_type_names[type] : "";
}
const char* type_desc(int32_t type) {
    return type >= 0 && type < VUZURIV_NAMED_TYPES && vuzuriv_type_desc[type] ? vuzuriv_type_desc[type] : "";
}
// Two look-ups in a row: the type picks a class, and the class is checked again before it picks a
// letter.
const char* rank_letter(int32_t type) {
    if (type < 0 || type >= VUZURIV_TYPES) return "";
    const int cls = vuzuriv_rank_class[type];
    return cls < VUZURIV_RANK_CLASSES ? vuzuriv_rank_letters[cls] : "";
}
const char* barrage_name(int32_t b) {
    return b >= 0 && b < VUZURIV_NAMED_TYPES && vuzuriv_barrage_names[b] ? vuzuriv_barrage_names[b] : "";
}
const char* add_name(int32_t a) { return a >= 0 && a < VUZURIV_ADD_BARRAGES ? vuzuriv_add_names[a] : ""; }
const char* special_name(int32_t s) {
    // Special ids start at 10000: 10003 shows entry 3, and 3 itself shows an empty text.
    return s >= 10000 && s < 10000 + VUZURIV_SPECIALS ? vuzuriv_special_names[s - 10000] : "";
}
const char* special_desc(int32_t s) {
    return s >= 10000 && s < 10000 + VUZURIV_SPECIALS ? vuzuriv_special_desc[s - 10000] : "";
}
const char* move_name(int32_t m) { return m >= 0 && m < VUZURIV_MOVES ? vuzuriv_move_names[m] : ""; }

// Tests the file's presence only. A used slot can still hold a record that vuzuriv_read refuses.
bool slot_used(int folder, int slot) {
    char path[64];
    vuzuriv_slot_path(path, sizeof path, folder, slot);
    return path_exists(path);
}

// Right-aligned text ending at x.
void text_right(int x, int y, int font, int c, const char* s) {
    // The width comes from the same font the text is drawn in, or the right edge would miss x.
    const int w = measure_text_format_font(font_handle[font], "%s", s);
    draw_text_format_font(x - w, y, colour(c), font_handle[font], "%s", s);
}

// Folder -1 sends vuzuriv_menu back to its menu, and clearing vuzuriv_imported makes the next
// opening import again. The alpha of 0 restarts the fade-in. Leaving by the back row resets the
// cursor, or the list would reopen on that row.
void close_list(bool keep_cursor) {
    se_request[22] = 1;
    vuzuriv_imported = 0;
    vuzuriv_folder = -1;
    if (!keep_cursor) vuzuriv_cursor = 1;
    menu_alpha = 0;
}

// Loads its graphics on every call and deletes them at the end, so an early return added in
// between would leak handles each frame.
void draw_panel(const VuzurivRecord& r) {
    int cells[8];
    // A cell the loader leaves alone then holds -1 and not a stray number that could be another
    // graphic's handle.
    for (int& h : cells) h = -1;
    load_vuzuriv_graph(r.type, r.variant, cells);
    int faces[3];
    for (int i = 0; i < 3; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "etc/data/img/vuzuriv/face%d.png", i);
        faces[i] = load_graphic(path);
    }
    // Four cells of 8 frames each: frame 45 gives 45 % 32 = 13, and 13 / 8 = 1. Cells 4 to 7 are
    // loaded but not drawn here.
    draw_graphic(540, 25, cells[(gl.frame % 32) / 8], 1);
    draw_text_format_font(404, 72, colour(WHITE), font_handle[1], "%s", type_name(r.type));
    draw_num(r.level, 596, 98, 12);
    text_right(486, 112, 0, WHITE, rank_letter(r.type));
    const char* barrage = barrage_name(r.barrage);
    // A name of 100 pixels ending at 490 starts at 390. Wider names are pinned to that left edge
    // and run on to the right.
    if (measure_text_format("%s", barrage) <= 100) text_right(490, 148, 0, WHITE, barrage);
    else draw_text_format_font(390, 148, colour(WHITE), font_handle[0], "%s", barrage);
    draw_num_right(r.number, 600, 133, 12);
    draw_text_format_font(412, 205, colour(WHITE), font_handle[1], "%s", special_name(r.special));
    text_right(470, 262, 0, WHITE, add_name(r.add_barrage));
    draw_text_format_font(470, 262, colour(WHITE), font_handle[0], "Lv%d", r.add_level);
    text_right(484, 308, 0, WHITE, move_name(r.movement));
    if (r.movement >= 0 && r.movement < VUZURIV_MOVES) {
        const int cls = vuzuriv_move_class[r.movement];
        // Classes 1 to 3 use face0 to face2; any other class draws no face.
        if (cls >= 1 && cls <= 3) draw_graphic(486, 310, faces[cls - 1], 1);
    }
    // 64-bit sums: a hostile record never overflows.
    const int64_t bonus = 5 * static_cast<int64_t>(r.level);
    draw_num_right(r.attack_pt + bonus, 612, 219, 12);
    draw_num_right(r.range_pt + bonus, 612, 263, 12);
    draw_num_right(r.vitality_pt + bonus, 612, 309, 12);
    for (int h : cells) delete_graphic(h);
    for (int h : faces) delete_graphic(h);
}

// One else-if chain, so at most one action runs per frame and the earlier key wins. `usable` must
// come from reading the slot under the cursor in this same frame.
void list_input(int folder, bool usable) {
    const int slot = vuzuriv_cursor;
    if (pressed(CheckStatePad(key_config.shot))) {
        if (slot == BACK_ROW) {
            close_list(false);
        } else if (usable) {
            // Choosing the active companion again switches it off: slot 0 matches no row, so the
            // list draws no marker.
            if (progress.vuzuriv_dl == folder && progress.vuzuriv_slot == slot) {
                progress.vuzuriv_slot = 0;
            } else {
                progress.vuzuriv_dl = folder;
                progress.vuzuriv_slot = slot;
            }
        }
    } else if (pressed(CheckStatePad(key_config.blade))) {
        // Deleting takes a fresh press of support while slow is already held, so neither key
        // deletes alone.
        close_list(true);
    } else if (folder == 1 && pressed(CheckStatePad(key_config.support)) && CheckStatePad(key_config.slow) > 0) {
        // On the back row there is no file to delete, but the compaction below still runs.
        if (slot >= 1 && slot <= VUZURIV_SLOTS) {
            char path[64];
            vuzuriv_slot_path(path, sizeof path, 1, slot);
            delete_file(path);
        }
        vuzuriv_dl_compact();
    } else if (folder == 1 && CheckStatePad(key_config.start) == 60) {
        vuzuriv_dl_compact();
    } else if (pressed(CheckStatePad(key_config.right))) {
        if (folder == 1) {
            vuzuriv_dl_compact();
            const int s = vuzuriv_id_input();
            // The cursor jumps to the new companion; after a cancel or failure (-1) it stays.
            if (s >= 1) vuzuriv_cursor = s;
        } else {
            vuzuriv_sync_start();
        }
    }
}

}  // namespace

int vuzuriv_download(const char* id, int folder) {
    const int s = vuzuriv_next_slot(folder);
    if (s < 1) {
        set_notice("vuvaの枠が限度を超えています", RED);
        return -1;
    }
    mn_dl(folder, std::to_string(s), id);
    // mn_dl returns nothing, so the presence of the slot file is the test for success. That holds
    // only while the slot picked above was empty before the call.
    if (!slot_used(folder, s)) return -1;   // the request routine has shown why
    VuzurivRecord r;
    if (vuzuriv_read(&r, folder, s) != 0) {
        set_notice(NEW_TYPE, RED);
        return -1;
    }
    set_notice("vuvaのダウンロードに成功しました", GREEN);
    return s;
}

int vuzuriv_id_input() {
    char id[16];
    if (!id_entry_box(menu_window_graph[1], "vuvaID（半角数字9文字以内）", id, sizeof id)) return -1;
    return vuzuriv_download(id, 1);
}

// Every check that can stop the synchronisation comes before the delete loop, so a missing
// account, an empty list or an error word leaves the own folder as it was. Only the first
// companion is fetched here; vuzuriv_sync_step takes the others.
void vuzuriv_sync_start() {
    if (progress.online_id[0] == '\0' || progress.online_pass[0] == '\0') {
        set_notice("FREE TIMEのロビーで「オンライン登録」すると使えるようになります", RED);
        return;
    }
    // Also zeroes count, which the loop below uses as its write index.
    std::memset(&vuzuriv_ids, 0, sizeof vuzuriv_ids);
    const std::vector<std::string> ids = get_my_mn_id();
    for (const std::string& id : ids) {
        if (vuzuriv_ids.count >= VUZURIV_ID_MAX) break;
        std::snprintf(vuzuriv_ids.id[vuzuriv_ids.count], VUZURIV_ID_BYTES, "%s", id.c_str());
        vuzuriv_ids.count += 1;
    }
    // get_my_mn_id returns an empty list after a failed call too, so this notice follows in that
    // case as well.
    if (vuzuriv_ids.count == 0) {
        set_notice("VOradiを所持していないかサーバメンテ中です", RED);
        return;
    }
    // The service answers an error with a status word in the place of the first ID. Unless it is
    // caught here, the own folder would be emptied and the word requested as a companion.
    const std::string first = vuzuriv_ids.id[0];
    if (first == "WRONG" || first == "AUTH_NG" || first == "ERROR") {
        const char* why = first == "WRONG" ? "不正なリクエストです" : first == "AUTH_NG" ? "ID/PASSが誤っています" : "サーバプログラムエラー";
        set_notice(why, RED);
        return;
    }
    // The service holds them all: the own folder is filled again from its list.
    for (int s = 1; s <= VUZURIV_SLOTS; ++s) {
        char path[64];
        vuzuriv_slot_path(path, sizeof path, 0, s);
        delete_file(path);
    }
    // The file the active slot named has just been deleted. An active companion from the
    // downloaded folder keeps its slot.
    if (progress.vuzuriv_dl == 0) progress.vuzuriv_slot = 0;
    vuzuriv_ids.pos = 0;
    vuzuriv_download(vuzuriv_ids.id[0], 0);
    vuzuriv_sync = 1;
}

// Advances before it downloads, because pos names the ID already fetched. With 3 IDs the start
// takes 0, two steps take 1 and 2, and the third step ends the run. A failed download is not
// retried; the next step moves on.
void vuzuriv_sync_step() {
    vuzuriv_ids.pos += 1;
    if (vuzuriv_ids.pos >= vuzuriv_ids.count || vuzuriv_ids.pos >= VUZURIV_ID_MAX) {
        vuzuriv_sync = 0;
        return;
    }
    vuzuriv_download(vuzuriv_ids.id[vuzuriv_ids.pos], 0);
}

// Draws first and handles keys last, so a key acts on the row the player sees and its effect shows
// in the next frame.
void vuzuriv_list() {
    const int folder = vuzuriv_folder;
    // Runs once per opening, until close_list clears the flag; only the downloaded folder has an
    // import.
    if (vuzuriv_imported == 0) {
        if (folder == 1) vuzuriv_import();
        vuzuriv_imported = 1;
    }
    // The cursor is a shared value that indexes used[] below, so it is brought into range before
    // anything else.
    if (vuzuriv_cursor < 1 || vuzuriv_cursor > BACK_ROW) vuzuriv_cursor = 1;
    static std::string labels[VUZURIV_SLOTS + 1];
    // Holds pointers into `labels`, indexed by slot with entry 0 unset. The back row has no entry
    // here.
    static const char* texts[BACK_ROW];
    bool used[VUZURIV_SLOTS + 1] = {};
    bool new_type = false;
    VuzurivRecord r;
    for (int s = 1; s <= VUZURIV_SLOTS; ++s) {
        used[s] = slot_used(folder, s);
        char text[96];
        std::snprintf(text, sizeof text, "%02d:", s);
        // Reads only records near the cursor, to spare opening every file each frame: with the
        // cursor on 20, slots 9 to 31 get names and the others just their number. So new_type also
        // speaks for these rows alone.
        if (used[s] && std::abs(s - vuzuriv_cursor) <= 11) {
            vuzuriv_read(&r, folder, s);   // may delete an all-zero record
            const char* name = type_name(r.type);
            std::snprintf(text, sizeof text, "%02d:%s", s, name);
            if (std::strcmp(name, "新種") == 0) new_type = true;
        }
        labels[s] = text;
        texts[s] = labels[s].c_str();
    }
    // From 0 this takes 17 steps of 15 and lands exactly on 255.
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(118, 9, menu_window_graph[3], 1);
    gallery_list(BACK_ROW, vuzuriv_cursor, texts);
    for (int line = 0; line < GALLERY_LIST_LINES; ++line) {
        // Maps a screen line to its row, so the marker scrolls with the list; the range test drops
        // the back row.
        const int s = gallery_list_row(BACK_ROW, vuzuriv_cursor, line);
        if (s >= 1 && s <= VUZURIV_SLOTS && progress.vuzuriv_dl == folder && progress.vuzuriv_slot == s) {
            draw_graphic_rotated(306, 68 + 24 * line + 8, 0.5, 0.0, item_icon[4], 1, 0);   // supp/nekojarashi.png
        }
    }
    set_blend_mode(0, 0);

    const int slot = vuzuriv_cursor;
    // The range test must come first, since used[] has no entry for the back row.
    const bool selected = slot >= 1 && slot <= VUZURIV_SLOTS && used[slot];
    bool usable = false;
    const bool bomb = CheckStatePad(key_config.bomb) > 0;
    if (selected) {
        // A file that does not read as a usable record shows only this text, and `usable` stays
        // false, so shot cannot make it active.
        if (vuzuriv_read(&r, folder, slot) != 0) {
            draw_text_format_font(20, 420, colour(WHITE), font_handle[1], "%s", NEW_TYPE);
        } else {
            usable = true;
            draw_panel(r);
            if (bomb) {
                draw_text_format_font(20, 420, colour(CYAN), font_handle[0], "%s", "能力：");
                draw_text_format_font(66, 420, colour(WHITE), font_handle[0], "%s", type_desc(r.type));
                draw_text_format_font(20, 450, colour(CYAN), font_handle[0], "%s", "追能：");
                draw_text_format_font(66, 450, colour(WHITE), font_handle[0], "%s", special_desc(r.special));
            } else if (new_type) {
                draw_text_format_font(20, 420, colour(RED), font_handle[0], "%s",
                                      "新種のvuvaがいます。ゲーム本体を最新版にアップデートしてください。");
            } else {
                draw_text_format_font(20, 420, colour(WHITE), font_handle[0], "%s",
                                      folder == 0 ? "セット：ショット　能力説明：ボム"
                                                  : "セット：ショット　能力説明：ボム　削除：低速移動＋サポート");
            }
        }
    }
    // The held bomb key writes the special's description at this same height, so the download hint
    // gives way to it.
    if (!(bomb && usable)) {
        const char* line = folder == 1 ? "ID入力ダウンロード：→（要インターネット接続）"
                           : vuzuriv_sync == 1 && gl.frame % 2 == 0 ? "VOradi同期中"
                                                                      : "VOradi同期：→（要インターネット接続）";
        draw_text_format_font(20, 450, colour(GREEN), font_handle[0], "%s", line);
    }
    // A running synchronisation takes the place of all key handling, so the list cannot be closed
    // or the cursor moved until the last ID is done.
    if (vuzuriv_sync == 1) {
        vuzuriv_sync_step();
    } else {
        list_cursor_step(vuzuriv_cursor, CheckStatePad(key_config.up), -1, 1, BACK_ROW);
        list_cursor_step(vuzuriv_cursor, CheckStatePad(key_config.down), 1, 1, BACK_ROW);
        list_input(folder, usable);
    }
    if (vuzuriv_cursor != vuzuriv_cursor_prev) se_request[49] = 1;
    vuzuriv_cursor_prev = vuzuriv_cursor;
}

void vuzuriv_menu() {
    draw_menu_panel(5);
    if (vuzuriv_folder == 0 || vuzuriv_folder == 1) {
        vuzuriv_list();
    } else {
        const int item = sub_menu_window(vuzuriv_menu_cursor, vuzuriv_closing, 3, 156);
        if (item == 0 || item == 1) {
            // The first two menu items have the folder numbers 0 and 1. The list itself first runs
            // in the next frame.
            vuzuriv_folder = item;
            se_request[21] = 1;
        } else if (item == 2) {
            open_gate_page();
            se_request[21] = 1;
        }
    }
    sub_menu_closing(vuzuriv_closing, vuzuriv_menu_cursor);
    // Tests the folder again because the code above may have changed it: the help vanishes in the
    // frame a list opens and is back in the frame it closes. The cursor bounds protect the
    // three-entry tables.
    if (vuzuriv_folder == -1 && vuzuriv_menu_cursor >= 0 && vuzuriv_menu_cursor <= 2) {
        const int c = vuzuriv_menu_cursor;
        draw_text_format_font(20, 420, colour(MENU_HELP_COLOUR[c]), font_handle[1], "%s", MENU_HELP[c]);
    }
    if (vuzuriv_menu_cursor != vuzuriv_menu_cursor_prev && gl.func_state != 60) se_request[49] = 1;
    vuzuriv_menu_cursor_prev = vuzuriv_menu_cursor;
}
