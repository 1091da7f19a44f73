// Companion shots and aims: the power and effects every shot gets from its
// unit, and the target choice of the aim helpers and the fire test.
#include "action/effects.h"
#include "action/geometry.h"
#include "platform/platform.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "tests/player_fixture.h"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Completes shots through vuzuriv_shot and compares the resulting power, speed, size and flags
// with exact doubles, then puts enemies and a boss on the field and checks which one the aim
// helpers pick. All of it runs on global tables: u is a reference to companion[0], so a write to u
// is what the game code sees. SetUp lets the base fixture reset the world before it sets the
// unit's fields; the target tests call that reset again between layouts. Unit settings last until
// a test overwrites them, so later checks in a test build on earlier ones.
struct CompanionShots : PlayerWorld {
    Companion& u = companion[0];
    void SetUp() override {
        PlayerWorld::SetUp();
        u.present = 1;
        u.attack = 200;
        u.x = 100;
        u.y = 100;
    }
    // A fresh slot with speed 10, completed as shot kind `kind`.
    Shot& make(int slot, int kind) {
        // Every call reuses a slot, so flags left by the previous shot have to go first. The speed
        // is set before vuzuriv_shot because that call scales the value it finds.
        clear_shot(shot[slot]);
        shot[slot].speed = 10;
        vuzuriv_shot(slot, 0, kind);
        return shot[slot];
    }
};

TEST_F(CompanionShots, PowerAsTheDoubleProductComesOut) {
    struct Case {
        const char* what;
        double atk_bonus, break_rate;
        int ability, special, kind;
        double power;
    };
    // Base power of the unit: the attack of 200 from SetUp times 0.7, so 140. The expected values
    // repeat the multiplications in double, since the comparison below is exact.
    const double p = 200 * 0.7;
    const Case cases[] = {
        {"plain", 0, 0, 0, 10003, 0, 140},
        {"atk_bonus 1.0", 1.0, 0, 0, 10003, 0, 280},
        // (1 + 0 - 0.7) x 140 comes out just above 42.
        {"broken with 10014", 0, -0.7, 0, 10014, 0, (1 + 0.0 + -0.7) * p},
        {"normal with 10024", 0, 0, 0, 10024, 0, p * 1.25},
        {"10024 leaves the additional", 0, 0, 0, 10024, 1, p},
        {"additional with 22 and 10025", 0, 0, 22, 10025, 1, 2 * p * 1.25},
        {"additional with 29", 0, 0, 29, 10003, 1, p * 1.1},
        {"29 leaves the extra", 0, 0, 29, 10003, 2, p},
    };
    // Each row sets all four inputs, so no row inherits a bonus from the one before. With ability
    // 22 and special 10025 an additional shot gets 2 x 140 x 1.25 = 350.
    for (const Case& c : cases) {
        u.atk_bonus = c.atk_bonus;
        u.break_rate = c.break_rate;
        u.record.ability = c.ability;
        u.record.special = c.special;
        const Shot& s = make(3, c.kind);
        EXPECT_EQ(s.power, c.power) << c.what;
        EXPECT_EQ(s.owner, 1) << c.what;
        EXPECT_EQ(s.owner_unit, 0) << c.what;
        EXPECT_EQ(s.graphic, 7) << c.what;
        EXPECT_EQ(s.frame, c.kind == 0 ? 0 : c.kind == 1 ? 2 : 1) << c.what;
    }
    // 1 - 0.7 is not exactly 0.3 in double. This proves that the broken row really tells the
    // unrounded product from a plain 42.
    EXPECT_NE((1 + 0.0 + -0.7) * p, 42.0);
    u.attack = 0;
    EXPECT_EQ(make(3, 0).power, 0.0);
}

TEST_F(CompanionShots, CountedEffectsFollowEachKindsOwnCount) {
    u.record.ability = 21;
    // n is the number of the shot being made, counted from 1, so the burst is due twice in this
    // run, at 100 and at 200.
    for (int n = 1; n <= 200; ++n) {
        const Shot& s = make(0, 0);
        EXPECT_EQ(s.burst, n % 100 == 0 ? 1 : 0) << "normal shot " << n;
        if (n == 100) {
            EXPECT_EQ(s.frame, 5);
            EXPECT_EQ(s.shrink, -0.5);
            EXPECT_EQ(s.speed, 10 * 0.7);
        }
    }
    // Shot 201 of a shared counter would not burst either, so the separate counting is proved by
    // the two counters below: 200 and 1.
    EXPECT_EQ(make(0, 1).burst, 0) << "the additional shots count apart";
    EXPECT_EQ(u.shot_cnt[0], 200);
    EXPECT_EQ(u.shot_cnt[1], 1);

    // A fresh Companion brings the shot counters back to 0; otherwise the additional shot made
    // above would shift the rhythm by one. It also clears present, which is why that is set again.
    u = Companion{};
    u.present = 1;
    u.record.special = 10000;
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(make(0, 1).stagger, n == 1 || n == 4 || n == 7 ? 1 : 0) << n;
    EXPECT_EQ(make(0, 0).stagger, 0) << "normal shots never paralyse";
    u = Companion{};
    u.present = 1;
    u.record.special = 10002;
    // The first shot cancels and then every seventh after it, in contrast to the rhythm of three
    // above.
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(make(0, 1).cancel, n == 1 || n == 8 || n == 15 ? 1 : 0) << n;
}

TEST_F(CompanionShots, SpeedAndSizeFactorsStack) {
    u.record.ability = 8;
    u.record.special = 10005;
    EXPECT_EQ(make(1, 0).speed, 10 * 1.2 * 1.2);
    u.record.ability = 9;
    u.record.special = 10008;
    const Shot& s = make(1, 0);
    EXPECT_EQ(s.radius, 16);
    // The size factor is 1 - shrink, so a negative shrink enlarges the shot: here it is about
    // -0.3.
    EXPECT_EQ(1 - s.shrink, 1.3);
    u.record.ability = 44;
    u.record.special = 10001;
    EXPECT_EQ(make(1, 0).element, 2);
    EXPECT_EQ(make(1, 0).pierce, 0);
    EXPECT_EQ(make(1, 1).pierce, 1);
}

TEST_F(CompanionShots, AbilityFiftyOneStartsNearTheBoss) {
    u.record.ability = 51;
    shot[1].x = u.x;
    // Both references in this test name shot[1], so these checks must come before the next make.
    // The x of 0 is what clear_shot left.
    const Shot& free_field = make(1, 1);
    EXPECT_EQ(free_field.x, 0.0) << "no boss: the caller's start stands";
    EXPECT_EQ(free_field.pierce, 0);
    boss.active = 1;
    boss.x = 400;
    boss.y = 100;
    boss.frame_count = 4;
    const Shot& s = make(1, 1);
    // The start lies 48 px short of the boss on the unit's side: 400 - 48 = 352.
    EXPECT_DOUBLE_EQ(s.x, 400 - 48);
    EXPECT_NEAR(s.y, 100, 1e-9);
    EXPECT_EQ(s.pierce, 1);
}

// Ability 51's punch: on slots that are multiples of 10, y's offset drawn first.
TEST_F(CompanionShots, AbilityFiftyOnesPunchDrawsTheYOffsetFirst) {
    u.record.ability = 51;
    boss.active = 1;
    boss.x = 400;
    boss.y = 100;
    boss.frame_count = 4;
    // Runs one action from a cleared effect table and a fixed seed, then returns the table and the
    // next raw random number. That number matches between two runs when both consumed the same
    // draws. The parameter make hides the fixture's make in here.
    auto effects_after = [](auto make) {
        for (Effect& e : effect) clear_effect(e);
        seed_random(991);
        make();
        std::vector<Effect> out(std::begin(effect), std::end(effect));
        return std::make_pair(out, random_raw());
    };
    const auto by_shot = effects_after([&] { make(10, 1); });
    const auto by_hand = effects_after([&] {
        // Two statements fix the order of the draws. Written as arguments of one call, their order
        // would be left to the compiler.
        const int dy = random_int(15);
        const int dx = random_int(15);
        effect_punch(352 + dx, 100 + dy);
    });
    EXPECT_EQ(by_shot.second, by_hand.second) << "the same draws";
    ASSERT_EQ(by_shot.first[0].active, 1);
    EXPECT_EQ(by_shot.first[0].x, by_hand.first[0].x);
    EXPECT_EQ(by_shot.first[0].y, by_hand.first[0].y);
    const auto plain = effects_after([&] { make(11, 1); });
    EXPECT_EQ(plain.first[0].active, 0) << "no punch off the tenth slots";
    // Seeding again and drawing at once gives the seed's first number, so equality means the shot
    // on slot 11 consumed none.
    seed_random(991);
    EXPECT_EQ(plain.second, random_raw()) << "and no draw";
}

struct Foe {
    double x, y;
    int fade;
};

// Enemies and the boss at given places; the unit stands at (100, 100).
void place(const std::vector<Foe>& foes) {
    int i = 0;
    for (const Foe& f : foes) {
        // Fills slots from 0 in list order, which decides ties between equally distant enemies.
        // Slots past the list keep their contents, so a reset has to come before a second layout.
        enemy[i].active = 1;
        enemy[i].x = f.x;
        enemy[i].y = f.y;
        enemy[i].fade = f.fade;
        ++i;
    }
}

TEST_F(CompanionShots, TargetChoice) {
    struct Case {
        const char* what;
        std::vector<Foe> foes;
        int boss_state;   // 0: no boss
        double bx, by;
        int found;
        double tx, ty;
    };
    // Ties go to the earlier enemy, and to an enemy over the boss. An entering boss (state 1) that
    // is nearer leaves no target at all, even with an enemy in the field. In the last row the
    // squared distance of 1e12 does not fit an int.
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0, 0},
        {"the nearer enemy", {{300, 100, 0}, {150, 100, 0}}, 0, 0, 0, 1, 150, 100},
        {"the first of two as near", {{100, 150, 0}, {150, 100, 0}}, 0, 0, 0, 1, 100, 150},
        {"an enemy nearer than the boss", {{150, 100, 0}}, 2, 300, 100, 1, 150, 100},
        {"the boss strictly nearer", {{300, 100, 0}}, 2, 150, 100, 1, 150, 100},
        {"the boss as near: the enemy", {{100, 150, 0}}, 2, 150, 100, 1, 100, 150},
        {"the boss nearer but entering", {{300, 100, 0}}, 1, 150, 100, 0, 0, 0},
        {"only an entering boss", {}, 1, 150, 100, 0, 0, 0},
        {"only a fighting boss", {}, 2, 150, 100, 1, 150, 100},
        // A key that does not fit an int is INT_MIN and wins.
        {"a far enemy's key overflows", {{150, 100, 0}, {100 + 1e6, 100, 0}}, 0, 0, 0, 1, 100 + 1e6, 100},
    };
    for (const Case& c : cases) {
        reset_player_world();
        place(c.foes);
        if (c.boss_state != 0) {
            boss.active = 1;
            boss.state = c.boss_state;
            boss.hp = 100;
            boss.x = c.bx;
            boss.y = c.by;
        }
        double tx = 0, ty = 0;
        ASSERT_EQ(nearest_target(&tx, &ty, 100, 100), c.found) << c.what;
        if (c.found == 0) {
            // Exactly 0.0 is the answer for no target, so a real aim must not come out as 0.0.
            EXPECT_EQ(vuzuriv_aim(100, 100), 0.0) << c.what;
            EXPECT_EQ(vuzuriv_aim_facing(100, 100), 0.0) << c.what;
            continue;
        }
        EXPECT_EQ(tx, c.tx) << c.what;
        EXPECT_EQ(ty, c.ty) << c.what;
    }
    EXPECT_EQ(trunc_to_int(1e12), INT_MIN);
}

// The two searches differ here: nearest_target accepts a fading enemy or a cloaked boss, while
// vuzuriv_find_target passes over them. The fading enemy at 120 is nearer, yet the fire test takes
// the one at 200.
TEST_F(CompanionShots, TheFireTestLeavesFadingTargetsOut) {
    place({{120, 100, 50}, {200, 100, 0}});
    double tx = 0, ty = 0;
    ASSERT_EQ(vuzuriv_find_target(100, 100, &tx, &ty), 1);
    EXPECT_EQ(tx, 200);
    ASSERT_EQ(nearest_target(&tx, &ty, 100, 100), 1);
    EXPECT_EQ(tx, 120);
    reset_player_world();
    boss.active = 1;
    boss.state = 2;
    boss.hp = 10;
    boss.x = 130;
    boss.y = 100;
    boss.cloak = 100;
    EXPECT_EQ(vuzuriv_find_target(100, 100, &tx, &ty), 0);
    EXPECT_EQ(nearest_target(&tx, &ty, 100, 100), 1);
}

TEST_F(CompanionShots, AimsAddTheProgramsHalfPi) {
    place({{100, 40, 0}});   // straight above
    const double a = vuzuriv_aim(100, 100);
    // HALF_PI is slightly smaller than the angle atan2 gives for straight up, so the sum is a tiny
    // negative number. An exact half pi would cancel to 0.0, the answer for no target.
    EXPECT_EQ(a, std::atan2(-60.0, 0.0) + HALF_PI);
    EXPECT_NE(a, 0.0) << "fired at, not taken for no target";
    EXPECT_LT(a, 0.0);
    enemy[0].x = 101;   // above, a little to the right
    // The facing aim gives one of two directions, HALF_PI for right or THREE_HALF_PI for left,
    // however steep the real angle is.
    EXPECT_EQ(vuzuriv_aim_facing(100, 100), HALF_PI);
    enemy[0].x = 40;
    enemy[0].y = 100;   // straight left
    EXPECT_EQ(vuzuriv_aim_facing(100, 100), THREE_HALF_PI);
    enemy[0].x = 100;
    enemy[0].y = 160;   // straight below: pi/2 lies on the left side
    EXPECT_EQ(vuzuriv_aim_facing(100, 100), THREE_HALF_PI);
}

}  // namespace
