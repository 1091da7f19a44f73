// Action-frame records: start values, whole-slot zeroing and the story rules
// that keep a boss at 1 HP.
#include "action/records.h"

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

// Reads the hold table the way the frame rule does: every condition of a row
// must hold, a zero mask meaning any value.
bool held(int kind, int mode, int stage, int route, int form, int ending, double x, double y) {
    const bool outside = x < 50 || x > 590 || y < 50 || y > 302;
    for (const BossHpHold& r : boss_hp_hold_table) {
        if (r.kind != kind) continue;
        if (r.story_only && mode != 0) continue;
        if (r.stage_mask && !(r.stage_mask & (1u << stage))) continue;
        if (r.route_mask && !(r.route_mask & (1u << route))) continue;
        if (r.form_mask && !(r.form_mask & (1u << form))) continue;
        if (r.ending_zero && ending != 0) continue;
        if (r.outside_centre && !outside) continue;
        return true;
    }
    return false;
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
