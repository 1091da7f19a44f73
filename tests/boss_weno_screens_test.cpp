// Headless screenshots of Weno's six fights in mid-attack, drawn by the action
// scene's layers from the generated images of each stage: her cast overlay in
// the colour of the attack, rails, beams, explosions, vortices, the wind and
// the escorts of the first fighting frame.
#include "boss/boss_tables.h"
#include "stage/records.h"
#include "tests/boss_screens_fixture.h"

#include <algorithm>

namespace {

struct WenoShot {
    const char* file;
    int stage, route;
    void (*driver)();
    int act, frames, sheet;
    int min_bullets, min_beams, escorts;
};

void weno_size() {
    boss.w = 112;
    boss.h = 96;
    boss.range = 35;
    boss.no_cast_pose = 1;
    boss.summon = 0;
}

int beams() {
    int n = 0;
    for (const Blade& b : blade) n += b.active != 0 && b.follow == 0 && b.length == 1 ? 1 : 0;
    return n;
}

int escorts() {
    int n = 0;
    for (const Enemy& e : enemy) n += e.active == 1 && e.pattern == 46 ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(BossFightScreens, WenoFightsInMidAttack) {
    const WenoShot shots[] = {
        {"weno13_rails.png", 13, 3, bossact_weno13, 36, 17 + 100, 0, 40, 2, 0},
        {"weno13_rir_beams.png", 13, 5, bossact_weno13_rir, 56, 17 + 75, 0, 0, 1, 1},
        {"weno16_blasts.png", 16, 3, bossact_weno16, 16, 17 + 100, 2, 1, 0, 1},
        {"weno16_rir_vortex_ring.png", 16, 5, bossact_weno16_rir, 36, 67 + 140, 2, 100, 0, 2},
        {"weno19_blast_star.png", 19, 3, bossact_weno19, 56, 77 + 35, 3, 10, 0, 1},
        {"weno19_rir_wind.png", 19, 5, bossact_weno19_rir, 111, 87 + 60, 1, 40, 0, 2},
    };
    for (const WenoShot& s : shots) {
        SCOPED_TRACE(s.file);
        stage_scene(s.stage, 0, s.route, 0, 29);   // Weno's cells are 112 x 96
        boss.form = 1;
        fight(s.driver, s.act, s.frames, 29, weno_size);
        EXPECT_EQ(boss.act, s.act) << "still in the attack";
        EXPECT_EQ(boss.sheet, s.sheet);
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        EXPECT_GE(beams(), s.min_beams);
        EXPECT_EQ(escorts(), s.escorts);
        clear_draw_target();   // as the frame loop does: the second-year stages draw no backdrop here
        draw_log_start();
        const std::string path = shot(s.file);
        draw_log_stop();
        // The overlay row of the cast pose: the sheet of the attack's colour, over pose 3.
        ASSERT_EQ(boss.pose, 3);
        const int overlay = boss_eff_graph[s.sheet][boss.frame];
        EXPECT_GT(overlay, 0);
        const auto& log = draw_log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const DrawCall& c) { return c.handle == overlay; }));
        draw_log_clear();
        Image img;
        ASSERT_TRUE(read_png(path, &img));
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
    }
}
