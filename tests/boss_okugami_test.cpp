// Okugami's drivers and patterns: the bands and the phase steps (one per
// choice), the beams of blade objects with their sound and clear, the draws
// made on every call, the mirror fans turning onto their mirror lines, the
// wave spray's base direction and the sprite with its running cycle.
#include "boss/okugami.h"
#include "player/player.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <functional>

TEST_F(BossWorld, OkugamiChoosesByBandsAndStepsOnePhasePerChoice) {
    struct Choice {
        int mode, r, act;
    };
    const Choice rows[] = {
        {0, 10, 1},  {0, 20, 1},  {0, 21, 21}, {0, 40, 21}, {0, 41, 31}, {0, 70, 41}, {0, 80, 51},
        {0, 81, 61}, {1, 11, 71}, {1, 30, 71}, {1, 31, 21}, {1, 61, 41}, {2, 61, 81}, {2, 70, 81},
        {2, 71, 51}, {2, 100, 61},
    };
    for (const Choice& c : rows) {
        reset_boss_world();
        okugami_choose(c.mode, c.r);
        EXPECT_EQ(boss.act, c.act) << c.mode << " " << c.r;
        EXPECT_EQ(boss.cnt, 1);
    }
    // HP below a third in one burst: two choices to reach phase 2.
    reset_boss_world();
    boss.hp = 3000;
    okugami_choose(0, 5);
    EXPECT_EQ(boss.phase2, 1);
    okugami_choose(0, 5);
    EXPECT_EQ(boss.phase2, 2);
    // The steps' edges: (max + max) / 3 and max / 3 themselves do not step.
    reset_boss_world();
    boss.hp_max = 9000;
    boss.hp = 6000;
    okugami_choose(0, 5);
    EXPECT_EQ(boss.phase2, 0);
    boss.hp = 5999;
    okugami_choose(0, 5);
    boss.hp = 3000;
    okugami_choose(0, 5);
    EXPECT_EQ(boss.phase2, 1);
    // No forced act: a tenth choice keeps its band; stuck is -3.
    reset_boss_world();
    boss.act_count = 10;
    boss.stuck = 201;
    okugami_choose(1, 50);
    EXPECT_EQ(boss.act, -3);
}

TEST_F(BossWorld, OkugamiPatternsFireTheirCountsAndDraw) {
    const PatternCase rows[] = {
        {"scissor arms", 0, 0, 2, okugami_scissor_arms, 352, 450, 1},
        {"scissor arms phase 1", 0, 1, 2, okugami_scissor_arms, 704, 450, 1},
        {"scissor arms training 2", 1, 2, 2, okugami_scissor_arms, 1056, 450, 1},
        {"mirror fans", 0, 0, 50, okugami_mirror_fans, 64, 200, 1},
        {"mirror fans phase 1", 0, 1, 50, okugami_mirror_fans, 80, 200, 1},
        {"mirror fans hard", 2, 0, 50, okugami_mirror_fans, 128, 200, 1},
        {"orbit rings", 0, 0, 20, okugami_orbit_rings, 41, 200, 0},
        {"wave spray", 0, 0, 100, okugami_wave_spray, 75, 250, 1},     // first call at t = 50
        {"wave spray phase 1", 1, 1, 100, okugami_wave_spray, 150, 250, 2},
        {"wave spray phase 2", 0, 2, 100, okugami_wave_spray, 300, 250, 4},
        {"wave spray hard", 2, 0, 100, okugami_wave_spray, 100, 300, 1},
        {"wave spray hard 1", 2, 1, 100, okugami_wave_spray, 400, 300, 2},
        {"wave spray hard 2", 2, 2, 100, okugami_wave_spray, 600, 300, 4},
        {"spiral arms", 1, 0, 20, okugami_spiral_arms, 1260, 450, 1},
        {"spiral arms hard", 2, 0, 20, okugami_spiral_arms, 1500, 450, 1},   // the barrage fills
        {"twin wave fan", 2, 0, 20, okugami_twin_wave_fan, 1050, 350, 0},
    };
    expect_pattern_rows(rows);
    // Both arms draw and discard their number on frames that fire nothing.
    for (void (*pattern)() : {okugami_scissor_arms, okugami_spiral_arms}) {
        reset_boss_world();
        boss.act = 99;
        boss.cnt = 21 + 3;
        EXPECT_EQ(draws_made(pattern), 1);
        boss.cnt = 21 + 400;
        EXPECT_EQ(draws_made(pattern), 1);
    }
}

TEST_F(BossWorld, OkugamiBeamsSweepAQuarterTurnAndClearAt190) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        reset_boss_world();
        gl.mode = mode;
        boss.act = 31;
        boss.cnt = 2;
        int glows = 0, sounds = 0, blades_at_50 = -1;
        double base = 0, span = 0, half_at_10 = 0, ratio_at_10 = 0, angle_after = 0;
        for (int f = 0; f < 300 && boss.act == 31; ++f) {
            for (int32_t& s : se_request) s = 0;
            const int c = boss.cnt;
            bossact_okugami_h();
            blade_update(0);
            if (c == 3) {
                for (const Effect& e : effect) glows += e.active == 1 && e.kind == 12 ? 1 : 0;
            }
            if (c == 43 + 10) {
                half_at_10 = blade[0].half_width;
                ratio_at_10 = blade[0].length;
                base = blade[0].spin_base;
                span = blade[0].spin_span;
            }
            if (c == 50) {
                blades_at_50 = 0;
                for (const Blade& b : blade) blades_at_50 += b.active == 1 ? 1 : 0;
            }
            if (c == 43 + 110) angle_after = blade[0].angle;   // sweep frame 100
            if (c > 43 && c < 190 && se_request[12] == 1) sounds += 1;
            if (c == 190) {
                for (const Blade& b : blade) EXPECT_EQ(b.active, 0);
            }
        }
        EXPECT_EQ(glows, 1);
        EXPECT_EQ(boss.summon, 40);
        EXPECT_EQ(blades_at_50, 2 * (2 * mode + 1));
        EXPECT_EQ(half_at_10, 30);
        EXPECT_EQ(ratio_at_10, 0.5);
        EXPECT_EQ(span, -HALF_PI);
        EXPECT_EQ(angle_after, base + 100 * span / 100);
        EXPECT_EQ(sounds, 190 - 44);
        EXPECT_EQ(boss.act, 0);
    }
}

TEST_F(BossWorld, OkugamiMirrorFansTurnOntoTheirMirrorLineAtCount40) {
    const PatternRun r = run_from(50, okugami_mirror_fans, 51 + 41);
    (void)r;
    const Bullet* b = current_barrage().bullet;
    const double a = b[0].ang;   // the volley's aim, after the first step of the walk
    // Bullet 2 left at a + 0.1396... and turned at its count 40 onto a - 0.1396...
    EXPECT_EQ(b[2].ang, a - 0.13962634015954611);
    EXPECT_EQ(b[2].ang2, a + 0.13962634015954611);
    EXPECT_EQ(b[3].ang, a + 0.13962634015954611);
}

TEST_F(BossWorld, OkugamiHardWaveSprayHoldsItsFirstAim) {
    for (int phase : {0, 1}) {
        reset_boss_world();
        gl.mode = 2;
        boss.phase2 = phase;
        boss.act = 99;
        boss.cnt = 101;
        barrage[0].cnt = 0;
        okugami_wave_spray();   // t = 0: the base taken
        player.y = 400;         // the player moves off the line
        boss.cnt = 103;
        okugami_wave_spray();
        const Bullet& side = barrage[0].bullet[phase == 0 ? 1 : 4];   // t = 2
        const double first = std::atan2(0.0, -240.0);
        if (phase == 1) {
            EXPECT_EQ(side.ang, first - 0.5235987755982979 + QUARTER_PI) << "around the first aim";
        } else {
            EXPECT_NE(side.ang, barrage[0].bullet[0].ang) << "phase 0 follows the player";
        }
        EXPECT_EQ(side.behaviour, 3);
    }
}

TEST_F(BossWorld, OkugamiSpriteStandsWalksAndRuns) {
    struct SpriteCase {
        int mode;
        double ang, spd;
        int cnt, cast, frame, pose;
    };
    const SpriteCase rows[] = {
        {0, PI, 0, 6, 0, 0, 0},    {0, PI, 0, 7, 0, 1, 0},   {0, PI, 0, 17, 0, 2, 0},  {0, PI, 0, 21, 0, 1, 0},
        {0, PI, 0, 29, 0, 3, 0},   {0, PI, 0, 40, 0, 4, 0},  {0, PI, 0, 44, 0, 3, 0},  {0, 0, 0, 45, 0, 5, 0},
        {0, PI, 0, 2, 9, 0, 2},    {0, PI, 1.5, 11, 0, 2, 1}, {0, PI, -2, 2, 9, 0, 3}, {0, PI, 3, 4, 0, 1, 1},
        {1, PI, 3, 6, 0, 2, 1},    {1, PI, 3, 1, 9, 0, 3},   {2, PI, 3, 1, 9, 0, 1},   {2, 0, 3, 19, 0, 9, 1},
    };
    for (const SpriteCase& s : rows) {
        gl.mode = s.mode;
        boss.ang = s.ang;
        boss.spd = s.spd;
        boss.cnt = s.cnt;
        boss.cast_cnt = s.cast;
        okugami_sprite();
        EXPECT_EQ(boss.frame, s.frame) << s.mode << " " << s.spd << " " << s.cnt;
        EXPECT_EQ(boss.pose, s.pose) << s.mode << " " << s.spd << " " << s.cnt;
    }
}
