// Companion barrages: when each family's volleys come, how many shots they
// place and where, the edge rows of both tables, the extra attacks, and a
// volley into an almost full shot table.
#include "action/geometry.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "tests/player_fixture.h"

#include <cmath>
#include <vector>

namespace {

constexpr double UX = 200, UY = 176;   // the unit
constexpr double TX = 400;             // the target, level with it on the right

struct CompanionBarrages : PlayerWorld {
    Companion& u = companion[0];
    void SetUp() override {
        PlayerWorld::SetUp();
        u.present = 1;
        u.attack = 100;
        u.x = UX;
        u.y = UY;
        u.facing = HALF_PI;
        enemy[0].active = 1;
        enemy[0].x = TX;
        enemy[0].y = UY;
    }
    // The shots a call placed, in slot order.
    template <class F>
    std::vector<Shot> volley(int n, F fire) {
        for (Shot& s : shot) clear_shot(s);
        u.atk_cnt = n;
        fire();
        std::vector<Shot> out;
        for (const Shot& s : shot) {
            if (s.active != 0) out.push_back(s);
        }
        return out;
    }
    std::vector<Shot> normal(int entry, int n) {
        return volley(n, [&] { vuzuriv_barrage_table[entry](0); });
    }
    std::vector<Shot> additional(int entry, int level, int n) {
        return volley(n, [&] { vuzuriv_barrage_add_table[entry](0, level); });
    }
};

TEST_F(CompanionBarrages, EachFamilysFirstVolleyCountAndPlace) {
    struct Case {
        int entry;
        int first;   // n of the first volley
        size_t shots;
        int check;   // index of the shot checked; -1 none
        double x, y, angle, speed;
    };
    const double a_low = std::atan2(UY - (UY + 44), TX - UX) + HALF_PI;
    const double a_high = std::atan2(UY - (UY - 44), TX - UX) + HALF_PI;
    const Case cases[] = {
        // Target: five abreast, 22 px apart across the aim, each aimed from its start.
        {0, 10, 5, 0, UX, UY + 44, a_low, 20},
        // Synchro, one shot stepping (-1, 2, 0, -2, 1): k = 2 at n = 2.
        {3, 2, 1, 0, UX, UY - 40, HALF_PI, 20},
        {4, 11, 15, -1, 0, 0, 0, 0},   // free, three ways of five
        {5, 11, 6, -1, 0, 0, 0, 0},    // horizon, six
        {31, 11, 13, 6, UX, UY, 0, 14},   // free: the middle shot along R = 0
        {34, 72, 13, 6, UX, UY, HALF_PI, 20},
        // Two shots beside the unit whatever the aim: k = 2 at n = 6.
        {38, 6, 2, 0, UX - 40, UY, HALF_PI, 20},
        {50, 5, 3, 2, UX, UY - 44, a_high, 20},
    };
    for (const Case& c : cases) {
        for (int n = 1; n < c.first; ++n) EXPECT_TRUE(normal(c.entry, n).empty()) << c.entry << " n " << n;
        se_request[2] = 0;
        const std::vector<Shot> v = normal(c.entry, c.first);
        ASSERT_EQ(v.size(), c.shots) << "entry " << c.entry;
        EXPECT_EQ(se_request[2], 1) << "entry " << c.entry;
        if (c.check < 0) continue;
        EXPECT_NEAR(v[c.check].x, c.x, 1e-9) << "entry " << c.entry;
        EXPECT_NEAR(v[c.check].y, c.y, 1e-9) << "entry " << c.entry;
        EXPECT_NEAR(v[c.check].angle, c.angle, 1e-12) << "entry " << c.entry;
        EXPECT_EQ(v[c.check].speed, c.speed) << "entry " << c.entry;
    }
    EXPECT_EQ(normal(5, 11)[0].pierce, 1);
    EXPECT_EQ(normal(16, 11)[0].behaviour, 1) << "homing";
    EXPECT_EQ(normal(1, 8)[0].stagger, 1) << "paralysing";
}

// Which side of the unit a volley's start points lie on (y below is +1).
int side_of(const std::vector<Shot>& v) {
    int side = 0;
    for (const Shot& s : v) {
        const int k = s.y > UY + 1e-9 ? 1 : s.y < UY - 1e-9 ? -1 : 0;
        if (k == 0) continue;
        if (side != 0 && side != k) return 2;
        side = k;
    }
    return side;
}

TEST_F(CompanionBarrages, EdgeRows) {
    // Entry 25: 0..4 at n = 10, 30 (above the unit: across the aim is up), -4..0 at n = 20.
    EXPECT_EQ(side_of(normal(25, 10)), -1);
    EXPECT_EQ(side_of(normal(25, 20)), 1);
    EXPECT_EQ(side_of(normal(25, 30)), -1);
    for (int e : {26, 36, 37, 48}) {
        EXPECT_EQ(normal(e, 11).size(), 6u) << e;
        EXPECT_NE(side_of(normal(e, 11)), side_of(normal(e, 22))) << e;
        EXPECT_NE(side_of(normal(e, 11)), 2) << e;
    }
    // Entry 52: three shots on one side at n = 5, 15, on the other at n = 10.
    EXPECT_EQ(normal(52, 5).size(), 3u);
    EXPECT_EQ(side_of(normal(52, 5)), side_of(normal(52, 15)));
    EXPECT_EQ(side_of(normal(52, 5)), -side_of(normal(52, 10)));
    // Entries 29 and 39 fire nothing.
    for (int e : {29, 39}) {
        for (int n = 1; n <= 200; ++n) EXPECT_TRUE(normal(e, n).empty()) << e << " n " << n;
    }
    // Entry 17: every tenth normal shot cancels bullets, across volleys.
    u.shot_cnt[0] = 0;
    int made = 0;
    for (int k = 1; k <= 3; ++k) {
        for (const Shot& s : normal(17, 13 * k)) {
            ++made;
            EXPECT_EQ(s.cancel, made % 10 == 0 ? 1 : 0) << "shot " << made;
        }
    }
    EXPECT_EQ(made, 42);
}

TEST_F(CompanionBarrages, SweepsHoldTheirAimBetweenRuns) {
    for (int n = 1; n < 32; ++n) EXPECT_TRUE(normal(7, n).empty()) << n;
    for (int b = 0; b <= 7; ++b) {
        const std::vector<Shot> v = normal(7, 32 + b);
        ASSERT_EQ(v.size(), b <= 6 ? 2u : 0u) << b;
        if (v.empty()) continue;
        EXPECT_EQ(v[0].speed, b + 10.0);
        const double e = b * PI / 30 - PI / 8;
        EXPECT_NEAR(v[0].angle, HALF_PI + e, 1e-12);
        EXPECT_NEAR(v[1].angle, HALF_PI - e, 1e-12);
    }
    EXPECT_EQ(u.aim_mode, 4);
    // A new run starts at n = 1 with the aim held from before.
    EXPECT_EQ(normal(7, 1).size(), 2u);
    EXPECT_EQ(normal(57, 1).size(), 2u);
    EXPECT_EQ(normal(57, 1)[0].speed, 8.0);
}

TEST_F(CompanionBarrages, AdditionalRowsScaleWithTheLevel) {
    EXPECT_TRUE(additional(0, 1, 10).empty());
    EXPECT_EQ(additional(0, 1, 12).size(), 3u);
    EXPECT_EQ(additional(0, 5, 10).size(), 5u);
    EXPECT_EQ(additional(0, 5, 10)[0].frame, 2) << "additional shots";
    // Pattern 4 at level 5 steps its shot -20, 40, 0, -40, 20 px across the aim.
    const double want[] = {-20, 40, 0, -40, 20};
    for (int k = 0; k < 5; ++k) {
        const std::vector<Shot> v = additional(4, 5, 10 + 2 * k);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(UY - v[0].y, want[k], 1e-9) << k;
    }
    EXPECT_TRUE(additional(4, 5, 11).empty());
    // Pattern 2 sweeps W frames of each 16: five at level 1, ten at level 5.
    for (const auto& [level, frames] : {std::pair{1, 5}, std::pair{5, 10}}) {
        u.add_hold = 0;
        int fired = 0;
        for (int n = 16; n < 32; ++n) fired += static_cast<int>(additional(2, level, n).size());
        EXPECT_EQ(fired, frames) << "level " << level;
    }
    for (int n = 1; n <= 100; ++n) EXPECT_TRUE(additional(25, 1, n).empty());
    // An out-of-range level or pattern fires nothing at all.
    u.record.add_barrage = 0;
    for (int level : {0, 6, -1}) {
        u.record.add_level = level;
        EXPECT_TRUE(volley(60, [] { vuzuriv_barrage_add(0); }).empty()) << level;
    }
    u.record.add_level = 1;
    for (int entry : {-1, 26, 1 << 30}) {
        u.record.add_barrage = entry;
        EXPECT_TRUE(volley(60, [] { vuzuriv_barrage_add(0); }).empty()) << entry;
    }
    u.record.add_barrage = 0;
    EXPECT_EQ(volley(60, [] { vuzuriv_barrage_add(0); }).size(), 3u);
    for (int entry : {-1, 58, 1 << 30}) {
        u.record.barrage = entry;
        EXPECT_TRUE(volley(60, [] { vuzuriv_barrage(0); }).empty()) << entry;
    }
}

TEST_F(CompanionBarrages, ExtraAttacks) {
    std::vector<int> burst;
    for (int n = 1; n <= 300; ++n) {
        const std::vector<Shot> v = volley(n, [] { vuzuriv_intercept(0); });
        if (v.empty()) continue;
        burst.push_back(n);
        EXPECT_EQ(v.size(), 15u);
        EXPECT_EQ(v[0].cancel, 1);
        EXPECT_EQ(v[0].frame, 1) << "extra attack";
    }
    std::vector<int> want;
    for (int n = 141; n <= 149; ++n) want.push_back(n);
    for (int n = 291; n <= 299; ++n) want.push_back(n);
    EXPECT_EQ(burst, want);

    EXPECT_TRUE(volley(5, [] { vuzuriv_bomb_attack(0); }).empty()) << "no bomb running";
    player.state = 3;
    EXPECT_TRUE(volley(4, [] { vuzuriv_bomb_attack(0); }).empty());
    const std::vector<Shot> lasers = volley(5, [] { vuzuriv_bomb_attack(0); });
    ASSERT_EQ(lasers.size(), 3u);
    for (const Shot& s : lasers) {
        EXPECT_EQ(s.behaviour, 12);
        EXPECT_EQ(s.trail_max, 24);
        EXPECT_EQ(s.pierce, 1);
        EXPECT_EQ(s.angle, HALF_PI) << "toward the target's side";
    }
    EXPECT_EQ(u.aim_mode, 4);
}

// The attack step's choice of barrage: which kinds of shot one firing frame makes.
TEST_F(CompanionBarrages, TheAbilityChoosesTheBarrage) {
    struct Case {
        const char* what;
        int ability;
        int cnt;
        int boss_time, invincible, rule_item;
        bool normal, additional;
    };
    const Case cases[] = {
        {"alternate, first half", 0, 0, 0, 0, 0, true, false},
        {"alternate, second half", 0, 600, 0, 0, 0, false, true},
        {"29 always additional", 29, 0, 0, 0, 0, false, true},
        {"39 never fires", 39, 0, 0, 0, 0, false, false},
        {"40 on the boss's first frame", 40, 600, 1, 0, 0, true, false},
        {"40 otherwise", 40, 0, 2, 0, 0, false, true},
        {"32 while invincible: both", 32, 0, 0, 5, 0, true, true},
        {"32 otherwise alternates", 32, 0, 0, 0, 0, true, false},
        {"rule item 43: neither", 0, 0, 0, 0, 43, false, false},
    };
    for (const Case& c : cases) {
        for (Shot& s : shot) clear_shot(s);
        u.record.ability = c.ability;
        u.record.barrage = 50;       // every 5
        u.record.add_barrage = 0;    // every 10 at level 5
        u.record.add_level = 5;
        u.record.level = 10;
        u.record.range_pt = 50;
        u.barrier = 1;
        u.cnt = c.cnt;
        u.atk_cnt = 9;
        gl.boss_time = c.boss_time;
        player.invincible = c.invincible;
        progress.equip[0][4] = c.rule_item;
        pad[PAD_SHOT] = 1;
        vuzuriv_attack(0);
        EXPECT_EQ(u.atk_cnt, 10) << c.what;
        bool normal = false, additional = false;
        for (const Shot& s : shot) {
            if (s.active == 0) continue;
            normal |= s.frame == 0;
            additional |= s.frame == 2;
        }
        EXPECT_EQ(normal, c.normal) << c.what;
        EXPECT_EQ(additional, c.additional) << c.what;
    }
    // A frame without fire restarts the count.
    pad[PAD_SHOT] = 0;
    vuzuriv_attack(0);
    EXPECT_EQ(u.atk_cnt, 0);
}

TEST_F(CompanionBarrages, AVolleyIntoAnAlmostFullTablePlacesWhatFits) {
    for (Shot& s : shot) clear_shot(s);
    for (int i = 0; i < SHOT_COUNT - 2; ++i) shot[i].active = 1;
    u.atk_cnt = 10;
    vuzuriv_barrage_table[0](0);
    EXPECT_EQ(shot[298].owner, 1);
    EXPECT_EQ(shot[299].owner, 1);
    EXPECT_EQ(u.shot_cnt[0], 2);
    EXPECT_EQ(battle.shots_fired, 2);
}

}  // namespace
