// Barrages: the spawner contract, the mover, the rotation with its clear and
// no-clear rule, the tension count and the scheduler's frames.
#include "boss/barrages.h"
#include "boss/bullet_specials.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <vector>

TEST_F(BossWorld, SpawnerWritesItsFieldsAndKeepsTheRest) {
    Bullet& held = barrage[0].bullet[0];
    held.follow = 1;   // a field spawners never write
    held.work = 77;
    const int j = barrage_add_se(5, 10, 20, 0.5, 0.25, 3, 12, 4, 9, 1, 40, 1.5, 33);
    ASSERT_EQ(j, 0);
    EXPECT_EQ(held.active, 1);
    EXPECT_EQ(held.kind, 5);
    EXPECT_EQ(held.range, 6);   // the fixture's bullet_kind[5].range
    EXPECT_EQ(held.scale, 1.5);
    EXPECT_EQ(held.x, 10);
    EXPECT_EQ(held.ang2, 0.25);
    EXPECT_EQ(held.col, 4);
    EXPECT_EQ(held.behaviour, 9);
    EXPECT_EQ(held.life, 100);   // a life below 100 is stored as 100
    EXPECT_EQ(held.follow, 1);
    EXPECT_EQ(held.work, 77);
    EXPECT_EQ(se_request[33], 1);
    EXPECT_EQ(se_request[0], 0);
    EXPECT_EQ(boss.cast_cnt, 40);

    // The plain spawners always ask for sound 0; se -1 is silent.
    EXPECT_EQ(barrage_add(1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 250), 1);
    EXPECT_EQ(barrage[0].bullet[1].life, 250);
    EXPECT_EQ(barrage[0].bullet[1].scale, 1);
    EXPECT_EQ(se_request[0], 1);
    se_request[0] = 0;
    EXPECT_EQ(barrage_add_se(1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, -1), 2);
    EXPECT_EQ(se_request[0], 0);

    // Bosses without the cast pose never arm it.
    boss.cast_cnt = 0;
    boss.no_cast_pose = 1;
    barrage_add(1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(boss.cast_cnt, 0);
}

TEST_F(BossWorld, FullBarrageRefusesSilently) {
    for (Bullet& b : barrage[0].bullet) b.active = 1;
    EXPECT_EQ(barrage_free_slot(0), -1);
    EXPECT_EQ(barrage_add(1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0), -1);
    EXPECT_EQ(barrage_add_scaled(1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 2), -1);
    EXPECT_EQ(se_request[0], 0);
    EXPECT_EQ(boss.cast_cnt, 0);
    // The lowest free slot is taken.
    barrage[0].bullet[900].active = 0;
    barrage[0].bullet[901].active = 0;
    EXPECT_EQ(barrage_free_slot(0), 900);
}

TEST_F(BossWorld, MoverStepsRidesAndLeavesClearedSlotsZero) {
    barrage[1].flag = 1;
    Bullet& a = barrage[1].bullet[0];
    a.active = 1;
    a.ang = HALF_PI;
    a.spd = 2;
    Bullet& rider = barrage[1].bullet[1];
    rider.active = 2;   // parked bullets move too
    rider.follow = 1;
    barrage[2].bullet[0].active = 1;   // a closed barrage stands still
    barrage[2].bullet[0].spd = 5;
    barrage_move();
    EXPECT_EQ(a.x, std::cos(HALF_PI) * 2);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.cnt, 1);
    EXPECT_EQ(rider.x, 400);
    EXPECT_EQ(rider.y, 176);
    EXPECT_EQ(barrage[1].cnt, 1);
    EXPECT_EQ(barrage[2].bullet[0].x, 0);
    EXPECT_EQ(barrage[2].cnt, 0);

    // Once the boss is gone the rider closes its barrage; the pass still ends.
    boss.active = 0;
    barrage_move();
    EXPECT_EQ(barrage[1].flag, 0);
    EXPECT_EQ(a.cnt, 2);

    // A bullet its special clears is all zero afterwards, count included.
    boss.active = 1;
    boss.kind = 8;
    Bullet& b = barrage[0].bullet[5];
    b.active = 1;
    b.behaviour = 1;
    b.cnt = 320;
    b.spd = 3;
    barrage_move();
    EXPECT_TRUE(all_zero(&b, sizeof b));
}

TEST_F(BossWorld, OpeningRotatesClearingOnlyAnOpenBarrage) {
    // Barrage 1 is still open with a bullet: reopening clears it whole.
    barrage[1].flag = 1;
    barrage[1].end = 1;
    barrage[1].bullet[3].active = 1;
    barrage[1].bullet[3].work = 5;
    // Barrage 2 was closed by the border pass but kept a live bullet.
    barrage[2].bullet[8].active = 1;
    barrage[2].bullet[8].x = 50;
    // A free-standing beam is freed, the player's blade stays.
    blade[0].active = 1;
    blade[1].active = 1;
    blade[1].follow = 1;

    barrage_open();
    EXPECT_EQ(boss.barrage, 1);
    EXPECT_EQ(barrage[1].flag, 1);
    EXPECT_EQ(barrage[1].cnt, -1);
    EXPECT_EQ(barrage[1].end, 0);
    EXPECT_TRUE(all_zero(&barrage[1].bullet[3], sizeof(Bullet)));
    EXPECT_TRUE(all_zero(&blade[0], sizeof(Blade)));
    EXPECT_EQ(blade[1].active, 1);

    barrage_open();
    EXPECT_EQ(boss.barrage, 2);
    EXPECT_EQ(barrage[2].bullet[8].active, 1);   // not cleared: it moves again
    EXPECT_EQ(barrage[2].bullet[8].x, 50);

    barrage_open();
    EXPECT_EQ(boss.barrage, 0);   // after 2 comes 0
    EXPECT_TRUE(all_zero(&barrage[0].bullet[0], sizeof(Bullet)));

    // Any other current index opens nothing.
    boss.barrage = 7;
    barrage[0].flag = 0;
    barrage_open();
    EXPECT_EQ(boss.barrage, 7);
    EXPECT_EQ(barrage[0].flag, 0);
}

TEST_F(BossWorld, CleanOpeningsCountAndTheThirdPays) {
    // Each row: was the player hit since the last opening? -> count after it.
    struct Step {
        bool hit;
        int ticks;
    };
    // A hit skips the count but does not reset it; passing 2 pays and resets.
    const Step steps[] = {{false, 0}, {false, 1}, {true, 1}, {false, 2}, {false, 0}, {false, 1}};
    player.clean_barrage = 0;   // the fight's first opening: nothing before it
    for (const Step& s : steps) {
        if (s.hit) player.clean_barrage = 0;
        barrage_open();
        EXPECT_EQ(player.barrage_ticks, s.ticks);
        EXPECT_EQ(player.clean_barrage, 1);
    }
}

TEST_F(BossWorld, ScheduleOfTheWorkedExample) {
    // windup 2, end 200, delay 30, extra 30: opens at 46, the callback runs
    // from 47 with barrage count 0 and end frame 244.
    static std::vector<int> seen;
    static int end_seen;
    seen.clear();
    auto fn = [](int next, int end_frame) {
        seen.push_back(current_barrage().cnt);
        end_seen = end_frame;
        if (current_barrage().cnt == end_frame) boss_end_act(next);
    };
    boss.barrage = 2;
    boss.act = 6;
    boss.cnt = 2;
    int opened_at = -1, handed_at = -1;
    std::vector<int> pose(400), frame(400);
    while (boss.cnt < 400) {
        const int before = boss.barrage;
        const int c = boss.cnt;
        boss_schedule(2, 200, 0, fn, 30, 30);
        if (boss.barrage != before) opened_at = c;
        pose[c] = boss.pose;
        frame[c] = boss.frame;
        if (boss.act == 0) {
            handed_at = c;
            break;
        }
        barrage_move();
        boss.cnt += 1;
    }
    EXPECT_EQ(opened_at, 46);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(end_seen, 244);
    EXPECT_EQ(handed_at, 291);
    // Facing left (boss.ang pi): wind-up frames 0,0,1..., hold 4/5, release 3..0, then standing.
    EXPECT_EQ(pose[2], 3);
    EXPECT_EQ(frame[2], 0);
    EXPECT_EQ(frame[4], 1);
    EXPECT_EQ(frame[12], 3);
    EXPECT_EQ(frame[16], 4);   // (16 mod 8) / 4 + 4
    EXPECT_EQ(frame[20], 5);
    EXPECT_EQ(frame[200], 3);
    EXPECT_EQ(frame[214], 0);
    EXPECT_EQ(pose[215], 0);
}

TEST_F(BossWorld, CastPoseSidesAndPhaseHolds) {
    struct PoseCase {
        double ang;
        int phase2, cnt;
        int frame;
    };
    const PoseCase rows[] = {
        {0, 0, 16, 12},       // right side, holding
        {0, 1, 16, 13},
        {PI, 2, 16, 6},
        {0, 0, 2, 8},         // right side wind-up
        {0, 0, 204, 10},      // right release: 11 - 1
        {HALF_PI, 0, 16, 4},  // q = pi: the left side
    };
    for (const PoseCase& p : rows) {
        boss.ang = p.ang;
        boss.phase2 = p.phase2;
        boss.cnt = p.cnt;
        boss_pose_cast(2, 200);
        EXPECT_EQ(boss.frame, p.frame) << p.ang << " " << p.cnt;
    }
}
