// Kawakami's and Tsuchikawa's drivers and patterns: the forced act 71 beside
// the bands, the stand that calls in pattern-8 enemies, the integer-radian
// scatter, the closing fan that draws only with a free slot, Tsuchikawa's
// contact bullet and the walk cycle that runs backwards.
#include "boss/kawakami.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "tests/boss_fixture.h"

#include <cmath>

namespace {

// Checks the choice, patterns and sprite of two bosses by placing them at a known count and
// comparing what they leave in the shared globals. The choice is called directly with a given
// roll, most patterns run through table rows or run_from, and the stand goes through its drivers
// because the summons depend on the stage clock. A pattern's own time t is boss.cnt minus its
// start count minus 1, so a start of 2 puts t = 0 at count 3. AIM takes the y difference first,
// and atan2(0, -240) is PI, straight left.
const double AIM = std::atan2(0.0, -240.0);   // boss (400, 176), player (160, 176)

}  // namespace

TEST_F(BossWorld, KawakamiForcesActSeventyOneBesideTheBands) {
    struct Choice {
        int mode, phase, act_count, r;
        double x;
        int act;
    };
    // The first rows use count 1, which keeps the forced act out and shows the bands alone. Act 71
    // can be reached both ways: hard mode gets it from the band at roll 61, while count 20 forces
    // it over roll 30. The count that forces it depends on mode and phase: in story, 6 works in
    // the first phase but not the second, and 4 the other way round.
    const Choice rows[] = {
        {0, 0, 1, 10, 400, 1},   {0, 0, 1, 11, 400, 11},  {0, 0, 1, 40, 400, 21},  {0, 0, 1, 41, 400, 31},
        {0, 0, 1, 70, 400, 41},  {0, 0, 1, 71, 400, 51},  {0, 0, 1, 100, 400, 51}, {0, 1, 1, 71, 400, 61},
        {0, 1, 1, 100, 400, 61}, {1, 0, 1, 80, 400, 51},  {1, 0, 1, 81, 400, 61},  {2, 0, 1, 61, 400, 71},
        {2, 0, 1, 60, 400, 41},
        {0, 0, 6, 10, 400, 71},  {0, 0, 4, 10, 400, 1},   {0, 1, 4, 10, 400, 71},  {0, 1, 6, 10, 400, 1},
        {1, 0, 10, 10, 400, 71}, {2, 0, 20, 30, 400, 71}, {1, 0, 6, 10, 400, 1},
        {0, 1, 8, -1, 700, -1},  {1, 0, 10, -1, -1, -1},  // off the field: no forced act over -1
    };
    for (const Choice& c : rows) {
        reset_boss_world();
        boss.phase2 = c.phase;
        boss.act_count = c.act_count;
        boss.x = c.x;
        kawakami_choose(c.mode, c.r);
        EXPECT_EQ(boss.act, c.act) << c.mode << " " << c.phase << " " << c.act_count << " " << c.r;
        EXPECT_EQ(boss.cnt, 1);
    }
}

TEST_F(BossWorld, KawakamiPatternsFireTheirCountsAndEnd) {
    // After the pattern come its bullets, its end as t, and its draws. Spin rush starts at 2 and
    // ends at t = 247, which is boss.cnt 250, the same end tested further down. Scatter walk's
    // totals are 70 times 4, 5, 6 and 7 bullets.
    const PatternCase rows[] = {
        {"triple spiral", 0, 0, 2, kawakami_triple_spiral, 180, 200, 0},
        {"triple spiral phase 2", 0, 1, 2, kawakami_triple_spiral, 180, 200, 0},
        {"triple spiral training", 1, 0, 2, kawakami_triple_spiral, 360, 200, 0},
        {"triple spiral hard", 2, 0, 2, kawakami_triple_spiral, 720, 200, 0},
        {"scatter walk", 0, 0, 50, kawakami_scatter_walk, 280, 400, 1},
        {"scatter walk phase 2", 0, 1, 50, kawakami_scatter_walk, 350, 400, 1},
        {"scatter walk training", 1, 0, 50, kawakami_scatter_walk, 420, 400, 1},
        {"scatter walk hard 2", 2, 1, 50, kawakami_scatter_walk, 490, 400, 1},
        {"lances", 0, 0, 20, kawakami_lances, 7, 250, 0},
        {"lances training", 1, 0, 20, kawakami_lances, 26, 250, 0},
        {"closing fan", 0, 0, 100, kawakami_closing_fan, 75, 300, 1},
        {"closing fan hard", 2, 0, 100, kawakami_closing_fan, 150, 300, 2},
        {"spin rush", 2, 0, 2, tsuchikawa_spin_rush, 50, 247, 1},
    };
    expect_pattern_rows(rows);
}

TEST_F(BossWorld, KawakamiScatterTakesIntegerProductsAsRadians) {
    gl.mode = 1;
    boss.act = 99;
    barrage[0].cnt = 2;
    // The scatter walk starts from count 50, so 51 + 2 is t = 2, in step with the barrage count
    // set above.
    boss.cnt = 51 + 2;
    kawakami_scatter_walk();
    const Bullet* b = barrage[0].bullet;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // The product is added to the aim without any conversion from degrees. For k = 1 it is -18
        // * 12 = -216, which is 34 full turns and about 2.37 radians more. Wrapping the angle into
        // one turn would keep the heading but fail these exact comparisons.
        const int turns = (2 - 20 * k) * (2 + 10 * k);
        EXPECT_EQ(b[k].ang, rad_boss_to_player() + turns);
        EXPECT_EQ(b[k].spd, k % 2 == 0 ? 5 : 4);
    }
    EXPECT_EQ(b[2].scale, 1.3);
    EXPECT_EQ(b[3].scale, 1.5);
    EXPECT_EQ(b[1].ang, AIM - 216);
}

TEST_F(BossWorld, KawakamiClosingFanDrawsOnlyWithAFreeSlotAndClosesOnTheAim) {
    boss.act = 99;
    boss.cnt = 101;
    barrage[0].ang = 0;
    // With every slot taken the pattern has nowhere to put a bullet and must not draw. A draw made
    // ahead of the slot search would shift the random sequence whenever the barrage is full.
    for (Bullet& b : barrage[0].bullet) b.active = 1;
    EXPECT_EQ(draws_made(kawakami_closing_fan), 0);

    reset_boss_world();
    seed_random(4357);
    const double g = rand_spread(1.1635528346628843);
    // Seeding again with the same number makes the pattern draw the very value that g just took.
    seed_random(4357);
    const PatternRun r = run_from(100, kawakami_closing_fan, 100 + 1 + 70);
    const Bullet& b = current_barrage().bullet[0];
    EXPECT_EQ(b.ang2, g);
    EXPECT_EQ(b.life, 16) << "written directly: not raised";
    EXPECT_EQ(b.behaviour, 1);
    // The angle returns to the aim in many small steps whose rounding adds up, hence a tolerance
    // here and exact equality for g.
    EXPECT_NEAR(b.ang, AIM, 1e-12) << "swung back onto the first aim";
    (void)r;
}

TEST_F(BossWorld, KawakamiStandsAndCallsInPatternEight) {
    for (void (*driver)() : {bossact_kawakami, bossact_kawakami_t}) {
        reset_boss_world();
        for (Enemy& e : enemy) clear_enemy(e);
        gl.mode = driver == bossact_kawakami ? 0 : 1;
        boss.act = 71;
        boss.cnt = 2;
        int summoned = 0;
        // Count 2 grows by one per call, so act 0 arrives on the call with f = 158. That lets in
        // the clock values 200 and 300 but not 400, which would need f = 250. The limit of 300
        // only keeps a stand that fails to end from looping forever.
        for (int f = 0; f < 300 && boss.act == 71; ++f) {
            gl.boss_time = 150 + f;   // multiples of 100 at f = 50 and 150
            driver();
        }
        for (const Enemy& e : enemy) summoned += e.active == 1 && e.pattern == 8 ? 1 : 0;
        EXPECT_EQ(boss.act, 0);
        EXPECT_EQ(boss.cnt, 161) << "act 0 takes over at count 160";
        EXPECT_EQ(summoned, 2);
    }
}

TEST_F(BossWorld, TsuchikawaSpinRushCarriesItsContactBullet) {
    gl.mode = 2;
    int cols[21] = {};
    // The lambda calls the pattern first and then looks at the bullet, so each check sees the
    // state the pattern left at that count.
    const PatternRun r = run_from(2, [&] {
        tsuchikawa_spin_rush();
        const int t = boss.cnt - 3;
        const Bullet& c = current_barrage().bullet[0];
        if (t >= 0 && t < 21) cols[t] = c.col;
        if (t == 0) {
            EXPECT_EQ(c.kind, 19);
            EXPECT_EQ(c.follow, 1);
            EXPECT_EQ(c.hit_state, 1);
            EXPECT_EQ(c.additive, 1);
            EXPECT_EQ(c.power, 20);
            EXPECT_EQ(c.ang, boss.ang + HALF_PI);
            EXPECT_EQ(boss.rush, 1);
            EXPECT_EQ(boss.spd, 1.8);
        }
        if (boss.cnt == 199) {
            EXPECT_EQ(current_barrage().bullet[0].active, 1);
        }
        // Contact and rush stop together at count 200, while the act itself runs on to 250.
        if (boss.cnt == 200) {
            EXPECT_EQ(current_barrage().bullet[0].active, 0);
            EXPECT_EQ(boss.rush, 0);
        }
    });
    // The colour holds for five frames at a time and goes from 2 to 4 before it settles on 3, so
    // it can't be computed as t / 5.
    const int expected[21] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 3};
    for (int t = 0; t < 21; ++t) EXPECT_EQ(cols[t], expected[t]) << t;
    EXPECT_EQ(current_barrage().end, 0) << "its barrage is left unended";
    EXPECT_EQ(r.end_cnt, 250);
}

TEST_F(BossWorld, KawakamiSpriteWalksForwardAndBackward) {
    struct SpriteCase {
        double ang, spd;
        int cnt, cast, frame, pose;
    };
    // Pose is 1 for moving plus 2 for casting, so casting on the move gives 3. Backward speed
    // still counts as moving but runs the cycle down: count 0 shows frame 5 and count 28 frame 0.
    // Angle 0 uses a second set of frames behind the first, as when standing count 24 wraps to the
    // start and shows 4, just after 0 to 3.
    const SpriteCase rows[] = {
        {PI, 0, 3, 0, 0, 0},    {PI, 0, 4, 0, 1, 0},   {PI, 0, 15, 0, 2, 0},  {PI, 0, 23, 0, 3, 0},
        {0, 0, 24, 0, 4, 0},    {PI, 0, 2, 5, 0, 2},   {PI, 1, 20, 0, 4, 1},  {PI, 1, 31, 0, 5, 1},
        {0, 1, 16, 0, 9, 1},    {PI, 1, 33, 5, 0, 3},  {PI, -1, 0, 0, 5, 1},  {PI, -1, 28, 0, 0, 1},
        {0, -1, 12, 0, 9, 1},   {0, -1, 4, 0, 10, 1},
    };
    for (const SpriteCase& s : rows) {
        boss.ang = s.ang;
        boss.spd = s.spd;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        kawakami_sprite();
        EXPECT_EQ(boss.frame, s.frame) << s.ang << " " << s.spd << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose) << s.ang << " " << s.spd << " " << s.cnt;
    }
}
