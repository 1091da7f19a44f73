// Per-bullet specials by boss kind and behaviour, the shot interplay, the
// split with its bound, and the facing tests.
#include "boss/boss_facing.h"
#include "boss/bullet_specials.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <functional>

namespace {

// Keeping the subject outside barrage 0 means live_bullets(0) counts just the children. If K were
// 0, the subject itself would be counted and would also sit in the barrage that spawned() reads.
constexpr int K = 1;      // the bullet's barrage; spawns go into barrage 0
// Several expected results depend on this slot number. Behaviour 24/4 picks its side from 7 x 10
// mod 13, and 29/7 takes its turning sign from the slot being odd, so a new value here means
// working those rows out again.
constexpr int J = 7;      // its slot (odd, 7 mod 5 = 2)

// One row of the table, filled by position. The first four values set the scene, the two functions
// adjust and check it, and the counts at the end are compared for all rows by the test loop
// itself.
struct SpecialCase {
    const char* name;
    int boss_kind;
    int behaviour;
    // Written to the bullet's cnt before the call, so a row looks at a single frame of the
    // behaviour without playing the frames before it.
    int c;
    // Runs after the common defaults are in place, so it can override them. It may also change
    // state outside the bullet, as the wind rows do with barrage[K].ang and the 29/2004 row with
    // boss.act.
    std::function<void(Bullet&)> before;
    std::function<void(const Bullet&)> after;
    // The exact number of draws that draws_made must count during the call. A missing or extra
    // draw fails the row even when the bullet ends up with the right values.
    int draws;
    // Live bullets in barrage 0 after the call. This is a total and not a difference, so it relies
    // on the world having been reset before the row.
    int spawns;
    int moved = 0;   // what barrage_special returns
};

// Returns a reference into the global barrage array, so what a test writes through it is what
// barrage_special(J, K) finds. The reference stays usable after the bullet is cleared, because the
// slot itself remains.
Bullet& subject() { return barrage[K].bullet[J]; }

void none(Bullet&) {}

// Compares the whole Bullet byte by byte, which is stricter than testing active. One field left at
// a non-zero value fails the check.
void expect_cleared(const Bullet& b) { EXPECT_TRUE(all_zero(&b, sizeof b)); }

// Reads the first slot of barrage 0, where a child lands when that barrage starts out empty. Its
// fields mean something just in the rows that expect a spawn.
const Bullet& spawned() { return barrage[0].bullet[0]; }

// EXPECT_EQ on doubles asks for the identical value, so those expected expressions must round
// exactly as the tested code does, and rearranging one can break its row. EXPECT_DOUBLE_EQ
// tolerates a few units in the last place and is used where repeated or inexact decimal arithmetic
// may differ slightly.
std::vector<SpecialCase> cases() {
    // The 17/2 end row uses this length: 600 + 20 = 620 is a count at which the bullet must be
    // gone.
    const double L = 600;   // story
    return {
        {"7/3 sways", 7, 3, 10, none, [](const Bullet& b) { EXPECT_EQ(b.ang, std::sin(10 * TWO_PI / 50) * 0.05); }, 0, 0},
        {"8/1 shrinks", 8, 1, 100, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 0.999); }, 0, 0},
        {"8/1 gone at 320", 8, 1, 320, none, expect_cleared, 0, 0},
        {"9/7 wakes at 60", 9, 7, 60, [](Bullet& b) { b.pierce = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 0); EXPECT_EQ(b.spd, 3.5); }, 0, 0},
        {"9/11 circles the boss", 9, 11, 150, [](Bullet& b) { b.x = 400; b.y = 100; b.col = 3; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, std::atan2(76.0, 0.0) + HALF_PI); EXPECT_EQ(b.col, 0); }, 0, 0},
        {"10/5 at 20", 10, 5, 20, [](Bullet& b) { b.additive = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.additive, 0); EXPECT_EQ(b.power, 22); }, 0, 0},
        {"10/6 speeds up", 10, 6, 30, none,
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 1.002); EXPECT_EQ(b.col, 1); }, 0, 0},
        {"11/1 blinks", 11, 1, 7, none, [](const Bullet& b) { EXPECT_EQ(b.col, 1); }, 0, 0},
        {"11/2001 blinks", 11, 2001, 11, none, [](const Bullet& b) { EXPECT_EQ(b.col, 2); }, 0, 0},
        {"11/2 bursts at 40", 11, 2, 40, [](Bullet& b) { b.scale = 0.5; },
         [](const Bullet& b) {
             // The row starts with scale 0.5 and the default power 10, so the 1 and the 20 must
             // both have been written by the burst.
             EXPECT_EQ(b.col, 4); EXPECT_EQ(b.pierce, 1); EXPECT_EQ(b.power, 20); EXPECT_EQ(b.scale, 1);
             EXPECT_EQ(se_request[25], 1);
         }, 0, 0},
        {"11/3 far burst is smaller", 11, 3, 40, [](Bullet& b) { b.x = 80; b.y = 176; },
         [](const Bullet& b) { EXPECT_EQ(b.scale, 1.5); }, 0, 0},
        {"11/2 harmless at 85", 11, 2, 85, none, [](const Bullet& b) { EXPECT_EQ(b.power, 0); }, 0, 0},
        {"11/3 gone after 99", 11, 3, 100, none, expect_cleared, 0, 0},
        {"11/12 swells", 11, 12, 24, [](Bullet& b) { b.range = 10; },
         [](const Bullet& b) { EXPECT_EQ(b.col, 2); EXPECT_DOUBLE_EQ(b.scale, 1.04); }, 0, 0},
        {"11/12 gone at 120", 11, 12, 120, none, expect_cleared, 0, 0},
        {"11/13 turns into a blast", 11, 13, 30, none,
         [](const Bullet& b) {
             // The parent is cleared in the same call that creates the blast. The child therefore
             // has to be checked through spawned(), since b now refers to an empty slot.
             expect_cleared(b);
             EXPECT_EQ(spawned().kind, 29); EXPECT_EQ(spawned().behaviour, 12); EXPECT_EQ(spawned().turned, 1);
             EXPECT_EQ(spawned().additive, 0); EXPECT_EQ(spawned().power, 1000.0 / 150); EXPECT_EQ(spawned().life, 100);
             EXPECT_EQ(se_request[1], 1); EXPECT_EQ(se_request[26], 1);
             EXPECT_EQ(shake.active, 1); EXPECT_EQ(shake.duration, 50); EXPECT_EQ(shake.amplitude, 5);
         }, 0, 1},
        {"11/2002 small bomb", 11, 2002, 10, none,
         [](const Bullet& b) { EXPECT_EQ(b.kind, 23); EXPECT_EQ(b.scale, 0.7); EXPECT_EQ(b.col, 5); }, 0, 0},
        {"11/2007 bomb at 40 keeps power 5", 11, 2007, 40, none,
         [](const Bullet& b) {
             // The single draw decides between the two kinds, so either is accepted. Power starts
             // at 10 from the common defaults and must come out as 5.
             EXPECT_TRUE(b.kind == 21 || b.kind == 22); EXPECT_EQ(b.power, 5); EXPECT_EQ(b.col, 4);
             // The distance is measured to (400, 176). From (200, 100) that is 200 across and 76
             // down, about 213.95, which gives a scale near 1.67. The same formula gives 2 - 320 /
             // 640 = 1.5 for the far burst row, whose bullet is 320 away.
             EXPECT_EQ(b.scale, 2 - std::sqrt(200.0 * 200 + 76 * 76) / 640);
         }, 1, 0},
        {"15/1 slows and flickers", 15, 1, 500, none,
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 0.95); EXPECT_DOUBLE_EQ(b.scale, 0.998); EXPECT_EQ(b.additive, 1); }, 0, 0},
        {"15/1 gone after 550", 15, 1, 551, none, expect_cleared, 0, 0},
        {"15/2 arms at 10", 15, 2, 10, none,
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 1); EXPECT_EQ(b.power, 20); EXPECT_EQ(b.col, 2); }, 0, 0},
        {"15/2 all burst together", 15, 2, 300, [](Bullet&) {
             // Slot 3 shares the subject's barrage and behaviour but is at 50 when the subject
             // reaches 300. Both must read 301 afterwards, so one bullet's call also writes the
             // count of its neighbours and carries them straight to the burst.
             Bullet& o = barrage[K].bullet[3]; o.active = 1; o.behaviour = 2; o.cnt = 50;
         },
         [](const Bullet& b) { EXPECT_EQ(b.cnt, 301); EXPECT_EQ(barrage[K].bullet[3].cnt, 301); EXPECT_EQ(b.col, 7); }, 0, 0},
        {"16/3 curls", 16, 3, 10, [](Bullet& b) { b.ang2 = 0.1; }, [](const Bullet& b) { EXPECT_EQ(b.ang, 0.1); }, 0, 0},
        {"16/4 sidesteps", 16, 4, 10, none,
         [](const Bullet& b) {
             // The player lies behind (at -x): the test is positive, so it turns by -0.1396.
             const double a = -0.13962634015954611;
             // The angle is compared before the position because the position depends on it: the
             // new heading a is already used for the second part of the step.
             EXPECT_EQ(b.ang, a);
             // The step joins one unit along the old heading with three along the new one. Here x
             // goes from 200 to about 199.58 and y from 100 to about 96.03. Since the special has
             // moved the bullet itself, this row expects 1 as the return value.
             EXPECT_EQ(b.x, 200 + (std::sin(0.0) * 1 + 3 * std::sin(a)));
             EXPECT_EQ(b.y, 100 - (std::cos(0.0) * 1 + 3 * std::cos(a)));
         }, 0, 0, 1},
        {"17/1 wind left", 17, 1, 0, [](Bullet&) { barrage[K].ang = PI; },
         [](const Bullet&) { EXPECT_EQ(player.push_x, -1.5); }, 0, 0},
        {"17/1 wind right", 17, 1, 0, none, [](const Bullet&) { EXPECT_EQ(player.push_x, 1.5); }, 0, 0},
        {"17/2 armed blink", 17, 2, 15, none, [](const Bullet& b) { EXPECT_EQ(b.col, 6); }, 0, 0},
        {"17/2 slows after 200", 17, 2, 201, none,
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 0.93); EXPECT_EQ(b.col, 4); }, 0, 0},
        {"17/2 gone after L + 19", 17, 2, static_cast<int>(L) + 20, none, expect_cleared, 0, 0},
        {"17/3 blinks", 17, 3, 3, none, [](const Bullet& b) { EXPECT_EQ(b.col, 1); }, 0, 0},
        {"17/4 fans out at 120", 17, 4, 120, [](Bullet& b) { b.col = 2; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, 2 * 0.31415926535897876); }, 0, 0},
        {"17/5 backs off", 17, 5, 0, [](Bullet& b) { b.spd = 0; }, [](const Bullet& b) { EXPECT_EQ(b.spd, -0.02); }, 0, 0},
        {"17/6 circles", 17, 6, 50, [](Bullet& b) { b.x = 400; b.y = 276; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, std::atan2(-100.0, 0.0) + HALF_PI); }, 0, 0},
        {"24/2 story turns", 24, 2, 30, none,
         [](const Bullet& b) { EXPECT_EQ(b.spd, 6); EXPECT_EQ(b.ang, HALF_PI); }, 0, 0},
        {"24/3 scatters", 24, 3, 60, none, [](const Bullet& b) { EXPECT_EQ(b.spd, 4); }, 1, 0},
        {"24/4 fires sideways", 24, 4, 10, [](Bullet& b) { b.col = 2; },
         [](const Bullet&) {
             // 7 x 10 mod 13 = 5 < 7: the + side.
             EXPECT_EQ(spawned().kind, 2); EXPECT_EQ(spawned().ang, 0 + 1 * PI * 0.5); EXPECT_EQ(spawned().behaviour, 104);
             // The parent's colour was set to 2 beforehand, so finding 2 here shows that the child
             // takes its colour from the parent.
             EXPECT_EQ(spawned().col, 2); EXPECT_EQ(spawned().additive, 1); EXPECT_EQ(se_request[91], 1);
         }, 0, 1},
        {"24/5 fires ahead", 24, 5, 5, none,
         [](const Bullet&) { EXPECT_EQ(spawned().behaviour, 105); EXPECT_EQ(spawned().spd, 10); }, 0, 1},
        {"24/104 slows", 24, 104, 0, [](Bullet& b) { b.spd = 5; }, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 4.9); }, 0, 0},
        {"24/105 slows", 24, 105, 0, [](Bullet& b) { b.spd = 8; }, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 7.8); }, 0, 0},
        {"24/208 spins", 24, 208, 10, none, [](const Bullet& b) { EXPECT_EQ(b.ang, THIRD_PI); }, 0, 0},
        {"25/1 brakes", 25, 1, 10, [](Bullet& b) { b.spd = 3; }, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 2.9); }, 0, 0},
        {"25/1 speeds up later", 25, 1, 40, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 1.8); }, 0, 0},
        {"26/1 turns loose at 80", 26, 1, 80, none, [](const Bullet& b) { EXPECT_EQ(b.spd, 2); }, 1, 0},
        {"26/4 speeds up", 26, 4, 0, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 1.02); }, 0, 0},
        {"26/5 at 60", 26, 5, 60, [](Bullet& b) { b.col = 3; b.pierce = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 0); EXPECT_DOUBLE_EQ(b.spd, 1.6); }, 0, 0},
        {"26/51 at 60", 26, 51, 60, [](Bullet& b) { b.col = 3; b.pierce = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 1); EXPECT_DOUBLE_EQ(b.spd, 1.6); }, 0, 0},
        {"27/1 wind by its own heading", 27, 1, 0, [](Bullet& b) { b.ang = PI; },
         [](const Bullet&) { EXPECT_EQ(player.push_x, -1.5); }, 0, 0},
        {"27/2 slows after 200", 27, 2, 250, none,
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 0.95); EXPECT_EQ(b.col, 4); }, 0, 0},
        {"27/3 blinks", 27, 3, 12, none, [](const Bullet& b) { EXPECT_EQ(b.col, 5); }, 0, 0},
        {"28/2 cycles", 28, 2, 20, none, [](const Bullet& b) { EXPECT_EQ(b.col, 5); }, 0, 0},
        {"29/2 sows", 29, 2, 8, none,
         [](const Bullet& b) {
             EXPECT_DOUBLE_EQ(b.ang, -0.005); EXPECT_EQ(spawned().kind, 21); EXPECT_EQ(spawned().additive, 1);
             EXPECT_EQ(spawned().spd, 1.5);
         }, 3, 1},
        {"29/4 bounces", 29, 4, 0, [](Bullet& b) { b.y = -5; b.ang = 1; }, [](const Bullet& b) { EXPECT_EQ(b.ang, -1); }, 0, 0},
        {"29/2004 plain once stunned", 29, 2004, 0, [](Bullet&) { boss.act = -2; },
         [](const Bullet& b) { EXPECT_EQ(b.behaviour, 0); }, 0, 0},
        {"29/5 drops down", 29, 5, 15, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, HALF_PI); }, 0, 1},
        {"29/105 drops up", 29, 105, 15, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, -HALF_PI); }, 0, 1},
        {"29/7 odd slot turns back", 29, 7, 15, none,
         [](const Bullet& b) {
             // The heading starts at 0 and the odd slot makes the step negative. The 29/2007 row
             // shows the same -0.002 on its child.
             EXPECT_EQ(b.ang, -0.002); EXPECT_EQ(spawned().behaviour, 107); EXPECT_EQ(spawned().turned, 1);
             EXPECT_EQ(spawned().additive, 1);
         }, 0, 1},
        {"29/9 snaps forward", 29, 9, 0, [](Bullet& b) { b.spd = -0.05; },
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 10.2); }, 0, 0},
        {"29/20 weakens at 100", 29, 20, 100, none,
         [](const Bullet& b) { EXPECT_EQ(b.power, 1); EXPECT_DOUBLE_EQ(b.ang, 0.01); EXPECT_EQ(b.col, 4); }, 0, 0},
        {"29/21 blinks", 29, 21, 5, none, [](const Bullet& b) { EXPECT_EQ(b.col, 2); }, 0, 0},
        {"29/23 flash arms", 29, 23, 20, none,
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 2); EXPECT_EQ(b.power, 1); EXPECT_EQ(b.col, 6); }, 0, 0},
        {"29/25 rings at 120", 29, 25, 120, none,
         [](const Bullet& b) { EXPECT_EQ(se_request[91], 1); EXPECT_EQ(b.col, 12); }, 0, 0},
        {"29/26 rings at 160", 29, 26, 160, none,
         [](const Bullet& b) { EXPECT_EQ(se_request[91], 1); EXPECT_EQ(b.col, 13); }, 0, 0},
        {"29/107 swells", 29, 107, 10, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 1.03); }, 0, 0},
        {"29/107 gone at 60", 29, 107, 60, none, expect_cleared, 0, 0},
        {"29/121 wind by the barrage", 29, 121, 0, [](Bullet&) { barrage[K].ang = PI; },
         [](const Bullet&) { EXPECT_EQ(player.push_x, -1.5); }, 0, 0},
        {"29/200 fades", 29, 200, 70, none, [](const Bullet& b) { EXPECT_EQ(b.col, 10); }, 0, 0},
        {"29/201 costs a thousandth", 29, 201, 60, [](Bullet&) { boss.atk_rate = 2; },
         [](const Bullet& b) { EXPECT_EQ(b.pierce, 2); EXPECT_EQ(b.power, 1000.0 / 1000 / 2); }, 0, 0},
        {"29/2001 brakes", 29, 2001, 10, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 0.7); }, 0, 0},
        {"29/2001 follows its lead", 29, 2001, 50, [](Bullet& b) {
             // work holds the slot number of the lead, here 2. The lead is set up as an active
             // bullet of behaviour 2101; the follower test further down shows what happens when
             // work names no valid slot.
             b.work = 2; Bullet& p = barrage[K].bullet[2];
             p.active = 1; p.behaviour = 2101; p.spd = 4; p.x = 100; p.y = 100;
         },
         [](const Bullet& b) {
             // The follower moves left at the lead's speed 4, from 200 to 196, although its own
             // speed is 1 before the call and 2 after it.
             EXPECT_EQ(b.x, 200 + std::cos(PI) * 4); EXPECT_EQ(b.spd, 2);
             // The aim is taken after the move. The lead is at x = 100 and the follower at 196,
             // with equal y, so atan2 of 0 and -96 gives pi and the heading becomes pi + pi/2.
             EXPECT_EQ(b.ang, std::atan2(100.0 - (100 + std::sin(PI) * 4), 100 - (200 + std::cos(PI) * 4)) + HALF_PI);
         }, 0, 0},
        {"29/2003 backs off", 29, 2003, 0, [](Bullet& b) { b.spd = 0; }, [](const Bullet& b) { EXPECT_EQ(b.spd, -0.02); }, 0, 0},
        {"29/2005 corner shot", 29, 2005, 30, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, 2.356194490192341); }, 0, 1},
        {"29/2105 corner shot", 29, 2105, 30, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, -2.356194490192341); }, 0, 1},
        {"29/2205 corner shot", 29, 2205, 30, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, 0.785398163397447); }, 0, 1},
        {"29/2305 corner shot", 29, 2305, 30, none, [](const Bullet&) { EXPECT_EQ(spawned().ang, -0.785398163397447); }, 0, 1},
        {"29/2007 pulsing child", 29, 2007, 45, none,
         [](const Bullet&) { EXPECT_EQ(spawned().behaviour, 2107); EXPECT_EQ(spawned().turned, 1); EXPECT_EQ(spawned().ang, -0.002); }, 0, 1},
        {"29/2009 needles", 29, 2009, 10, none,
         [](const Bullet&) {
             EXPECT_EQ(spawned().kind, 6); EXPECT_EQ(spawned().col, 3); EXPECT_EQ(spawned().scale, 1.5);
             EXPECT_EQ(spawned().life, 100); EXPECT_EQ(se_request[91], 1);
         }, 0, 1},
        {"29/2010 fade stops at 1", 29, 2010, 10, [](Bullet& b) { b.fade = 2; }, [](const Bullet& b) { EXPECT_EQ(b.fade, 1); }, 0, 0},
        {"29/2101 leads left", 29, 2101, 40, none, [](const Bullet& b) { EXPECT_EQ(b.ang, PI); EXPECT_EQ(b.spd, 2); }, 0, 0},
        {"29/2104 speeds up", 29, 2104, 0, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 1.05); }, 0, 0},
        {"29/2107 pulses", 29, 2107, 40, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 0.95); }, 0, 0},
        {"29/2201 slows to 2", 29, 2201, 0, [](Bullet& b) { b.spd = 3; }, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 2.95); }, 0, 0},
        {"30 beam of kind 27", 30, 0, 1, [](Bullet& b) { b.kind = 27; b.life = 200; },
         [](const Bullet& b) {
             // Behaviour is 0 in this row, so the beam is picked by the bullet's kind. The heading
             // starts at 0 and must be forced to straight up.
             EXPECT_EQ(b.ang, -HALF_PI); EXPECT_EQ(b.pierce, 2); EXPECT_EQ(b.turned, 1); EXPECT_EQ(b.col, 0);
             EXPECT_EQ(b.fade, 250);
         }, 0, 0},
        {"30 beam colour and end", 30, 0, 200, [](Bullet& b) { b.kind = 28; b.life = 200; }, expect_cleared, 0, 0},
        {"30/2 swerving seeder", 30, 2, 21, none,
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 1.03); EXPECT_EQ(spawned().behaviour, 102); EXPECT_EQ(spawned().turned, 1); }, 0, 1, 1},
        {"30/3 flash", 30, 3, 6, none,
         [](const Bullet& b) { EXPECT_EQ(b.kind, 23); EXPECT_EQ(b.range, 24); EXPECT_EQ(b.col, 2); EXPECT_EQ(b.power, 3); }, 0, 0},
        {"30/4 brakes by chance", 30, 4, 70, none, [](const Bullet& b) { EXPECT_LE(b.spd, 1); }, 1, 0},
        {"30/7 weaves", 30, 7, 10, none, [](const Bullet& b) { EXPECT_EQ(b.ang, 0.04); }, 0, 0},
        {"30/8 fuse", 30, 8, 30, [](Bullet& b) { b.work = 30; },
         [](const Bullet& b) { EXPECT_EQ(b.kind, 23); EXPECT_EQ(b.spd, 0); EXPECT_EQ(b.power, 1); }, 0, 0},
        {"30/10 keeps going", 30, 10, 120, [](Bullet& b) { b.work = 1; }, [](const Bullet& b) { EXPECT_EQ(b.spd, 1); }, 0, 0},
        {"30/10 ends", 30, 10, 120, none, expect_cleared, 0, 0},
        {"30/10 pulses", 30, 10, 10, none,
         [](const Bullet& b) { EXPECT_EQ(b.scale, 2 * std::cos(10 * 0.039269908169872345)); }, 0, 0},
        {"30/12 turns to ang2", 30, 12, 100, [](Bullet& b) { b.ang2 = 2; }, [](const Bullet& b) { EXPECT_EQ(b.ang, 2); }, 0, 0},
        {"30/13 fires", 30, 13, 5, none, [](const Bullet&) { EXPECT_EQ(spawned().behaviour, 113); }, 0, 1},
        {"30/15 bounces off the side", 30, 15, 0, [](Bullet& b) { b.x = 700; b.ang = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, PI - 1); }, 0, 0},
        {"30/16 grows", 30, 16, 0, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 1.03); }, 0, 0},
        {"30/18 slows to ang2", 30, 18, 41, [](Bullet& b) { b.spd = 3; b.ang2 = 1; },
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 2.9); }, 0, 0},
        {"30/19 brakes", 30, 19, 21, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 0.9); EXPECT_EQ(b.work, 0); }, 0, 0},
        {"30/20 waves", 30, 20, 10, [](Bullet& b) { b.ang2 = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, 1 + std::sin(10 * 0.041887902047863836) * 0.5235987755982979); }, 0, 0},
        {"30/21 waves by tan", 30, 21, 10, [](Bullet& b) { b.ang2 = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, 1 + std::tan(10 * 0.041887902047863836) * 0.5235987755982979); }, 0, 0},
        {"30/24 settles at 70", 30, 24, 70, [](Bullet& b) { b.work = 4; b.ang2 = 1; },
         [](const Bullet& b) { EXPECT_EQ(b.ang, 1); EXPECT_EQ(b.spd, 3 - 2 * 0.2); }, 0, 0},
        {"30/25 drifts", 30, 25, 0, none, [](const Bullet& b) { EXPECT_EQ(b.ang, 0.005); }, 0, 0},
        {"30/102 swells then shrinks", 30, 102, 40, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 0.9); }, 0, 0},
        {"30/107 speeds by work", 30, 107, 21, [](Bullet& b) { b.work = 2; },
         [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.spd, 1.01); }, 0, 0},
        {"30/113 slows", 30, 113, 0, [](Bullet& b) { b.spd = 8; }, [](const Bullet& b) { EXPECT_EQ(b.spd, 7.5); }, 0, 0},
        {"30/116 grows", 30, 116, 0, none, [](const Bullet& b) { EXPECT_DOUBLE_EQ(b.scale, 1.02); }, 0, 0},
        {"30/999 flash keeps power", 30, 999, 6, none,
         [](const Bullet& b) { EXPECT_EQ(b.kind, 23); EXPECT_EQ(b.col, 2); EXPECT_EQ(b.power, 10); }, 0, 0},
        {"kind 1 has no specials", 1, 3, 10, none, [](const Bullet& b) { EXPECT_EQ(b.ang, 0); EXPECT_EQ(b.spd, 1); }, 0, 0},
    };
}

}  // namespace

// Runs the table through one shared sequence: reset, common defaults, the row's own changes, the
// call, the shared counts, then the row's checks. The checks do not abort, so a failing row leaves
// the later rows running, and the trace gives its name.
TEST_F(BossWorld, EveryListedSpecialActsOnItsFrame) {
    for (const SpecialCase& sc : cases()) {
        SCOPED_TRACE(sc.name);
        // Rows write to the boss, the player, the shake, the sound requests and other slots.
        // Without a reset here those values would leak into the next row.
        reset_boss_world();
        barrage[K].flag = 1;
        boss.kind = sc.boss_kind;
        Bullet& b = subject();
        b.active = 1;
        b.x = 200;
        // Together with x = 200 this puts the bullet 200 left of and 76 above (400, 176), the
        // numbers that the distance and angle rows are worked from.
        b.y = 100;
        // With speed and scale both at 1, a factor or step shows directly in the result, such as
        // 1.002 for a speed-up or 0.999 for a shrink.
        b.spd = 1;
        b.scale = 1;
        b.range = 2;
        b.power = 10;
        b.life = 100;
        b.kind = 3;
        b.behaviour = sc.behaviour;
        b.cnt = sc.c;
        sc.before(b);
        // No row expects -1, so the comparison below fails if the call never stores a result.
        int moved = -1;
        // The slot comes first and the barrage second, the reverse of the order used in
        // barrage[K].bullet[J]. Both are plain integers, so swapping them would compile.
        const int draws = draws_made([&] { moved = barrage_special(J, K); });
        EXPECT_EQ(draws, sc.draws);
        EXPECT_EQ(moved, sc.moved);
        EXPECT_EQ(live_bullets(0), sc.spawns);
        sc.after(b);
    }
}

TEST_F(BossWorld, TrainingModesChangeTheTurnsAndFades) {
    struct ModeCase {
        int mode, kind, behaviour, c, fade;
        double ang, spd;
        int fade_after;
    };
    // Mode 0 is the story, 1 training and 2 hard training. The fade rows test both limits: 2 - 3 =
    // -1 is held at 0, and 250 + 6 = 256 is held at 255.
    const ModeCase rows[] = {
        {2, 24, 2, 30, 0, -HALF_PI, 1, 0},      // hard training turns the other way, keeps its speed
        {1, 24, 2, 30, 0, 0, 1, 0},             // training: nothing
        {1, 24, 102, 30, 0, HALF_PI, 6, 0},     // training turns as the story does
        {2, 24, 102, 30, 0, 0, 1, 0},
        {1, 25, 0, 10, 2, 0, 1, 0},             // training fades down by 3, not below 0
        {2, 25, 0, 50, 250, 0, 1, 255},         // hard training rises by 6 in the second half, up to 255
        {2, 25, 0, 10, 4, 0, 1, 0},
    };
    for (const ModeCase& m : rows) {
        reset_boss_world();
        barrage[K].flag = 1;
        gl.mode = m.mode;
        boss.kind = m.kind;
        // Scale, power, life and position are not set here, so these rows can check just the
        // heading, speed and fade.
        Bullet& b = subject();
        b.active = 1;
        b.spd = 1;
        b.behaviour = m.behaviour;
        b.cnt = m.c;
        b.fade = m.fade;
        barrage_special(J, K);
        EXPECT_EQ(b.ang, m.ang) << m.kind << "/" << m.behaviour << " mode " << m.mode;
        EXPECT_EQ(b.spd, m.spd);
        EXPECT_EQ(b.fade, m.fade_after);
    }
    // Hard training fires kind 24's side bullets every third frame, the story every fifth.
    reset_boss_world();
    gl.mode = 2;
    boss.kind = 24;
    subject() = Bullet{};
    subject().active = 1;
    subject().behaviour = 4;
    // 9 is a multiple of 3 but not of 5, so a child on this frame can come from the hard training
    // interval and not from the story's.
    subject().cnt = 9;
    barrage_special(J, K);
    EXPECT_EQ(live_bullets(0), 1);
}

// Drives barrage_bomb directly and keeps one bullet through the whole sequence, so what an earlier
// frame wrote is still there later. The table rows above start each frame from fresh defaults
// instead.
TEST_F(BossWorld, BombBurstsOnceThenLingersHarmless) {
    boss.kind = 11;
    Bullet& b = subject();
    b.active = 1;
    b.behaviour = 2;
    // The bomb sits exactly on (400, 176). A size taken from the distance would be 2 - 0 = 2
    // there, so the scale of 1 expected at frame 40 tells behaviour 2 apart from the
    // distance-scaled bursts.
    b.x = 400;
    b.y = 176;
    // The loop has to reach 100, because the slot is expected to be empty once it ends.
    for (int c = 0; c <= 100; ++c) {
        b.cnt = c;
        barrage_bomb(J, K);
        if (c == 39) { EXPECT_EQ(b.kind, 23); }
        if (c == 40) {
            EXPECT_EQ(b.power, 20);
            EXPECT_EQ(b.scale, 1);   // behaviour 2 bursts at full size
        }
        if (c == 85) { EXPECT_EQ(b.power, 0); }
    }
    expect_cleared(b);
}

// A split stores the child's kind in the parent's behaviour as kind + 30. The rows stand on both
// sides of each limit: 29 and 60 give nothing, while 30 and 59 give kinds 0 and 29.
TEST_F(BossWorld, SplitLeavesAChildOnlyForAKindOfTheTable) {
    boss.kind = 15;
    struct SplitCase {
        int behaviour;
        int children;
    };
    // 30..59 name kinds 0..29; 60 and above would read past the 30 kinds.
    const SplitCase rows[] = {{29, 0}, {30, 1}, {45, 1}, {59, 1}, {60, 0}, {2000, 0}};
    for (const SplitCase& s : rows) {
        // Clears all barrages between rows, so a child from the previous row is not counted again
        // and the next one lands in slot 0.
        for (Barrage& g : barrage) clear_barrage(g);
        barrage[0].flag = 1;
        Bullet& p = barrage[K].bullet[J];
        p.active = 1;
        p.behaviour = s.behaviour;
        p.x = 123;
        p.ang = 0.5;
        p.spd = 3;
        p.power = 7;
        // A colour of 9 lies beyond the 8 that the child's colour is reduced by, so a plain copy
        // would show up as 9 instead of 1.
        p.col = 9;
        p.additive = 1;
        barrage_split(J, K);
        EXPECT_EQ(live_bullets(0), s.children) << s.behaviour;
        // Without a child, slot 0 is empty and the field checks would fail for no reason.
        if (s.children == 1) {
            const Bullet& c = barrage[0].bullet[0];
            EXPECT_EQ(c.kind, s.behaviour - 30);
            EXPECT_EQ(c.col, 1);   // 9 mod 8
            EXPECT_EQ(c.x, 123);
            EXPECT_EQ(c.spd, 3);
            EXPECT_EQ(c.additive, 1);
            EXPECT_EQ(c.life, 100);
        }
    }
    // Other boss kinds never split.
    boss.kind = 16;
    for (Barrage& g : barrage) clear_barrage(g);
    barrage[K].bullet[J].active = 1;
    // Behaviour 35 would give a child of kind 5 under boss kind 15. Getting none shows that the
    // boss kind decides before the behaviour is looked at.
    barrage[K].bullet[J].behaviour = 35;
    barrage_split(J, K);
    EXPECT_EQ(live_bullets(0), 0);
}

TEST_F(BossWorld, FollowerWithAnUnknownLeadTakesTheOtherwiseBranch) {
    // A slot index outside the barrage left in work by an earlier bullet.
    boss.kind = 29;
    for (int work : {-1, 1500, 99999}) {
        Bullet& b = subject();
        // Wipes the heading and speed left by the previous value of work, so pi and 2 must be
        // produced again on each pass.
        b = Bullet{};
        b.active = 1;
        b.behaviour = 2001;
        b.cnt = 50;
        b.x = 200;
        b.work = work;
        barrage_special(J, K);
        EXPECT_EQ(b.ang, PI) << work;
        EXPECT_EQ(b.spd, 2);
        // x stays at 200. With a valid lead the same frame would have moved the bullet, as the
        // table row for 2001 shows.
        EXPECT_EQ(b.x, 200);
    }
}

TEST_F(BossWorld, FacingTestsWithWorkedAngles) {
    struct FaceCase {
        double boss_ang, px, py;
        // The angle between the boss's side and the direction to the player, in radians. For the
        // last row the player is 100 left and 100 up, so the cosine is 100 / sqrt(20000), about
        // 0.707, and the angle is pi/4.
        double off;
        // A quarter turn exactly does not count as facing: the player straight above has an offset
        // of pi/2 and expects 0.
        int faces;
    };
    // q = boss.ang + pi/2: 3pi/2 is the left side, pi/2 the right side; the
    // boundary values pi and 2pi count as left.
    const FaceCase rows[] = {
        {PI, 300, 176, 0, 1},                       // facing left, player straight left
        {PI, 500, 176, std::acos(-1.0), 0},         // player behind (acos's own pi)
        {0, 500, 176, 0, 1},                        // facing right
        {0, 400, 76, std::acos(0.0), 0},            // straight up: a quarter turn off
        {HALF_PI, 300, 176, 0, 1},                  // q = pi: the left side
        {PI, 300, 76, std::acos(-1 * -100 / std::sqrt(20000.0)), 1},   // 45 degrees up-left
    };
    for (const FaceCase& f : rows) {
        boss.ang = f.boss_ang;
        player.x = f.px;
        player.y = f.py;
        EXPECT_DOUBLE_EQ(boss_off_front_player(), f.off) << f.boss_ang << " " << f.px << "," << f.py;
        EXPECT_EQ(boss_faces_player(), f.faces);
    }
    // The time stop hides the player from the facing rule.
    boss.ang = PI;
    player.x = 300;
    player.y = 176;
    // The boss and player stand as in the first row, which expects 1, so the freeze is the one
    // thing that turns the answer to 0.
    player.freeze = 1;
    EXPECT_EQ(boss_faces_player(), 0);
    player.freeze = 0;
    // Companion 0 is measured the same way.
    companion[0].x = 500;
    // The boss still faces left from the lines above, so a companion to the right is directly
    // behind it and the offset is pi.
    companion[0].y = 176;
    EXPECT_EQ(boss_off_front_companion(), std::acos(-1.0));

    // Points: strictly within a quarter turn of the side, never while stunned.
    EXPECT_EQ(boss_faces_point(300, 176), 1);
    EXPECT_EQ(boss_faces_point(500, 176), 0);
    // Ten units decide the result here. (410, 76) is slightly behind the left-facing boss, while
    // (390, 76) is about 84 degrees off its side and still counts.
    EXPECT_EQ(boss_faces_point(410, 76), 0);
    EXPECT_EQ(boss_faces_point(390, 76), 1);
    boss.ang = 0;
    EXPECT_EQ(boss_faces_point(500, 170), 1);
    // The point is the one just accepted, so the stun alone changes the answer.
    boss.act = -2;
    EXPECT_EQ(boss_faces_point(500, 170), 0);
}

TEST_F(BossWorld, ReflectedDamageAndTheScriptedKnockDown) {
    // In story mode 2000 points of damage cost the player one, so 4000 takes 1000 down to 998.
    boss_reflect_damage(4000);
    EXPECT_EQ(player.hp, 1000 - 4000.0 / 2000);
    gl.mode = 1;
    player.hp = 1000;
    // Training is milder: 3000 costs one point here, where the story's rate would take 1.5.
    boss_reflect_damage(3000);
    EXPECT_EQ(player.hp, 999);

    // Story stage 14 in phase 2: a hundredth, and the knock-down at half HP.
    gl.mode = 0;
    gl.stage = 14;
    boss.phase2 = 1;
    boss.act = 11;
    player.hp = 600;
    // Set to 0 first so that the 1 found later must come from the knock-down.
    barrage[0].end = 0;
    // A hundredth of 20000 is 200, which takes the player from 600 to 400 and across the half-HP
    // mark in a single hit.
    boss_reflect_damage(20000);
    EXPECT_EQ(player.hp, 400);
    EXPECT_EQ(player.anim, 7);
    EXPECT_EQ(player.knock_flag, 1);
    EXPECT_EQ(player.invincible, 300);
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(boss.cnt, 1);
    EXPECT_EQ(barrage[0].end, 1);
    // Knocked down, the player cannot fall: 0 or less becomes 1, and no second knock-down.
    boss_reflect_damage(100000);
    EXPECT_EQ(player.hp, 1);
    // The knock-down moved the section from 0 to 1, so a value still at 1 is the sign that it did
    // not run again.
    EXPECT_EQ(gl.section, 1);
}

TEST_F(BossWorld, KiichiFramesByStateAndFacing) {
    struct FrameCase {
        int active, state, act, pose_before;
        double ang, spd;
        int cnt;
        // The frame combines an animation step with an offset for the facing class. Standing at
        // count 13 gives step 2, shown as 2 in class 0 and as 2 + 12 = 14 in class 2.
        int pose, frame;
    };
    const FrameCase rows[] = {
        {0, 3, 0, 0, PI, 0, 7, 5, 1},           // defeated, facing left, second step
        {0, 3, 0, 0, 0, 0, 12, 5, 5},           // defeated, facing right, last step
        {1, 2, -2, 0, 0, 0, 3, 5, 3},           // stunned, facing class 1
        {1, 2, -2, 0, PI, 0, 3, 5, 0},          // stunned, facing class 0
        {1, 2, 1, 3, PI, 0, 3, 3, 99},          // a cast pose stays
        {1, 2, 1, 0, HALF_PI, 0, 13, 0, 2},     // standing, q = pi: facing class 0
        {1, 2, 1, 0, 4.4, 0, 13, 0, 2 + 12},    // standing, q = 5.97: facing class 2
        {1, 2, 1, 0, 0, 2, 5, 1, 1 + 8},        // walking right-down (q = pi/2: class 1)
    };
    // There is no reset between these rows. That works because all the boss fields listed in a row
    // are written again on each pass, along with pose and frame.
    for (const FrameCase& f : rows) {
        boss.active = f.active;
        boss.state = f.state;
        boss.act = f.act;
        boss.pose = f.pose_before;
        // 99 marks a frame that was not touched. The cast pose row expects it back unchanged, and
        // the other rows must overwrite it.
        boss.frame = 99;
        boss.ang = f.ang;
        boss.spd = f.spd;
        boss.cnt = f.cnt;
        kiichi_frame();
        EXPECT_EQ(boss.pose, f.pose) << f.act << " " << f.ang;
        EXPECT_EQ(boss.frame, f.frame) << f.act << " " << f.ang;
    }
}
