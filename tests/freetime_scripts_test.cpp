// The free-time scripts as the loader reads them: one per offered cell, each
// in the character's room, the question episodes with their three answers,
// the still episodes showing picture 30, every one ended.
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "stage/scenario_load.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Cell = std::tuple<int, int, int>;

// Looks for a script line that begins with the given text, stopping at the first empty line. It is
// a prefix match: "@P1" would also find "@P13".
bool has_line(const char* start) {
    for (int i = 0; i < SCENARIO_LINES && scenario.lines[i][0] != '\0'; ++i) {
        if (std::string(scenario.lines[i]).rfind(start, 0) == 0) return true;
    }
    return false;
}

TEST(FreeTimeScripts, EveryCellLoadsInItsRoomAndEnds) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    // Indexed by character number; slot 0 is unused, so the loops start at 1.
    const char* const NAMES[6] = {"", "bisque", "cyan", "riel", "sepia", "ai"};
    // Checked in both directions: a listed cell without its question fails, and so does an
    // unlisted cell that has one. The stills work the same way.
    const std::set<Cell> questions = {{1, 2, 3}, {1, 4, 0}, {3, 1, 1}, {3, 1, 4}, {3, 1, 6}, {3, 2, 8},
                                      {4, 0, 8}, {4, 0, 15}, {5, 1, 3}, {5, 1, 8}, {5, 3, 3}};
    const std::set<Cell> stills = {{3, 2, 0}, {5, 0, 4}, {5, 2, 4}, {5, 0, 17}};
    const int titled[6] = {0, 42, 38, 55, 41, 55};
    int total = 0;
    for (int c = 1; c <= 5; ++c) {
        const std::string dir = std::string("etc/data/csv/text/") + NAMES[c];
        const std::vector<std::string> files = list_files(dir.c_str(), "*.qrv");
        EXPECT_EQ(static_cast<int>(files.size()), titled[c]) << NAMES[c];
        for (const std::string& name : files) {
            SCOPED_TRACE(name);
            int r = -1, k = -1;
            // Skips the character's name and reads row and column, so riel-2-8.qrv gives 2 and 8.
            // Both must parse, as they choose the script to load.
            ASSERT_EQ(std::sscanf(name.c_str() + std::string(NAMES[c]).size(), "-%d-%d.qrv", &r, &k), 2);
            std::vector<unsigned char> bytes;
            ASSERT_TRUE(read_data_file((dir + "/" + name).c_str(), &bytes));
            for (size_t i = 0; i < bytes.size(); ++i) {
                // Stops at a line feed without a carriage return before it, including one at the
                // very start.
                if (bytes[i] == '\n') ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare LF at byte " << i;
            }
            load_simu(c, r, k);
            const std::string room = "@P" + std::to_string(c + 10);
            EXPECT_EQ(std::string(scenario.lines[0]).rfind(room, 0), 0u);
            EXPECT_NE(picture_graph[c + 10], -1);   // the pre-scan loads the room
            EXPECT_NE(face_graph[c][0], -1);           // and the portraits the script names
            EXPECT_NE(body_graph[c][0], -1);
            EXPECT_TRUE(has_line("@E"));
            EXPECT_EQ(has_line("@Qt"), questions.count({c, r, k}) == 1);
            EXPECT_EQ(has_line("@P30"), stills.count({c, r, k}) == 1);
            ++total;
        }
    }
    // The sum of the five counts above: 42 + 38 + 55 + 41 + 55.
    EXPECT_EQ(total, 231);
    delete_script_graphics();
}

}  // namespace
