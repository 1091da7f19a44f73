// Hebigami's drivers and patterns: the bands by mode with the forced act 16,
// the side streams that wait and break off, the volleys of its five patterns,
// the wall of the training modes opening its own barrage, and the sprite.
#include "boss/hebigami.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <functional>

namespace {

// Taken from atan2 and not written as PI, because the tests below compare angles with exact
// equality and need the same double the patterns compute. It holds only while the player stands at
// (160, 176).
const double AIM = std::atan2(0.0, -240.0);   // boss (400, 176), player (160, 176)

// Marks each slot of the current barrage as taken, so a pattern finds no free one.
void fill_current_barrage() {
    for (Bullet& b : current_barrage().bullet) b.active = 1;
}

}  // namespace

TEST_F(BossWorld, HebigamiChoosesByTheBandsOfItsMode) {
    // A roll r of -1 goes with the rows off the field; act_count is the count as the choice finds
    // it, count_after what it leaves.
    struct Choice {
        int mode, act_count, r;
        double x;
        int act, count_after;
    };
    // The rolls sit on the band edges, which move with the mode: 20 is act 6 in story but still
    // act 1 in training. Rolling act 16 sets the count back to 1, so a count of 4 with roll 70
    // ends at 1, while the forced 16 at count 10 leaves it at 10.
    const Choice rows[] = {
        {0, 1, 19, 400, 1, 1},  {0, 1, 20, 400, 6, 1},   {0, 1, 39, 400, 6, 1},   {0, 1, 40, 400, 7, 1},
        {0, 1, 54, 400, 7, 1},  {0, 1, 55, 400, 11, 1},  {0, 1, 69, 400, 11, 1},  {0, 4, 70, 400, 16, 1},
        {0, 4, 79, 400, 16, 1}, {0, 1, 80, 400, 21, 1},  {1, 1, 20, 400, 1, 1},   {1, 1, 21, 400, 6, 1},
        {1, 1, 41, 400, 7, 1},  {1, 1, 51, 400, 11, 1},  {1, 1, 75, 400, 11, 1},  {1, 4, 76, 400, 16, 1},
        {1, 1, 86, 400, 21, 1}, {2, 1, 35, 400, 6, 1},   {2, 1, 36, 400, 7, 1},   {2, 1, 52, 400, 7, 1},
        {2, 1, 53, 400, 11, 1}, {2, 4, 85, 400, 16, 1},  {2, 1, 100, 400, 21, 1},
        {0, 10, 5, 400, 16, 10},   // every tenth choice
        {1, 10, 79, 400, 16, 1},   // a rolled 16 restarts the count instead
        {2, 10, -1, -5, 16, 10},   // off the field on a tenth choice
        {2, 9, -1, -5, -1, 9},
    };
    for (const Choice& c : rows) {
        reset_boss_world();
        boss.act_count = c.act_count;
        boss.x = c.x;
        hebigami_choose(c.mode, c.r);
        EXPECT_EQ(boss.act, c.act) << c.mode << " " << c.act_count << " " << c.r;
        EXPECT_EQ(boss.act_count, c.count_after);
        EXPECT_EQ(boss.cnt, 1);
    }
}

TEST_F(BossWorld, HebigamiPatternsFireTheirCountsAndEnd) {
    // The numbers after the pattern are live bullets, the barrage count of the last call and the
    // draws of the first; a fourth names the next act, 0 if left out. A wall volley has 14
    // bullets, so 42 is three volleys and 84 six. Opened at 2, the barrage counts 0 at boss.cnt 3,
    // so an end at 147 is boss.cnt 150.
    const PatternCase rows[] = {
        {"fan advance", 0, 0, 2, hebigami_fan_advance, 100, 400, 0},
        {"fan advance hard", 2, 0, 2, hebigami_fan_advance, 140, 400, 0},
        {"wall story", 0, 0, 2, [] { hebigami_wall(5); }, 14, 147, 0},
        {"wall training", 1, 0, 2, [] { hebigami_wall(20); }, 42, 147, 0},
        {"wall hard", 2, 0, 2, [] { hebigami_wall(10); }, 84, 147, 0},
        {"side streams", 0, 0, 2, hebigami_side_streams, 375, 447, 1, 115},
        {"side streams hard", 2, 0, 2, hebigami_side_streams, 457, 447, 1, 115},
        {"sweep", 1, 0, 2, hebigami_sweep, 198, 420, 0},
        {"sweep hard", 2, 0, 2, hebigami_sweep, 198, 420, 0},
        {"sweep dense", 2, 0, 2, hebigami_sweep_dense, 198, 420, 0},
    };
    expect_pattern_rows(rows);
}

TEST_F(BossWorld, HebigamiVolleysLieWhereTheirFormulasPutThem) {
    constexpr double F = 0.2094395102393192;
    // The limit of 4 lets one call through, at boss.cnt 3, followed by one barrage move. Positions
    // checked below therefore include one step of flight, while the angles are as fired.
    run_pattern(hebigami_fan_advance, 4);   // the t = 0 volley
    // Taken once and used to the end of the test: each run_pattern starts from barrage 2 and so
    // opens the same barrage again.
    const Bullet* b = current_barrage().bullet;
    EXPECT_EQ(b[0].ang, AIM);
    EXPECT_EQ(b[1].ang, AIM);   // i = 0 twice on the aim line
    // Slots 2i and 2i + 1 lie i steps of 12 degrees to either side of the aim, so slot 9 is i = 4,
    // at 48 degrees.
    EXPECT_EQ(b[2].ang, AIM + F);
    EXPECT_EQ(b[3].ang, AIM - F);
    EXPECT_EQ(b[9].ang, AIM - 4 * F);
    EXPECT_EQ(b[0].power, 4);

    reset_boss_world();
    gl.mode = 1;
    run_pattern([] { hebigami_wall(20); }, 4);
    // The wall stands across the aim line. Its steps run from -7 to 6, 10 px apart, and each step
    // also turns the shot by 6 degrees, from -42 at slot 0 to +36 at slot 13.
    const double v = AIM + HALF_PI;
    // Fired at t = 0 and moved once.
    EXPECT_EQ(b[0].x, (400 - (-7) * 10 * std::cos(v)) + std::cos(b[0].ang) * 5);
    EXPECT_EQ(b[0].ang, AIM + (-7) * 0.1047197551196596);
    EXPECT_EQ(b[13].ang, AIM + 6 * 0.1047197551196596);
    EXPECT_EQ(b[13].power, 20);
    EXPECT_EQ(live_bullets(boss.barrage), 14);

    // Side streams: the two flanks 64 px out, then the random shot in a third of a turn.
    reset_boss_world();
    // The seed has to be 4357: run_pattern makes its first call through draws_made, which seeds
    // with that number, so r equals the pattern's own first draw.
    seed_random(4357);
    const int r = random_int(10000);
    seed_random(4357);
    run_pattern(hebigami_side_streams, 4);
    // Maps r from 0..9999 onto 60 degrees either side of the aim; r = 5000 gives the aim itself.
    const double g = AIM + r * 2.0943951023931917 / 10000 - 1.0471975511965959;
    EXPECT_EQ(b[0].x, (400 + 64 * std::cos(AIM - HALF_PI)) + std::cos(AIM) * 10);
    EXPECT_EQ(b[0].power, 12);
    EXPECT_EQ(b[1].power, 4);
    EXPECT_EQ(b[2].kind, 2);
    // The angle g only places the shot 64 px out; it then flies parallel to the aim, 4 px in its
    // one move.
    EXPECT_EQ(b[2].x, (400 + 64 * std::cos(g)) + std::cos(AIM) * 4);
    EXPECT_EQ(b[2].ang, AIM);
    EXPECT_EQ(b[2].col, 2);

    // Sweeps: out over 18 frames, back over the next 18.
    reset_boss_world();
    gl.mode = 2;
    // Runs 25 calls, barrage counts 0 to 24, enough to pass the turn at 18. Slot 20 is then step
    // 20 - 18 = 2 of the way back, at 45 - 2 * 4.5 = 36 degrees from the aim.
    run_pattern(hebigami_sweep, 3 + 25);
    EXPECT_EQ(b[5].ang, AIM - QUARTER_PI + 5 * 0.07853981633974469);
    EXPECT_EQ(b[20].ang, AIM + QUARTER_PI - 2 * 0.07853981633974469);
    EXPECT_EQ(b[20].additive, 1);
    reset_boss_world();
    gl.mode = 2;
    run_pattern(hebigami_sweep_dense, 3 + 25);
    // The dense sweep turns 9 degrees a step, twice the plain one, so slot 20 lies at 45 - 18 = 27
    // degrees.
    EXPECT_EQ(b[20].ang, AIM + QUARTER_PI - 2 * 0.15707963267948938);
    EXPECT_EQ(b[20].spd, 4);
    EXPECT_EQ(b[21].spd, 3);
    EXPECT_EQ(b[21].scale, 0.8);
}

// The draw must not depend on a free slot, or a full barrage would shift the random numbers that
// follow. The next count, 1, draws nothing.
TEST_F(BossWorld, HebigamiSideStreamsDrawAlsoIntoAFullBarrage) {
    fill_current_barrage();
    barrage[0].cnt = 0;
    boss.act = 121;
    EXPECT_EQ(draws_made(hebigami_side_streams), 1);
    barrage[0].cnt = 1;
    EXPECT_EQ(draws_made(hebigami_side_streams), 0);
}

TEST_F(BossWorld, HebigamiSideStreamsWaitAtTheCentreAndBreakOffIntoTheRush) {
    for (void (*driver)() : {bossact_hebigami, bossact_hebigami_t, bossact_hebigami_h}) {
        reset_boss_world();
        player.x = 100;
        boss.act = 121;
        boss.cnt = 2;
        // The calls see boss.cnt 2 to 151: the barrage opens at 150 and the first shots come on
        // the last call.
        for (int f = 0; f < 150; ++f) driver();
        EXPECT_EQ(boss.barrage, 1) << "opened at 150";
        EXPECT_GT(live_bullets(1), 0);
        // At 59 px the player is near enough to break the act off; the open barrage is left
        // unended.
        player.x = 400 - 59;
        driver();
        EXPECT_EQ(boss.act, 21);
        EXPECT_EQ(barrage[1].end, 0);
    }
    // The same break-off while the act is still waiting, at count 30, long before the opening at
    // 150. Both barrages are counted, so a shot in either would show.
    reset_boss_world();
    boss.act = 121;
    boss.cnt = 30;
    player.x = 400 - 30;
    bossact_hebigami();
    EXPECT_EQ(boss.act, 21);
    EXPECT_EQ(live_bullets(0) + live_bullets(1), 0) << "no side-stream bullet";
}

// The wall of the training modes entered from a closed barrage: its own
// barrage opens at 2, so the volleys come every 50 frames and fly.
TEST_F(BossWorld, HebigamiTrainingWallOpensItsBarrage) {
    for (void (*driver)() : {bossact_hebigami_t, bossact_hebigami_h}) {
        reset_boss_world();
        // The mode has to agree with the driver, as the patterns read gl.mode themselves.
        gl.mode = driver == bossact_hebigami_t ? 1 : 2;
        barrage[0].flag = 0;   // the current barrage closed, its count at 0
        barrage[0].cnt = 0;
        boss.act = 115;
        boss.cnt = 2;
        for (int f = 0; f < 12; ++f) driver();
        EXPECT_EQ(boss.barrage, 1);
        // One volley of 14 in 12 frames: a count stuck at 0 would fire again on the following
        // calls.
        EXPECT_EQ(live_bullets(1), 14);
        // The spot where slot 0 is placed before it moves; a bullet still there has not been
        // carried along by its barrage.
        const double x0 = 400 + 7 * 10 * std::cos(AIM + HALF_PI);
        EXPECT_NE(barrage[1].bullet[0].x, x0) << "the volley flies";
    }
}

TEST_F(BossWorld, HebigamiSpriteStepsByItsCycle) {
    struct SpriteCase {
        int mode;
        double ang;
        int cnt, cast;
        int frame, pose;
    };
    // The counts straddle the frame changes, which come later in the training modes: frame 4
    // starts at 22 in story and at 25 in training, and the cycle is back at 0 at 34 in story and
    // 37 in hard. Facing right adds 6, so frame 4 becomes 10. While casting, the pose blinks on
    // the count mod 8: 33 gives 1 and is on, 36 gives 4 and is off.
    const SpriteCase rows[] = {
        {0, PI, 8, 0, 0, 0},   {0, PI, 9, 0, 1, 0},   {0, PI, 13, 0, 1, 0},  {0, PI, 14, 0, 2, 0},
        {0, PI, 18, 0, 3, 0},  {0, PI, 21, 0, 3, 0},  {0, PI, 22, 0, 4, 0},  {0, PI, 28, 0, 5, 0},
        {0, PI, 33, 0, 5, 0},  {0, PI, 34, 0, 0, 0},  {1, PI, 24, 0, 3, 0},  {1, PI, 25, 0, 4, 0},
        {2, PI, 31, 0, 5, 0},  {2, PI, 36, 0, 5, 0},  {2, PI, 37, 0, 0, 0},  {0, 0, 22, 0, 10, 0},
        {1, 0, 33, 3, 11, 1},  {1, 0, 36, 3, 11, 0},
    };
    for (const SpriteCase& s : rows) {
        boss.ang = s.ang;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        hebigami_sprite(s.mode);
        EXPECT_EQ(boss.frame, s.frame) << s.mode << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose) << s.mode << " " << s.cnt;
    }
}
