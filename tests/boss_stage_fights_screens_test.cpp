// Headless screenshots of the bosses of stages 2 to 7 with their barrages in
// flight, drawn by the action scene's layers over the real set-up of their
// stage (generated images), written for looking at by hand.
#include "action/action_layers.h"
#include "action/records.h"
#include "boss/boss_setup.h"
#include "enemy/enemy_spawn.h"
#include "enemy/records.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "player/player.h"
#include "stage/common_assets.h"
#include "stage/stage_setup.h"
#include "tests/boss_fixture.h"
#include "tests/support/test_support.h"

#include <memory>
#include <ostream>
#include <string>

namespace {

// One row gives a fight's setting, how long it runs and what the picture must hold. The file name
// also serves as the screenshot's name and, reshaped, as the name of the test case.
struct Picture {
    const char* file;
    int stage, mode;
    int act;       // the act the boss is put in at count 1
    int frames;    // frames the fight runs before the picture
    // Summed over all barrages. With 0 the bullet check passes without a single bullet, so the
    // pixel comparison alone has to show the attack.
    int min_bullets;
    void (*after)() = nullptr;   // what else the picture shows
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing row
// instead of the bytes of the struct.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

// A summoned enemy walked into the field beside the boss.
void summon_into_field(int pattern) {
    gl.boss_time = 0;
    enemy_summon(trunc_to_int(boss.hp_max), 1, pattern);
    // Every active summoned enemy is moved, so one summoned earlier in the fight would land on the
    // same point.
    for (Enemy& e : enemy) {
        if (e.active == 1 && e.summoned == 1) {
            e.x = 520;
            e.y = 120;
        }
    }
}
// Picture::after takes no arguments, so each pattern needs its own wrapper.
void summon_tsugami() { summon_into_field(5); }
void summon_kawakami() { summon_into_field(8); }

class StageBossScreens : public ::testing::TestWithParam<Picture> {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, true);
        load_common();
        BulletKind kinds[BULLET_KINDS];
        // The kinds load_common left are copied out and put back, so the bullets are drawn from
        // the loaded table whatever reset_boss_world writes there.
        std::memcpy(kinds, bullet_kind, sizeof kinds);
        reset_boss_world();
        std::memcpy(bullet_kind, kinds, sizeof kinds);
        // Drops an earlier suite left lying would show in the picture.
        for (Item& it : item) clear_item(it);
        for (Pickup& p : pickup) clear_pickup(p);
    }
    void TearDown() override {
        // The platform was built on the temporary root's path, so it goes before the root does.
        platform_.reset();
        root_.reset();
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

// Pixels of the field that differ from the picture of the same frame without
// the boss's bullets and blades.
int differing_pixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < 352; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            // A pixel counts once however many of its three colour bytes differ.
            n += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
        }
    }
    return n;
}

// Draws the current state without running a fight frame, so two calls in a row show the same
// moment. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function
// that returns a value.
std::string write_shot(const std::string& name) {
    graph_action();
    present_frame();
    const std::string dir = std::string(QV_BINARY_DIR) + "/boss_screens";   // looked at by hand
    make_dir(dir.c_str());
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(harness_write_screenshot(path));
    return path;
}

}  // namespace

TEST_P(StageBossScreens, FightDrawsItsSheetAndBarrages) {
    const Picture& s = GetParam();
    gl.stage = s.stage;
    gl.mode = s.mode;
    gl.route = 0;
    gl.category = 0;
    load_stage_assets(s.stage, 0);
    boss_init(s.stage, 0);
    // Setting state 2 by hand skips the entrance. The position, act and count are written after
    // boss_init so that they stand whatever it set.
    boss.state = 2;
    boss.x = 320;
    boss.y = 176;
    boss.ang = PI;
    boss.act = s.act;
    boss.cnt = 1;
    player.x = 120;
    player.y = 250;
    gl.action_on = 1;
    gl.frame = 1;
    gl.func_state = 100;
    back_bright = 255;
    fade_bright = 255;
    for (int f = 0; f < s.frames; ++f) {
        boss_dispatch(s.stage);
        blade_update(0);
    }
    // The summon follows the last fight frame, so the enemy stands still at its point. It is in
    // both pictures and adds nothing to their difference.
    if (s.after != nullptr) s.after();
    int bullets = 0;
    for (int k = 0; k < BARRAGE_COUNT; ++k) bullets += live_bullets(k);
    EXPECT_GE(bullets, s.min_bullets);
    ASSERT_GE(boss_graph[0][0], 0) << "the boss sheet was loaded";
    Image with, without;
    ASSERT_TRUE(read_png(write_shot(s.file), &with));
    // Only bullets and blades are cleared between the two pictures. The boss, the player and a
    // summoned enemy stay, so the difference measures the barrage.
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    ASSERT_TRUE(read_png(write_shot(std::string("bare_") + s.file), &without));
    // 500 is a small part of the 640 x 352 = 225280 pixels compared, yet more than a few stray
    // ones could reach.
    EXPECT_GT(differing_pixels(with, without), 500) << "the barrage shows";
}

// Each stage from 2 to 7 has one row for each of the modes 0, 1 and 2. A new row needs a file name
// of its own, since both the picture and the test name come from it.
INSTANTIATE_TEST_SUITE_P(
    Bosses, StageBossScreens,
    ::testing::Values(Picture{"yagami_story_wings.png", 2, 0, 121, 80, 20},
                      Picture{"yagami_training_rings.png", 2, 1, 101, 90, 30},
                      Picture{"yagami_hard_scissors.png", 2, 2, 31, 120, 60},
                      Picture{"hebigami_story_side_streams.png", 3, 0, 121, 230, 60},
                      Picture{"hebigami_training_sweep.png", 3, 1, 101, 100, 60},
                      Picture{"hebigami_hard_sweep_dense.png", 3, 2, 8, 100, 60},
                      Picture{"kagami_story_rings.png", 4, 0, 36, 160, 100, summon_tsugami},
                      Picture{"kagami_training_sweep_beam.png", 4, 1, 41, 90, 0, summon_tsugami},
                      Picture{"kagami_hard_wave_fan.png", 4, 2, 101, 80, 60},
                      Picture{"kawakami_story_closing_fan.png", 5, 0, 61, 160, 30, summon_kawakami},
                      Picture{"kawakami_training_triple_spiral.png", 5, 1, 26, 80, 100, summon_kawakami},
                      Picture{"tsuchikawa_hard_spin_rush.png", 5, 2, 71, 80, 15},
                      Picture{"tial_story_orbit_ring.png", 6, 0, 6, 50, 21},
                      Picture{"tial_training_pulse_scatter.png", 6, 1, 26, 100, 60},
                      Picture{"tial_hard_wall.png", 6, 2, 6, 80, 60},
                      Picture{"okugami_story_orbit_rings.png", 7, 0, 51, 50, 41},
                      Picture{"okugami_training_spiral_arms.png", 7, 1, 76, 80, 200},
                      Picture{"okugami_hard_sweep_blades.png", 7, 2, 31, 90, 0}),
    [](const ::testing::TestParamInfo<Picture>& p) {
        std::string n = p.param.file;
        // GoogleTest allows no dot in a parameter name and advises against underscores, so
        // yagami_story_wings.png becomes yagamiXstoryXwings.
        std::string out;
        for (char c : n.substr(0, n.find('.'))) out += c == '_' ? 'X' : c;
        return out;
    });
