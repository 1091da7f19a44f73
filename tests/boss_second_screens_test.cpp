// Headless screenshots of the second-part fights in mid-attack, drawn by the
// action scene's layers from the generated images of each stage.
#include "boss/boss_tables.h"
#include "shell/progress.h"
#include "tests/boss_screens_fixture.h"

namespace {

struct SecondShot {
    const char* file;
    int stage, mode, route, category;
    void (*driver)();
    int act, frames, kind;
    int min_bullets, min_pixels;
    bool item50 = false;   // sub-weapon 50 in the fifth slot
};

// The halves boss_init cuts, by the size of the boss's kind (Kumita's cells are 70 x 70).
void cut_halves_of(int kind) {
    const int w = boss_size[kind].w, h = boss_size[kind].h;
    for (int c = 0; c < BOSS_SHEETS * BOSS_CELLS; ++c) {
        const int g = (&boss_graph[0][0])[c];
        if (g <= 0) continue;
        (&boss_upper_graph[0][0])[c] = derive_graphic(g, 0, 0, w, h / 2);
        (&boss_lower_graph[0][0])[c] = derive_graphic(g, 0, h / 2, w, h - h / 2);
    }
}

}  // namespace

TEST_F(BossFightScreens, SecondPartFightsInMidAttack) {
    const SecondShot shots[] = {
        {"kei_story_twin_stream.png", 7, 0, 3, 0, bossact_kei, 46, 86 + 60, 10, 200, 3000},
        {"kei_training_player_ring.png", 14, 1, 0, 1, bossact_kei_t, 31, 66 + 80, 10, 20, 1000},
        {"kei_hard_mine_lines.png", 14, 2, 0, 1, bossact_kei_h, 56, 66 + 45, 10, 60, 1000},
        {"kumita_story_spin_rods.png", 8, 0, 3, 0, bossact_kumita, 6, 46 + 60, 23, 20, 1000},
        {"kumita_training_square_burst.png", 5, 1, 0, 1, bossact_kumita_t, 46, 86 + 40, 23, 200, 1000},
        {"kumita_hard_retreat_lances.png", 5, 2, 0, 1, bossact_kumita_h, 56, 16 + 60, 23, 30, 1000},
        {"kiichi_story14_spiral_burst.png", 14, 0, 3, 0, bossact_kiichi14, 46, 86 + 50, 24, 100, 1000},
        {"kiichi_story17_cross_sweep.png", 17, 0, 3, 0, bossact_kiichi17, 26, 116 + 40, 24, 200, 1000},
        {"kiichi_training_orb_lasers.png", 12, 1, 0, 1, bossact_kiichi_t, 66, 86 + 130, 24, 30, 1000},
        {"kotori_story_call_allies.png", 12, 0, 5, 0, bossact_kotori, 61, 16 + 50, 26, 0, 1000},
        {"kotori_training_guards.png", 8, 1, 0, 1, bossact_kotori_t, 61, 86 + 70, 26, 0, 1000},
        {"kotori_training_item50_spiral.png", 8, 1, 0, 1, bossact_kotori_t, 46, 86 + 60, 26, 200, 1000, true},
        {"kotori_hard_mine_dash.png", 8, 2, 0, 1, bossact_kotori_h, 21, 86 + 60, 26, 20, 1000},
    };
    for (const SecondShot& s : shots) {
        SCOPED_TRACE(s.file);
        set_up_stage_fight(s.stage, s.mode, s.route, s.category);
        cut_halves_of(s.kind);
        if (s.item50) progress.equip[player.chara][4] = 50;
        fight(s.driver, s.act, s.frames, s.kind);
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        clear_draw_target();   // as the frame loop does: the second-year stages draw no backdrop here
        Image img;
        ASSERT_TRUE(read_png(shot(s.file), &img));
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), s.min_pixels);
    }
}
