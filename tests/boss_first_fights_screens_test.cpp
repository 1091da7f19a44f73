// Headless screenshots of the fights of stages 8 to 11, drawn by the action
// scene's layers from the generated images of each stage.
#include "boss/boss_tables.h"
#include "tests/boss_screens_fixture.h"

namespace {

// Counts blades whose active is exactly 1 and whose follow is 0; a blade in another active state,
// or one that follows, is left out of the exact laser check.
int boss_lasers() {
    int n = 0;
    for (const Blade& b : blade) n += b.active == 1 && b.follow == 0 ? 1 : 0;
    return n;
}

// Of the three limits min_bullets is inclusive, lasers must match exactly, and min_pixels must be
// exceeded.
struct FightShot {
    const char* file;
    int stage, mode, route, form;
    void (*driver)();
    int act, frames, kind;
    int min_bullets, lasers, min_pixels;
};

}  // namespace

TEST_F(BossFightScreens, FightsOfStagesEightToEleven) {
    const FightShot shots[] = {
        {"every_story_ring_turn.png", 8, 0, 0, 1, bossact_every, 46, 16 + 140, 8, 200, 0, 3000},
        {"boy_training_warp_fan.png", 9, 1, 0, 3, bossact_boy_t, 51, 50 + 80, 10, 30, 0, 1000},
        {"jey_story_mark_burst.png", 10, 0, 0, 1, bossact_jey10, 51, 50 + 45, 11, 5, 0, 1000},
        {"ai_story_orbit_lasers.png", 11, 0, 2, 2, bossact_ai, 106, 50 + 80, 9, 4, 8, 1000},
        {"ai_story_finale.png", 11, 0, 2, 3, bossact_ai, 202, 50 + 210, 9, 32, 30, 5000},
    };
    for (const FightShot& s : shots) {
        SCOPED_TRACE(s.file);
        reset_boss_world_keep_kinds();
        // The laser count scans the whole blade array, so a blade left over from the previous row
        // would break the exact match.
        for (Blade& b : blade) clear_blade(b);
        gl.stage = s.stage;
        gl.mode = s.mode;
        gl.route = s.route;
        load_stage_assets(s.stage, 0);
        cut_halves();
        boss.form = s.form;
        fight(s.driver, s.act, s.frames, s.kind);
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        EXPECT_EQ(boss_lasers(), s.lasers);
        Image img;
        // A failed read leaves the test at once, so the rows after it are not run.
        ASSERT_TRUE(read_png(shot(s.file), &img));
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), s.min_pixels);
    }
}
