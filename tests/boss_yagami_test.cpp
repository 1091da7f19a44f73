// Yagami's drivers: the bands by mode with the forced act 16, the wings and
// scissors breaking off into the rush, the double rush of the training modes
// and the two-cycle sprite step.
#include "boss/yagami.h"
#include "tests/boss_fixture.h"

namespace {

// The fields up to stuck set up a call, r being the roll handed to the chooser; act and
// count_after are what the call must leave behind.
struct Choice {
    int mode;
    int act_count;   // after the +1 of the choice
    int r;
    double x;
    int stuck;
    int act, count_after;
};

}  // namespace

// Rows come in pairs on band edges: in mode 0 a roll of 20 gives act 1 and 21 gives act 6. The
// count tells a forced 16 from a rolled one: forced, 10 stays 10; rolled, it goes back to 1.
TEST_F(BossWorld, YagamiChoosesByItsBandsAndForcesTheWingsEveryTenth) {
    const Choice rows[] = {
        {0, 1, 20, 400, 0, 1, 1},     {0, 1, 21, 400, 0, 6, 1},     {0, 1, 50, 400, 0, 7, 1},
        {0, 1, 51, 400, 0, 11, 1},    {1, 1, 51, 400, 0, 31, 1},    {2, 1, 75, 400, 0, 30, 1},
        {0, 4, 76, 400, 0, 16, 1},    {2, 4, 85, 400, 0, 16, 1},    {1, 1, 86, 400, 0, 21, 1},
        {0, 1, 100, 400, 0, 21, 1},   {0, 10, 5, 400, 0, 16, 10},   {1, 20, 60, 400, 0, 16, 20},
        {0, 10, 80, 400, 0, 16, 1},   // the band's 16 restarts the count: not forced
        {0, 7, -1, 700, 0, -1, 7},    {0, 10, -1, 700, 0, 16, 10},  // off the field, forced over -1
        {2, 7, -1, 400, 201, -3, 7},  {2, 30, -1, 400, 201, 16, 30}, // stuck, forced over -3
    };
    for (const Choice& c : rows) {
        reset_boss_world();
        boss.act_count = c.act_count;
        boss.x = c.x;
        boss.stuck = c.stuck;
        // Any value but 1 would do: the check below then proves that the choice itself writes cnt.
        boss.cnt = 44;
        yagami_choose(c.mode, c.r);
        EXPECT_EQ(boss.act, c.act) << c.mode << " " << c.act_count << " " << c.r;
        EXPECT_EQ(boss.act_count, c.count_after);
        EXPECT_EQ(boss.cnt, 1);
    }
}

// At 59 px the act turns into 21, while at 60 and 61 px it stays, so the limit is strict.
TEST_F(BossWorld, YagamiWingsAndScissorsBreakOffOnTheirFirstFrame) {
    struct BreakCase {
        void (*driver)();
        int act;
        double player_x;
        int act_after;
    };
    const BreakCase rows[] = {
        {bossact_yagami, 121, 400 - 59, 21},    {bossact_yagami_t, 121, 400 - 59, 21},
        {bossact_yagami_h, 31, 400 - 59, 21},   {bossact_yagami_t, 31, 400 - 59, 21},
        {bossact_yagami_t, 31, 400 - 60, 31},   // 60 px is not near
        {bossact_yagami_h, 121, 400 - 61, 121},
    };
    for (const BreakCase& c : rows) {
        reset_boss_world();
        // The drivers are called directly, so the global mode has to be set to match each one: 0,
        // 1 or 2.
        gl.mode = c.driver == bossact_yagami ? 0 : c.driver == bossact_yagami_t ? 1 : 2;
        boss.act = c.act;
        boss.cnt = 2;   // the act's first frame
        player.x = c.player_x;
        player.y = 176;
        c.driver();
        EXPECT_EQ(boss.act, c.act_after) << c.act << " " << c.player_x;
        // This holds for the rows that break off and for those that don't, so the barrage must
        // open before the act can change.
        EXPECT_EQ(boss.barrage, 1) << "the barrage opened on that frame";
        EXPECT_EQ(barrage[1].end, 0) << "and is not ended";
    }
    // Story has no scissors: act 31 is an unknown act there.
    reset_boss_world();
    boss.act = 31;
    boss.cnt = 1;
    // An unknown act leaves one line on the debug overlay and is not replaced by another act.
    bossact_yagami();
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_EQ(boss.act, 31);
}

TEST_F(BossWorld, YagamiTrainingRollOf86GivesTwoRushesEachWithItsBarrage) {
    for (void (*driver)() : {bossact_yagami_t, bossact_yagami_h}) {
        reset_boss_world();
        gl.mode = driver == bossact_yagami_t ? 1 : 2;
        player.x = 100;
        player.y = 300;
        boss.act = 21;
        boss.cnt = 1;
        // The starting act fills the first slot; -1 marks a change that never came, so a missing
        // step fails the checks below.
        int acts[3] = {21, -1, -1};
        int opened_for_11 = -1;
        int n = 1;
        // The cap ends the loop if the driver never returns to act 0; acts[2] then isn't 0 and the
        // test fails instead of hanging.
        for (int f = 0; f < 1200 && boss.act != 0; ++f) {
            const int before = boss.act;
            driver();
            if (boss.act != before && n < 3) acts[n++] = boss.act;
            // Read after the driver has run, once act 11 has reached count 3, so the index is the
            // second rush's and not the one left by act 21.
            if (boss.act == 11 && boss.cnt == 3) opened_for_11 = boss.barrage;
        }
        EXPECT_EQ(acts[1], 11);
        EXPECT_EQ(acts[2], 0);
        EXPECT_EQ(opened_for_11, 2) << "the second rush opens barrage 2";
    }
}

// Facing right adds 4 to the frame: at count 17 standing, PI gives 3 and 0 gives 7. A negative
// speed counts as moving too. For the blink, 33 mod 8 is 1 and gives pose 2, while 36 mod 8 is 4
// and gives pose 0.
TEST_F(BossWorld, YagamiSpriteRunsItsStandingAndMovingCycles) {
    struct SpriteCase {
        double ang, spd;
        int cnt, cast;
        int frame, pose;
    };
    const SpriteCase rows[] = {
        {PI, 0, 3, 0, 0, 0},    {PI, 0, 4, 0, 1, 0},    {PI, 0, 12, 0, 1, 0},  {PI, 0, 13, 0, 2, 0},
        {PI, 0, 17, 0, 3, 0},   {PI, 0, 25, 0, 3, 0},   {PI, 0, 26, 0, 0, 0},  {0, 0, 17, 0, 7, 0},
        {PI, 0, 33, 5, 1, 2},   // blink: cast counter running and c mod 8 < 4
        {PI, 0, 36, 5, 1, 0},   {PI, 2, 5, 0, 0, 1},    {PI, 2, 6, 0, 1, 1},   {PI, -2, 20, 0, 2, 1},
        {0, 2, 21, 9, 7, 1},    {PI, 2, 59, 0, 3, 1},   {PI, 2, 60, 0, 0, 1},
        {HALF_PI, 0, 0, 0, 0, 0},   // q = pi counts as left
    };
    // The world is not reset between rows, so each row writes all four inputs it depends on.
    for (const SpriteCase& s : rows) {
        boss.ang = s.ang;
        boss.spd = s.spd;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        yagami_sprite();
        EXPECT_EQ(boss.frame, s.frame) << s.ang << " " << s.spd << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose) << s.ang << " " << s.spd << " " << s.cnt;
    }
}
