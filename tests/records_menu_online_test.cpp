// Menu and online records: start values, the mission tables the pause menu
// shares, and the request record.
#include "menu/records.h"
#include "online/records.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

bool has_conditions(int stage, int route) {
    for (int k = 0; k < BONUS_SLOTS; ++k)
        if (bonus_table[stage][route][k] != 0) return true;
    return false;
}

}  // namespace

// Values the program starts with, before any scene ran.
TEST(RecordsMenuOnline, StartValues) {
    EXPECT_EQ(gallery_screen, -1);
    EXPECT_EQ(mission_visited, 1);
    EXPECT_EQ(training_select_state.level, 1);
    const int32_t ones[] = {still_cursor,      episode_cursor,      episode_list_cursor,
                            ss_cursor,         music_cursor,        music_shop_cursor,
                            present_shop_cursor, give_cursor,       special_shop_cursor,
                            event_cursor};
    for (size_t i = 0; i < std::size(ones); ++i) EXPECT_EQ(ones[i], 1) << i;
    for (const auto& c : last_present) {
        EXPECT_EQ(c[0], -1);
        EXPECT_EQ(c[1], -1);
    }
}

// An aliased mission has no conditions of its own and points at one that has;
// every condition kind has a text.
TEST(RecordsMenuOnline, MissionTablesAgree) {
    int aliased = 0;
    for (int s = 0; s < MISSION_STAGES; ++s) {
        for (int r = 0; r < MISSION_ROUTES; ++r) {
            for (int k = 0; k < BONUS_SLOTS; ++k) EXPECT_LT(bonus_table[s][r][k], BONUS_KINDS);
            const int as = bonus_alias[s][r][0], ar = bonus_alias[s][r][1];
            if (as == 0) continue;
            ++aliased;
            EXPECT_TRUE(has_conditions(as, ar)) << s << "," << r << " -> " << as << "," << ar;
            if (as != s || ar != r) {
                EXPECT_FALSE(has_conditions(s, r)) << s << "," << r;
            }
        }
    }
    EXPECT_GT(aliased, 0);
    // The shared missions of the second year.
    EXPECT_EQ(bonus_alias[8][4][0], 9);
    EXPECT_EQ(bonus_alias[9][4][0], 10);
    EXPECT_EQ(bonus_alias[7][6][1], 3);
    for (const char* t : bonus_text) EXPECT_NE(t, nullptr);
}

// Game texts are CP932 bytes in the binary.
TEST(RecordsMenuOnline, ConditionTextsAreCp932) {
    const unsigned char none[] = {0x82, 0xC8, 0x82, 0xB5, 0};   // "なし"
    EXPECT_EQ(std::memcmp(bonus_text[0], none, sizeof none), 0);
    const unsigned char hidden[] = {0x81, 0x48, 0x81, 0x48, 0x81, 0x48, 0};   // "？？？"
    EXPECT_EQ(std::memcmp(bonus_text[19], hidden, sizeof hidden), 0);
}

TEST(RecordsMenuOnline, RequestRecordClearsWhole) {
    HttpRequest r;
    std::memset(&r, 0x5A, sizeof r);
    clear_http_request(r);
    EXPECT_TRUE(all_zero(&r, sizeof r));
}
