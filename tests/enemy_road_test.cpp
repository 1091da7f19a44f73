// The repository's stage-1 roads run through the spawner and the acts: every
// row comes, the left edge and the blocks are met, the log stays clean; and a
// headless picture of the road with its enemies.
#include "action/geometry.h"
#include "enemy/enemy_spawn.h"
#include "enemy/enemy_table.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "action/action_layers.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "platform/harness.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> source_bytes(const std::string& relative) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the rest of the action frame does to the enemies, in the simplest form:
// the player stands on the left, scrolls the stage when it may, hurts each
// enemy once it has been around a while, and shoots it down later.
struct RoadRun {
    int frames = 0;
    int left_spawns = 0;
    int blocked_walks = 0;
    int flinches = 0;
    int kinds_seen[ENEMY_PATTERNS] = {};

    void defeat(int i) {
        Enemy& e = enemy[i];
        e.active = 0;
        if (e.screen_spawn == 1) gl.screen_enemies -= 1;
        gl.kill_count += 1;
    }

    void frame() {
        gl.count += 1;
        ++frames;
        if (stage_moving == 1 && scroll_total < 640) {
            scroll_speed = 4;
            scroll_pos += 4;
            scroll_total += 4;
        } else {
            scroll_speed = 0;
        }
        bool was_active[ENEMY_COUNT];
        double old_x[ENEMY_COUNT];
        for (int i = 0; i < ENEMY_COUNT; ++i) was_active[i] = enemy[i].active == 1;
        enemy_spawn();
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            const Enemy& e = enemy[i];
            if (e.active == 1 && !was_active[i]) {
                kinds_seen[e.pattern] += 1;
                if (e.x < 0) ++left_spawns;
            }
            old_x[i] = e.x;
        }
        enemy_main();
        bullet_group_main();
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            Enemy& e = enemy[i];
            if (e.active != 1) continue;
            // A walker with a speed whose x did not move was stopped by a block.
            if (e.pattern == 2 && e.act != -2 && e.speed != 0 && std::fabs(std::cos(e.move_angle)) > 0.05 &&
                e.x == old_x[i] && scroll_speed == 0) {
                ++blocked_walks;
            }
            const bool in_field = e.x >= 0 && e.x <= 640 && e.y >= 0 && e.y <= 352;
            // Walkers are left unhurt, so that the ones sent at a block reach it.
            if (e.total == 150 && i % 2 == 0 && e.pattern != 2) e.damage_sum += 100;
            if (e.flinch_cnt == 449) ++flinches;
            if (in_field && e.total >= 420) defeat(i);
            else if (e.total >= 1500) defeat(i);   // one that never came in
        }
    }
};

struct RoadFile {
    const char* story;
    const char* stage;
    int mode;
};

class EnemyRoad : public EnemyWorld {
protected:
    // A clean world with the player on the left, the waves and blocks of the
    // two files read; the number of wave rows, -1 without a wave file.
    static int start_road(const char* story_file, const char* stage_file, int mode) {
        EnemyWorld::reset();
        gl.mode = mode;
        player.x = 100;
        player.y = 176;
        player.angle = HALF_PI;
        const auto story = source_bytes(story_file);
        const auto stage = source_bytes(stage_file);
        EXPECT_FALSE(story.empty()) << story_file;
        if (story.empty()) return -1;
        const int rows = read_story_bytes(story.data(), story.size());
        finish_blocks(read_stage_bytes(stage.data(), stage.size(), 1));
        return rows;
    }
};

TEST_F(EnemyRoad, StageOneRoadsRunThroughWithACleanLog) {
    const RoadFile files[] = {
        {"etc/data/csv/story/mi_story/y1/storyH01.csv", "etc/data/csv/stage/y1/1_0.csv", 0},
        {"etc/data/csv/story/ht_story/storyH01.csv", "etc/data/csv/stage/ht/1_0.csv", 2},
        {"etc/data/csv/story/storyHdefa.csv", "etc/data/csv/stage/default_training.csv", 1},
    };
    for (const RoadFile& f : files) {
        const int rows = start_road(f.story, f.stage, f.mode);
        ASSERT_GT(rows, 10);
        ASSERT_GT(gl.block_num, 0);

        RoadRun run;
        while (run.frames < 40000 && gl.kill_count < required_kills) run.frame();
        EXPECT_EQ(gl.kill_count, required_kills) << f.story;
        for (int j = 0; j < rows; ++j) {
            if (wave[j].screen == 0) {
                EXPECT_EQ(wave[j].state, 2) << f.story << " row " << j;
            }
        }
        EXPECT_GE(run.left_spawns, 1) << f.story;
        EXPECT_GT(run.blocked_walks, 0) << f.story;
        EXPECT_GT(run.flinches, 0) << f.story;
        for (int p = 0; p <= 7; ++p) EXPECT_GT(run.kinds_seen[p], 0) << f.story << " kind " << p;
        EXPECT_FALSE(log_has("enemyact不正")) << f.story;
        EXPECT_FALSE(log_has("enemy[i].patternの")) << f.story;
        EXPECT_EQ(scroll_pos % 640, 0);
        EXPECT_GE(scroll_pos, 640);
    }
}

// The road waves of stages 2 to 11, story (both routes where they part) and
// hard training; with the number of scroll markers of each.
struct LaterRoad {
    const char* story;
    int mode;
    int markers;
};
constexpr LaterRoad LATER_ROADS[] = {
    {"etc/data/csv/story/mi_story/y1/storyH02.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH03.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH04.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH05.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH06.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH07.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH08.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH08_2.csv", 0, 2},
    {"etc/data/csv/story/mi_story/y1/storyH09.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH09_2.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH010.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH010_2.csv", 0, 1},
    {"etc/data/csv/story/mi_story/y1/storyH011.csv", 0, 0},
    {"etc/data/csv/story/ht_story/storyH02.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH03.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH04.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH05.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH06.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH07.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH08.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH09.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH010.csv", 2, 1},
    {"etc/data/csv/story/ht_story/storyH011.csv", 2, 1},
};

// These stages have no stage files of their own yet: the default blocks serve.
const char* default_stage(int mode) {
    return mode == 2 ? "etc/data/csv/stage/ht/default_ht.csv" : "etc/data/csv/stage/default.csv";
}

TEST_F(EnemyRoad, LaterRoadsRunThroughWithACleanLog) {
    for (const LaterRoad& f : LATER_ROADS) {
        const int rows = start_road(f.story, default_stage(f.mode), f.mode);
        ASSERT_GE(rows, 0) << f.story;
        RoadRun run;
        while (run.frames < 40000 && gl.kill_count < required_kills) run.frame();
        EXPECT_EQ(gl.kill_count, required_kills) << f.story;
        EXPECT_LT(run.frames, 40000) << f.story;
        for (int j = 0; j < rows; ++j) {
            if (wave[j].screen == 0) { EXPECT_EQ(wave[j].state, 2) << f.story << " row " << j; }
        }
        EXPECT_FALSE(log_has("enemyact不正")) << f.story;
        EXPECT_FALSE(log_has("enemy[i].patternの")) << f.story;
        EXPECT_EQ(scroll_pos, 640 * f.markers) << f.story;
    }
}

// The rows keep the spawner's rules, and together the files call in every act
// function of kinds 10 to 62 but the boss's partners, p41's through its parents.
TEST_F(EnemyRoad, LaterRoadsKeepTheSpawnersRulesAndReachEveryLaterKind) {
    std::set<EnemyAct> reached;
    int menace_rows = 0;
    for (const LaterRoad& f : LATER_ROADS) {
        EnemyWorld::reset();
        const auto story = source_bytes(f.story);
        const int rows = read_story_bytes(story.data(), story.size());
        bool screen_seen = false;
        int markers = 0, strong = 0;
        for (int j = 0; j < rows; ++j) {
            const Wave& w = wave[j];
            SCOPED_TRACE(std::string(f.story) + " row " + std::to_string(j));
            EXPECT_TRUE(w.variant >= 0 && w.variant <= 3);
            EXPECT_TRUE(enemy_kind_usable(w.pattern));
            EXPECT_NE(w.pattern, 41);
            EXPECT_NE(w.pattern, 45);
            EXPECT_NE(w.pattern, 46);
            if (w.screen != 0) screen_seen = true;
            else EXPECT_FALSE(screen_seen) << "a timed row after a screen row waits for ever";
            if (w.screen == 0 && w.max_alive == 0) ++markers;
            if (w.pattern >= 60) ++strong;
            if (w.pattern == 11 && w.variant == 3) ++menace_rows;
            reached.insert(enemyact_table[w.pattern][w.variant]);
            // Children: a puragami's kopuragami, tagami's and kogami's divers.
            if (w.pattern == 22) reached.insert(enemyact_table[23][w.variant]);
            if (w.pattern == 28 && (w.variant == 0 || w.variant == 2)) reached.insert(enemyact_table[41][0]);
            if (w.pattern == 28 && w.variant == 3) reached.insert(enemyact_table[41][1]);
            if ((w.pattern == 29 && w.variant >= 2) || w.pattern == 62) reached.insert(enemyact_table[41][2]);
        }
        EXPECT_EQ(markers, f.markers) << f.story;
        EXPECT_LE(strong, 1) << f.story;
    }
    EXPECT_GE(menace_rows, 1);
    std::vector<int> missing;
    for (int p = 10; p <= 62; ++p) {
        if (p == 45 || p == 46) continue;
        for (int v = 0; v < 4; ++v) {
            const EnemyAct fn = enemyact_table[p][v];
            if (fn != nullptr && reached.count(fn) == 0) missing.push_back(p * 10 + v);
        }
    }
    EXPECT_EQ(missing, std::vector<int>{}) << "kind * 10 + variant";
}

// Stage 8's waves load Every's summons: patterns 2 and 10 of variant 0.
TEST_F(EnemyRoad, StageEightLoadsTheSheetsOfEverysSummons) {
    for (const char* f :
         {"etc/data/csv/story/mi_story/y1/storyH08.csv", "etc/data/csv/story/mi_story/y1/storyH08_2.csv"}) {
        EnemyWorld::reset();
        const auto story = source_bytes(f);
        const int rows = read_story_bytes(story.data(), story.size());
        bool two = false, ten = false;
        for (int j = 0; j < rows; ++j) {
            two = two || (wave[j].pattern == 2 && wave[j].variant == 0);
            ten = ten || (wave[j].pattern == 10 && wave[j].variant == 0);
        }
        EXPECT_TRUE(two && ten) << f;
    }
}

// Headless picture of the road part of story mission 1 (look at it).
class EnemyRoadScreen : public EnemyWorld {};

TEST_F(EnemyRoadScreen, StageOneRoadScreenshot) {
    TempRoot root;
    HeadlessPlatform platform(root.path);
    gl.mode = 0;
    gl.route = 0;
    gl.stage = 1;
    player.x = 100;
    player.y = 176;
    player.angle = HALF_PI;
    load_story(1);
    load_stage(1);
    ASSERT_GT(enemy_graph[0][0][0], 0);
    RoadRun run;
    const unsigned ground = make_color(40, 60, 50);
    const unsigned wall = make_color(150, 140, 120);
    int shot = 0;
    for (const int until : {330, 900, 1200}) {
        while (run.frames < until) run.frame();
        clear_draw_target();
        draw_box(0, 0, 640, 352, ground, 1);
        for (int k = 0; k < gl.block_num; ++k) {
            const Block& b = block[k];
            if (b.state != 1 || b.collidable != 1) continue;
            draw_box(static_cast<int>(b.box.x1) - scroll_pos, static_cast<int>(b.box.y1),
                     static_cast<int>(b.box.x2) - scroll_pos, static_cast<int>(b.box.y2), wall, 1);
        }
        int drawn = 0;
        for (int layer = -1; layer <= 1; ++layer) {
            for (const Enemy& e : enemy) {
                if (e.active != 1 || e.through != layer) continue;
                const int h = enemy_graph[e.pattern][e.variant][e.frame];
                draw_graphic_rotated(static_cast<int>(e.x), static_cast<int>(e.y), 1.0, 0.0, h, 1, 0);
                if (e.x > 0 && e.x < 640 && h > 0) ++drawn;
            }
        }
        draw_circle(static_cast<int>(player.x), static_cast<int>(player.y), 10, make_color(255, 255, 255), 1);
        present_frame();
        const std::string path = std::string(QV_BINARY_DIR) + "/enemy_road_stage1_" + std::to_string(++shot) + ".png";
        ASSERT_TRUE(harness_write_screenshot(path));
        EXPECT_GE(drawn, 1) << until;
        Image img;
        ASSERT_TRUE(read_png(path, &img));
        EXPECT_EQ(img.width, 640);
    }
}

// Every act function of kinds 10 to 62 on the field: each enemy placed in a
// grid and run for 60 frames, so that many of them have started to fire; three
// headless pictures with the enemies and their bullets (look at them).
TEST_F(EnemyRoadScreen, LaterKindsGallery) {
    TempRoot root;
    HeadlessPlatform platform(root.path);
    config.volume = 2;
    load_common();
    std::vector<std::pair<int, int>> kinds;   // (pattern, variant) of each act function
    std::set<EnemyAct> seen;
    for (int p = 10; p <= 62; ++p) {
        for (int v = 0; v < 4; ++v) {
            const EnemyAct fn = enemyact_table[p][v];
            if (fn == nullptr || p == 45 || p == 46 || !seen.insert(fn).second) continue;
            kinds.emplace_back(p, v);
        }
    }
    ASSERT_GE(kinds.size(), 45u);
    // 21 a picture leaves slots for the children some of them drop.
    constexpr size_t PER_PICTURE = 21;
    const int pictures = static_cast<int>((kinds.size() + PER_PICTURE - 1) / PER_PICTURE);
    for (int picture = 0; picture < pictures; ++picture) {
        EnemyWorld::reset();
        const size_t first = picture * PER_PICTURE, last = std::min(kinds.size(), first + PER_PICTURE);
        int rows = 0;
        for (size_t k = first; k < last; ++k) {
            wave[rows].state = 1;
            wave[rows].pattern = kinds[k].first;
            wave[rows].variant = kinds[k].second;
            ++rows;
        }
        load_enemy_sheets(rows);
        for (Wave& w : wave) clear_wave(w);
        player.x = 320;
        player.y = 330;
        for (size_t k = first; k < last; ++k) {
            const int n = static_cast<int>(k - first);
            Enemy& e = place(n, kinds[k].first, kinds[k].second, 60 + (n % 7) * 86, 50 + (n / 7) * 100);
            e.entry_count = n % 8;
        }
        for (int f = 0; f < 60; ++f) {
            gl.count += 1;
            enemy_main();
            bullet_group_main();
        }
        int bullets = 0, drawn = 0;
        for (const BulletGroup& g : bullet_group) {
            for (const Bullet& b : g.bullet) bullets += b.active == 1;
        }
        for (const Enemy& e : enemy) drawn += e.active == 1 && enemy_graph[e.pattern][e.variant][e.frame] > 0;
        clear_draw_target();
        draw_box(0, 0, 640, 352, make_color(40, 60, 50), 1);
        for (int layer = -1; layer <= 1; ++layer) graph_enemy(layer);
        graph_bullet();
        draw_circle(static_cast<int>(player.x), static_cast<int>(player.y), 10, make_color(255, 255, 255), 1);
        present_frame();
        const std::string path = std::string(QV_BINARY_DIR) + "/enemy_gallery_" + std::to_string(picture + 1) + ".png";
        ASSERT_TRUE(harness_write_screenshot(path));
        EXPECT_GE(drawn, static_cast<int>(last - first) - 4) << picture;
        EXPECT_GT(bullets, 20) << picture;
        EXPECT_FALSE(log_has("enemyact不正"));
    }
}

}  // namespace
