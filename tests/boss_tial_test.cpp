// Tial's drivers, patterns and tial_frame: the bands and the near-player turn
// to the fans (with its draw only when it is asked), the draws her patterns
// make on every call, the ring wheeling round its flying centre, the poses
// with the idle variant's draw and the defeated sink.
#include "boss/tial.h"
#include "player/records.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <functional>

TEST_F(BossWorld, TialChoosesByBandsAndTurnsToTheFansNearThePlayer) {
    struct Choice {
        int mode, near, r;
        double x;
        int act, draws;
    };
    const Choice rows[] = {
        {0, 0, 10, 400, 1, 0},    {0, 0, 11, 400, 11, 0},  {0, 0, 40, 400, 21, 0},  {0, 0, 50, 400, 31, 0},
        {0, 0, 70, 400, 41, 0},   {0, 0, 80, 400, 51, 0},  {0, 0, 81, 400, 61, 0},  {0, 999, 81, 400, 61, 0},
        {1, 450, 81, 400, 61, 0}, {2, 450, 5, 400, 1, 0},  {1, 451, 81, 400, -9, 1}, {2, 900, 5, 400, -9, 1},
        {1, 900, -1, 700, -1, 0},   // off the field: the bands are not used, nothing drawn
    };
    for (const Choice& c : rows) {
        reset_boss_world();
        player.boss_near = c.near;
        boss.x = c.x;
        seed_random(4357);
        const int d = random_int(10);
        EXPECT_EQ(draws_made([&] { tial_choose(c.mode, c.r); }), c.draws) << c.mode << " " << c.near << " " << c.r;
        const int band = c.act == -9 ? (c.r <= 10 ? 1 : 61) : c.act;
        EXPECT_EQ(boss.act, c.act == -9 ? (d < 6 ? 51 : band) : c.act) << c.mode << " " << c.near << " " << c.r;
        EXPECT_EQ(boss.cnt, 1);
    }
    // Six of ten results turn it: the draw's value decides.
    int turned = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        reset_boss_world();
        player.boss_near = 451;
        seed_random(seed);
        tial_choose(1, 5);
        turned += boss.act == 51 ? 1 : 0;
    }
    EXPECT_GT(turned, 90);
    EXPECT_LT(turned, 150);
}

TEST_F(BossWorld, TialPatternsFireTheirCountsAndDraw) {
    const PatternCase rows[] = {
        {"orbit ring", 0, 0, 16, tial_orbit_ring, 21, 200, 0},
        {"flank shots", 0, 0, 16, tial_flank_shots, 20, 350, 3},
        {"pulse scatter", 0, 0, 16, tial_pulse_scatter, 84, 350, 8},
        {"pulse scatter training", 1, 0, 16, tial_pulse_scatter, 84, 350, 6},
        {"swelling lance", 0, 0, 16, tial_swelling_lance, 1, 200, 0},
        {"swelling lance training", 1, 0, 16, tial_swelling_lance, 52, 200, 1},
        {"spiral burst", 0, 0, 50, tial_spiral_burst, 6, 200, 0},
        {"spiral burst hard 2", 2, 1, 50, tial_spiral_burst, 18, 200, 0},
        {"turning fans", 0, 0, 50, tial_turning_fans, 80, 200, 1},
        {"turning fans training", 1, 0, 50, tial_turning_fans, 160, 200, 1},
        {"pulse stream", 0, 0, 50, tial_pulse_stream, 67, 350, 1},
        {"wall", 2, 0, 16, tial_wall, 210, 183, 0},
    };
    expect_pattern_rows(rows);
    // The scatter's discarded number is drawn on frames that fire nothing too.
    boss.act = 99;
    boss.cnt = 17 + 1;
    EXPECT_EQ(draws_made(tial_pulse_scatter), 1);
    boss.cnt = 17 + 200;
    EXPECT_EQ(draws_made(tial_pulse_scatter), 1);
}

TEST_F(BossWorld, TialOrbitRingWheelsRoundItsFlyingCentre) {
    const PatternRun r = run_from(16, tial_orbit_ring, 17 + 17);   // t = 0..16
    (void)r;
    const Bullet* b = current_barrage().bullet;
    EXPECT_EQ(b[0].behaviour, 2);
    EXPECT_EQ(b[0].spd, 7);
    // The ring bullets turned to the tangent of the centre at t = 16 and then moved.
    for (int j : {1, 7, 20}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(b[j].spd, 5);
        const double back_x = b[j].x - std::cos(b[j].ang) * 5;
        const double back_y = b[j].y - std::sin(b[j].ang) * 5;
        const double cx = b[0].x - std::cos(b[0].ang) * 7;
        const double cy = b[0].y - std::sin(b[0].ang) * 7;
        EXPECT_DOUBLE_EQ(b[j].ang, std::atan2(cy - back_y, cx - back_x) + HALF_PI);
    }
    // Without its centre the ring flies on unturned.
    Bullet& ring = current_barrage().bullet[5];
    const double ang = ring.ang;
    clear_bullet(current_barrage().bullet[0]);
    tial_orbit_ring();
    EXPECT_EQ(ring.ang, ang);
}

TEST_F(BossWorld, TialFramePosesDrawsItsIdleVariantAndSinksOnce) {
    struct FrameCase {
        int active, state, act, pose_in;
        double spd, ang;
        int cnt;
        int pose, frame, draws;
    };
    const FrameCase rows[] = {
        {1, 2, 1, 0, 0, PI, 2, 0, 1, 0},     {1, 2, 1, 0, 0, PI, 7, 0, 2, 0},    {1, 2, 1, 0, 0, PI, 22, 0, 3, 0},
        {1, 2, 1, 0, 0, PI, 31, 0, 4, 0},    {1, 2, 1, 0, 0, 0, 31, 0, 4 + 6, 0},   {1, 2, 1, 0, 0, -1.0, 31, 0, 4 + 18, 0},  // facings 1 and 3
        {1, 2, 1, 0, 0, PI, 64, 0, -1, 1},   // d = 0: the idle draw
        {1, 1, 0, 0, 0, PI, 160, 0, -1, 1},  // in the entrance too
        {1, 2, 1, 3, 0, PI, 64, 3, 99, 0},   // a cast pose stands: no draw
        {1, 2, 1, 0, 2, PI, 64, 4, 2, 0},    // walking: no draw
        {1, 2, 1, 0, 2, PI, 5, 4, 2, 0},     {1, 2, 1, 0, -2, PI, 5, 4, 2, 0},  {1, 2, 1, 0, -2, PI, 14, 4, 0, 0},
        {1, 2, 1, 0, 2, 0, 15, 4, 4 + 5, 0},   // facing 1
        {1, 2, -2, 0, 0, PI, 64, 5, 0, 0},   {1, 2, -2, 0, 0, 0, 3, 5, 3, 0},
        {0, 3, 5, 0, 0, PI, 5, 5, 0, 0},     {0, 3, 5, 0, 0, 0, 6, 5, 4, 0},    {0, 3, 5, 0, 0, PI, 40, 5, 2, 0},
    };
    for (const FrameCase& c : rows) {
        reset_boss_world();
        boss.active = c.active;
        boss.state = c.state;
        boss.act = c.act;
        boss.pose = c.pose_in;
        boss.frame = 99;
        boss.spd = c.spd;
        boss.ang = c.ang;
        boss.cnt = c.cnt;
        EXPECT_EQ(draws_made(tial_frame), c.draws) << c.cnt << " " << c.spd;
        EXPECT_EQ(boss.pose, c.pose) << c.cnt << " " << c.spd;
        if (c.frame >= 0) {
            EXPECT_EQ(boss.frame, c.frame) << c.cnt << " " << c.spd << " " << c.ang;
        }
    }
    // The variant 6 opens and closes the idle cycle on frame 5.
    reset_boss_world();
    tial_idle_variant = 6;
    boss.cnt = 33;
    tial_frame();
    EXPECT_EQ(boss.frame, 5);
    tial_idle_variant = 0;

    // Defeated: the sprite sinks 16 px at count 12 only.
    reset_boss_world();
    boss.active = 0;
    boss.state = 3;
    for (int c = 0; c < 30; ++c) {
        boss.cnt = c;
        tial_frame();
    }
    EXPECT_EQ(boss.y, 176 + 16);
}

TEST_F(BossWorld, TialStoryStunFrameAndTrainingCoast) {
    // Story's act -2 writes 0 or 7 and tial_frame then shows the stun frame.
    boss.act = -2;
    boss.cnt = 5;
    boss.ang = 0;
    bossact_tial();
    EXPECT_EQ(boss.pose, 5);
    EXPECT_EQ(boss.frame, 3);
    // The stun over at count 21: act 0 and the frame the act wrote stays.
    reset_boss_world();
    boss.act = -2;
    boss.cnt = 21;
    boss.ang = 0;
    bossact_tial();
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.frame, 7);
}
