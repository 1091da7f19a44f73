// The mission select: the route map, its cursor and the mission's conditions.
#include "menu/mission_select.h"

#include <algorithm>
#include <cmath>

#include "action/records.h"
#include "menu/menu_images.h"
#include "menu/mode_menu.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int MAP_X = 224, MAP_Y = 16;
constexpr int LAST_STAGE = 21;

bool route_ok(int r) { return r >= 0 && r < MISSION_ROUTES; }
bool stage_ok(int s) { return s >= 0 && s < MISSION_STAGES; }

// Out-of-range values count as not cleared, so callers can pass a neighbouring stage without
// testing it first.
bool cleared(int stage, int route) {
    return stage_ok(stage) && route_ok(route) && progress.mission_clear[stage][route] == 1;
}

// True on the first frame of a press, so the map cursor does not repeat while a direction is held.
bool pressed(int button) { return CheckStatePad(button) == 1; }

// Screen centre of a stage's node; stage 21 sits half a spacing left and 14 px lower.
void node_centre(const MapLayout& lay, int route, int stage, double* x, double* y) {
    // Zero-based position on the route: with an offset of 7, stage 8 is k = 0 and sits at the
    // route's x0.
    const int k = stage - route_table[route].offset - 1;
    *x = MAP_X + lay.x0[route] + k * lay.spacing;
    *y = MAP_Y + lay.y[route];
    if (stage == LAST_STAGE) {
        *x -= lay.spacing / 2.0;
        *y += 14;
    }
}

// Rows of layout 0 hold the first year only; its other rows are unused.
bool route_on_map(const MapLayout& lay, int route) { return route <= 2 || lay.x0[route] != 0; }

// The ends may come in either order; swapping them keeps the box from getting a negative size.
void hline(int x1, int x2, int y, unsigned colour) {
    if (x2 < x1) std::swap(x1, x2);
    draw_box(x1, y, x2 + 1, y + 1, colour, 1);
}
void vline(int x, int y1, int y2, unsigned colour) {
    if (y2 < y1) std::swap(y1, y2);
    draw_box(x, y1, x + 1, y2 + 1, colour, 1);
}

void draw_route_lines(const MapLayout& lay, const int32_t count[], int cursor_route) {
    const unsigned grey = make_color(150, 150, 150);
    const unsigned lit = static_cast<unsigned>(color_table[6]);
    const bool second_year = cursor_route >= 3;
    // Vertical link between a route's row and route 0's row, one spacing left of the route's first
    // node. The 17 matches the row offset of the horizontal lines, so the two meet.
    auto connector = [&](int r, unsigned colour) {
        const int x = MAP_X + lay.x0[r] - lay.spacing;
        vline(x, lay.y[r] + 17, lay.y[0] + 17, colour);
    };
    for (int r = 0; r < MISSION_ROUTES; ++r) {
        if (!route_on_map(lay, r)) continue;
        const unsigned colour = (r == 0 || r == cursor_route) ? lit : grey;
        const int row = lay.y[r] + 17;
        // Both limits are needed: count says how many nodes are open, nodes_max how many the row
        // can show.
        const int nodes = std::min(count[r], route_table[r].nodes_max);
        for (int k = 0; k < nodes; ++k) {
            const int stage = route_table[r].offset + k + 1;
            // A line belongs to the node at its right end, so the very first node of route 0 has
            // none.
            if (stage > LAST_STAGE || (r == 0 && k == 0)) continue;
            const int x = MAP_X + lay.x0[r] + k * lay.spacing;
            const int x_prev = x - lay.spacing;
            unsigned c = colour;
            // Route 0 is normally lit as the shared way in. With the cursor on a second-year
            // route, its last piece into stage 7 is not on the path and goes grey.
            if (r == 0 && stage == 7 && second_year) c = grey;
            if (stage == LAST_STAGE) {
                // An L from the node two stages back, down to the lowered last node.
                double nx, ny;
                node_centre(lay, r, stage, &nx, &ny);
                const int x_from = x - 2 * lay.spacing;
                vline(x_from, row, row + 14, c);
                hline(x_from, static_cast<int>(nx), row + 14, c);
                continue;
            }
            hline(x_prev, x, row, c);
            if (k == 0 && r != 0) connector(r, grey);
        }
    }
    // Drawn after the loop, because the grey connectors overlap near route 0's row and a later one
    // would cover the lit one.
    if (cursor_route != 0 && route_ok(cursor_route) && count[cursor_route] > 0 &&
        route_on_map(lay, cursor_route)) {
        connector(cursor_route, lit);
    }
}

void draw_node_icons(const MapLayout& lay, const int32_t count[]) {
    for (int r = 0; r < MISSION_ROUTES; ++r) {
        if (!route_on_map(lay, r)) continue;
        const int limit = route_table[r].nodes_max;
        for (int k = 0; k < limit; ++k) {
            const int stage = route_table[r].offset + k + 1;
            if (stage > LAST_STAGE) break;
            // -1 means that nothing is drawn. With offset 7 and count 3, stages 8 to 10 get the
            // cleared or open icon, and stage 11 gets the third icon if stage 10 is cleared. Route
            // 0 and stage 21 have no such preview.
            int icon = -1;
            if (k < count[r]) {
                icon = cleared(stage, r) ? stage_icon_graph[0] : stage_icon_graph[1];
            } else if (r != 0 && k == count[r] && count[r] > 0 && cleared(stage - 1, r) && stage != LAST_STAGE) {
                icon = stage_icon_graph[2];
            }
            if (icon == -1) continue;
            double x, y;
            node_centre(lay, r, stage, &x, &y);
            draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), lay.scale, 0.0, icon, 1, 0);
            // Marks 2 and 3 are the ones judge_ending sets for stage 11 of routes 1 and 2.
            const bool blink = stage == 11 && ((progress.ending_mark == 2 && r == 1) ||
                                               (progress.ending_mark == 3 && r == 2));
            if (blink) {
                // Swings between 1 and 251 over 72 frames. The icon is drawn a second time on top
                // of itself with this strength.
                const int strength = 126 + static_cast<int>(125 * std::sin(gl.frame * PI / 36));
                set_blend_mode(2, strength);
                draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), lay.scale, 0.0, icon, 1, 0);
                // Back to the menu's own blending, which the following icons rely on during a
                // fade.
                set_blend_mode(1, menu_alpha);
            }
        }
    }
}

// A ring at a node: the cursor (cell 0) or the saved position (cell 3).
void draw_ring(const MapLayout& lay, int route, int stage, int cell, int lift) {
    if (!route_ok(route) || stage < 1 || stage > LAST_STAGE) return;
    const int k = stage - route_table[route].offset - 1;
    double x = MAP_X + lay.x0[route] + k * lay.spacing;
    double y = MAP_Y + lay.y[route] - lift;
    if (stage == LAST_STAGE) {
        x -= 9;
        y += 14;
    }
    // One full turn in 120 frames; frame 30 of the cycle gives a quarter turn.
    const double angle = (gl.frame % 120) * 2 * PI / 120;
    // Below 255 the menu is still fading, and the ring keeps the fade's blending so that it
    // appears together with the map.
    if (menu_alpha >= 255) set_blend_mode(2, 255);
    draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), 1.0, angle, bullet_graph[4][cell], 1, 0);
    draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), 0.5, angle, bullet_graph[4][cell], 1, 0);
    set_blend_mode(1, menu_alpha);
}

// Clamps (stage, route) to the route's reachable stages; a route without nodes
// puts it on the first mission.
void clamp_to_route(int32_t* stage, int32_t* route, const int32_t count[]) {
    if (!route_ok(*route)) {
        *route = 0;
        *stage = 1;
    }
    if (count[*route] == 0) {
        *stage = 1;
        *route = 0;
        // Must return here: with a count of 0 the upper limit would be below the lower one, which
        // std::clamp does not allow.
        return;
    }
    // With offset 7 and count 3 the stage ends up in 8 to 10.
    const int last = last_reachable(*route, count);
    *stage = std::clamp<int32_t>(*stage, route_table[*route].offset + 1, last);
}

// Moves the cursor to `route`, the stage clamped into its reachable stages.
void move_to_route(int route, const int32_t count[]) {
    // The route must have at least one node, because the clamp needs a non-empty range. Callers
    // test count or use first_route_with_nodes before coming here.
    MissionSelectState& st = mission_select_state;
    st.route = route;
    st.stage = std::clamp<int32_t>(st.stage, route_table[route].offset + 1, last_reachable(route, count));
}

int first_route_with_nodes(int from, int to, const int32_t count[]) {
    // The search direction follows from the arguments, and `to` itself is included. From 4 to 3 it
    // looks at 4, then 3; -1 means that none of them has a node.
    const int step = from <= to ? 1 : -1;
    for (int r = from; r != to + step; r += step) {
        if (count[r] > 0) return r;
    }
    return -1;
}

// Forward on routes 1..7: within the reachable stages and the route's node limit.
void step_right(const int32_t count[]) {
    MissionSelectState& st = mission_select_state;
    if (!route_ok(st.route)) return;
    const int next = st.stage + 1;
    const int k = next - route_table[st.route].offset - 1;
    // Stops at whichever limit comes first: the open stages, the nodes the row can show, or the
    // last stage of the map.
    if (next <= last_reachable(st.route, count) && k < route_table[st.route].nodes_max && next <= LAST_STAGE) {
        st.stage = next;
    }
}

void cursor_keys(int layout, const int32_t count[]) {
    MissionSelectState& st = mission_select_state;
    const int left = key_config.left, right = key_config.right, up = key_config.up, down = key_config.down;
    // The map falls into three areas with their own moves: route 0, the first-year routes 1 and 2,
    // and the second-year routes 3 to 7. One area is handled per frame, chosen by the route the
    // cursor starts on.
    if (st.route == 0) {
        if (pressed(left)) {
            if (st.stage > 1) st.stage -= 1;
        } else if (pressed(right)) {
            if (st.stage + 1 <= count[0]) {
                st.stage += 1;
                // Stage 8 belongs to a branch, not to route 0, so walking right past stage 7
                // changes route. Route 2 is preferred when it has nodes.
                if (st.stage == 8) st.route = count[2] > 0 ? 2 : 1;
            }
        }
        // Stage 7 is the fork. Up leads to route 1; down leads to route 2 in layout 0, while the
        // other layouts use down for the second-year rows below.
        if (st.route == 0 && st.stage == 7) {
            if (pressed(up)) {
                if (count[1] > 0) {
                    st.stage = 8;
                    st.route = 1;
                }
            } else if (pressed(down) && count[2] > 0 && layout == 0) {
                st.stage = 8;
                st.route = 2;
            }
        }
        if (st.route == 0 && layout != 0 && st.stage <= 7 && pressed(down)) {
            const int r = first_route_with_nodes(3, 7, count);
            if (r >= 0) {
                st.route = r;
                // Starts from the column of stage 7; move_to_route then raises it if the route
                // found begins later.
                st.stage = 7;
                move_to_route(r, count);
            }
        }
        return;
    }
    if (st.route == 1 || st.route == 2) {
        if (pressed(left)) {
            st.stage -= 1;
            // Left of stage 8 the branch joins route 0 again, at the fork.
            if (st.stage < 8) {
                st.stage = 7;
                st.route = 0;
            }
        } else if (pressed(right)) {
            step_right(count);
        } else if (st.route == 1) {
            if (pressed(down) && count[2] > 0) move_to_route(2, count);
        } else if (pressed(up)) {
            if (count[1] > 0) move_to_route(1, count);
        } else if (pressed(down)) {
            // Down from route 2 enters the nearest second-year route that has nodes, keeping the
            // stage where that route allows it.
            const int r = first_route_with_nodes(3, 7, count);
            if (r >= 0) move_to_route(r, count);
        }
        return;
    }
    // Routes 3..7.
    const int floor_stage = st.route == 7 ? 9 : 7;
    if (pressed(left)) {
        if (st.stage > floor_stage) st.stage -= 1;
    } else if (pressed(right)) {
        step_right(count);
    }
    // In this column, up skips routes 1 and 2, which start at stage 8, and ends on route 0 when no
    // second-year route above has nodes. The stage stays 7 and mission_menu clamps the result
    // afterwards.
    if (st.stage == 7) {
        if (pressed(up)) {
            int r = st.route == 3 ? 0 : first_route_with_nodes(st.route - 1, 3, count);
            if (r < 0) r = 0;
            st.route = r;
        } else if (pressed(down) && st.route < 7) {
            const int r = first_route_with_nodes(st.route + 1, 7, count);
            if (r >= 0) move_to_route(r, count);
        }
    } else if (pressed(up)) {
        // From later stages the search does go on to routes 2 and 1. The stage is then lowered to
        // the last one open there, for example from 15 to 11.
        const int r = first_route_with_nodes(st.route - 1, 1, count);
        if (r >= 0) move_to_route(r, count);
    } else if (pressed(down) && st.route < 7) {
        const int r = first_route_with_nodes(st.route + 1, 7, count);
        if (r >= 0) move_to_route(r, count);
    }
}

void cursor_mouse(const MapLayout& lay, const int32_t count[]) {
    if (config.mouse_mode != 0) return;
    MissionSelectState& st = mission_select_state;
    for (int r = 0; r < MISSION_ROUTES; ++r) {
        if (!route_on_map(lay, r)) continue;
        const int nodes = std::min(count[r], route_table[r].nodes_max);
        for (int k = 0; k < nodes; ++k) {
            const int stage = route_table[r].offset + k + 1;
            if (stage > LAST_STAGE) break;
            double x, y;
            node_centre(lay, r, stage, &x, &y);
            // A cleared node reacts within half the radius of an open one, both scaled with the
            // layout. Squared distances are compared, which saves the square root. Where circles
            // overlap, the node looked at last wins.
            const double reach = (cleared(stage, r) ? 12 : 24) * lay.scale;
            const double dx = mouse.x - x, dy = mouse.y - y;
            if (dx * dx + dy * dy <= reach * reach) {
                st.stage = stage;
                st.route = r;
                cursor_hover = 1;
            }
        }
    }
}

const char* title_of(int stage, int route) {
    // The range test comes first because both title tables are indexed directly. Once
    // stage20_clear is 1, the second table takes precedence, and missions without an entry there
    // keep their normal title.
    if (!stage_ok(stage) || !route_ok(route)) return "タイトル";
    if (progress.stage20_clear == 1 && mission_title_ex[stage][route] != nullptr) return mission_title_ex[stage][route];
    return mission_title[stage][route] != nullptr ? mission_title[stage][route] : "タイトル";
}

// The resolved mission: the alias of (stage, route), or the mission itself.
void resolve(int stage, int route, int* rs, int* rr) {
    *rs = stage;
    *rr = route;
    // An alias stage of 0 means that the mission has no alias and stands for itself.
    if (stage_ok(stage) && route_ok(route) && bonus_alias[stage][route][0] != 0) {
        *rs = bonus_alias[stage][route][0];
        *rr = bonus_alias[stage][route][1];
    }
}

void draw_title_and_stamp() {
    const MissionSelectState& st = mission_select_state;
    // Second-year routes are numbered from 1 again: stage 9 of route 4 is shown as (9,2,2). Stage
    // 21 is shown as (20,3,n), so route 4 gives (20,3,2).
    const int year = st.route <= 2 ? 1 : 2;
    const int shown = st.route <= 2 ? st.route : st.route - 2;
    const char* title = title_of(st.stage, st.route);
    if (st.stage == LAST_STAGE) {
        draw_text_format_font(236, 200, color_table[0], font_handle[0], "(20,3,%d)%s", shown, title);
    } else {
        draw_text_format_font(236, 200, color_table[0], font_handle[0], "(%d,%d,%d)%s", st.stage, year, shown, title);
    }
    if (cleared(st.stage, st.route)) {
        // Stage 11 can be cleared without the route's story flag being set; the stamp is then
        // drawn faintly until the flag is there.
        const bool dim = st.stage == 11 && ((st.route == 1 && progress.story_flag[13] == 0) ||
                                            (st.route == 2 && progress.story_flag[14] == 0));
        if (dim) set_blend_mode(1, 100);
        draw_graphic(520, 200, clear_graph, 1);
        set_blend_mode(1, menu_alpha);
        return;
    }
    if (!stage_ok(st.stage) || !route_ok(st.route)) return;
    const uint8_t* alias = bonus_alias[st.stage][st.route];
    if (alias[0] == 0 || alias[0] >= 19) return;
    // Missions with the same alias pair resolve to the same one. If one of them is cleared, this
    // uncleared mission gets the skip picture. The return after the first match keeps it from
    // being drawn twice.
    for (int s = 1; s < MISSION_STAGES; ++s) {
        for (int r = 0; r < MISSION_ROUTES; ++r) {
            if (bonus_alias[s][r][0] == alias[0] && bonus_alias[s][r][1] == alias[1] && cleared(s, r)) {
                draw_graphic(520, 200, canskip_graph, 1);
                return;
            }
        }
    }
}

// What a hidden condition (kind 19) says once it was achieved; nullptr = nothing.
const char* hidden_text(int stage, int route, bool achieved) {
    // Stage 11 of the first year shows its text even before it is achieved; the other hidden
    // conditions stay at question marks until then.
    if (route < 3) {
        if (stage == 11) return "アオ生存ルートクリア";
        if (!achieved) return "？？？";
        if (stage == 9) return "クリア済みでもう一度クリア";
        if (stage == 10) return "一回目のボス戦で削りきる";
        return nullptr;
    }
    if (!achieved) return "？？？";
    const bool listed = (stage == 9 && route == 4) || (stage == 10 && (route == 3 || route == 5)) || stage == 13 ||
                        (stage == 14 && route == 3) || (stage == 15 && route == 5) || stage == 16 ||
                        (stage == 20 && route == 5);
    return listed ? "ボス戦で削りきる" : nullptr;
}

void draw_conditions() {
    int stage, route;
    // Conditions and records are both read at the resolved mission, so missions sharing an alias
    // also show the same achievements.
    resolve(mission_select_state.stage, mission_select_state.route, &stage, &route);
    draw_graphic(224, 232, ex_win_graph, 1);
    for (int s = 0; s < BONUS_SLOTS; ++s) {
        const int y = 240 + 24 * s;
        int kind = 0;
        bool achieved = false;
        if (stage_ok(stage) && route_ok(route)) {
            kind = bonus_table[stage][route][s];
            achieved = progress.mission_record[stage][route][s] == 1;
        }
        // A kind past the end of the table falls back to text 0. Kind 19 is replaced below, as its
        // text depends on the mission and on whether it was achieved.
        const char* text = kind < BONUS_KINDS ? bonus_text[kind] : bonus_text[0];
        if (kind == 19) text = hidden_text(stage, route, achieved);
        if (achieved) draw_graphic_rotated(256, y + 9, 0.8, 0.0, bullet_graph[4][4], 1, 0);
        if (text != nullptr) draw_text_format_font(312, y, color_table[0], font_handle[0], "%s", text);
    }
}

// Decide: the sortie preparation when partners may come along, else the stage set-up.
void decide() {
    MissionSelectState& st = mission_select_state;
    gl.mode = 0;
    uint8_t list[SORTIE_LIST] = {};
    // Also sets progress.sortie_chara unless it returns 1. The local list is just a place to write
    // to; what matters below is the result: 0 no partner, 1 a choice, 2 a fixed partner.
    const int result = sortie_list(list, st.stage, st.route);
    bool partner = false;
    for (int id = 1; id <= 8; ++id) partner = partner || progress.chara_open[id] == 1;
    const bool is_cleared = cleared(st.stage, st.route);
    if (st.stage == 11 && (st.route == 1 || st.route == 2) && is_cleared &&
        progress.story_flag[st.route == 1 ? 13 : 14] == 0) {
        stop_bgm();
        progress.sortie_chara = 0;
    }
    // These missions go straight to the stage set-up, whatever sortie_list answered.
    if ((st.stage == 17 && st.route == 5) || (st.stage == 19 && st.route >= 3 && st.route <= 5)) {
        stop_bgm();
        gl.func_state = 99;
    } else if (result == 1 || (is_cleared && partner)) {
        // Scene 77 is entered with a copy of the current screen in capture_graphic. The old handle
        // is deleted first, since create_graphic's result overwrites it.
        delete_graphic(capture_graphic);
        capture_graphic = create_graphic(SCREEN_W, SCREEN_H);
        capture_screen_to_graphic(0, 0, SCREEN_W, SCREEN_H, capture_graphic);
        gl.func_state = 77;
    } else {
        stop_bgm();
        // Result 2 has just put the fixed partner into sortie_chara, so it must not be reset here.
        // A cleared mission also gets here when no partner is open.
        if (result == 0) progress.sortie_chara = 0;
        gl.func_state = 99;
    }
    progress.mission_stage = st.stage;
    progress.mission_route = st.route;
    gl.stage = st.stage;
    gl.route = st.route;
    se_request[21] = 1;
    // Picks out the closing missions of both years. mission_menu resets sp_flag at its start, so
    // the value set here applies to the mission being started.
    const bool first_year_end = (st.stage == 10 || st.stage == 11) && (st.route == 1 || st.route == 2);
    const bool second_year_end = st.route >= 3 && st.route <= 5 && st.stage >= 19;
    gl.sp_flag = (first_year_end || (st.stage == 17 && st.route == 5) || second_year_end) ? 1 : 0;
}

}  // namespace

void judge_route_open(int32_t flags[ROUTE_FLAGS]) {
    for (int i = 0; i < ROUTE_FLAGS; ++i) flags[i] = 0;
    const int a3 = progress.affinity[3], a5 = progress.affinity[5];
    const bool f13 = progress.story_flag[13] == 1, f14 = progress.story_flag[14] == 1;
    const bool second = progress.mission_clear[19][3] == 1 || progress.mission_clear[19][4] == 1 ||
                        progress.mission_clear[19][5] == 1 || f13 || f14;
    if (second) {
        // At most one second-year flag is raised, tried in the order 4, 5, 3. Affinities of 70 and
        // 50 differ by exactly 20 and fit neither of the first two rules, so flag 3 follows if
        // story_flag[13] is set.
        if (progress.bond[1] > 50 && a3 > 45 && a5 > 45 && std::abs(a3 - a5) < 20) {
            flags[4] = 1;
        } else if (f14 && a3 > 60 && progress.bond[5] >= 30 && a3 - a5 > 20) {
            flags[5] = 1;
        } else if (f13) {
            flags[3] = 1;
        }
    }
    if (progress.mission_clear[7][0] == 1) {
        // With both story flags set no first-year route is left to open. Otherwise exactly one is
        // raised: values 45 and 40 open route 2, while 40 and 30 open route 1 because the first
        // must exceed 40.
        if (f13 && f14) return;
        if (f14) {
            flags[1] = 1;
        } else if (a3 > 40 && a3 > a5) {
            flags[2] = 1;
        } else {
            flags[1] = 1;
        }
    }
}

// No rule beyond the gate itself: stage 21 of a second-year route opens on that
// route's choice alone.
bool final_mission_open(int cleared_routes) {
    (void)cleared_routes;
    return true;
}

int sortie_list(uint8_t list[SORTIE_LIST], int stage, int route) {
    // Fixed partners come before the table, so an entry there for these missions is not consulted.
    if ((stage == 17 && (route == 3 || route == 4))) {
        progress.sortie_chara = 1;
        return 2;
    }
    if (stage == 17 && route == 5) {
        progress.sortie_chara = 3;
        return 2;
    }
    if (stage == 18 && route == 5) {
        progress.sortie_chara = 5;
        return 2;
    }
    if (stage_ok(stage) && route_ok(route) && sortie_table[stage][route][0] != 0) {
        const uint8_t* entry = sortie_table[stage][route];
        bool open = false;
        // A zero ends the entry. Numbers from 9 up are not looked up in chara_open. One open
        // partner is enough, and the whole entry is then copied, closed partners included.
        for (int i = 0; i < SORTIE_LIST && entry[i] != 0; ++i) {
            open = open || (entry[i] < 9 && progress.chara_open[entry[i]] == 1);
        }
        if (open) {
            for (int i = 0; i < SORTIE_LIST; ++i) list[i] = entry[i];
            return 1;
        }
    }
    progress.sortie_chara = 0;
    return 0;
}

int map_layout_now() {
    // Tested before the story flags, so layout 2 wins when both conditions hold.
    if (progress.mission_clear[19][3] == 1 || progress.mission_clear[19][4] == 1 || progress.mission_clear[19][5] == 1) {
        return 2;
    }
    return (progress.story_flag[13] == 1 || progress.story_flag[14] == 1) ? 1 : 0;
}

void route_node_counts(int32_t count[MISSION_ROUTES]) {
    int32_t open[ROUTE_FLAGS];
    judge_route_open(open);
    for (int r = 0; r < MISSION_ROUTES; ++r) {
        const int cap = LAST_STAGE - route_table[r].offset;
        // Route 0 starts at 1, because its first mission is open from the beginning. The other
        // routes need a clear or a raised flag.
        int n = r == 0 ? 1 : 0;
        for (int s = 1; s <= LAST_STAGE; ++s) {
            // Counts clears, not positions. With offset 7, two clears and the route's flag give 3,
            // so stages 8 to 10 are open.
            if (progress.mission_clear[s][r] == 1 && n < cap) n += 1;
        }
        if (open[r] != 0 && n < cap) n += 1;
        count[r] = n;
    }
    int finals = 0;
    for (int r = 0; r < MISSION_ROUTES; ++r) finals += progress.mission_clear[LAST_STAGE][r] == 1;
    for (int r = 3; r <= 5; ++r) {
        const int full = LAST_STAGE - route_table[r].offset;
        // The last mission of a second-year route stays closed until that route's choice is made;
        // once cleared it remains open. With offset 6, a count of 14 ends the route at stage 20.
        if (count[r] == full && progress.mission_clear[LAST_STAGE][r] == 0 &&
            !(progress.choice[r - 3] != 0 && final_mission_open(finals))) {
            count[r] = 14;
        }
    }
}

int last_reachable(int route, const int32_t count[MISSION_ROUTES]) {
    if (!route_ok(route)) return 0;
    // A route with count 0 gives its offset, one below its first stage, so an empty range is
    // recognisable.
    return route_table[route].offset + count[route];
}

void mission_menu() {
    MissionSelectState& st = mission_select_state;
    gl.sp_flag = 0;
    // Tells judge_ending that the player has seen the map, which lets it drop the mark.
    mission_visited = 1;

    const int layout = map_layout_now();
    const MapLayout& lay = map_layout[layout];
    int32_t count[MISSION_ROUTES];
    route_node_counts(count);

    // Stage 0 means that the cursor has no position yet, so it starts from the saved one. Copying
    // it to prev_ keeps this first placement from counting as a move with its sound.
    if (st.stage == 0) {
        st.stage = progress.mission_stage;
        st.route = progress.mission_route;
        if (st.stage == 0) st.stage = 1;
        st.prev_stage = st.stage;
        st.prev_route = st.route;
    }
    // Has to run before the saved route is used as an index into count just below.
    if (!route_ok(progress.mission_route) || progress.mission_stage < 0 || progress.mission_stage > LAST_STAGE) {
        progress.mission_stage = 1;
        progress.mission_route = 0;
    }
    if (progress.mission_stage > last_reachable(progress.mission_route, count)) {
        progress.mission_stage = last_reachable(progress.mission_route, count);
    }
    if (count[progress.mission_route] == 0) {
        progress.mission_stage = 1;
        progress.mission_route = 0;
    }
    // Progress may have changed since the last visit, so the remembered cursor is fitted to the
    // present counts before anything is drawn.
    clamp_to_route(&st.stage, &st.route, count);
    if ((st.route == 1 || st.route == 2) && st.stage > 11) st.stage = 11;

    draw_menu_panel(0);
    if (menu_alpha < 255) menu_alpha += 15;
    set_blend_mode(1, menu_alpha);
    draw_graphic(MAP_X, MAP_Y, menu_window_graph[0], 1);
    set_draw_filter_mode(1);
    draw_route_lines(lay, count, st.route);
    draw_node_icons(lay, count);
    // The rings are drawn before input is read, so a move shows on the map one frame later, while
    // the title and conditions below already follow it.
    draw_ring(lay, st.route, st.stage, 0, 0);
    draw_ring(lay, progress.mission_route, progress.mission_stage, 3, 2);
    set_draw_filter_mode(0);

    if (st.leaving == 0) {
        cursor_keys(layout, count);
        cursor_mouse(lay, count);
        // Needed after the moves, since going up at stage 7 changes the route without clamping.
        clamp_to_route(&st.stage, &st.route, count);
    }
    // Comparing with the last frame covers keys and mouse alike, and stays silent when a key press
    // led nowhere.
    if (st.stage != st.prev_stage || st.route != st.prev_route) se_request[49] = 1;
    st.prev_stage = st.stage;
    st.prev_route = st.route;

    draw_title_and_stamp();
    draw_conditions();
    draw_text_format_font(20, 420, color_table[0], font_handle[1], "%s", "ボムキーで時間遷移（FREE TIMEに影響あり）");

    const int decide_count = CheckStatePad(key_config.shot);
    const int cancel_count = CheckStatePad(key_config.blade);
    if (st.leaving == 0) {
        if (decide_count == 1 && st.stage <= LAST_STAGE) {
            decide();
        } else if (cancel_count == 1 && decide_count == 0) {
            se_request[22] = 1;
            st.leaving = 1;
        } else if (pressed(key_config.bomb) && decide_count == 0 && cancel_count == 0) {
            // Moves just the saved position, and with it the second ring; the scene stays open.
            progress.mission_stage = st.stage;
            progress.mission_route = st.route;
        }
    }
    if (st.leaving != 0) {
        // The fade-in above still adds 15 per frame, so after the first step from 255 to 225 the
        // net loss is 15. The value drops below 0 on the 17th frame, and the scene then changes to
        // 60.
        menu_alpha -= 30;
        if (menu_alpha < 0) {
            gl.func_state = 60;
            st.leaving = 0;
        }
    }
    set_blend_mode(0, 0);
}
