// Kagami's drivers and patterns: the bands by mode and phase, the pattern-5
// summons on either side of the update, the draws her patterns make on every
// call, the curl, the sweep beam of the training modes opening its barrage,
// and the sprite step.
#include "boss/kagami.h"
#include "enemy/records.h"
#include "enemy/rand_spread.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <functional>

namespace {

const double AIM = std::atan2(0.0, -240.0);   // boss (400, 176), player (160, 176)

int alive_of(int pattern) {
    int n = 0;
    for (const Enemy& e : enemy) n += e.active == 1 && e.pattern == pattern ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(BossWorld, KagamiBandsChangeWithModeAndPhase) {
    struct BandCase {
        int mode, phase, r, act;
    };
    const BandCase rows[] = {
        {0, 0, 10, 1},   {0, 0, 11, 31},  {0, 1, 11, 1},    {0, 0, 40, 31},  {0, 0, 41, 41},  {0, 0, 60, 51},
        {0, 0, 61, 51},  {1, 1, 61, 71},  {1, 0, 80, 71},   {1, 0, 81, 91},  {1, 1, 100, 91}, {2, 0, 11, 100},
        {2, 1, 20, 100}, {2, 0, 61, 100}, {2, 1, 70, 71},   {2, 0, 91, 91},  {2, 1, 91, 100}, {2, 1, 90, 91},
    };
    for (const BandCase& b : rows) {
        boss.phase2 = b.phase;
        EXPECT_EQ(kagami_band_act(b.mode, b.r), b.act) << b.mode << " " << b.phase << " " << b.r;
    }
}

TEST_F(BossWorld, KagamiChoiceTakesPhaseTwoFirstAndForcesNothing) {
    // Half HP at the choice: the phase-2 band already applies to this roll.
    boss.hp = 4999;
    boss.act_count = 9;
    boss.memory_full = 1;
    gl.mode = 0;
    seed_random(4357);
    const int r = random_int(99) + 1;
    seed_random(4357);
    boss.act = 0;
    bossact_kagami_h();
    EXPECT_EQ(boss.phase2, 1);
    EXPECT_EQ(boss.roll, r);
    EXPECT_EQ(boss.act, kagami_band_act(2, r)) << "the tenth choice is the band's";
    // Off the field: -1.
    reset_boss_world();
    boss.x = 641;
    boss.act = 0;
    bossact_kagami();
    EXPECT_EQ(boss.act, -1);
}

TEST_F(BossWorld, KagamiPatternsFireTheirCountsAndDraw) {
    const PatternCase rows[] = {
        {"rings story", 0, 0, 100, kagami_rings, 600, 350, 0},
        {"rings story phase 2", 0, 1, 100, kagami_rings, 800, 350, 0},
        {"rings training", 1, 0, 100, kagami_rings, 800, 350, 0},
        {"flank shots", 0, 0, 2, kagami_flank_shots, 14, 350, 3},
        {"flank shots training", 1, 0, 2, kagami_flank_shots, 17, 350, 3},
        {"closing streams", 0, 0, 2, kagami_closing_streams, 90, 350, 1},
        {"closing streams hard", 2, 0, 2, kagami_closing_streams, 192, 350, 1},
        {"spray retreat", 0, 0, 2, kagami_spray_retreat, 75, 400, 4},
        {"spray retreat phase 2", 0, 1, 2, kagami_spray_retreat, 84, 400, 4},
        {"spray retreat training 2", 1, 1, 2, kagami_spray_retreat, 134, 400, 4},
        {"wave fan", 2, 0, 2, kagami_wave_fan, 525, 350, 7},
    };
    expect_pattern_rows(rows);
    // On frames that fire nothing both draw their q all the same.
    for (void (*pattern)() : {kagami_closing_streams, kagami_spray_retreat}) {
        reset_boss_world();
        boss.act = 99;
        boss.cnt = 3 + 1;
        barrage[0].cnt = 1;
        EXPECT_EQ(draws_made(pattern), 1);
        boss.cnt = 3 + 250;
        barrage[0].cnt = 250;
        EXPECT_EQ(draws_made(pattern), 1);
    }
}

TEST_F(BossWorld, KagamiFlankShotsStartAtAMirroredPointAndFlyAtThePlayer) {
    seed_random(4357);
    const double s = rand_spread(QUARTER_PI);
    const int sy = random_int(1) > 0 ? 1 : -1;   // y first
    const int sx = random_int(1) > 0 ? 1 : -1;
    seed_random(4357);
    boss.act = 99;
    barrage[0].cnt = 0;
    kagami_flank_shots();
    const Bullet& b = barrage[0].bullet[0];
    EXPECT_EQ(b.x, 400 + sx * 64 * std::cos(AIM + s));
    EXPECT_EQ(b.y, 176 + sy * 64 * std::sin(AIM + s));
    EXPECT_EQ(b.ang, AIM);
    EXPECT_EQ(b.kind, 12);
    EXPECT_EQ(b.life, 100);   // 8 is raised to 100

    // The streams close in on the aim line: d = (160 - t) x step at t = 0.
    reset_boss_world();
    boss.act = 99;
    barrage[0].cnt = 0;
    kagami_closing_streams();
    EXPECT_EQ(barrage[0].bullet[0].ang, AIM + 160 * 0.0028049934407051677);
    EXPECT_EQ(barrage[0].bullet[1].ang, AIM - 160 * 0.0028049934407051677);
    EXPECT_EQ(barrage[0].bullet[0].spd, 3);
}

TEST_F(BossWorld, KagamiSpiralCurlsEverySixthFrameInTrainingPhaseTwo) {
    for (int mode : {0, 1}) {
        reset_boss_world();
        gl.mode = mode;
        boss.phase2 = 1;
        boss.act = 99;
        Bullet& freed = barrage[0].bullet[1400];
        freed.behaviour = 1;   // a slot left marked: the curl reaches it too
        boss.cnt = 101 + 6;    // t = 6: no volley
        kagami_rings();
        EXPECT_EQ(freed.ang, mode == 0 ? 0 : 0.03);
        boss.cnt = 101 + 7;
        kagami_rings();
        EXPECT_EQ(freed.ang, mode == 0 ? 0 : 0.03);
        boss.cnt = 101 + 300;   // long after the last volley
        kagami_rings();
        EXPECT_EQ(freed.ang, mode == 0 ? 0 : 0.06);
    }
}

// Act 41 of the training modes entered while the current barrage is closed:
// the beam opens its own barrage and launches on its frame.
TEST_F(BossWorld, KagamiTrainingSweepBeamOpensItsBarrage) {
    for (void (*driver)() : {bossact_kagami_t, bossact_kagami_h}) {
        reset_boss_world();
        gl.mode = driver == bossact_kagami_t ? 1 : 2;
        boss.hp = boss.hp_max = 2000000000;   // no summon comes into it
        barrage[0].flag = 0;
        barrage[0].cnt = 0;
        boss.act = 41;
        boss.cnt = 2;
        int glows = 0, launched_at = -1;
        for (int f = 0; f < 70 && launched_at < 0; ++f) {
            driver();
            for (Blade& b : blade) {
                if (b.active != 0) b.cnt += 1;
            }
            glows = 0;
            for (const Effect& e : effect) glows += e.active == 1 && e.kind == 12 ? 1 : 0;
            if (blade[0].active == 1) launched_at = boss.cnt - 1;
        }
        EXPECT_EQ(boss.barrage, 1);
        EXPECT_EQ(launched_at, 3 + 50) << "t = 50, phase 1";
        EXPECT_EQ(glows, 1);
    }
}

TEST_F(BossWorld, KagamiCallsInPatternFiveByBossTimeAroundTheUpdate) {
    struct SummonCase {
        void (*driver)();
        int mode, boss_time, alive_before, alive_after;
    };
    const SummonCase rows[] = {
        {bossact_kagami, 0, 1600, 0, 1},   {bossact_kagami, 0, 1601, 0, 0},  {bossact_kagami, 0, 3200, 4, 5},
        {bossact_kagami, 0, 3200, 5, 5},   {bossact_kagami_t, 1, 2000, 0, 1}, {bossact_kagami_t, 1, 1600, 0, 0},
        {bossact_kagami_h, 2, 2000, 0, 0},
    };
    for (const SummonCase& c : rows) {
        reset_boss_world();
        for (Enemy& e : enemy) clear_enemy(e);
        for (int i = 0; i < c.alive_before; ++i) {
            enemy[10 + i].active = 1;
            enemy[10 + i].pattern = 5;
        }
        gl.mode = c.mode;
        gl.boss_time = c.boss_time;
        boss.act = 31;   // moving: the summon comes all the same
        boss.cnt = 2;
        c.driver();
        EXPECT_EQ(alive_of(5), c.alive_after) << c.mode << " " << c.boss_time;
    }
    // HP at 0: no summon.
    reset_boss_world();
    for (Enemy& e : enemy) clear_enemy(e);
    boss.hp = 0;
    gl.boss_time = 1600;
    boss.act = 31;
    bossact_kagami();
    EXPECT_EQ(alive_of(5), 0);

    // Story summons after the update's stun draws, training before them:
    // the summon's last draw (its y) lands on a different number.
    for (int mode : {0, 1}) {
        reset_boss_world();
        for (Enemy& e : enemy) clear_enemy(e);
        gl.mode = mode;
        gl.boss_time = 16000;
        boss.stun_cnt = 10;   // a stun runs: two draws a frame
        boss.act = -2;
        boss.cnt = 5;
        seed_random(77);
        if (mode == 0) {
            random_int(10000);
            random_int(10000);
        }
        random_int(1);
        random_int(1);
        const int side = random_int(10);
        random_int(10);
        const int y = random_int(352);
        (void)side;
        seed_random(77);
        (mode == 0 ? bossact_kagami : bossact_kagami_t)();
        int found = -1;
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            if (enemy[i].active == 1 && enemy[i].pattern == 5) found = i;
        }
        ASSERT_GE(found, 0) << mode;
        EXPECT_EQ(enemy[found].y, y) << mode;
    }
}

TEST_F(BossWorld, KagamiSpriteStepsEveryFiveFrames) {
    struct SpriteCase {
        double ang;
        int cnt, cast, frame, pose;
    };
    const SpriteCase rows[] = {
        {PI, 4, 0, 0, 0},  {PI, 5, 0, 1, 0},  {PI, 34, 0, 6, 0}, {PI, 35, 0, 0, 0},
        {0, 34, 0, 13, 0}, {0, 12, 9, 9, 0},  {0, 3, 9, 7, 1},
    };
    for (const SpriteCase& s : rows) {
        boss.ang = s.ang;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        kagami_sprite();
        EXPECT_EQ(boss.frame, s.frame) << s.ang << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose) << s.ang << " " << s.cnt;
    }
}
