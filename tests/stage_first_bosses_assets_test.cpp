// The set-up of stages 8 to 11 in each mode over the generated data: every
// boss cell table A cuts, the bullet kinds it sets, stage 8's replaced enemy
// set and the scene pictures are valid handles.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "stage/stage_setup.h"
#include "tests/support/test_support.h"

#include <string>
#include <vector>

namespace {

bool valid_graphic(int h) {
    int w = 0;
    int hh = 0;
    return h > 0 && get_graphic_size(h, &w, &hh) == 0;
}

struct KindCells {
    int kind, cells;
};

}  // namespace

TEST(StageFirstBossesAssets, StagesEightToElevenLoadEveryHandleTheyCut) {
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
    const std::vector<KindCells> jey = {{20, 3}, {21, 10}, {22, 10}, {28, 5}, {29, 10}};
    for (int stage = 8; stage <= 11; ++stage) {
        for (int mode = 0; mode <= 2; ++mode) {
            SCOPED_TRACE("stage " + std::to_string(stage) + " mode " + std::to_string(mode));
            gl.mode = mode;
            gl.route = mode == 0 ? 1 : 0;
            gl.category = 0;
            clear_debug_overlay();
            load_stage_assets(stage, gl.route);
            // The standard set: stop and dash 24 cells, shot 16, ko 6.
            for (const auto& [sheet, cells] : std::vector<std::pair<int, int>>{{0, 24}, {1, 24}, {3, 16}, {5, 6}}) {
                for (int c = 0; c < cells; ++c) EXPECT_TRUE(valid_graphic(boss_graph[sheet][c])) << sheet << "/" << c;
            }
            std::vector<KindCells> kinds;
            if (stage == 9 || stage == 10) kinds = jey;
            if (stage == 11) kinds = {{20, 6}};
            for (const KindCells& k : kinds) {
                for (int c = 0; c < k.cells; ++c) EXPECT_TRUE(valid_graphic(bullet_graph[k.kind][c])) << k.kind << "/" << c;
            }
            if (stage == 8) {
                for (int f = 0; f < 16; ++f) EXPECT_TRUE(valid_graphic(enemy_graph[12][0][f])) << f;
            } else {
                EXPECT_TRUE(valid_graphic(haze_graph[0]));
            }
            EXPECT_TRUE(valid_graphic(back_graph[0]));
            EXPECT_TRUE(valid_graphic(front_graph));
        }
    }
}
