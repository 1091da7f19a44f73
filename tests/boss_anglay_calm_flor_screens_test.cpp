// Headless screenshots of Anglay's, Calm's and Flor's fights in mid-attack,
// drawn by the action scene's layers from each stage's generated images, and
// Flor drawn through her cloak.
#include "boss/boss_tables.h"
#include "tests/boss_screens_fixture.h"

namespace {

// Each FightShot row names a fight, the act to force, how long to run it and the least it must
// show. The first test builds the stage scene for a row, runs the fight, counts the live bullets
// and then measures the saved picture. The second draws one frame at a time into the draw log and
// reads the blend strength of the boss images. The place hook is optional and sets boss fields for
// the fight, such as the cloak.
struct FightShot {
    const char* file;
    int stage, mode, route, category;
    void (*driver)();
    int act, frames, kind;
    int min_bullets, min_pixels;
    void (*place)() = nullptr;
};

// A cloak of 200 leaves a drawing strength of 255 - 200 = 55.
void half_cloak() { boss.cloak = 200; }
void half_cloak_wounded() {
    boss.cloak = 200;
    boss.phase2 = 1;
}

}  // namespace

TEST_F(BossFightScreens, AnglayCalmFlorInMidAttack) {
    const FightShot shots[] = {
        {"anglay_story_wheel.png", 8, 0, 4, 0, bossact_anglay, 46, 86 + 60, 15, 100, 1500},
        {"anglay_ice_tri_wheel.png", 14, 0, 4, 0, bossact_anglay_ice, 56, 86 + 60, 15, 60, 1500},
        {"anglay_training_cross_wheel.png", 2, 1, 0, 1, bossact_anglay_t, 56, 116 + 60, 15, 100, 1500},
        {"anglay_hard_cross_wheel_markers.png", 2, 2, 0, 1, bossact_anglay_h, 56, 116 + 120, 15, 100, 1500},
        {"calm_story_wind.png", 15, 0, 4, 0, bossact_calm, 66, 96 + 130, 17, 30, 1500},
        {"calm_story_finish.png", 15, 0, 4, 0, bossact_calm, 200, 50 + 110, 17, 12, 1000},
        {"calm_training_flower.png", 4, 1, 0, 1, bossact_calm_t, 86, 16 + 110, 17, 100, 1500},
        {"calm_hard_wheel_lances.png", 4, 2, 0, 1, bossact_calm_h, 96, 16 + 60, 17, 100, 1500},
        {"flor_story_chevron_ring.png", 11, 0, 3, 0, bossact_flor, 46, 86 + 50, 25, 100, 1500, half_cloak},
        {"flor_training_chevron_burst.png", 7, 1, 0, 1, bossact_flor_t, 66, 86 + 70, 25, 100, 1000, half_cloak},
        {"flor_hard_chevron_spin.png", 7, 2, 0, 1, bossact_flor_h, 76, 86 + 70, 25, 100, 1000, half_cloak_wounded},
    };
    for (const FightShot& s : shots) {
        SCOPED_TRACE(s.file);
        stage_scene(s.stage, s.mode, s.route, s.category, s.kind);
        boss.form = 1;
        fight(s.driver, s.act, s.frames, s.kind, s.place);
        // Bullets are counted in the barrage the boss holds at the end of the fight, whichever
        // slot that is.
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        clear_draw_target();
        Image img;
        ASSERT_TRUE(read_png(shot(s.file), &img));
        // The pixel bound is strict, unlike the bullet bound: a row asking for 1500 needs at least
        // 1501.
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), s.min_pixels);
    }
}

// Every boss image call of the frame runs at strength 255 - cloak; at 0 HP
// the cloak is gone and she is drawn whole.
TEST_F(BossFightScreens, FlorIsDrawnThroughHerCloak) {
    gl.stage = 11;
    gl.route = 4;
    load_stage_assets(11, 4);
    cut_halves();
    boss.form = 1;
    fight(bossact_flor, 36, 60, 25, half_cloak);
    // The cloak must have lasted through the 60 frames, or the 55 expected below would not hold.
    ASSERT_EQ(boss.cloak, 200);
    for (double hp : {10000.0, 0.0}) {
        boss.hp = hp;
        // The driver has to run once at 0 HP to drop the cloak; setting the HP alone does not
        // change it. The full HP pass comes first, while the cloak is still on.
        if (hp == 0) bossact_flor();
        int calls = 0, strength = -1;
        draw_log_start();
        graph_action();
        draw_log_stop();
        for (const DrawCall& c : draw_log()) {
            // Only the two halves of the current pose and frame count; the background, bullets and
            // other images are passed over.
            if (c.handle != boss_upper_graph[boss.pose][boss.frame] && c.handle != boss_lower_graph[boss.pose][boss.frame]) continue;
            ++calls;
            // A call without blending counts as full strength. The start value of -1 fails the
            // check if no boss image was drawn.
            strength = c.blend == 0 ? 255 : c.blend_param;
        }
        draw_log_clear();
        EXPECT_GE(calls, 1) << hp;
        EXPECT_EQ(strength, hp == 0 ? 255 : 55) << hp;
    }
}
