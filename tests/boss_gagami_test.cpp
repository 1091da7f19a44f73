// Gagami's and Yagami's patterns called directly, and Gagami's drivers:
// bands, the forced act, the break-off into the rush, the cut and the sprite.
#include "boss/gagami.h"
#include "boss/patterns_gagami_yagami.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

const Bullet& first() { return current_barrage().bullet[0]; }

}  // namespace

TEST_F(BossWorld, PatternsFireTheirCountsAndEndOnTheirFrames) {
    struct Case {
        const char* name;
        int mode;
        std::function<void()> pattern;
        int bullets, end_t, next;
        int first_draws;
    };
    const Case rows[] = {
        {"big shot 0", 0, [] { gagami_big_shot(0, 18, 5, 15); }, 1, 150, 5, 0},
        {"big shot 1", 1, [] { gagami_big_shot(1, 18, 0, 10); }, 2, 250, 0, 0},
        {"big shot 1 hard", 2, [] { gagami_big_shot(1, 18, 113, 20); }, 2, 80, 113, 0},
        {"big shot 2", 1, [] { gagami_big_shot(2, 18, 0, 20); }, 3, 150, 0, 0},
        {"big shot 2 hard", 2, [] { gagami_big_shot(2, 18, 0, 20); }, 6, 150, 0, 0},
        {"big shot 3", 0, [] { gagami_big_shot(3, 18, 0, 20); }, 1, 150, 0, 0},
        {"big shot 9 is 0", 0, [] { gagami_big_shot(9, 18, 0, 20); }, 1, 150, 0, 0},
        {"gagami stream", 0, [] { gagami_stream(); }, 10, 270, 0, 0},
        {"yagami stream", 0, [] { yagami_stream(); }, 5, 270, 0, 0},
        {"yagami rings", 1, [] { yagami_rings(); }, 50, 150, 0, 0},
        {"yagami rings hard", 2, [] { yagami_rings(); }, 100, 150, 0, 0},
        {"rings 0", 0, [] { gagami_rings(0, 5, 0, 3); }, 120, 200, 0, 0},
        {"rings 1", 0, [] { gagami_rings(1, 5, 0, 3); }, 360, 200, 0, 0},
        {"rings 2", 2, [] { gagami_rings(2, 5, 0, 20); }, 360, 200, 0, 0},
        {"spray 0", 0, [] { gagami_spray(0, 10, 0, 3); }, 60, 200, 0, 4},
        {"spray 1", 1, [] { gagami_spray(1, 5, 0, 10); }, 120, 200, 0, 4},
        {"spray 1 hard", 2, [] { gagami_spray(1, 5, 0, 20); }, 180, 200, 0, 8},
        {"spray 2", 0, [] { gagami_spray(2, 5, 0, 20); }, 40, 200, 0, 5},
        {"spray 3", 0, [] { gagami_spray(3, 5, 0, 20); }, 75, 300, 0, 5},
        {"shards", 0, [] { yagami_shards(10); }, 24, 200, 0, 2},
        {"shards hard", 2, [] { yagami_shards(10); }, 48, 200, 0, 6},
        {"flower", 0, [] { gagami_flower(); }, 96, 250, 0, 0},
        {"flower training", 1, [] { gagami_flower(); }, 360, 250, 0, 0},
        {"flower hard", 2, [] { gagami_flower(); }, 736, 300, 0, 0},
        {"scissors", 0, [] { yagami_scissors(); }, 170, 400, 0, 0},
        {"scissors hard", 2, [] { yagami_scissors(); }, 254, 400, 0, 0},
    };
    for (const Case& c : rows) {
        SCOPED_TRACE(c.name);
        reset_boss_world();
        gl.mode = c.mode;
        const PatternRun r = run_pattern(c.pattern);
        EXPECT_EQ(r.bullets, c.bullets);
        EXPECT_EQ(r.end_t, c.end_t);
        EXPECT_EQ(boss.act, c.next);
        EXPECT_EQ(boss.cnt, 1);
        EXPECT_EQ(current_barrage().end, 1);
        EXPECT_EQ(r.first_draws, c.first_draws);
    }
}

TEST_F(BossWorld, PatternsAimAtTheirFirstFrame) {
    // Boss at (400, 176), player at (160, 176): the aim is atan2(0, -240) = pi (libm's).
    const double aim = std::atan2(0.0, -240.0);
    gl.mode = 2;
    boss.act = 99;
    barrage[0].cnt = 0;
    gagami_big_shot(1, 18, 113, 20);
    EXPECT_EQ(first().ang, aim);
    EXPECT_EQ(first().x, 400 + 24 * std::cos(aim + QUARTER_PI));
    EXPECT_EQ(first().pierce, 1);
    EXPECT_EQ(boss.ang, aim);

    reset_boss_world();
    run_pattern([] { gagami_big_shot(3, 18, 0, 20); });
    EXPECT_EQ(first().scale, 4);
    EXPECT_EQ(first().additive, 1);
    EXPECT_EQ(first().spd, 9);

    // The yagami stream keeps its first aim while the player moves.
    reset_boss_world();
    boss.act = 99;
    boss.cnt = 2;
    barrage_open();
    barrage_move();
    for (int t = 0; t <= 40; ++t) {
        player.y = 176 + 3 * t;
        yagami_stream();
        barrage_move();
    }
    EXPECT_EQ(current_barrage().bullet[2].ang, aim);

    // Training rings: speed 1 at t 0, colour = mode.
    reset_boss_world();
    gl.mode = 1;
    run_pattern([] { yagami_rings(); });
    EXPECT_EQ(first().spd, 1);
    EXPECT_EQ(first().col, 1);
    EXPECT_EQ(current_barrage().bullet[1].ang, aim + 1.256637061435915);
    EXPECT_EQ(current_barrage().bullet[45].spd, 1 + 90 * 0.05);
}

TEST_F(BossWorld, SprayDrawsColourThenSpeedAngleYAndX) {
    boss.act = 99;
    boss.cnt = 3;
    barrage[0].cnt = 0;
    seed_random(99);
    const int col = random_int(3);
    const double s = 3 + (random_int(10000) * (1.5 + 1.5) / 10000 - 1.5);
    const double a_off = random_int(10000) * (QUARTER_PI + QUARTER_PI) / 10000 - QUARTER_PI;
    const double y_off = random_int(10000) * (5.0 + 5) / 10000 - 5;
    const double x_off = random_int(10000) * (5.0 + 5) / 10000 - 5;
    seed_random(99);
    gagami_spray(2, 5, 0, 20);
    const Bullet& b = barrage[0].bullet[0];
    EXPECT_EQ(b.col, col);
    EXPECT_EQ(b.spd, s);
    EXPECT_EQ(b.ang, std::atan2(0.0, -240.0) + a_off);
    EXPECT_EQ(b.y, 176 + y_off);
    EXPECT_EQ(b.x, 400 + x_off);
    EXPECT_EQ(b.scale, 2.2);
}

TEST_F(BossWorld, SprayOfAnUnknownVariantNeverEnds) {
    const PatternRun r = run_pattern([] { gagami_spray(7, 5, 0, 20); }, 603);
    EXPECT_EQ(r.end_t, -1);
    EXPECT_EQ(r.bullets, 0);
}

TEST_F(BossWorld, FlowerRingsCurlOneWay) {
    run_pattern([] { gagami_flower(); }, 4);   // one call at t = 0
    // Fired at t 0 and turned the same call: in the window and a multiple of 6.
    const double aim = std::atan2(0.0, -240.0);
    EXPECT_EQ(first().ang, aim + 0.02);
    EXPECT_EQ(current_barrage().bullet[1].ang, aim + 1 * QUARTER_PI + 0.02);
    EXPECT_EQ(first().behaviour, 1);
    EXPECT_EQ(first().life, 150);
    // Hard training's tenth bullet repeats the second direction.
    reset_boss_world();
    gl.mode = 2;
    run_pattern([] { gagami_flower(); }, 5);   // t = 0 (burst) and t = 1 (ring)
    const Bullet* ring = &current_barrage().bullet[16];
    EXPECT_EQ(ring[9].kind, 7);
    EXPECT_DOUBLE_EQ(ring[9].ang, ring[1].ang + 2 * PI);
    EXPECT_EQ(current_barrage().bullet[0].life, 100);   // the burst's life 20 is stored as 100
}

TEST_F(BossWorld, WingsWalkAroundTheBossAndEndAtCount420) {
    gl.mode = 1;
    int after_first_cycle = -1;
    int step_mid = -1;
    const PatternRun r = run_pattern([&] {
        yagami_wings();
        const int t = current_barrage().cnt;
        if (t == 30) step_mid = yagami_wings_step;
        if (t == 60) after_first_cycle = live_bullets(boss.barrage);
    });
    EXPECT_EQ(r.end_cnt, 420);
    EXPECT_EQ(yagami_wings_step, 0);
    EXPECT_EQ(step_mid, 5);            // pairs at u = 0, 6, 12, 18, 24
    EXPECT_EQ(after_first_cycle, 22);  // 10 pairs and the two front bullets
    EXPECT_EQ(first().col, 2);         // the first pair: kind 9, col 2
    EXPECT_EQ(first().kind, 9);
    EXPECT_EQ(first().life, 0);        // life and behaviour keep the fresh slot's zero
    const double o = 1 * 0.10471975511965959 + 0.05235987755982979;
    // Placed 64 px out on the circle, at the first offset of the cycle.
    reset_boss_world();
    gl.mode = 1;
    boss.act = 99;
    barrage[0].cnt = 1;
    yagami_wings();
    EXPECT_EQ(first().x, 400 + 64 * std::cos(std::atan2(0.0, -240.0) + o));
    EXPECT_EQ(current_barrage().bullet[1].y, 176 - 64 * std::sin(std::atan2(0.0, -240.0) + o));
}

TEST_F(BossWorld, SweepBeamLaunchesFormsAndEnds) {
    gl.mode = 2;
    int guide_half = -1, beam_half = -1;
    double beam_ratio = -1;
    const PatternRun r = run_pattern([&] {
        gagami_sweep_beam(1);
        if (boss.cnt == 4) guide_half = static_cast<int>(blade[0].half_width);
        if (boss.cnt == 14) {
            beam_half = static_cast<int>(blade[0].half_width);
            beam_ratio = blade[0].length;
        }
    });
    EXPECT_EQ(boss.summon, 1);
    EXPECT_EQ(guide_half, 2);
    EXPECT_EQ(beam_half, 30);
    EXPECT_EQ(beam_ratio, 0.5);
    EXPECT_EQ(r.end_cnt, 251);
    EXPECT_EQ(blade[0].active, 0);   // removed at boss.cnt 151
    EXPECT_EQ(boss.act, 0);
}

TEST_F(BossWorld, SweepBeamGeometryAtLaunch) {
    boss.act = 99;
    boss.cnt = 3;
    barrage[0].cnt = 0;
    gagami_sweep_beam(0);
    const Blade& b = blade[0];
    const double a = std::atan2(0.0, -240.0) + QUARTER_PI;
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.image, 0);
    EXPECT_EQ(b.image_frame, 1);
    EXPECT_EQ(b.angle, a);
    EXPECT_EQ(b.x, 400 + 40 * std::cos(a));
    EXPECT_EQ(b.pivot_from.y, 176 + 40 * std::sin(a));
    EXPECT_EQ(b.reach, 500);
    EXPECT_EQ(b.length, 0);
    EXPECT_EQ(b.damage, 40);
    EXPECT_EQ(b.pivot.x, 400);
    EXPECT_EQ(se_request[12], 1);
    // At its tenth frame it becomes a linear quarter turn about the boss.
    blade[0].cnt = 10;
    gagami_sweep_beam(0);
    EXPECT_EQ(b.pivot_on, 1);
    EXPECT_EQ(b.spin_span, -HALF_PI);
    EXPECT_EQ(b.spin_base, a);
    EXPECT_EQ(b.spin_time, 100);
    EXPECT_EQ(b.spin_start, 10);
}

// ---- Gagami's drivers -------------------------------------------------------------

TEST_F(BossWorld, RollBandsByMode) {
    struct BandCase {
        int mode, r, act;
    };
    const BandCase rows[] = {
        {0, 1, 1},   {0, 20, 1},  {0, 21, 6},  {0, 40, 6},  {0, 41, 7},   {0, 50, 7},   {0, 51, 11},
        {0, 75, 11}, {0, 76, 16}, {0, 85, 16}, {0, 86, 21}, {0, 100, 21}, {1, 30, 6},   {2, 21, 5},
        {2, 40, 5},  {2, 41, 7},  {2, 99, 21},
    };
    for (const BandCase& b : rows) EXPECT_EQ(gagami_band_act(b.mode, b.r), b.act) << b.mode << " " << b.r;
}

TEST_F(BossWorld, EveryTenthChoiceIsTheFlowerUnlessABandResetTheCount) {
    struct ChoiceCase {
        int act_count;   // after the +1 of the choice
        int r;
        double x;
        int stuck;
        int act, count_after;
    };
    const ChoiceCase rows[] = {
        {10, 5, 400, 0, 16, 10},     // forced over the band's act 1
        {20, 90, 400, 0, 16, 20},
        {9, 5, 400, 0, 1, 9},
        {10, 80, 400, 0, 16, 1},     // 76..85 resets the count: not forced, the band's own 16
        {3, 80, 400, 0, 16, 1},
        {10, -1, 700, 0, 16, 10},    // off the field, replaced on the tenth
        {7, -1, 700, 0, -1, 7},
        {7, -1, 400, 201, -3, 7},    // stuck
        {30, -1, 400, 201, 16, 30},
    };
    for (const ChoiceCase& c : rows) {
        boss.act_count = c.act_count;
        boss.x = c.x;
        boss.stuck = c.stuck;
        boss.cnt = 33;
        gagami_choose(0, c.r);
        EXPECT_EQ(boss.act, c.act) << c.act_count << " " << c.r;
        EXPECT_EQ(boss.act_count, c.count_after);
        EXPECT_EQ(boss.cnt, 1);
    }
    // The phase-2 flag is taken at a choice once HP is below half.
    boss.hp = 4999;
    gagami_choose(0, 5);
    EXPECT_EQ(boss.phase2, 1);
}

TEST_F(BossWorld, FlowerActBreaksOffIntoTheRushWhenThePlayerComesClose) {
    // Story: the flower waits at the centre until boss.cnt 60; the player
    // coming near already breaks off.
    boss.act = 121;
    boss.cnt = 30;
    player.x = 400 - 59;
    player.y = 176;
    bossact_gagami();
    EXPECT_EQ(boss.act, 21);
    EXPECT_EQ(boss.cnt, 2);   // 1, and the driver's count-up
    EXPECT_EQ(barrage[0].end, 0);

    // Farther away the act opens at 60 and fires from 61.
    reset_boss_world();
    boss.act = 121;
    boss.cnt = 59;
    bossact_gagami();
    EXPECT_EQ(boss.act, 121);
    bossact_gagami();
    EXPECT_EQ(boss.barrage, 1);
    EXPECT_EQ(live_bullets(1), 0);
    bossact_gagami();
    EXPECT_EQ(live_bullets(1), 8);
    // A flower barrage cut short stays open and unended.
    player.x = 400 - 30;
    bossact_gagami();
    EXPECT_EQ(boss.act, 21);
    EXPECT_EQ(barrage[1].end, 0);
}

TEST_F(BossWorld, HardChainBigShotIntoSweepBeam) {
    gl.mode = 2;
    boss.act = 111;
    boss.cnt = 1;
    int beam_at = -1;
    for (int f = 0; f < 400 && boss.act != 0; ++f) {
        bossact_gagami_h();
        if (boss.act == 113 && beam_at < 0) beam_at = f;
    }
    // Opens at 2, fires at t 0 (cnt 3) and hands over at t 80 (cnt 83).
    EXPECT_EQ(beam_at, 82);
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.barrage, 2);
}

TEST_F(BossWorld, ActsRunUntilTheCutAndUnknownActsAreLogged) {
    // A move act that never arrives is cut at boss.cnt 600.
    boss.act = 1;
    boss.cnt = 599;
    bossact_gagami();
    bossact_gagami();
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.cnt, 601);   // the cut does not reset the count
    EXPECT_EQ(barrage[0].end, 1);

    boss.act = 2;   // story has no act 2
    boss.cnt = 5;
    bossact_gagami();
    ASSERT_GE(debug_overlay_line_count(), 1);
    EXPECT_EQ(std::string(debug_overlay_line(debug_overlay_line_count() - 1)).find("\x95\x73\x96\xbe"), 0u)
        << "不明 in CP932";
}

TEST_F(BossWorld, DefeatedBossOnlyPosesAndCounts) {
    boss.state = 3;
    boss.active = 0;
    boss.act = 6;
    boss.cnt = 40;
    barrage[0].bullet[0].active = 1;
    barrage[0].bullet[0].spd = 3;
    bossact_gagami_t();
    EXPECT_EQ(boss.cnt, 41);
    EXPECT_EQ(barrage[0].bullet[0].x, 0);   // no barrage move
}

TEST_F(BossWorld, SpriteStepFacesAndBlinksWhileCasting) {
    struct SpriteCase {
        double ang;
        int cnt, cast;
        int frame, pose;
    };
    const SpriteCase rows[] = {
        {PI, 7, 0, 1, 0},        // facing left: (7 mod 36) / 6
        {0, 7, 0, 7, 0},         // facing right: + 6
        {HALF_PI, 35, 0, 5, 0},  // q = pi counts as left
        {0, 3, 10, 6, 1},        // casting, c mod 8 < 4: blink on
        {0, 4, 10, 6, 0},
    };
    for (const SpriteCase& s : rows) {
        boss.ang = s.ang;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        gagami_sprite();
        EXPECT_EQ(boss.frame, s.frame) << s.ang << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose);
    }
}
