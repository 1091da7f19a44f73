// The free-time lobby. The entry set-up recomputes the schedule each time the
// scene is entered or returned to; upgrades, visits and presents then run
// from the action list of the place under the cursor.
#include "menu/free_time.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "action/effects.h"
#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/episode_start.h"
#include "menu/ft_schedule.h"
#include "menu/mission_bonus.h"
#include "menu/mode_menu.h"
#include "menu/presents.h"
#include "menu/records.h"
#include "menu/shop_menu.h"
#include "menu/sortie.h"
#include "online/http_request.h"
#include "online/lobby_calls.h"
#include "online/records.h"
#include "online/version_check.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

// The position is both where the walking figure stands and the centre of the mouse target. place
// is the number that selects actions, pictures and characters.
struct MapPoint {
    int x, y;
    int place;
};
// Indexed by cursor, and the cursor order differs from the place numbers: cursor 4 is place 8 and
// cursor 8 is place 2. Convert with lobby_place_number before using a table ordered by place.
constexpr MapPoint MAP_POINTS[LOBBY_PLACES] = {
    {144, 100, 1}, {215, 115, 6}, {165, 148, 3}, {238, 155, 7}, {248, 233, 8},
    {172, 332, 9}, {204, 332, 4}, {244, 327, 5}, {335, 327, 2},
};

// Navigation by cursor: the directions each cursor tests, in order; the first
// pressed moves it (dir -1 ends the list).
enum { GO_RIGHT, GO_LEFT, GO_UP, GO_DOWN };
struct Move {
    int dir, to;
};
// The links are not symmetric: cursors 2 and 3 both lead down to 4, but up from 4 leads to 3. When
// two directions are pressed on one frame, the one listed first wins.
constexpr Move NAV[LOBBY_PLACES][3] = {
    {{GO_RIGHT, 1}, {GO_DOWN, 2}, {-1, 0}},
    {{GO_LEFT, 0}, {GO_DOWN, 3}, {-1, 0}},
    {{GO_UP, 0}, {GO_RIGHT, 3}, {GO_DOWN, 4}},
    {{GO_UP, 1}, {GO_LEFT, 2}, {GO_DOWN, 4}},
    {{GO_UP, 3}, {GO_DOWN, 7}, {-1, 0}},
    {{GO_RIGHT, 6}, {GO_UP, 4}, {-1, 0}},
    {{GO_LEFT, 5}, {GO_RIGHT, 7}, {GO_UP, 4}},
    {{GO_RIGHT, 8}, {GO_LEFT, 6}, {GO_UP, 4}},
    {{GO_UP, 4}, {GO_LEFT, 7}, {-1, 0}},
};

constexpr int URL_FILLER = 300;
// -1 until the first frame has ended, which keeps free_time from playing the cursor sound when the
// lobby first appears.
int place_prev = -1;
int item_prev = -1;

bool pressed(int index) { return CheckStatePad(index) == 1; }
bool has_account() { return progress.online_id[0] != '\0' && progress.online_pass[0] != '\0'; }

// Places 1 to 5 belong to the characters with the same numbers. The other places give 0, so a
// caller should know from the action that a character is meant.
int place_chara() {
    const int place = lobby_place_number(lobby_place);
    return place >= 1 && place <= 5 ? place : 0;
}

// The string goes in as an argument of "%s", so a percent sign in it, for example in an online ID,
// is drawn and not read as a format.
void text(int x, int y, int colour, int font, const char* s) {
    draw_text_format_font(x, y, color_table[colour], font_handle[font], "%s", s);
}

// Status level, cap and shown value of an upgrade action.
struct Upgrade {
    // Index into progress.status. It is -1 when the action is no upgrade, so callers test
    // is_upgrade before they use it.
    int status;
    int cap;
    int shown_add;
    const char* at_cap;
};
// The caps of shot, blade, defence and HP grow with rank, luck's does not: at rank 3 shot stops at
// level 115, HP at 315 and luck at 40.
Upgrade upgrade_of(int action) {
    const int rank = progress.rank;
    switch (action) {
    case ACT_UPGRADE_SHOT: return {0, rank * 5 + 100, 100, "ショット威力は上限に達しています"};
    case ACT_UPGRADE_BLADE: return {1, rank * 5 + 100, 100, "ブレイド威力は上限に達しています"};
    case ACT_UPGRADE_LUCK: return {5, 40, 0, "運は上限に達しています"};
    case ACT_UPGRADE_DEFENCE: return {4, rank * 5 + 100, 100, "防御は上限に達しています"};
    case ACT_UPGRADE_HP: return {2, rank * 5 + 300, 500, "HPは上限に達しています"};
    }
    return {-1, 0, 0, nullptr};
}
// A range test, so the upgrade actions have to stay next to each other in the enum, with shot
// first, HP last and nothing else between them.
bool is_upgrade(int action) { return action >= ACT_UPGRADE_SHOT && action <= ACT_UPGRADE_HP; }
// The halving drops the remainder, so the price rises by one point every second level: level 0
// costs 5, level 7 costs 8 and level 100 costs 55.
int price_of(int level) { return level / 2 + 5; }

// Frees the old handle before it is replaced. The lobby loads its pictures again on each entry,
// and without this every return would leave a set behind.
void load_picture(int& h, const char* path) {
    delete_graphic(h);
    h = load_graphic(path);
}

void load_lobby_pictures() {
    static const char* const ONLINE[3] = {"regi_online", "event_charange", "mypage"};
    char path[96];
    for (int i = 0; i < 3; ++i) {
        std::snprintf(path, sizeof path, "etc/data/img/back/menu/ft/%s.png", ONLINE[i]);
        load_picture(lobby_online_graph[i], path);
    }
    // Ordered by place number, not by cursor; draw_windows reads the result with place - 1.
    static const int PLACE_PICTURE[LOBBY_PLACES] = {11, 12, 13, 14, 15, 16, 24, 25, 26};
    for (int i = 0; i < LOBBY_PLACES; ++i) {
        std::snprintf(path, sizeof path, "etc/data/img/back/back%d.jpg", PLACE_PICTURE[i]);
        load_picture(lobby_place_graph[i], path);
    }
    load_picture(lobby_luck_graph, "etc/data/img/back/menu/ft/luck.png");
    for (int i = 0; i < LOBBY_HP_FRAMES; ++i) {
        std::snprintf(path, sizeof path, "etc/data/img/back/menu/ft/hp_ani%d.png", i);
        load_picture(lobby_hp_graph[i], path);
    }
}

// Runs whenever free_time finds lobby_ready at 0, so code that changes scene clears that flag to
// have the schedule and pictures rebuilt on return. ft_closed is zeroed before the schedule runs,
// so closings from the last entry do not carry over.
void entry_setup() {
    for (Effect& e : effect) clear_effect(e);
    for (Emitter& e : emitter) clear_emitter(e);
    std::memset(ft_closed, 0, sizeof ft_closed);
    free_time_schedule();
    load_lobby_pictures();
    lobby_ready = 1;
}

// True during a level-up display or while the bond gauge runs. The cursors stand still for that
// time.
bool animating() { return lobby_upgrade != 0 || lobby_gauge != 0; }

void navigate() {
    // The order has to match the GO_ constants, which index this array.
    const int keys[4] = {key_config.right, key_config.left, key_config.up, key_config.down};
    for (const Move& m : NAV[lobby_place]) {
        if (m.dir >= 0 && pressed(keys[m.dir])) {
            lobby_place = m.to;
            break;
        }
    }
    // The mouse is read after the keys, so a pointer resting on a place overrides a key move made
    // on the same frame. The target is a circle of radius 20 with its edge excluded: an offset of
    // (12, 15) gives 369, below 400, and selects.
    if (config.mouse_mode != 0) return;
    for (int i = 0; i < LOBBY_PLACES; ++i) {
        const int dx = mouse.x - MAP_POINTS[i].x, dy = mouse.y - MAP_POINTS[i].y;
        if (dx * dx + dy * dy < 20 * 20) {
            lobby_place = i;
            cursor_hover = 1;
            break;
        }
    }
}

void draw_action_labels() {
    for (int i = 0; i < 3; ++i) {
        const int action = lobby_action(lobby_place, i);
        int h = -1;
        switch (action) {
        case ACT_UPGRADE_DEFENCE: h = menu_scene_graph[15]; break;
        case ACT_UPGRADE_HP: h = menu_scene_graph[16]; break;
        case ACT_REGISTER: h = lobby_online_graph[0]; break;
        case ACT_EVENT: h = lobby_online_graph[1]; break;
        case ACT_MY_PAGE: h = lobby_online_graph[2]; break;
        case ACT_EPISODE: h = menu_scene_graph[12]; break;
        case ACT_PRESENT: h = menu_scene_graph[13]; break;
        case ACT_SHOP: h = menu_scene_graph[14]; break;
        case ACT_NONE: break;
        // Shot, blade and luck share one label picture; defence and HP have their own.
        default: h = menu_scene_graph[11]; break;   // the other upgrades
        }
        if (action != ACT_NONE) draw_graphic(392, 70 + 24 * i, h, 1);
    }
}

void draw_windows() {
    // Fades the screen in by 15 a frame, from 0 to 255 in 17 frames. It also runs while the lobby
    // is being left, where free_time subtracts twice as much.
    if (menu_alpha < 255) menu_alpha += 15;
    if (menu_alpha > 255) menu_alpha = 255;
    // The map first, black and then itself, so the windows stand over it.
    const int map_alpha = menu_alpha > 199 ? 200 : menu_alpha;
    set_blend_mode(1, map_alpha);
    // Brightness 0 turns the map into a black silhouette. It has to go back to 255 before the next
    // draw, or everything after it would be black too.
    set_draw_brightness(0, 0, 0);
    draw_graphic_rotated(241, 210, 1.0, 0.0, map_graph, 1, 0);
    set_draw_brightness(255, 255, 255);
    draw_graphic_rotated(241, 210, 1.0, 0.0, map_graph, 1, 0);
    set_blend_mode(1, menu_alpha);
    // The event screen draws its own panel over this area and the shop does without the lower
    // window, so each leaves out one of the two.
    if (lobby_screen != 4) draw_graphic(368, 38, menu_window_graph[0], 1);
    const int place = lobby_place_number(lobby_place);
    if (lobby_screen != 2) {
        draw_graphic(368, 144, menu_window_graph[1], 1);
        set_draw_filter_mode(1);
        draw_graphic_quad(376, 150, 616, 150, 616, 330, 376, 330, lobby_place_graph[place - 1], 0);
        set_draw_filter_mode(0);
    }
    draw_graphic(372, 44, menu_scene_graph[place], 1);
    draw_action_labels();
    const MapPoint& p = MAP_POINTS[lobby_place];
    draw_graphic_rotated(p.x, p.y - 20, 1.0, 0.0, ft_walk_graph[(gl.frame / 8) % FT_WALK_CELLS], 1, 0);
    set_blend_mode(0, 0);
}

// The action under the bar, or ACT_NONE outside the action list. The help text, cursor bar and
// status panel depend on it, so they react as soon as a sub-screen opens.
int highlighted() { return lobby_screen == 1 ? lobby_action(lobby_place, lobby_item) : ACT_NONE; }

void slide_and_cursor_bar() {
    // The status panel slides in by 16 pixels a frame and is fully out at 160 after ten frames. It
    // slides back during a level-up, which clears the space for the animation.
    if (is_upgrade(highlighted()) && lobby_upgrade == 0) {
        lobby_bar_shift = lobby_bar_shift + 16 > 160 ? 160 : lobby_bar_shift + 16;
    } else {
        lobby_bar_shift = lobby_bar_shift - 16 < 0 ? 0 : lobby_bar_shift - 16;
    }
    if (lobby_screen != 1) return;
    // The bar blinks for two frames in every 40, but stays steady while an animation runs.
    const bool dim = !animating() && gl.frame % 40 >= 38;
    set_blend_mode(1, dim ? 50 : 100);
    draw_box(368, 70 + 24 * lobby_item, 628, 92 + 24 * lobby_item, make_color(120, 160, 255), 1);
    set_blend_mode(0, 0);
}

void draw_time_line(int c) {
    const int stage = ft_episode_time[c][0], route = ft_episode_time[c][1];
    // Routes 1 and 2 belong to year 1 and later ones to year 2, counted again from 1: route 4 is
    // shown as year 2, number 2. Stage 0 is printed as x.
    const int year = route <= 2 ? 1 : 2;
    const int within = route >= 3 ? route - 2 : route;
    if (stage == 0) {
        draw_text_format_font(20, 450, color_table[0], font_handle[0], "TIME：(x, %d, %d)の出来事", year, within);
    } else {
        draw_text_format_font(20, 450, color_table[0], font_handle[0], "TIME：(%d,%d,%d)の出来事", stage, year,
                              within);
    }
}

constexpr const char* TIME_NOTICE = "現在TIMEのシナリオ状況により不可（TIME変更により状況変化する場合あり）";

void help_line() {
    const int action = highlighted();
    const int c = place_chara();
    if (is_upgrade(action)) {
        const Upgrade u = upgrade_of(action);
        const int level = progress.status[u.status];
        if (level >= u.cap) text(20, 420, 0, 1, u.at_cap);
        else draw_text_format_font(20, 420, color_table[0], font_handle[1], "Need Active Point %d", price_of(level));
    } else if (action == ACT_EPISODE) {
        // The same test as in visit, so the price appears just when the visit is open. The extra
        // line about the time is for characters marked in ft_closed.
        if (progress.ft_open[c] == 1) {
            draw_text_format_font(20, 420, color_table[0], font_handle[1], "Need Active Point %d", ft_episode_cost[c]);
            draw_time_line(c);
        } else {
            text(20, 420, 0, 1, "今は行かないでおこう");
            if (ft_closed[c]) text(20, 450, 0, 0, TIME_NOTICE);
        }
    } else if (action == ACT_PRESENT) {
        text(20, 420, 0, 1, "プレゼントをあげることができる");
        // Presents need a bond of at least 24; input_actions makes the same test, and the two have
        // to change together.
        if (progress.bond[c] <= 23) text(20, 450, 0, 0, "もう少し親密になってからにしよう");
        else if (ft_closed[c]) text(20, 450, 0, 0, TIME_NOTICE);
    } else if (action == ACT_SHOP) {
        text(20, 420, 0, 1, "マテリアルポイントで買い物ができる");
    } else if (action == ACT_EVENT) {
        text(20, 420, 3, 1, "インターネットに接続しイベントステージに挑戦する");
        text(20, 450, 0, 0, "※ゲーム起動中にイベントが変更された場合、ゲームを再起動してください");
    } else if (action == ACT_MY_PAGE) {
        text(20, 420, 3, 1, "ブラウザを起動して、QRVOnLineのマイページにアクセスします");
        // A pad count, so the line changes once right has been held for 60 frames and changes back
        // when the key is released.
        const int right = CheckStatePad(key_config.right);
        if (right < 60) {
            text(20, 450, 0, 0, "→長押しでID/PASS表示");
        } else {
            // Shown on the player's explicit request; never logged.
            draw_text_format_font(20, 450, color_table[0], font_handle[0], "%s/%s", progress.online_id,
                                  progress.online_pass);
        }
    }
}

// Maps 0..100 onto a bar 196 pixels wide: 0 ends at 396, 50 at 494 and 100 at 592.
int bar_end(int value) { return 396 + static_cast<int>(value / 100.0 * 196); }

// One step of a shown value toward the real one; gives the step's direction.
int step_toward(int32_t& shown, int real, bool down_too) {
    // The comma moves the shown value first and then returns the direction: shown 40 with real 43
    // becomes 41 and gives 1. Without down_too a shown value above the real one stays where it is
    // and gives 0.
    if (shown < real) return ++shown, 1;
    if (down_too && shown > real) return --shown, -1;
    return 0;
}

// Shows the real values at rest. While lobby_gauge runs, it shows the copies taken by start_gauge
// and moves them toward the values the episode or present left behind. lobby_gauge is the frame
// counter of that run, and 0 means idle.
void bond_and_affinity() {
    // Also while giving a present, and on the return from its scene.
    const int action = highlighted();
    if (action != ACT_EPISODE && action != ACT_PRESENT && lobby_screen != 3 && lobby_gauge == 0) return;
    const int c = place_chara();
    const int place = lobby_place_number(lobby_place);
    if (lobby_gauge > 0) {
        ++lobby_gauge;
        // One step every ten frames. Affinity can move both ways, the shown bond just upward.
        if (lobby_gauge % 10 == 0) {
            if (const int d = step_toward(lobby_shown_affinity, progress.affinity[c], true); d != 0) {
                lobby_affinity_dir = d;
                se_request[38] = 1;
            }
            if (const int d = step_toward(lobby_shown_bond, progress.bond[c], false); d != 0) {
                lobby_bond_dir = d;
                se_request[38] = 1;
            }
        }
        // The counter starts at 1 and passes 5 once, so the ending is judged a single time per
        // run, before the first step at 10.
        if (lobby_gauge == 5) judge_ending();
    }
    const bool running = lobby_gauge > 0;
    const int affinity = running ? lobby_shown_affinity : progress.affinity[c];
    const int bond = running ? lobby_shown_bond : progress.bond[c];
    draw_graphic(510, 150, ft_small_graph[c], 1);
    if (place == 3 || place == 5) draw_graphic(388, 261, ft_gauge_graph[0], 1);
    draw_graphic(391, 292, ft_gauge_graph[1], 1);
    if (place != 4) draw_box(396, 275, bar_end(affinity), 286, make_color(220, 100, 100), 1);
    draw_box(396, 306, bar_end(bond), 322, make_color(100, 220, 100), 1);
    if (running) {
        const int cell = (lobby_gauge / 10) % 2;
        if (lobby_affinity_dir != 0) {
            // The arrow stands at the end of the real value, so it marks the target while the bar
            // is still moving. Its two cells alternate every ten frames.
            draw_graphic(bar_end(progress.affinity[c]) + 4, 266, ft_arrow_graph[lobby_affinity_dir > 0 ? 0 : 1][cell], 1);
        }
        if (lobby_bond_dir != 0) {
            draw_graphic(bar_end(progress.bond[c]) + 4, 302, ft_arrow_graph[lobby_bond_dir > 0 ? 0 : 1][cell], 1);
        }
        // Bond is compared with >= because its shown value does not step down; with == a lowered
        // bond would hold the gauge until the time limit.
        const bool reached = lobby_shown_affinity == progress.affinity[c] && lobby_shown_bond >= progress.bond[c];
        // The gauge stays for more than 80 frames even when nothing changed, and stops after 300.
        // That leaves room for 30 steps; a larger difference jumps to the real value when the run
        // ends.
        if ((lobby_gauge > 80 && reached) || lobby_gauge > 300) {
            lobby_gauge = 0;
            lobby_affinity_dir = lobby_bond_dir = 0;
        }
    }
}

void status_panel() {
    // Repeated every frame, so a level bought in the last input reaches the player values before
    // the panel is drawn.
    apply_status();
    const int shift = lobby_bar_shift;
    set_blend_mode(1, 130);
    // At shift 0 the window starts at x 640; at 160 it stands at 480 and the figures are drawn
    // with offset 0.
    draw_graphic(640 - shift, 115, st_window_graph, 1);
    set_blend_mode(0, 0);
    draw_status_at(160 - shift);
    effect_main();
    for (int kind : {13, 14, 25, 6}) graph_effect(kind);
}

// Plays from count 0 to 100 for the action in lobby_upgrade. try_upgrade has already raised the
// level, so value is the new figure and value - 1 the old one.
void upgrade_animation() {
    if (lobby_upgrade == 0) return;
    const int n = lobby_upgrade_count;
    // Count 0 marks a new purchase. Effects of the previous one are cleared here, so quick
    // purchases do not pile up.
    if (n == 0) {
        for (Effect& e : effect) clear_effect(e);
    }
    const int32_t* st = progress.status;
    int value = 0;
    switch (lobby_upgrade) {
    case ACT_UPGRADE_SHOT:
        if (n % 10 == 0) {
            se_request[2] = 1;
            const int dx = random_int(60) - 30;
            const int dy = random_int(60) - 30;
            effect_hit_delay(496 + dx, 250 + dy);
        }
        value = st[0] + 100;
        break;
    case ACT_UPGRADE_BLADE:
        if (n % 25 == 0) {
            se_request[8] = 1;
            effect_blade_hit(496, 250);
        }
        value = st[1] + 100;
        break;
    case ACT_UPGRADE_LUCK:
        // The picture shrinks from double size at count 0 to normal size at count 100.
        draw_graphic_rotated(496, 220, 2.0 - n / 100.0, 0.0, lobby_luck_graph, 1, 0);
        value = st[5];
        break;
    case ACT_UPGRADE_DEFENCE:
        if (n % 6 == 0) effect_barrier(496, 230, 0.0, 30, 1.0);
        value = st[4] + 100;
        break;
    case ACT_UPGRADE_HP:
        draw_graphic_rotated(496, 220, 2.0, 0.0, lobby_hp_graph[(n / 4) % LOBBY_HP_FRAMES], 1, 0);
        value = st[2] + 500;
        break;
    default: print_debug_overlay("clear内不明なc"); break;
    }
    draw_gauge(value - 1, value);
    ++lobby_upgrade_count;
    if (lobby_upgrade_count == 50) se_request[48] = 1;
    if (lobby_upgrade_count > 100) lobby_upgrade = lobby_upgrade_count = 0;
}

// Has to run before the episode or present starts: the values copied here are the starting point
// from which the bars later move to the new ones.
void start_gauge(int c) {
    lobby_gauge = 1;
    lobby_shown_affinity = progress.affinity[c];
    lobby_shown_bond = progress.bond[c];
    lobby_affinity_dir = lobby_bond_dir = 0;
}

void try_upgrade(int action) {
    const int decide = CheckStatePad(key_config.shot);
    // Buys on the first frame of the press and again on each frame once the count has reached 30.
    // Between the two nothing happens, so a short press buys one level.
    if (decide != 1 && decide < 30) return;
    const Upgrade u = upgrade_of(action);
    int32_t& level = progress.status[u.status];
    const int price = price_of(level);
    // Cap and price are both tested before anything is written, so a refused purchase changes
    // nothing and active_point cannot fall below 0 here.
    if (level >= u.cap || progress.active_point < price) return;
    progress.active_point -= price;
    level += 1;
    lobby_upgrade = action;
    // Starts the animation over, also when the previous one is still playing.
    lobby_upgrade_count = 0;
}

void visit(int c) {
    if (progress.active_point < ft_episode_cost[c] || progress.ft_open[c] != 1) return;
    // Copies the gauge values before episode_enter, and then clears lobby_ready so that the lobby
    // is set up again on return.
    start_gauge(c);
    episode_enter(c);
    lobby_ready = 0;
    // The room goes in after load_simu, which frees the pictures the last script loaded.
    char path[64];
    std::snprintf(path, sizeof path, "etc/data/img/back/back%d.jpg", c + 10);
    delete_graphic(picture_graph[c + 10]);
    picture_graph[c + 10] = load_graphic(path);
}

// The service is asked until both events have arrived once; after that event_loaded stays 1 and
// the stored values are used. A failure returns with the flag still 0, so the next press tries
// again.
void fetch_event() {
    if (event_loaded == 0 && get_version()) {
        if (!get_event() || !get_daily_event()) return;
        // The numbers are stored as sent, with no range check. event_challenge checks them before
        // a run starts and before they index its tables.
        event_info.mode = event_text_value(event_texts[0]);
        event_info.category = event_text_value(event_texts[1]);
        event_info.stage = event_text_value(event_texts[2]);
        for (int i = 0; i < 4; ++i) event_info.equip[i] = event_text_value(event_texts[3 + i]);
        event_info.rule = event_text_value(event_texts[7]);
        // Empty text means any character. It has to be caught here because event_text_value gives
        // 0 for it, which is a real character.
        event_info.chara = event_texts[8][0] == '\0' ? -1 : event_text_value(event_texts[8]);
        daily_info.mode = event_text_value(daily_texts[0]);
        daily_info.category = event_text_value(daily_texts[1]);
        daily_info.stage = event_text_value(daily_texts[2]);
        daily_info.chara = event_text_value(daily_texts[3]);
        event_loaded = 1;
    }
    if (event_loaded == 1) {
        lobby_screen = 4;
        se_request[21] = 1;
    }
}

void open_my_page() {
    se_request[21] = 1;
    // Empty when no host is configured; the page is then not opened and a debug message says why.
    const std::string base = service_url("/zizeza/game/login_fg.php");
    if (base.empty()) {
        print_debug_overlay("オンラインサービスのホストが設定されていないため、マイページを開けません\n");
        return;
    }
    // The name only: the password never goes into an address.
    const std::string url = base + "?q=" + std::string(URL_FILLER, '_') + "&name=" + percent_encode(progress.online_id);
    open_url(url.c_str());
}

// account_input writes straight into progress, so the old pair is kept for two uses: the service
// gets it along with the request, and it is put back if the change is refused. The save happens
// after the service has accepted.
void change_account() {
    char old_id[ONLINE_ID_BYTES], old_pass[ONLINE_PASS_BYTES];
    std::memcpy(old_id, progress.online_id, sizeof old_id);
    std::memcpy(old_pass, progress.online_pass, sizeof old_pass);
    account_input(1);
    // Cancelling restores both buffers in full, so the comparison finds no difference and no
    // request is sent.
    const bool changed = std::memcmp(old_id, progress.online_id, sizeof old_id) != 0 ||
                         std::memcmp(old_pass, progress.online_pass, sizeof old_pass) != 0;
    if (changed) {
        if (register_change_account(old_id, old_pass)) {
            save_data();
        } else {
            std::memcpy(progress.online_id, old_id, sizeof old_id);
            std::memcpy(progress.online_pass, old_pass, sizeof old_pass);
        }
    }
    lobby_screen = 0;
    lobby_item = 0;
}

void register_online() {
    account_input(0);
    if (progress.online_id[0] == '\0' || progress.online_pass[0] == '\0') return;
    if (register_account()) {
        save_data();
    } else {
        std::memset(progress.online_id, 0, sizeof progress.online_id);
        std::memset(progress.online_pass, 0, sizeof progress.online_pass);
    }
}

void input_places() {
    const bool decide = pressed(key_config.shot);
    if (decide && lobby_action(lobby_place, 0) == ACT_REGISTER) {
        // Registration runs directly from the map; the other actions open the list first. A place
        // whose first action is ACT_NONE ignores the press.
        register_online();
    } else if (decide && lobby_action(lobby_place, 0) != ACT_NONE) {
        lobby_screen = 1;
        se_request[21] = 1;
    } else if (CheckStatePad(key_config.shot) == 0 && pressed(key_config.blade)) {
        se_request[22] = 1;
        lobby_ready = 0;
        // Starts the fade-out; free_time changes the scene once it has finished.
        lobby_leaving = 1;
    }
}

void input_actions() {
    const int action = highlighted();
    // Blade is not read in this branch, so the list cannot be closed until the level-up display
    // has ended.
    if (lobby_upgrade != 0) {
        // While a level-up shows, only a held decide goes on buying.
        if (is_upgrade(action)) try_upgrade(action);
        return;
    }
    if (CheckStatePad(key_config.shot) == 0 && pressed(key_config.blade)) {
        se_request[22] = 1;
        lobby_screen = 0;
        lobby_item = 0;
        return;
    }
    const int c = place_chara();
    const bool decide = pressed(key_config.shot);
    if (is_upgrade(action)) {
        try_upgrade(action);
    } else if (action == ACT_EPISODE && decide) {
        visit(c);
    } else if (action == ACT_PRESENT && decide) {
        // Wider than the test for a visit, which wants exactly 1: a character with a larger
        // ft_open value takes presents but no visit.
        if (progress.ft_open[c] >= 1 && progress.bond[c] > 23) {
            lobby_screen = 3;
            se_request[21] = 1;
        }
    } else if (action == ACT_SHOP && decide) {
        lobby_screen = 2;
        se_request[21] = 1;
    } else if (action == ACT_EVENT && decide) {
        fetch_event();
    } else if (action == ACT_MY_PAGE) {
        if (decide) open_my_page();
        // Tests for exactly 90, so one long press opens the change once and not on each further
        // frame.
        if (CheckStatePad(key_config.left) == 90) change_account();
    }
}

void input_presents() {
    int previous = -1;
    const int c = place_chara();
    int p = give_present(c, &previous);
    // give_present is called every frame and gives a value below 1 as long as there is nothing to
    // hand over.
    if (p < 1) return;
    const int place = lobby_place_number(lobby_place);
    if (place < 3 || place > 5) {
        print_debug_overlay("不明なメニューが選択されました\n");
        return;
    }
    // The same present 9 twice in a row for character 5 leads to scene 15 instead of the usual
    // one.
    if (c == 5 && p == 9 && previous == 9) p = 15;
    start_gauge(c);
    present_enter(c, p);
    lobby_ready = 0;
}

void input() {
    // While the gauge runs or the screen fades out no key is read and no sub-screen is run, so
    // none of them can change the lobby state in the meantime.
    if (lobby_gauge != 0 || lobby_leaving) return;
    switch (lobby_screen) {
    case 0:
        if (lobby_upgrade == 0) input_places();
        break;
    case 1: input_actions(); break;
    case 2: shop_menu(); break;
    case 3: input_presents(); break;
    case 4: event_challenge(); break;
    }
}

}  // namespace

// A cursor outside the map gives place 1, so the result can always index the tables ordered by
// place.
int lobby_place_number(int cursor) { return cursor >= 0 && cursor < LOBBY_PLACES ? MAP_POINTS[cursor].place : 1; }

int lobby_action(int cursor, int item) {
    // Indexed by place number, with row 0 unused. Entries left out are zero, so the table relies
    // on ACT_NONE being 0. The actions of a place stand without gaps, because the cursor in
    // free_time stops at the first ACT_NONE.
    static const int ACTIONS[LOBBY_PLACES + 1][3] = {
        {},
        {ACT_UPGRADE_SHOT, ACT_EPISODE},
        {ACT_EPISODE},
        {ACT_UPGRADE_BLADE, ACT_EPISODE, ACT_PRESENT},
        {ACT_EPISODE},
        {ACT_EPISODE, ACT_PRESENT},
        {ACT_UPGRADE_LUCK},
        {ACT_UPGRADE_DEFENCE, ACT_UPGRADE_HP},
        {ACT_EVENT, ACT_MY_PAGE},
        {ACT_SHOP},
    };
    if (item < 0 || item > 2) return ACT_NONE;
    const int place = lobby_place_number(cursor);
    // Place 5 offers nothing until mission_clear[4][0] is set.
    if (place == 5 && progress.mission_clear[4][0] == 0) return ACT_NONE;
    if (place == 8 && !has_account()) return item == 0 ? ACT_REGISTER : ACT_NONE;
    return ACTIONS[place][item];
}

// Reads leading blanks, one sign and the digits up to the first other character: "12abc" gives 12,
// and text without digits gives 0.
int32_t event_text_value(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f') ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // Held at one above INT32_MAX, so v cannot overflow on long input and a negative number
        // can still reach INT32_MIN. "99999999999" ends as 2147483647, with a minus sign as
        // -2147483648.
        if (v > static_cast<int64_t>(INT32_MAX) + 1) v = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}

void apply_status() {
    const int32_t* st = progress.status;
    player.shot_base = st[0] + 100;
    player.blade_base = st[1] + 100;
    player.bomb_base = st[3] + 100;
    player.hp_max = st[2] + 500;
    // Defence is a factor: level 50 gives 1.5.
    player.defense_base = st[4] / 100.0 + 1;
    player.evasion = st[5];
    // Counts in full tens: 27 gives 20.
    player.graze_stat = st[6] / 10 * 10;
}

// The two right arrows are first drawn faint and then solid as lobby_upgrade_count passes 25 and
// 50, so the arrows light up from the old value toward the new one.
void draw_gauge(int old_value, int new_value) {
    set_blend_mode(1, 120);
    draw_box(426, 320, 572, 323, color_table[4], 1);
    draw_graphic(484, 300, ft_arrow_graph[0][0], 1);
    draw_graphic(500, 300, ft_arrow_graph[0][0], 1);
    set_blend_mode(0, 0);
    draw_num_right(old_value, 468, 300, 15);
    draw_graphic(468, 300, ft_arrow_graph[0][0], 1);
    if (lobby_upgrade_count > 25) draw_graphic(484, 300, ft_arrow_graph[0][0], 1);
    if (lobby_upgrade_count > 50) draw_graphic(500, 300, ft_arrow_graph[0][0], 1);
    draw_num(new_value, 526, 300, 15);
}

void account_input(int mode) {
    draw_graphic_stretched(118, 70, 624, 336, menu_window_graph[1], 0);
    text(140, 84, 3, 0, mode == 0 ? "オンライン登録：" : "ID/PASS変更：");
    text(140, 110, 0, 0, "キーボード入力し、確定時にEnterキーを押してください。");
    text(140, 126, 5, 0, "（キャンセル時はEscキーを押してください）");
    text(140, 158, 0, 0, "ID（半角英数字12文字以内）");
    text(140, 194, 0, 0, "パスワード（半角英数字4～20文字）");
    if (mode == 0) {
        text(20, 420, 3, 0, "オンライン登録するとイベントに参加したり、vuvaを入手できるようになります。");
        text(20, 444, 3, 0, "※登録完了時に自動セーブされます。ID/PASSは後から変更できます。");
    } else {
        text(140, 246, 0, 0, "現在のID:");
        text(340, 246, 0, 0, progress.online_id);
        text(140, 262, 0, 0, "現在のパスワード：");
        const std::string stars(std::strlen(progress.online_pass), '*');
        text(340, 262, 0, 0, stars.c_str());
        text(140, 294, 3, 0, "※登録完了時に自動セーブされます。");
    }
    char old_id[ONLINE_ID_BYTES], old_pass[ONLINE_PASS_BYTES];
    std::memcpy(old_id, progress.online_id, sizeof old_id);
    std::memcpy(old_pass, progress.online_pass, sizeof old_pass);
    // The whole field is cleared, so no bytes of a longer old ID remain behind a shorter new one;
    // change_account compares the full buffers.
    std::memset(progress.online_id, 0, sizeof progress.online_id);
    bool confirmed = input_text_modal(156, 174, 12, progress.online_id, 1, 0) == 1;
    if (confirmed) {
        std::memset(progress.online_pass, 0, sizeof progress.online_pass);
        confirmed = input_text_modal(156, 210, 20, progress.online_pass, 1, 1) == 1;
    }
    // Cancelling either entry restores both fields, so a new ID is never left with the old
    // password.
    if (!confirmed) {
        std::memcpy(progress.online_id, old_id, sizeof old_id);
        std::memcpy(progress.online_pass, old_pass, sizeof old_pass);
    }
}

// Cursors move first, so the drawing shows the new position on the same frame. Input comes last:
// the shop, present and event screens run from it and draw over the finished lobby, and a change
// of lobby_screen takes effect on the next frame.
void free_time() {
    if (lobby_ready == 0) entry_setup();
    draw_menu_panel(3);
    if (lobby_screen == 0 && !animating() && !lobby_leaving) navigate();
    if (lobby_screen == 1 && !animating()) {
        if (pressed(key_config.up) && lobby_item > 0) --lobby_item;
        if (pressed(key_config.down) && lobby_item < 2 && lobby_action(lobby_place, lobby_item + 1) != ACT_NONE) {
            ++lobby_item;
        }
    }
    draw_windows();
    slide_and_cursor_bar();
    help_line();
    bond_and_affinity();
    status_panel();
    upgrade_animation();
    input();
    // Compares with the end of the last frame, so key and mouse moves both sound. Item changes
    // count just outside the map, which keeps the reset to item 0 on closing the list silent.
    if (lobby_place != place_prev || (lobby_screen != 0 && lobby_item != item_prev)) {
        if (place_prev != -1) se_request[49] = 1;
    }
    place_prev = lobby_place;
    item_prev = lobby_item;
    if (lobby_leaving == 1) {
        // draw_windows adds 15 back each frame, so after the first frame the net fall is 15. From
        // 255 the value drops below 0 on the 17th frame, and then the scene changes to 60.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            lobby_leaving = 0;
            lobby_ready = 0;
        }
    }
}
