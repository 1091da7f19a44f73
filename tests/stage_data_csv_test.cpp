// The story and stage CSV readers: field rules, hostile rows, file choice,
// the decoration exchange and the block boxes.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "tests/support/test_support.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytes(const std::string& s) { return {s.begin(), s.end()}; }

int read_story(const std::string& text) {
    const auto b = bytes(text);
    return read_story_bytes(b.data(), b.size());
}

int read_stage(const std::string& text, int stage = 1) {
    const auto b = bytes(text);
    return read_stage_bytes(b.data(), b.size(), stage);
}

bool log_has(const char* text) {
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        if (std::strstr(debug_overlay_line(i), text) != nullptr) return true;
    }
    return false;
}

const std::string HEAD = "time,pattern,variant,max,x,y,screen\r\n// second header line\r\n";

struct FieldCase {
    const char* name;
    std::string text;
    std::vector<int32_t> values;   // every field the reader delivers, in order
};

}  // namespace

TEST(StageDataCsv, FieldRules) {
    const std::string run64(64, '7');
    const FieldCase cases[] = {
        {"comma and newline end fields; CR is harmless", "1,22\r\n-3\n", {1, 22, -3}},
        {"a blank line is a field of 0", "5\n\n6\n", {5, 0, 6}},
        {"a comment on its own line", "// note, with a comma\n4,5\n", {4, 5}},
        {"a comment right after a field restarts it", "10,3/ dropped, 99\n8,9\n", {10, 8, 9}},
        {"leading blanks and a sign, digits up to the first other byte", "  +12x,-0,abc\n", {12, 0, 0}},
        {"a 64-character run is a field of its own", "00" + std::string(61, '0') + "5,1\n", {5, 0, 1}},
        {"a longer run saturates and the rest is the next field", run64 + "12\n", {INT_MAX, 12}},
        {"a 0xFF byte ends reading like the end", "1,2\n3\xff" "4,5\n", {1, 2}},
        {"the unfinished last field is lost", "1,2", {1}},
    };
    for (const FieldCase& c : cases) {
        CsvFields csv(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size());
        std::vector<int32_t> got;
        int32_t v = 0;
        while (csv.next(&v)) got.push_back(v);
        EXPECT_EQ(got, c.values) << c.name;
    }
}

TEST(StageDataCsv, StoryRowsInFileOrder) {
    EXPECT_EQ(read_story(HEAD), 0);
    EXPECT_EQ(required_kills, 0);

    // File order is time, pattern, variant, max alive, x, y, screen.
    ASSERT_EQ(read_story(HEAD + "10,3,0,2,0,0,0\r\n5,2,1,4,100,200,3\r\n"), 2);
    EXPECT_EQ(wave[0].state, 1);
    EXPECT_EQ(wave[0].time, 10);
    EXPECT_EQ(wave[0].pattern, 3);
    EXPECT_EQ(wave[0].max_alive, 2);
    EXPECT_EQ(wave[1].time, 5);
    EXPECT_EQ(wave[1].pattern, 2);
    EXPECT_EQ(wave[1].variant, 1);
    EXPECT_EQ(wave[1].max_alive, 4);
    EXPECT_EQ(wave[1].x, 100.0);
    EXPECT_EQ(wave[1].y, 200.0);
    EXPECT_EQ(wave[1].screen, 3);
    EXPECT_EQ(required_kills, 1);   // only the timed row counts
}

TEST(StageDataCsv, StoryQuirksShiftAndDropRows) {
    // The blank line is a field: the second row starts one field early.
    ASSERT_EQ(read_story(HEAD + "1,2,0,3,0,0,0\n\n9,4,0,1,0,0,0\n"), 2);
    EXPECT_EQ(wave[1].time, 0);
    EXPECT_EQ(wave[1].pattern, 9);
    EXPECT_EQ(wave[1].variant, 4);
    EXPECT_EQ(wave[1].max_alive, 0);
    EXPECT_EQ(wave[1].x, 1.0);
    EXPECT_EQ(wave[2].state, 0);   // the last 0 is a row's first field only

    // A last row without its separator does not take effect and is not counted.
    ASSERT_EQ(read_story(HEAD + "1,2,0,3,0,0,0\n4,5,0,3,0,0,0"), 1);
    EXPECT_EQ(wave[1].state, 0);
    EXPECT_EQ(required_kills, 1);

    // Two header lines are skipped whole, whatever they hold.
    ASSERT_EQ(read_story("1,2,0,3,0,0,0\n1,2,0,3,0,0,0\n6,1,0,1,0,0,0\n"), 1);
    EXPECT_EQ(wave[0].time, 6);
}

TEST(StageDataCsv, StoryHostileRowsAreReadButNotStored) {
    const int n = read_story(HEAD +
                             "1,70,0,1,0,0,0\n"     // outside 0..69
                             "2,-1,0,1,0,0,0\n"
                             "3,38,0,1,0,0,0\n"     // no act functions
                             "4,63,0,1,0,0,0\n"
                             "5,55,0,1,0,0,0\n"
                             "6,4,7,1,0,0,0\n"      // variant outside 0..3: kept as read
                             "7,41,0,1,0,0,0\n");   // has an act, loads nothing itself
    ASSERT_EQ(n, 2);
    EXPECT_EQ(wave[0].time, 6);   // no empty row stands where the dropped ones were
    EXPECT_EQ(wave[0].variant, 7);
    EXPECT_EQ(wave[1].pattern, 41);
    EXPECT_EQ(wave[2].state, 0);
    EXPECT_EQ(required_kills, 2);
    EXPECT_TRUE(all_zero(&wave[2], sizeof(Wave) * (WAVE_COUNT - 2)));

    // More rows than the table holds: the first 500 stay, the rest go.
    std::string many = HEAD;
    for (int i = 0; i < WAVE_COUNT + 20; ++i) many += std::to_string(i) + ",0,0,1,0,0,0\n";
    ASSERT_EQ(read_story(many), WAVE_COUNT);
    EXPECT_EQ(wave[WAVE_COUNT - 1].time, WAVE_COUNT - 1);
    EXPECT_EQ(required_kills, WAVE_COUNT);
}

// Kajigami (kind 30) and uogami (33) keep the y they were placed at, and a
// wave row with y 0 may place them below or above the field, where no shot
// reaches them and the road part could never end: their rows give a y.
TEST(StageDataCsv, KindsThatKeepTheirRowAreNeverPlacedOffTheField) {
    int rows = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QV_SOURCE_DIR) +
                                                                            "/etc/data/csv/story")) {
        if (entry.path().extension() != ".csv") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
            if (f.size() < 7 || (f[1] != "30" && f[1] != "33")) continue;
            rows += 1;
            EXPECT_NE(std::atoi(f[5].c_str()), 0) << entry.path().filename() << ": " << line;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(StageDataCsv, StageJudgeByRouteAndDefault) {
    struct Row {
        int stage, route, number;
    } rows[] = {{8, 4, 16}, {8, 3, 14}, {9, 3, 16}, {9, 4, 9}, {9, 5, 12}, {10, 4, 8}, {10, 5, 9}, {17, 3, 117}, {21, 5, 120}};
    clear_debug_overlay();
    for (const Row& r : rows) EXPECT_EQ(stage_judge(r.stage, r.route), r.number) << r.stage << "/" << r.route;
    EXPECT_EQ(debug_overlay_line_count(), 0);
    EXPECT_EQ(stage_judge(9, 0), 11);
    EXPECT_TRUE(log_has("stage_judgeでデフォルトルート"));
    clear_debug_overlay();
    EXPECT_EQ(stage_judge(3, 4), 11);
    EXPECT_TRUE(log_has("stage_judgeでデフォルトルート"));
}

TEST(StageDataCsv, FileNamesByModeRouteAndCategory) {
    struct Case {
        int mode, route, category, stage;
        const char* story;   // nullptr = no name of its own
        const char* stage_file;
    } cases[] = {
        {0, 0, 0, 1, "etc/data/csv/story/mi_story/y1/storyH01.csv", "etc/data/csv/stage/y1/1_0.csv"},
        {0, 2, 0, 8, "etc/data/csv/story/mi_story/y1/storyH08_2.csv", "etc/data/csv/stage/y1/8_0.csv"},
        {0, 1, 0, 8, "etc/data/csv/story/mi_story/y1/storyH08.csv", "etc/data/csv/stage/y1/8_0.csv"},
        {0, 4, 0, 8, "etc/data/csv/story/mi_story/y2/storyH016.csv", "etc/data/csv/stage/y2/16_0.csv"},
        {0, 3, 0, 17, "etc/data/csv/story/mi_story/y2/storyH0117.csv", "etc/data/csv/stage/y2/117_0.csv"},
        {2, 0, 0, 1, "etc/data/csv/story/ht_story/storyH01.csv", "etc/data/csv/stage/ht/1_0.csv"},
        {2, 0, 1, 3, "etc/data/csv/story/ht_story/c2_storyH03.csv", "etc/data/csv/stage/ht/c2_3_0.csv"},
        {2, 0, 2, 3, nullptr, nullptr},
        {1, 0, 0, 1, nullptr, "etc/data/csv/stage/default_training.csv"},
    };
    for (const Case& c : cases) {
        gl.mode = c.mode;
        gl.route = c.route;
        gl.category = c.category;
        char name[128] = {};
        const bool story_named = story_file_name(c.stage, name, sizeof name);
        EXPECT_EQ(story_named, c.story != nullptr) << c.mode << " " << c.route << " " << c.category;
        if (c.story) {
            EXPECT_STREQ(name, c.story);
        }
        int second = 0;
        const bool stage_named = stage_file_name(c.stage, name, sizeof name, &second);
        EXPECT_EQ(stage_named, c.stage_file != nullptr) << c.mode << " " << c.route << " " << c.category;
        if (c.stage_file) {
            EXPECT_STREQ(name, c.stage_file);
        }
    }
    gl.mode = 2;
    EXPECT_STREQ(stage_default_file(), "etc/data/csv/stage/ht/default_ht.csv");
    gl.mode = 0;
    EXPECT_STREQ(stage_default_file(), "etc/data/csv/stage/default.csv");
}

TEST(StageDataCsv, DecorationExchangeIsExact) {
    struct Case {
        std::vector<int> in, out;
    } cases[] = {
        {{100, 0, 1}, {1, 0, 100}},
        {{100, 1, 2, 3}, {3, 2, 1, 100}},
        {{1, 100, 2, 120, 3}, {1, 3, 2, 120, 100}},
        {{0, 1, 100, 101}, {0, 1, 100, 101}},
    };
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.in.size(); ++i) text += std::to_string(c.in[i]) + "," + std::to_string(i) + ",0\n";
        const int rows = read_stage(text);
        ASSERT_EQ(rows, static_cast<int>(c.in.size()));
        move_decorations_back(rows);
        std::vector<int> got;
        for (int i = 0; i < rows; ++i) got.push_back(block[i].type);
        EXPECT_EQ(got, c.out);
        // Each record moves whole: its x still belongs to its type.
        for (int i = 0; i < rows; ++i) EXPECT_EQ(c.in[static_cast<size_t>(block[i].stage_x)], block[i].type);
    }
}

TEST(StageDataCsv, StageRowsLooksAndHostileRows) {
    // No header lines; x to stage_x and x, y as doubles; looks by the file's row.
    ASSERT_EQ(read_stage("0,100,50\n0,120,60\n0,140,70\n100,10,10\n", 3), 4);
    EXPECT_EQ(block[0].state, 1);
    EXPECT_EQ(block[0].stage_x, 100.0);
    EXPECT_EQ(block[0].x, 100.0);
    EXPECT_EQ(block[0].y, 50.0);
    EXPECT_EQ(block[0].frame, 3);
    EXPECT_EQ(block[1].frame, 4);
    EXPECT_EQ(block[2].frame, 0);
    EXPECT_EQ(block[3].frame, 3);   // type 100: row mod 5

    // A dropped row keeps its place in the row count, not in the table.
    ASSERT_EQ(read_stage("0,1,1\n150,2,2\n-1,3,3\n0,4,4\n// end\n7,5,5\n0,6", 0), 3);
    EXPECT_EQ(block[1].stage_x, 4.0);
    EXPECT_EQ(block[1].frame, 3);
    EXPECT_EQ(block[2].type, 7);
    EXPECT_EQ(block[3].state, 0);   // the partial last row stays at state 0
    finish_blocks(3);
    EXPECT_EQ(gl.block_num, 3);

    std::string many;
    for (int i = 0; i < BLOCK_COUNT + 5; ++i) many += "1," + std::to_string(i) + ",0\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_stage(many), BLOCK_COUNT);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(cp932_to_utf8("ブロック登録が多すぎます")), std::string::npos);
    EXPECT_EQ(block[BLOCK_COUNT - 1].stage_x, BLOCK_COUNT - 1.0);

    EXPECT_EQ(read_stage("1,2,3\n\xff" "1,2,3\n"), 1);
}

// ---- with the platform and the generated data ----------------------------------

class StageDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(enemy_graph, 0, sizeof enemy_graph);
        std::memset(block_graph, 0, sizeof block_graph);
        clear_debug_overlay();
        gl.mode = 0;
        gl.route = 0;
        gl.category = 0;
    }
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
};

namespace {
bool valid_graphic(int h) {
    int w = 0;
    int hh = 0;
    return h > 0 && get_graphic_size(h, &w, &hh) == 0;
}
}  // namespace

TEST_F(StageDataFiles, SheetsLoadOncePerKindAndVariant) {
    const std::string one = HEAD + "0,0,0,1,0,0,0\n1,1,0,1,0,0,0\n";
    load_enemy_sheets(read_story(one));
    const int gap = enemy_graph[1][0][0] - enemy_graph[0][0][0];
    load_enemy_sheets(read_story(HEAD + "0,0,0,1,0,0,0\n0,0,0,1,0,0,0\n1,1,0,1,0,0,0\n"));
    EXPECT_EQ(enemy_graph[1][0][0] - enemy_graph[0][0][0], gap);
    for (int f = 0; f < 12; ++f) EXPECT_TRUE(valid_graphic(enemy_graph[0][0][f])) << f;

    // Children through their parents; a variant past the table loads as variant 0.
    load_enemy_sheets(read_story(HEAD + "0,28,3,1,0,0,0\n0,29,2,1,0,0,0\n0,22,1,1,0,0,0\n0,5,9,1,0,0,0\n"));
    EXPECT_TRUE(valid_graphic(enemy_graph[28][3][25]));   // the dash sheet from frame 20
    EXPECT_TRUE(valid_graphic(enemy_graph[41][1][3]));
    EXPECT_FALSE(valid_graphic(enemy_graph[41][0][0]));
    EXPECT_TRUE(valid_graphic(enemy_graph[41][2][4]));
    EXPECT_TRUE(valid_graphic(enemy_graph[23][1][19]));
    EXPECT_TRUE(valid_graphic(enemy_graph[5][0][15]));
    EXPECT_EQ(wave[3].variant, 9);
}

TEST_F(StageDataFiles, StoryFallbacksAndMessages) {
    gl.mode = 1;   // training always reads the default, quietly
    load_story(1);
    EXPECT_FALSE(log_has("デフォの敵"));
    EXPECT_GT(required_kills, 0);
    const int training_kills = required_kills;

    gl.mode = 0;
    load_story(15);   // no wave file of stage 15 in the first year
    EXPECT_TRUE(log_has("デフォの敵"));
    EXPECT_EQ(required_kills, training_kills);

    clear_debug_overlay();
    load_story(1);
    EXPECT_FALSE(log_has("デフォの敵"));
    EXPECT_TRUE(wave[0].state == 1 && valid_graphic(enemy_graph[wave[0].pattern][wave[0].variant][0]));

    gl.mode = 2;
    gl.category = 4;   // no name: falls back as a missing file does
    load_story(1);
    EXPECT_TRUE(log_has("デフォの敵"));
}

TEST_F(StageDataFiles, BothMissingLeavesEmptyTablesAndOldSheets) {
    const std::string bare = root.path + "/bare";
    std::filesystem::create_directories(bare);
    PlatformOptions o = platform_options();
    o.root = bare;
    platform_set_options(o);
    enemy_graph[0][0][0] = 12345;
    gl.block_num = 7;
    load_story(1);
    load_stage(1);
    EXPECT_TRUE(log_has("デフォの敵"));
    EXPECT_TRUE(log_has("デフォのブロック"));
    EXPECT_TRUE(log_has("read error"));
    EXPECT_EQ(wave[0].state, 0);
    EXPECT_EQ(required_kills, 0);
    EXPECT_EQ(enemy_graph[0][0][0], 12345);
    EXPECT_EQ(gl.block_num, 0);
    o.root = root.path;
    platform_set_options(o);
}

TEST_F(StageDataFiles, BlockImagesAndBoxes) {
    const int rows = read_stage("0,100,50\n4,200,60\n5,300,70\n3,400,80\n7,500,90\n100,600,100\n50,700,110\n", 0);
    finish_blocks(rows);
    EXPECT_EQ(gl.block_num, 6);

    const Block& rock = block[0];   // type 0, 32 x 48 image
    EXPECT_EQ(rock.collidable, 1);
    EXPECT_EQ(rock.stops_movers, 1);
    EXPECT_EQ(rock.box_flag, 1);
    EXPECT_EQ(rock.foot.x1, 84.0);
    EXPECT_EQ(rock.foot.x2, 116.0);
    EXPECT_EQ(rock.foot.y1, 50.0);
    EXPECT_EQ(rock.foot.y2, 82.0);
    EXPECT_EQ(rock.box.y1, 34.0);
    EXPECT_EQ(rock.box.y2, 66.0);
    EXPECT_EQ(rock.width, 32);
    EXPECT_EQ(rock.img_h, 48);
    EXPECT_EQ(rock.src_y, 16);
    EXPECT_EQ(rock.stops_shots, 1);
    EXPECT_EQ(rock.shadow_dy, 28);
    EXPECT_EQ(rock.shadow_scale, 1.4);

    const Block& barrel = block[1];   // type 4: the box reaches 24 past x and y
    EXPECT_EQ(barrel.box.x2, 224.0);
    EXPECT_EQ(barrel.box.y2, 84.0);
    EXPECT_EQ(barrel.width, 48);
    EXPECT_EQ(barrel.hp, 5);
    EXPECT_EQ(barrel.hp_reset, 5);
    EXPECT_EQ(block[2].collidable, 0);   // type 5 waits for its trigger
    EXPECT_EQ(block[2].hp, 10);
    EXPECT_EQ(block[3].hp, 5);
    EXPECT_EQ(block[3].hp_reset, 0);
    EXPECT_EQ(block[3].stops_bullets, 0);
    EXPECT_EQ(block[4].collidable, 0);   // type 7: an image and no boxes
    EXPECT_EQ(block[4].width, 0);
    EXPECT_EQ(block[5].type, 50);         // the decoration went to the back
    EXPECT_EQ(block[6].type, 100);
    for (int look = 0; look < 5; ++look) {
        EXPECT_TRUE(valid_graphic(block_graph[0][look]));
        EXPECT_TRUE(valid_graphic(block_graph[100][look]));
    }
    EXPECT_TRUE(valid_graphic(block_graph[4][2]));
    EXPECT_TRUE(valid_graphic(block_graph[50][9]));
    EXPECT_FALSE(valid_graphic(block_graph[7][0]));   // no file for it in the data
}

namespace {
// Takes one file out of a test root whose etc/ links to the repository's: every
// folder on the way becomes a real folder of links, the file is left out.
void leave_out(const TempRoot& root, const std::string& relative) {
    namespace fs = std::filesystem;
    fs::path real = root.path;
    const fs::path rel = fs::path(relative).parent_path();
    for (auto part = rel.begin(); part != rel.end(); ++part) {
        const fs::path here = real / *part;
        if (!fs::is_symlink(here)) {
            real = here;
            continue;
        }
        const fs::path target = fs::canonical(here);
        fs::remove(here);
        fs::create_directory(here);
        for (const auto& entry : fs::directory_iterator(target)) {
            fs::create_symlink(entry.path(), here / entry.path().filename());
        }
        real = here;
    }
    fs::remove(real / fs::path(relative).filename());
}
}  // namespace

TEST_F(StageDataFiles, SecondYearPicturesLoadWithTheFileChoice) {
    back_graph[0] = 0;
    front_graph = 0;
    front_offset = 0;
    gl.route = 4;
    load_stage(8);   // reads y2/16_0.csv
    EXPECT_FALSE(log_has("デフォのブロック"));
    EXPECT_TRUE(valid_graphic(back_graph[0]));
    EXPECT_TRUE(valid_graphic(front_graph));
    EXPECT_EQ(front_offset, 300);
    EXPECT_EQ(gl.block_num, 3);   // the rows of 16_0.csv below type 100

    shelter_flag = 0;
    const int haze = haze_graph[0] = 4242;
    gl.route = 5;
    leave_out(root, "etc/data/csv/stage/y2/12_0.csv");
    load_stage(9);   // 12, its block file missing: the shelter keeps the haze
    EXPECT_TRUE(log_has("デフォのブロック"));
    EXPECT_GT(gl.block_num, 0);   // from default.csv
    EXPECT_EQ(shelter_flag, 1);
    EXPECT_EQ(haze_graph[0], haze);
    EXPECT_EQ(front_offset, 0);
}
