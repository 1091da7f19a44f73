// Companion record files: reading and checking slots, numbering, the
// downloaded folder's renumbering, the browser-file import, the active record
// at stage start, and the sprite sheet with the user's own picture.
#include "action/records.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every set field is non-zero but ability, so a lost field shows up as a zero. Callers vary the
// type to tell records apart, and fields left unset stay zero through r{}.
VuzurivRecord sample(int type) {
    VuzurivRecord r{};
    r.number = 1234;
    r.type = type;
    r.level = 3;
    r.ability = 0;
    r.special = 10003;
    r.barrage = 12;
    r.add_barrage = 4;
    r.add_level = 2;
    r.movement = 8;
    r.attack_pt = 50;
    r.range_pt = 40;
    r.vitality_pt = 30;
    return r;
}

// Folder 0 is the player's own, folder 1 the downloaded one. The path is relative, as the game's
// file functions take it; standard streams and fs:: calls need it passed through disk().
std::string slot_path(int folder, int slot) {
    char p[64];
    vuzuriv_slot_path(p, sizeof p, folder, slot);
    return p;
}

class CompanionFiles : public ::testing::Test {
protected:
    // Must be declared before platform: members are built in order, and platform takes root.path.
    TempRoot root;
    HeadlessPlatform platform{root.path, true};
    void SetUp() override {
        // These globals outlive a test, so each one starts from zero. A replay.state left at 1 or
        // 2 would make vuzuriv_load_active skip its read.
        std::memset(&progress, 0, sizeof progress);
        replay.state = 0;
        companion[0] = Companion{};
        companion[1] = Companion{};
    }
    // By default writes a whole 60-byte record. A smaller count cuts off the tail, and gzip =
    // false stores the bytes raw. A failed ASSERT here leaves only this helper; the test itself
    // runs on.
    void put(int folder, int slot, const VuzurivRecord& r, bool gzip = true, int bytes = 60) {
        ASSERT_EQ(vuzuriv_write(slot_path(folder, slot).c_str(), r, gzip, bytes), 0);
    }
    std::string disk(const std::string& rel) const { return root.file(rel); }
};

TEST_F(CompanionFiles, ReadChecksUpperBoundsDeletesOnlyATrueZeroRecordAndKeepsDamagedFiles) {
    VuzurivRecord tail = sample(5);
    put(0, 1, VuzurivRecord{});
    put(0, 2, sample(99));
    put(0, 3, sample(100));
    put(0, 4, tail, true, 40);                  // fields from offset 40 on are cut off
    put(0, 5, sample(7), false);                // 60 raw bytes
    put(0, 6, sample(8));
    VuzurivRecord negative = sample(9);
    negative.movement = -1;
    negative.add_barrage = -3;
    negative.type = -2;
    put(0, 8, negative);
    VuzurivRecord special = sample(10);
    special.special = 10030;
    put(0, 9, special);
    // Garble the gzip stream of slot 6 from its first compressed byte on.
    {
        // Opening for both in and out keeps the existing contents, where out alone would empty the
        // file. The inner block closes the stream, so the junk is on disk before the slot is read.
        std::fstream f(disk(slot_path(0, 6)), std::ios::in | std::ios::out | std::ios::binary);
        // A gzip header without optional fields is ten bytes long, so it stays whole and the
        // damage starts in the data after it.
        f.seekp(10);
        const char junk[12] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
        f.write(junk, sizeof junk);
    }
    struct Case {
        int slot;
        int result;
        bool stays;
    };
    const Case cases[] = {
        {1, -1, false},   // all zero: deleted
        {2, 0, true},     // type 99
        {3, -1, true},    // type 100
        {4, 0, true},     // 40 bytes
        {5, 0, true},     // raw
        {6, -1, true},    // damaged stream: not taken for a zero record
        {7, -1, false},   // missing: unusable, not a type-0 companion
        {8, 0, true},     // negative values pass the file's own check
        {9, -1, true},    // special 10030
    };
    for (const Case& c : cases) {
        // Starts out non-zero, so the check below can tell a cleared record from one left
        // untouched.
        VuzurivRecord r = sample(33);
        EXPECT_EQ(vuzuriv_read(&r, 0, c.slot), c.result) << "slot " << c.slot;
        EXPECT_EQ(path_exists(slot_path(0, c.slot).c_str()), c.stays) << "slot " << c.slot;
        // An empty, damaged or missing file (slots 1, 6, 7) must leave the record zeroed. One
        // refused for its values (slots 3, 9) must not come back looking like a zero record.
        if (c.result != 0) EXPECT_EQ(r.type == 0 && r.level == 0 && r.number == 0, c.slot != 3 && c.slot != 9);
    }
    VuzurivRecord r{};
    ASSERT_EQ(vuzuriv_read(&r, 0, 4), 0);
    EXPECT_EQ(r.type, 5);
    EXPECT_EQ(r.add_barrage, 4);
    // The first checked field past the 40-byte cut: 2 was given to the writer, 0 is read back, and
    // the read still succeeds.
    EXPECT_EQ(r.add_level, 0);
    EXPECT_EQ(r.movement, 0);
    EXPECT_EQ(r.vitality_pt, 0);
    ASSERT_EQ(vuzuriv_read(&r, 0, 5), 0);
    const VuzurivRecord want = sample(7);
    EXPECT_EQ(std::memcmp(&r, &want, sizeof r), 0);
    // Valid slots run from 1 to 99, so both neighbours are refused.
    EXPECT_EQ(vuzuriv_read(&r, 0, 0), -1);
    EXPECT_EQ(vuzuriv_read(&r, 0, 100), -1);
}

TEST_F(CompanionFiles, NextSlotFollowsTheHighestSlotInUse) {
    EXPECT_EQ(vuzuriv_next_slot(1), 1);
    for (int s : {1, 2, 7}) put(1, s, sample(1));
    // One past the highest, 7 + 1; the gap at 3 to 6 is not filled.
    EXPECT_EQ(vuzuriv_next_slot(1), 8);
    EXPECT_EQ(vuzuriv_next_slot(0), 1) << "the own folder is apart";
    put(0, 99, sample(1));
    // With slot 99 taken there is no next slot, even though 1 to 98 are empty.
    EXPECT_EQ(vuzuriv_next_slot(0), -1);
}

TEST_F(CompanionFiles, CompactionKeepsTheOrderAndIgnoresTheSelection) {
    // Each record's type is its old slot number, which lets the loop below trace it: 3, 5, 9 must
    // end up in 1, 2, 3.
    for (int s : {3, 5, 9}) put(1, s, sample(s));
    progress.vuzuriv_dl = 1;
    progress.vuzuriv_slot = 9;
    vuzuriv_dl_compact();
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(path_exists(slot_path(1, s).c_str()), s <= 3) << s;
    const int from[] = {3, 5, 9};
    for (int s = 1; s <= 3; ++s) {
        VuzurivRecord r{};
        ASSERT_EQ(vuzuriv_read(&r, 1, s), 0);
        EXPECT_EQ(r.type, from[s - 1]);
    }
    // The record from slot 9 now sits in slot 3, yet the selection keeps its old number.
    EXPECT_EQ(progress.vuzuriv_slot, 9);
}

TEST_F(CompanionFiles, ImportFillsTheLastSlotsThenShowsTheNoticeAndLeavesTheRest) {
    // Leaves just 98 and 99 for five files: import continues after the highest slot and does not
    // use the empty ones below 97.
    put(1, 97, sample(1));
    const char* names[] = {"dl_vuzuriv00000000000005.dat", "dl_vuzuriv00000000000001.dat",
                           "dl_vuzuriv00000000000003.dat", "dl_vuzuriv00000000000002.dat",
                           "dl_vuzuriv00000000000004.dat"};
    for (int i = 0; i < 5; ++i) {
        // Types go by array position, not by name: ...001 gets 41 and ...002 gets 43, so slots 98
        // and 99 show that files are taken in name order.
        const std::string p = std::string("dat/vuzuriv_dl/") + names[i];
        ASSERT_EQ(vuzuriv_write(p.c_str(), sample(40 + i), true), 0);
    }
    ASSERT_EQ(vuzuriv_write("dat/vuzuriv_dl/dl_vuzuriv0000000000001.dat", sample(1), true), 0);   // 13: no match
    notice = Notice{};
    vuzuriv_import();
    VuzurivRecord r{};
    ASSERT_EQ(vuzuriv_read(&r, 1, 98), 0);
    EXPECT_EQ(r.type, 41) << "name order: ...001 first";
    ASSERT_EQ(vuzuriv_read(&r, 1, 99), 0);
    EXPECT_EQ(r.type, 43);
    EXPECT_STREQ(notice.text, "vuvaの枠を整理して下さい");
    EXPECT_EQ(notice.colour, 2);
    // This wildcard is wider than the import's own match, so it also lists the 13-digit name,
    // which must still be there.
    const std::vector<std::string> left = list_files("dat/vuzuriv_dl", "dl_vuzuriv*.dat");
    EXPECT_EQ(left, (std::vector<std::string>{"dl_vuzuriv00000000000003.dat", "dl_vuzuriv00000000000004.dat",
                                              "dl_vuzuriv00000000000005.dat", "dl_vuzuriv0000000000001.dat"}));
}

TEST_F(CompanionFiles, ActiveRecordLoadsUnlessMissingOrAReplayPlays) {
    progress.vuzuriv_slot = 4;
    progress.vuzuriv_dl = 1;
    put(1, 4, sample(12));
    vuzuriv_load_active();
    EXPECT_EQ(companion[0].record.type, 12);
    EXPECT_EQ(progress.vuzuriv_slot, 4);

    // Slot 4 still holds a type 12 record, so a type of 0 shows that the file was not loaded.
    for (int state : {1, 2}) {
        companion[0] = Companion{};
        replay.state = state;
        vuzuriv_load_active();
        EXPECT_EQ(companion[0].record.type, 0) << "state " << state << ": the replay's record stands";
        EXPECT_EQ(progress.vuzuriv_slot, 4);
    }
    replay.state = 0;
    ASSERT_EQ(delete_file(slot_path(1, 4).c_str()), 0);
    // Cleared so that type 0 below means nothing was loaded. A missing file also resets the
    // selected slot to 0.
    companion[0] = Companion{};
    vuzuriv_load_active();
    EXPECT_EQ(progress.vuzuriv_slot, 0);
    EXPECT_EQ(companion[0].record.type, 0);
}

TEST_F(CompanionFiles, OnlyThreeTypesTakeTheUsersPicture) {
    const fs::path user = fs::path(disk("dat")) / fs::path(u8"vuvaグラフィック変更");
    fs::create_directories(user);
    const fs::path sheet = disk("etc/data/img/vuzuriv/3_0.png");
    ASSERT_TRUE(fs::exists(sheet)) << "scripts/gen_data makes the sheets";
    // Variant 5 has no sheet of the game's own: only the user's picture can load.
    for (int t : {2, 3, 27, 40}) fs::copy_file(sheet, user / (std::to_string(t) + "_5.png"));
    // The same valid picture goes to all four types under the name type_variant.png, so only the
    // type can decide whether it loads.
    for (int t : {2, 3, 27, 40}) {
        int h[8];
        load_vuzuriv_graph(t, 5, h);
        for (int c = 0; c < 8; ++c) EXPECT_EQ(h[c] > 0, t != 3) << "type " << t << " cell " << c;
    }
    int h[8];
    // Type 3 loads its own variant 0 sheet, so the failure above comes from refusing the user's
    // picture, not from the type.
    load_vuzuriv_graph(3, 0, h);
    for (int c = 0; c < 8; ++c) EXPECT_GT(h[c], 0);
    int w = 0, ht = 0;
    get_graphic_size(h[7], &w, &ht);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(ht, 64);
}

// Every type the screens name has its sheet in the data.
TEST_F(CompanionFiles, EveryNamedTypeHasASheet) {
    // Looks at variant 0 and its first cell only. Raising VUZURIV_NAMED_TYPES without adding the
    // matching sheet fails here.
    for (int t = 0; t < VUZURIV_NAMED_TYPES; ++t) {
        int h[8];
        load_vuzuriv_graph(t, 0, h);
        EXPECT_GT(h[0], 0) << "type " << t;
    }
}

}  // namespace
