// The title menu and the save-data dialogs.
#include "menu/title_menu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "menu/menu_images.h"
#include "menu/records.h"
#include "menu/result_screen.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }

bool first_mission_cleared() { return progress.mission_clear[1][0] == 1; }

const char* const TITLE_ITEMS[4] = {"LOAD", "NEWGAME", "CONFIG", "EXIT"};

void free_handle(int& h) {
    // -1 marks the slot as empty, so a later release does not name a handle that has since been
    // given out again.
    delete_graphic(h);
    h = -1;
}

// A loaded save by its edition marks and data version.
bool save_is_newer() {
    return progress.edition_mark[7] != 0 || progress.edition_mark[8] != 0 || progress.edition_mark[9] != 0 ||
           progress.version[4] > DATA_VERSION;
}

// Only a save of earlier editions on which the carry-over has not run yet.
bool carry_over_offered() {
    // Mark 6 is set by version_bonus and carry_over_convert, so a save that went through either is
    // not offered this again.
    const int32_t* m = progress.edition_mark;
    return m[3] == 0 && m[4] == 0 && m[5] == 0 && (m[0] == 1 || m[1] == 1 || m[2] == 1) && m[6] == 0;
}

void version_bonus() {
    // The mark is set before the early return, so a save with a current stamp has it too. Stamping
    // the version at the end is what keeps the 5000 points from being given on each load; 997000
    // becomes 999999.
    progress.edition_mark[6] = 1;
    if (std::memcmp(progress.version, VERSION_STAMP, sizeof progress.version) == 0) return;
    progress.material_point += 5000;
    if (progress.material_point > 999999) progress.material_point = 999999;
    if (progress.cpu_reward == 1) progress.chara_open[8] = 1;
    stamp_version();
}

// One dialog frame: the list, and on decide the choice's action.
void dialog(const char* const* choices, const char* question, int& cursor, void (*choose)(int)) {
    draw_yes_no(choices, question, cursor);
    if (!pressed(&KeyConfig::shot)) return;
    // draw_yes_no has already moved the cursor, so the choice is the one shown. Setting the cursor
    // to 0 afterwards puts the next opening on the entry that quits without changing data.
    choose(cursor);
    se_request[21] = 1;
    cursor = 0;
}

}  // namespace

void stamp_version() { std::memcpy(progress.version, VERSION_STAMP, sizeof progress.version); }

void new_game() {
    stop_bgm();   // the current channel's sound, the channel idle, gl.bgm_count 0, every effect
    // Progress is otherwise left as it is: title_load also comes here, with a save whose first
    // mission is not cleared yet.
    stamp_version();
    gl.route = 0;
    gl.stage = 1;
    gl.func_state = 99;
}

void reload_rank_picture() {
    delete_graphic(rank_graph);
    // With a rank outside 0..13 the handle stays -1 and no picture is loaded.
    rank_graph = -1;
    if (progress.rank < 0 || progress.rank > 13) return;   // a save's value never names a missing file
    char path[64];
    std::snprintf(path, sizeof path, "etc/data/img/back/menu/rank/%d.png", static_cast<int>(progress.rank));
    rank_graph = load_graphic(path);
}

void title_load() {
    delete_file("dat/data.dat");
    stop_bgm();
    // The checks below and the rank picture read what load_data puts into progress, so it has to
    // come first.
    const int altered = load_data();
    load_thumbs();
    // Pictures only the title and settings screens use, and the logo.
    free_handle(title_back5_graph);
    free_handle(config_back_graph);
    free_handle(title_b_graph);
    free_handle(title_flame_graph);
    free_handle(logo_graphic);
    reload_rank_picture();
    // The order of the tests matters: a refused save must not be converted or stamped, and the
    // carry-over has to come before version_bonus, which sets mark 6 and so would end the offer.
    // The title pictures are gone by now, but a refused title_menu returns before drawing.
    if (altered == 1) {
        title_menu_state.refused = 1;
        print_debug_overlay("データが改ざんされています。\n再起動し、データを初期化して下さい。");
    } else if (save_is_newer()) {
        title_menu_state.refused = 1;
        print_debug_overlay("新しいバージョンのデータは旧バージョンでは使えません。\n最新のバージョンでプレイして下さい。");
    } else if (carry_over_offered()) {
        gl.func_state = 7;
    } else if (!first_mission_cleared()) {
        new_game();
    } else {
        version_bonus();
        gl.func_state = 60;
        start_fade();
    }
}

void title_new_game() {
    load_data();   // an altered save is overwritten only through the two dialogs
    // Scene 5 leads to scene 6, and progress is reset only after a yes in both; without earlier
    // play the game starts at once.
    if (progress.saved != 0 || first_mission_cleared()) {
        gl.func_state = 5;
    } else {
        load_thumbs();   // the menus behind the new game show their backdrop as after LOAD
        new_game();
    }
}

void title_menu() {
    TitleMenuState& s = title_menu_state;
    if (s.refused) {
        s.refused_count += 1;
        // Keys are not read any more; the 301st refused frame asks the program to quit.
        if (s.refused_count > 300) gl.quit = 1;
        return;
    }
    draw_title_list(s.cursor, TITLE_ITEMS);
    if (!pressed(&KeyConfig::shot)) return;
    switch (s.cursor) {
    case 0: title_load(); break;
    case 1: title_new_game(); break;
    case 2: gl.func_state = 40; break;
    case 3: gl.quit = 1; break;
    default: print_debug_overlay("不明なメニューが選択されました\n"); break;
    }
    se_request[21] = 1;
    s.cursor = 0;
}

void draw_title_list(int& cursor, const char* const items[4]) {
    set_blend_mode(1, 100);
    draw_graphic_quad(455, 355, 605, 355, 605, 465, 455, 465, bg_graph, 0);
    set_blend_mode(0, 0);
    draw_graphic_stretched(450, 350, 610, 470, title_flame_graph, 1);
    set_blend_mode(1, 200);
    draw_graphic(458, 360 + 25 * cursor, title_b_graph, 1);
    set_blend_mode(0, 0);
    for (int i = 0; i < 4; ++i) draw_text_format_font(485, 360 + 25 * i, color_table[0], font_handle[0], "%s", items[i]);
    draw_text_format_font(573, 466, color_table[0], font_handle[3], "ver%d.%d.%d", 4, 0, 0);
    // The move comes after the drawing, so the marker follows one frame later, while title_menu
    // already decides with the new cursor.
    if (pressed(&KeyConfig::up)) cursor = cursor == 0 ? 3 : cursor - 1;
    if (pressed(&KeyConfig::down)) cursor = cursor == 3 ? 0 : cursor + 1;
}

void draw_yes_no(const char* const* choices, const char* question, int& cursor) {
    const int qw = measure_text_format_font(font_handle[0], "%s", question);
    draw_text_format_font(320 - qw / 2, 160, color_table[0], font_handle[0], "%s", question);
    int n = 0;
    int w = 0;
    while (n < 52 && choices[n] != nullptr && choices[n][0] != '\0') {
        const int cw = measure_text_format_font(font_handle[0], "%s", choices[n]);
        if (cw > w) w = cw;
        ++n;
    }
    // With n = 0 the upward wrap below would set the cursor to -1.
    if (n == 0) return;
    if (pressed(&KeyConfig::up)) {
        cursor = cursor == 0 ? n - 1 : cursor - 1;
        se_request[49] = 1;
    }
    if (pressed(&KeyConfig::down)) {
        cursor = cursor == n - 1 ? 0 : cursor + 1;
        se_request[49] = 1;
    }
    set_blend_mode(1, 100);
    // w - w / 2 keeps the odd pixel: for w = 101 the bar runs from 260 to 381, ten pixels beyond
    // the text's 270 to 371 on both sides.
    draw_box(310 - w / 2, 190 + 20 * cursor, w - w / 2 + 330, 208 + 20 * cursor, color_table[0], 1);
    set_blend_mode(0, 0);
    for (int j = 0; j < n; ++j) {
        const int cw = measure_text_format_font(font_handle[0], "%s", choices[j]);
        draw_text_format_font(320 - cw / 2, 190 + 20 * j, color_table[0], font_handle[0], "%s", choices[j]);
    }
}

void reset_menu() {
    static const char* const choices[] = {"やめる（ゲームを終了します）", "最初からプレイする", ""};
    dialog(choices, "今までのデータはリセットされます。最初からプレイしますか？", reset_menu_cursor, [](int c) {
        if (c == 0) gl.quit = 1;
        else if (c == 1) gl.func_state = 6;
    });
}

void reset_confirm() {
    static const char* const choices[] = {"リセットしない（ゲームを終了します）", "リセットする", ""};
    dialog(choices, "本当にリセットしてよろしいですか？", reset_confirm_cursor, [](int c) {
        if (c == 0) {
            gl.quit = 1;
        } else if (c == 1) {
            stop_bgm();
            reset_data();
            load_thumbs();
            gl.stage = 1;
            gl.route = 0;
            gl.func_state = 99;
        }
    });
}

void carry_over_menu() {
    static const char* const choices[] = {"やめる（一旦、ゲームを終了します）", "引き継ぎを行う", ""};
    dialog(choices, "データ引き継ぎを行いますか？", carry_over_cursor, [](int c) {
        // Declining leaves mark 6 at 0, so the offer returns when the same save is loaded again.
        if (c == 0) gl.quit = 1;
        else if (c == 1) carry_over_convert();
    });
}

// The limits fall, so the first one reached decides: 200 passes 190 at i = 3 and gives rank 5;
// below 20 it is 0.
int rank_of_count(int count) {
    static const int from[] = {370, 310, 250, 190, 140, 90, 50, 20};
    for (int i = 0; i < 8; ++i) {
        if (count >= from[i]) return 8 - i;
    }
    return 0;
}

// Converts progress in place, in steps that build on each other: the episode flags are moved
// before the bond loop counts them, and the version is read for the bonus before stamp_version
// overwrites it.
void carry_over_convert() {
    Progress& p = progress;
    if (p.edition_mark[0] == 1 && p.edition_mark[1] == 0 && p.edition_mark[2] == 0) {
        // A save of the oldest edition alone.
        p.map_set = 0;
        free_handle(left_00_graph);
        free_handle(under_00_graph);
        left_00_graph = load_graphic("etc/data/img/back/menu/left_00.png");
        under_00_graph = load_graphic("etc/data/img/back/menu/under_00.png");
        // The old setting moves into option[1] before it is switched off in config.
        p.option[1] = config.quick_retry;
        config.quick_retry = 0;
        p.equip[0][0] = 0;
        p.temp_stock[30] = 0;   // the word at 0x6CDC
        for (int row = 0; row <= 11; ++row) {
            p.training_record[row][0][0] = 0;
            p.grade_record[row][0][0] = 0;
            p.cg_open[row] = 0;
        }
        for (int stage = 8; stage < 30; ++stage) {
            for (int32_t& v : p.mission_clear[stage]) v = 0;
        }
        for (int32_t& v : p.route_end) v = 0;
        p.status[6] = 0;
        p.still_seen[2] = 0;   // 0x1F2C8
        p.still_seen[5] = 0;   // 0x1F2D4
        p.menu_back = 0;
        // A 2 becomes 1, the value the gallery and the bond count below look for.
        for (int c : {4, 5}) {
            if (p.episode[c][0][2] == 2) p.episode[c][0][2] = 1;
        }
        if (p.active_point > 500) p.active_point = 500;
    }
    p.edition_mark[6] = 1;

    // Item ids of the old editions, old id -> new id; every other new id starts empty.
    static const int ITEM_MAP[][2] = {
        {1, 20}, {2, 5},   {3, 1},   {4, 21},  {5, 17},  {6, 22},  {7, 16},  {8, 8},   {9, 6},   {10, 14},
        {11, 9}, {12, 2},  {13, 18}, {14, 12}, {15, 4},  {16, 19}, {17, 13}, {18, 23}, {19, 24},
    };
    int32_t old_flag[30];
    // Old and new ids overlap, so the flags are read from a copy: in place, old 2 would set flag
    // 5, and the entry for old 5 would then wrongly set 17.
    std::memcpy(old_flag, p.item_flag, sizeof old_flag);
    for (int i = 0; i < 30; ++i) p.item_flag[i] = 0;
    for (const auto& [s, t] : ITEM_MAP) {
        if (old_flag[s] == 1) p.item_flag[t] = 1;
    }

    for (auto& row : p.equip) {
        for (int32_t& v : row) v = 0;
    }
    // No old id maps to 25, so this item is given to each converted save.
    p.item_flag[25] = 1;
    p.option[4] = 1;
    p.map_set = 0;
    p.story_flag[11] = 0;
    p.story_flag[12] = 0;
    p.fail_points = 0;   // the word at 0x1FF6C

    // Episode flags that moved: [character][row][column] from -> to.
    static const int EPISODE_MOVE[][6] = {
        {1, 19, 0, 1, 0, 6},  {3, 19, 0, 3, 3, 7}, {3, 19, 1, 3, 3, 8}, {3, 19, 2, 3, 3, 9},
        {4, 19, 0, 4, 0, 12}, {5, 19, 0, 5, 3, 8}, {5, 19, 1, 5, 3, 9},
    };
    for (const auto& m : EPISODE_MOVE) {
        int32_t& from = p.episode[m[0]][m[1]][m[2]];
        // A flag is cleared at its old place and set at its new one; character 1's [19][0] becomes
        // [0][6]. Without an old flag the target keeps its value.
        if (from == 1) {
            from = 0;
            p.episode[m[3]][m[4]][m[5]] = 1;
        }
    }
    for (int c = 1; c <= 5; ++c) p.episode[c][0][19] = 0;

    p.rank_count = rank_count_now();
    p.rank = rank_of_count(p.rank_count);
    reload_rank_picture();

    for (int c = 0; c <= 5; ++c) {
        int seen = 0;
        for (int k = 0; k < 20; ++k) {
            for (int l = 0; l < 20; ++l) {
                if ((k == 0 && (l == 1 || l == 19)) || (k == 18 && l == 0) || (k == 17 && l != 2)) continue;
                if (p.episode[c][k][l] == 1) ++seen;
            }
        }
        // Two points an episode up to 100: 37 seen give 74, 50 or more give 100.
        p.bond[c] = 2 * seen > 100 ? 100 : 2 * seen;
        if (c >= 3) {
            // From character 3 on, affinity is bond less 10 but not below 0: 74 gives 64, 6 gives
            // 0.
            const int a = p.bond[c] - 10;
            p.affinity[c] = a < 0 ? 0 : (a > 100 ? 100 : a);
        }
    }

    // Not capped, as the earlier editions' totals were not.
    p.material_point += 5000;
    // carry_bonus makes the 39000 points a single gift; version[1] still holds the loaded save's
    // value here, as the stamp comes last.
    if (p.carry_bonus == 0 && p.edition_mark[2] == 1 && p.version[1] != 7) {
        p.material_point += 39000;
        p.carry_bonus = 1;
    }
    stamp_version();
    gl.func_state = 60;
}
