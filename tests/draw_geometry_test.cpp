// Geometry and angle helpers against worked values, bit for bit where no maths
// library call is involved.
#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "player/records.h"
#include "stage/records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(DrawGeometry, AngleConstantsAreThoseListedFromTheProgramsPi) {
    EXPECT_EQ(PI, 3.141592653589788);
    EXPECT_EQ(HALF_PI, 1.570796326794894);
    EXPECT_EQ(QUARTER_PI, 0.785398163397447);
    EXPECT_EQ(THREE_QUARTER_PI, 2.356194490192341);
    EXPECT_EQ(THREE_HALF_PI, 4.712388980384682);
    EXPECT_EQ(TWO_PI, 6.283185307179576);
    EXPECT_EQ(SIXTH_PI, 0.5235987755982979);
    EXPECT_EQ(THIRD_PI, 1.0471975511965959);
}

TEST(DrawGeometry, RadNormalizeWalksByWholeTurns) {
    EXPECT_EQ(rad_normalize(-TWO_PI), TWO_PI);   // gains turns until strictly above 0
    EXPECT_EQ(rad_normalize(-0.5), TWO_PI - 0.5);
    EXPECT_EQ(rad_normalize(TWO_PI), 0.0);
    EXPECT_EQ(rad_normalize(13.0), (13.0 - TWO_PI) - TWO_PI);
    EXPECT_EQ(rad_normalize(-13.0), ((-13.0 + TWO_PI) + TWO_PI) + TWO_PI);
    EXPECT_EQ(rad_normalize(0.0), 0.0);
    EXPECT_EQ(rad_normalize(5.0), 5.0);
}

TEST(DrawGeometry, RadNormalizeReturnsNonFiniteAnglesAndBoundsHugeOnes) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rad_normalize(inf), inf);
    EXPECT_EQ(rad_normalize(-inf), -inf);
    EXPECT_TRUE(std::isnan(rad_normalize(std::nan(""))));
    // Far beyond any angle the game builds up: reduced first, still in range and quick.
    for (double a : {1e6, -1e6, 1e15, -3.5e300, 1.7976931348623157e308}) {
        const double r = rad_normalize(a);
        EXPECT_GT(r, -1e-9) << a;
        EXPECT_LE(r, TWO_PI) << a;
    }
    EXPECT_EQ(rad_normalize(1e6), std::fmod(1e6, TWO_PI));
}

TEST(DrawGeometry, SwingModSignAndRemainder) {
    struct Case {
        double a, b, want;
    } cases[] = {
        {2.5, 1, 0.5},
        {1.5, 1, -0.5},
        {-2.5, 1, -0.5},   // negative a always -1
        {-6.5, 2, -0.5},
        {5.5, 2, -1.5},    // trunc 5 mod 4 = 1
        {3.25, 1, 0.25},
        {0.25, 1, -0.25},  // below b: unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(swing_mod(c.a, c.b), c.want) << c.a << " " << c.b;
    EXPECT_EQ(swing_mod_i(9, SIXTH_PI), -(9 - 17 * SIXTH_PI));
    EXPECT_EQ(swing_mod_i(-7, 2.0), -1.0);
    EXPECT_EQ(swing_mod_i(6, 4.0), 2.0);   // 6 mod 4 = 2: positive
    EXPECT_EQ(swing_mod_i(81, SIXTH_PI), swing_mod(81.0, SIXTH_PI));
}

TEST(DrawGeometry, DistPointLine3IsLeftUnclamped) {
    EXPECT_EQ(dist_point_line3({3, 4, 0}, {0, 0, 0}, {10, 0, 0}), 4.0);
    EXPECT_EQ(dist_point_line3({5, 0, 0}, {0, 0, 0}, {10, 0, 0}), 0.0);
    // Rounding makes t*t - m*m negative here: no number, and every comparison fails.
    const double nan_case = dist_point_line3({0.5, 2.5, 0}, {0, 0, 0}, {1, 5, 0});
    EXPECT_TRUE(std::isnan(nan_case));
    EXPECT_FALSE(nan_case < 10.0);
    EXPECT_TRUE(std::isnan(dist_point_line3({1, 1, 0}, {2, 2, 0}, {2, 2, 0})));
}

TEST(DrawGeometry, EdgeDistanceUsesTheLineAtFacingPlusHalfAngle) {
    // Facing up, no half-angle: the edge is the vertical line through the player.
    EXPECT_NEAR(edge_distance(3, -10, 0, 0, 0, 0), 3.0, 1e-12);
    // Turned by a quarter turn clockwise the edge points right: distance is the y offset.
    EXPECT_NEAR(edge_distance(5, 4, 0, 0, 0, HALF_PI), 4.0, 1e-12);
}

class DrawGeometryActors : public ::testing::Test {
protected:
    void SetUp() override {
        clear_player();
        clear_boss();
        player.x = 100;
        player.y = 100;
        player.angle = 0;   // facing up
    }
};

TEST_F(DrawGeometryActors, FacingFamilyIsAnUnsignedAcosAngle) {
    boss.x = 100;
    boss.y = 40;   // straight ahead
    EXPECT_EQ(facing_offset_boss(), 0.0);
    boss.x = 160;
    boss.y = 100;   // to the side
    EXPECT_EQ(facing_offset_boss(), std::acos(0.0));
    boss.x = 100;
    boss.y = 130;   // behind
    EXPECT_EQ(facing_offset_boss(), std::acos(-1.0));
    boss.x = 100;
    boss.y = 100;   // on the player: no number
    EXPECT_TRUE(std::isnan(facing_offset_boss()));

    // Each member reads its own target.
    enemy[3].x = 100;
    enemy[3].y = 20;
    EXPECT_EQ(facing_offset(3), 0.0);
    bullet_group[2].bullet[7].x = 100;
    bullet_group[2].bullet[7].y = 10;
    EXPECT_EQ(facing_offset_group_bullet(2, 7), 0.0);
    barrage[1].bullet[5].x = 100;
    barrage[1].bullet[5].y = 10;
    EXPECT_EQ(facing_offset_barrage_bullet(1, 5), 0.0);
    block[4].x = 100;
    block[4].y = 0;
    EXPECT_EQ(facing_offset_block(4), 0.0);
    enemy[3] = Enemy{};
    bullet_group[2].bullet[7] = Bullet{};
    barrage[1].bullet[5] = Bullet{};
    clear_block(block[4]);
}

TEST_F(DrawGeometryActors, BulletAnglesUseTheCurrentBarrage) {
    boss.barrage = 2;
    barrage[2].bullet[9].x = 90;
    barrage[2].bullet[9].y = 110;
    barrage[0].bullet[9].x = 500;   // another barrage: not read
    EXPECT_EQ(rad_bullet_to_player(9), std::atan2(-10.0, 10.0));
    EXPECT_EQ(rad_bullet_to_point(9, 90, 200), std::atan2(90.0, 0.0));
    boss.x = 90;
    boss.y = 0;
    EXPECT_EQ(rad_bullet_to_boss(9), std::atan2(-110.0, 0.0));
    barrage[2].bullet[1].x = 190;
    barrage[2].bullet[1].y = 110;
    EXPECT_EQ(rad_bullet_to_bullet(2, 9, 1), 0.0);
    EXPECT_EQ(dist_player_boss(), std::sqrt(10.0 * 10.0 + 100.0 * 100.0));
    EXPECT_EQ(rad_boss_to_player(), std::atan2(100.0, 10.0));
    barrage[2].bullet[9] = Bullet{};
    barrage[2].bullet[1] = Bullet{};
    barrage[0].bullet[9] = Bullet{};
}

TEST(DrawGeometry, TruncToIntAsTheX86ConversionDoes) {
    EXPECT_EQ(trunc_to_int(2.9), 2);
    EXPECT_EQ(trunc_to_int(-2.9), -2);
    EXPECT_EQ(trunc_to_int(2147483647.5), INT32_MAX);
    EXPECT_EQ(trunc_to_int(-2147483648.9), INT32_MIN);
    EXPECT_EQ(trunc_to_int(3e9), INT32_MIN);
    EXPECT_EQ(trunc_to_int(-3e9), INT32_MIN);
    EXPECT_EQ(trunc_to_int(std::nan("")), INT32_MIN);
}

}  // namespace
