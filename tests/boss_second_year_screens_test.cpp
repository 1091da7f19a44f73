// Headless screenshots of Ai's, Every's and Jey's second-year fights in
// mid-attack, drawn by the action scene's layers from each stage's images.
#include "boss/boss_tables.h"
#include "boss/second/every2.h"
#include "tests/boss_screens_fixture.h"

namespace {

// One row is one fight and its screenshot. The three min fields are lower bounds, so a pattern may
// fire more without failing; a min_lasers of 0 asks for none.
struct YearTwoShot {
    const char* file;
    int stage, mode, route, category;
    void (*driver)();
    int form, act, frames, kind;
    int min_bullets, min_lasers, min_pixels;
};

// Counts the active blades whose follow is 0; those with another follow value are left out of the
// total.
int boss_lasers() {
    int n = 0;
    for (const Blade& b : blade) n += b.active != 0 && b.follow == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(BossFightScreens, SecondYearAiEveryJeyInMidAttack) {
    // The frames column is written as a sum: 86 + 90 runs the driver 176 times, starting from
    // count 1 of the act.
    const YearTwoShot shots[] = {
        {"ai2_story_orbit_lasers.png", 15, 0, 5, 0, bossact_ai2, 1, 76, 86 + 90, 9, 4, 8, 3000},
        {"ai2_training_arc_lasers.png", 16, 1, 0, 1, bossact_ai2_t, 1, 106, 120 + 130, 9, 100, 3, 3000},
        {"ai2_training_twin_orbs.png", 16, 1, 0, 1, bossact_ai2_t, 1, 16, 86 + 120, 9, 100, 0, 3000},
        {"every2_story14_wheel.png", 14, 0, 5, 0, bossact_every2, 1, 36, 16 + 40, 8, 30, 0, 1000},
        {"every2_story17_form2_ring_burst.png", 17, 0, 5, 0, bossact_every17, 2, 46, 86 + 60, 8, 200, 0, 1000},
        {"every2_training_turret.png", 11, 1, 0, 1, bossact_every2_t, 1, 36, 16 + 150, 8, 20, 0, 1000},
        {"jey2_story9_mark_scatter.png", 9, 0, 4, 0, bossact_jey2, 1, 11, 86 + 60, 11, 5, 0, 1000},
        {"jey18_mark_cross.png", 18, 0, 3, 0, bossact_jey18, 1, 66, 86 + 12, 11, 40, 0, 3000},
        {"jey2_training_mark_rain.png", 15, 1, 0, 1, bossact_jey2_t, 1, 86, 120 + 150, 11, 20, 0, 1000},
    };
    for (const YearTwoShot& s : shots) {
        SCOPED_TRACE(s.file);
        stage_scene(s.stage, s.mode, s.route, s.category, s.kind);
        // Set after the scene is built and before the fight starts, since fight() takes no form;
        // one row needs form 2.
        boss.form = s.form;
        fight(s.driver, s.act, s.frames, s.kind);
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        EXPECT_GE(boss_lasers(), s.min_lasers);
        // shot() draws and presents but does not clear, so pixels left from the row before would
        // otherwise be counted in this one.
        clear_draw_target();
        Image img;
        ASSERT_TRUE(read_png(shot(s.file), &img));
        // A pixel counts when its colour differs from the one at (2, 2), and the count must be
        // above the minimum, not equal to it.
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), s.min_pixels);
    }
}
