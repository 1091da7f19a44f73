// The swept contact tests and their wrappers.
#include "action/geometry.h"
#include "action/hit_tests.h"
#include "tests/support/hits_fixture.h"

#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct CircleCase {
    const char* what;
    double x1, y1, x2, y2, r1, r2, speed, heading;
    int expected;
};

TEST(HitsContact, HitCircleCases) {
    const CircleCase cases[] = {
        {"tangent at rest is no contact", 16, 0, 0, 0, 6, 10, 0, 0, 0},
        {"just inside at rest", 15.9, 0, 0, 0, 6, 10, 0, 0, 1},
        // From -20 to +20 in one frame across a radius-10 enemy: the step at -4 touches.
        {"passes through within one frame", 20, 0, 0, 0, 6, 10, 40, 0, 1},
        // Not above the radius sum: only the present position counts.
        {"no sweep at speed 16", 20, 0, 0, 0, 6, 10, 16, 0, 0},
        {"sweep starts at the previous position", 40, 0, 0, 0, 6, 10, 40, 0, 1},
        {"sweep runs along the heading only", 20, 30, 0, 0, 6, 10, 40, 0, 0},
        {"zero radii, moving", 5, 0, 0, 0, 0, 0, 30, 0, 0},
        {"zero radii, same point", 0, 0, 0, 0, 0, 0, 30, 0, 0},
        {"infinite speed tests the present position", 3, 0, 0, 0, 6, 10, INF, 0, 1},
        {"infinite speed far away", 300, 0, 0, 0, 6, 10, INF, 0, 0},
        {"not-a-number speed", 3, 0, 0, 0, 6, 10, NaN, 0, 1},
        {"tiny radii take no endless sweep", 1e-300, 0, 0, 0, 1e-300, 1e-300, 1, 0, 0},
    };
    for (const CircleCase& c : cases) {
        EXPECT_EQ(hit_circle(c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.speed, c.heading), c.expected) << c.what;
    }
}

TEST(HitsContact, HitCircle2Cases) {
    // Both under one radius per frame: the present positions alone decide, even
    // though the previous ones overlap.
    EXPECT_EQ(hit_circle2(10, 0, -10, 0, 6, 6, 5, 5, 0, PI), 0);
    EXPECT_EQ(hit_circle2(5, 0, -5, 0, 6, 6, 5, 5, 0, PI), 1);
    // Radii below 0.5 count as 0.5: centres 0.9 apart touch.
    EXPECT_EQ(hit_circle2(0.9, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    // Object 1 moves 1000 radii in a frame: tested only at its previous position
    // (0, 0), so the target it flew over at x = 500 is missed ...
    EXPECT_EQ(hit_circle2(1000, 0, 500, 0, 1, 1, 1000, 2, 0, HALF_PI), 0);
    // ... and one next to where it started is met by the other's sweep.
    EXPECT_EQ(hit_circle2(1000, 0, 0, 0, 1, 1, 1000, 2, 0, HALF_PI), 1);
    // A slow bullet crossed by a fast shot between frames.
    EXPECT_EQ(hit_circle2(0, 20, 0, 0, 6, 4, 40, 0, HALF_PI, 0), 1);
    // Too far apart to meet this frame.
    EXPECT_EQ(hit_circle2(0, 0, 200, 0, 6, 4, 40, 40, 0, PI), 0);
    EXPECT_EQ(hit_circle2(0, 0, 50, 0, 6, 4, INF, NaN, 0, 0), 0);
}

TEST(HitsContact, HitEllipseCases) {
    // Exactly on the boundary is no contact whatever the radius.
    EXPECT_EQ(hit_ellipse(70, 0, 0, 0, 6, 70, 45, 0, 0), 0);
    EXPECT_EQ(hit_ellipse(0, 45, 0, 0, 100, 70, 45, 0, 0), 0);
    EXPECT_EQ(hit_ellipse(69.9, 0, 0, 0, 6, 70, 45, 0, 0), 1);
    // Inside the 70 x 45 half-size rectangle, outside the ellipse.
    EXPECT_EQ(hit_ellipse(60, 40, 0, 0, 6, 70, 45, 0, 0), 0);
    // Swept through from x = -100 to +100: step length 63.5 lands inside.
    EXPECT_EQ(hit_ellipse(100, 0, 0, 0, 6, 70, 45, 200, 0), 1);
    // No endless sweep without a step length.
    EXPECT_EQ(hit_ellipse(5, 0, 0, 0, 0, 0, 0, 30, 0), 0);
    EXPECT_EQ(hit_ellipse(5, 0, 0, 0, 6, 70, 45, INF, 0), 1);
}

TEST(HitsContact, HitQuadEdgesAndCorners) {
    // Clockwise on the y-down screen.
    const BladePoint q[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(hit_quad(5, 5, 0, q), 1);
    EXPECT_EQ(hit_quad(5, 0, 0, q), 1);     // on an edge: the angle test counts 0
    EXPECT_EQ(hit_quad(5, 10, 0, q), 1);
    EXPECT_EQ(hit_quad(5, -3, 3, q), 0);    // exactly r from the nearest edge
    EXPECT_EQ(hit_quad(5, -2.9, 3, q), 1);
    EXPECT_EQ(hit_quad(-3, 0, 3, q), 0);    // exactly r from a corner
    EXPECT_EQ(hit_quad(13, 13, 5, q), 1);   // a corner within r
    EXPECT_TRUE(std::isnan(dist_point_segment(1, 1, 2, 2, 2, 2)));
    EXPECT_DOUBLE_EQ(dist_point_segment(5, 3, 0, 0, 10, 0), 3);
    EXPECT_DOUBLE_EQ(dist_point_segment(13, 4, 0, 0, 10, 0), 5);
}

class HitsWrappers : public HitsWorld {};

TEST_F(HitsWrappers, FirstFrameTouchesNothing) {
    put_enemy(0, 100, 100, 10);
    Shot& s = put_shot(0, 100, 100, 5);
    s.cnt = 0;
    EXPECT_EQ(hit_shot_enemy(0, 0), 0);
    s.cnt = 1;
    EXPECT_EQ(hit_shot_enemy(0, 0), 1);
    EXPECT_EQ(battle.shot_hits, 1);
    player.x = 50;
    player.y = 50;
    player.hit_range = 3;
    player.graze_range = 20;
    Bullet& b = put_group_bullet(0, 0, 50, 50);
    b.cnt = 0;
    EXPECT_EQ(hit_bullet_player(0, 0), 0);
    b.cnt = 1;
    EXPECT_EQ(hit_bullet_player(0, 0), 1);
    b.x = 60;   // in the graze ring only
    EXPECT_EQ(hit_bullet_player(0, 0), 2);
    player.hit_dx = 10;   // the centre moves with the hit offset
    EXPECT_EQ(hit_bullet_player(0, 0), 1);
}

// The ellipse of box_w x box_h replaces the boss circle for shots only.
TEST_F(HitsWrappers, BossEllipseForShotsCircleForTheSwing) {
    put_boss(300, 200, 50);
    Shot& s = put_shot(0, 300 - 65, 200, 5);   // inside the 70 x 45 ellipse, outside the circle of 56
    EXPECT_EQ(hit_shot_boss(0), 0);
    boss.box_w = 70;
    boss.box_h = 45;
    EXPECT_EQ(hit_shot_boss(0), 1);
    s.x = 300 - 60;   // inside the half-size rectangle, outside the ellipse
    s.y = 200 - 40;
    EXPECT_EQ(hit_shot_boss(0), 0);
    boss.box_h = 0;   // one axis missing: the circle again
    s.x = 300 - 55;
    s.y = 200;
    EXPECT_EQ(hit_shot_boss(0), 1);

    boss.box_h = 45;
    player.x = 100;
    player.y = 200;
    player.angle = HALF_PI;   // facing the boss
    blade_combo.active = 1;
    blade_combo.radius = 20;
    blade_combo.half_angle = 1;
    blade_combo.y = 200;
    blade_combo.x = 300 - 65;   // the ellipse would take it; the circle of 10 + 50 does not
    EXPECT_EQ(hit_combo_boss(), 0);
    blade_combo.x = 300 - 59;
    EXPECT_EQ(hit_combo_boss(), 1);
    // Within 30 px of the boss the swing radius is 15 px larger.
    player.x = 280;
    blade_combo.x = 300 - 70;
    EXPECT_EQ(hit_combo_boss(), 1);
}

TEST_F(HitsWrappers, ComboSectorLimitsTheSwing) {
    put_enemy(0, 130, 100, 10);
    player.x = 100;
    player.y = 100;
    player.angle = HALF_PI;   // facing right, toward the enemy
    blade_combo.x = 100;
    blade_combo.y = 100;
    blade_combo.radius = 40;
    blade_combo.half_angle = 0.5;
    EXPECT_EQ(hit_combo_enemy(0), 0);   // no swing running
    blade_combo.active = 3;
    EXPECT_EQ(hit_combo_enemy(0), 1);
    player.angle = 3 * HALF_PI;   // facing away: far from the sector's edge line
    EXPECT_EQ(hit_combo_enemy(0), 0);
}

struct CompanionCase {
    const char* what;
    int ability, special, invincible;
    bool boss_bullet;
    double bullet_x;   // the unit sits at 0, range 10; the bullet's range is 4
    int expected, vitality_loss;
    double power_after;
    int turned_after;
};

TEST_F(HitsWrappers, CompanionBulletRules) {
    const CompanionCase cases[] = {
        {"ordinary enemy bullet", 0, 0, 0, false, 12, 1, 500, 10, 0},
        {"ordinary boss bullet", 0, 0, 0, true, 12, 1, 1000, 10, 0},
        {"out of reach", 0, 0, 0, false, 15, 0, 0, 10, 0},
        {"special 10013 while invincible", 0, 10013, 5, false, 12, 1, 0, 10, 0},
        {"nullify", 24, 0, 0, false, 18, 0, 0, 0, 0},
        {"nullify a boss bullet from grade 4", 24, 0, 0, true, 18, 0, 500, 0, 0},
        {"reflect", 33, 0, 0, false, 30, 0, 125, 77, 2},
        {"no reflection of boss bullets", 33, 0, 0, true, 30, 0, 0, 10, 0},
    };
    for (const CompanionCase& c : cases) {
        clear_hits_world();
        boss.frame_count = 4;
        Companion& u = companion[0];
        u.present = 1;
        u.range = 10;
        u.vitality = 5000;
        u.attack = 77;
        u.record.ability = c.ability;
        u.record.special = c.special;
        player.invincible = c.invincible;
        Bullet& b = c.boss_bullet ? put_boss_bullet(0, 0, c.bullet_x, 0) : put_group_bullet(0, 0, c.bullet_x, 0);
        const int got = c.boss_bullet ? hit_barrage_companion(0, 0, 0) : hit_bullet_companion(0, 0, 0);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(5000 - u.vitality, c.vitality_loss) << c.what;
        EXPECT_EQ(b.power, c.power_after) << c.what;
        EXPECT_EQ(b.turned, c.turned_after) << c.what;
    }
}

TEST_F(HitsWrappers, AttractionBendsTheBulletThenTestsContact) {
    Companion& u = companion[1];
    u.present = 1;
    u.range = 10;
    u.record.ability = 23;
    u.x = 0;
    u.y = 0;
    Bullet& b = put_group_bullet(0, 0, 0, 30);
    EXPECT_EQ(hit_bullet_companion(1, 0, 0), 0);
    EXPECT_DOUBLE_EQ(b.ang, std::atan2(-30.0, 0.0));
    // Enemy bullets meet the unit with their unscaled range.
    b.y = 13;
    b.scale = 3;
    EXPECT_EQ(hit_bullet_companion(1, 0, 0), 1);
    b.y = 15;
    EXPECT_EQ(hit_bullet_companion(1, 0, 0), 0);
}

TEST_F(HitsWrappers, BodiesUseHalfTheEnemyRadius) {
    Enemy& e = put_enemy(0, 100, 100, 21);
    EXPECT_EQ(hit_enemy_body(100 + 44.9, 100, 0), 1);   // 35 + 21 / 2 = 45
    EXPECT_EQ(hit_enemy_body(100 + 45, 100, 0), 0);
    e.active = 2;
    EXPECT_EQ(hit_enemy_body(100, 100, 0), 0);
    put_boss(200, 200, 41);
    EXPECT_EQ(hit_boss_body(200 + 54.9, 200), 1);       // 35 + 41 / 2 = 55
    EXPECT_EQ(hit_boss_body(200 + 55, 200), 0);
}

TEST_F(HitsWrappers, BladeQuadNeedsItsHurtingShare) {
    Blade& bl = blade[0];
    const BladePoint q[4] = {{0, 0}, {100, 0}, {100, 20}, {0, 20}};
    for (int k = 0; k < 4; ++k) bl.quad[k] = q[k];
    bl.active = 1;
    bl.length = 1;
    put_enemy(0, 50, 30, 5);   // 10 px below the quad: within 16
    EXPECT_EQ(hit_blade_enemy(0, 0), 1);
    bl.length = 0;
    EXPECT_EQ(hit_blade_enemy(0, 0), 0);
    bl.length = 0.5;
    Bullet& b = put_group_bullet(0, 0, 50, 30);
    EXPECT_EQ(hit_blade_bullet(0, 0, 0), 0);   // bullets meet it with 10
    b.y = 29;
    EXPECT_EQ(hit_blade_bullet(0, 0, 0), 1);
}

}  // namespace
