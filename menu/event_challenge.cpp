/*
 * Draws the chosen row's course, build and rule each frame, then reads the keys and turns a
 * confirmed row into a run. event_challenge is the entry point. It passes event_cursor to the
 * drawing helpers and, on a press, to decide, which either posts a red notice or hands over
 * through start_run. Courses come from event_info or daily_info, which hold unchecked numbers
 * parsed from the service's text, so the validity functions must pass before a value indexes a
 * table. start_run makes no checks of its own and relies on decide for them.
 */
#include "menu/event_challenge.h"

#include <cstdio>
#include <iterator>

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/records.h"
#include "menu/replay_equip.h"
#include "online/list_endpoints.h"
#include "online/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// Rows count from 1 because event_cursor 0 means not yet set. The triangle's height follows from
// the row number too: row 1 gives 1 * 24 + 191 = 215, level with the first label.
constexpr int ROW_SINGLE = 1, ROW_TEAM = 2, ROW_RACE = 3, ROW_DAILY = 4, ROW_BACK = 5;
constexpr int RACE_CHARA = 8;
constexpr int NOTICE_RED = 2;

// An empty second line makes draw_rule centre the first one, so one-line rules need "" here and
// not a null pointer.
struct RuleText {
    const char* first;
    const char* second;
};

// Special rules 40..54.
constexpr RuleText RULE_TEXTS[15] = {
    {"ボスがvuvaの弾幕に", "対して非常に堅い"},
    {"ボスがvuvaの弾幕に", "よるダメージを受けない"},
    {"vuvaの弾幕による", "ボスへの攻撃禁止"},
    {"vuvaが通常・追加弾幕", "を使用できない"},
    {"vuvaランク制限", ""},
    {"vuva自立性に", "関係なく攻撃できる"},
    {"", ""}, {"", ""}, {"", ""}, {"", ""},
    {"スペシャル", ""},
    {"スペシャル２", ""},
    {"ボス弾幕回避による", "テンションアップ無効"},
    {"マテリアルによる", "無敵になれない"},
    {"迎撃による", "マテリアルが出ない"},
};
// Subtracted from a rule to index RULE_TEXTS: rule 54 reads entry 14, the last one. It is also the
// equip_icon index of the picture beside the rule text.
constexpr int FIRST_RULE = 40;

// The pad count is 1 just on the frame a key goes down, so holding the key does not repeat the
// action.
bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }
bool held(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) != 0; }

// 0 means no special rule and passes here, so code that indexes RULE_TEXTS has to exclude it
// separately, as draw_rule does.
bool rule_valid(int32_t rule) { return rule == 0 || (rule >= FIRST_RULE && rule < FIRST_RULE + 15); }

struct Course {
    int32_t mode, category, stage;
};

// The team and race rows share the single event's course. The back row borrows the daily course,
// which therefore stays on the panel while the cursor is on back.
Course row_course(int row) {
    if (row == ROW_DAILY || row == ROW_BACK) return {daily_info.mode, daily_info.category, daily_info.stage};
    return {event_info.mode, event_info.category, event_info.stage};
}

// Word 9 of the course's training record; 0 (never cleared) for a course the tables do not hold.
int32_t course_record(const Course& c) {
    if (!event_course_valid(c.mode, c.category, c.stage)) return 0;
    // Each category takes two columns, one per mode: category 1 with mode 2 reads column 2 * 1 + 2
    // - 1 = 3. The validity test above keeps the index within 0..3.
    return progress.training_record[c.stage][2 * c.category + c.mode - 1][9];
}

// Leaves the lobby through func_state 99. Clearing lobby_ready makes free_time run its entry
// set-up again on return, and lobby_screen 1 brings the player back to the action list. run is 1
// for the three event rows and 0 for the daily one; team is 1 for the team row alone.
void start_run(const Course& c, int32_t chara, int32_t run, int32_t team) {
    gl.stage = c.stage;
    gl.mode = c.mode;
    gl.category = c.category;
    // An event course is a training course: never the special-chapter driver, no story route.
    gl.sp_flag = 0;
    gl.route = 0;
    progress.sortie_chara = chara;
    stop_bgm();
    event_team = team;
    event_run = run;
    gl.func_state = 99;
    lobby_screen = 1;
    lobby_ready = 0;
}

void refuse(const char* text) { set_notice(text, NOTICE_RED); }

// The three online events share the event's course and build.
bool event_entry_open() {
    if (!event_build_valid() || course_record(row_course(ROW_SINGLE)) == 0) {
        refuse(LOCKED_COURSE_NOTICE);
        return false;
    }
    return true;
}

// The checks run in order and the first that fails picks the notice, so one decision gives one
// reason. Nothing in gl or progress changes until start_run.
void decide(int row) {
    const Course course = row_course(row);
    switch (row) {
    case ROW_SINGLE: {
        const int32_t wanted = event_info.chara;
        if (wanted != -1 && !playable_chara(wanted)) {
            refuse(LOCKED_COURSE_NOTICE);
            return;
        }
        if (!event_entry_open()) return;
        // An event character of -1 leaves the choice open, and the run then takes
        // progress.chara_cursor.
        start_run(course, wanted == -1 ? progress.chara_cursor : wanted, 1, 0);
        return;
    }
    case ROW_TEAM: {
        const int c = get_my_team_chara();
        // The service counts teams' characters 0..9; only a playable slot is one.
        if (!playable_chara(c)) {
            refuse(NO_TEAM_NOTICE);
            return;
        }
        if (!event_entry_open()) return;
        // Character 0 needs no open flag. playable_chara has already bounded c, so it can index
        // chara_open here.
        if (c != 0 && progress.chara_open[c] == 0) {
            refuse("指定キャラが未開放です。");
            return;
        }
        start_run(course, c, 1, 1);
        return;
    }
    case ROW_RACE:
        if (!event_entry_open()) return;
        if (progress.chara_open[RACE_CHARA] == 0) {
            refuse("vuvaレースが未開放です。");
        } else if (progress.vuzuriv_slot == 0) {
            refuse("連れて行くvuvaが選択されていません。");
        } else if (progress.vuzuriv_dl != 0) {
            refuse("vuvaレースではDLvuva使用できません。");
        } else {
            start_run(course, RACE_CHARA, 1, 0);
        }
        return;
    case ROW_DAILY:
        if (!playable_chara(daily_info.chara) || course_record(course) == 0) {
            refuse(LOCKED_COURSE_NOTICE);
        } else if (progress.vuzuriv_slot == 0) {
            refuse("連れて行くvuvaが選択されていません。");
        } else if (progress.vuzuriv_dl != 0) {
            refuse("日替わりイベントではDLvuva使用できません。");
        } else {
            start_run(course, daily_info.chara, 0, 0);
        }
        return;
    default:
        lobby_screen = 1;
        return;
    }
}

// Gives a newly loaded handle that the caller has to delete. The drawing functions here load and
// free their pictures within the same frame.
int load_menu(const char* name) {
    char path[96];
    std::snprintf(path, sizeof path, "etc/data/img/back/menu/%s", name);
    return load_graphic(path);
}

void draw_panel(int row) {
    const int frame = load_menu("re/replay_ev.png");
    draw_graphic(333, 13, frame, 1);
    delete_graphic(frame);

    // Stays -1 for the team and back rows, and for a single event with a free character.
    // playable_chara rejects -1, so no portrait is loaded or drawn.
    int32_t picture_chara = -1;
    if (row == ROW_SINGLE) picture_chara = event_info.chara;
    if (row == ROW_RACE) picture_chara = RACE_CHARA;
    if (row == ROW_DAILY) picture_chara = daily_info.chara;
    int chara_graph = -1;
    if (playable_chara(picture_chara)) {
        char name[32];
        std::snprintf(name, sizeof name, "re/ch_%d.png", picture_chara);
        chara_graph = load_menu(name);
    }
    const int cate_graph[2] = {load_menu("tr/cate1.png"), load_menu("tr/cate2.png")};
    const int level_graph = load_menu("re/replay_lv.png");

    // The race shows item 14 alone. For the event rows an id outside 0..29 is shown as 0, because
    // this panel is drawn before event_build_valid has judged the build.
    int32_t equip[5] = {0, 0, 0, 0, 0};
    if (row == ROW_RACE) equip[0] = 14;
    if (row == ROW_SINGLE || row == ROW_TEAM) {
        for (int i = 0; i < 4; ++i) equip[i] = event_info.equip[i] >= 0 && event_info.equip[i] <= 29 ? event_info.equip[i] : 0;
    }

    const Course c = row_course(row);
    if (c.mode == 1 || c.mode == 2) draw_graphic(337, 21, menu_button_graph[c.mode][0], 1);
    if (event_course_valid(c.mode, c.category, c.stage)) {
        draw_graphic(435, 27, cate_graph[c.category], 1);
        draw_graphic(549, 25, level_graph, 1);
        // Category 0 stages are shown by number, category 1 stages by their letters in
        // training_boss_codes.
        if (c.category == 0) {
            draw_num(c.stage, 579, 25, 15);
        } else {
            draw_letters(training_boss_codes[c.stage], 579, 29);
        }
    }
    if (chara_graph != -1) {
        set_draw_filter_mode(1);
        draw_graphic_rotated(578, 100, 0.8, 0.0, chara_graph, 1, 0);
        set_draw_filter_mode(0);
    }
    if (row == ROW_SINGLE || row == ROW_TEAM || row == ROW_RACE) graph_replay_equip(equip, 339, 75);

    delete_graphic(chara_graph);
    delete_graphic(cate_graph[0]);
    delete_graphic(cate_graph[1]);
    delete_graphic(level_graph);
}

// The rule belongs to the single and team rows. The race, daily and back rows show the line for no
// special rule, whatever event_info.rule holds.
void draw_rule(int row) {
    const int window = menu_window_graph[1];
    set_blend_mode(1, 130);
    draw_graphic(368, 144, window, 1);
    draw_graphic_quad(376, 150, 616, 150, 616, 214, 376, 214, window, 1);
    draw_graphic_quad(376, 214, 616, 214, 616, 332, 376, 332, window, 1);
    set_blend_mode(0, 0);
    draw_graphic_rotated(398, 182, 0.6, 0.0, equip_icon[FIRST_RULE], 1, 0);

    const int32_t rule = event_info.rule;
    const unsigned colour = static_cast<unsigned>(color_table[0]);
    if ((row == ROW_SINGLE || row == ROW_TEAM) && rule != 0 && rule_valid(rule)) {
        const RuleText& text = RULE_TEXTS[rule - FIRST_RULE];
        if (text.second[0] != '\0') {
            draw_text_format_font(413, 166, colour, font_handle[0], "%s", text.first);
            draw_text_format_font(413, 182, colour, font_handle[0], "%s", text.second);
        } else {
            draw_text_format_font(413, 174, colour, font_handle[0], "%s", text.first);
        }
    } else {
        draw_text_format_font(413, 174, colour, font_handle[0], "%s", "特殊ルールなし");
    }
}

void draw_rows(int row) {
    if (gl.frame % 40 >= 38) set_blend_mode(1, 50);
    // The back label stands at 307, off the 24-pixel step that would put row 5 at 311, so its
    // triangle has a fixed height.
    draw_graphic(380, row == ROW_BACK ? 307 : row * 24 + 191, triangle_graph, 1);
    set_blend_mode(0, 0);
    static constexpr const char* ROWS[4] = {"ft/e_single.png", "ft/e_team.png", "ft/e_vuzuriv.png", "ft/e_daily.png"};
    for (int i = 0; i < 4; ++i) {
        const int g = load_menu(ROWS[i]);
        draw_graphic(404, 215 + 24 * i, g, 1);
        delete_graphic(g);
    }
    const int back = load_menu("back.png");
    draw_graphic(404, 307, back, 1);
    delete_graphic(back);
}

void draw_bottom(int row) {
    const unsigned colour = static_cast<unsigned>(color_table[0]);
    const char* line = row == ROW_SINGLE && event_info.chara == -1
                           ? "キャラフリーの場合、お気に入りキャラが選択されます。"
                           : "イベントでは通常のトレーニングの５倍のＡＰを獲得できます。";
    draw_text_format_font(20, 420, colour, font_handle[0], "%s", line);
    if (row != ROW_DAILY) {
        draw_text_format_font(20, 450, colour, font_handle[0], "%s", "イベントはステータスが最大まで上昇した状態で挑戦できます。");
    }
}

}  // namespace

// Guards the indexes of training_record and training_boss_codes. A category 1 stage also needs a
// non-empty code, so blank entries in that table count as no course.
bool event_course_valid(int32_t mode, int32_t category, int32_t stage) {
    if (mode != 1 && mode != 2) return false;
    if (category == 0) return stage >= 1 && stage <= 11;
    if (category != 1) return false;
    return stage >= 1 && stage < static_cast<int32_t>(std::size(training_boss_codes)) &&
           training_boss_codes[stage][0] != '\0';
}

bool playable_chara(int32_t chara) { return (chara >= 0 && chara <= 5) || chara == 8; }

// The character is left out because the team and race rows ignore event_info.chara; decide checks
// it for the single row.
bool event_build_valid() {
    if (!event_course_valid(event_info.mode, event_info.category, event_info.stage)) return false;
    for (int32_t id : event_info.equip) {
        if (id < 0 || id > 29) return false;
    }
    return rule_valid(event_info.rule);
}

int event_challenge() {
    if (event_cursor < ROW_SINGLE || event_cursor > ROW_BACK) event_cursor = ROW_SINGLE;
    // On the first frame the previous cursor is still 0. Copying the cursor here keeps that frame
    // from sounding like a move.
    if (event_cursor_prev == 0) event_cursor_prev = event_cursor;
    if (event_loaded == 1) draw_panel(event_cursor);
    draw_rule(event_cursor);
    draw_rows(event_cursor);

    if (pressed(&KeyConfig::up)) event_cursor = event_cursor == ROW_SINGLE ? ROW_BACK : event_cursor - 1;
    if (pressed(&KeyConfig::down)) event_cursor = event_cursor == ROW_BACK ? ROW_SINGLE : event_cursor + 1;
    if (event_cursor != event_cursor_prev) se_request[49] = 1;
    event_cursor_prev = event_cursor;

    // Decided after the cursor has moved, so a direction and shot pressed on the same frame act on
    // the new row, while the panel above still shows the old one.
    if (pressed(&KeyConfig::shot)) decide(event_cursor);
    draw_bottom(event_cursor);
    // Shot wins over blade: with both down the cancel is ignored, so it cannot overwrite the
    // screen that decide has just set.
    if (pressed(&KeyConfig::blade) && !held(&KeyConfig::shot)) {
        se_request[22] = 1;
        lobby_screen = 1;
    }
    return 0;
}
