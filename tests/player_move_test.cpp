// Player movement: steps by direction and speed mode, the field edges and the
// clamp, the stage push, solid blocks, facing, the dash, and the bullet search
// of the computer-driven character.
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PlayerMove = PlayerWorld;

// Runs player_main() for one or a few frames and checks the position, facing and scroll it leaves.
// Cases start from the world the fixture resets, press keys through hold() and set player, block
// or blade fields by hand. Other tests skip the player frame: one reads the constant direction and
// swing tables, another calls nearest_bullet() directly.
enum Keys : int { L = 1, R = 2, D = 4, U = 8, SLOW = 16 };

// Writes all five entries on each call, so keys missing from the mask are released: hold(L) after
// hold(R | U) leaves only left down.
void hold(int keys) {
    pad[PAD_LEFT] = (keys & L) ? 5 : 0;
    pad[PAD_RIGHT] = (keys & R) ? 5 : 0;
    pad[PAD_DOWN] = (keys & D) ? 5 : 0;
    pad[PAD_UP] = (keys & U) ? 5 : 0;
    pad[PAD_SLOW] = (keys & SLOW) ? 5 : 0;
}

// One solid block given by its footprint in stage coordinates.
void solid_block(double x1, double x2, double y1, double y2) {
    block[0].state = 1;
    block[0].collidable = 1;
    block[0].foot = {x1, x2, y1, y2};
    gl.block_num = 1;
}

const double D3 = 3 / std::sqrt(2.0);

}  // namespace

TEST(PlayerTables, DirectionTableUsesTheProgramsPi) {
    // The nearest double to pi / 2 ends in 8966, so a table built from a library's pi would fail
    // these exact compares.
    EXPECT_EQ(player_directions[1].facing, 1.570796326794894);
    EXPECT_EQ(player_directions[0].facing, 4.712388980384682);
    EXPECT_EQ(player_directions[5].dash_heading, 2.356194490192341);
    EXPECT_EQ(player_directions[7].dash_heading, 0.785398163397447);
    for (int k = 4; k < 8; ++k) {
        EXPECT_EQ(player_directions[k].dx, 0);   // diagonals set the facing only
        EXPECT_TRUE(player_directions[k].facing == PI / 2 || player_directions[k].facing == 3 * PI / 2);
    }
    EXPECT_EQ(ao_swing_table[2].half_angle, PI / 3);
    EXPECT_EQ(ao_swing_table[1].length_quick, 25);
}

TEST_F(PlayerMove, StepCases) {
    struct Case {
        const char* name;
        int keys;
        int moving;         // stage_moving
        double x, y;
        int block;          // 1 a block to the right, 2 a block around the player
        int slow_request;
        double push_x;
        double ex, ey, eangle;
        int scroll;
    };
    // A normal step is 3 px and a slow one 1 px. Left from x 16 would reach 13, off the field, so
    // x stays while the facing still turns. At three-quarter speed the push of 3 is not added in
    // full: the 3.25 px fits 3 * 0.75 plus a third of the push.
    const Case cases[] = {
        {"diagonal", R | D, 0, 160, 176, 0, 0, 0, 160 + D3, 176 + D3, PI / 2, 0},
        {"diagonal while the stage moves", R | D, 1, 160, 176, 0, 0, 0, 163, 176 + D3, PI / 2, 0},
        {"pushing the stage past x 400", R, 1, 500, 176, 0, 0, 0, 500, 176, PI / 2, 3},
        {"a step off the field is dropped whole", L, 0, 16, 176, 0, 0, 0, 16, 176, 3 * PI / 2, 0},
        {"left and right together", L | R, 0, 160, 176, 0, 0, 0, 160, 176, PI / 2, 0},
        {"down and up together", D | U, 0, 160, 176, 0, 0, 0, 160, 176, 0, 0},
        {"slow", R | SLOW, 0, 160, 176, 0, 0, 0, 161, 176, PI / 2, 0},
        {"three-quarter with a push", R, 0, 160, 176, 0, 2, 3, 163.25, 176, PI / 2, 0},
        {"a push at normal speed", R, 0, 160, 176, 0, 0, 3, 166, 176, PI / 2, 0},
        {"the clamp corrects only x", 0, 0, 10, 340, 0, 0, 0, 16, 340, PI / 2, 0},
        {"the clamp corrects y when x is inside", 0, 0, 100, 340, 0, 0, 0, 100, 336, PI / 2, 0},
        {"a step into a block", R, 0, 160, 176, 1, 0, 0, 160, 176, PI / 2, 0},
        {"walking out of a block", R, 0, 160, 176, 2, 0, 0, 163, 176, PI / 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // SetUp() runs once per test, not per row; without this, one row's scroll and block would
        // leak into the next.
        reset_player_world();
        hold(k.keys);
        stage_moving = k.moving;
        player.x = k.x;
        player.y = k.y;
        player.slow_request = k.slow_request;
        player.push_x = k.push_x;
        // The gap to the block is 27 px at x 160 and would be 24 px after the step, which already
        // counts as entering it.
        if (k.block == 1) solid_block(187, 300, 150, 200);
        if (k.block == 2) solid_block(100, 300, 150, 200);
        player_main(0);
        EXPECT_DOUBLE_EQ(player.x, k.ex);
        EXPECT_DOUBLE_EQ(player.y, k.ey);
        EXPECT_EQ(player.angle, k.eangle);
        EXPECT_EQ(scroll_pos, k.scroll);
        EXPECT_EQ(scroll_speed, k.scroll);
        if (k.scroll != 0) {
            EXPECT_EQ(player.moved, 1);   // the push counts as moving
        }
        // A push lasts one frame, so whatever pushes the player must set it again for the next.
        EXPECT_EQ(player.push_x, 0);
    }
}

TEST_F(PlayerMove, FacingStaysWhileFiringOrLocked) {
    player.firing = 1;
    hold(L);
    player_main(0);
    EXPECT_EQ(player.angle, PI / 2);
    EXPECT_DOUBLE_EQ(player.x, 157);
    player.firing = 0;
    pad[PAD_LOCK] = 1;
    player_main(0);
    EXPECT_EQ(player.angle, PI / 2);
    pad[PAD_LOCK] = 0;
    player_main(0);
    EXPECT_EQ(player.angle, 3 * PI / 2);
}

TEST_F(PlayerMove, DashReadsItsDirectionOnItsSecondFrame) {
    hold(R | U);
    // This is the state dash_start() leaves, moved on one frame: it sets the count to 1.
    player.dash_cnt = 2;
    player.move_lock = 1;
    player.state = 5;
    player_main(0);
    EXPECT_EQ(player.dash_angle, PI / 4);
    EXPECT_EQ(player.angle, PI / 2);
    // 6.5 / 1.4142 is 4.596 px along the heading, or 3.25 px per axis, which ends at (163.25,
    // 172.75).
    EXPECT_DOUBLE_EQ(player.x, 160 + std::sin(PI / 4) * 6.5 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(player.y, 176 - std::cos(PI / 4) * 6.5 / std::sqrt(2.0));
    EXPECT_EQ(player.dash_cnt, 3);
    // Later frames keep the heading and take the full step.
    hold(L);
    const double x0 = player.x;
    player_main(0);
    EXPECT_EQ(player.dash_angle, PI / 4);
    EXPECT_DOUBLE_EQ(player.x, x0 + std::sin(PI / 4) * 6.5);
    EXPECT_EQ(player.invincible, 2);   // invincible through the first 15 dash frames
}

TEST_F(PlayerMove, SwingLungeMovesAheadAndRecentresTheCircle) {
    blade_combo.state = 2;
    blade_combo.active = 1;
    player.move_lock = 1;
    player.state = 2;
    blade_combo.length = 30;
    player_main(0);
    EXPECT_DOUBLE_EQ(player.x, 185);
    // The circle is placed from the position after the 25 px lunge; placed before it, the centre
    // would be 160 + 33 = 193.
    EXPECT_DOUBLE_EQ(blade_combo.x, 185 + 33);
}

TEST_F(PlayerMove, NearestBulletReadsEmptySlotsAndPrefersGroupsOnTies) {
    double bx = -1, by = -1, bd = -1;
    // With no group in use the zeroed slots are not considered; below they count once their group
    // has a state.
    EXPECT_EQ(nearest_bullet(100, 100, &bx, &by, &bd), 0);
    bullet_group[3].state = 1;
    bullet_group[3].bullet[7] = {};
    bullet_group[3].bullet[7].active = 1;
    bullet_group[3].bullet[7].x = 90;
    bullet_group[3].bullet[7].y = 100;
    EXPECT_EQ(nearest_bullet(100, 100, &bx, &by, &bd), 1);
    EXPECT_EQ(bx, 90);
    // The distance comes back squared: 10 px gives 100.
    EXPECT_EQ(bd, 100);
    // An empty slot lies at (0, 0) and takes part.
    EXPECT_EQ(nearest_bullet(1, 1, &bx, &by, &bd), 1);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(bd, 2);
    // A barrage bullet at the same distance does not win; a nearer one wins
    // only while the boss is fighting.
    boss.active = 1;
    barrage[0].flag = 1;
    barrage[0].bullet[0].x = 110;
    barrage[0].bullet[0].y = 100;
    EXPECT_EQ(nearest_bullet(100, 100, &bx, &by, &bd), 1);
    EXPECT_EQ(bx, 90);
    barrage[0].bullet[0].x = 95;
    // At 5 px (25 squared) the barrage bullet beats the group's 100, yet outside boss state 2 the
    // result is 0, not the group bullet.
    EXPECT_EQ(nearest_bullet(100, 100, &bx, &by, &bd), 0);
    boss.state = 2;
    EXPECT_EQ(nearest_bullet(100, 100, &bx, &by, &bd), 1);
    EXPECT_EQ(bx, 95);
}

