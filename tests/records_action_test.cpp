// Action-frame records: start values, whole-slot zeroing and the story rules
// that keep a boss at 1 HP.
#include "action/records.h"

#include "action/boss_hp_hold.h"
#include "boss/records.h"
#include "shell/gl.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

// These run first: they read the values the program starts with.
TEST(RecordsAction, StartValuesBeforeAnyScene) {
    EXPECT_EQ(notice.colour, 2);      // red before the first notice
    EXPECT_EQ(notice.timer, 0);
    EXPECT_EQ(cursor_clock, 1);
    EXPECT_EQ(replay_folder, -1);     // the replay scene opens on its menu
    EXPECT_EQ(replay_cursor, 1);
    EXPECT_EQ(ranking_cursor, 1);
}

// Every clear helper wipes the whole slot, padding included, because code
// scans inactive slots and compares records byte for byte.
TEST(RecordsAction, ClearZeroesWholeSlot) {
    EXPECT_TRUE(clears_whole(effect[7], [&] { clear_effect(effect[7]); }));
    EXPECT_EQ(effect[7].target, nullptr);
    EXPECT_EQ(effect[7].follow_x, nullptr);

    EXPECT_TRUE(clears_whole(emitter[29], [&] { clear_emitter(emitter[29]); }));

    EXPECT_TRUE(clears_whole(item[149], [&] { clear_item(item[149]); }));

    EXPECT_TRUE(clears_whole(pickup[0], [&] { clear_pickup(pickup[0]); }));

    EXPECT_TRUE(clears_whole(shake, [&] { clear_shake(); }));

    EXPECT_TRUE(clears_whole(flash, [&] { clear_flash(); }));
}

namespace {

// One frame of the real rule over a boss whose HP ran out: held means it is
// back at 1 HP, else it stays at or below 0 for the boss framework's defeat test.
bool held(int kind, int mode, int stage, int route, int form, int ending, double x, double y) {
    const GameState saved_gl = gl;
    const Boss saved_boss = boss;
    gl.mode = mode;
    gl.stage = stage;
    gl.route = route;
    gl.ending = ending;
    clear_boss();
    boss.kind = kind;
    boss.form = form;
    boss.x = x;
    boss.y = y;
    boss.hp = -20;
    boss_hp_hold();
    const bool kept = boss.hp == 1;
    EXPECT_TRUE(kept || boss.hp == -20);
    // A boss with HP left is never touched.
    boss.hp = 0.5;
    boss_hp_hold();
    EXPECT_EQ(boss.hp, 0.5);
    gl = saved_gl;
    boss = saved_boss;
    return kept;
}

struct HoldCase {
    int kind, mode, stage, route, form, ending;
    double x, y;
    bool expect;
};

}  // namespace

TEST(RecordsAction, BossHpHoldRules) {
    const HoldCase cases[] = {
        {9, 0, 5, 1, 3, 0, 320, 176, false},   // third form on route 1 can fall
        {9, 0, 5, 2, 3, 0, 320, 176, true},    // on route 2 it cannot
        {9, 0, 5, 0, 1, 0, 320, 176, true},
        {9, 0, 15, 5, 1, 0, 320, 176, true},
        {9, 0, 14, 5, 1, 0, 320, 176, false},
        {8, 0, 17, 5, 2, 0, 320, 176, true},
        {8, 0, 17, 5, 3, 0, 320, 176, false},
        {11, 0, 10, 1, 1, 0, 320, 176, true},
        {11, 0, 10, 1, 2, 0, 320, 176, false},
        {11, 1, 9, 4, 3, 0, 320, 176, true},   // the one rule outside story mode
        {11, 2, 11, 4, 1, 0, 320, 176, false},
        {8, 1, 17, 5, 1, 0, 320, 176, false},  // training: only kind 11 holds
        {29, 1, 13, 0, 1, 0, 320, 176, false},
        {17, 0, 15, 4, 1, 0, 320, 176, true},
        {24, 0, 14, 3, 1, 0, 320, 176, true},
        {29, 0, 16, 0, 3, 0, 320, 176, true},
        {29, 0, 19, 0, 2, 0, 320, 176, true},
        {29, 0, 19, 0, 3, 0, 320, 176, false},
        {30, 0, 21, 0, 3, 0, 320, 176, true},
        {30, 0, 21, 0, 4, 0, 40, 176, true},    // last form outside the centre
        {30, 0, 21, 0, 4, 0, 320, 176, false},  // inside it the boss can fall
        {30, 0, 21, 0, 4, 0, 590, 302, false},  // the centre's edges count as inside
        {30, 0, 21, 0, 4, 0, 320, 303, true},   // below the centre
        {30, 0, 20, 0, 4, 0, 320, 176, true},   // stage 20 with ending 0 always holds
        {30, 0, 20, 0, 4, 1, 320, 176, false},
        {12, 0, 10, 0, 1, 0, 320, 176, false},  // kinds not listed never hold
    };
    for (const HoldCase& c : cases) {
        EXPECT_EQ(held(c.kind, c.mode, c.stage, c.route, c.form, c.ending, c.x, c.y), c.expect)
            << "kind " << c.kind << " mode " << c.mode << " stage " << c.stage << " route "
            << c.route << " form " << c.form << " ending " << c.ending << " at " << c.x << ","
            << c.y;
    }
}
