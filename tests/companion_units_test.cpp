// Companion units: movement patterns, the leash, the fire test, vitality and
// barrier, materials and the rank-class rules.
#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/companion_absorb.h"
#include "player/companions.h"
#include "tests/player_fixture.h"

#include <cmath>
#include <vector>

namespace {

// Puts unit 0 and the player in a chosen situation, calls one step of the unit's logic and checks
// the speed, position, vitality, items or player hp it leaves. SetUp starts from a healthy unit
// with its barrier up and a frame count at which the opening follow no longer overrides the
// movement pattern. The state is global and lasts for the whole test, so many blocks rely on the
// abilities, counters and positions set above them. Each step function is called directly; the
// rank-class test goes through vuzuriv_main.
struct CompanionUnits : PlayerWorld {
    Companion& u = companion[0];
    void SetUp() override {
        PlayerWorld::SetUp();
        u.present = 1;
        u.vitality_max = 10000;
        u.vitality = 10000;
        u.barrier = 1;
        gl.count = 100;   // past the opening follow
        player.hp = player.hp_max = 1000;
    }
    void at(double x, double y) {
        // Only the position changes; speed, heading and corner keep what the last move left.
        u.x = x;
        u.y = y;
    }
};

TEST_F(CompanionUnits, ApproachSpeedBandsOfPatternOne) {
    // Pairs of distance and expected speed. The lower end belongs to a band: 109.9 px still gives
    // 0.675 and 110 px already 0.9. Under 100 px the unit stands, and from 130 px on the speed
    // stays at 1.5.
    const double cases[][2] = {{99, 0}, {100, 0.675}, {109.9, 0.675}, {110, 0.9}, {120, 1.25}, {130, 1.5}, {250, 1.5}};
    for (const auto& c : cases) {
        at(player.x + c[0], player.y);
        u.record.movement = 1;
        vuzuriv_move(0);
        EXPECT_DOUBLE_EQ(u.speed, c[1]) << c[0] << " px";
    }
    // Ability 6 with special 10003, far away: 1.5 three times.
    u.record.ability = 6;
    u.record.special = 10003;
    at(player.x + 250, player.y);
    vuzuriv_move(0);
    // 1.5 x 1.5 x 1.5 = 3.375, and the whole speed goes into closing the distance along x.
    EXPECT_EQ(u.speed, 3.375);
    EXPECT_NEAR(u.x, player.x + 250 - 3.375, 1e-12);
}

// Places the unit on a pattern's goal: it stands there (speed 0).
TEST_F(CompanionUnits, PatternGoalsAreWhereTheUnitStands) {
    struct Case {
        const char* what;
        int movement;
        double angle;   // player's facing
        double px, py;
        double gx, gy;   // the goal
    };
    // Angle 0 faces up and y grows downwards, so facing right makes "behind" a smaller x and
    // "right of the player" a larger y. Pattern 0 stands 70 px to the right and 49.5 px behind.
    // Patterns 13 to 15 use the centre at x 320: with the player at 220, pattern 14 goes 100 px
    // further out to 120 and pattern 13 to 520.
    const Case cases[] = {
        {"0 facing right", 0, HALF_PI, 160, 176, 160 - 49.5, 176 + 70},
        {"0 facing up", 0, 0, 160, 176, 160 + 70, 176 + 49.5},
        {"4 facing up: right of the player", 4, 0, 160, 176, 230, 176},
        {"4 facing right: below", 4, HALF_PI, 160, 176, 160, 246},
        {"5 facing up: left", 5, 0, 160, 176, 90, 176},
        {"6 behind the facing", 6, HALF_PI, 160, 176, 90, 176},
        {"15 with the player at the centre", 15, HALF_PI, 320, 176, 420, 176},
        {"14 beyond the player", 14, HALF_PI, 220, 176, 120, 176},
        {"13 across the centre", 13, HALF_PI, 220, 176, 520, 176},
    };
    for (const Case& c : cases) {
        player.angle = c.angle;
        player.x = c.px;
        player.y = c.py;
        u.record.movement = c.movement;
        at(c.gx, c.gy);
        vuzuriv_move(0);
        EXPECT_EQ(u.speed, 0.0) << c.what;
        // The counter-check: 30 px off the goal the unit has to move, or a pattern that never
        // moves would pass the check above.
        at(c.gx + 30, c.gy);
        vuzuriv_move(0);
        EXPECT_GT(u.speed, 0.0) << c.what << ": off the goal it moves";
    }
}

TEST_F(CompanionUnits, CrossPatternVisitsTheCornersInOrder) {
    u.record.movement = 12;
    // Starts on the first corner, so the first visit is counted without a journey.
    at(120, 76);
    std::vector<std::pair<int, int>> visits;
    // The frame limit ends the loop for a unit that never arrives; the size check below then fails
    // instead of the test hanging.
    for (int f = 0; f < 4000 && visits.size() < 5; ++f) {
        const int before = u.corner;
        vuzuriv_move(0);
        // A change of corner marks an arrival, so the position is taken in that same frame.
        if (u.corner != before) visits.emplace_back(static_cast<int>(std::lround(u.x)), static_cast<int>(std::lround(u.y)));
    }
    // Down the left side, diagonally to the top right, down the right side and diagonally back.
    // The fifth visit shows that the round starts over.
    const std::vector<std::pair<int, int>> want = {{120, 76}, {120, 276}, {520, 76}, {520, 276}, {120, 76}};
    ASSERT_EQ(visits.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(visits[i].first, want[i].first, 4) << i;
        EXPECT_NEAR(visits[i].second, want[i].second, 4) << i;
    }
}

TEST_F(CompanionUnits, TargetPatternsStandWithoutTargetAndOddPatternsStandStill) {
    // No enemy is placed, so 16 to 22 have nothing to go for. The other three numbers belong to no
    // pattern and must be harmless too.
    for (int m : {16, 17, 18, 19, 20, 21, 22, -1, 23, 1 << 30}) {
        u.record.movement = m;
        at(400, 300);
        u.heading = 1;
        // With the unit's own speed at 0, the scroll alone takes x from 400 to 398.
        scroll_speed = 2;
        vuzuriv_move(0);
        EXPECT_EQ(u.speed, 0.0) << m;
        EXPECT_EQ(u.x, 398.0) << m << ": only the scroll moves it";
        EXPECT_EQ(u.y, 300.0) << m;
    }
}

TEST_F(CompanionUnits, LeashOnlyOutsideTheBoxAndFollowEarlyOrWhileScrolling) {
    u.record.movement = 2;   // stands when it runs
    // Distance alone does not pull the unit back: it stands at 400 px from the player, but moves
    // once x 700 puts it outside the box.
    at(player.x + 400, player.y);   // 400 px away, inside the box
    vuzuriv_move(0);
    EXPECT_EQ(u.speed, 0.0);
    at(700, player.y);
    vuzuriv_move(0);
    EXPECT_EQ(u.speed, 1.5);
    EXPECT_LT(u.x, 700.0);
    // Either condition is enough for the follow: an early frame count with the stage at rest, or a
    // moving stage at a later count. Both let the unit stop at 59 px.
    for (int early : {1, 0}) {
        gl.count = early ? 60 : 100;
        stage_moving = early ? 0 : 1;
        at(player.x + 100, player.y);
        vuzuriv_move(0);
        EXPECT_EQ(u.speed, 1.5) << "follow";
        at(player.x + 59, player.y);
        vuzuriv_move(0);
        EXPECT_EQ(u.speed, 0.0) << "near enough";
    }
}

TEST_F(CompanionUnits, FireTestOrder) {
    u.record.level = 10;
    u.record.range_pt = 50;   // range (50 + 50) x 3 = 300
    at(100, 100);
    enemy[0].active = 1;
    enemy[0].x = 400;   // exactly 300 px
    enemy[0].y = 100;
    pad[PAD_SHOT] = 1;
    // The range is exclusive, so an enemy at exactly 300 px is out of reach and one at 299.99 px
    // is not.
    EXPECT_FALSE(vuzuriv_can_fire(0)) << "at exactly the range";
    enemy[0].x = 399.99;
    EXPECT_TRUE(vuzuriv_can_fire(0));

    boss.active = 1;
    boss.state = 2;
    boss.hp = 100;
    boss.y = 100;
    // The unit at x 100 holds its fire up to and including 70 px from the boss and records that in
    // near_boss. The enemy in range does not change this.
    for (const auto& [bx, fires] : {std::pair{170.0, false}, std::pair{170.001, true}}) {
        boss.x = bx;
        EXPECT_EQ(vuzuriv_can_fire(0), fires) << bx;
        EXPECT_EQ(u.near_boss, fires ? 0 : 1) << bx;
    }
    boss.x = 170;
    u.record.ability = 55;
    EXPECT_TRUE(vuzuriv_can_fire(0)) << "ability 55 ignores the boss";
    // Ability 55 and the boss are taken away again, so the barrier checks below depend on the
    // barrier alone.
    u.record.ability = 0;
    boss.active = 0;

    u.barrier = 0;
    EXPECT_FALSE(vuzuriv_can_fire(0));
    u.record.special = 10014;
    EXPECT_TRUE(vuzuriv_can_fire(0)) << "10014 fires while broken";
    pad[PAD_SHOT] = 0;
    EXPECT_FALSE(vuzuriv_can_fire(0)) << "no input";
    u.record.ability = 4;
    EXPECT_TRUE(vuzuriv_can_fire(0)) << "ability 4 needs no input";
    // Being knocked down outranks ability 4 and special 10014, which are both still set.
    player.anim = 7;
    EXPECT_FALSE(vuzuriv_can_fire(0)) << "knocked down";
    // A hostile range overflows nothing: the product is formed wide.
    player.anim = 0;
    u.record.level = 0x7FFFFFFF;
    u.record.range_pt = 0x7FFFFFFF;
    EXPECT_NO_FATAL_FAILURE(vuzuriv_can_fire(0));
}

TEST_F(CompanionUnits, BarrierBreaksAndRegenerates) {
    u.vitality = 0;
    vuzuriv_vitality(0);
    EXPECT_EQ(u.barrier, 0);
    // The call that breaks the barrier also regenerates, so vitality ends at 40 and not at 0.
    EXPECT_EQ(u.vitality, 10000 / 250);

    // Special 10016 refills the unit and keeps the barrier while the player's hp is below 250, a
    // quarter of the 1000 from SetUp. At exactly 250 the break goes ahead as usual.
    for (const auto& [hp, restored] : {std::pair{249.0, true}, std::pair{250.0, false}}) {
        u.record.special = 10016;
        u.vitality = 0;
        u.barrier = 1;
        player.hp = hp;
        vuzuriv_vitality(0);
        EXPECT_EQ(u.barrier, restored ? 1 : 0) << hp;
        EXPECT_EQ(u.vitality, restored ? 10000 : 40) << hp;
    }
    u.record.special = 10010;
    u.barrier = 1;
    u.vitality = 5000;
    vuzuriv_vitality(0);
    // Integer division: 10000 / 750 gives 13, so the vitality becomes 5013.
    EXPECT_EQ(u.vitality, 5000 + 10000 / 750);
    u.record.special = 10015;
    // The barrier goes although vitality is well above 0.
    vuzuriv_vitality(0);
    EXPECT_EQ(u.barrier, 0) << "10015 never keeps its barrier";
}

TEST_F(CompanionUnits, AbilityThirtyFiveGrowsByDoubleAdditionsUpToOne) {
    u.record.ability = 35;
    u.attack = 200;
    double want = 0;
    for (int k = 1; k <= 12; ++k) {
        // Each call leaves some regenerated vitality behind, so it is put back to 0 to cause the
        // next break.
        u.vitality = 0;
        vuzuriv_vitality(0);
        // The expected value is summed step by step like the bonus itself. Multiplying would
        // differ in the last bits: eight additions of 0.1 give slightly less than 0.8.
        if (k <= 10) want += 0.1;
        if (want > 1.0) want = 1.0;
        EXPECT_EQ(u.atk_bonus, k <= 10 ? want : 1.0) << "break " << k;
        EXPECT_LE(u.atk_bonus, 1.0);
    }
    // Ten additions of 0.1 come to just below 1.0; the eleventh caps it.
    double ten = 0;
    for (int k = 0; k < 10; ++k) ten += 0.1;
    EXPECT_LT(ten, 1.0);
    clear_shot(shot[0]);
    vuzuriv_shot(0, 0, 0);
    // The capped bonus reaches the shot: 200 x 0.7 x (1 + 1.0) = 280.
    EXPECT_EQ(shot[0].power, 280.0);
}

TEST_F(CompanionUnits, MaterialIntervals) {
    // Returns the frames on which an item of the given kind appears. The table is emptied before
    // each frame so that an older item is not counted twice, and cnt is set by hand because the
    // intervals depend on it.
    auto drops_on = [&](int kind, int frames) {
        std::vector<int> at_cnt;
        for (int f = 0; f < frames; ++f) {
            for (Item& it : item) clear_item(it);
            u.cnt = f;
            vuzuriv_vitality(0);
            for (const Item& it : item) {
                if (it.active != 0 && it.kind == kind) {
                    at_cnt.push_back(f);
                    break;
                }
            }
        }
        return at_cnt;
    };
    gl.play_time = 1;   // no bomb material
    u.record.ability = 0;
    // Kind 6 drops at the start of each interval, from frame 0 on: every 10 frames, or every 9
    // with item 18.
    EXPECT_EQ(drops_on(6, 25), (std::vector<int>{0, 10, 20}));
    progress.item_level[18] = 1;
    EXPECT_EQ(drops_on(6, 25), (std::vector<int>{0, 9, 18}));
    u.record.ability = 14;
    // Kind 7 drops on the last frame of its interval, hence 2999 and 5999 for 3000 frames. Without
    // item 18 the interval is 3600.
    EXPECT_EQ(drops_on(7, 6001), (std::vector<int>{2999, 5999}));
    progress.item_level[18] = 0;
    EXPECT_EQ(drops_on(7, 3600), (std::vector<int>{3599}));
    progress.equip[0][0] = 14;   // the fixed loadout switches item 18 off
    progress.item_level[18] = 1;
    EXPECT_EQ(drops_on(7, 3600), (std::vector<int>{3599}));
}

TEST_F(CompanionUnits, RankClassFiveEndsTheRunOnTheFirstFrame) {
    for (int type : {58, 71, -5, 200, 0}) {
        // Some of these types take the hp to 0, so it is restored before each one. -5 and 200 show
        // that odd type numbers leave the player alone.
        player.hp = 1000;
        u.record.type = type;
        u.cnt = 0;
        vuzuriv_main();
        EXPECT_EQ(player.hp, type == 58 || type == 71 ? 0.0 : 1000.0) << type;
    }
    progress.equip[0][4] = 44;   // the rank-limit rule item
    u.record.type = 2;           // class S
    vuzuriv_main();
    EXPECT_EQ(player.hp, 0.0);
    player.hp = 1000;
    u.record.type = 4;           // class A
    vuzuriv_main();
    EXPECT_EQ(player.hp, 1000.0);
}

TEST_F(CompanionUnits, SpecialFifteenSwingsOnPatternTwentyTwoMostOfTheTime) {
    u.record.special = 10015;
    // The pattern itself stands, so any speed comes from the swing; the enemy gives the swing its
    // target.
    u.record.movement = 2;   // stands
    enemy[0].active = 1;
    enemy[0].x = 400;
    enemy[0].y = 100;
    // The rhythm repeats every 2000 frames: the unit rests up to a remainder of 500 and swings
    // from 501 on. 2501 leaves 501, so it moves.
    for (const auto& [cnt, moves] : {std::pair{500, false}, std::pair{501, true}, std::pair{1999, true},
                                     std::pair{2000, false}, std::pair{2501, true}}) {
        u.cnt = cnt;
        at(200, 176);
        vuzuriv_move(0);
        EXPECT_EQ(u.speed > 0, moves) << cnt;
    }
}

TEST_F(CompanionUnits, QueriesAnswerForPresentUnitsOnly) {
    u.record.ability = 11;
    u.record.special = 10020;
    companion[1].record.ability = 30;
    EXPECT_EQ(vuzuriv_has_ability(0, 11), 1);
    EXPECT_EQ(vuzuriv_any_ability(30), 0) << "unit 1 is absent";
    companion[1].present = 1;
    EXPECT_EQ(vuzuriv_any_ability(30), 1);
    EXPECT_EQ(vuzuriv_any_special(10020), 1);
    EXPECT_EQ(vuzuriv_has_special(1, 10020), 0);
    // A unit number of 2 or -1 is answered with 0 rather than treated as an error.
    EXPECT_EQ(vuzuriv_has_ability(2, 11), 0);
    EXPECT_EQ(vuzuriv_has_ability(-1, 11), 0);
    // The curse goes to the first present unit with ability 11.
    EXPECT_EQ(vuzuriv_curse_absorber(), 0);
    companion[1].record.ability = 11;
    u.present = 0;
    // With unit 0 absent the search moves on to unit 1; when no unit qualifies the answer is -1.
    EXPECT_EQ(vuzuriv_curse_absorber(), 1);
    companion[1].present = 0;
    EXPECT_EQ(vuzuriv_curse_absorber(), -1);
    // A heal adds a fiftieth of the maximum, never past it.
    u.vitality_max = 10000;
    // A fiftieth of 10000 is 200, so 9850 would reach 10050 and is held at 10000. Both units are
    // absent by now, so the heal does not depend on present.
    for (const auto& [from, to] : {std::pair{0, 200}, std::pair{9850, 10000}, std::pair{10000, 10000}}) {
        u.vitality = from;
        vuzuriv_heal(0);
        EXPECT_EQ(u.vitality, to) << from;
    }
    // Here the plain sum would pass the largest int, so the limit has to hold without the addition
    // wrapping round.
    u.vitality_max = 0x7FFFFFFF;
    u.vitality = 0x7FFFFFF0;
    vuzuriv_heal(0);
    EXPECT_EQ(u.vitality, 0x7FFFFFFF);
}

}  // namespace
