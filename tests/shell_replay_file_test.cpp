// Replay files: the written image byte for byte, reading it back, the slot
// choice, and hostile files that must give their defined result.
#include "menu/records.h"
#include "online/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies the value out with memcpy, so an offset that is unaligned for T, such as the double at
// 44, can be read. Nothing checks the range: offset + sizeof(T) must lie within b, which is why
// the tests assert the size of an image before they look into it.
template <typename T>
T at(const std::vector<uint8_t>& b, size_t offset) {
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}
// T decides how many bytes are overwritten, so callers name it explicitly: put<uint16_t> changes
// two bytes and leaves the neighbouring field alone, while a plain int literal would write four.
// The vector is never grown.
template <typename T>
void put(std::vector<uint8_t>& b, size_t offset, T v) {
    std::memcpy(b.data() + offset, &v, sizeof v);
}

// A valid story replay of stage 5, route 1, with `words` input words.
std::vector<uint8_t> valid_image(int words) {
    // A 628-byte header followed by two bytes per input word, so 20 words give 668 bytes. The zero
    // fill matters: every field not set below is 0, and the header checks accept that.
    std::vector<uint8_t> b(628 + 2 * static_cast<size_t>(words), 0);
    // Five 32-bit numbers from offset 0, so the 161203 sits at offset 16, the word the
    // wrong-version cases overwrite.
    const int32_t version[5] = {4, 0, 0, 0, 161203};
    std::memcpy(b.data(), version, sizeof version);
    put<int32_t>(b, 20, 2);       // character
    put<int32_t>(b, 28, 1);       // route
    put<int32_t>(b, 32, 5);       // stage
    put<int32_t>(b, 36, 12345);   // score
    put<int32_t>(b, 40, words);
    put<double>(b, 44, 59.9);
    // The build block starts at 172, and the offsets inside it are written as 172 + n throughout.
    // 165 is the highest value accepted here; the table of damaged files shows 166 being refused.
    put<int32_t>(b, 172, 165);            // status level 0 at its cap
    put<int32_t>(b, 172 + 280, 14);       // first equipment id
    // The two companion records are 60 bytes each, at 488 and 548, and end at 608 where the two
    // seeds begin.
    put<int32_t>(b, 488 + 12, 27);        // companion 0: type
    put<int32_t>(b, 488 + 28, 10005);     // special
    put<int32_t>(b, 488 + 36, 24);        // additional barrage
    put<int32_t>(b, 488 + 40, 5);         // its level
    put<int32_t>(b, 488 + 44, 22);        // movement
    put<int32_t>(b, 608, 1111);
    put<int32_t>(b, 612, 2222);
    // The multiplication binds before the mask, so word i is (i * 7) & 0x6FF. For i = 37 that is
    // 259 & 0x6FF = 3, because the mask drops bit 8. The damaged-file test computes the same
    // expression to check the last word, so the two must change together.
    for (int i = 0; i < words; ++i) put<uint16_t>(b, 628 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(i * 7 & 0x6FF));
    return b;
}

// Gives each test its own temporary root and freshly reset game globals. The code under test works
// on those globals, so a global that a new test depends on has to be reset in SetUp as well, or
// its value leaks in from the test before.
class ShellReplayFile : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.root = root.path;
        platform_set_options(options);
        // The order is free, reset, allocate: overwriting replay first would lose the buffer it
        // still holds, and allocating before the reset would lose the new one.
        replay_free_buffer();
        replay = Replay{};
        replay_alloc_buffer();
        gl = GameState{};
        player = Player{};
        std::memset(&progress, 0, sizeof progress);
        companion[0] = Companion{};
        companion[1] = Companion{};
        mode_cursor = 0;
    }
    void TearDown() override { replay_free_buffer(); }

    // ASSERT_EQ only returns from this helper, so after a failed write the calling test still runs
    // on and may report further failures that follow from it.
    void write_gz(const std::string& relative, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write_gzip_file_atomic(relative.c_str(), bytes.data(), bytes.size()), 0);
    }
    std::vector<uint8_t> read_gz(const std::string& relative) {
        // Has to hold the largest image written by these tests, 628 + 2 * 71999 = 144626 bytes. A
        // failed read comes back as an empty vector, so the size checks catch it.
        std::vector<uint8_t> b(200000);
        const int n = read_gzip_file(relative.c_str(), b.data(), static_cast<int>(b.size()));
        b.resize(n < 0 ? 0 : static_cast<size_t>(n));
        return b;
    }
    // The content is not a gzip stream. That is enough for the slot choice tests, where only the
    // names present in the directory count. The temporary stream closes the file at the end of the
    // statement.
    void touch(const std::string& relative) { std::ofstream(root.file(relative)) << "x"; }
    TempRoot root;
};

// Goes full circle: fill the globals, write, check the raw offsets, then read the file back once
// as a list entry and once for playback. The raw offsets are checked separately because a writer
// and a reader that shared the same wrong layout would still agree with each other.
TEST_F(ShellReplayFile, WrittenImageReadsBackIntoTheGame) {
    gl.mode = 1;
    gl.category = 1;
    // Set although the mode is a training one, and different from the category, so that storing
    // the wrong one of the two shows up at offset 28.
    gl.route = 4;
    gl.stage = 8;
    gl.sp_flag = 0;
    gl.ending = 1;
    player.chara = 3;
    player.healer_at_start = 1;
    progress.player_id = -55;
    progress.status[0] = 100;
    progress.story_flag[1] = 0x12345;     // stored as its low 16 bits
    progress.item_flag[9] = 2;
    progress.item_level[21] = 4;          // an orb family: the stage's start count goes instead
    player.orbs_at_start[1] = 9;
    progress.temp_item[2] = 3;            // the heal-kit slot carries the start flag instead
    progress.option[4] = 1;
    const int32_t equip[5] = {4, 5, 0, 9, 44};
    // Equipment is kept as one row per character; row 3 is the one written because player.chara is
    // 3.
    std::memcpy(progress.equip[3], equip, sizeof equip);
    progress.vuzuriv_slot = 7;
    progress.rank = 11;
    progress.vuzuriv_open = 1;
    progress.cpu_reward = 1;
    companion[0].record.type = 40;
    companion[0].record.add_level = 2;
    companion[0].record.special = 10001;
    replay.seed[0] = 31337;
    replay.seed[1] = 424242;
    // A sum of 180.0 over 3 frames, which the writer must turn into the average 60.0 at offset 44.
    replay.fps_sum = 60.0 * 3;
    replay.frames = 3;
    replay.input[0] = 0x10;
    replay.input[1] = 0x411;
    replay.input[2] = 0x2;
    // The argument is the score, not a slot. The directory holds no replay yet, so the file lands
    // in slot 1.
    replay_write(98765);

    const auto b = read_gz("dat/rep/replay1.dat");
    ASSERT_EQ(b.size(), 628u + 6u);
    EXPECT_EQ(at<int32_t>(b, 16), 161203);
    EXPECT_EQ(at<int32_t>(b, 20), 3);
    EXPECT_EQ(at<int32_t>(b, 24), 1);
    EXPECT_EQ(at<int32_t>(b, 28), 1);      // the category in a training mode
    EXPECT_EQ(at<int32_t>(b, 32), 8);
    EXPECT_EQ(at<int32_t>(b, 36), 98765);
    EXPECT_EQ(at<int32_t>(b, 40), 3);
    EXPECT_EQ(at<double>(b, 44), 60.0);    // the average frame rate
    EXPECT_EQ(at<int32_t>(b, 56), 1);
    EXPECT_EQ(at<int32_t>(b, 60), -55);
    EXPECT_EQ(at<int32_t>(b, 172), 100);
    EXPECT_EQ(at<int16_t>(b, 172 + 60 + 2), 0x2345);
    EXPECT_EQ(b[172 + 80 + 9], 2);
    EXPECT_EQ(at<uint16_t>(b, 172 + 140 + 42), 9);
    EXPECT_EQ(at<uint16_t>(b, 172 + 200 + 4), 1);
    EXPECT_EQ(at<uint16_t>(b, 172 + 260 + 8), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at<int32_t>(b, 172 + 280 + 4 * static_cast<size_t>(i)), equip[i]);
    EXPECT_EQ(at<uint16_t>(b, 172 + 300), 7);
    EXPECT_EQ(at<int32_t>(b, 476), 11);
    EXPECT_EQ(at<int32_t>(b, 484), 1);
    EXPECT_EQ(at<int32_t>(b, 488 + 12), 40);
    EXPECT_EQ(at<int32_t>(b, 608), 31337);
    EXPECT_EQ(at<int32_t>(b, 612), 424242);
    EXPECT_EQ(at<uint16_t>(b, 628 + 2), 0x411);
    // This range starts with the word that carries replay.route_flag, which is 0 in this run; the
    // last test covers the other values.
    for (size_t i = 68; i < 172; ++i) EXPECT_EQ(b[i], 0) << i;

    ReplayInfo info;
    // The second argument picks the directory, 0 for dat/rep and 1 for dat/rep_dl, and the third
    // is the slot number. replay_read takes the same pair.
    ASSERT_EQ(replay_read_info(&info, 0, 1), 0);
    EXPECT_EQ(info.score, 98765);
    EXPECT_EQ(info.stage, 8);
    EXPECT_EQ(info.build.equip[4], 44);
    EXPECT_EQ(info.vuzuriv[0].type, 40);

    // Wipes what the write used, so that the values checked below can only have come from the
    // file.
    gl = GameState{};
    player = Player{};
    companion[0] = Companion{};
    replay_free_buffer();
    replay = Replay{};
    replay_alloc_buffer();
    replay.input[50] = 0xFFFF;   // stale words are cleared
    // Marks a playback; with state 0 replay_read refuses even a valid file.
    replay.state = 1;
    ASSERT_EQ(replay_read(0, 1), 0);
    EXPECT_EQ(player.chara, 3);
    EXPECT_EQ(gl.mode, 1);
    EXPECT_EQ(gl.category, 1);
    // The route 4 set before the write does not come back: in a training mode the file holds the
    // category in that field, and the route is read as 0.
    EXPECT_EQ(gl.route, 0);
    EXPECT_EQ(gl.stage, 8);
    // The stored ending goes to a field of its own, and gl.ending keeps its reset value.
    EXPECT_EQ(gl.replay_ending, 1);
    EXPECT_EQ(gl.ending, 0);
    EXPECT_EQ(replay.frames, 3);
    // The stored average is put back as it is, so this is 60.0 and not the sum of 180.0 the run
    // had.
    EXPECT_EQ(replay.fps_sum, 60.0);
    EXPECT_EQ(replay.seed[1], 424242);
    EXPECT_EQ(replay_build.equip[0], 4);
    EXPECT_EQ(companion[0].record.special, 10001);
    EXPECT_EQ(replay.input[1], 0x411);
    EXPECT_EQ(replay.input[3], 0);
    EXPECT_EQ(replay.input[50], 0);
}

// Ids past the equipment table (from a save or an event) are played as no
// equipment; the file carries them as 0 so that it can be played back.
TEST_F(ShellReplayFile, EquipmentIdsPastTheTableAreWrittenAsNone) {
    gl.stage = 17;
    gl.route = 5;
    player.chara = 2;
    // Valid ids run from 0 to 59. 100, -1 and 60 fall outside and become 0, while 59, the last
    // valid one, and 7 go through unchanged.
    const int32_t row[5] = {100, 59, -1, 60, 7};
    std::memcpy(progress.equip[2], row, sizeof row);
    replay.frames = 1;
    replay_write(1);
    const auto b = read_gz("dat/rep/replay1.dat");
    ASSERT_EQ(b.size(), 628u + 2u);
    const int32_t written[5] = {0, 59, 0, 0, 7};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at<int32_t>(b, 172 + 280 + 4 * static_cast<size_t>(i)), written[i]) << i;
    ReplayInfo info;
    // Without the replacement this would be -1, since the reader refuses a file that holds an
    // equipment id outside the table.
    EXPECT_EQ(replay_read_info(&info, 0, 1), 0);
    EXPECT_EQ(progress.equip[2][0], 100) << "the save's row itself is left alone";
}

// The title follows the last input word: with 4 words it starts at 636 and the image is 648 bytes
// long. The reader has to add the terminator itself for the string comparison to hold.
TEST_F(ShellReplayFile, DownloadedReplayCarriesItsTitle) {
    auto b = valid_image(4);
    const char title[] = "RANKING-0001";   // twelve characters, no terminator in the file
    b.insert(b.end(), title, title + 12);
    write_gz("dat/rep_dl/replay100_lock.dat", b);   // a download past slot 99, protected name
    ReplayInfo info;
    ASSERT_EQ(replay_read_info(&info, 1, 100), 0);
    EXPECT_STREQ(info.text, "RANKING-0001");
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.chara, 2);
}

// One way to spoil a valid image. The function edits a fresh copy in place and may also resize it.
struct Hostile {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int info;   // replay_read_info's result
};

// Runs both readers over each damaged file. The list reader tells two failures apart, -2 when the
// version is cut off or different and -1 when a later field is refused; the playback reader
// answers -1 for both.
TEST_F(ShellReplayFile, HostileFilesGiveTheirDefinedResult) {
    // Many entries sit directly on a limit, such as boss course 19 accepted and 20 refused. Each
    // entry should fail for one reason only: the N = 72000 case also grows the file to hold all
    // those words, so it is the count itself that is refused and not missing data.
    const Hostile cases[] = {
        {"valid", [](auto&) {}, 0},
        {"shorter than 20 bytes", [](auto& b) { b.resize(10); }, -2},
        {"wrong version", [](auto& b) { put<int32_t>(b, 16, 161202); }, -2},
        {"mode 3", [](auto& b) { put<int32_t>(b, 24, 3); }, -1},
        {"character 11", [](auto& b) { put<int32_t>(b, 20, 11); }, -1},
        {"character 6", [](auto& b) { put<int32_t>(b, 20, 6); }, 0},
        {"character 7", [](auto& b) { put<int32_t>(b, 20, 7); }, 0},
        {"character 8", [](auto& b) { put<int32_t>(b, 20, 8); }, 0},
        {"character 9", [](auto& b) { put<int32_t>(b, 20, 9); }, -1},
        {"character -1", [](auto& b) { put<int32_t>(b, 20, -1); }, -1},
        {"route 6", [](auto& b) { put<int32_t>(b, 28, 6); }, -1},
        {"training category 2", [](auto& b) { put<int32_t>(b, 24, 1); put<int32_t>(b, 28, 2); }, -1},
        {"training level 12", [](auto& b) { put<int32_t>(b, 24, 2); put<int32_t>(b, 28, 0); put<int32_t>(b, 32, 12); }, -1},
        {"boss course 19", [](auto& b) { put<int32_t>(b, 24, 2); put<int32_t>(b, 32, 19); }, 0},
        {"boss course 20", [](auto& b) { put<int32_t>(b, 24, 1); put<int32_t>(b, 32, 20); }, -1},
        {"stage 999", [](auto& b) { put<int32_t>(b, 32, 999); }, -1},
        {"stage 0", [](auto& b) { put<int32_t>(b, 32, 0); }, -1},
        {"negative score", [](auto& b) { put<int32_t>(b, 36, -1); }, -1},
        {"N = 72000", [](auto& b) { put<int32_t>(b, 40, 72000); b.resize(628 + 144000); }, -1},
        {"negative N", [](auto& b) { put<int32_t>(b, 40, -5); }, -1},
        {"huge N", [](auto& b) { put<int32_t>(b, 40, 0x7FFFFFFF); }, -1},
        {"N beyond the words", [](auto& b) { put<int32_t>(b, 40, 100); }, -1},
        {"sp flag 2", [](auto& b) { put<int32_t>(b, 52, 2); }, -1},
        {"ending 7", [](auto& b) { put<int32_t>(b, 56, 7); }, -1},
        {"status 0 at 166", [](auto& b) { put<int32_t>(b, 172, 166); }, -1},
        {"status 6 at 1", [](auto& b) { put<int32_t>(b, 172 + 24, 1); }, -1},
        {"negative status", [](auto& b) { put<int32_t>(b, 172 + 8, -1); }, -1},
        {"item flag 3", [](auto& b) { b[172 + 80 + 5] = 3; }, -1},
        {"item level 10", [](auto& b) { put<uint16_t>(b, 172 + 140, 10); }, -1},
        {"equipment id 60", [](auto& b) { put<int32_t>(b, 172 + 284, 60); }, -1},
        {"equipment id -1", [](auto& b) { put<int32_t>(b, 172 + 296, -1); }, -1},
        {"companion slot 100", [](auto& b) { put<uint16_t>(b, 172 + 300, 100); }, -1},
        {"companion type 100", [](auto& b) { put<int32_t>(b, 488 + 12, 100); }, -1},
        // Negative fields pass the record file's check; the companion code bounds them.
        {"companion movement -1", [](auto& b) { put<int32_t>(b, 488 + 44, -1); }, 0},
        {"companion additional barrage 25", [](auto& b) { put<int32_t>(b, 488 + 36, 25); }, -1},
        // The record file leaves these unbounded: a live companion's replay still plays.
        {"companion barrage 73", [](auto& b) { put<int32_t>(b, 488 + 32, 73); }, 0},
        {"companion additional level 0", [](auto& b) { put<int32_t>(b, 488 + 40, 0); }, 0},
        {"second companion special 10030", [](auto& b) { put<int32_t>(b, 548 + 28, 10030); put<int32_t>(b, 548 + 40, 1); }, -1},
    };
    for (const Hostile& c : cases) {
        // Built anew for each case, so damage never adds up.
        auto b = valid_image(20);
        c.damage(b);
        write_gz("dat/rep/replay7.dat", b);
        ReplayInfo info;
        EXPECT_EQ(replay_read_info(&info, 0, 7), c.info) << c.what;
        // The playback reader checks again and changes nothing on a bad file.
        gl.stage = -99;
        // Together with the stage of -99 this is a marker: a reader that stored fields before it
        // had finished checking would leave the file's stage or its 20 frames behind.
        replay.frames = 0;
        replay.state = 1;
        EXPECT_EQ(replay_read(0, 7), c.info == 0 ? 0 : -1) << c.what;
        if (c.info != 0) {
            EXPECT_EQ(gl.stage, -99) << c.what;
            EXPECT_EQ(replay.frames, 0) << c.what;
        }
        EXPECT_TRUE(fs::exists(root.file("dat/rep/replay7.dat"))) << c.what;
    }
}

TEST_F(ShellReplayFile, UnreadableFilesAndMissingSlots) {
    // Nothing readable at all: the file is removed.
    std::ofstream(root.file("dat/rep/replay3.dat")).close();
    ReplayInfo info;
    EXPECT_EQ(replay_read_info(&info, 0, 3), -1);
    EXPECT_FALSE(fs::exists(root.file("dat/rep/replay3.dat")));
    // Neither name opens: never valid, and the record stays zero.
    clear_debug_overlay();
    // Fills the record with a non-zero pattern, so that the zero checked below must have been
    // written by the call itself.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(replay_read_info(&info, 0, 4), -1);
    EXPECT_EQ(info.version[4], 0);
    // The overlay was cleared just before the call, so the single line belongs to this failed
    // open.
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "ファイルオープンエラー");
    for (int slot : {0, -1, 101}) EXPECT_EQ(replay_read_info(&info, 1, slot), -1) << slot;
    replay.state = 1;
    gl.stage = 3;
    EXPECT_EQ(replay_read(1, 4), -1);
    EXPECT_EQ(gl.stage, 3);
    // replay_read works only for a playback.
    write_gz("dat/rep/replay5.dat", valid_image(2));
    // The file in slot 5 is valid, so the refusal can only come from the state. Its stage is 5,
    // and the 3 checked afterwards shows that nothing was loaded.
    replay.state = 0;
    EXPECT_EQ(replay_read(0, 5), -1);
    EXPECT_EQ(gl.stage, 3);
}

// A slot is taken when either of its two names exists. A free slot is preferred; when there is
// none, the lowest slot without a _lock file is given up, and with all 99 protected the answer is
// -1.
TEST_F(ShellReplayFile, SlotChoiceSkipsUsedAndProtectedSlots) {
    for (int s : {1, 2, 4}) touch("dat/rep/replay" + std::to_string(s) + ".dat");
    EXPECT_EQ(replay_choose_slot(), 3);
    touch("dat/rep/replay3_lock.dat");
    EXPECT_EQ(replay_choose_slot(), 5);
    // Every slot used: the first that holds an unprotected replay only.
    for (int s = 1; s <= 99; ++s) {
        // Both names are removed first, so each slot ends up with exactly one file: 1 and 2
        // protected, 3 to 99 not.
        fs::remove(root.file("dat/rep/replay" + std::to_string(s) + ".dat"));
        fs::remove(root.file("dat/rep/replay" + std::to_string(s) + "_lock.dat"));
        touch("dat/rep/replay" + std::to_string(s) + (s <= 2 ? "_lock.dat" : ".dat"));
    }
    touch("dat/rep/replay3_lock.dat");   // both names: counts as protected here
    EXPECT_EQ(replay_choose_slot(), 4);
    replay.frames = 1;
    replay_write(10);
    // The one-byte placeholder in slot 4 has been replaced by a real image: 628 + 2 * 1 = 630
    // bytes.
    EXPECT_EQ(read_gz("dat/rep/replay4.dat").size(), 630u);
    // All protected: nothing is written anywhere.
    for (int s = 1; s <= 99; ++s) {
        fs::remove(root.file("dat/rep/replay" + std::to_string(s) + ".dat"));
        touch("dat/rep/replay" + std::to_string(s) + "_lock.dat");
    }
    EXPECT_EQ(replay_choose_slot(), -1);
    replay_write(10);
    for (int s = 1; s <= 99; ++s) EXPECT_FALSE(fs::exists(root.file("dat/rep/replay" + std::to_string(s) + ".dat")));
}

// 71999 frames is the longest run that is saved. The limit matches the readers, which refuse a
// count of 72000, so the writer does not produce a file that they would reject for its length.
TEST_F(ShellReplayFile, NothingWrittenDuringPlaybackOrForAFullBuffer) {
    replay.state = 1;
    replay.frames = 10;
    replay_write(1);
    EXPECT_FALSE(fs::exists(root.file("dat/rep/replay1.dat")));
    replay.state = 0;
    replay.frames = 72000;
    replay_write(1);
    EXPECT_FALSE(fs::exists(root.file("dat/rep/replay1.dat")));
    replay.frames = 71999;
    replay_write(1);
    EXPECT_EQ(read_gz("dat/rep/replay1.dat").size(), 628u + 2 * 71999u);
}

// The average is a division by the frame count, and 120.0 / 0 would store an infinity. With no
// frames the field has to be 0.0 and the file is the bare header.
TEST_F(ShellReplayFile, ARunWithoutFramesStoresAZeroAverage) {
    replay.fps_sum = 120.0;
    replay.frames = 0;
    replay_write(2);   // the first free slot
    const std::vector<uint8_t> b = read_gz("dat/rep/replay1.dat");
    ASSERT_EQ(b.size(), 628u);
    EXPECT_EQ(at<double>(b, 44), 0.0);
}

// Bytes a whole-stream inflate gives before it stops (the test's own decoder).
size_t decodable(const std::vector<uint8_t>& gz) {
    std::vector<uint8_t> out(400000);
    z_stream z{};
    // 15 selects the largest window, and adding 16 makes zlib expect a gzip header and trailer.
    inflateInit2(&z, 15 + 16);
    z.next_in = const_cast<uint8_t*>(gz.data());
    z.avail_in = static_cast<uInt>(gz.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Ends on the end of the stream, on a data error, and also on a file that was cut short: once
    // the input is used up, inflate returns Z_BUF_ERROR instead of Z_OK.
    while (inflate(&z, Z_NO_FLUSH) == Z_OK) {
    }
    const size_t n = z.total_out;
    inflateEnd(&z);
    return n;
}

// Damage after a readable start never deletes the file: the bytes decoded
// before the damage are judged as the header reads them.
TEST_F(ShellReplayFile, DamagedAfterAReadableStartIsKept) {
    constexpr int N = 20000;
    const size_t whole = 628 + 2 * static_cast<size_t>(N);
    write_gz("dat/rep/replay9.dat", valid_image(N));
    std::ifstream in(root.file("dat/rep/replay9.dat"), std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(decodable(good), whole);
    // A flipped bit late in the stream that stops the decoder after the header.
    auto flipped = good;
    // Not every flipped bit stops the decoder, so the loop moves on until one yields at least the
    // 628-byte header but less than the 40628 bytes of the whole image. The last 8 bytes, the
    // checksum and length trailer, are left out because damage there does not shorten the data.
    for (size_t at = good.size() * 3 / 4; at + 8 < good.size(); ++at) {
        // Starts again from the good file, so the result differs from it in exactly one bit.
        flipped = good;
        flipped[at] ^= 0x10;
        const size_t n = decodable(flipped);
        if (n >= 628 && n < whole) break;
    }
    auto other_version = valid_image(N);
    put<int32_t>(other_version, 16, 161202);
    write_gz("dat/rep/replay9.dat", other_version);
    std::ifstream in2(root.file("dat/rep/replay9.dat"), std::ios::binary);
    std::vector<uint8_t> other_bad_crc((std::istreambuf_iterator<char>(in2)), {});
    // A gzip file ends with 4 bytes of checksum and 4 bytes of length. Size - 8 and size - 6
    // therefore hit the checksum, and size - 1 hits the length.
    other_bad_crc[other_bad_crc.size() - 8] ^= 0xFF;
    auto bad_crc = good;
    bad_crc[good.size() - 6] ^= 0x01;
    auto bad_length = good;
    bad_length[good.size() - 1] ^= 0x40;
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        // True when only the trailer is damaged, so every byte of the image still comes out. Such
        // a file is judged as if it were whole, while one that stops early fails because its
        // header promises 20000 words.
        bool all_decoded;
        int info;
    } cases[] = {
        {"late bit flip", flipped, false, -1},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)), false, -1},
        {"bad crc", bad_crc, true, 0},
        {"bad length", bad_length, true, 0},
        {"bad crc, another version", other_bad_crc, true, -2},
    };
    for (const bool locked : {false, true}) {
        const std::string name = locked ? "dat/rep/replay9_lock.dat" : "dat/rep/replay9.dat";
        // Clears the plain name, so that in the second round only the _lock file is there to be
        // opened.
        fs::remove(root.file("dat/rep/replay9.dat"));
        for (const auto& c : cases) {
            std::ofstream(root.file(name), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
            const std::string what = std::string(c.what) + (locked ? " (_lock)" : "");
            const size_t n = read_gz(name).size();
            EXPECT_GE(n, 628u) << what;
            if (c.all_decoded) {
                EXPECT_EQ(n, whole) << what;
            } else {
                EXPECT_LT(n, whole) << what;
            }
            ReplayInfo info;
            EXPECT_EQ(replay_read_info(&info, 0, 9), c.info) << what;
            // Holds for the refused files too: the header fields are filled in before the verdict
            // is returned.
            EXPECT_EQ(info.stage, 5) << what << ": the header was read";
            EXPECT_TRUE(fs::exists(root.file(name))) << what;
            replay.state = 1;
            EXPECT_EQ(replay_read(0, 9), c.info == 0 ? 0 : -1) << what;
            if (c.info == 0) {
                // Checks the very last word, (19999 * 7) & 0x6FF = 729, to show that nothing was
                // lost at the end in spite of the bad trailer.
                EXPECT_EQ(replay.input[N - 1], static_cast<uint16_t>((N - 1) * 7 & 0x6FF)) << what;
            }
        }
    }
}

// Opening a FIFO for reading normally blocks until a writer appears, which would freeze the game
// on such a slot. Both readers have to report a failed open straight away.
TEST_F(ShellReplayFile, AFifoInAReplaySlotIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(root.file("dat/rep/replay1.dat").c_str(), 0644), 0);
    alarm(20);   // a hang ends the test instead of the run
    clear_debug_overlay();
    ReplayInfo info;
    EXPECT_EQ(replay_read_info(&info, 0, 1), -1);
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "ファイルオープンエラー");
    replay.state = 1;
    EXPECT_EQ(replay_read(0, 1), -1);
    alarm(0);
    EXPECT_TRUE(fs::exists(root.file("dat/rep/replay1.dat"))) << "nothing is deleted";
}

}  // namespace

// The word at offset 68 is taken over only when it is 0, 1 or 2; anything else is read as 0 and
// does not make the file invalid.
TEST_F(ShellReplayFile, StageNineRouteFlagTravelsInTheFirstWordOfField13) {
    struct Case { int32_t written, read; };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{0, 0}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.written);
        std::vector<uint8_t> b = valid_image(3);
        put<int32_t>(b, 68, c.written);
        write_gz("dat/rep/replay6.dat", b);
        replay.state = 1;
        // None of the expected results is 5, so a flag that the reader leaves untouched is
        // noticed.
        replay.route_flag = 5;
        ASSERT_EQ(replay_read(0, 6), 0);
        EXPECT_EQ(replay.route_flag, c.read);
        ReplayInfo info;
        EXPECT_EQ(replay_read_info(&info, 0, 6), 0) << "listed as before";
    }
    // Back from playback, because nothing is written in state 1. Only slot 6 is in use, so the new
    // file goes to slot 1.
    replay.state = 0;
    replay.frames = 2;
    replay.route_flag = 2;
    replay_write(1);
    const auto b = read_gz("dat/rep/replay1.dat");
    EXPECT_EQ(at<int32_t>(b, 68), 2);
    for (size_t i = 72; i < 172; ++i) EXPECT_EQ(b[i], 0) << i;
}
