// Mission select and sortie over progress fixtures: route-open flags, node
// counts and gates, cursor moves, conditions, sortie lists; the Extra Mission
// kinds and the mission-menu mark.
#include "action/records.h"
#include "menu/mission_bonus.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "menu/sortie.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A small builder over the progress record.
struct Save {
    Save() { std::memset(&progress, 0, sizeof progress); }
    Save& clear(int route, int from, int to) {
        for (int s = from; s <= to; ++s) progress.mission_clear[s][route] = 1;
        return *this;
    }
    Save& affinity(int a3, int a5) {
        progress.affinity[3] = a3;
        progress.affinity[5] = a5;
        return *this;
    }
    Save& flag(int i, int v = 1) {
        progress.story_flag[i] = v;
        return *this;
    }
    Save& open(std::initializer_list<int> ids) {
        for (int id : ids) progress.chara_open[id] = 1;
        return *this;
    }
};

class MenuMission : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        gl = GameState{};
        Save();
        battle = Battle{};
        player = Player{};
        mission_select_state = MissionSelectState{};
        sortie_state = SortieState{};
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        config.mouse_mode = 1;
        menu_alpha = 0;
        clear_debug_overlay();
        gl.func_state = 70;
    }
    void frame() { mission_menu(); }
    void press(int button) {
        pad[button] = 1;
        mission_menu();
        pad[button] = 0;
        mission_menu();
    }
    std::vector<int> counts() {
        int32_t c[MISSION_ROUTES];
        route_node_counts(c);
        return std::vector<int>(c, c + MISSION_ROUTES);
    }
    static std::vector<int> flags() {
        int32_t f[ROUTE_FLAGS];
        judge_route_open(f);
        return std::vector<int>(f, f + ROUTE_FLAGS);
    }
    void at(int stage, int route) {
        mission_select_state.stage = stage;
        mission_select_state.route = route;
        mission_select_state.prev_stage = stage;
        mission_select_state.prev_route = route;
    }
    MissionSelectState& st = mission_select_state;
};

TEST_F(MenuMission, RouteOpenFlagsAndNodeCounts) {
    struct Case {
        const char* name;
        std::function<void()> save;
        std::vector<int> flags;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"fresh", [] { Save(); }, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"first year to route 2", [] { Save().clear(0, 1, 7).affinity(41, 10); },
         {0, 0, 1, 0, 0, 0, 0, 0}, {8, 0, 1, 0, 0, 0, 0, 0}},
        {"first year to route 1", [] { Save().clear(0, 1, 7).affinity(40, 10); },
         {0, 1, 0, 0, 0, 0, 0, 0}, {8, 1, 0, 0, 0, 0, 0, 0}},
        // The route's own flag adds a node past its four: the cursor stops at 11.
        {"route 1 ended", [] { Save().clear(0, 1, 7).clear(1, 8, 11).flag(13); },
         {0, 1, 0, 1, 0, 0, 0, 0}, {8, 5, 0, 1, 0, 0, 0, 0}},
        {"both ends, route 4", [] {
             Save().clear(0, 1, 7).flag(13).flag(14).affinity(50, 50);
             progress.bond[1] = 51;
         },
         {0, 0, 0, 0, 1, 0, 0, 0}, {8, 0, 0, 0, 1, 0, 0, 0}},
        {"route 5", [] {
             Save().flag(14).affinity(61, 30);
             progress.bond[5] = 30;
         },
         {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0}},
        // A second-year route with every stage up to 20 cleared stops before 21 ...
        {"final gate shut", [] { Save().clear(3, 7, 20).flag(13); },
         {0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 14, 0, 0, 0, 0}},
        // ... until the route's choice was made.
        {"final gate open", [] {
             Save().clear(3, 7, 20).flag(13);
             progress.choice[0] = 1;
         },
         {0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 15, 0, 0, 0, 0}},
        {"final cleared", [] { Save().clear(3, 7, 21).flag(13); },
         {0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 15, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        EXPECT_EQ(flags(), c.flags);
        EXPECT_EQ(counts(), c.counts);
    }
    Save();
    EXPECT_EQ(map_layout_now(), 0);
    progress.story_flag[14] = 1;
    EXPECT_EQ(map_layout_now(), 1);
    progress.mission_clear[19][5] = 1;
    EXPECT_EQ(map_layout_now(), 2);
}

TEST_F(MenuMission, CursorMovesOverTheMap) {
    // A fresh save: stage 1 only; left and right do nothing.
    frame();
    EXPECT_EQ(st.stage, 1);
    press(key_config.right);
    press(key_config.left);
    EXPECT_EQ(st.stage, 1);
    EXPECT_EQ(st.route, 0);

    // Route 2 open with one node: up at stage 7 does nothing, down reaches (8, 2).
    Save().clear(0, 1, 7).affinity(41, 10);
    at(7, 0);
    press(key_config.up);
    EXPECT_EQ(st.stage, 7);
    EXPECT_EQ(st.route, 0);
    press(key_config.down);
    EXPECT_EQ(st.stage, 8);
    EXPECT_EQ(st.route, 2);
    press(key_config.left);
    EXPECT_EQ(st.stage, 7);
    EXPECT_EQ(st.route, 0);
    press(key_config.right);   // stage 8 goes onto the route that has nodes
    EXPECT_EQ(st.stage, 8);
    EXPECT_EQ(st.route, 2);

    // A saved position beyond the route's reach is clamped to it.
    Save().clear(0, 1, 7).affinity(10, 10);
    progress.mission_stage = 9;
    progress.mission_route = 1;
    st = MissionSelectState{};
    frame();
    EXPECT_EQ(progress.mission_stage, 8);
    EXPECT_EQ(st.stage, 8);
    EXPECT_EQ(st.route, 1);

    // Bomb moves the saved position to the cursor and starts nothing.
    at(3, 0);
    pad[key_config.bomb] = 1;
    frame();
    pad[key_config.bomb] = 0;
    EXPECT_EQ(progress.mission_stage, 3);
    EXPECT_EQ(progress.mission_route, 0);
    EXPECT_EQ(gl.func_state, 70);

    // Second-year rows in layout 1: down from route 0 at stage 7 or below.
    Save().clear(0, 1, 7).clear(1, 8, 11).flag(13);
    at(5, 0);
    press(key_config.down);
    EXPECT_EQ(st.route, 3);
    EXPECT_EQ(st.stage, 7);
    press(key_config.up);   // route 3 at stage 7 goes back to route 0
    EXPECT_EQ(st.route, 0);
    EXPECT_EQ(st.stage, 7);

    // With mouse control on, resting on a node holds the cursor there.
    config.mouse_mode = 0;
    Save().clear(0, 1, 5);
    const MapLayout& lay = map_layout[0];
    mouse.x = 224 + lay.x0[0] + 2 * lay.spacing;
    mouse.y = 16 + lay.y[0];
    at(5, 0);
    press(key_config.right);
    EXPECT_EQ(st.stage, 3);
    EXPECT_EQ(st.route, 0);
}

TEST_F(MenuMission, TitleConditionsAndDecide) {
    // (8, 4) shows the conditions and records of (9, 3).
    Save().clear(3, 7, 9).clear(4, 7, 8).flag(13);
    bullet_graph[4][4] = graphic(38, 38);
    progress.mission_record[9][3][1] = 1;
    progress.mission_record[9][3][3] = 1;
    at(8, 4);
    draw_log_clear();
    frame();
    auto texts = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    auto text_at = [&](int x, int y) {
        for (const DrawCall& c : texts) {
            if (static_cast<int>(c.x) == x && static_cast<int>(c.y) == y) return c.text;
        }
        return std::string();
    };
    EXPECT_EQ(text_at(236, 200), "(8,2,2)隊長会議");
    EXPECT_EQ(text_at(312, 240), "ボムを使用しない");
    EXPECT_EQ(text_at(312, 264), "ブレイドを使用しない");
    EXPECT_EQ(text_at(312, 312), "Ex1～3を同時に達成");
    EXPECT_EQ(calls_of(bullet_graph[4][4]).size(), 2u);   // two achieved marks
    bullet_graph[4][4] = 0;

    // Hidden conditions: "？？？" until met; stage 11 of the first year always names itself.
    Save().clear(0, 1, 7).clear(1, 8, 10).affinity(10, 10);
    at(10, 1);
    draw_log_clear();
    frame();
    texts = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    EXPECT_EQ(text_at(312, 288), "？？？");
    progress.mission_record[10][1][2] = 1;
    draw_log_clear();
    frame();
    texts = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    EXPECT_EQ(text_at(312, 288), "一回目のボス戦で削りきる");
    at(11, 1);
    draw_log_clear();
    frame();
    texts = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    EXPECT_EQ(text_at(312, 288), "アオ生存ルートクリア");

    // Decide: straight to the set-up without partners, through the sortie with a list.
    struct Case {
        const char* name;
        std::function<void()> save;
        int stage, route;
        int scene, sortie_chara, sp_flag;   // sortie_chara 7 = left as it was
    };
    const Case cases[] = {
        {"first mission", [] { Save(); }, 1, 0, 99, 0, 0},
        {"listed partner", [] { Save().clear(0, 1, 3).open({2}); }, 4, 0, 77, 7, 0},
        {"cleared with a partner", [] { Save().clear(0, 1, 3).open({1}); }, 2, 0, 77, 0, 0},
        {"cleared, no partner", [] { Save().clear(0, 1, 3); }, 2, 0, 99, 0, 0},
        {"story sortie", [] { Save().clear(3, 7, 16).flag(13).open({1}); }, 17, 3, 99, 1, 0},
        {"special chapter", [] { Save().clear(5, 7, 16).flag(14).affinity(61, 30); progress.bond[5] = 30; },
         17, 5, 99, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        progress.sortie_chara = 7;
        gl.func_state = 70;
        at(c.stage, c.route);
        pad[key_config.shot] = 1;
        frame();
        pad[key_config.shot] = 0;
        EXPECT_EQ(gl.func_state, c.scene);
        EXPECT_EQ(gl.stage, c.stage);
        EXPECT_EQ(gl.route, c.route);
        EXPECT_EQ(progress.mission_stage, c.stage);
        EXPECT_EQ(progress.sortie_chara, c.sortie_chara);
        EXPECT_EQ(gl.sp_flag, c.sp_flag);
        EXPECT_EQ(se_request[21], 1);
        se_request[21] = 0;
    }

    // Cancel fades out and returns to the mode menu.
    Save();
    gl.func_state = 70;
    menu_alpha = 255;
    at(1, 0);
    pad[key_config.blade] = 1;
    frame();
    pad[key_config.blade] = 0;
    int frames = 1;
    while (gl.func_state == 70 && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(st.leaving, 0);
}

TEST_F(MenuMission, SortieLists) {
    struct Case {
        const char* name;
        std::function<void()> save;
        int return_scene, stage, route, mode, category;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"only character 0", [] { Save(); }, 70, 1, 0, 0, 0, {0}},
        {"free, no 8 in missions", [] { Save().clear(0, 1, 3).open({1, 3, 8}); }, 70, 2, 0, 0, 0, {0, 1, 3}},
        {"restricted to the list", [] { Save().open({1, 2, 5}); }, 70, 8, 3, 0, 0, {0, 2}},
        // Stage 20 of route 4 cleared, but (20, 3)'s hidden condition is not met: restricted.
        {"stage 20 hidden unmet", [] { Save().clear(4, 20, 20).open({1, 2, 3, 4}); }, 70, 20, 4, 0, 0, {0, 1, 3, 4}},
        {"stage 20 hidden met", [] {
             Save().clear(4, 20, 20).open({1, 2, 3, 4});
             progress.mission_record[20][3][2] = 1;
         },
         70, 20, 4, 0, 0, {0, 1, 2, 3, 4}},
        {"training: 8 after a clear", [] { Save().open({4, 8}); }, 75, 3, 0, 1, 0, {0, 4}},
        {"training: 8 listed", [] {
             Save().open({4, 8});
             progress.training_record[3][0][9] = 5000;
         },
         75, 3, 0, 1, 0, {0, 4, 8}},
        {"hard training column", [] {
             Save().open({8});
             progress.training_record[3][3][9] = 5000;
         },
         76, 3, 0, 2, 1, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        gl.stage = c.stage;
        gl.route = c.route;
        gl.mode = c.mode;
        gl.category = c.category;
        int32_t ids[SORTIE_CHARAS] = {};
        const int n = sortie_characters(c.return_scene, ids);
        EXPECT_EQ(std::vector<int>(ids, ids + n), c.ids);
    }
    uint8_t list[SORTIE_LIST] = {};
    Save().open({3});
    EXPECT_EQ(sortie_list(list, 13, 4), 1);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 4);
    progress.sortie_chara = 9;
    EXPECT_EQ(sortie_list(list, 13, 0), 0);
    EXPECT_EQ(progress.sortie_chara, 0);
    EXPECT_EQ(sortie_list(list, 18, 5), 2);
    EXPECT_EQ(progress.sortie_chara, 5);
    EXPECT_EQ(sortie_list(list, 99, -4), 0);   // out of range: no list
}

TEST_F(MenuMission, SortieCursorAndExits) {
    // Last chosen 8 on a mission: not offered, the cursor starts on entry 0.
    Save().clear(0, 1, 3).open({1, 8});
    progress.chara_cursor = 8;
    gl.stage = 2;
    gl.route = 0;
    gl.func_state = 77;
    sortie_menu(70);
    EXPECT_EQ(sortie_state.cursor, 0);
    pad[key_config.up] = 1;   // up on entry 0 selects the back entry
    sortie_menu(70);
    pad[key_config.up] = 0;
    EXPECT_EQ(sortie_state.cursor, 2);
    pad[key_config.bomb] = 1;   // bomb on the back entry does nothing
    sortie_menu(70);
    pad[key_config.bomb] = 0;
    EXPECT_EQ(gl.func_state, 77);
    pad[key_config.down] = 1;   // down on the back entry selects entry 0
    sortie_menu(70);
    pad[key_config.down] = 0;
    pad[key_config.down] = 1;
    sortie_menu(70);
    pad[key_config.down] = 0;
    EXPECT_EQ(sortie_state.cursor, 1);
    pad[key_config.bomb] = 1;   // the equipment screen for character 1
    sortie_menu(70);
    pad[key_config.bomb] = 0;
    EXPECT_EQ(gl.func_state, 85);
    EXPECT_EQ(gl.equip_return, 77);
    EXPECT_EQ(gl.equip_chara, 1);
    gl.func_state = 77;
    pad[key_config.shot] = 1;   // sortie with character 1
    sortie_menu(70);
    pad[key_config.shot] = 0;
    EXPECT_EQ(gl.func_state, 99);
    EXPECT_EQ(progress.sortie_chara, 1);
    EXPECT_EQ(sortie_state.entered, 0);
    EXPECT_EQ(gl.equip_return, 0);
    // Cancel returns to the select that opened the sortie.
    gl.func_state = 78;
    gl.mode = 1;
    sortie_menu(75);
    pad[key_config.blade] = 1;
    sortie_menu(75);
    pad[key_config.blade] = 0;
    EXPECT_EQ(gl.func_state, 75);
}

TEST_F(MenuMission, ExtraMissionKinds) {
    struct Case {
        int stage, route, slot;
        std::function<void()> fight;
        int expected;
    };
    const Case cases[] = {
        {1, 0, 0, [] { battle.bombs_used = 1; }, 0},
        {1, 0, 0, [] {}, 1},
        {1, 0, 1, [] { player.hp = 75; }, 2},
        {1, 0, 1, [] { player.hp = 74; }, 0},
        {8, 5, 3, [] {}, 0},   // kind 21 needs a drop
        {8, 5, 3, [] { battle.items_dropped = 10; battle.items_collected = 5; }, 21},
        {7, 3, 2, [] {}, 0},   // kind 20 needs a drop too
        {7, 3, 2, [] { battle.items_dropped = 10; battle.items_collected = 9; }, 20},
        {5, 0, 0, [] { progress.equip[2][1] = 3; }, 15},   // slots 0 and 2 of character 2
        {5, 0, 0, [] { progress.equip[2][2] = 3; }, 0},
        {8, 1, 2, [] { progress.equip[2][0] = 14; }, 16},
        {9, 1, 2, [] { battle.special = 1; }, 19},
        {5, 0, 3, [] { battle.met_conditions = 3; }, 17},
        {5, 0, 3, [] { battle.met_conditions = 2; }, 0},
        {15, 4, 2, [] { battle.boss_damaged = 1; }, 0},
        {15, 4, 2, [] {}, 39},
        {14, 5, 2, [] { progress.vuzuriv_slot = 2; }, 0},
        {14, 5, 2, [] {}, 33},
        {0, 0, 0, [] {}, 0},
        {40, 0, 0, [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 100 + c.route * 10 + c.slot);
        battle = Battle{};
        player = Player{};
        player.chara = 2;
        player.hp = player.hp_max = 100;
        Save();
        c.fight();
        EXPECT_EQ(check_mission_bonus(c.route, c.slot, c.stage), c.expected);
    }
}

TEST_F(MenuMission, EndingMark) {
    int32_t snap[ROUTE_FLAGS];
    // A first-year route end reachable: mark 2 before route 2's mark 3.
    Save().clear(0, 1, 7).clear(1, 11, 11).clear(2, 11, 11).affinity(31, 26);
    progress.bond[5] = 21;
    judge_ending();
    EXPECT_EQ(progress.ending_mark, 2);
    EXPECT_EQ(mission_visited, 0);
    progress.story_flag[13] = 1;
    judge_ending();
    EXPECT_EQ(progress.ending_mark, 3);

    // Nothing changed since the snapshot: cleared only after a visit of the map.
    Save().clear(0, 1, 7).affinity(10, 10);
    judge_route_open(snap);
    std::memcpy(route_snapshot, snap, sizeof snap);
    progress.ending_mark = 1;
    mission_visited = 0;
    judge_ending();
    EXPECT_EQ(progress.ending_mark, 1);
    mission_visited = 1;
    judge_ending();
    EXPECT_EQ(progress.ending_mark, 0);

    // A route-open flag changed: the mark is set and the visit forgotten.
    std::memset(route_snapshot, 0, sizeof route_snapshot);
    judge_ending();
    EXPECT_EQ(progress.ending_mark, 1);
    EXPECT_EQ(mission_visited, 0);

    // The route kinds: strengthening messages for the first two only.
    Save();
    int32_t rewards[REWARD_FLAGS] = {};
    record_clear_kind(3, rewards);
    EXPECT_EQ(rewards[312], 1);
    EXPECT_EQ(rewards[313], 1);
    EXPECT_EQ(rewards[317], 1);
    int32_t again[REWARD_FLAGS] = {};
    record_clear_kind(4, again);
    EXPECT_EQ(again[312], 0);
    EXPECT_EQ(again[318], 1);
    int32_t third[REWARD_FLAGS] = {};
    record_clear_kind(5, third);
    EXPECT_EQ(third[316], 1);
    EXPECT_EQ(third[317] + third[318], 0);
    EXPECT_EQ(progress.clear_kind[0], 3);
    EXPECT_EQ(progress.clear_kind[1], 4);
    EXPECT_EQ(progress.clear_kind[2], 5);
}

}  // namespace
