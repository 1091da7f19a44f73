// The file layer: archives before plain files, safe writes, listings, gzip and
// Japanese names on disk.
#include "platform/archive.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The packer and the reader share this key. The wrong keys tried further down are also 12
// characters long, so they fail by content and not by length.
constexpr const char* KEY = "k3yTwelveChr";

using Bytes = std::vector<uint8_t>;

// Goes straight to the disk with the standard library, so the files a test starts from do not
// depend on the layer being tested. Missing parent folders are created.
void write_disk(const std::string& path, const Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_disk(const std::string& path, const std::string& text) { write_disk(path, Bytes(text.begin(), text.end())); }

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes read_disk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything file_open gives for a path, read in odd-sized chunks.
bool read_through(const char* path, Bytes* out) {
    const int h = file_open(path);
    if (h == 0) return false;
    out->clear();
    // 777 fits no usual block size: the 70,001 bytes of big_ take 90 full reads and a last one of
    // 71, so both full and short reads are covered.
    uint8_t chunk[777];
    int n = 0;
    while ((n = file_read(chunk, static_cast<int>(sizeof chunk), h)) > 0) out->insert(out->end(), chunk, chunk + n);
    EXPECT_EQ(file_close(h), 0);
    return true;
}

std::string read_text(const char* path) {
    Bytes b;
    // The marker keeps a file that did not open apart from one that is empty.
    if (!read_through(path, &b)) return "<missing>";
    return std::string(b.begin(), b.end());
}

// Repeatable filler: the same seed gives the same bytes. The multiplication wraps at 32 bits, and
// the top byte is taken because the low bits of such a generator repeat quickly.
Bytes noise(size_t size, uint32_t seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

// Points the file layer at a temporary root for each test. The options and archive settings belong
// to the whole process, so the options are saved before they are changed and put back at the end.
class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform_options();
        PlatformOptions options = saved_;
        options.root = root_.path;
        platform_set_options(options);
        // With this extension the archive standing for the folder data is data.nd beside it.
        set_archive_extension("nd");
        set_archive_key(KEY);
    }
    void TearDown() override {
        set_archive_key("");
        platform_set_options(saved_);
    }
    // The UTF-8 path on disk of a CP932 relative path.
    std::string disk(const std::string& relative) const { return root_.file(cp932_to_utf8(relative)); }

    // data/ holds a.bin, sub/b.txt and a Japanese-named picture; it is packed
    // into data.nd and the plain files are replaced by other bytes, so every
    // read shows where it came from.
    void pack_data() {
        write_disk(disk("pack/a.bin"), big_);
        write_disk(disk("pack/sub/b.txt"), std::string("from the archive"));
        write_disk(disk("pack/画像/絵.png"), std::string("picture"));
        std::string error;
        // Three is the number of files packed. Names are stored relative to the packed folder,
        // which is why pack/a.bin can later be read as data/a.bin.
        ASSERT_EQ(archive_pack_folder(disk("pack"), disk("data.nd"), KEY, &error), 3) << error;
        // Only b.txt exists in both places. a.bin has no plain copy, so it goes missing whenever
        // the archive is ignored, and plain_only.txt shows that names absent from the archive are
        // still found on disk.
        write_disk(disk("data/sub/b.txt"), std::string("from the plain file"));
        write_disk(disk("data/plain_only.txt"), std::string("plain only"));
    }

    TempRoot root_;
    PlatformOptions saved_;
    // Larger than 65,536 bytes and odd in length, so a read cannot pass by handling a single 64 KB
    // block.
    Bytes big_ = noise(70001, 7);
};

TEST_F(PlatformFiles, ArchiveIsReadBeforeThePlainFileByteForByte) {
    pack_data();
    Bytes got;
    ASSERT_TRUE(read_through("data/a.bin", &got));
    EXPECT_TRUE(got == big_);
    EXPECT_EQ(file_size("data/a.bin"), static_cast<long>(big_.size()));
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the archive");
    EXPECT_EQ(read_text("data/画像/絵.png"), "picture");
    EXPECT_EQ(read_text("data/plain_only.txt"), "plain only");
    EXPECT_EQ(file_size("data/plain_only.txt"), 10);
    // Failure is 0 for an open but -1 for a size, because an empty file has the valid size 0.
    EXPECT_EQ(file_open("data/none.txt"), 0);
    EXPECT_EQ(file_size("data/none.txt"), -1);
    EXPECT_EQ(file_open("data"), 0) << "a folder is no file";

    // Byte by byte, ending in 0xFF for ever; a closed handle reads as the end.
    const int h = file_open("data/sub/b.txt");
    ASSERT_GT(h, 0);
    std::string s;
    for (size_t i = 0; i < strlen("from the archive"); ++i) s.push_back(static_cast<char>(file_read_char(h)));
    EXPECT_EQ(s, "from the archive");
    // The end looks the same as a data byte of 0xFF, so a caller has to know the length or a
    // terminator of its own.
    EXPECT_EQ(file_read_char(h), 0xFF);
    EXPECT_EQ(file_read_char(h), 0xFF);
    file_close(h);
    EXPECT_EQ(file_read_char(h), 0xFF);
    // The first close gave the handle up; a second one is reported as an error and does no more.
    EXPECT_EQ(file_close(h), -1);
    const int p = file_open("data/plain_only.txt");
    for (int i = 0; i < 10; ++i) file_read_char(p);
    EXPECT_EQ(file_read_char(p), 0xFF);
    file_close(p);
}

TEST_F(PlatformFiles, TheInnermostFolderArchiveWins) {
    pack_data();
    // data/sub.nd holds b.txt as well; data.nd holds it as sub/b.txt.
    write_disk(disk("inner/b.txt"), std::string("from the inner archive"));
    // data/sub/b.txt can now come from three places: b.txt in data/sub.nd, sub/b.txt in data.nd,
    // and the plain file. The archive of the deepest folder is asked first.
    ASSERT_EQ(archive_pack_folder(disk("inner"), disk("data/sub.nd"), KEY, nullptr), 1);
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the inner archive");
    EXPECT_EQ(read_text("data/a.bin").size(), big_.size()) << "the outer archive still serves the rest";
}

TEST_F(PlatformFiles, AnotherKeyOrNoKeyIgnoresTheArchive) {
    pack_data();
    for (const char* key : {"wrongKey1234", ""}) {
        set_archive_key(key);
        EXPECT_EQ(read_text("data/sub/b.txt"), "from the plain file") << key;
        // No plain a.bin exists, so the open fails instead of falling back as b.txt does.
        EXPECT_EQ(file_open("data/a.bin"), 0) << key;
        EXPECT_EQ(file_size("data/a.bin"), -1) << key;
    }
}

// Rewrites data.nd through `damage`, which sees the whole file with its table
// already unscrambled (and scrambles it back, with a fresh crc, when asked).
void rewrite_archive(const std::string& path, void (*damage)(Bytes* file, Bytes* table), bool fix_crc) {
    Bytes file = read_disk(path);
    // An assertion in a helper returns from the helper only; the calling test goes on and would
    // then fail on the unchanged archive.
    ASSERT_GE(file.size(), ARCHIVE_HEADER_BYTES);
    uint32_t table_bytes = 0;
    // The header holds the entry count at byte 8, the table length at 12 and the table's crc at
    // 16.
    memcpy(&table_bytes, file.data() + 12, 4);
    ASSERT_LE(ARCHIVE_HEADER_BYTES + table_bytes, file.size());
    Bytes table(file.begin() + ARCHIVE_HEADER_BYTES, file.begin() + ARCHIVE_HEADER_BYTES + table_bytes);
    const uint64_t seed = archive_key_seed(KEY);
    // Scrambling undoes itself: the same call with the same position and seed turns the table into
    // plain bytes here and back again below.
    archive_scramble(table.data(), table.size(), ARCHIVE_HEADER_BYTES, seed);
    damage(&file, &table);
    // Without this step the edits to the table copy are dropped and only those to the file bytes
    // count. The crc covers the unscrambled table, so it must be taken before the table is
    // scrambled again.
    if (fix_crc) {
        const uint32_t crc = static_cast<uint32_t>(crc32(0, table.data(), static_cast<uInt>(table.size())));
        memcpy(file.data() + 16, &crc, 4);
        archive_scramble(table.data(), table.size(), ARCHIVE_HEADER_BYTES, seed);
        std::copy(table.begin(), table.end(), file.begin() + ARCHIVE_HEADER_BYTES);
    }
    const std::string temp = path + ".new";
    write_disk(temp, file);
    // Renaming puts a new file in the old one's place, so a handle still open on the old archive
    // keeps reading the old bytes.
    fs::rename(temp, path);
}

// The first table record: u16 name length, name, offset, size, crc.
size_t first_offset_field(const Bytes& table) { return 2 + (table[0] | table[1] << 8); }

// Copies bytes because a field behind a name of any length need not be aligned.
void set_u32(uint8_t* at, uint32_t v) { memcpy(at, &v, 4); }

// One way to spoil an archive. The function gets the raw file and the unscrambled table and may
// change either one, but table changes reach the disk only with fix_crc set.
struct Damage {
    const char* what;
    void (*damage)(Bytes* file, Bytes* table);
    bool fix_crc;   // keep the table crc right, so only the range checks stand in the way
};

// For a.bin the name length is 5, so its offset field starts at byte 7 and its size field at 11.
// The size 0xFFFFFFF0 is chosen to wrap: added to an offset of 200 in 32 bits it gives 184, which
// would pass a careless range check.
const Damage DAMAGES[] = {
    {"empty file", [](Bytes* f, Bytes*) { f->clear(); }, false},
    {"half a header", [](Bytes* f, Bytes*) { f->resize(10); }, false},
    {"header only", [](Bytes* f, Bytes*) { f->resize(ARCHIVE_HEADER_BYTES); }, false},
    {"cut in the table", [](Bytes* f, Bytes*) { f->resize(ARCHIVE_HEADER_BYTES + 9); }, false},
    {"cut in the data", [](Bytes* f, Bytes*) { f->resize(f->size() - 100); }, false},
    {"one byte short", [](Bytes* f, Bytes*) { f->pop_back(); }, false},
    {"bad magic", [](Bytes* f, Bytes*) { (*f)[0] = 'X'; }, false},
    {"table byte flipped", [](Bytes* f, Bytes*) { (*f)[ARCHIVE_HEADER_BYTES + 3] ^= 0x40; }, false},
    {"huge entry count", [](Bytes* f, Bytes*) { set_u32(f->data() + 8, 0xFFFFFFFFu); }, false},
    {"table past the end", [](Bytes* f, Bytes*) { set_u32(f->data() + 12, 0x7FFFFFFFu); }, false},
    {"offset past the end",
     [](Bytes* f, Bytes* t) { set_u32(t->data() + first_offset_field(*t), static_cast<uint32_t>(f->size() + 5)); }, true},
    {"size past the end",
     [](Bytes*, Bytes* t) { set_u32(t->data() + first_offset_field(*t) + 4, 0xFFFFFFF0u); }, true},
    {"offset inside the table", [](Bytes*, Bytes* t) { set_u32(t->data() + first_offset_field(*t), 4); }, true},
    {"name longer than the table", [](Bytes*, Bytes* t) { (*t)[0] = 0xFF; (*t)[1] = 0xFF; }, true},
    {"empty name", [](Bytes*, Bytes* t) { (*t)[0] = 0; (*t)[1] = 0; }, true},
};

TEST_F(PlatformFiles, DamagedArchivesFallBackToThePlainFile) {
    for (const Damage& d : DAMAGES) {
        SCOPED_TRACE(d.what);
        // Packs afresh on every round, because the previous round left a damaged archive behind.
        pack_data();
        rewrite_archive(disk("data.nd"), d.damage, d.fix_crc);
        set_archive_key(KEY);   // forget what was read of the old archive
        // The whole archive is given up, not just the entry concerned: one byte cut off the end
        // touches only the last entry, yet b.txt already comes from the plain file.
        EXPECT_EQ(read_text("data/sub/b.txt"), "from the plain file");
        EXPECT_EQ(file_size("data/sub/b.txt"), static_cast<long>(strlen("from the plain file")));
        EXPECT_EQ(file_open("data/a.bin"), 0);
    }
}

TEST_F(PlatformFiles, DamagedEntryDataFallsBackButTheRestOfTheArchiveServes) {
    pack_data();
    // Entries are stored in name order: a.bin first, right after the table.
    rewrite_archive(
        disk("data.nd"),
        [](Bytes* f, Bytes* t) {
            uint32_t offset = 0;
            // The offset is read from the table and one bit of the entry's data is flipped there.
            // The table stays correct, so the archive opens and only the check of this entry can
            // fail.
            memcpy(&offset, t->data() + first_offset_field(*t), 4);
            (*f)[offset + 100] ^= 0x01;
        },
        true);
    set_archive_key(KEY);
    EXPECT_EQ(file_open("data/a.bin"), 0);
    EXPECT_EQ(file_size("data/a.bin"), -1);
    // The plain file is found without setting the key again, so the earlier failure is not
    // remembered against the name.
    write_disk(disk("data/a.bin"), std::string("plain a"));
    EXPECT_EQ(read_text("data/a.bin"), "plain a");
    EXPECT_EQ(file_size("data/a.bin"), 7);
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the archive");
}

TEST_F(PlatformFiles, PackerListsWhatItPacked) {
    pack_data();
    FILE* f = fopen(disk("data.nd").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ArchiveIndex index;
    ASSERT_TRUE(archive_read_index(f, KEY, &index));
    fclose(f);
    std::vector<std::string> names;
    for (const ArchiveEntry& e : index.entries) names.push_back(e.name);
    // Names use forward slashes and come in byte order, which puts the Japanese folder after the
    // Latin names.
    EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "sub/b.txt", "画像/絵.png"}));
    EXPECT_EQ(archive_pack_folder(disk("pack"), disk("x.nd"), "", nullptr), -1) << "no key, no archive";
    EXPECT_EQ(archive_pack_folder(disk("missing"), disk("x.nd"), KEY, nullptr), -1);
    // Neither failed call may leave a file behind.
    EXPECT_FALSE(fs::exists(disk("x.nd")));
}

TEST_F(PlatformFiles, RenameNeverReplaces) {
    write_disk(disk("dat/rep/replay1.dat"), std::string("one"));
    write_disk(disk("dat/rep/replay2.dat"), std::string("two"));
    // Plain POSIX rename would replace the target silently; here the call fails and both files
    // keep their content.
    EXPECT_EQ(rename_no_replace("dat/rep/replay1.dat", "dat/rep/replay2.dat"), -1);
    EXPECT_EQ(read_disk(disk("dat/rep/replay1.dat")), Bytes({'o', 'n', 'e'}));
    EXPECT_EQ(read_disk(disk("dat/rep/replay2.dat")), Bytes({'t', 'w', 'o'}));
    EXPECT_EQ(rename_no_replace("dat/rep/replay1.dat", "dat/rep/replay1_lock.dat"), 0);
    EXPECT_FALSE(path_exists("dat/rep/replay1.dat"));
    EXPECT_EQ(read_disk(disk("dat/rep/replay1_lock.dat")), Bytes({'o', 'n', 'e'}));
    EXPECT_EQ(rename_no_replace("dat/rep/replay9.dat", "dat/rep/replay10.dat"), -1);
}

// Looks for .tmp anywhere in a name but does not go into subfolders, so each folder has to be
// checked separately.
std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".tmp") != std::string::npos) found.push_back(e.path().string());
    }
    return found;
}

TEST_F(PlatformFiles, AtomicWritesReplaceWholeAndLeaveNoTemporary) {
    const std::string text(5000, 'x');
    ASSERT_EQ(write_file_atomic("dat/save.dat", "old", 3), 0);
    // The second write goes over an existing file and must leave the new length, not a mix of the
    // two.
    ASSERT_EQ(write_file_atomic("dat/save.dat", text.data(), text.size()), 0);
    EXPECT_EQ(read_disk(disk("dat/save.dat")).size(), text.size());
    ASSERT_EQ(write_gzip_file_atomic("dat/rep/replay1.dat", text.data(), text.size()), 0);
    EXPECT_TRUE(temporaries(disk("dat")).empty());
    EXPECT_TRUE(temporaries(disk("dat/rep")).empty());

    // A target that cannot be replaced (a folder) fails after the data was
    // written: the folder stays and the temporary goes.
    fs::create_directories(disk("dat/busy/inside"));
    EXPECT_EQ(write_file_atomic("dat/busy", "data", 4), -1);
    EXPECT_EQ(write_gzip_file_atomic("dat/busy", "data", 4), -1);
    EXPECT_TRUE(fs::is_directory(disk("dat/busy/inside")));
    EXPECT_TRUE(temporaries(disk("dat")).empty());
    // The writer does not create a missing parent folder.
    EXPECT_EQ(write_file_atomic("dat/no_folder/save.dat", "data", 4), -1);
    EXPECT_EQ(read_disk(disk("dat/save.dat")).size(), text.size());
}

TEST_F(PlatformFiles, ListingMatchesWildcardsByWholeCharacters) {
    const char* names[] = {
        "dl_replay12345678901234.dat",      // 14 characters: listed
        "dl_replay00000000000000.dat",      // listed, sorts first
        "dl_replayあ2345678901234.dat",     // a two-byte character is one '?'
        "dl_replay1234567890123.dat",       // 13
        "dl_replay123456789012345.dat",     // 15
        "DL_replay12345678901234.dat",      // case matters
        "dl_replay12345678901234.dat.tmp",  // the name must end there
        "replay3.dat",
    };
    for (const char* n : names) ASSERT_EQ(write_file_atomic((std::string("dat/rep_dl/") + n).c_str(), "r", 1), 0);
    // Its name fits the pattern with 14 nines, so only the check for regular files keeps it out.
    fs::create_directory(disk("dat/rep_dl/dl_replay99999999999999.dat"));   // folders are not listed
    // The pattern has 14 question marks. The Japanese name has one two-byte character and 13
    // digits there: 14 characters but 15 bytes, so matching by bytes would miss it.
    EXPECT_EQ(list_files("dat/rep_dl", "dl_replay??????????????.dat"),
              (std::vector<std::string>{"dl_replay00000000000000.dat", "dl_replay12345678901234.dat",
                                        "dl_replayあ2345678901234.dat"}));
    EXPECT_EQ(list_files("dat/rep_dl", "replay?.dat"), (std::vector<std::string>{"replay3.dat"}));
    // The last star also takes in the .tmp name, and the capital D sorts before the small d
    // because the order is by byte.
    EXPECT_EQ(list_files("dat/rep_dl", "*4.dat*"),
              (std::vector<std::string>{"DL_replay12345678901234.dat", "dl_replay12345678901234.dat",
                                        "dl_replay12345678901234.dat.tmp", "dl_replayあ2345678901234.dat"}));
    EXPECT_EQ(list_files("dat/rep_dl", "*").size(), 8u);
    EXPECT_TRUE(list_files("dat/missing", "*").empty());
}

TEST_F(PlatformFiles, GzipReadsCompressedAndPlainFilesWithinTheCap) {
    const std::string content = "0123456789abcdefghij";
    ASSERT_EQ(write_gzip_file_atomic("dat/z.dat", content.data(), content.size()), 0);
    const Bytes raw = read_disk(disk("dat/z.dat"));
    ASSERT_GE(raw.size(), 2u);
    // 1F 8B are the first two bytes of any gzip file; they show that the data on disk really is
    // compressed.
    EXPECT_EQ(raw[0], 0x1F);
    EXPECT_EQ(raw[1], 0x8B);
    write_disk(disk("dat/plain.dat"), content);

    for (const char* path : {"dat/z.dat", "dat/plain.dat"}) {
        SCOPED_TRACE(path);
        char buffer[64];
        // The filler shows which bytes the reader touched: with a cap of 7 the eighth must still
        // be '#', so no terminator is added either.
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(read_gzip_file(path, buffer, 64), 20);
        EXPECT_EQ(std::string(buffer, 20), content);
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(read_gzip_file(path, buffer, 7), 7);
        EXPECT_EQ(std::string(buffer, 8), "0123456#");
    }
    char b[4];
    EXPECT_EQ(read_gzip_file("dat/none.dat", b, 4), -1);
    EXPECT_EQ(read_gzip_file("dat", b, 4), -1);
}

// The reader hands back what decoded before damage and, when asked, says so;
// a clean stream, a plain file or a cap reached mid-stream is no damage.
TEST_F(PlatformFiles, GzipReportsDamageBesideWhatDecoded) {
    std::string content;
    // The step of 7919 moves 15 letters on each time, starting a, p, e, and passes through the
    // whole alphabet before it repeats.
    for (int i = 0; i < 4000; ++i) content += static_cast<char>('a' + (i * 7919) % 26);
    ASSERT_EQ(write_gzip_file_atomic("dat/z.dat", content.data(), content.size()), 0);
    const Bytes good = read_disk(disk("dat/z.dat"));
    write_disk(disk("dat/plain.dat"), content);
    Bytes flipped = good;
    // A gzip file ends with four bytes of crc and four of length, so the sixth byte from the end
    // lies in the crc. The content decodes in full and only the final check fails.
    flipped[good.size() - 6] ^= 0x40;   // the stored crc
    // The stream stops before its trailer, so the reader runs out of input.
    Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes garbled = good;
    // Starting at byte 10 leaves the gzip mark intact, so the file is still read as compressed and
    // not passed through as plain.
    for (size_t i = 10; i < 30; ++i) garbled[i] = 0xFF;
    write_disk(disk("dat/crc.dat"), std::string(flipped.begin(), flipped.end()));
    write_disk(disk("dat/cut.dat"), std::string(cut.begin(), cut.end()));
    write_disk(disk("dat/garbled.dat"), std::string(garbled.begin(), garbled.end()));
    struct Case {
        const char* path;
        int cap;
        bool damaged;
    };
    const Case cases[] = {
        {"dat/z.dat", 5000, false}, {"dat/z.dat", 60, false},  {"dat/plain.dat", 5000, false},
        {"dat/crc.dat", 5000, true}, {"dat/cut.dat", 5000, true}, {"dat/garbled.dat", 5000, true},
    };
    std::vector<char> buffer(5000);
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the reader must write the flag in both
        // cases.
        bool damaged = !c.damaged;
        const int n = read_gzip_file(c.path, buffer.data(), c.cap, &damaged);
        EXPECT_EQ(damaged, c.damaged) << c.path << " cap " << c.cap;
        // Without the flag the count is the same as before.
        EXPECT_EQ(read_gzip_file(c.path, buffer.data(), c.cap), n) << c.path;
        if (!c.damaged) EXPECT_EQ(n, std::min<int>(c.cap, 4000)) << c.path;
    }
    bool damaged = true;
    EXPECT_EQ(read_gzip_file("dat/none.dat", buffer.data(), 4, &damaged), -1);
    // A missing file is reported by the -1 alone; the flag is cleared and does not keep its old
    // value.
    EXPECT_FALSE(damaged);
}

TEST_F(PlatformFiles, JapaneseNamesAreUtf8OnDisk) {
    // 表 ends in the byte '\\' in CP932; it must not split the name.
    ASSERT_EQ(make_dir("dat/リプレイ/表"), 0);
    ASSERT_EQ(write_file_atomic("dat/リプレイ/表/記録.dat", "abc", 3), 0);
    // The check builds the UTF-8 path itself and asks the file system directly, so a wrong
    // conversion cannot hide by being used for both writing and reading.
    EXPECT_TRUE(fs::is_regular_file(fs::path(disk("dat")) / fs::path(u8"リプレイ/表/記録.dat")));
    EXPECT_EQ(platform_path("dat/表"), disk("dat/") + reinterpret_cast<const char*>(u8"表"));
    EXPECT_TRUE(path_exists("dat/リプレイ/表/記録.dat"));
    EXPECT_EQ(list_files("dat/リプレイ/表", "*.dat"), std::vector<std::string>{"記録.dat"});
    EXPECT_EQ(read_text("dat/リプレイ/表/記録.dat"), "abc");
    // The byte of a backslash is a separator when it stands alone but part of the name as the
    // second byte of 表, so the path must be walked by characters.
    EXPECT_EQ(read_text("dat\\リプレイ\\表\\記録.dat"), "abc") << "backslashes separate folders too";
    // An absolute path is not placed under the root.
    EXPECT_EQ(platform_path("/abs/path"), "/abs/path");
    EXPECT_EQ(delete_file("dat/リプレイ/表/記録.dat"), 0);
    EXPECT_EQ(delete_file("dat/リプレイ/表/記録.dat"), 0) << "a missing file is no error";
    EXPECT_FALSE(path_exists("dat/リプレイ/表/記録.dat"));
}

TEST_F(PlatformFiles, ExclusiveCreateRefusesAnExistingFile) {
    const int h = create_file_exclusive("dat/rep_dl/replay4.dat");
    ASSERT_GT(h, 0);
    EXPECT_EQ(create_file_exclusive("dat/rep_dl/replay4.dat"), -1);
    EXPECT_EQ(write_exclusive(h, "body", 4), 0);
    EXPECT_EQ(close_exclusive(h), 0);
    // After the close the handle is dead: writing and closing again both fail, and the file keeps
    // its four bytes.
    EXPECT_EQ(write_exclusive(h, "more", 4), -1);
    EXPECT_EQ(close_exclusive(h), -1);
    EXPECT_EQ(read_disk(disk("dat/rep_dl/replay4.dat")), Bytes({'b', 'o', 'd', 'y'}));
    EXPECT_EQ(create_file_exclusive("dat/no_folder/replay1.dat"), -1);
}

// A FIFO or a folder named like a file is refused at once, never waited on.
TEST_F(PlatformFiles, SpecialFilesAreRefusedAtOnce) {
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo(disk("dat/s2.dat").c_str(), 0644), 0);
    fs::create_directories(disk("dat/folder.dat"));
    alarm(20);   // a hang ends the test instead of the run
    for (const char* path : {"dat/s2.dat", "dat/folder.dat"}) {
        uint8_t buffer[16];
        EXPECT_EQ(read_file_bytes(path, buffer, sizeof buffer), -1) << path;
        EXPECT_EQ(read_gzip_file(path, buffer, sizeof buffer), -1) << path;
        EXPECT_EQ(file_open(path), 0) << path;
        EXPECT_EQ(file_size(path), -1) << path;
    }
    alarm(0);
    write_disk(disk("dat/plain.dat"), std::string("0123456789"));
    char buffer[16] = {};
    EXPECT_EQ(read_file_bytes("dat/plain.dat", buffer, 4), 4);
    // The buffer began as zeros and only four bytes were read, so the text ends there; the reader
    // itself is not relied on for a terminator.
    EXPECT_EQ(std::string(buffer), "0123");
    EXPECT_EQ(read_file_bytes("dat/plain.dat", buffer, sizeof buffer), 10);
    EXPECT_EQ(read_file_bytes("dat/none.dat", buffer, sizeof buffer), -1);
}

// The key setting: the environment first, then the first line of etc/archive_key.
TEST_F(PlatformFiles, ArchiveKeyComesFromItsSettings) {
    pack_data();
    // Removing a symbolic link leaves its target alone. Were the link kept, the key file written
    // next would land in the data it points to.
    fs::remove(root_.file("etc"));   // the link to the repository's data, never the data behind it
    // The line end of two characters and the second line must both be left out of the key.
    write_disk(disk("etc/archive_key"), std::string(KEY) + "\r\nsecond line\r\n");
    unsetenv("QUORVETH_ARCHIVE_KEY");
    // Drops the key given in SetUp, so the read below can succeed only with the one from the file.
    set_archive_key("");
    use_archive_key_setting();
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the archive");
    // The file still holds the right key, so falling back to the plain file proves that the
    // environment wins.
    setenv("QUORVETH_ARCHIVE_KEY", "wrongTwelve!", 1);
    use_archive_key_setting();
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the plain file");
    // With the file gone, the right key can now come only from the environment.
    fs::remove(disk("etc/archive_key"));
    setenv("QUORVETH_ARCHIVE_KEY", KEY, 1);
    use_archive_key_setting();
    EXPECT_EQ(read_text("data/sub/b.txt"), "from the archive");
    // The environment belongs to the process and would reach later tests.
    unsetenv("QUORVETH_ARCHIVE_KEY");
}

// The injected full disk: an atomic write that fails leaves the old file and no temporary.
TEST_F(PlatformFiles, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    ASSERT_EQ(write_file_atomic("dat/f.dat", "old", 3), 0);
    // The write needs 6 bytes, so the disk fills before the first byte, after two and one byte
    // before the end.
    for (const long long budget : {0LL, 2LL, 5LL}) {
        set_write_fault_after(budget);
        EXPECT_EQ(write_file_atomic("dat/f.dat", "newer!", 6), -1) << budget;
        // Turns the fault off again before the result is examined.
        set_write_fault_after(-1);
        EXPECT_EQ(read_disk(disk("dat/f.dat")), (Bytes{'o', 'l', 'd'})) << budget;
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(disk("dat"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary left";
    // A budget of exactly 6 bytes is enough. It is shared by successive writes, so the next single
    // byte fails and the 6-byte file stays.
    set_write_fault_after(6);
    EXPECT_EQ(write_file_atomic("dat/f.dat", "newer!", 6), 0);
    EXPECT_EQ(write_file_atomic("dat/f.dat", "x", 1), -1) << "the budget is spent";
    set_write_fault_after(-1);
    EXPECT_EQ(read_disk(disk("dat/f.dat")).size(), 6u);
}

}  // namespace
