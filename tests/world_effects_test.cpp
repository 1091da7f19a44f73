// Effects: the table's reuse of kinds 30 and 28, refused requests that still
// take a slot, the spawners' random draws, kind updates and the guards on
// kinds and cells outside their tables.
#include "action/effects.h"

#include "platform/constants.h"
#include "tests/support/draw_fixture.h"
#include "tests/world_fixture.h"

#include <cmath>

namespace {

class WorldEffects : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Distinct handles so that the cell chosen can be read back.
        for (int k = 0; k < EFFECT_GRAPH_ROWS; ++k) {
            for (int n = 0; n < EFFECT_GRAPH_CELLS; ++n) effect_graph[k][n] = 1000 * (k + 1) + n;
        }
    }
    void TearDown() override {
        for (auto& row : effect_graph) {
            for (int& h : row) h = 0;
        }
        WorldTest::TearDown();
    }
    static void fill_table(int kind) {
        for (Effect& e : effect) {
            clear_effect(e);
            e.active = 1;
            e.kind = kind;
        }
    }
    static int count_kind(int kind) {
        int n = 0;
        for (const Effect& e : effect) n += e.active > 0 && e.kind == kind;
        return n;
    }
};

TEST_F(WorldEffects, FullTableReusesTheFirstSparkOrBreakEffectOnly) {
    fill_table(14);
    effect[57].kind = 30;
    effect[80].kind = 28;
    effect_hit(100, 100);
    EXPECT_EQ(effect[57].kind, 14);   // the hit spark took index 57
    EXPECT_EQ(effect[57].active, 1);
    EXPECT_EQ(effect[80].kind, 28);
    effect_circle(10, 10);
    EXPECT_EQ(effect[80].kind, 2);
    // Nothing of kind 30 or 28 left: the next request is dropped without a draw.
    seed_random(4);
    const int next = random_int(10000);
    seed_random(4);
    effect_hit(0, 0);
    EXPECT_EQ(random_int(10000), next);
    EXPECT_EQ(count_kind(14), 99);
}

TEST_F(WorldEffects, RefusedPlayerEffectsStillTakeAndFreeASlot) {
    // A request outside the five kinds, on a full table with one spark.
    fill_table(14);
    effect[3].kind = 30;
    effect_player(7);
    EXPECT_EQ(effect[3].active, 0);
    EXPECT_EQ(effect[3].kind, 0);
    EXPECT_TRUE(logged("予期せぬeff_num"));

    clear_world();
    effect_player(11);
    EXPECT_EQ(count_kind(11), 1);
    effect[0].count = 9;
    effect[0].scale = 0.6;
    effect_player(11);   // one already there: nothing changes
    EXPECT_EQ(count_kind(11), 1);
    EXPECT_EQ(effect[0].count, 9);
    effect_player(17);   // a new tension ring restarts the attack ring
    EXPECT_EQ(count_kind(17), 1);
    EXPECT_EQ(effect[0].count, 0);
    EXPECT_EQ(effect[0].scale, 0.25);
    EXPECT_EQ(effect[1].scale, 0.5);

    fill_table(16);
    effect[40].kind = 28;
    effect_player(11);   // made in the freed break effect's slot
    EXPECT_EQ(effect[40].kind, 11);
    effect[41].kind = 30;
    effect_player(11);   // refused, but slot 41 was taken and stays free
    EXPECT_EQ(effect[41].active, 0);
}

TEST_F(WorldEffects, SpawnersDrawInTheirOrderAndOnlyWithASlot) {
    // effect_hit: sign then amount, x first, then y.
    seed_random(21);
    const int sx = random_int(1), ax = random_int(16), sy = random_int(1), ay = random_int(16);
    seed_random(21);
    effect_hit(200, 100);
    EXPECT_EQ(effect[0].x, 200 + (sx == 0 ? -ax : ax));
    EXPECT_EQ(effect[0].y, 100 + (sy == 0 ? -ay : ay));
    EXPECT_EQ(effect[0].sub, 0);
    // The delayed spark of the bullet pass is the same spark, drawn at once.
    seed_random(21);
    effect_hit_delay(200, 100);
    EXPECT_EQ(effect[1].kind, 14);
    EXPECT_EQ(effect[1].x, effect[0].x);
    EXPECT_EQ(effect[1].y, effect[0].y);

    // effect_boss_hit: the chance first, then the slot, then scale and angle.
    boss.x = 300;
    boss.y = 150;
    gl.mode = 0;
    fill_table(14);
    seed_random(5);
    random_int(5);
    const int after = random_int(10000);
    seed_random(5);
    effect_boss_hit(0);   // no slot, yet the chance was drawn
    EXPECT_EQ(random_int(10000), after);

    clear_world();
    boss.x = 300;
    boss.y = 150;
    int seed = 1;
    for (;; ++seed) {
        seed_random(seed);
        if (random_int(5) <= 2) break;
    }
    seed_random(seed);
    random_int(5);
    const int rs = random_int(10000);
    const int rg = random_int(10000);
    seed_random(seed);
    effect_boss_hit(0);
    ASSERT_EQ(effect[0].kind, 50);
    EXPECT_EQ(effect[0].scale, rs * 0.2 / 10000 - 0.1 + 0.5);
    const double g = rg * 2 * PI / 10000 - PI;
    EXPECT_EQ(effect[0].x, 300 + 48 * std::cos(g));
    EXPECT_EQ(effect[0].blend, 0);
    EXPECT_EQ(se_request[90], 1);
}

TEST_F(WorldEffects, KindUpdatesFollowScrollAndTheirTargets) {
    player.x = 100;
    player.y = 200;
    scroll_speed = 4;
    effect_warp(300, 100);
    effect_player(10);   // heal glow on the player
    effect_main();
    EXPECT_EQ(effect[0].x, 296);   // a warp drifts with the scroll
    EXPECT_EQ(effect[1].x, 100);   // the glow is put back on the player
    EXPECT_EQ(effect[0].graph, effect_graph[15][0]);
    EXPECT_EQ(effect_present[15], 1);
    scroll_speed = 0;

    // A boss particle 50 px from the player ends on the first frame it is under 40 px.
    clear_world();
    effect[5].active = 1;
    effect[5].kind = 50;
    effect[5].x = player.x + 50;
    effect[5].y = player.y;
    effect_main();
    EXPECT_EQ(effect[5].graph, effect_graph[50][3]);   // 40 < d <= 60
    for (int f = 0; f < 20 && effect[5].active == 1; ++f) {
        const double d = std::hypot(effect[5].x - player.x, effect[5].y - player.y);
        effect_main();
        EXPECT_EQ(effect[5].active == 0, d < 40) << "frame " << f << " at " << d;
    }
    EXPECT_EQ(effect[5].active, 0);

    // A particle of variant 1 goes below alpha 0 before it ends.
    clear_world();
    effect[0].active = 1;
    effect[0].kind = 0;
    effect[0].sub = 1;
    effect[0].alpha = 255;
    for (int f = 0; f < 35; ++f) effect_main();
    EXPECT_EQ(effect[0].active, 1);
    EXPECT_LT(effect[0].alpha, 0);
    effect_main();
    EXPECT_EQ(effect[0].active, 0);
}

// A kind outside the table logs and indexes nothing; a kind-50 particle at
// exactly 40 px keeps its running cell, held inside the row.
TEST_F(WorldEffects, KindsAndCellsOutsideTheirTablesAreGuarded) {
    const int kinds[] = {-3, 60, 1000, 51, 6};
    for (int i = 0; i < 5; ++i) {
        effect[i].active = 1;
        effect[i].kind = kinds[i];
        effect[i].x = 7;
    }
    effect_main();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(effect[i].x, 7) << kinds[i];
        EXPECT_EQ(effect[i].count, 0) << kinds[i];
    }
    EXPECT_TRUE(logged("effect設定エラー"));
    EXPECT_EQ(effect_present[51], 1);
    EXPECT_EQ(effect_present[6], 1);
    graph_effect(-3);   // nothing indexed, nothing drawn
    graph_effect(60);

    clear_world();
    player.x = 0;
    player.y = 0;
    Effect& e = effect[2];
    e.active = 1;
    e.kind = 50;
    e.count = 99;   // count / 5 = 20 would run past the row's 15 cells
    e.x = 40;       // d^2 = 1600 exactly
    e.y = 0;
    effect_main();
    EXPECT_EQ(e.graph, effect_graph[50][14]);
}

class WorldEffectsDraw : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        clear_world();
    }
    void TearDown() override {
        clear_world();
        DrawLogTest::TearDown();
    }
};

TEST_F(WorldEffectsDraw, DigitsOfTheLargeSheetDrawUnblendedAtAlphaZero) {
    const int g = graphic(24, 24);
    digit_graph[5][3] = g;
    effect_num24(100, 100, 3);
    effect_num24(100, 100, 42);   // not a digit: made, but shows no cell
    effect_main();
    draw_log_clear();
    graph_effect(16);
    const auto calls = calls_of(g);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].blend, 0);
    EXPECT_EQ(calls[0].x, 124);
    EXPECT_EQ(calls[0].y, 76);
    EXPECT_FLOAT_EQ(static_cast<float>(calls[0].scale), 0.41f);   // one update: + 0.01
    EXPECT_EQ(calls[0].filter, 1);
    EXPECT_EQ(effect[1].graph, -1);
    int mode = 0, param = 0;
    get_draw_blend_mode(&mode, &param);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(get_draw_filter_mode(), 0);
    digit_graph[5][3] = 0;
}

}  // namespace
