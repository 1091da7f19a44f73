// The repository's stage-1 roads run through the spawner and the acts: every
// row comes, the left edge and the blocks are met, the log stays clean; and a
// headless picture of the road with its enemies.
#include "action/geometry.h"
#include "enemy/enemy_spawn.h"
#include "enemy/enemy_table.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "platform/harness.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <fstream>
#include <iterator>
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

class EnemyRoad : public EnemyWorld {};

TEST_F(EnemyRoad, StageOneRoadsRunThroughWithACleanLog) {
    const RoadFile files[] = {
        {"etc/data/csv/story/mi_story/y1/storyH01.csv", "etc/data/csv/stage/y1/1_0.csv", 0},
        {"etc/data/csv/story/ht_story/storyH01.csv", "etc/data/csv/stage/ht/1_0.csv", 2},
        {"etc/data/csv/story/storyHdefa.csv", "etc/data/csv/stage/default_training.csv", 1},
    };
    for (const RoadFile& f : files) {
        EnemyWorld::reset();
        gl.mode = f.mode;
        player.x = 100;
        player.y = 176;
        player.angle = HALF_PI;
        const auto story = source_bytes(f.story);
        const auto stage = source_bytes(f.stage);
        ASSERT_FALSE(story.empty()) << f.story;
        const int rows = read_story_bytes(story.data(), story.size());
        ASSERT_GT(rows, 10);
        finish_blocks(read_stage_bytes(stage.data(), stage.size(), 1));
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

}  // namespace
