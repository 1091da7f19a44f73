// Bullet patterns 0 to 11. Expected values are worked from the patterns' rules:
// which calls fire, how many bullets a volley has, its first angles and speeds,
// when the end step runs and how many numbers the generator gives.
#include "enemy/bullet_groups.h"
#include "enemy/bullet_patterns_00_11.h"
#include "enemy/bullet_patterns_59_68.h"

#include "tests/support/bullet_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using BulletPatterns = BulletFixture;

// The owner sits in slot 3 while its group is served from slot 0, so code that mixed up the two
// indexes would not find the owner set up here.
constexpr int OWNER = 3;
// Must differ from act 5, the value the tests put in o.act: the change from 5 to this one is how
// an end step is noticed.
constexpr int RESUME = 9;    // the act the owner set to come back to
// The latest listed end is c = 300. Cases that draw on every call state their draws as CALLS or 2
// * CALLS, so those totals follow when this number changes.
constexpr int CALLS = 520;   // past every end frame
// Seeds both the run and the raw_sequence handed to the checks, which is what makes r[n] the raw
// output behind the run's draw n.
constexpr int SEED = 4242;
constexpr double OX = 320, OY = 176;   // the owner
// The offset from the owner is (100, 75), a distance of 125. With y growing downwards the aim is
// about 0.6435, clear of 0 and of the quarter turns, so a pattern that ignores the aim gives a
// different angle.
constexpr double PX = 420, PY = 251;   // the player

const double AIM = std::atan2(PY - OY, PX - OX);

// A copy rather than a pointer, because the move that follows the pattern call changes the
// bullets. c is the group's count at the call that fired it.
struct Shot {
    int c;
    double x, y, ang, spd;
    int col, kind;
    double power;
};

// shots is filled call by call and, within a call, in slot order. An index in a check therefore
// runs on through the volleys: with 15 bullets a volley, shot 15 is the first bullet of the second
// one.
struct PatternRun {
    std::vector<std::pair<int, int>> volleys;   // (c, bullets) of the calls that fired
    std::vector<Shot> shots;                    // every bullet as its call left it
    std::vector<int> end_calls;                 // calls whose end step gave the resume act
    int draws = 0;
};

// Serves one group as bullet_group_main does, looking at the bullets between
// the pattern call and the move.
PatternRun run_pattern(int pattern, int flag, int variant, int owner_pattern) {
    Enemy& o = enemy[OWNER];
    o.active = 1;
    o.x = OX;
    o.y = OY;
    o.power = 6;
    o.radius = 16;
    o.variant = variant;
    o.pattern = owner_pattern;
    o.act = 5;
    player.x = PX;
    player.y = PY;
    bullet_group_start(OWNER, pattern, 1);   // kind 1: six colours
    o.resume_act = RESUME;
    o.shot_flag = flag;
    // Seeding after the group is started makes r[0] the first number drawn by the served calls,
    // whatever was drawn before.
    seed_random(SEED);
    PatternRun run;
    // The group just started is expected in slot 0, so the caller has to reset the shared state
    // before each run.
    const int g = 0;
    for (int call = 0; call < CALLS; ++call) {
        // New bullets are found by comparing the active flags around the call, since a volley may
        // land in whichever slots are free. A slot that is active both before and after does not
        // count as fired.
        int before[GROUP_BULLETS];
        for (int i = 0; i < GROUP_BULLETS; ++i) before[i] = bullet_group[g].bullet[i].active;
        // Read before the call, so that a volley, its shots and an end step are all filed under
        // the count the pattern itself saw.
        const int c = bullet_group[g].cnt;
        bullet_pattern_table[pattern](g);
        int fired = 0;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            const Bullet& b = bullet_group[g].bullet[i];
            if (before[i] == 0 && b.active == 1) {
                ++fired;
                run.shots.push_back({c, b.x, b.y, b.ang, b.spd, b.col, b.kind, b.power});
            }
        }
        if (fired > 0) run.volleys.emplace_back(c, fired);
        // The act is looked at after every call, including those past the end frame. A repeated
        // end step would add a second entry and fail the comparison with the single end_call.
        if (o.act == RESUME) {
            run.end_calls.push_back(c);
            o.act = 5;   // shows a second end step, should one come
        }
        // Moving comes after the bullets are copied, so the recorded speeds and places are those
        // the pattern call left. The mover may draw random numbers too, and these count towards
        // run.draws.
        bullet_group_move(g);
        bullet_group[g].cnt += 1;
    }
    run.draws = draws_since(SEED);
    return run;
}

// last is an inclusive limit that need not be hit: every(0, 20, 99, 1) lists c = 0, 20, 40, 60 and
// 80. step must be positive or the loop does not end as meant.
std::vector<std::pair<int, int>> every(int first, int step, int last, int bullets) {
    std::vector<std::pair<int, int>> out;
    for (int c = first; c <= last; c += step) out.emplace_back(c, bullets);
    return out;
}

// Checks on the bullets of a run; r holds the raw outputs after the seed.
using ShotCheck = std::function<void(const std::vector<Shot>&, const std::vector<uint32_t>& r)>;

// The cases fill this by position, and four neighbouring fields are plain ints, so a swapped flag
// and variant still compiles. A null check skips just the shot details; volleys, end call, draws,
// kind and power are compared regardless.
struct PatternCase {
    std::string name;
    int pattern, flag, variant, owner_pattern;
    std::vector<std::pair<int, int>> volleys;
    int end_call;
    int draws;
    ShotCheck check;
    bool own_colours = false;   // the pattern picks colours other than the variant
};

// Checks shot k, not just the first, and expects it at the owner's centre. Equality is exact, so
// expected values must be built with the same operations in the same order as in the pattern; that
// is why terms such as 0 * sweep are written out. The ASSERT leaves this helper alone, and the
// calling check goes on.
void first_is(const std::vector<Shot>& s, int k, double ang, double spd) {
    ASSERT_GT(s.size(), static_cast<size_t>(k));
    EXPECT_EQ(s[k].ang, ang) << "shot " << k;
    EXPECT_EQ(s[k].spd, spd) << "shot " << k;
    EXPECT_EQ(s[k].x, OX) << "shot " << k;
    EXPECT_EQ(s[k].y, OY) << "shot " << k;
}

std::vector<PatternCase> cases() {
    // ring times the 15 bullets of a pattern 4 volley is one full turn, 6.283, and eighth is a
    // quarter of h.
    const double ring = 0.4188790204786384, fan = 0.31415926535897876, eighth = 0.3926990816987235;
    const double sweep = 0.020943951023931918, wide = 0.0261799387799149;
    // Keep these digits as they are. h ends in 4894, while half of pi as a double is
    // 1.5707963267948966; the difference is tiny, but the comparisons are exact and a value
    // rebuilt from pi could fail them.
    const double q = 0.785398163397447, s6 = 0.5235987755982979, h = 1.570796326794894;
    // Pattern 10's calls of mode 4: c mod 10 <= 5 while c <= 49.
    std::vector<std::pair<int, int>> mode4, mode4_twin;
    // Gives c = 0 to 5, 10 to 15 and so on up to 40 to 45, which is 30 calls. The twin list has
    // the same calls with two bullets each.
    for (int c = 0; c <= 49; ++c) {
        if (c % 10 <= 5) {
            mode4.emplace_back(c, 1);
            mode4_twin.emplace_back(c, 2);
        }
    }
    // For flags that fire nothing. Their end step is still expected at its usual call.
    std::vector<std::pair<int, int>> none;
    return {
        {"01 flag 0", 1, 0, 0, 0, every(0, 20, 99, 1), 200, 0, [](auto& s, auto&) { first_is(s, 0, AIM, 3.0); }},
        {"01 flag 1", 1, 1, 0, 0, every(0, 20, 199, 1), 200, 0, nullptr},
        {"01 flag 2", 1, 2, 0, 0, every(0, 40, 199, 1), 200, 0, nullptr},
        {"01 flag 5", 1, 5, 0, 0, none, 200, 0, nullptr},
        {"02", 2, 0, 1, 0, every(0, 20, 99, 1), 200, 0, [](auto& s, auto&) { first_is(s, 4, AIM, 3.0); }},
        {"03 flag 0", 3, 0, 0, 0, every(0, 20, 99, 1), 200, 0,
         [](auto& s, auto&) {
             // Volley k comes at c = 20 * k, so the speed climbs with the count: 1 at c = 0, 2 at
             // c = 20, up to 0.05 * 80 + 1 = 5 at c = 80.
             for (int k = 0; k < 5; ++k) first_is(s, k, AIM, 0.05 * (20 * k) + 1);
             EXPECT_EQ(s[4].spd, 5.0);
         }},
        {"03 flag 1", 3, 1, 0, 0, every(0, 20, 99, 1), 200, 0,
         [](auto& s, auto&) {
             for (int k = 0; k < 5; ++k) first_is(s, k, AIM, k + 1.0);
         }},
        {"03 flag 2", 3, 2, 0, 0, none, 200, 0, nullptr},
        {"04 flag 0", 4, 0, 0, 0, every(0, 30, 119, 15), 200, 0,
         [=](auto& s, auto&) {
             first_is(s, 0, AIM, 4.0);
             first_is(s, 14, AIM + 14 * ring, 4.0);
         }},
        // The first ring starts at 0 whatever the aim, the later ones at the aim.
        {"04 flag 1", 4, 1, 0, 0, every(0, 15, 119, 15), 200, 0,
         [=](auto& s, auto&) {
             // The checked shots fit two speeds taking turns along the run. A ring has 15 bullets,
             // an odd number, so the second ring starts on the other speed: shots 0 and 16 have 3,
             // shots 1 and 15 have 2.
             first_is(s, 0, 0.0, 3.0);
             first_is(s, 1, ring, 2.0);
             first_is(s, 15, AIM, 2.0);
             first_is(s, 16, AIM + ring, 3.0);
         }},
        {"04 flag 2", 4, 2, 0, 0, none, 200, 0, nullptr},
        {"05 flag 0", 5, 0, 0, 0, every(0, 12, 119, 1), 200, 20,
         [=](auto& s, auto& r) { first_is(s, 0, AIM + spread_of(r[1], q), 3 + spread_of(r[0], 1.5)); }},
        {"05 flag 1", 5, 1, 0, 0, every(0, 12, 119, 1), 200, 20,
         [=](auto& s, auto& r) { first_is(s, 1, AIM + spread_of(r[3], q), 3 + spread_of(r[2], 1.5)); }},
        {"05 flag 2", 5, 2, 0, 0, every(0, 6, 119, 1), 200, 40, nullptr},
        {"05 flag 3", 5, 3, 0, 0, none, 200, 0, nullptr},
        // The slowing runs after the shot in the same call.
        {"06", 6, 0, 0, 6, every(0, 20, 119, 1), 200, 12,
         [=](auto& s, auto& r) {
             // A shot takes two draws, speed first and angle second, so six volleys make the 12
             // draws listed. Swapping the order in the pattern would change both values.
             const double spd = 3 + spread_of(r[0], 2.0);
             first_is(s, 0, AIM + spread_of(r[1], q), spd > 1.5 ? spd - 0.04 : spd);
         }},
        {"06 of kanigami", 6, 0, 0, 20, every(0, 10, 119, 1), 200, 24,
         [=](auto& s, auto& r) {
             // Shot 1 uses the second pair of draws, r[2] and r[3]; the twelve volleys of this
             // owner take 24.
             const double spd = 3 + spread_of(r[2], 2.0);
             first_is(s, 1, AIM + spread_of(r[3], q), spd > 1.5 ? spd - 0.04 : spd);
         }},
        {"07 flag 0", 7, 0, 0, 0, {{0, 1}}, 50, 0, [](auto& s, auto&) { first_is(s, 0, AIM, 3.0); }},
        {"07 flag 1", 7, 1, 0, 0, {{0, 2}}, 50, 0,
         [=](auto& s, auto&) {
             // Guards the direct indexing below; a failed ASSERT returns from this lambda. The two
             // bullets start 16 from the owner, at q to either side of the aim, yet both fly along
             // AIM itself, so their paths are parallel.
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].x, OX + 16 * std::cos(AIM + q));
             EXPECT_EQ(s[0].y, OY + 16 * std::sin(AIM + q));
             EXPECT_EQ(s[1].x, OX + 16 * std::cos(AIM - q));
             EXPECT_EQ(s[1].y, OY + 16 * std::sin(AIM - q));
             EXPECT_EQ(s[0].ang, AIM);
             EXPECT_EQ(s[1].spd, 3.0);
         }},
        {"07 flag 2", 7, 2, 0, 0, none, 50, 0, nullptr},
        // Two draws on every call, after the end frame too.
        {"08 flag 0", 8, 0, 0, 0, every(0, 30, 149, 1), 200, 2 * CALLS,
         [=](auto& s, auto& r) {
             // The first draw gives the offset and the second its sign. A first draw of 0 gives
             // -q, 5000 gives 0 and 10000 gives q. The offset moves the starting point; the
             // heading stays at the aim.
             const double off = (draw_of(r[1], 1) > 0 ? 1 : -1) * (draw_of(r[0], 10000) * h / 10000 - q);
             EXPECT_EQ(s[0].x, OX + 16 * std::cos(off + AIM));
             EXPECT_EQ(s[0].y, OY + 16 * std::sin(off + AIM));
             EXPECT_EQ(s[0].ang, AIM);
             EXPECT_EQ(s[0].spd, 3.0);
         }},
        {"08 flag 1", 8, 1, 0, 0, every(0, 30, 149, 1), 200, 2 * CALLS,
         [=](auto& s, auto& r) {
             // Shot 1 comes at c = 30. Calls 0 to 29 have used two numbers each, fired or not, so
             // its pair is r[60] and r[61].
             const double off = (draw_of(r[61], 1) > 0 ? 1 : -1) * (draw_of(r[60], 10000) * h / 10000 - q);
             EXPECT_EQ(s[1].x, OX + 16 * std::cos(off + AIM));
             EXPECT_EQ(s[1].ang, AIM);
         }},
        {"08 flag 2", 8, 2, 0, 0, every(0, 10, 149, 1), 200, 2 * CALLS,
         [=](auto& s, auto& r) {
             const double off = (draw_of(r[1], 1) > 0 ? 1 : -1) * (draw_of(r[0], 10000) * h / 10000 - q);
             EXPECT_EQ(s[0].x, OX + 60 * std::cos(off + AIM));
             EXPECT_EQ(s[0].y, OY + 60 * std::sin(off + AIM));
             EXPECT_EQ(s[0].spd, 6.0);
         }},
        {"08 flag 3", 8, 3, 0, 0, none, 200, 2 * CALLS, nullptr},
        {"09", 9, 0, 2, 0, {{0, 6}, {40, 6}, {80, 6}}, 200, 0,
         [=](auto& s, auto&) {
             // Two bullets go straight along the aim, then pairs open to either side, one fan step
             // further for each pair.
             const double angs[] = {AIM, AIM, AIM + fan, AIM - fan, AIM + 2 * fan, AIM - 2 * fan};
             for (int k = 0; k < 6; ++k) first_is(s, k, angs[k], 4.0);
             EXPECT_EQ(s[0].col, 2);
         }},
        {"10 flag 0", 10, 0, 0, 0, every(0, 10, 49, 1), 200, 0,
         [=](auto& s, auto&) {
             // The heading sweeps with the count from -s6 towards the other side. 25 * sweep
             // equals s6, so it crosses the aim at c = 25, and at c = 40 shot 4 is about 0.314
             // past it.
             first_is(s, 0, AIM - s6 + 0 * sweep, 4.0);
             first_is(s, 4, AIM - s6 + 40 * sweep, 4.0);
         }},
        {"10 flag 1", 10, 1, 0, 0, every(0, 10, 49, 2), 200, 0,
         [=](auto& s, auto&) {
             // Shots 2 and 3 are the pair of c = 10: the second is the first mirrored about the
             // aim.
             first_is(s, 2, AIM - s6 + 10 * sweep, 4.0);
             first_is(s, 3, AIM + s6 - 10 * sweep, 4.0);
         }},
        {"10 flag 2", 10, 2, 0, 0, every(0, 8, 49, 2), 200, 0,
         [=](auto& s, auto&) {
             // Volleys come every 8 calls here, so shots 2 and 3 belong to c = 8; the sweep starts
             // wider, at q, and uses the larger step.
             first_is(s, 2, AIM - q + 8 * wide, 4.0);
             first_is(s, 3, AIM + q - 8 * wide, 4.0);
         }},
        {"10 flag 3", 10, 3, 0, 0, every(0, 8, 99, 2), 200, 0,
         [=](auto& s, auto&) { first_is(s, 24, AIM - q + 96 * wide, 4.0); }},
        {"10 flag 4", 10, 4, 0, 0, mode4, 200, 0,
         [=](auto& s, auto&) { first_is(s, 6, AIM - s6 + 10 * sweep, 4.0); }},
        {"10 flag 4 of a later variant", 10, 4, 3, 0, mode4_twin, 200, 0,
         [=](auto& s, auto&) {
             first_is(s, 1, AIM + s6 - 0 * sweep, 4.0);
             EXPECT_EQ(s[1].col, 3);
         }},
        {"10 flag 6", 10, 6, 0, 0, none, 200, 0, nullptr},
        {"11", 11, 0, 0, 0, every(0, 30, 119, 12), 200, 0,
         [=](auto& s, auto&) {
             // Twelve bullets form two arms of six that both begin on the aim, one turning each
             // way. Speed falls with the distance from it: the fifth step, shots 5 and 11, has 5 -
             // 0.4 * 5 = 3.
             first_is(s, 0, AIM, 5.0);
             first_is(s, 1, AIM + eighth, 5 - 0.4 * 1);
             first_is(s, 5, AIM + 5 * eighth, 5 - 0.4 * 5);
             first_is(s, 6, AIM, 5.0);
             first_is(s, 11, AIM - 5 * eighth, 5 - 0.4 * 5);
         }},
    };
}

// The counterpart of first_is for bullets that start away from the owner's centre; the comparisons
// are exact here too.
void shot_is(const std::vector<Shot>& s, int k, double x, double y, double ang, double spd) {
    ASSERT_GT(s.size(), static_cast<size_t>(k));
    EXPECT_EQ(s[k].x, x) << "shot " << k;
    EXPECT_EQ(s[k].y, y) << "shot " << k;
    EXPECT_EQ(s[k].ang, ang) << "shot " << k;
    EXPECT_EQ(s[k].spd, spd) << "shot " << k;
}

std::vector<std::pair<int, int>> at_calls(std::initializer_list<int> cs, int bullets) {
    std::vector<std::pair<int, int>> out;
    for (int c : cs) out.emplace_back(c, bullets);
    return out;
}

// Appends in the order given, without sorting. Parts must come in rising c, since run.volleys is
// in call order and the vectors are compared element by element.
std::vector<std::pair<int, int>> joined(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Patterns 12 to 68. The large kinds' muzzles face right here: the owner starts
// at angle 0 and the player is down to the right.
std::vector<PatternCase> later_cases() {
    const double q = 0.785398163397447, s6 = 0.5235987755982979, h = 1.570796326794894;
    const double ring = 0.4188790204786384, wide = 0.0261799387799149, w9 = 0.15707963267948938;
    const double ros = 0.26179938779914896, T = 6.283185307179576;
    // Pattern 36: side B at c 1-4, 25-34, 55-64; side A at 10-19, 40-49, 70-79.
    const std::vector<std::pair<int, int>> streams =
        joined({every(1, 1, 4, 1), every(10, 1, 19, 1), every(25, 1, 34, 1), every(40, 1, 49, 1), every(55, 1, 64, 1),
                every(70, 1, 79, 1)});
    // Pattern 58 of kind 62: six rings each 30 frames until 90; the group holds 250.
    std::vector<std::pair<int, int>> rings62 = joined({every(0, 1, 5, 15), every(30, 1, 35, 15), every(60, 1, 63, 15)});
    // The twelve rings up to c = 35 fill 180 slots and the four of c = 60 to 63 another 60. That
    // leaves 10 of 250 for c = 64 and none for c = 65, with no slot freed in between.
    rings62.emplace_back(64, 10);
    return {
        {"12 turned in the second half of the cycle", 12, 0, 2, 0, every(0, 5, 195, 4), 200, 0,
         [=](auto& s, auto&) {
             // Volleys hold four bullets, so shot 1 is the second direction at c = 0 and shot 16
             // the first direction at c = 20, where the extra turn q has set in.
             first_is(s, 1, AIM + 1 * h + 0 * wide, 4.0);
             first_is(s, 16, AIM + 0 * h + 20 * wide + q, 4.0);
         }},
        // The group holds 250: the volley of c = 155 gets two slots, later ones none.
        {"13", 13, 0, 0, 0, joined({every(0, 5, 150, 8), {{155, 2}}}), 300, 0,
         [=](auto& s, auto&) {
             // Shots 8 and 9 open the volley of c = 5 and turn opposite ways from the same
             // direction. The 31 volleys up to c = 150 use 248 slots, hence the two left over.
             first_is(s, 8, AIM + 0 * h + 5 * 0.028559933214452615, 4.0);
             first_is(s, 9, AIM + 0 * h - 5 * 0.028559933214452615, 4.0);
         }},
        {"15 of a later variant", 15, 0, 2, 0, every(0, 10, 190, 8), 300, 0,
         [=](auto& s, auto&) {
             // Neighbouring bullets differ in speed, 5.5 against 3.8, and in colour, which is why
             // this case sets own_colours.
             first_is(s, 0, AIM + 0 * h + 0.0, 1.5 * 1.0 + 4);
             first_is(s, 1, AIM + 0 * h + 0.0 + 0.3926990816987235, 1.0 + 2.8);
             EXPECT_EQ(s[0].col, 2);
             EXPECT_EQ(s[1].col, 3);
         },
         true},
        {"18 five per direction", 18, 0, 3, 0, every(0, 30, 180, 15), 200, 0,
         [=](auto& s, auto&) {
             // A volley is three directions of five bullets, counted from -2 to 2. The outermost
             // has speed 4 - 0.4 = 3.6. Shot 20 is bullet 5 of the volley of c = 30: the second
             // direction, turned by one ros for the second volley.
             first_is(s, 0, 0.0 + (0 * T / 3 + AIM) + -2 * ros, 4 - -2 * (-2 * 0.1));
             first_is(s, 20, 1 * ros + (1 * T / 3 + AIM) + -2 * ros, 4 - -2 * (-2 * 0.1));
         }},
        // Kind 51 of variant 2 adds a slower set in the next colour.
        {"19 of kind 51", 19, 0, 2, 51, every(0, 8, 192, 6), 300, 0,
         [=](auto& s, auto&) {
             // The 0.04 is already off because the slowing runs in the firing call. Shot 3 heads
             // the same way as shot 0 but opens the slower set.
             first_is(s, 0, 0 * T / 3 + AIM + 0.0, 4.0 - 0.04);
             first_is(s, 3, 0 * T / 3 + AIM + 0.0, 3.0 - 0.04);
             EXPECT_EQ(s[3].col, 3);
         },
         true},
        {"19 of another kind", 19, 0, 2, 0, every(0, 8, 192, 3), 300, 0, nullptr},
        {"20", 20, 0, 0, 0, every(0, 30, 90, 3), 200, 0,
         [=](auto& s, auto&) {
             // AIM + h is at right angles to the aim, so these two start 30 to either side of the
             // owner and fly parallel to the middle bullet.
             shot_is(s, 1, OX + 30 * std::cos(AIM + h), OY + 30 * std::sin(AIM + h), AIM, 3.0);
             shot_is(s, 2, OX + -30 * std::cos(AIM + h), OY + -30 * std::sin(AIM + h), AIM, 3.0);
         }},
        // The owner stands at x 320: the fan points left.
        {"21 flag 1", 21, 1, 0, 0, every(0, 20, 80, 3), 200, 0,
         [=](auto& s, auto&) {
             // Shots 3 and 4 belong to c = 20, the second volley, whose speed is one step up: 3.2.
             first_is(s, 3, PI, 1 * 0.2 + 3);
             first_is(s, 4, PI + s6 - 20 * 0.004487989505128269, 1 * 0.2 + 3);
         }},
        // The third wall finds only 70 free slots of 250.
        {"22 curving wall", 22, 0, 2, 0, {{0, 90}, {40, 90}, {80, 70}}, 200, 0,
         [=](auto& s, auto&) {
             // Each of the 15 directions gets six bullets, from speed 5 down to 4, so shot 6
             // starts the next direction. Shot 90 is the first of the second wall and shows the
             // change of colour.
             first_is(s, 0, AIM + 0 * ring, 5.0);
             first_is(s, 5, AIM + 0 * ring, 5 - 0.2 * 5);
             first_is(s, 6, AIM + 1 * ring, 5.0);
             EXPECT_EQ(s[0].col, 4);
             EXPECT_EQ(s[90].col, 2);
         },
         true},
        {"23 mirrored at 40", 23, 0, 1, 0, every(0, 40, 80, 75), 200, 0,
         [=](auto& s, auto&) {
             // The factor -1 applies to the whole angle, aim included, so the volley at c = 40 is
             // mirrored about angle 0 and not about the aim. The speed of these outer bullets is 3
             // - 1.2 = 1.8.
             first_is(s, 0, (-2 * w9 + (AIM + 0 * ring)) * 1, 3 - 0.3 * -2 * -2);
             first_is(s, 75, (-2 * w9 + (AIM + 0 * ring)) * -1, 3 - 0.3 * -2 * -2);
             EXPECT_EQ(s[0].col, 2);
         },
         true},
        {"24 once for an early variant", 24, 0, 0, 0, {{0, 10}}, 200, 0,
         [=](auto& s, auto&) {
             first_is(s, 0, AIM + 0 * w9, 2.0);
             first_is(s, 9, AIM - 4 * w9, 2 + 0.5 * 4);
         }},
        {"27 five directions", 27, 0, 3, 0, every(0, 10, 190, 10), 300, 0,
         [=](auto& s, auto&) {
             first_is(s, 2, 1 * T / 5 + AIM + 0.0, 4.0 - 0.02);
             // Shot 13 is bullet 3 of the volley of c = 10, the backward-turning partner in the
             // second direction. The bracket is integer arithmetic: 2 + 10 = 12 small steps.
             first_is(s, 13, AIM - 1 * T / 5 - (100 / 50 + 10 % 50) * 0.01570796326794894, 4.0 - 0.02);
         }},
        // |3 sin| of 1 or less skips c = 0 and 15.
        {"33 pulsing", 33, 0, 2, 0, at_calls({3, 6, 9, 12, 18, 21, 24, 27}, 3), 200, 0,
         [=](auto& s, auto&) {
             // At c = 3 the wave is about 1.763, so the speed is about 3.763. The same wave
             // decides whether a call fires at all.
             const double w = std::fabs(3 * std::sin(3 * 0.2094395102393192));
             shot_is(s, 0, OX + 30 * std::cos(AIM), OY + 30 * std::sin(AIM), AIM, w + 2);
             shot_is(s, 1, OX + 30 * std::cos(AIM + h), OY + 30 * std::sin(AIM + h), AIM + 3 * 0.0031415926535897877,
                     w + 2);
         }},
        {"36 side streams", 36, 0, 0, 0, streams, 200, 0,
         [=](auto& s, auto&) {
             // The first stream covers c = 1 to 4, so shot 4 is the first of the other side, at c
             // = 10. The turn grows with c and has opposite signs on the two sides.
             shot_is(s, 0, OX + 30 * std::cos(AIM + h), OY + 30 * std::sin(AIM + h), AIM + 1 * 0.03141592653589788,
                     4.0);
             shot_is(s, 4, OX - 30 * std::cos(AIM + h), OY - 30 * std::sin(AIM + h), AIM - 10 * 0.03141592653589788,
                     4.0);
         }},
        {"41 draws speed then angle", 41, 0, 0, 0, every(0, 10, 119, 1), 200, 24,
         [=](auto& s, auto& r) {
             const double spd = 3 + spread_of(r[0], 2.0);
             first_is(s, 0, AIM + spread_of(r[1], q), spd > 1.5 ? spd - 0.04 : spd);
         }},
        // Kind 52 fires from its muzzle up and to the right, along its movement.
        {"42 of kind 52", 42, 0, 1, 52, every(0, 6, 114, 1), 200, 40,
         [=](auto& s, auto& r) {
             const double spd = 3 + spread_of(r[0], 2.0);
             shot_is(s, 0, OX + 10, OY - 10, 0 + spread_of(r[1], q), spd > 1.5 ? spd - 0.04 : spd);
         }},
        {"43 rings of five", 43, 0, 0, 0, every(0, 20, 119, 5), 200, 30,
         [=](auto& s, auto& r) {
             // Only the speed is drawn, one number per bullet, so shot 1 uses r[1] and six rings
             // of five take 30. Draws of 0 and 10000 would give speeds 1 and 5.
             const double spd = draw_of(r[1], 10000) * 4.0 / 10000 - 2 + 3;
             first_is(s, 1, 1 * (T / 5) + AIM, spd > 1.5 ? spd - 0.04 : spd);
         }},
        // Variant 3 holds the facing, and its colour 7 is past kind 1's six cells.
        {"44 from the facing", 44, 0, 3, 0, every(0, 3, 27, 1), 200, 0,
         [=](auto& s, auto&) {
             // The factor -1 flips the start of the sweep, giving l = s6 + h, about 2.094. The
             // bullet starts 40 out along its own heading.
             const double l = 0.0 + (0 * w9 - s6 - h) * -1;
             shot_is(s, 0, OX + 40 * std::cos(l), OY + 40 * std::sin(l), l, 4.0);
             EXPECT_EQ(s[0].col, 0);
         },
         true},
        {"45 random backward fire", 45, 0, 2, 0, every(0, 10, 119, 1), 200, 24,
         [=](auto& s, auto& r) { first_is(s, 0, (0 + PI) + spread_of(r[1], q), 3 + spread_of(r[0], 2.0)); }},
        // Two draws on every call, one more per shot.
        {"46 upward fan", 46, 0, 0, 0, every(0, 3, 147, 1), 200, 2 * CALLS + 50,
         [=](auto& s, auto& r) {
             // The sign is the second draw and the speed the third, taken just on calls that fire.
             // 4.712 points straight up, and the offset runs from -h to h, so shots cover the
             // upper half circle.
             const int sgn = draw_of(r[1], 1) > 0 ? 1 : -1;
             const double a = sgn * (draw_of(r[0], 10000) * PI / 10000 - h) + 4.712388980384682;
             const double spd = 4 + spread_of(r[2], 1.0);
             shot_is(s, 0, OX + 16 * std::cos(a), OY + 16 * std::sin(a), a, spd > 1.5 ? spd - 0.04 : spd);
         }},
        // Behaviour 48 draws in the mover: one per odd-coloured bullet at its frame 30.
        {"48 held ring", 48, 0, 0, 0, every(10, 10, 190, 10), 200, 100,
         [=](auto& s, auto&) {
             // Volleys alternate between colours 1 and 0, starting with 1 at c = 10. Ten of the 19
             // volleys are therefore odd-coloured, and their 100 bullets account for the 100
             // draws.
             first_is(s, 1, AIM + (T / 10) * 1, 4.0);
             EXPECT_EQ(s[0].col, 1);
             EXPECT_EQ(s[10].col, 0);
         },
         true},
        {"50 drizzle", 50, 0, 0, 0, every(0, 4, 256, 1), 300, 65,
         [=](auto& s, auto& r) { first_is(s, 0, spread_of(r[0], PI), 1.0); }},
        {"54 four speeds a volley", 54, 0, 0, 0, every(0, 20, 119, 4), 200, 24,
         [=](auto& s, auto& r) {
             const double spd = 3 + spread_of(r[3], 2.0);
             first_is(s, 3, 0.0, spd > 1.5 ? spd - 0.04 : spd);
         }},
        {"55 below kind 19", 55, 0, 0, 19,
         at_calls({0, 1, 2, 7, 8, 9, 14, 15, 16, 21, 22, 23, 28, 29, 30, 35, 36, 37, 42, 43, 44}, 1),
         200, 0, [=](auto& s, auto&) { shot_is(s, 3, OX, OY + 30, AIM - s6 + 7 * w9, 4.0); }},
        {"58 of kind 62", 58, 0, 0, 62, rings62, 150, 0,
         [=](auto& s, auto&) { first_is(s, 16, 1 * ring + AIM + 1 * 0.0523598775598298, 3.0); }},
        // Two draws on every call, also past the end; launched bullets aim from their spot.
        {"60 launched", 60, 0, 0, 0, every(0, 10, 119, 1), 200, 2 * CALLS,
         [=](auto& s, auto& r) {
             // The first draw is the offset from the aim and the second its side. The heading is
             // then taken from the starting point, 80 out, so it differs from AIM unless the
             // offset is 0.
             const double off = draw_of(r[0], 10000) * h / 10000 - q;
             const double a = AIM + off * (draw_of(r[1], 1) < 1 ? -1 : 1);
             const double x = OX + 80 * std::cos(a), y = OY + 80 * std::sin(a);
             shot_is(s, 0, x, y, std::atan2(PY - y, PX - x), 4.1);
         }},
        {"61 poison pair", 61, 0, 0, 0, every(0, 20, 119, 2), 200, CALLS,
         [=](auto& s, auto& r) {
             // One draw serves both bullets; shot 1 is the partner on the other side of the aim,
             // hence AIM - t.
             const double t = draw_of(r[0], 10000) * h / 10000 - q;
             const double x = OX + 80 * std::cos(AIM - t), y = OY + 80 * std::sin(AIM - t);
             shot_is(s, 1, x, y, std::atan2(PY - y, PX - x), 4.1);
         }},
        // Variant 3 bursts on four calls in a row.
        {"64 bursts", 64, 0, 3, 0,
         joined({every(0, 1, 3, 12), every(30, 1, 33, 12), every(60, 1, 63, 12), every(90, 1, 93, 12)}), 200, 0,
         [=](auto& s, auto&) {
             // Shot 12 is the first bullet of the second call of a burst, turned by one step
             // against the call before.
             first_is(s, 12, 0 * 0.3926990816987235 + AIM + 1 * 0.4487989505128268, 5.0 - 0.04);
         }},
        {"65 of kind 37", 65, 0, 0, 37, every(0, 40, 160, 1), 200, 0,
         [=](auto& s, auto&) { shot_is(s, 0, OX + 30, OY + 15, AIM, 8.0); }},
        {"66 of kind 44", 66, 0, 0, 44, every(0, 10, 110, 3), 200, 0,
         [=](auto& s, auto&) {
             // Shot 3 opens the volley of c = 10, which leaves from a different muzzle than the
             // first and is turned by s6.
             shot_is(s, 1, OX + 50, OY + 15, AIM + 1 * 0.19634954084936174, 4.0);
             shot_is(s, 3, OX + 20, OY + 35, AIM - 0 * 0.19634954084936174 + s6, 4.0);
         }},
        {"68 arc of origins", 68, 0, 0, 0, every(0, 3, 147, 1), 200, 0,
         [=](auto& s, auto&) {
             // Shot 1 comes at c = 3. The starting point moves along an arc with the count while
             // the heading stays on the aim.
             const double f = 3 * w9 + (AIM - s6) - h;
             shot_is(s, 1, OX + 40 * std::cos(f), OY + 40 * std::sin(f), AIM, 2.5);
         }},
    };
}

TEST_F(BulletPatterns, FiresVolleysEndsAndDrawsAsListed) {
    std::vector<PatternCase> all = cases();
    for (PatternCase& pc : later_cases()) all.push_back(std::move(pc));
    for (const PatternCase& pc : all) {
        // All cases share one test body, so the fixture's reset is called by hand; otherwise a
        // case would start among the bullets and owner state of the one before.
        SetUp();
        SCOPED_TRACE(pc.name);
        const PatternRun run = run_pattern(pc.pattern, pc.flag, pc.variant, pc.owner_pattern);
        EXPECT_EQ(run.volleys, pc.volleys);
        EXPECT_EQ(run.end_calls, std::vector<int>{pc.end_call});
        EXPECT_EQ(run.draws, pc.draws);
        for (const Shot& s : run.shots) {
            if (!pc.own_colours) EXPECT_EQ(s.col, pc.variant);
            EXPECT_EQ(s.kind, 1);
            EXPECT_EQ(s.power, 6.0);
        }
        const Enemy& o = enemy[OWNER];
        EXPECT_EQ(bullet_group[0].ending, 1);
        EXPECT_EQ(bullet_group[0].state, 1);   // left to the border pass
        EXPECT_EQ(o.speed, 0.0);
        EXPECT_EQ(o.shot_flag, 0);
        EXPECT_EQ(o.shot_mode, 0);
        // 600 outputs cover the highest index the checks read, r[61]. Runs can draw more, up to
        // 1090 for pattern 46, so a check on a late shot may need a longer sequence.
        if (pc.check) pc.check(run.shots, raw_sequence(SEED, 600));
    }
}

// ---- The rush ------------------------------------------------------------------

struct RushFixture : BulletFixture {
    // Bound to the global slot, so it still names the owner after a test calls SetUp() and start()
    // again.
    Enemy& o = enemy[OWNER];
    // A rush started and served once (c = 0); the next call is c = 1.
    void start(int mode, int flag, int variant, double px = 400, double py = 236) {
        make_owner(OWNER, variant);
        o.power = 7;
        o.shot_mode = mode;
        o.shot_flag = flag;
        player.x = px;
        player.y = py;
        bullet_group_start(OWNER, 0, 0);
        o.resume_act = RESUME;
        // Called directly instead of through the serve loop, so the count has to be advanced by
        // hand on the next line. Mode and flag are set earlier because this first call already
        // acts on them.
        bullet_pattern_00(0);
        bullet_group[0].cnt = 1;
    }
    double aim() const { return std::atan2(player.y - o.y, player.x - o.x); }
};

using BulletRush = RushFixture;

TEST_F(BulletRush, FirstCallMakesTheBodyBullet) {
    start(0, 0, 1);
    const Bullet& b = bullet_group[0].bullet[0];
    EXPECT_EQ(o.tackle, 1);
    EXPECT_EQ(o.move_angle, aim());
    EXPECT_EQ(o.angle, aim());
    EXPECT_EQ(o.speed, 1.5);
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.hit_state, 1);
    EXPECT_EQ(b.follow, 1);
    EXPECT_EQ(b.col, -1);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.range, 30.0);
    EXPECT_EQ(b.scale, 0.7);
    // Twice the owner's power of 7, which start() sets.
    EXPECT_EQ(b.power, 14.0);
    EXPECT_EQ(b.spd, 0.0);
    EXPECT_EQ(b.ang, aim() + 1.570796326794894);
    EXPECT_EQ(b.x, 320.0);
    EXPECT_EQ(b.y, 176.0);
    EXPECT_EQ(b.life, 0);   // a body bullet is never removed at the border
    EXPECT_EQ(se_request[0], 0);
    for (int i = 1; i < GROUP_BULLETS; ++i) EXPECT_EQ(bullet_group[0].bullet[i].active, 0);
}

// Each mode's speed and heading on a later call, from a known speed and heading.
TEST_F(BulletRush, ModesSetSpeedAndHeading) {
    struct Case {
        int mode, flag, v, ec;
        bool live;
        // 0.25 is no speed that a listed mode sets, so a result of 0.25 shows the speed was left
        // alone, as for mode 99 or mode 7 at owner's frame 21.
        double speed0;
        double speed;
        bool aimed;   // heading becomes the aim, else it stays at 1.0
    };
    // Rows sit on both sides of a limit where a mode has one. Mode 2 chases at frame 29, stands
    // still at 30 and chases again at 80. In mode 3 a speed of 4.5 drops to 3, but 6 is kept.
    const Case cases[] = {
        {0, 0, 0, 5, true, 0.25, 1.5, false},  {1, 0, 0, 5, true, 0.25, 1.5, true},
        {1, 0, 0, 5, false, 0.25, 1.5, false}, {2, 0, 0, 29, true, 0.25, 1, true},
        {2, 0, 0, 30, true, 0.25, 0, false},   {2, 0, 0, 80, true, 0.25, 1, true},
        {2, 0, 0, 10, false, 0.25, 0, false},  {3, 1, 0, 9, true, 0.25, 3, true},
        {3, 1, 0, 45, true, 0.25, 5, false},   {3, 1, 1, 19, true, 4.5, 3, true},
        {3, 1, 1, 20, true, 4.5, 4, false},    {3, 1, 0, 9, true, 6, 6, true},
        {3, 0, 0, 9, true, 0.25, 3, false},    {3, 1, 0, 9, false, 0.25, 3, false},
        {7, 0, 1, 20, true, 0.25, 7, false},   {7, 0, 1, 21, true, 0.25, 0.25, false},
        {10, 0, 1, 12, true, 0.25, 3, true},   {40, 0, 1, 13, true, 0.25, 3, false},
        {40, 0, 0, 2, false, 0.25, 3, false},  {60, 0, 0, 2, true, 0.25, 4, true},
        {60, 0, 0, 3, true, 0.25, 4, false},   {41, 0, 0, 3, true, 0.25, 5, false},
        {99, 0, 0, 3, true, 0.25, 0.25, false},
    };
    for (const Case& c : cases) {
        SetUp();
        start(c.mode, c.flag, c.v);
        o.cnt = c.ec;
        o.speed = c.speed0;
        // Set after start(), which has already aimed the owner. The aim is about 0.6435, so a
        // heading still at 1.0 shows that the call did not aim again.
        o.move_angle = 1.0;
        if (!c.live) bullet_group[0].bullet[0].active = 0;
        bullet_pattern_00(0);
        const std::string where = "mode " + std::to_string(c.mode) + " ec " + std::to_string(c.ec) +
                                  (c.live ? " live" : " gone");
        EXPECT_EQ(o.speed, c.speed) << where;
        EXPECT_EQ(o.move_angle, c.aimed ? aim() : 1.0) << where;
        EXPECT_EQ(o.angle, o.move_angle) << where;
    }
}

// Modes 30 and 41 run straight left or right.
TEST_F(BulletRush, StraightModesSnapToLeftOrRight) {
    start(30, 0, 0);   // the owner stands at x 320: not right of the middle
    EXPECT_EQ(o.move_angle, 0.0);
    SetUp();
    // Set up by hand because start() would put the owner back at x 320. One unit further right is
    // enough to send it left.
    make_owner(OWNER).x = 321;
    o.shot_mode = 30;
    bullet_group_start(OWNER, 0, 0);
    bullet_pattern_00(0);
    EXPECT_EQ(o.move_angle, PI);
    EXPECT_EQ(o.speed, 5.0);
    // Later calls keep snapping whatever the act did to the heading.
    bullet_group[0].cnt = 1;
    o.move_angle = 2.0;
    bullet_pattern_00(0);
    EXPECT_EQ(o.move_angle, PI);
    // The owner is still at x 321, where the first call chose left. Getting 0 now shows that later
    // calls go by the heading and not by the place.
    o.move_angle = -1.0;
    bullet_pattern_00(0);
    EXPECT_EQ(o.move_angle, 0.0);

    // Mode 41 snaps the aim once: a player up and to the left sends it left.
    SetUp();
    start(41, 0, 0, 300, 20);
    EXPECT_EQ(o.move_angle, PI);
    SetUp();
    start(41, 0, 0, 340, 20);
    EXPECT_EQ(o.move_angle, 0.0);
}

TEST_F(BulletRush, EndsAtOwnersFrame200AndFreesItsGroup) {
    start(1, 0, 0);
    o.shot_flag = 1;
    // The limit is on the owner's frame count, not the group's, which stays at 1 here: 199 keeps
    // the rush going and 200 ends it.
    o.cnt = 199;
    bullet_pattern_00(0);
    EXPECT_EQ(bullet_group[0].state, 1);
    o.cnt = 200;
    bullet_pattern_00(0);
    // With the body bullet still active the whole group is wiped at once, body included, so
    // nothing is left for a later pass.
    EXPECT_TRUE(all_zero(&bullet_group[0], sizeof(BulletGroup)));
    EXPECT_EQ(o.act, RESUME);
    EXPECT_EQ(o.speed, 0.0);
    EXPECT_EQ(o.tackle, 0);
    EXPECT_EQ(o.shot_mode, 0);
    EXPECT_EQ(o.shot_flag, 0);
}

// A blade erased the body bullet: the rush stops re-aiming but still ends at
// the owner's frame 200; with no body bullet the group waits for the border pass.
TEST_F(BulletRush, ErasedBodyStillEndsAtFrame200) {
    start(1, 0, 0);
    clear_bullet(bullet_group[0].bullet[0]);
    o.cnt = 200;
    // Mode 1 re-aims while its body bullet is active, so an unchanged 1.0 shows that the missing
    // body stopped it.
    o.move_angle = 1.0;
    bullet_pattern_00(0);
    EXPECT_EQ(o.move_angle, 1.0);
    EXPECT_EQ(o.act, RESUME);
    EXPECT_EQ(o.tackle, 0);
    EXPECT_EQ(bullet_group[0].state, 1);
    EXPECT_EQ(bullet_group[0].ending, 1);
}

// Driven through the serve loop: the body sits on the owner as it moves.
TEST_F(BulletRush, BodyRidesOnTheOwner) {
    make_owner(OWNER);
    player.x = 600;
    player.y = 176;
    bullet_group_start(OWNER, 0, 0);
    bullet_group_main();
    // Stands in for the owner's own movement between two passes. The second pass must bring the
    // body from 320 to 321.5 and turn it to the new heading plus a quarter turn.
    o.x += 1.5;
    o.move_angle = 0.25;   // mode 0 keeps the act's heading and faces along it
    bullet_group_main();
    const Bullet& b = bullet_group[0].bullet[0];
    EXPECT_EQ(b.x, 321.5);
    EXPECT_EQ(b.ang, 0.25 + 1.570796326794894);
    EXPECT_EQ(b.cnt, 2);
}

}  // namespace

// Pattern 59 rides with a rush: while the owner carries its body bullet the fan
// fires; once the rush is over the end step repeats on every call.
TEST_F(BulletPatterns, RushCompanionRepeatsItsEndStepAfterTheRush) {
    Enemy& o = make_owner(OWNER);
    player.x = PX;
    player.y = PY;
    // Set by hand, as no rush is started here; clearing it at call 45 plays the part of the rush
    // ending.
    o.tackle = 1;
    bullet_group_start(OWNER, 59, 1);
    o.resume_act = RESUME;
    int fired_calls = 0;
    std::vector<int> ends;
    for (int call = 0; call < 60; ++call) {
        if (call == 45) o.tackle = 0;
        // Watching slot 0 alone shows that it is filled once. The total over both bursts is
        // counted from the active flags afterwards.
        const int before = bullet_group[0].bullet[0].active;
        bullet_pattern_59(0);
        if (before == 0 && bullet_group[0].bullet[0].active == 1) ++fired_calls;
        if (o.act == RESUME) {
            ends.push_back(call);
            o.act = 5;
        }
        bullet_group[0].cnt += 1;
    }
    EXPECT_EQ(fired_calls, 1);
    // c 0..2 and 40..42 fire five bullets each, behind the aim and additive.
    int live = 0;
    // Six firing calls of five bullets make 30. No move is run in this loop, so the bullets stay
    // in their slots with the angles they were fired at.
    for (const Bullet& b : bullet_group[0].bullet) live += b.active;
    EXPECT_EQ(live, 30);
    EXPECT_EQ(bullet_group[0].bullet[0].ang, AIM + 0.0 + 0.0 + PI);
    EXPECT_EQ(bullet_group[0].bullet[0].additive, 1);
    // Calls 45 to 59 give 15 entries, unlike the patterns above, whose end step is expected once.
    // The reset to act 5 in the loop is what makes each repeat visible.
    std::vector<int> expected;
    for (int c = 45; c < 60; ++c) expected.push_back(c);
    EXPECT_EQ(ends, expected);
}
