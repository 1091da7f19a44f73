// Character slot 8, the computer-driven player, through player_main: the shot
// from frame 61, the ring near a target, the bomb every 1800 frames and the
// animation it always runs.
#include "action/records.h"
#include "enemy/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs player_main(8) without setting any key, since this slot acts from counters: gl.count opens
// fire at 61, shot_cnt picks the step of the shots and player.cnt times the bomb. Tests put a
// counter at or just short of the moment they want, make a few calls and then look at the shot
// array, often through live(). They do not advance gl.count between calls. The animation test
// calls auto_anim directly.
struct Chara8 : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.chara = 8;
        player.shot_power = 100;
        player.blade_power = 100;
        player.bomb_power = 100;
        player.hp = player.hp_max = 999;
        player.bombs = 2;
        gl.count = 61;
    }
    // Pass -1 to count live shots of any graphic.
    int live(int graphic) const {
        int n = 0;
        for (const Shot& s : shot) n += s.active != 0 && (graphic < 0 || s.graphic == graphic);
        return n;
    }
    void enemy_at(double x, double y) {
        enemy[0].active = 1;
        enemy[0].x = x;
        enemy[0].y = y;
    }
};

}  // namespace

TEST_F(Chara8, FiresFromFrameSixtyOneWithoutReleaseRule) {
    gl.count = 60;
    player_main(8);
    EXPECT_EQ(live(-1), 0);
    EXPECT_EQ(player.shot_cnt, 0);
    gl.count = 61;
    player_main(8);
    ASSERT_EQ(live(-1), 1);
    EXPECT_EQ(se_request[2], 1);
    EXPECT_EQ(player.shot_cnt, 1);
    // Three shots each eight frames, the counter running on without a key held.
    for (int n = 1; n < 8; ++n) player_main(8);
    EXPECT_EQ(player.shot_cnt, 8);
    EXPECT_EQ(battle.shots_fired, 3);
    player.anim = 7;
    player_main(8);
    EXPECT_EQ(player.shot_cnt, 8) << "knocked down: the animation stays on, the action rests";
}

TEST_F(Chara8, ShotPlacementAndWeaponTime) {
    player.weapon_time = 4;
    player_main(8);
    const Shot& s = shot[0];
    ASSERT_EQ(s.active, 1);
    // 160 + 10 + 20 = 190. The sine is written out because the comparison is exact.
    EXPECT_EQ(s.x, 160 + std::sin(PI / 2) * 10 + 20) << "placed, then moved once";
    EXPECT_DOUBLE_EQ(s.y, 176 - 15);
    EXPECT_EQ(s.cancel, 1);
    EXPECT_EQ(s.pierce, 1);
    EXPECT_EQ(s.graphic, 4);
    EXPECT_EQ(player.weapon_time, 1);
    player_main(8);
    EXPECT_EQ(player.weapon_time, 0) << "drains 3 a frame, not below 0";
}

TEST_F(Chara8, HyperTensionShotsDoublePower) {
    player.tension_up = 1;
    player.hyper = 1;
    player.shot_cnt = 4;   // q 2: the middle step, 15 ahead
    player_main(8);
    const Shot& s = shot[0];
    ASSERT_EQ(s.active, 1);
    EXPECT_EQ(s.angle, PI / 2);
    EXPECT_EQ(s.x, 160 + std::sin(PI / 2) * 15 + 20);
    EXPECT_EQ(s.radius, 10);
    EXPECT_EQ(s.power, 200);
    EXPECT_EQ(se_request[53], 1);
}

TEST_F(Chara8, RingOnlyInsideSquaredDistanceFiveThousandWhileTheStageStands) {
    // The limit applies to the squared distance: 70 x 70 = 4900 is inside 5000 and 71 x 71 = 5041
    // is not. The last row is well inside at 900, but the moving stage stops the ring.
    struct Case {
        double dx;
        int moving;
        int ring;
    } cases[] = {{70, 0, 3}, {71, 0, 0}, {30, 1, 0}};
    for (const Case& c : cases) {
        // The ring of an earlier row must be gone, because live(5) counts the whole array and the
        // checks below read slots 0 to 2.
        reset_player_world();
        SetUp();
        boss.active = 0;
        player.move_lock = 1;   // the autopilot would walk off
        enemy_at(player.x + c.dx, player.y);
        stage_moving = c.moving;
        player_main(8);
        EXPECT_EQ(live(5), c.ring) << c.dx << " moving " << c.moving;
        if (c.ring == 3) {
            EXPECT_EQ(se_request[8], 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(shot[i].slash_fx, 1);
                EXPECT_EQ(shot[i].power, 400);
                // The three shots are a third of a turn apart, at about 0, 120 and 240 degrees.
                // The comparison is exact, so the literal has to keep all its digits.
                EXPECT_EQ(shot[i].angle, i * 2.0943951023931917);
            }
        }
    }
    // The last row left this global at 1, and it would outlive the test.
    stage_moving = 0;
}

TEST_F(Chara8, BombOnEveryEighteenHundredthFrameEvenOutOfState) {
    player.state = 4;
    player.bomb_scale = 1.5;
    player.cnt = 1798;   // player_main does not count it: cnt + 1 = 1799
    player_main(8);
    EXPECT_EQ(live(18), 0);
    player.cnt = 1799;
    player_main(8);
    EXPECT_EQ(live(18), 3);
    EXPECT_EQ(player.bombs, 1);
    EXPECT_EQ(battle.bombs_used, 0);
    EXPECT_EQ(player.bomb_scale, 1.5);
    EXPECT_EQ(shot[1].power, 100 * 400);
    EXPECT_EQ(shot[1].x, 160 + std::sin(PI / 2) * 35 + 20);
    EXPECT_EQ(se_request[27], 1);
    EXPECT_EQ(shake.duration, 14);
    EXPECT_EQ(player.shot_cnt, 0) << "state 4: no shot";
    player.bombs = 0;
    // 3599 + 1 = 3600 is the second multiple of 1800, so it is the empty bomb stock that holds the
    // bomb back. The 3 counted below are the earlier ones, still alive.
    player.cnt = 3599;
    player_main(8);
    EXPECT_EQ(live(18), 3) << "no bombs left: no more";
}

TEST_F(Chara8, AnimationRunsOnBothFacings) {
    struct Case {
        double facing;
        int cnt, anim_in, anim, frame;
    } cases[] = {{PI / 2, 0, 0, 1, 4}, {PI / 2, 23, 0, 1, 7}, {3 * PI / 2, 23, 0, 1, 3},
                 {PI / 2, 5, 7, 7, 1},  {3 * PI / 2, 5, 7, 7, 0}};
    for (const Case& c : cases) {
        player.angle = c.facing;
        player.cnt = c.cnt;
        // Set 7 is kept when it is already on, while a start from 0 goes to set 1. Facing right
        // adds 4 to the frame in set 1 (7 against 3 at count 23) and 1 in set 7.
        player.anim = c.anim_in;
        auto_anim(player.x, player.y);
        EXPECT_EQ(player.anim, c.anim) << c.cnt;
        EXPECT_EQ(player.frame, c.frame) << c.cnt;
    }
}
