// The gallery's episode viewer and short-story list, and the two scenes that
// replay a story: 83 (a short story it sets up itself) and 84 (an episode the
// viewer started).
#include <cstdio>
#include <cstring>

#include "action/backdrop.h"
#include "menu/episode_titles.h"
#include "menu/episode_start.h"
#include "menu/gallery_list.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/fps.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/chara_assets.h"
#include "stage/records.h"
#include "stage/scenario_load.h"
#include "stage/text_engine.h"

namespace {

// Stories are numbered 1..9 and SS_TITLE is indexed by that number, hence its null slot 0;
// progress.ss_open counts from 0, so story 4 is ss_open[3].
constexpr int SS_COUNT = 9;
const char* const SS_TITLE[SS_COUNT + 1] = {
    nullptr, "アイA", "終焉A", "リエルいじり", "正座の理由", "一番隊", "出会い", "アース娘", "弟", "LR制作あとがき",
};

int episode_pictures = 0;   // 1 once the character pictures are loaded
int episode_prev_cursor = 1;
int episode_prev_list_cursor = 1;
int ss_prev_cursor = 1;

// CheckStatePad gives a count of held frames; 1 is the press itself, so a held key does not act
// again.
bool pressed(int32_t KeyConfig::*key) { return CheckStatePad(key_config.*key) == 1; }

// The picture loading, the character list and the preview all rest on this one test; if they
// disagreed, a row could ask for a picture that was not loaded.
bool fifth_listed() { return progress.mission_clear[4][0] == 1; }

void clear_items() {
    std::memset(episode_item, 0, sizeof episode_item);
    for (const char*& t : episode_title_list) t = nullptr;
}

void load_character_pictures() {
    // Starting a replay leaves episode_level at 1, and the episode list still needs its items on
    // return, so they are cleared only at the character level.
    if (episode_level == 0) clear_items();
    const int last = fifth_listed() ? 5 : 4;
    for (int c = 1; c <= last; ++c) {
        char path[48];
        std::snprintf(path, sizeof path, "etc/data/img/back/back%d.jpg", 10 + c);
        delete_graphic(picture_graph[c]);
        picture_graph[c] = load_graphic(path);
    }
    episode_pictures = 1;
}

// Clearing episode_pictures is what makes the next viewer frame load the pictures again.
// gallery_screen -1 also keeps the rest of this frame from drawing the preview or asking for the
// move sound.
void close_episode_viewer() {
    for (int& h : picture_graph) {
        delete_graphic(h);
        h = -1;
    }
    episode_pictures = 0;
    episode_cursor = 1;
    gallery_screen = -1;
    menu_alpha = 0;
}

void back_to_characters() {
    episode_level = 0;
    episode_count = 0;
    clear_items();
    menu_alpha = 0;
    episode_list_cursor = 1;
}

// Up or down on the episode list: a press wraps, a hold repeats every second frame.
void list_step(int count, int step, int n) {
    int32_t& c = episode_list_cursor;
    const int end = step < 0 ? 1 : n;
    if (count == 1) {
        c = c == end ? (step < 0 ? n : 1) : c + step;
    } else if (count > 10 && count % 2 == 0 && c != end) {
        // Repeats come at counts 12, 14, 16 and so on, and stop at the end of the list instead of
        // wrapping.
        c += step;
    }
}

void characters_frame() {
    const int l = fifth_listed() ? 6 : 5;
    if (episode_cursor < 1 || episode_cursor > l) episode_cursor = 1;
    if (pressed(&KeyConfig::up)) episode_cursor = episode_cursor == 1 ? l : episode_cursor - 1;
    if (pressed(&KeyConfig::down)) episode_cursor = episode_cursor == l ? 1 : episode_cursor + 1;
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(118, 56, menu_window_graph[3], 1);
    gallery_cursor_mark(118, 24 * episode_cursor + 40);
    for (int row = 1; row < l; ++row) draw_graphic(142, 64 + 24 * (row - 1), menu_scene_graph[10 + row], 1);
    draw_graphic(142, 24 * l + 40, back_png_graph, 1);
    if (pressed(&KeyConfig::shot)) {
        if (episode_cursor == l) {
            close_episode_viewer();
        } else {
            // The titles are built before the level changes, because the next frame takes its list
            // length and the row of BACK from episode_count.
            episode_count = episode_titles();
            episode_level = 1;
            se_request[21] = 1;
        }
    } else if (CheckStatePad(key_config.shot) == 0 && pressed(&KeyConfig::blade)) {
        se_request[22] = 1;
        close_episode_viewer();
    }
}

void episodes_frame() {
    // The count includes BACK, so row n is BACK and the rows 1..n-1 have an entry in episode_item.
    const int n = episode_count;
    list_step(CheckStatePad(key_config.up), -1, n);
    list_step(CheckStatePad(key_config.down), 1, n);
    draw_graphic(118, 56, menu_window_graph[1], 1);
    gallery_list(n, episode_list_cursor, episode_title_list);
    if (pressed(&KeyConfig::shot)) {
        if (episode_list_cursor == n) {
            back_to_characters();
        } else {
            // episode_start is given only the character, so the chosen row and column are stored
            // under it beforehand.
            ft_char = episode_cursor;
            ft_episode_row[ft_char] = episode_item[episode_list_cursor][0];
            ft_episode_col[ft_char] = episode_item[episode_list_cursor][1];
            episode_start(ft_char);
            // The episode's script replaced every picture: the previews come back on return.
            episode_pictures = 0;
            gl.func_state = 84;
            se_request[21] = 1;
        }
    } else if (CheckStatePad(key_config.shot) == 0 && pressed(&KeyConfig::blade)) {
        se_request[22] = 1;
        back_to_characters();
    }
}

void close_ss_menu() {
    menu_alpha = 0;
    ss_cursor = 1;
    gallery_screen = -1;
}

// The end of a replayed story: the gallery's music at 20 frames after the end.
void story_end_music() {
    stop_bgm();
    play_bgm(31, BGM_KEEP);
}

void draw_story() {
    graph_back();
    if (gl.action_on == 1) graph_back_eff();
    draw_fps();
    if (text_mode == 1) text_draw();
}

}  // namespace

// Scans the flags row by row and packs the episodes with value 1 from slot 1 on, leaving slot 0
// unused. Flags at [0][2] and [3][7] become items 1 and 2 and the result is 3, the row of BACK.
// With none open or a character out of range it is 1; n stops at EPISODE_ITEMS - 1.
int episode_titles() {
    clear_items();
    const int c = episode_cursor;
    int n = 0;
    if (c >= 1 && c < FT_CHARAS) {
        for (int row = 0; row < 20 && n < EPISODE_ITEMS - 1; ++row) {
            for (int col = 0; col < 20 && n < EPISODE_ITEMS - 1; ++col) {
                if (progress.episode[c][row][col] != 1) continue;
                ++n;
                episode_item[n][0] = row;
                episode_item[n][1] = col;
                episode_title_list[n] = episode_title_of(c, row, col);
            }
        }
    }
    return n + 1;
}

void episode_viewer() {
    if (episode_pictures == 0) {
        load_character_pictures();
        episode_prev_cursor = episode_cursor;
        episode_prev_list_cursor = episode_list_cursor;
    }
    if (episode_level == 0) {
        characters_frame();
    } else {
        episodes_frame();
    }
    if (gallery_screen == 1) {
        draw_graphic(368, 144, menu_window_graph[2], 1);
        const int l = fifth_listed() ? 6 : 5;
        if (episode_cursor >= 1 && episode_cursor < l) {
            draw_graphic_quad(376, 150, 616, 150, 616, 330, 376, 330, picture_graph[episode_cursor], 0);
        }
    }
    set_blend_mode(0, 0);
    // The list cursor counts only at level 1, so its reset on the way back to the characters makes
    // no sound.
    if (gallery_screen == 1 && (episode_cursor != episode_prev_cursor ||
                                (episode_level == 1 && episode_list_cursor != episode_prev_list_cursor))) {
        se_request[49] = 1;
    }
    episode_prev_cursor = episode_cursor;
    episode_prev_list_cursor = episode_list_cursor;
}

void ss_menu() {
    const char* texts[SS_COUNT + 1] = {};
    for (int k = 1; k <= SS_COUNT; ++k) texts[k] = progress.ss_open[k - 1] == 1 ? SS_TITLE[k] : "？？？";
    if (ss_cursor < 1 || ss_cursor > SS_COUNT + 1) ss_cursor = 1;
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(118, 56, menu_window_graph[4], 1);
    gallery_cursor_mark(118, 24 * ss_cursor + 40);
    const unsigned white = static_cast<unsigned>(color_table[0]);
    for (int k = 1; k <= SS_COUNT; ++k) draw_text_format_font(142, 68 + 24 * (k - 1), white, font_handle[0], "%s", texts[k]);
    // 284 is 68 + 24 * 9, the row after the last story; a change of SS_COUNT has to move it.
    draw_text_format_font(142, 284, white, font_handle[0], "%s", "BACK");
    set_blend_mode(0, 0);
    if (pressed(&KeyConfig::up)) ss_cursor = ss_cursor == 1 ? SS_COUNT + 1 : ss_cursor - 1;
    if (pressed(&KeyConfig::down)) ss_cursor = ss_cursor == SS_COUNT + 1 ? 1 : ss_cursor + 1;
    if (pressed(&KeyConfig::shot)) {
        if (ss_cursor == SS_COUNT + 1) {
            close_ss_menu();
        } else if (progress.ss_open[ss_cursor - 1] == 1) {
            // ss_reader takes the story from ss_set and ss_number on its first frame in scene 83;
            // a closed story gets neither a sound nor a scene change.
            ss_set = 0;
            ss_number = ss_cursor;
            gl.func_state = 83;
            se_request[21] = 1;
        }
    } else if (pressed(&KeyConfig::blade)) {
        se_request[22] = 1;
        close_ss_menu();
    }
    if (ss_cursor != ss_prev_cursor && gallery_screen == 2) se_request[49] = 1;
    ss_prev_cursor = ss_cursor;
}

void ss_start(int set, int number) {
    gl.back_num = 0;
    gl.backG_eff = 0;
    gl.frame = 1;
    // The old script and stage pictures go before load_ss sets up the new story; the other way
    // round could clear what it loaded.
    scenario_clear();
    free_stage_graph();
    stop_bgm();
    load_ss(set, number);
}

void ss_reader() {
    // The first frame only sets up and draws nothing; clearing ss_started at the end lets the next
    // story set up in turn.
    if (ss_started == 0) {
        ss_start(ss_set, ss_number);
        ss_started = 1;
        return;
    }
    text_mode = 1;
    text_main();
    if (scenario.end == 1 && text_mode == 1) {
        // The clock counts frames after the script's end: music at 20, scene 90 at 41.
        scenario.end_clock += 1;
        if (scenario.end_clock > 40) {
            gl.func_state = 90;
            ss_started = 0;
        } else if (scenario.end_clock == 20) {
            story_end_music();
        }
    }
    draw_story();
}

// Needs no set-up of its own, since the viewer has already called episode_start. At 40 the text is
// missing from that frame's drawing; the next frame sets text_mode to 1 again, so the clock
// reaches 41 and scene 90 follows.
void episode_replay() {
    text_mode = 1;
    text_main();
    if (scenario.end == 1 && text_mode == 1) {
        scenario.end_clock += 1;
        if (scenario.end_clock == 40) text_mode = 0;
        if (scenario.end_clock > 40) gl.func_state = 90;
        if (scenario.end_clock == 20) story_end_music();
    }
    draw_story();
}
