// Enemy spawning: the wave clock and rows, the edge placement and its draws,
// scroll markers and screen rows, the fill rules by mode and route, the
// summons, the slot search and the dispatcher's guards.
#include "enemy/enemy_spawn.h"
#include "enemy/enemy_table.h"
#include "stage/story_csv.h"
#include "tests/support/enemy_fixture.h"

#include <string>
#include <vector>

namespace {

const std::string HEAD = "time,pattern,variant,max,x,y,screen\r\n// second header line\r\n";

int read_story(const std::string& rows) {
    const std::string text = HEAD + rows;
    const std::vector<unsigned char> b(text.begin(), text.end());
    return read_story_bytes(b.data(), b.size());
}

int active_count() {
    int n = 0;
    for (const Enemy& e : enemy) n += e.active == 1;
    return n;
}

using EnemySpawn = EnemyWorld;

// Rows 0 and 1 due together, row 2 with a y, rows 3..9 placed, row 10 on the
// left edge, a scroll marker, then the screen rows.
const std::string ROAD =
    "0,0,0,3,0,0,0\r\n"
    "0,1,0,3,0,0,0\r\n"
    "5,2,0,3,0,150,0\r\n"
    "5,0,0,11,500,100,0\r\n5,0,0,11,500,110,0\r\n5,0,0,11,500,120,0\r\n5,0,0,11,500,130,0\r\n"
    "5,0,0,11,500,140,0\r\n5,0,0,11,500,150,0\r\n5,0,0,11,500,160,0\r\n"
    "5,0,0,11,0,0,0\r\n"
    "5,6,0,0,0,0,0\r\n"
    "0,3,0,1,100,150,1\r\n"
    "0,4,0,1,50,60,1\r\n";

TEST_F(EnemySpawn, RoadRunsFromTimedRowsThroughTheMarkerToTheScreenRows) {
    ASSERT_EQ(read_story(ROAD), 14);
    EXPECT_EQ(required_kills, 12);

    // Frame 1: the clock ticks once and both rows due at 0 spawn together.
    enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 1);
    EXPECT_EQ(active_count(), 2);
    EXPECT_EQ(enemy[0].pattern, 0);
    EXPECT_EQ(enemy[0].row, 0);
    EXPECT_EQ(enemy[1].pattern, 1);
    EXPECT_EQ(enemy[1].row, 1);
    EXPECT_EQ(wave[2].state, 1);

    // The clock runs while row 2 could spawn; at 5 rows 2..10 all come at once.
    for (int f = 0; f < 3; ++f) enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 4);
    EXPECT_EQ(active_count(), 2);
    enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 5);
    EXPECT_EQ(active_count(), 11);
    const Enemy& left = enemy[10];
    EXPECT_EQ(left.row, 10);
    EXPECT_GE(left.x, -70);
    EXPECT_LE(left.x, -50);
    EXPECT_EQ(enemy[2].y, 150);   // the row's y, with the enemy on the right edge
    EXPECT_GE(enemy[2].x, 690 + 16);
    EXPECT_EQ(wave[11].state, 1);
    EXPECT_EQ(stage_moving, 0);

    // The marker waits for the counted enemies; then the screen rows come in
    // 640 px to the right and the stage may scroll.
    enemy_spawn();
    EXPECT_EQ(stage_moving, 0);
    for (int i = 0; i < 11; ++i) enemy[i].active = 0;
    enemy_spawn();
    EXPECT_EQ(stage_moving, 1);
    EXPECT_EQ(gl.screen_enemies, 2);
    EXPECT_EQ(required_kills, 14);
    int screen = 0;
    for (const Enemy& e : enemy) {
        if (e.active != 1) continue;
        EXPECT_EQ(e.screen_spawn, 1);
        if (e.pattern == 3) {
            EXPECT_EQ(e.x, 740);
            EXPECT_EQ(e.y, 150);
        }
        ++screen;
    }
    EXPECT_EQ(screen, 2);
    EXPECT_EQ(enemy_count(), 0);

    // Nothing more until the screen has scrolled by; then the stage lands on
    // exactly 640 and the marker spawns its own kind.
    scroll_pos = 300;
    scroll_total = 300;
    enemy_spawn();
    EXPECT_EQ(wave[11].max_alive, 0);
    scroll_pos = 652;
    scroll_total = 652;
    enemy_spawn();
    EXPECT_EQ(scroll_pos, 640);
    EXPECT_EQ(scroll_total, 0);
    EXPECT_EQ(stage_moving, 0);
    EXPECT_EQ(wave[11].max_alive, 1);
    enemy_spawn();
    EXPECT_EQ(wave[11].state, 2);
    EXPECT_EQ(enemy_count(), 1);
    bool marker_kind = false;
    for (const Enemy& e : enemy) marker_kind |= e.active == 1 && e.pattern == 6 && e.row == 11;
    EXPECT_TRUE(marker_kind);
}

TEST_F(EnemySpawn, WaveClockTicksWithNoCountedEnemyAndStandsWhileHeld) {
    // An empty table: rows of max 0 keep the clock going every frame.
    for (int f = 0; f < 4; ++f) enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 4);
    gl.wait_flag = 1;
    for (int f = 0; f < 4; ++f) enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 4);
    gl.wait_flag = 0;

    // A live counted enemy beyond the row's max stops the clock.
    ASSERT_EQ(read_story("100,0,0,1,300,100,0\r\n"), 1);
    place(0, 0, 0, 300, 100);
    enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 4);
    // A screen enemy is not counted: the clock runs again.
    enemy[0].screen_spawn = 1;
    enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 5);
    // No spawning at all while a boss is active, and the clock stands.
    boss.active = 1;
    enemy_spawn();
    EXPECT_EQ(gl.spawn_count, 5);
}

// The expected place of a wave enemy without x, by the draws in their order.
struct Place {
    double x, y;
    int draws;
    int side;   // 0 right, 1 below, 2 above, 3 left
};

Place expected_place(int seed, int row, double wy, int radius) {
    seed_random(seed);
    Place p{0, 0, 0, 0};
    if (row % 10 == 0 && row != 0) {
        const int r = random_int(20);
        p = {-50.0 - r, 0, 1, 3};
    } else {
        const int r = random_int(9);
        if (r >= 2 || wy != 0) {
            const int dx = random_int(20);
            p = {690.0 + radius + dx, 0, 2, 0};
        } else {
            const int r2 = random_int(9);
            const int dy = random_int(20);
            p = r2 >= 5 ? Place{560, 402.0 + dy, 3, 1} : Place{560, -50.0 - dy, 3, 2};
        }
    }
    if (wy != 0) {
        p.y = wy;
    } else if (p.y == 0) {
        p.y = random_int(352);
        ++p.draws;
    }
    return p;
}

TEST_F(EnemySpawn, WaveEnemyPlacementDrawsInOrderOnEverySide) {
    bool seen[4] = {false, false, false, false};
    for (int seed = 1; seed <= 120; ++seed) {
        for (const int row : {0, 10}) {
            for (const double wy : {0.0, 200.0}) {
                EnemyWorld::reset();
                for (int j = 0; j < row; ++j) wave[j].state = 2;   // rows before it spawned
                wave[row] = Wave{1, 0, 4, 0, 0, wy, 0, 1};
                const Place want = expected_place(seed, row, wy, enemy_radius_table[4]);
                const uint32_t after = raw_after(seed, want.draws);
                seed_random(seed);
                enemy_spawn();
                ASSERT_EQ(enemy[0].active, 1);
                EXPECT_EQ(enemy[0].x, want.x) << seed << " row " << row;
                EXPECT_EQ(enemy[0].y, want.y) << seed << " row " << row;
                EXPECT_EQ(random_raw(), after) << "draw count, seed " << seed;
                seen[want.side] = true;
            }
        }
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(EnemySpawn, WaveRowWithAnXDrawsNothing) {
    wave[0] = Wave{1, 0, 0, 0, 333, 44, 0, 1};
    const uint32_t after = raw_after(9, 0);
    seed_random(9);
    enemy_spawn();
    EXPECT_EQ(enemy[0].x, 333);
    EXPECT_EQ(enemy[0].y, 44);
    EXPECT_EQ(random_raw(), after);
}

TEST_F(EnemySpawn, RowWithoutASlotWaitsAndSpawnsOnceOneFrees) {
    // Every free slot still owns a group: nothing can be taken.
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        bullet_group[i].state = 2;
        bullet_group[i].owner = i;
    }
    EXPECT_EQ(enemy_alloc(), -1);
    wave[0] = Wave{1, 0, 0, 0, 300, 100, 0, 3};
    enemy_spawn();
    EXPECT_EQ(wave[0].state, 1);
    EXPECT_EQ(active_count(), 0);
    enemy_spawn_child(0, 10, 10, 0);
    EXPECT_EQ(active_count(), 0);
    EXPECT_EQ(required_kills, 0);

    // Slot 0 still owns a group; slot 1 is the lowest one taken.
    bullet_group[1].state = 0;
    bullet_group[2].state = 0;
    EXPECT_EQ(enemy_alloc(), 1);
    enemy_spawn();
    EXPECT_EQ(wave[0].state, 2);
    EXPECT_EQ(enemy[1].active, 1);
    EXPECT_EQ(enemy[0].active, 0);
}

struct FillCase {
    int mode, route, pattern, variant;
    int hp, power, drops;
};

TEST_F(EnemySpawn, HpPowerAndDropsByModeAndRoute) {
    const FillCase cases[] = {
        {0, 0, 0, 3, 8000, 8, 4},        // story
        {2, 0, 0, 3, 12000, 16, 6},      // hard training: 8000 x 1.5, power x 2
        {2, 0, 3, 3, 8100, 10, 4},       // above 8000 the HP stays
        {2, 0, 0, 0, 750, 12, 3},
        {0, 3, 0, 0, 500, 24, 3},        // second-year routes: power x 4
        {0, 2, 0, 0, 500, 6, 3},
        {1, 4, 9, 0, 20000, 6, 6},       // training ignores the route
        {0, 0, 11, 3, 100000, -6, 6},    // negative power kept
        {2, 0, 11, 3, 100000, -12, 6},
        {0, 5, 11, 3, 100000, -24, 6},
        {0, 0, 7, 0, 2500, 10, 3},
        {0, 0, 8, 1, 22500, 12, 6},
        {2, 0, 1, 2, 3000, 12, 3},       // 2000 x 1.5
        {0, 0, 0, 5, 500, 6, 3},         // a variant above 3 is 0
        {0, 0, 0, -1, 500, 6, 3},        // and so is a negative one
    };
    for (const FillCase& c : cases) {
        EnemyWorld::reset();
        gl.mode = c.mode;
        gl.route = c.route;
        enemy_spawn_child(c.pattern, 100, 120, c.variant);
        const Enemy& e = enemy[0];
        ASSERT_EQ(e.active, 1);
        EXPECT_EQ(e.hp, c.hp) << c.mode << " " << c.pattern << "/" << c.variant;
        EXPECT_EQ(e.hp_max, c.hp);
        EXPECT_EQ(e.power, c.power) << c.mode << " " << c.route << " " << c.pattern << "/" << c.variant;
        int drops = 0;
        for (int k = 0; k < ENEMY_DROPS; ++k) {
            EXPECT_EQ(e.drops[k], k < c.drops ? 0 : -1);
            drops += e.drops[k] == 0;
        }
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(battle.enemy_hp_total, c.hp);
        EXPECT_EQ(required_kills, 1);
        EXPECT_EQ(e.radius, enemy_radius_table[c.pattern]);
        EXPECT_EQ(e.through, enemy_through_table[c.pattern]);
        EXPECT_EQ(e.attribute, enemy_attribute_table[c.pattern]);
        EXPECT_EQ(e.x, 100);
        EXPECT_EQ(e.y, 120);
        EXPECT_EQ(e.variant, c.variant >= 0 && c.variant <= 3 ? c.variant : 0);
    }
}

TEST_F(EnemySpawn, ThroughAndEntryTables) {
    const int passes[] = {0, 1, 3, 4, 5, 6, 9, 11, 15, 18, 19, 29, 31, 33, 34, 41, 42, 43, 44, 45, 46, 60, 62};
    const int lowest[] = {7, 21, 22, 23};
    int ones = 0, lows = 0;
    for (int p = 0; p < ENEMY_PATTERNS; ++p) {
        ones += enemy_through_table[p] == 1;
        lows += enemy_through_table[p] == -1;
    }
    for (int p : passes) EXPECT_EQ(enemy_through_table[p], 1) << p;
    for (int p : lowest) EXPECT_EQ(enemy_through_table[p], -1) << p;
    EXPECT_EQ(ones, 23);
    EXPECT_EQ(lows, 4);
    const int cycle[8] = {25, 75, 50, 0, 75, 50, 100, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(enemy_entry_cycle[k], cycle[k]);
}

TEST_F(EnemySpawn, NukogamiTurnsRareOnlyInStoryWithTheItemAndAlwaysDraws) {
    progress.item_level[4] = 1;
    for (int seed = 1; seed <= 40; ++seed) {
        for (const int mode : {0, 2}) {
            EnemyWorld::reset();
            progress.item_level[4] = 1;
            gl.mode = mode;
            wave[0] = Wave{1, 0, 11, 1, 300, 100, 0, 1};
            seed_random(seed);
            const int r = random_int(10);
            const uint32_t after = raw_after(seed, 1);
            seed_random(seed);
            enemy_spawn();
            const bool rare = r < 3 && mode == 0;
            EXPECT_EQ(enemy[0].variant, rare ? 3 : 1) << seed;
            EXPECT_EQ(enemy[0].hp, rare ? 100000 : (mode == 2 ? 4500 : 3000));
            EXPECT_EQ(random_raw(), after);
        }
    }
    // Without the item (or at level 2) there is no draw.
    EnemyWorld::reset();
    progress.item_level[4] = 2;
    wave[0] = Wave{1, 0, 11, 1, 300, 100, 0, 1};
    const uint32_t after = raw_after(5, 0);
    seed_random(5);
    enemy_spawn();
    EXPECT_EQ(random_raw(), after);
}

TEST_F(EnemySpawn, StoryReaderKeepsRowsWithoutAKindOutOfTheRoad) {
    // Kind 38 has no acts and 70 is past the table: neither is stored nor
    // counted, so the road can still end; the variant-5 row spawns as variant 0.
    ASSERT_EQ(read_story("0,38,0,3,300,100,0\r\n0,70,0,3,300,100,0\r\n0,2,5,3,300,100,0\r\n"
                         "0,2,-2,3,320,100,0\r\n"),
              2);
    EXPECT_EQ(required_kills, 2);
    EXPECT_EQ(wave[0].pattern, 2);
    EXPECT_EQ(wave[0].variant, 5);
    EXPECT_EQ(wave[1].variant, -2);
    enemy_spawn();
    EXPECT_EQ(active_count(), 2);
    EXPECT_EQ(enemy[0].variant, 0);
    EXPECT_EQ(enemy[0].hp, enemy_hp_table[2][0]);
    EXPECT_EQ(enemy[1].variant, 0);
    EXPECT_EQ(wave[0].variant, 5);

    // A row written in memory with a bad kind is passed over without a spawn.
    EnemyWorld::reset();
    wave[0] = Wave{1, 0, 70, 0, 300, 100, 0, 3};
    wave[1] = Wave{1, 0, 1, 0, 300, 100, 0, 3};
    enemy_spawn();
    EXPECT_EQ(wave[0].state, 2);
    EXPECT_EQ(active_count(), 1);
    EXPECT_EQ(enemy[0].pattern, 1);
}

TEST_F(EnemySpawn, SummonDrawsAfterItsChecksAndStopsAtFiveCounted) {
    boss.hp = 100;
    gl.boss_time = 60;
    // Too much HP, or not on the interval: nothing and no draw.
    for (const auto& [threshold, interval] : {std::pair{99, 1}, std::pair{100, 7}}) {
        const uint32_t after = raw_after(3, 0);
        seed_random(3);
        enemy_summon(threshold, interval, 0);
        EXPECT_EQ(active_count(), 0);
        EXPECT_EQ(random_raw(), after);
    }
    // Interval 0 would divide by zero: nothing, and no draw.
    {
        const uint32_t after = raw_after(3, 0);
        seed_random(3);
        enemy_summon(100, 0, 0);
        EXPECT_EQ(active_count(), 0);
        EXPECT_EQ(random_raw(), after);
    }
    for (int n = 0; n < 5; ++n) {
        const int seed = 20 + n;
        seed_random(seed);
        random_int(1);
        random_int(1);
        const int r = random_int(10);
        const int dx = random_int(10);
        const int y = random_int(352);
        const uint32_t after = random_raw();
        seed_random(seed);
        enemy_summon(100, 20, 1);
        const Enemy& e = enemy[n];
        ASSERT_EQ(e.active, 1);
        EXPECT_EQ(e.x, r == 10 ? -50 - dx : 690 + dx);
        EXPECT_EQ(e.y, y);
        EXPECT_EQ(e.summoned, 1);
        EXPECT_EQ(e.variant, 0);
        EXPECT_EQ(e.hp, enemy_hp_table[1][0]);
        EXPECT_EQ(e.attribute, 0);   // summons take no attribute or drop kind
        EXPECT_EQ(e.drop_kind, 0);
        EXPECT_EQ(random_raw(), after);
    }
    const uint32_t after = raw_after(3, 0);
    seed_random(3);
    enemy_summon(100, 20, 1);
    EXPECT_EQ(active_count(), 5);
    EXPECT_EQ(random_raw(), after);
}

TEST_F(EnemySpawn, FixedSummonPlacesByBossKindAndSlotAndStopsAtTen) {
    boss.x = 200;
    boss.y = 150;
    boss.kind = 29;
    enemy_summon_fixed(40, 1, 9000);
    enemy_summon_fixed(40, 1, 9000);
    enemy_summon_fixed(40, 1, 9000);
    EXPECT_EQ(enemy[0].x, 300);
    EXPECT_EQ(enemy[0].y, 150);
    EXPECT_EQ(enemy[1].x, 100);
    EXPECT_EQ(enemy[1].y, 150);
    EXPECT_EQ(enemy[2].x, 0);   // slots past 1 stay at the origin
    EXPECT_EQ(enemy[2].y, 0);
    EXPECT_EQ(se_request[44], 1);
    EXPECT_EQ(enemy[0].hp, 9000);
    EXPECT_EQ(enemy[0].fixed_summon, 1);
    EXPECT_EQ(enemy[0].summoned, 1);
    EXPECT_EQ(enemy[0].drops[3], 0);   // 9000 HP: four drops
    EXPECT_EQ(enemy[0].drops[4], -1);
    EXPECT_EQ(battle.enemy_hp_total, 3 * 9000);

    EnemyWorld::reset();
    boss.kind = 26;
    boss.x = 319;
    enemy_summon_fixed(40, 0, 1000);
    boss.x = 320;
    enemy_summon_fixed(40, 0, 1000);
    EXPECT_EQ(enemy[0].x, -60);
    EXPECT_EQ(enemy[1].x, 700);
    EXPECT_EQ(enemy[1].y, 176);
    EXPECT_EQ(se_request[44], 0);

    EnemyWorld::reset();
    boss.kind = 5;
    gl.mode = 2;
    for (int n = 0; n < 12; ++n) enemy_summon_fixed(0, 0, 0);
    EXPECT_EQ(active_count(), 10);
    EXPECT_EQ(enemy[0].x, 0);
    EXPECT_EQ(enemy[0].hp, 0);   // no 500 for 0 and no hard-training factor
    EXPECT_EQ(enemy[0].power, 12);
}

TEST_F(EnemySpawn, SummonAtAPointWarpsInAndStopsAtTen) {
    enemy_summon_at(13, 2, 0, 50.5, 60.25);
    EXPECT_EQ(enemy[0].x, 50.5);
    EXPECT_EQ(enemy[0].y, 60.25);
    EXPECT_EQ(enemy[0].hp, 500);
    EXPECT_EQ(enemy[0].variant, 2);
    EXPECT_EQ(enemy[0].summoned, 1);
    EXPECT_EQ(se_request[44], 1);
    EXPECT_EQ(battle.enemy_hp_total, 500);
    for (int n = 0; n < 12; ++n) enemy_summon_at(13, 0, 700, 1, 1);
    EXPECT_EQ(active_count(), 10);
    // Screen enemies do not count toward the limit.
    for (int i = 0; i < 10; ++i) enemy[i].screen_spawn = 1;
    enemy_summon_at(13, 0, 700, 1, 1);
    EXPECT_EQ(active_count(), 11);
}

TEST_F(EnemySpawn, DispatcherSkipsBadKindsAndLogsUnknownActs) {
    place(0, 0, 0, 300, 100).pattern = 70;
    place(1, 0, 0, 300, 100).pattern = 38;
    place(2, 0, 0, 300, 100).cnt = 7;
    place(3, 0, 0, 300, 100).variant = 9;
    enemy_main();
    EXPECT_TRUE(log_has("enemy[i].patternの70値が不正です。"));
    EXPECT_TRUE(log_has("enemy[i].patternの38値が不正です。"));
    EXPECT_EQ(enemy[0].cnt, 0);
    EXPECT_EQ(enemy[0].total, 0);
    EXPECT_EQ(enemy[2].cnt, 2);   // the entry set 1, the dispatcher added 1
    EXPECT_EQ(enemy[2].total, 1);
    EXPECT_EQ(enemy[3].variant, 0);
    EXPECT_EQ(enemy[3].total, 1);

    clear_debug_overlay();
    place(4, 0, 0, 300, 100).act = 77;
    enemy[4].active = 1;
    enemy_main();
    EXPECT_TRUE(log_has("enemyact不正77"));
}

TEST_F(EnemySpawn, EveryKindWithActsHasAllFourCells) {
    for (int p = 0; p < ENEMY_PATTERNS; ++p) {
        for (int v = 0; v < ENEMY_VARIANTS; ++v) {
            EXPECT_EQ(enemyact_table[p][v] != nullptr, enemy_kind_usable(p)) << p << "/" << v;
        }
    }
}

}  // namespace
