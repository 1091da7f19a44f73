// Headless screenshots of the fights of stages 8 to 11, drawn by the action
// scene's layers from the generated images of each stage.
#include "boss/boss_tables.h"
#include "tests/boss_screens_fixture.h"

TEST_F(BossFightScreens, EveryRingsStopAndTurn) {
    gl.stage = 8;
    gl.mode = 0;
    load_stage_assets(8, 0);
    cut_halves();
    fight(bossact_every, 46, 16 + 140, 8);
    ASSERT_GT(live_bullets(boss.barrage), 200);
    Image img;
    ASSERT_TRUE(read_png(shot("every_story_ring_turn.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 3000);
}
