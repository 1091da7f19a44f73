// The bosses of stages 2 to 7 over their real stage set-up: Yagami's shot
// ellipse, Tial walking on once every block of her yard was broken, and the
// summoned enemies counted when they fall.
#include "action/blocks.h"
#include "action/damage.h"
#include "action/hit_tests.h"
#include "action/records.h"
#include "boss/boss_move.h"
#include "boss/boss_setup.h"
#include "enemy/enemy_spawn.h"
#include "enemy/records.h"
#include "player/records.h"
#include "stage/records.h"
#include "stage/stage_csv.h"
#include "tests/boss_fixture.h"
#include "tests/support/test_support.h"

#include <memory>

namespace {

class StageBossWorld : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, false);
        reset_boss_world();
    }
    void TearDown() override {
        platform_.reset();
        root_.reset();
    }
    // The stage's blocks and its boss, past the entrance.
    static void fight(int stage, int mode) {
        // The mode, route, category and stage are set before load_stage and boss_init so that both
        // see the fight being asked for.
        gl.mode = mode;
        gl.route = 0;
        gl.category = 0;
        gl.stage = stage;
        scroll_pos = 0;
        load_stage(stage);
        boss_init(stage, 0);
        // Runs the entrance at most 302 frames and leaves as soon as state 2 is reached. A failed
        // ASSERT here returns from this helper alone, not from the test that called it.
        for (int f = 0; f < 302 && boss.state != 2; ++f) boss_dispatch(stage);
        ASSERT_EQ(boss.state, 2);
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

// Fills slot 0, the index the tests hand to hit_shot_boss, and returns it so that a test can move
// the same shot.
Shot& still_shot(double x, double y) {
    Shot& s = shot[0];
    s.cnt = 1;
    s.x = x;
    s.y = y;
    s.radius = 1;
    s.speed = 0;
    s.angle = 0;
    return s;
}

}  // namespace

TEST_F(StageBossWorld, YagamiTakesShotsOnItsEllipseNotItsCircle) {
    fight(2, 0);
    ASSERT_EQ(boss.kind, 2);
    EXPECT_EQ(boss.box_w, 70);
    EXPECT_EQ(boss.box_h, 45);
    EXPECT_EQ(boss.range, 45);
    // The box sizes act as half axes: (65 / 70) squared is about 0.86, below 1, so the shot hits.
    // The circle with the shot's radius would reach only 45 + 1 = 46.
    Shot& s = still_shot(boss.x - 65, boss.y);   // inside the ellipse, outside the circle of 45
    EXPECT_EQ(hit_shot_boss(0), 1);
    // Here (60 / 70) squared plus (40 / 45) squared is about 1.52, above 1, although 60 < 70 and
    // 40 < 45.
    s.x = boss.x - 60;                           // inside the 70 x 45 rectangle, outside the ellipse
    s.y = boss.y - 40;
    EXPECT_EQ(hit_shot_boss(0), 0);
}

TEST_F(StageBossWorld, TialWalksOnOnceEveryBlockOfHerYardIsBroken) {
    fight(6, 0);
    ASSERT_EQ(boss.kind, 6);
    ASSERT_EQ(boss.through, 0);
    ASSERT_GT(gl.block_num, 0);
    // Beside the first block, stepping into it.
    const Block& b = block[0];
    ASSERT_EQ(b.stops_movers != 0 && b.collidable == 1, true);
    // The gap to the block's right edge is her range plus 2, so a step of 5 to the left would
    // carry her 3 px into it.
    const double x0 = b.box.x2 + boss.range + 2;
    boss.x = x0;
    boss.y = (b.box.y1 + b.box.y2) / 2;
    boss.act = 21;
    boss.move_ang = PI;
    boss.spd = 5;
    boss_move();
    EXPECT_EQ(boss.x, x0) << "the standing block stops her";
    for (int i = 0; i < gl.block_num; ++i) {
        // The limit of 60 hits keeps a block that does not break from hanging the test; the check
        // below then names it.
        for (int n = 0; n < 60 && block[i].state == 1 && block[i].collidable == 1; ++n) block_hit(-1, i);
        EXPECT_FALSE(block[i].state == 1 && block[i].collidable == 1) << "block " << i << " type " << block[i].type;
    }
    // Back to the same start with the stuck count cleared, so that the broken blocks are what lets
    // the second step through.
    boss.x = x0;
    boss.stuck = 0;
    boss_move();
    EXPECT_EQ(boss.x, x0 - 5) << "no standing block left: the step is taken";
}

TEST_F(StageBossWorld, SummonedEnemiesCountWhenTheyFall) {
    struct SummonCase {
        int stage, mode, pattern;
    };
    for (const SummonCase c : {SummonCase{4, 0, 5}, SummonCase{4, 1, 5}, SummonCase{5, 0, 8}, SummonCase{5, 1, 8}}) {
        SCOPED_TRACE(c.stage);
        fight(c.stage, c.mode);
        // With the table emptied, the one active enemy found below must be the summoned one. The
        // kill counters are also taken afresh for each case, since the cases share one set-up.
        for (Enemy& e : enemy) clear_enemy(e);
        battle.summon_kills = 0;
        const int kills = gl.kill_count;
        gl.boss_time = 0;
        enemy_summon(trunc_to_int(boss.hp_max), 100, c.pattern);
        int found = -1;
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            if (enemy[i].active == 1) found = i;
        }
        ASSERT_GE(found, 0);
        EXPECT_EQ(enemy[found].summoned, 1);
        // The defeat is called directly with the HP at 0, so no shot or damage rule takes part in
        // the count.
        enemy[found].hp = 0;
        enemy_defeat(found);
        EXPECT_EQ(battle.summon_kills, 1);
        EXPECT_EQ(gl.kill_count, kills) << "not a road kill";
    }
}
