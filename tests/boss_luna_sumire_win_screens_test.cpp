// Headless screenshots of Luna's, Sumire's and Win's fights in mid-attack,
// drawn by the action scene's layers from the generated images of each stage.
#include "boss/boss_tables.h"
#include "shell/progress.h"
#include "tests/boss_screens_fixture.h"

namespace {

struct FightShot {
    const char* file;
    int stage, mode, route, category;
    void (*driver)();
    int act, frames, kind;
    int min_bullets;
    bool item50 = false;   // sub-weapon 50 in the fifth slot
};

}  // namespace

TEST_F(BossFightScreens, LunaSumireWinInMidAttack) {
    const FightShot shots[] = {
        {"luna_story_crescent_fan.png", 8, 0, 5, 0, bossact_luna, 46, 86 + 60, 28, 60},
        {"luna_training_split_burst.png", 10, 1, 0, 1, bossact_luna_t, 66, 86 + 45, 28, 150},
        {"luna_training_item50_triple_spiral.png", 10, 1, 0, 1, bossact_luna_t, 76, 16 + 120, 28, 200, true},
        {"luna_hard_rings.png", 10, 2, 0, 1, bossact_luna_h, 6, 46 + 60, 28, 80},
        {"sumire_story9_orb.png", 9, 0, 5, 0, bossact_sumire, 26, 116 + 120, 16, 1},
        {"sumire_story15_splitters.png", 15, 0, 3, 0, bossact_sumire15, 66, 86 + 130, 16, 9},
        {"sumire_training_homing.png", 1, 1, 0, 1, bossact_sumire15, 36, 16 + 90, 16, 20},
        {"sumire_story17_curl_emitters.png", 17, 0, 4, 0, bossact_sumire17, 46, 86 + 120, 16, 50},
        {"win_story11_gale.png", 11, 0, 5, 0, bossact_win, 66, 66 + 60, 27, 40},
        {"win_story12_boomerang.png", 12, 0, 3, 0, bossact_win12, 36, 16 + 150, 27, 20},
        {"win_training_chevron.png", 9, 1, 0, 1, bossact_win_t, 6, 46 + 100, 27, 50},
        {"win_hard_spiral.png", 9, 2, 0, 1, bossact_win_h, 86, 16 + 150, 27, 50},
    };
    for (const FightShot& s : shots) {
        SCOPED_TRACE(s.file);
        stage_scene(s.stage, s.mode, s.route, s.category, s.kind);
        boss.form = 1;
        progress.equip[player.chara][4] = s.item50 ? 50 : 0;
        fight(s.driver, s.act, s.frames, s.kind);
        EXPECT_GE(live_bullets(boss.barrage), s.min_bullets);
        clear_draw_target();   // as the frame loop does: the second-year stages draw no backdrop here
        Image img;
        ASSERT_TRUE(read_png(shot(s.file), &img));
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
    }
    progress.equip[player.chara][4] = 0;
}
