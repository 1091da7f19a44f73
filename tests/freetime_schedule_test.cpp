// The free-time schedule over progress fixtures: offers, prices, closings,
// presents-only, waits, TIME pairs and when the rules draw a random number.
#include "menu/ft_schedule.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "shell/progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Gives the schedule a quiet baseline on which a test changes just what its case needs. Tests that
// run several cases call SetUp themselves, because gtest calls it once per test.
class Schedule : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&progress, 0, sizeof progress);
        // The offer tables must be cleared as well as the progress, since a row whose columns are
        // all seen keeps the offer it had and would show the previous case's.
        std::memset(ft_episode_row, 0, sizeof ft_episode_row);
        std::memset(ft_episode_col, 0, sizeof ft_episode_col);
        std::memset(ft_episode_cost, 0, sizeof ft_episode_cost);
        std::memset(ft_closed, 0, sizeof ft_closed);
        progress.mission_clear[4][0] = 1;   // Ai's room is open from stage 4 on
        progress.mission_clear[5][0] = 1;
        // With a temporary weapon in stock for everyone, its episode is not offered; cases that
        // want it set the stock back to 0.
        progress.temp_stock[1] = progress.temp_stock[2] = progress.temp_stock[3] = 1;
        progress.temp_stock[4] = progress.temp_stock[5] = 1;
        // The rare row-18 cleaner is seen, so no draw decides an offer.
        for (int c = 1; c <= 5; ++c) progress.episode[c][18][0] = 1;
        seed_random(4357);
    }
    // Marks a run of columns as seen, both ends included, so seen(1, 1, 0, 2) leaves column 3 as
    // the first unseen one.
    static void seen(int c, int r, int from, int to) {
        for (int k = from; k <= to; ++k) progress.episode[c][r][k] = 1;
    }
};

// The expected result for one character. open is 0 for shut, 1 for open and 2 for presents only;
// gain is the one stored for answer 0.
struct Offer {
    int open, row, col, cost, gain;
};

// Compares the whole offer under the case's name. EXPECT is used throughout, so one wrong field
// does not hide the others.
void expect_offer(int c, Offer o, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(progress.ft_open[c], o.open);
    EXPECT_EQ(ft_episode_row[c], o.row);
    EXPECT_EQ(ft_episode_col[c], o.col);
    EXPECT_EQ(ft_episode_cost[c], o.cost);
    EXPECT_EQ(ft_episode_gain[c][0], o.gain);
}

// Each case builds a save, runs the schedule once and looks at one character. The seen marks steer
// the choice: they finish the episodes that would be offered earlier, so the search falls through
// to the row under test.
TEST_F(Schedule, OffersByCharacterAndProgress) {
    struct Case {
        const char* name;
        int c;
        std::function<void()> save;
        Offer offer;
    };
    const Case cases[] = {
        {"first visit pays its gain", 1, [] {}, {1, 0, 0, 0, 10}},
        {"bisq row 1 at the first unseen column", 1, [] {
             progress.ft_count[1] = 10;
             seen(1, 1, 0, 2);
         }, {1, 1, 3, 8, 0}},
        // Rows 2 and 3 need exactly 20 and 30: at 25 the temporary weapon comes next.
        {"bisq at 25 skips rows 2 and 3", 1, [] {
             progress.ft_count[1] = 25;
             progress.temp_stock[1] = 0;
         }, {1, 0, 2, 20, 0}},
        {"bisq row 2 column 3 without its pair is shut", 1, [] {
             // The episode is still chosen and priced at 21 although it cannot be visited, so row,
             // column and cost have to be right for a shut offer too.
             progress.ft_count[1] = 20;
             seen(1, 2, 0, 2);
         }, {0, 2, 3, 21, 0}},
        {"bisq route-4 row 4 opens with its mission", 1, [] {
             progress.ft_count[1] = 40;
             progress.mission_route = 4;
             progress.mission_clear[7][4] = 1;
         }, {1, 4, 0, 40, 0}},
        {"bisq row 4 off route 4 is shut", 1, [] {
             // Same save as the case above without the route, and the same row and cost; only open
             // changes from 1 to 0.
             progress.ft_count[1] = 40;
             progress.mission_clear[7][4] = 1;
         }, {0, 4, 0, 40, 0}},
        {"cyan row 3 column 5 needs route 3", 2, [] {
             progress.ft_count[2] = 30;
             seen(2, 3, 0, 4);
             progress.mission_route = 3;
             progress.mission_clear[8][3] = 1;
         }, {1, 3, 5, 60, 0}},
        {"riel waits while a wait runs", 3, [] {
             progress.ft_count[3] = 20;
             progress.ft_flag[3] = 1;
         }, {1, 0, 1, 5, 0}},
        {"riel row 2 column 4 before stage 4 is presents only", 3, [] {
             progress.ft_count[3] = 20;
             seen(3, 0, 3, 3);
             seen(3, 1, 0, 6);
             seen(3, 2, 0, 3);
             // Undoes the baseline's stage 4 clear. It has to come in the save step, as SetUp
             // would set it again.
             progress.mission_clear[4][0] = 0;
         }, {2, 2, 4, 23, 0}},
        {"riel past every row asks for affinity", 3, [] {
             progress.ft_count[3] = 40;
             seen(3, 0, 3, 5);
             seen(3, 1, 0, 6);
             seen(3, 2, 0, 9);
             seen(3, 3, 0, 9);
             seen(3, 4, 0, 3);
             seen(3, 5, 0, 2);
             // Affinity one below the bond leaves room to grow, and episode 0.18 is offered once
             // the listed rows are used up.
             progress.bond[3] = 60;
             progress.affinity[3] = 59;
         }, {1, 0, 18, 100, 0}},
        {"sepia once every count reached 20", 4, [] {
             for (int c = 1; c <= 5; ++c) progress.ft_count[c] = 20;
         }, {1, 0, 10, 15, 0}},
        {"sepia's temporary weapon after its first", 4, [] {
             progress.ft_count[4] = 40;
             progress.temp_stock[4] = 0;
             seen(4, 0, 2, 2);
         }, {1, 0, 3, 20, 0}},
        {"sepia's encoder episode needs both gifts", 4, [] {
             progress.ft_count[4] = 5;
             progress.unlock_flags[0] = progress.unlock_flags[1] = 1;
         }, {1, 0, 7, 40, 0}},
        // Ai offers row 2 from 20 on, not only at exactly 20.
        {"ai row 2 at 25", 5, [] {
             progress.ft_count[5] = 25;
             seen(5, 0, 4, 4);
             seen(5, 1, 8, 8);
             seen(5, 2, 0, 0);
         }, {1, 2, 1, 17, 0}},
        {"ai row 4 off route 3 is presents only", 5, [] {
             progress.ft_count[5] = 40;
             seen(5, 0, 4, 6);
             seen(5, 1, 8, 8);
             seen(5, 2, 4, 4);
             seen(5, 3, 9, 9);
         }, {2, 4, 0, 40, 0}},
    };
    for (const Case& k : cases) {
        // Must come before save(): it wipes the progress that the case is about to fill.
        SetUp();
        k.save();
        free_time_schedule();
        expect_offer(k.c, k.offer, k.name);
    }
}

// Checks both sides of the stage limits, 15 against 16 for Riel and 8 against 9 for Ai on route 5.
// With all counts at 0 an open character has the first-visit offer, so ft_open is 1 exactly when
// ft_closed is 0.
TEST_F(Schedule, ClosedCharactersGetTheTimeNotice) {
    struct Case {
        const char* name;
        int c, stage, route;
        bool closed;
    };
    const Case cases[] = {
        {"riel at stage 15", 3, 15, 0, false}, {"riel at stage 16", 3, 16, 0, true},
        {"sepia at stage 16", 4, 16, 0, true}, {"cyan on route 1", 2, 3, 1, true},
        {"cyan on route 3", 2, 3, 3, false},   {"ai on route 5 at stage 9", 5, 9, 5, true},
        {"ai on route 5 at stage 8", 5, 8, 5, false}, {"bisq at stage 16", 1, 16, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        progress.mission_stage = k.stage;
        progress.mission_route = k.route;
        free_time_schedule();
        EXPECT_EQ(ft_closed[k.c], k.closed ? 1 : 0);
        EXPECT_EQ(progress.ft_open[k.c], k.closed ? 0 : 1);
    }
    // Ai stays closed until stage 4 of the common route is cleared.
    SetUp();
    // The baseline clears this stage, so it has to be taken back to see Ai closed.
    progress.mission_clear[4][0] = 0;
    free_time_schedule();
    EXPECT_EQ(ft_closed[5], 1);
}

// The first run offers 2.2 at 19. Once columns 0 to 4 are all seen the row has nothing new, and
// the second run leaves column and cost as they were. There must be no SetUp between the runs, or
// there would be no previous offer to keep.
TEST_F(Schedule, EverySeenColumnKeepsThePreviousOffer) {
    progress.ft_count[1] = 20;
    seen(1, 2, 0, 1);
    free_time_schedule();
    EXPECT_EQ(ft_episode_col[1], 2);
    EXPECT_EQ(ft_episode_cost[1], 19);
    seen(1, 2, 2, 4);
    seen(1, 0, 4, 4);   // the row's last episode has led on
    free_time_schedule();
    EXPECT_EQ(ft_episode_row[1], 2);
    EXPECT_EQ(ft_episode_col[1], 2);
    EXPECT_EQ(ft_episode_cost[1], 19);
}

// The second index of ft_episode_wait is the answer, so a wait belongs to one reply. Column 4
// makes answer 1 wait, column 6 makes answer 2 wait, and the first must be gone when the second is
// set. These are question episodes, which also carry the special mark.
TEST_F(Schedule, WaitsAndSpecialMarks) {
    progress.ft_count[3] = 10;
    seen(3, 1, 0, 3);
    free_time_schedule();
    EXPECT_EQ(ft_episode_col[3], 4);
    EXPECT_EQ(ft_episode_wait[3][1], 1);
    EXPECT_EQ(ft_episode_special[3], 1);
    // A new evaluation starts from cleared waits.
    seen(3, 1, 4, 5);
    free_time_schedule();
    EXPECT_EQ(ft_episode_col[3], 6);
    EXPECT_EQ(ft_episode_wait[3][1], 0);
    EXPECT_EQ(ft_episode_wait[3][2], 1);

    SetUp();
    progress.ft_count[5] = 30;
    seen(5, 0, 4, 5);
    seen(5, 1, 8, 8);
    seen(5, 2, 4, 4);
    seen(5, 3, 0, 2);
    free_time_schedule();
    EXPECT_EQ(ft_episode_col[5], 3);
    EXPECT_EQ(ft_episode_wait[5][0], 2);
    EXPECT_EQ(ft_episode_special[5], 1);
}

// ft_episode_time holds a stage and a route for the offer. The pair need not equal the cleared
// mission: clearing 8 on route 4 gives 9 and 4 for Bisq, while Ai's 13 on route 5 gives 13 and 5.
// A first visit stays at 0 and 0 even with a route set.
TEST_F(Schedule, TimePairs) {
    struct Case {
        const char* name;
        std::function<void()> save;
        int c, stage, route;
    };
    const Case cases[] = {
        {"first visit", [] { progress.mission_route = 3; }, 1, 0, 0},
        {"bisq row 4 column 4", [] {
             progress.ft_count[1] = 40;
             progress.mission_route = 4;
             seen(1, 4, 0, 3);
             progress.mission_clear[8][4] = 1;
         }, 1, 9, 4},
        {"bisq's late first-row episode takes the mission route", [] {
             progress.ft_count[1] = 40;
             progress.mission_route = 4;
             seen(1, 4, 5, 5);
             seen(1, 5, 2, 2);
         }, 1, 0, 4},
        {"ai's vuva episode", [] {
             progress.ft_count[5] = 10;
             progress.vuzuriv_open = 1;
             progress.mission_clear[13][5] = 1;
         }, 5, 13, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        k.save();
        free_time_schedule();
        EXPECT_EQ(ft_episode_time[k.c][0], k.stage);
        EXPECT_EQ(ft_episode_time[k.c][1], k.route);
    }
}

// Bisq, Riel and Ai draw once each when they reach their draw step, and never
// otherwise: the draws are part of what a later run sees.
TEST_F(Schedule, DrawsOnlyAtTheDrawStep) {
    // Counts the raw numbers the schedule consumes. It takes the next number after a run from seed
    // 99, then replays the seed with 0 to 3 numbers skipped until the same one comes up. After two
    // draws the third number of the sequence matches, so n is 2; -1 means that none of the four
    // matched.
    auto draws = [] {
        seed_random(99);
        free_time_schedule();
        const uint32_t next = random_raw();
        for (int n = 0; n <= 3; ++n) {
            seed_random(99);
            for (int i = 0; i < n; ++i) random_raw();
            if (random_raw() == next) return n;
        }
        return -1;
    };
    EXPECT_EQ(draws(), 0);   // every first visit is decided before the draw
    // Bisq at 25 has no row; Riel's row 1 comes before its draw; Ai past row 1 draws.
    for (int c = 1; c <= 5; ++c) progress.ft_count[c] = 20;
    progress.ft_count[1] = 25;
    seen(5, 0, 4, 4);
    seen(5, 1, 8, 8);
    // Both draws are taken although SetUp marked the cleaner as seen. Skipping a draw whose result
    // is not needed would change this count and shift the later random numbers.
    EXPECT_EQ(draws(), 2);
}

// The rare episode: a draw of 0..4 offers the cleaner for the progress count.
TEST_F(Schedule, RareDrawOffersTheCleaner) {
    // Searches for a seed whose first draw is in the offering range, so the test does not depend
    // on one known seed.
    int seed = 1;
    for (;; ++seed) {
        seed_random(seed);
        if (random_int(100) <= 4) break;
    }
    progress.episode[1][18][0] = 0;
    progress.ft_count[1] = 25;
    // The search used up the number, so the seed is set again. The other characters are at their
    // first visit and do not draw, which leaves the first number to Bisq.
    seed_random(seed);
    free_time_schedule();
    EXPECT_EQ(ft_episode_row[1], 18);
    EXPECT_EQ(ft_episode_cost[1], 25);
}

}  // namespace
