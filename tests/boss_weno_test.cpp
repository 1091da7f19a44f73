// Weno: the act-0 choice with its forced acts and closing rules, the upkeep's
// chapter flags and regeneration, the escort orders and summons, the hand-over
// of every callback and its follow-ups, the rails, beams and vortices, the
// closing acts' timelines and the sprite rule.
#include "action/records.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/boss_summon.h"
#include "boss/second/records.h"
#include "boss/second/weno/weno.h"
#include "enemy/records.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// These flags and emitters are globals that outlive a test, so a chapter left on would add
// follow-up draws to the next one.
void clear_flags() {
    weno_wind_on = weno_vortex_on = weno_escorts_on = weno_ghost_on = 0;
    for (Emitter& e : emitter) clear_emitter(e);
}

// The base set-up runs first, so that its reset cannot undo the values set here. Tests that reset
// the world again in a loop set boss.kind again where they run a whole driver.
struct WenoWorld : BossWorld {
    void SetUp() override {
        BossWorld::SetUp();
        clear_flags();
        boss.kind = 29;
        boss.no_cast_pose = 1;
    }
};

// The count of 40 is a marker: an order that is taken sets it to 1, and a refused one leaves it at
// 40.
void place_enemy(int k, int pattern, int variant, int act) {
    Enemy& e = enemy[k];
    e.active = 1;
    e.pattern = pattern;
    e.variant = variant;
    e.act = act;
    e.cnt = 40;
}

// Searches every line of the overlay, so the overlay has to be cleared between two checks or an
// older line would answer for the newer frame.
bool logged_unknown_act() {
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        if (std::string(debug_overlay_line(i)).find("boss.act") != std::string::npos) return true;
    }
    return false;
}

// A callback run for the barrage counts first..last with blade counts stepping
// as the blade update counts them.
void run_counts(barrage_fn fn, int first, int last, int end = 9999) {
    for (int c = first; c <= last; ++c) {
        current_barrage().cnt = c;
        fn(0, end);
        for (Blade& b : blade) {
            if (b.active != 0) b.cnt += 1;
        }
    }
}

}  // namespace

TEST_F(WenoWorld, ChoiceByBandForcedActsAndClosingRules) {
    // hp and player in thousandths of their maximum; x off the field when negative.
    struct Case { WenoFight f; int count, r, hp, player, form, stuck; double x; int act; int special; };
    // The first rows show the bands: r 5, 50 and 95 give acts 1, 41 and 91. The later ones show
    // the precedence. A stuck count of 201 gives -3, but at count 7 the forced 101 wins over it,
    // and an HP of 1 gives 200 even at count 13, where 190 would be forced. The closing pairs sit
    // on both sides of a limit: with WENO13 at 499 the fight closes for a player at 499 but not at
    // 500.
    const Case cases[] = {
        {WENO13, 1, 5, 1000, 1000, 1, 0, 400, 1, 0},       {WENO13, 1, 50, 1000, 1000, 1, 0, 400, 41, 0},
        {WENO13, 1, 95, 1000, 1000, 1, 0, 400, 91, 0},     {WENO13, 7, 50, 1000, 1000, 1, 0, 400, 101, 0},
        {WENO13, 13, 50, 1000, 1000, 1, 0, 400, 41, 0},    {WENO13_RIR, 3, 50, 1000, 1000, 1, 0, 400, 101, 0},
        {WENO13_RIR, 7, 50, 1000, 1000, 1, 0, 400, 41, 0}, {WENO16, 7, 50, 1000, 1000, 1, 0, 400, 101, 0},
        {WENO16, 13, 20, 1000, 1000, 1, 0, 400, 190, 0},   {WENO16_RIR, 91, 20, 1000, 1000, 1, 0, 400, 190, 0},
        {WENO19, 182, 20, 1000, 1000, 1, 0, 400, 190, 0},  {WENO19_RIR, 14, 20, 1000, 1000, 1, 0, 400, 101, 0},
        {WENO16, 1, 50, 1000, 1000, 1, 201, 400, -3, 0},   {WENO16, 1, 50, 1000, 1000, 1, 0, -5, -1, 0},
        {WENO16, 7, 50, 1000, 1000, 1, 201, 400, 101, 0},  {WENO13, 1, 50, 0, 1000, 1, 0, 400, 200, 1},
        {WENO13, 1, 50, 499, 499, 1, 0, 400, 200, 0},      {WENO13, 1, 50, 499, 500, 1, 0, 400, 41, 0},
        {WENO16, 1, 50, 599, 400, 1, 0, 400, 200, 0},      {WENO16, 1, 50, 601, 400, 1, 0, 400, 41, 0},
        {WENO16, 13, 50, 0, 1000, 1, 0, 400, 200, 1},      {WENO19, 1, 50, 749, 1000, 1, 0, 400, 200, 0},
        {WENO19, 1, 50, 751, 1000, 1, 0, 400, 41, 0},      {WENO19, 1, 50, 749, 1000, 2, 0, 400, 41, 0},
        {WENO19_RIR, 7, 50, 499, 1000, 2, 0, 400, 200, 0}, {WENO19, 1, 50, 0, 0, 3, 0, 400, 41, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        boss.hp_max = 10000;
        // A table value of 0 stands for an HP of 1. The others scale to the maximum of 10000, so
        // 499 becomes 4990, just below half.
        boss.hp = k.hp == 0 ? 1 : k.hp * 10;
        player.hp = k.player;
        boss.form = k.form;
        boss.stuck = k.stuck;
        boss.x = k.x;
        boss.act_count = k.count;
        EXPECT_EQ(weno_choice_act(k.f, k.r), k.act) << k.f << " count " << k.count << " hp " << k.hp;
        // Act 200 alone does not raise this: the rows that close on a share of the HP expect 0,
        // and those with an HP of 1 expect 1.
        EXPECT_EQ(battle.special, k.special) << k.f << " count " << k.count;
    }
}

TEST_F(WenoWorld, ChoiceClearsTheOverlayAndSeesTheEscortsGone) {
    boss.sheet = 2;
    // A summon state of 1 means the escorts were called. No enemy of pattern 46 is active here, so
    // the choice has to turn it to 2.
    boss.summon = 1;
    boss.act = 0;
    weno_choose(WENO13);
    EXPECT_EQ(boss.sheet, 0);
    EXPECT_EQ(boss.summon, 2) << "no escort of pattern 46 left";
    EXPECT_EQ(boss.act_count, 1);
    EXPECT_EQ(boss.cnt, 1);
    boss.summon = 1;
    // This escort has variant 3 and act 5, either of which makes it refuse orders, yet it still
    // counts as present.
    place_enemy(7, 46, 3, 5);
    boss_summon_check();
    EXPECT_EQ(boss.summon, 1) << "an escort in any slot counts";
    boss.summon = 0;
    enemy[7].active = 0;
    boss_summon_check();
    EXPECT_EQ(boss.summon, 0) << "only a summoned state turns to 2";
}

TEST_F(WenoWorld, ChapterFlagsByModeStageRouteAndForm) {
    struct Case { int mode, stage, route, form, wind, vortex, escorts, ghost; };
    // Every chapter needs mode 0. Routes 3 and 4 bring the wind and route 5 the vortex from stage
    // 16 on. Form 3 of stage 19 adds the ghost and, on route 5, the wind beside the vortex. Stage
    // 13 has escorts on route 5 alone, and its route 2 has no chapter at all.
    const Case cases[] = {
        {0, 13, 3, 1, 1, 0, 0, 0}, {0, 13, 4, 1, 1, 0, 0, 0}, {0, 13, 5, 1, 0, 0, 1, 0}, {0, 16, 3, 1, 1, 0, 1, 0},
        {0, 16, 5, 1, 0, 1, 1, 0}, {0, 19, 4, 1, 1, 0, 1, 0}, {0, 19, 4, 3, 1, 0, 1, 1}, {0, 19, 5, 2, 0, 1, 1, 0},
        {0, 19, 5, 3, 1, 1, 1, 1}, {1, 13, 3, 1, 0, 0, 0, 0}, {2, 19, 5, 3, 0, 0, 0, 0}, {0, 13, 2, 1, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        // All four start at 1, so an expected 0 proves that the upkeep clears a flag and does not
        // merely leave it unset.
        weno_wind_on = weno_vortex_on = weno_escorts_on = weno_ghost_on = 1;
        gl.mode = k.mode;
        gl.stage = k.stage;
        gl.route = k.route;
        boss.form = k.form;
        weno_upkeep();
        // Both arrays list the flags in the same order, which gives the flag number in the message
        // its meaning.
        const int got[4] = {weno_wind_on, weno_vortex_on, weno_escorts_on, weno_ghost_on};
        const int want[4] = {k.wind, k.vortex, k.escorts, k.ghost};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], want[i]) << k.mode << " " << k.stage << " " << k.route << " flag " << i;
    }
}

TEST_F(WenoWorld, RegenerationRunsInTheFirst51FramesOfEveryThousandWhileTheClocksRun) {
    struct Case { int boss_time, play_time; double hp, hp_after; int sound; };
    // One call adds 500 and stops at the maximum of 10000, so 9800 ends at 10000. A boss time of
    // 5050 still heals and 5051 does not, while the sound belongs to the exact thousand. An HP of
    // 10 is left alone and 11 becomes 511. An HP above the maximum is cut back outside the window
    // too, and from a play time of 360000 on nothing is healed.
    const Case cases[] = {
        {5000, 100, 5000, 5500, 1},  {5050, 100, 5000, 5500, 0},    {5051, 100, 5000, 5000, 0},
        {5999, 100, 5000, 5000, 0},  {5000, 100, 9800, 10000, 1},   {5000, 100, 10, 10, 0},
        {5000, 100, 11, 511, 1},     {5500, 100, 12000, 10000, 0},  {5000, 359999, 5000, 5500, 1},
        {5000, 360000, 5000, 5000, 0}, {5020, 400000, 5000, 5000, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.boss_time = k.boss_time;
        gl.play_time = k.play_time;
        boss.hp = k.hp;
        weno_upkeep();
        EXPECT_EQ(boss.hp, k.hp_after) << k.boss_time << " " << k.play_time << " " << k.hp;
        EXPECT_EQ(se_request[93], k.sound) << k.boss_time << " " << k.play_time << " " << k.hp;
    }
}

TEST_F(WenoWorld, OrdersReachOnlyWaitingEscortsOfSlotsZeroAndOne) {
    struct Case { int slot, pattern, variant, act, escorts_on; bool takes; };
    // An order needs all of these at once: slot 0 or 1, pattern 46, a variant that obeys (0 and 2
    // do, 3 does not), act 100 as the wait, and the escort chapter on. Each refused row breaks one
    // of them.
    const Case cases[] = {
        {0, 46, 0, 100, 1, true},  {1, 46, 2, 100, 1, true},  {0, 46, 3, 100, 1, false}, {0, 46, 0, 5, 1, false},
        {2, 46, 0, 100, 1, false}, {0, 45, 0, 100, 1, false}, {1, 46, 0, 100, 0, false},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        place_enemy(k.slot, k.pattern, k.variant, k.act);
        weno_escorts_on = k.escorts_on;
        weno_order_escorts(8);
        EXPECT_EQ(enemy[k.slot].act, k.takes ? 8 : k.act) << k.slot << " " << k.pattern << " " << k.variant;
        EXPECT_EQ(enemy[k.slot].cnt, k.takes ? 1 : 40);
        // The order is not kept for later.
        enemy[k.slot].act = 100;
        weno_escorts_on = 0;
        weno_upkeep();
        EXPECT_EQ(enemy[k.slot].act, 100);
    }
}

TEST_F(WenoWorld, EscortsComeOnTheFirstFightingFrameOnce) {
    struct Case { void (*driver)(); int stage, route, count; int hp0, hp1; };
    // The count is the number of escorts, and hp0 and hp1 are the HP of slots 0 and 1. Stage 13 on
    // route 3 brings none.
    const Case cases[] = {
        {bossact_weno13, 13, 3, 0, 0, 0},          {bossact_weno13_rir, 13, 5, 1, 700000, 0},
        {bossact_weno16, 16, 3, 1, 800000, 0},     {bossact_weno16_rir, 16, 5, 2, 1000000, 800000},
        {bossact_weno19, 19, 4, 1, 1200000, 0},    {bossact_weno19_rir, 19, 5, 2, 1200000, 1200000},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        boss.kind = 29;
        gl.stage = k.stage;
        gl.route = k.route;
        boss.act = 55;   // no act of the table: the frame only moves the bullets
        k.driver();
        // The second frame must add nobody, so the counts below would show a repeated summon.
        k.driver();
        // The state turns to 1 even on the route that brings no escort. It marks the step as done,
        // not that somebody came.
        EXPECT_EQ(boss.summon, 1) << k.stage << " " << k.route;
        int n = 0;
        for (const Enemy& e : enemy) n += e.active == 1 && e.pattern == 46 && e.variant == 0 ? 1 : 0;
        EXPECT_EQ(n, k.count) << k.stage << " " << k.route;
        if (k.count > 0) {
            EXPECT_EQ(enemy[0].hp, k.hp0);
            // The first escort stands 100 px to the right of the boss, and the second 100 px to
            // the left.
            EXPECT_EQ(enemy[0].x, boss.x + 100);
        }
        if (k.count > 1) {
            EXPECT_EQ(enemy[1].hp, k.hp1);
            EXPECT_EQ(enemy[1].x, boss.x - 100);
        }
    }
}

TEST_F(WenoWorld, UnknownActLogsEveryFrameUntilTheCutAt800) {
    gl.stage = 13;
    gl.route = 3;
    // The escorts count as already called, so the driver's first frame has no summon to make.
    boss.summon = 1;
    boss.act = 55;
    boss.cnt = 798;
    bossact_weno13();
    EXPECT_TRUE(logged_unknown_act());
    EXPECT_EQ(boss.act, 55) << "no cut at 798";
    // Without this the line logged by the frame before would satisfy the next check.
    clear_debug_overlay();
    bossact_weno13();
    EXPECT_TRUE(logged_unknown_act());
    EXPECT_EQ(boss.act, 55) << "no cut at 799";
    bossact_weno13();
    EXPECT_EQ(boss.act, 0) << "cut at 800, not at 600";
    // The cut ends the open barrage as well as the act, so the unknown act's pattern does not run
    // on into the next choice.
    EXPECT_EQ(current_barrage().end, 1);
    EXPECT_EQ(boss.cnt, 801) << "boss.cnt runs on until act 0 sets it";
}

TEST_F(WenoWorld, EveryCallbackHandsOverOnItsCounter) {
    // The number is the count at which the callback gives up its act. The follow-up test below
    // shows that the counter differs: weno_ring_burst ends on the barrage's own count of 394,
    // while weno_rain ends on boss.cnt 414 with the barrage already at 500.
    const HandOver rows[] = {
        {weno_ring_burst, 394, false},          {weno_ring_burst2, 544, false},       {weno_rain, 414, true},
        {weno_sweep, 414, true},                {weno_fan_volley, 414, true},         {weno_wave_volley, 514, true},
        {weno_edge_runners, 364, true},         {weno_edge_runners2, 564, true},      {weno_drifters, 464, true},
        {weno_drifters2, 614, true},            {weno_closing_emitters, 464, true},   {weno_closing_emitters2, 464, true},
        {weno_recoil_shots, 464, true},         {weno_fall_rise, 614, true},          {weno_cross_spiral, 564, true},
        {weno_cross_spiral2, 564, true},        {weno_wind, 234, true},               {weno_rails, 614, false},
        {weno_rails2, 614, false},              {weno_beams, 464, true},              {weno_beam_bursts, 464, true},
        {weno_summon_escorts, 564, true},       {weno_orbs, 214, true},               {weno_blasts, 564, false, true},
        {weno_blasts2, 564, false, true},       {weno_blast_line, 624, false, true},  {weno_blast_star, 624, false, true},
        {weno_vortex, 364, false, true},        {weno_vortex_ring, 364, false, true}, {weno_vortex_spiral, 364, false, true},
    };
    for (const HandOver& h : rows) {
        // With the chapters off no follow-up can be drawn, so the act after the hand-over does not
        // depend on chance.
        clear_flags();
        expect_hand_over(h);
    }
}

TEST_F(WenoWorld, FollowUpsDrawOnlyWhileTheirChapterRunsAndTheVortexWins) {
    // (wind, vortex) -> draws at the end of weno_ring_burst; the act from the generator's own draws.
    struct Case { int wind, vortex, draws; };
    for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}, Case{1, 1, 2}}) {
        reset_boss_world();
        boss.act = 6;
        const int draws = draws_made([&] {
            weno_wind_on = k.wind;
            weno_vortex_on = k.vortex;
            current_barrage().cnt = 394;
            weno_ring_burst(0, 394);
        });
        EXPECT_EQ(draws, k.draws) << k.wind << k.vortex;
        // Seeding again replays the numbers the callback drew. The first belongs to the wind if
        // that chapter runs and otherwise to the vortex; with both on, the vortex takes the
        // second.
        seed_random(4357);
        const int first = random_int(1);
        const int second = random_int(1);
        int want = 0;
        if (k.wind == 1 && first == 1) want = 111;
        // Tested after the wind, so when both succeed 121 replaces 111. With neither, the expected
        // act stays 0.
        if (k.vortex == 1 && (k.wind == 1 ? second : first) != 0) want = 121;
        EXPECT_EQ(boss.act, want) << k.wind << k.vortex;
    }
    // The rain's chance is random_int(3) != 0: one draw, only while the vortex chapter runs.
    reset_boss_world();
    weno_vortex_on = 1;
    boss.cnt = 414;
    current_barrage().cnt = 500;
    EXPECT_EQ(draws_made([] { weno_rain(0, 414); }), 1);
}

TEST_F(WenoWorld, RailsLineTheEdgesTurnHarmfulAndGoAtTheirFrame500) {
    gl.stage = 13;
    // An older bullet with the bouncing behaviour is planted before the rails come, to be looked
    // at again once they have gone.
    Bullet& old = current_barrage().bullet[1400];
    old.active = 1;
    old.behaviour = 4;
    run_counts(weno_rails, 0, 20);
    int rails = 0;
    for (const Blade& b : blade) {
        if (b.active == 0) continue;
        ++rails;
        EXPECT_EQ(b.length, 0) << "a thin harmless line at first";
        EXPECT_EQ(b.angle, PI);
        // One rail runs along the top edge and the other just below the field's 352 rows. The
        // lower one is twice as thick.
        EXPECT_TRUE((b.y == 1 && b.half_width == 2) || (b.y == 354 && b.half_width == 4));
    }
    EXPECT_EQ(rails, 2);
    // By count 64 both rails have turned harmful, which a blade shows by a length of 1 instead of
    // 0.
    run_counts(weno_rails, 21, 64);
    EXPECT_EQ(blade[0].length, 1);
    EXPECT_EQ(blade[0].reach, 640);
    EXPECT_EQ(blade[1].length, 1);
    int ring = 0;
    for (const Bullet& b : current_barrage().bullet) ring += b.active == 1 && b.kind == 8 && b.additive == 1 ? 1 : 0;
    EXPECT_EQ(ring, 48) << "three rings of 16 at c 60, 61, 62";
    // Both rails were there by count 20 and each call steps their own count by one, so their frame
    // 500 has passed by count 520 at the latest.
    run_counts(weno_rails, 65, 520);
    EXPECT_EQ(blade[0].active, 0);
    EXPECT_EQ(blade[1].active, 0);
    EXPECT_EQ(old.behaviour, 0) << "the bouncing bullets stop bouncing when the rails go";
}

TEST_F(WenoWorld, AFullBladeTableMakesNoRailOrBeamAndDrawsOnlyTheSide) {
    // Every slot is taken by a blade that follows the player. A callback that overwrote one
    // instead of giving up would clear its follow mark.
    for (Blade& b : blade) {
        b.active = 1;
        b.follow = 1;   // the player's own
    }
    run_counts(weno_rails, 0, 20);
    for (const Blade& b : blade) EXPECT_EQ(b.follow, 1);
    current_barrage().cnt = 0;
    // The side is drawn before a free slot is looked for, and x and angle after it. A full table
    // therefore costs one draw, and moving the search would shift every later random number.
    EXPECT_EQ(draws_made([] { weno_beams(0, 9999); }), 1);
    current_barrage().cnt = 0;
    EXPECT_EQ(draws_made([] { weno_beam_bursts(0, 9999); }), 1);
    current_barrage().cnt = 3;
    EXPECT_EQ(draws_made([] { weno_beam_bursts(0, 9999); }), 1) << "the side drawn for every beam of a burst";
    for (Blade& b : blade) b.active = 0;
    current_barrage().cnt = 0;
    EXPECT_GE(draws_made([] { weno_beams(0, 9999); }), 3) << "side, x and angle once a slot is found";
}

TEST_F(WenoWorld, BeamsWarnBurnNarrowAndHumWhileThere) {
    run_counts(weno_beams, 0, 0);
    Blade& b = blade[0];
    ASSERT_EQ(b.active, 1);
    EXPECT_EQ(b.reach, 800);
    EXPECT_EQ(b.half_width, 2);
    EXPECT_EQ(b.length, 0);
    // The beam starts 40 px outside the field: -40 above the top edge, or 352 + 40 = 392 below the
    // bottom one.
    EXPECT_TRUE(b.y == -40 || b.y == 392);
    EXPECT_EQ(b.angle > 0, b.y < 0) << "from above pointing down, from below pointing up";
    struct Step { int cnt; double half_width, length; };
    // The beam is at full width and harmful from its frame 30 to 79. From 80 on it is harmless and
    // loses 1 px of half width a frame, so 20 becomes 19 at 80 and 0 at 99.
    for (const Step& s : {Step{30, 20, 1}, Step{79, 20, 1}, Step{80, 19, 0}, Step{99, 0, 0}}) {
        while (b.cnt < s.cnt) run_counts(weno_beams, 1, 1);
        // The earlier calls asked for the hum too, so the requests are wiped to see this call's
        // alone.
        for (int32_t& r : se_request) r = 0;
        current_barrage().cnt = 1;
        weno_beams(0, 9999);
        EXPECT_EQ(b.half_width, s.half_width) << s.cnt;
        EXPECT_EQ(b.length, s.length) << s.cnt;
        EXPECT_EQ(se_request[12], 1) << "the hum while a beam is there";
        // This call was made without run_counts, so the blade's count has to be stepped by hand.
        // After the last row that brings it to 100, the frame on which it is cleared.
        b.cnt += 1;
    }
    current_barrage().cnt = 1;
    weno_beams(0, 9999);
    EXPECT_EQ(b.active, 0) << "cleared at its frame 100";
    // A burst: five parallel beams 15 px apart from the stored origin.
    for (Blade& x : blade) clear_blade(x);
    // The burst adds a beam every third count, at 0, 3, 6, 9 and 12. The thirteen counts run here
    // therefore give all five.
    run_counts(weno_beam_bursts, 0, 12);
    int n = 0;
    for (const Blade& x : blade) {
        if (x.active == 0) continue;
        // The slots fill in order, so beam n lies 15 * n px to the right of the first: 0, 15, 30,
        // 45 and 60.
        EXPECT_EQ(x.x, blade[0].x + 5 * 3 * n);
        EXPECT_EQ(x.angle, blade[0].angle);
        ++n;
    }
    EXPECT_EQ(n, 5);
}

TEST_F(WenoWorld, VortexPullsEveryBulletAndEnemyGroupBulletIntoItsCentre) {
    // Another open barrage with a plain and a behaviour-21 bullet, an enemy group
    // bullet, and a stray bullet that holds slot 0 of the current one.
    barrage[1].flag = 1;
    Bullet plain{};
    plain.active = 1;
    plain.x = 100;
    plain.y = 100;
    plain.spd = 1;
    plain.spin = 2;
    barrage[1].bullet[0] = plain;
    Bullet kept = plain;
    kept.behaviour = 21;
    barrage[1].bullet[1] = kept;
    bullet_group[3].state = 1;
    bullet_group[3].bullet[0] = plain;
    bullet_group[4].bullet[0] = plain;   // a free group is left alone
    // This bullet takes slot 0, so the centre has to go into another one. Code that took slot 0
    // for the centre would pull toward (600, 20) instead.
    Bullet& stray = current_barrage().bullet[0];
    stray.active = 1;
    stray.x = 600;
    stray.y = 20;
    // Count 50 makes the centre and the bullets show a single pull after count 51: the speed goes
    // once from 1 to 1.05.
    run_counts(weno_vortex, 50, 51);
    // The direction from (100, 100) to the centre at (320, 176) is about 0.33, and PI / 8 is added
    // to it. The bullets thus head about 0.73 and spiral in rather than fly straight at the
    // centre.
    const double want = std::atan2(176 - 100, 320 - 100.0) + PI / 8;
    for (const Bullet* b : {&barrage[1].bullet[0], &bullet_group[3].bullet[0]}) {
        EXPECT_DOUBLE_EQ(b->ang, want) << "toward the centre explosion, not the stray bullet in slot 0";
        EXPECT_DOUBLE_EQ(b->spd, 1.05);
        EXPECT_EQ(b->spin, 6);
    }
    EXPECT_EQ(barrage[1].bullet[1].ang, 0) << "behaviour 21 is left alone";
    EXPECT_EQ(bullet_group[4].bullet[0].ang, 0);
    EXPECT_EQ(boss.sheet, 2);

    // With the barrage full there is no centre and nothing is pulled.
    reset_boss_world();
    // The centre is itself a bullet of this barrage and needs a free slot. Without one the
    // callback must not pull toward a slot it never filled.
    for (Bullet& b : current_barrage().bullet) b.active = 1;
    bullet_group[3].state = 1;
    bullet_group[3].bullet[0] = plain;
    run_counts(weno_vortex, 50, 60);
    EXPECT_EQ(bullet_group[3].bullet[0].ang, 0);
    EXPECT_EQ(bullet_group[3].bullet[0].spd, 1);
}

TEST_F(WenoWorld, ASatelliteWithoutItsCentreFliesOnLeft) {
    Bullet& s = current_barrage().bullet[5];
    s.active = 1;
    s.kind = 7;
    s.behaviour = 2001;
    // A work value of -1 means that the satellite has no centre. One move must then set both angle
    // and speed, since the speed starts at 0, and carry it from x 300 to 298.
    s.work = -1;
    s.cnt = 45;
    s.x = 300;
    s.y = 100;
    s.spd = 0;
    barrage_move();
    EXPECT_EQ(s.ang, PI);
    EXPECT_EQ(s.spd, 2);
    EXPECT_DOUBLE_EQ(s.x, 298);
    EXPECT_EQ(s.active, 1);
}

TEST_F(WenoWorld, KnockDownTimeline) {
    player.x = 160;
    player.y = 176;
    int sections = 0, section_at = -1, slow_from = -1;
    for (int c = 0; c <= 160; ++c) {
        current_barrage().cnt = c;
        // Cleared before every frame, so that slow_from records the first frame that asks for the
        // slowdown and not one left from before.
        player.slow_request = 0;
        const int before = gl.section;
        const int draws = draws_made(weno_knockdown);
        EXPECT_EQ(draws, 1) << "one discarded draw every frame, c " << c;
        if (gl.section != before) {
            ++sections;
            section_at = c;
        }
        if (player.slow_request == 1 && slow_from < 0) slow_from = c;
    }
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(section_at, 100);
    EXPECT_EQ(slow_from, 31);
    EXPECT_EQ(player.anim, 7);
    EXPECT_EQ(player.knock_flag, 1);
    // Those are 44 frames that add 3 each, so the strength ends at 132.
    EXPECT_EQ(flash.strength, 3 * 44) << "the whiteout builds over c 56..99";
    int bursts = 0;
    for (const Bullet& b : current_barrage().bullet) bursts += b.active == 1 && b.behaviour == 200 && b.additive == 1;
    EXPECT_EQ(bursts, 24);
    // The angle runs from the screen centre (320, 240), not from the field's centre, to the player
    // at (160, 176). Its cosine is about -0.93, so the bursts start near x 206, which is 50 px
    // back toward the centre.
    const double e = std::atan2(176 - 240.0, 160 - 320.0);
    EXPECT_DOUBLE_EQ(current_barrage().bullet[0].x, 160 - 50 * std::cos(e)) << "P toward the screen centre";
}

TEST_F(WenoWorld, BarrageBlastTimelineEndsAt400) {
    player.chara = 0;
    player.stop_cycle = 5;
    for (int c = 0; c <= 400; ++c) {
        current_barrage().cnt = c;
        // A value is planted before every frame, so the check proves that the act removes the
        // player's invincibility on each frame and not just once.
        player.invincible = 9;
        player.slow_request = 0;
        weno_barrage_blast();
        EXPECT_EQ(player.invincible, 0);
        EXPECT_EQ(player.slow_request, c >= 31 && c <= 149 ? 1 : 0) << c;
        if (c == 119) EXPECT_EQ(player.stop_cycle, 5);
        // The special state of character 0 jumps from 5 to 1199 on exactly this frame. The last
        // part of the test shows that character 3 keeps its 5.
        if (c == 120) EXPECT_EQ(player.stop_cycle, 1199);
    }
    // At count 400 the act closes itself: the barrage is ended and the boss is back at act 0 with
    // a count of 1, ready for the next choice.
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(current_barrage().end, 1);
    int bursts = 0;
    for (const Bullet& b : current_barrage().bullet) bursts += b.active == 1 && b.behaviour == 201;
    EXPECT_EQ(bursts, 24);
    // Another slot's special state is left alone.
    reset_boss_world();
    player.chara = 3;
    player.stop_cycle = 5;
    current_barrage().cnt = 120;
    weno_barrage_blast();
    EXPECT_EQ(player.stop_cycle, 5);
}

TEST_F(WenoWorld, WithdrawAndYieldRaiseTheSectionOnce) {
    struct Case { void (*act)(); int at; int draws; };
    // The withdrawal raises the section at count 200 and draws nothing. The yield raises it at
    // count 1 and makes two draws on every frame.
    for (const Case& k : {Case{weno_withdraw, 200, 0}, Case{weno_yield, 1, 2}}) {
        reset_boss_world();
        int sections = 0;
        for (int c = 0; c <= 260; ++c) {
            current_barrage().cnt = c;
            const int before = gl.section;
            EXPECT_EQ(draws_made(k.act), k.draws) << c;
            if (gl.section != before) {
                ++sections;
                EXPECT_EQ(c, k.at);
            }
            EXPECT_EQ(boss.sheet, 2);
        }
        EXPECT_EQ(sections, 1);
    }
    // The loop ends with the yield, so the pose, frame and shake checked from here on are the ones
    // it leaves.
    EXPECT_EQ(boss.pose, 5);
    EXPECT_EQ(boss.frame, 1);
    EXPECT_LE(std::fabs(boss.shake_x), 1);
}

TEST_F(WenoWorld, SpriteRuleByStateFacingAndIdleCycle) {
    // ang PI faces left (a = 3 pi / 2), ang 0 right.
    struct Case { int active, state, act, pose; double spd, ang; int cnt; int want_pose, frame, draws; };
    // Facing right adds 3 to a frame of the defeat and stun pose 5, and 6 to one of the walk and
    // idle poses. At a count of 8 the defeat thus shows 1 + 3 = 4. Its frames stop at 2, as counts
    // 24 and 96 show. The two draws belong to the quake, which has ended by count 96.
    const Case cases[] = {
        {0, 3, 0, 0, 0, PI, 0, 5, 0, 2},    {0, 3, 0, 0, 0, 0, 8, 5, 4, 0},    {0, 3, 0, 0, 0, PI, 24, 5, 2, 2},
        {0, 3, 0, 0, 0, PI, 96, 5, 2, 0},   {1, 2, -2, 0, 0, PI, 7, 5, 0, 0},  {1, 2, -2, 0, 0, 0, 7, 5, 3, 0},
        {1, 2, 6, 3, 0, PI, 7, 3, 11, 0},   {1, 2, 1, 0, 1, PI, 5, 1, 3, 0},   {1, 2, 1, 0, 1, 0, 5, 1, 9, 0},
        {1, 2, 0, 0, 0, PI, 40, 0, 2, 0},   {1, 2, 0, 0, 0, 0, 40, 0, 8, 0},   {1, 2, 0, 0, 0, PI, 50, 0, 3, 0},
        {1, 2, 0, 0, 0, PI, 54, 0, 4, 0},   {1, 2, 0, 0, 0, 0, 46, 0, 7, 0},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        clear_flags();
        boss.active = k.active;
        boss.state = k.state;
        boss.act = k.act;
        boss.pose = k.pose;
        // A planted frame. The row with the cast pose 3 expects 11 back, which shows that the rule
        // leaves a casting boss's frame alone.
        boss.frame = 11;
        boss.spd = k.spd;
        boss.ang = k.ang;
        boss.cnt = k.cnt;
        EXPECT_EQ(draws_made(weno_frame), k.draws) << k.state << " " << k.act << " " << k.cnt;
        EXPECT_EQ(boss.pose, k.want_pose) << k.state << " " << k.act << " " << k.cnt;
        EXPECT_EQ(boss.frame, k.frame) << k.state << " " << k.act << " " << k.cnt;
        if (k.cnt == 24) EXPECT_EQ(se_request[6], 1) << "a defeat quake every 12 frames";
    }
    // The idle variant is drawn at every 32nd standing frame; 6 picks frame 5.
    reset_boss_world();
    // The count 64 is a multiple of 32 and so draws a new variant. The -1 planted below cannot
    // come from a draw, so any value from 0 to 6 proves that one was made.
    boss.cnt = 64;
    weno_idle_variant = -1;
    weno_frame();
    EXPECT_GE(weno_idle_variant, 0);
    EXPECT_LE(weno_idle_variant, 6);
    EXPECT_EQ(boss.frame, weno_idle_variant == 6 ? 5 : 0);
    weno_idle_variant = 6;
    // At 65 no variant is drawn, so the planted 6 survives and shows its frame.
    boss.cnt = 65;
    weno_frame();
    EXPECT_EQ(boss.frame, 5);
}

TEST_F(WenoWorld, ToEitherWalksToTheCentreOnceTheEscortsAreGone) {
    // Act 71 of stage 13: the centre with no escort left, else the near side (x 80 or 560).
    struct Case { int summon; double x, y; };
    // From x 480 the right side at 560 is 80 px away and the left side at 80 is 400 px away, so
    // the near side is 560. No escort is placed in either case: the summon state alone decides.
    for (const Case& k : {Case{2, 320, 176}, Case{1, 560, 176}}) {
        reset_boss_world();
        boss.kind = 29;
        boss.through = 1;
        gl.stage = 13;
        gl.route = 3;
        boss.x = 480;
        boss.y = 100;
        boss.summon = k.summon;
        boss.act = 71;
        boss.cnt = 1;
        // Stops as soon as the walk hands over to the next act. The limit of 300 frames ends the
        // loop if she never arrives.
        for (int n = 0; n < 300 && boss.act == 71; ++n) bossact_weno13();
        EXPECT_EQ(boss.act, 76) << k.summon;
        // The walk ends once she is close enough and not on the exact point, hence the tolerance
        // of 31 px.
        EXPECT_NEAR(boss.x, k.x, 31) << k.summon;
        EXPECT_NEAR(boss.y, k.y, 31) << k.summon;
    }
}

TEST_F(WenoWorld, BlastsKeepThePlayersPointAt120AndBlastItAgainAt360) {
    // (callback, c, player x) -> the explosion's x; weno_blasts keeps the point of c 120.
    auto last_explosion = []() -> const Bullet* {
        // A new explosion has scale 1. The loop below shrinks the older ones to 0.5 first, so the
        // last match is the one the current step made.
        const Bullet* last = nullptr;
        for (const Bullet& b : current_barrage().bullet) {
            if (b.active == 1 && b.kind == 23 && b.scale == 1) last = &b;
        }
        return last;
    };
    struct Step { barrage_fn fn; int c; double px, want; };
    // The player moves from 150 to 260 between the first two steps, yet weno_blasts strikes 150
    // again at count 360. weno_blasts2 follows the player instead and strikes 210 and then 230.
    const Step steps[] = {
        {weno_blasts, 120, 150, 150}, {weno_blasts, 360, 260, 150}, {weno_blasts2, 240, 210, 210}, {weno_blasts2, 360, 230, 230},
    };
    for (const Step& s : steps) {
        // The second step carries on from the first and must not be wiped, so the order of the
        // rows matters. The other steps each start with an empty barrage.
        if (s.c == 120 || s.fn == weno_blasts2) {
            for (Bullet& b : current_barrage().bullet) b = Bullet{};
        }
        for (Bullet& b : current_barrage().bullet) {
            if (b.active == 1) b.scale = 0.5;   // older explosions left aside
        }
        player.x = s.px;
        player.y = 200;
        current_barrage().cnt = s.c;
        s.fn(0, 9999);
        const Bullet* b = last_explosion();
        ASSERT_NE(b, nullptr) << s.c;
        EXPECT_EQ(b->x, s.want) << s.c;
        EXPECT_EQ(b->additive, 0) << "the blasts on the player can be cancelled";
        EXPECT_EQ(b->turned, 1);
        EXPECT_EQ(boss.sheet, 2);
    }
}
