// The fuzz targets' seed corpora in the repository: each seed must still pass
// its reader's checks, or the target starts from nothing that reaches the code
// (a new data version or record layout makes them stale; scripts/make_fuzz_seeds
// makes them again).
#include "platform/archive.h"
#include "platform/image_load.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"
#include "player/companions.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Seeds are read straight from the source tree named by QV_SOURCE_DIR; the tests copy them into a
// temporary root before any reader that takes a game path sees them.
const fs::path SEEDS = fs::path(QV_SOURCE_DIR) / "tests/fuzz/seeds";

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// emptiness or let the decoder reject it.
std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> seeds_of(const char* target) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception. Each test
    // therefore checks the count first, since a loop over no seeds would pass. The order of
    // entries is unspecified, so index 0 is used only where exactly one seed is asserted.
    for (const auto& e : fs::directory_iterator(SEEDS / target, ec)) out.push_back(e.path());
    return out;
}

int no_store(const char*, const char*, size_t) { return 0; }
int no_load(const char*, char*, size_t) { return -1; }
const CredentialBackend NO_STORE = {no_store, no_load};

// The game root, the credential backend and the replay buffer are process-wide, so each test sets
// them up afresh around its own temporary root.
class FuzzSeeds : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.root = root.path;
        platform_set_options(options);
        credential_set_backend(&NO_STORE);
        // The old buffer has to go before the assignment, which overwrites the pointer to it; the
        // new one is allocated last so that the reset does not drop it.
        replay_free_buffer();
        replay = Replay{};
        replay_alloc_buffer();
    }
    void TearDown() override {
        replay_free_buffer();
        credential_set_backend(nullptr);
    }
    void put(const fs::path& from, const char* relative) {
        const std::vector<uint8_t> bytes = read_bytes(from);
        // A fatal assertion leaves only this helper, so the calling test still goes on to its
        // reader.
        ASSERT_FALSE(bytes.empty()) << from;
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before a reader opens it.
        std::ofstream(root.file(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TempRoot root;
};

TEST_F(FuzzSeeds, ReplaysPassTheHeaderChecksWithRecordedWords) {
    for (const char* target : {"fuzz_replay_info", "fuzz_replay_read"}) {
        const std::vector<fs::path> seeds = seeds_of(target);
        ASSERT_GE(seeds.size(), 2u) << target;
        for (const fs::path& seed : seeds) {
            SCOPED_TRACE(seed.string());
            put(seed, "dat/rep_dl/replay1.dat");
            ReplayInfo info;
            EXPECT_EQ(replay_read_info(&info, 1, 1), 0);
            // A header that passes with no recorded words would leave the copying of input
            // untested.
            EXPECT_GE(info.frames, 1);
            replay.state = 1;
            EXPECT_EQ(replay_read(1, 1), 0);
        }
    }
}

TEST_F(FuzzSeeds, SaveMatchesItsConfigAndTheConfigLoads) {
    ASSERT_EQ(seeds_of("fuzz_save").size(), 1u);
    put(seeds_of("fuzz_save")[0], "dat/s2.dat");
    put(SEEDS / "fuzz_save.c2.dat", "dat/c2.dat");
    EXPECT_EQ(load_data(), 0);   // not taken for an altered save

    // A config that reads is taken as it is: no first start writes a new pair.
    ASSERT_EQ(seeds_of("fuzz_config").size(), 1u);
    // The save put here above would hide a first start; with it gone, a save that exists after
    // load_config can only have been newly written.
    fs::remove(root.file("dat/s2.dat"));
    put(seeds_of("fuzz_config")[0], "dat/c2.dat");
    load_config();
    EXPECT_FALSE(fs::exists(root.file("dat/s2.dat")));
    EXPECT_EQ(read_bytes(root.file("dat/c2.dat")), read_bytes(seeds_of("fuzz_config")[0]));
    EXPECT_EQ(config.pad_shot, 5);
}

TEST_F(FuzzSeeds, ArchiveReadsWholeOnceSealed) {
    ASSERT_EQ(seeds_of("fuzz_archive").size(), 1u);
    std::vector<uint8_t> bytes = read_bytes(seeds_of("fuzz_archive")[0]);
    // The seed is stored unscrambled, so it needs its crc and keystream before reading. The key
    // must be the same here, in the reads below and in the fuzz target.
    fuzz::seal_archive(bytes, "fuzz", false);
    const std::string path = root.file("data.nd");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ArchiveIndex index;
    EXPECT_TRUE(archive_read_index(file, "fuzz", &index));
    EXPECT_GE(index.entries.size(), 3u);
    std::vector<uint8_t> entry;
    for (const ArchiveEntry& e : index.entries) EXPECT_TRUE(archive_read_entry(file, e, "fuzz", &entry)) << e.name;
    fclose(file);
}

TEST_F(FuzzSeeds, CompanionRecordsAreUsable) {
    const std::vector<fs::path> seeds = seeds_of("fuzz_vuzuriv_read");
    ASSERT_GE(seeds.size(), 3u);
    // Opening an output stream creates no folders, so this one must exist before put.
    make_dir("dat/vuzuriv");
    for (const fs::path& seed : seeds) {
        put(seed, "dat/vuzuriv/vuzuriv1.dat");
        VuzurivRecord r{};
        EXPECT_EQ(vuzuriv_read(&r, 0, 1), 0) << seed;
        // The record starts zeroed for each seed, so 22 must come from the file, even from the
        // seed cut to 40 bytes.
        EXPECT_EQ(r.type, 22) << seed;
    }
}

TEST_F(FuzzSeeds, SoundsAndPicturesDecode) {
    ASSERT_FALSE(seeds_of("fuzz_wave").empty());
    for (const fs::path& seed : seeds_of("fuzz_wave")) {
        const std::vector<uint8_t> bytes = read_bytes(seed);
        PcmData pcm;
        EXPECT_TRUE(decode_wave(bytes.data(), bytes.size(), &pcm)) << seed;
        EXPECT_GT(pcm.frames, 0) << seed;
    }
    ASSERT_GE(seeds_of("fuzz_image").size(), 2u);
    for (const fs::path& seed : seeds_of("fuzz_image")) {
        const std::vector<uint8_t> bytes = read_bytes(seed);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(image_decode(bytes.data(), bytes.size(), &rgba, &w, &h)) << seed;
    }
}

}  // namespace
