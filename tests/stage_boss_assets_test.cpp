// The set-up of stages 2 to 7 in story, training and hard training over the
// generated data: every boss cell the stage cuts, the summons' replaced
// enemy cells, the background, the haze and the strip hold valid handles.
#include "action/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "stage/stage_setup.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool valid_graphic(int h) {
    int w = 0;
    int hh = 0;
    return h > 0 && get_graphic_size(h, &w, &hh) == 0;
}

struct StageSheets {
    int stage;
    int cells[6];        // cells cut into boss_graph[0..5]
    int summon_pattern;  // the kind whose sheet story and training replace, or -1
    int summon_cells;
};

const StageSheets stage_sheets[] = {
    {2, {8, 8, 8, 0, 0, 0}, -1, 0},
    {3, {12, 12, 0, 0, 0, 0}, -1, 0},
    {4, {14, 14, 0, 0, 0, 0}, 5, 16},
    {5, {8, 12, 8, 12, 0, 0}, 8, 20},
    {6, {24, 24, 24, 16, 20, 6}, -1, 0},
    {7, {10, 10, 10, 10, 0, 0}, -1, 0},
};

}  // namespace

TEST(StageBossAssets, EveryModeOfTheStagesLoadsItsBossSceneAndSummons) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    for (const StageSheets& s : stage_sheets) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "stage " << s.stage << " mode " << mode);
            std::memset(boss_graph, 0xff, sizeof boss_graph);
            std::memset(enemy_graph, 0xff, sizeof enemy_graph);
            gl.mode = mode;
            gl.route = 0;
            gl.category = 0;
            gl.stage = s.stage;
            clear_debug_overlay();
            load_stage_assets(s.stage, 0);
            for (int sheet = 0; sheet < 6; ++sheet) {
                for (int c = 0; c < s.cells[sheet]; ++c) {
                    EXPECT_TRUE(valid_graphic(boss_graph[sheet][c])) << sheet << "/" << c;
                }
            }
            if (s.summon_pattern >= 0 && mode != 2) {
                for (int c = 0; c < s.summon_cells; ++c) {
                    EXPECT_TRUE(valid_graphic(enemy_graph[s.summon_pattern][0][c])) << c;
                }
            }
            EXPECT_TRUE(valid_graphic(back_graph[0]));
            EXPECT_TRUE(valid_graphic(haze_graph[0]));
            EXPECT_TRUE(valid_graphic(front_graph));
        }
    }
}
