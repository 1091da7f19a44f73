// The act skeleton: steering with its draws on their frames only, the flinch
// and the halt a scroll suspends, the entry cycle, the return, the block walk
// of the move step and the walk-frame facing.
#include "action/geometry.h"
#include "enemy/enemy_act.h"
#include "enemy/enemy_table.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "enemy/steering.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <functional>

namespace {

// Checks the steering, flinch, entry, return, move and walk-frame steps of enemies by calling them
// directly on a hand-built world, with enemy_main used where the frame order matters. Each test
// places an enemy, sets its act clock and positions, runs one step and compares speed, headings
// and act with values computed here. The steps work on shared globals (enemy, player, boss, block,
// gl and the random generator), so later checks in a test build on what earlier ones left. Random
// use is checked by reseeding with 61 and comparing the generator's next raw value, which exposes
// a draw too many or too few.
class EnemyAct : public EnemyWorld {
protected:
    // Runs `step` from a fixed seed and checks it made exactly `draws` draws.
    static void expect_draws(int draws, const std::function<void()>& step) {
        // The next raw value stands for the position in the random sequence, so it must equal the
        // one found after the stated number of draws. Seeding comes right before the step so that
        // nothing else can draw in between.
        const uint32_t after = raw_after(61, draws);
        seed_random(61);
        step();
        EXPECT_EQ(random_raw(), after) << "expected " << draws << " draws";
    }
    // The k-th draw of random_int(max) after seed 61.
    static int draw(int k, int max) {
        // Replays the sequence from the seed expect_draws uses, so a test can name the value the
        // step received. It reseeds the generator, so call it only after the draw count has been
        // checked.
        seed_random(61);
        for (int n = 0; n < k; ++n) random_raw();
        return random_int(max);
    }
    // Enemy 0 at (400, 176) with the player 300 px to its left.
    static Enemy& walker(int pattern = 2) {
        // Angle 0.25, move angle 0.5 and speed 7 are marker values: a later check that still finds
        // one proves that the step left that field alone.
        Enemy& e = place(0, pattern, 0, 400, 176);
        player.x = 100;
        player.y = 176;
        e.angle = 0.25;
        e.move_angle = 0.5;
        e.speed = 7;
        return e;
    }
    // Reads the live positions of enemy 0 and the player, so the expected angle follows any move a
    // test makes. With walker's placement it is atan2(0, -300), which is pi.
    static double aim() { return std::atan2(player.y - enemy[0].y, player.x - enemy[0].x); }
    static Block& solid(int k, double x1, double x2, double y1, double y2) {
        Block& b = block[k];
        b.state = 1;
        b.collidable = 1;
        b.stops_movers = 1;
        b.box = BlockBox{x1, x2, y1, y2};
        // The block count only grows here. A test that wants fewer blocks has to clear them and
        // reset block_num itself.
        if (gl.block_num < k + 1) gl.block_num = k + 1;
        return b;
    }
};

TEST_F(EnemyAct, ApproachFamilyTurnsAndStopsOrBacksOffNearThePlayer) {
    Enemy& e = walker();
    expect_draws(0, [] { enemy_approach(0, 2); });
    EXPECT_EQ(e.speed, 2);
    EXPECT_EQ(e.move_angle, aim());
    EXPECT_EQ(e.angle, aim());
    enemy_approach_slant(0, 2);
    EXPECT_EQ(e.speed, 2);
    EXPECT_EQ(e.angle, aim() + QUARTER_PI);
    enemy_flee_mirror(0, 3);
    EXPECT_EQ(e.speed, 3);
    EXPECT_EQ(e.move_angle, -aim());
    enemy_approach_arc(0, 1.5);
    EXPECT_EQ(e.move_angle, aim() + QUARTER_PI);
    // With a high life clock the arc stops using the plain quarter-pi offset and takes its heading
    // from swing_mod_i. The clock is set back to 0 afterwards so that the distance checks below
    // start from the first form.
    e.total = 551;
    enemy_approach_arc(0, 1.5);
    EXPECT_EQ(e.move_angle, swing_mod_i(0, PI));
    e.total = 0;

    // Within 70 px: approach stops, the slants walk back.
    player.x = 350;
    enemy_approach(0, 2);
    EXPECT_EQ(e.speed, 0);
    enemy_approach_slant(0, 2);
    EXPECT_EQ(e.speed, -2);
    enemy_approach_arc(0, 2);
    EXPECT_EQ(e.speed, -2);
    enemy_zigzag(0, 2);
    EXPECT_EQ(e.speed, 0);
}

TEST_F(EnemyAct, ApproachSlotFansBySlot) {
    player.x = 100;
    player.y = 176;
    for (const int i : {1, 2, 5, 7}) {
        Enemy& e = place(i, 35, 0, 400, 176);
        enemy_approach_slot(i, 1);
        // Even slots turn one way and odd slots the other, by pi / (i % 4 + 4). Slot 2 gets +pi/6,
        // slot 7 gets -pi/7, and slots 1 and 5 share -pi/5 because the divisor repeats every four
        // slots.
        const double k = i % 2 == 0 ? 1.0 : -1.0;
        EXPECT_EQ(e.move_angle, std::atan2(0.0, -300.0) + k * PI / (i % 4 + 4)) << i;
        EXPECT_EQ(e.speed, 1);
    }
}

TEST_F(EnemyAct, StrafesDrawTheirSignOnTheActsFirstFrameOnly) {
    Enemy& e = walker();
    // Count 2 is the act's first frame as these steps see it. The sign is drawn there once and
    // kept in the speed, so on count 3 the marker speed 7 must survive.
    e.cnt = 2;
    expect_draws(1, [] { enemy_strafe(0, 0.5); });
    EXPECT_EQ(e.speed, draw(0, 1) == 1 ? 0.5 : -0.5);
    EXPECT_EQ(e.move_angle, aim() + HALF_PI);
    EXPECT_EQ(e.angle, 0.25);   // the facing is left alone
    e.cnt = 3;
    e.speed = 7;
    expect_draws(0, [] { enemy_strafe(0, 0.5); });
    EXPECT_EQ(e.speed, 7);

    // In the player's line of fire (facing right, straight at the enemy).
    player.angle = HALF_PI;
    e.cnt = 2;
    expect_draws(1, [] { enemy_strafe_front(0, 2); });
    EXPECT_EQ(e.speed, draw(0, 1) > 0 ? 2 : -2);
    EXPECT_EQ(e.angle, aim());
    EXPECT_EQ(e.move_angle, aim() + HALF_PI);
    e.cnt = 3;
    // Only the sign of the current speed is carried over, the size comes from the argument: 0.1
    // becomes 2 and -0.1 becomes -2.
    e.speed = 0.1;
    expect_draws(0, [] { enemy_strafe_front(0, 2); });
    EXPECT_EQ(e.speed, 2);   // the sign follows the speed from then on
    e.speed = -0.1;
    enemy_strafe_front(0, 2);
    EXPECT_EQ(e.speed, -2);
    e.cnt = 2;
    expect_draws(1, [] { enemy_strafe_slant(0, 1.5); });
    EXPECT_EQ(e.move_angle, aim() + THIRD_PI);
    EXPECT_EQ(e.angle, aim());

    // Out of the line (the player faces up): front stands, slant walks at 1.
    player.angle = 0;
    e.cnt = 2;
    e.angle = 0.25;
    e.move_angle = 0.5;
    // The enemy stands still here, yet the draw is still made. Skipping it out of the line of fire
    // would shift every later random result.
    expect_draws(1, [] { enemy_strafe_front(0, 2); });
    EXPECT_EQ(e.speed, 0);
    EXPECT_EQ(e.angle, 0.25);
    EXPECT_EQ(e.move_angle, 0.5);
    e.cnt = 9;
    expect_draws(0, [] { enemy_strafe_slant(0, 1.5); });
    EXPECT_EQ(e.speed, 1);
    EXPECT_EQ(e.angle, aim() + QUARTER_PI);
    EXPECT_EQ(e.move_angle, aim() + QUARTER_PI);
    player.x = 390;
    enemy_strafe_slant(0, 1.5);
    EXPECT_EQ(e.speed, 0);
}

TEST_F(EnemyAct, StalkWalksThirtyFramesInEightyAndZigzagSwitchesSides) {
    Enemy& e = walker();
    e.cnt = 29;
    enemy_stalk(0, 1);
    EXPECT_EQ(e.speed, 1);
    EXPECT_EQ(e.angle, aim());
    e.cnt = 30;
    e.angle = 0.25;
    enemy_stalk(0, 1);
    EXPECT_EQ(e.speed, 0);
    EXPECT_EQ(e.angle, 0.25);   // standing: headings kept
    // Count 80 starts the next cycle, so the enemy walks again. The raised life clock makes stalk
    // swing its heading, while the zigzag calls below still steer by the plain aim.
    e.cnt = 80;
    e.total = 551;
    enemy_stalk(0, 1);
    EXPECT_EQ(e.move_angle, swing_mod_i(0, PI));
    e.cnt = 24;
    enemy_zigzag(0, 1.5);
    EXPECT_EQ(e.move_angle, aim() + QUARTER_PI);
    e.cnt = 25;
    enemy_zigzag(0, 1.5);
    EXPECT_EQ(e.move_angle, aim() - QUARTER_PI);
    EXPECT_EQ(e.angle, e.move_angle);
}

TEST_F(EnemyAct, RingAndOrbitsByDistance) {
    struct Case {
        double x;
        double turn;   // added to the angle toward the centre; NAN = its negation
    };
    // The distances from the centre at x = 320 are 280, 180 and 80 px: straight in, a quarter turn
    // round it, and the negated angle. NAN marks the last case and has to be tested with isnan,
    // since it never compares equal to itself.
    for (const Case c : {Case{600, 0.0}, Case{500, HALF_PI}, Case{400, NAN}}) {
        Enemy& e = place(0, 5, 0, c.x, 176);
        enemy_ring(0);
        const double t = std::atan2(0.0, 320 - c.x);
        EXPECT_EQ(e.move_angle, std::isnan(c.turn) ? -t : t + c.turn) << c.x;
        EXPECT_EQ(e.speed, 2.5);
    }
    // Around the centre without a boss, around the boss with one.
    Enemy& e = place(0, 45, 0, 400, 176);
    enemy_orbit(0);
    EXPECT_EQ(e.move_angle, std::atan2(0.0, -80.0) + HALF_PI);
    // An active boss replaces the centre as the point to circle, and the turn depends on its
    // distance. At 76 px it is 120 degrees, which also leads away from the boss; at 176 px it is
    // 72 degrees, which leads closer.
    boss.active = 1;
    boss.x = 400;
    boss.y = 100;
    enemy_orbit(0);
    EXPECT_EQ(e.move_angle, std::atan2(-76.0, 0.0) + 2.0943951023931917);
    boss.y = 0;
    enemy_orbit(0);
    EXPECT_EQ(e.move_angle, std::atan2(-176.0, 0.0) + 1.256637061435915);
    EXPECT_EQ(e.speed, 1.5);
}

TEST_F(EnemyAct, OrbitPairKeepsTheSecondOppositeTheFirst) {
    boss.x = 300;
    boss.y = 150;
    place(0, 46, 0, 340, 180);   // 50 px from the boss
    // The first enemy stands at (+40, +30) from the boss, so the second must land at (-40, -30),
    // which is (260, 120). Starting at (10, 10) shows that its position is written outright, not
    // reached by steering.
    Enemy& e1 = place(1, 46, 2, 10, 10);
    enemy_orbit_pair(1);
    EXPECT_EQ(e1.angle, PI);
    EXPECT_DOUBLE_EQ(e1.x, 260);
    EXPECT_DOUBLE_EQ(e1.y, 120);
    // A variant-1 partner is left where it is.
    enemy[0].variant = 1;
    e1.x = 10;
    enemy_orbit_pair(1);
    EXPECT_EQ(e1.x, 10);
    // Within 40 px the turn is the widest.
    Enemy& e0 = enemy[0];
    // Now 30 px from the boss. The step sets only the heading of the first enemy; its x stays at
    // 330 until a move step runs.
    e0.x = 330;
    e0.y = 150;
    enemy_orbit_pair(0);
    EXPECT_EQ(e0.move_angle, std::atan2(0.0, -30.0) + 2.0943951023931917);
    EXPECT_EQ(e0.x, 330);
}

TEST_F(EnemyAct, HoverDrawsOnlyEveryHundredthFrameOfItsSlowBranch) {
    Enemy& e = walker(8);   // 80 px from the centre
    e.cnt = 100;
    expect_draws(1, [] { enemy_hover(0); });
    // Maps a draw of 0 to 10000 onto -60 to +60 degrees, so 5000 would mean straight at the
    // player. Keep the order of the arithmetic: EXPECT_EQ compares doubles exactly, and another
    // order may round differently.
    const double r = draw(0, 10000) * (THIRD_PI + THIRD_PI) / 10000 - THIRD_PI;
    EXPECT_EQ(e.speed, 1);
    EXPECT_EQ(e.move_angle, aim() + r);
    EXPECT_EQ(e.angle, e.move_angle);
    e.cnt = 101;
    const double kept = e.move_angle;
    expect_draws(0, [] { enemy_hover(0); });
    EXPECT_EQ(e.move_angle, kept);
    e.cnt = 150;
    expect_draws(0, [] { enemy_hover(0); });
    EXPECT_EQ(e.speed, -0.5);
    EXPECT_EQ(e.move_angle, aim());
    // Far from the centre: straight back toward it, no draw even at 200.
    e.x = 600;
    e.cnt = 200;
    expect_draws(0, [] { enemy_hover(0); });
    EXPECT_EQ(e.speed, 2.5);
    EXPECT_EQ(e.move_angle, std::atan2(0.0, -280.0));
}

TEST_F(EnemyAct, WandersDrawOnTheirFramesOnly) {
    Enemy& e = walker();
    e.cnt = 50;
    expect_draws(1, [] { enemy_wander(0, 1.5); });
    EXPECT_EQ(e.speed, 1.5);
    EXPECT_EQ(e.move_angle, aim() + draw(0, 10000) * TWO_PI / 10000 - PI);
    EXPECT_EQ(e.angle, e.move_angle);
    e.cnt = 51;
    // The wander sets its speed on the drawing frame only, so the marker 9 survives the frame
    // after it.
    e.speed = 9;
    expect_draws(0, [] { enemy_wander(0, 1.5); });
    EXPECT_EQ(e.speed, 9);

    e.cnt = 30;
    expect_draws(1, [] { enemy_wander_centre(0, 2); });
    EXPECT_EQ(e.move_angle, aim() + draw(0, 10000) * TWO_PI / 10000 - PI);
    e.cnt = 31;
    expect_draws(0, [] { enemy_wander_centre(0, 2); });
    e.x = 600;   // beyond 200 px: back to the centre and no draw
    e.cnt = 40;
    expect_draws(0, [] { enemy_wander_centre(0, 2); });
    EXPECT_EQ(e.move_angle, std::atan2(0.0, -280.0));
    EXPECT_EQ(e.speed, 2);
}

TEST_F(EnemyAct, CrossingsAndCirclingFixTheirCourseOnTheFirstFrame) {
    Enemy& e = walker();
    // Fractions show that the player's position is cut to whole pixels when stored: 100.75 becomes
    // 100 and 176.9 becomes 176. This act keeps the point in shot_mode and shot_flag, and from
    // count 3 on circles that point, not the player's current place.
    player.x = 100.75;
    player.y = 176.9;
    e.cnt = 2;
    enemy_circle_point(0, 1.5);
    EXPECT_EQ(e.shot_mode, 100);
    EXPECT_EQ(e.shot_flag, 176);
    EXPECT_EQ(e.angle, 0.5);
    EXPECT_EQ(e.speed, 7);
    e.cnt = 3;
    enemy_circle_point(0, 1.5);
    EXPECT_EQ(e.speed, 1.5);
    EXPECT_EQ(e.move_angle, std::atan2(176 - 176.0, 100 - 400.0) + HALF_PI);

    e.cnt = 2;
    enemy_cross_h(0, 2);
    EXPECT_EQ(e.move_angle, PI);
    // On the left side a fresh choice would head right. The heading stays pi because the side is
    // looked at on the first frame only.
    e.x = 100;
    e.cnt = 3;
    enemy_cross_h(0, 2);
    EXPECT_EQ(e.move_angle, PI);   // kept after the first frame
    e.cnt = 2;
    e.y = 200;
    enemy_cross_v(0, 2);
    EXPECT_EQ(e.move_angle, THREE_HALF_PI);
    e.y = 100;
    enemy_cross_v(0, 2);
    EXPECT_EQ(e.move_angle, HALF_PI);

    e.x = 400;
    e.y = 176;
    player.y = 176;
    e.cnt = 2;
    enemy_rush_pause(0, 4);
    EXPECT_EQ(e.speed, 4);
    EXPECT_EQ(e.angle, std::atan2(0.0, 100.75 - 400));
    e.cnt = 36;
    enemy_rush_pause(0, 4);
    EXPECT_EQ(e.speed, 0);

    e.cnt = 2;
    enemy_sine_cross(0, 3);
    EXPECT_EQ(e.move_angle, PI);
    // The sway is added straight to y, with the act clock as its phase: at count 2 it is
    // sin(0.105), about 0.1 px.
    EXPECT_EQ(e.y, 176 + std::sin(2 * 0.0523598775598298));
}

TEST_F(EnemyAct, FlinchNeedsMoreThanEachThresholdAndHoldsTheHalt) {
    Enemy& e = walker();
    e.act = 1;
    e.damage_sum = 80;
    enemy_flinch(0);
    EXPECT_EQ(e.flinches, 0);
    EXPECT_EQ(e.act, 1);
    e.damage_sum = 81;
    e.tackle = 1;   // no flinch during a rush
    enemy_flinch(0);
    EXPECT_EQ(e.flinches, 0);
    e.tackle = 0;
    gl.count = 1234;
    enemy_flinch(0);
    EXPECT_EQ(e.flinches, 1);
    EXPECT_EQ(e.flinch_cnt, 449);
    EXPECT_EQ(e.act, -2);
    EXPECT_EQ(e.speed, 0);
    // The halt's clock starts from the global frame count modulo 25, here 9, so flinches on
    // different frames do not all start the halt at the same point.
    EXPECT_EQ(e.cnt, 1234 % 25);

    // The second flinch needs more than 320.
    e.flinch_cnt = 0;
    e.damage_sum = 320;
    enemy_flinch(0);
    EXPECT_EQ(e.flinches, 1);
    e.damage_sum = 321;
    enemy_flinch(0);
    EXPECT_EQ(e.flinches, 2);
    EXPECT_EQ(e.flinch_cnt, 449);
}

TEST_F(EnemyAct, FlinchDuringAScrollDoesNotStopTheEnemy) {
    Enemy& e = walker();
    e.act = 1;
    e.move_angle = PI;
    e.speed = 2;
    e.damage_sum = 100;
    stage_moving = 1;
    enemy_flinch(0);
    EXPECT_EQ(e.flinch_cnt, 449);
    EXPECT_EQ(e.act, 1);
    // The flinch is counted but the act goes on, so the enemy still walks its 2 px to the left,
    // from 400 to 398.
    enemy_move(0);
    EXPECT_DOUBLE_EQ(e.x, 398);
}

TEST_F(EnemyAct, FlinchKeepsTheEnemyHaltedUntilItIsOver) {
    Enemy& e = place(0, 0, 0, 300, 176);
    e.act = 1;
    e.cnt = 10;
    e.damage_sum = 100;
    int halted = 0;
    for (int f = 0; f < 520; ++f) {
        gl.count += 1;
        enemy_main();
        if (e.act == -2) ++halted;
        if (f == 449) { EXPECT_EQ(e.act, -2); }
        if (halted > 0 && e.act == 1) break;
    }
    EXPECT_GE(halted, 450);
    // The flinch holds the halt for 450 frames. After that the halt still has to run out its own
    // clock, which can add up to 51 more.
    EXPECT_LE(halted, 450 + 51);
    EXPECT_EQ(e.act, 1);   // entered again
}

TEST_F(EnemyAct, EntryCycleByCountAndRowParity) {
    const int want_even[8] = {25, 75, 50, 25, 75, 50, 100, 0};
    for (const int row : {4, 7}) {
        Enemy& e = place(0, 0, 0, 320, 176);
        e.row = row;
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(enemy_enter(0), 1);
            // Only the fourth entry of each eight depends on the row: 25 on an even row, 75 on an
            // odd one. The ninth pass (k = 8) checks that the cycle wraps to 25.
            const int want = k % 8 == 3 ? (row % 2 ? 75 : 25) : want_even[k % 8];
            EXPECT_EQ(e.entry, want) << row << " " << k;
            EXPECT_EQ(e.entry_count, k + 1);
        }
    }
    // Outside the field: act -1 and the count stays.
    Enemy& e = place(0, 0, 0, 641, 176);
    e.speed = 3;
    e.tackle = 1;
    e.shot_flag = 4;
    EXPECT_EQ(enemy_enter(0), 0);
    EXPECT_EQ(e.act, -1);
    EXPECT_EQ(e.entry_count, 0);
    EXPECT_EQ(e.speed, 0);
    EXPECT_EQ(e.tackle, 0);
    EXPECT_EQ(e.shot_flag, 0);
}

TEST_F(EnemyAct, EntryFreesRushGroupsAndEndsTheOthers) {
    place(3, 0, 0, 320, 176);
    bullet_group[0] = BulletGroup{};
    bullet_group[0].state = 1;
    bullet_group[0].owner = 3;
    // A first bullet with hit_state 1 marks a group that is freed at once. Group 1 has the same
    // owner but no such bullet, so it stays in use with ending set; group 2 belongs to enemy 4 and
    // is untouched.
    bullet_group[0].bullet[0].hit_state = 1;
    bullet_group[1].state = 1;
    bullet_group[1].owner = 3;
    bullet_group[2].state = 1;
    bullet_group[2].owner = 4;
    enemy_enter(3);
    EXPECT_EQ(bullet_group[0].state, 0);
    EXPECT_EQ(bullet_group[1].state, 1);
    EXPECT_EQ(bullet_group[1].ending, 1);
    EXPECT_EQ(bullet_group[2].ending, 0);
}

TEST_F(EnemyAct, ReturnHeadsForTheCentreAndStopsInsideOrAfterThreeHundredFrames) {
    Enemy& e = place(0, 0, 0, 900, 176);
    e.act = -1;
    e.cnt = 2;
    e.tackle = 1;
    e.shot_mode = 3;
    bullet_group[5].state = 1;
    bullet_group[5].owner = 0;
    bullet_group[5].bullet[0].hit_state = 1;
    enemy_return(0);
    EXPECT_EQ(bullet_group[5].state, 0);
    EXPECT_EQ(e.tackle, 0);
    EXPECT_EQ(e.shot_mode, 0);
    EXPECT_EQ(e.speed, 10);   // 580 px out
    EXPECT_EQ(e.angle, std::atan2(0.0, -580.0));
    EXPECT_EQ(e.act, -1);
    e.x = 700;
    e.cnt = 3;
    enemy_return(0);
    EXPECT_EQ(e.speed, 2.5);
    // Still 380 px from the centre and outside the field: past 300 frames the return gives up and
    // goes to the entry act anyway, so an enemy cannot be stuck returning.
    e.cnt = 301;
    enemy_return(0);
    EXPECT_EQ(e.act, 0);
    EXPECT_EQ(e.speed, 0);

    e.act = -1;
    e.cnt = 5;
    e.x = 41;
    e.y = 311;
    e.push_x = 2;
    e.push_y = 1;
    enemy_return(0);
    EXPECT_EQ(e.act, 0);
    EXPECT_EQ(e.push_x, 0);
    EXPECT_EQ(e.push_y, 0);
    e.act = -1;
    // One pixel further left counts as outside, so the return goes on; 41 above was already
    // inside.
    e.x = 40;
    enemy_return(0);
    EXPECT_EQ(e.act, -1);
}

TEST_F(EnemyAct, MoveStopsAtSolidBlocksAxisByAxis) {
    // x blocked: the block lies ahead; y is still tried from the old x.
    Enemy& e = place(0, 2, 0, 170, 150);
    solid(0, 200, 260, 100, 200);
    e.move_angle = QUARTER_PI;
    e.speed = 10;
    // The new x would be about 177, short of the block's edge at 200, and is still refused: the
    // enemy is stopped at a distance from the edge. Only x is given up, y gains its 7.07.
    enemy_move(0);
    EXPECT_EQ(e.x, 170);
    EXPECT_DOUBLE_EQ(e.y, 150 + std::sin(QUARTER_PI) * 10);

    // y blocked from above, x free.
    e.x = 300;
    e.y = 45;
    block[0].box = BlockBox{280, 340, 80, 120};
    e.move_angle = HALF_PI;
    enemy_move(0);
    EXPECT_EQ(e.y, 45);
    EXPECT_DOUBLE_EQ(e.x, 300 + std::cos(HALF_PI) * 10);

    // Inside a block it walks out freely on both axes, also past a later block.
    e.x = 300;
    e.y = 100;
    // Slot order decides. Block 0 holds the enemy and frees the step before block 1 is considered;
    // in the swapped set-up below, the stopping block comes first and wins.
    solid(1, 305, 400, 0, 300);
    e.move_angle = QUARTER_PI;
    enemy_move(0);
    EXPECT_DOUBLE_EQ(e.x, 300 + std::cos(QUARTER_PI) * 10);
    EXPECT_DOUBLE_EQ(e.y, 100 + std::sin(QUARTER_PI) * 10);
    e.move_angle = 0;
    // An earlier block that stops the new x still stops it.
    e.x = 300;
    e.y = 100;
    block[0].box = BlockBox{330, 400, 0, 300};
    block[1].box = BlockBox{280, 340, 80, 120};
    enemy_move(0);
    EXPECT_EQ(e.x, 300);

    // Blocks are in stage coordinates; the scroll moves them left.
    for (Block& b : block) clear_block(b);
    // solid only raises the count, so it is reset here to leave slot 0 as the only block in use.
    gl.block_num = 0;
    solid(0, 700, 760, 100, 200);
    e.x = 170;
    e.y = 150;
    enemy_move(0);
    EXPECT_EQ(e.x, 180);
    // With the scroll at 500 the block at 700 stands at 200 on the screen and stops the step that
    // was free a moment ago.
    scroll_pos = 500;
    e.x = 170;
    enemy_move(0);
    EXPECT_EQ(e.x, 170);
    // A block that is broken, inactive or lets walkers pass stops nothing.
    for (int k = 0; k < 3; ++k) {
        // Sets all the flags again on each pass, so that exactly one of them is off when the move
        // is tried.
        solid(0, 700, 760, 100, 200);
        if (k == 0) block[0].collidable = 0;
        if (k == 1) block[0].state = 2;
        if (k == 2) block[0].stops_movers = 0;
        e.x = 170;
        enemy_move(0);
        EXPECT_EQ(e.x, 180) << k;
    }
}

TEST_F(EnemyAct, MovePassesBlocksWhenThroughShiftsWithTheScrollAndStandsWhenHalted) {
    solid(0, 200, 260, 100, 200);
    for (const int pattern : {0, 7}) {   // through 1 and -1
        Enemy& e = place(0, pattern, 0, 170, 150);
        e.speed = 10;
        enemy_move(0);
        EXPECT_EQ(e.x, 180) << pattern;
    }
    Enemy& e = place(0, 2, 0, 100, 150);
    e.speed = 1;
    e.push_x = 0.5;
    e.push_y = -2;
    scroll_speed = 3;
    enemy_move(0);
    // Walk, push and scroll add up in one step: 100 + 1 + 0.5 - 3 = 98.5. The halted call after it
    // applies none of them, since x would otherwise become 97.
    EXPECT_EQ(e.x, 98.5);
    EXPECT_EQ(e.y, 148);
    e.act = -2;
    enemy_move(0);
    EXPECT_EQ(e.x, 98.5);
}

TEST_F(EnemyAct, WalkFrameFacesLeftFromHalfPiToThreeHalvesPi) {
    struct Case {
        double angle;
        bool left;
    };
    // The facing goes by h = angle + pi/2 wrapped into one turn, and left means h from pi up to 2
    // pi. So -pi gives h = 3 pi/2 and faces left, while -pi/2 gives 0 and faces right. The 1e-9
    // cases sit just beside the boundaries.
    const Case cases[] = {
        {HALF_PI, true},            // h = pi, the boundary
        {HALF_PI - 1e-9, false},
        {PI, true},
        {THREE_HALF_PI - 1e-9, true},
        {THREE_HALF_PI, false},     // h wraps to 0
        {-HALF_PI, false},
        {0, false},
        {-PI, true},
    };
    Enemy& e = place(0, 0, 0, 300, 100);
    e.cnt = 13;
    for (const Case& c : cases) {
        e.angle = c.angle;
        enemy_walk_frame(0);
        EXPECT_EQ(e.frame, c.left ? 2 : 8) << c.angle;
        EXPECT_EQ(enemy_faces_left(0), c.left);
    }
    e.cnt = 35;
    e.angle = 0;
    enemy_walk_frame(0);
    EXPECT_EQ(e.frame, 11);
}

TEST_F(EnemyAct, RandSignIsOneDrawAndDabsIsTheMagnitude) {
    for (int seed = 1; seed < 20; ++seed) {
        seed_random(seed);
        const int r = random_int(1);
        const uint32_t after = random_raw();
        seed_random(seed);
        EXPECT_EQ(rand_sign(), r > 0 ? 1 : -1);
        EXPECT_EQ(random_raw(), after);
    }
    EXPECT_EQ(dabs(-2.5), 2.5);
    EXPECT_EQ(dabs(2.5), 2.5);
    // A plain comparison cannot tell -0.0 from 0.0, so the sign bit is checked.
    EXPECT_EQ(std::signbit(dabs(-0.0)), false);
    // rand_spread(0) still draws once.
    const uint32_t after = raw_after(8, 1);
    // A spread of zero has one possible result, but its draw must still happen or the results
    // after it would shift.
    seed_random(8);
    EXPECT_EQ(rand_spread(0), 0);
    EXPECT_EQ(random_raw(), after);
}

TEST_F(EnemyAct, ActStillRunningAtFrameSixHundredStartsOver) {
    Enemy& e = place(0, 2, 0, 320, 176);   // mogami stands in act 3 until its pattern ends
    e.act = 3;
    e.cnt = 599;
    enemy_main();
    // The first call only brings the clock to 600; the restart comes on the next call, which sees
    // 600 at its start. The clock then begins at 1 and is counted on to 2 in the same call.
    EXPECT_EQ(e.cnt, 600);
    enemy_main();
    EXPECT_EQ(e.act, 0);
    EXPECT_EQ(e.cnt, 2);
}

}  // namespace
