// Player and stage records: the two stored layouts read from byte fixtures,
// contiguous sprite tables and whole-slot zeroing.
#include "player/records.h"
#include "stage/records.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

void put32(unsigned char* b, int off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* b, int off, uint16_t v) {
    b[off] = static_cast<unsigned char>(v);
    b[off + 1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

// These run first: they read the values the program starts with.
TEST(RecordsPlayer, StartValuesBeforeAnyScene) {
    EXPECT_EQ(vuzuriv_folder, -1);   // the companion scene opens on its menu
    EXPECT_EQ(vuzuriv_cursor, 1);
}

// A companion file as the service sends it: fifteen little-endian int32.
TEST(RecordsPlayer, VuzurivRecordReadsFromFileBytes) {
    unsigned char file[60] = {};
    put32(file, 0, 0xDEADBEEF);   // reserved
    put32(file, 4, 123456789);    // number
    put32(file, 8, 7);            // reserved
    put32(file, 12, 99);          // type
    put32(file, 16, 2);           // variant
    put32(file, 20, 10);          // level
    put32(file, 24, 39);          // ability
    put32(file, 28, 10029);       // special
    put32(file, 32, 57);          // barrage
    put32(file, 36, 24);          // add_barrage
    put32(file, 40, 5);           // add_level
    put32(file, 44, 22);          // movement
    put32(file, 48, 0xFFFFFFFF);  // attack_pt -1: the fields are signed
    put32(file, 52, 300);         // range_pt
    put32(file, 56, 0x80000000);  // vitality_pt

    VuzurivRecord r;
    static_assert(sizeof r == sizeof file);
    std::memcpy(&r, file, sizeof r);
    EXPECT_EQ(static_cast<uint32_t>(r.reserved0), 0xDEADBEEFu);
    EXPECT_EQ(r.number, 123456789);
    EXPECT_EQ(r.reserved2, 7);
    EXPECT_EQ(r.type, 99);
    EXPECT_EQ(r.variant, 2);
    EXPECT_EQ(r.level, 10);
    EXPECT_EQ(r.ability, 39);
    EXPECT_EQ(r.special, 10029);
    EXPECT_EQ(r.barrage, 57);
    EXPECT_EQ(r.add_barrage, 24);
    EXPECT_EQ(r.add_level, 5);
    EXPECT_EQ(r.movement, 22);
    EXPECT_EQ(r.attack_pt, -1);
    EXPECT_EQ(r.range_pt, 300);
    EXPECT_EQ(r.vitality_pt, INT32_MIN);
}

// The class tables index by type and movement pattern straight from the record.
TEST(RecordsPlayer, CompanionClassTables) {
    EXPECT_EQ(std::size(vuzuriv_rank_class), 100u);
    EXPECT_EQ(std::size(vuzuriv_move_class), 23u);
    const int rank_cases[][2] = {{0, 4}, {1, 3}, {25, 4}, {50, 4}, {53, 3},
                                 {57, 1}, {58, 5}, {71, 5}, {72, 0}, {99, 0}};
    for (const auto& c : rank_cases) EXPECT_EQ(vuzuriv_rank_class[c[0]], c[1]) << "type " << c[0];
    const int move_cases[][2] = {{0, 2}, {2, 3}, {15, 1}, {17, 1}, {22, 3}};
    for (const auto& c : move_cases) EXPECT_EQ(vuzuriv_move_class[c[0]], c[1]) << "move " << c[0];
}

// The detail panel looks texts up straight by record field: every entry is
// present, the ends sit where they belong and the texts are CP932 at run time.
TEST(RecordsPlayer, CompanionPanelTexts) {
    struct Table {
        const char* const* texts;
        size_t count;
    };
    const Table tables[] = {
        {vuzuriv_type_names, std::size(vuzuriv_type_names)},
        {vuzuriv_type_desc, std::size(vuzuriv_type_desc)},
        {vuzuriv_rank_letters, std::size(vuzuriv_rank_letters)},
        {vuzuriv_barrage_names, std::size(vuzuriv_barrage_names)},
        {vuzuriv_add_names, std::size(vuzuriv_add_names)},
        {vuzuriv_special_names, std::size(vuzuriv_special_names)},
        {vuzuriv_special_desc, std::size(vuzuriv_special_desc)},
        {vuzuriv_move_names, std::size(vuzuriv_move_names)},
    };
    for (const Table& t : tables)
        for (size_t i = 0; i < t.count; ++i) EXPECT_NE(t.texts[i], nullptr) << "entry " << i;

    EXPECT_EQ(std::size(vuzuriv_type_names), 74u);
    EXPECT_EQ(std::size(vuzuriv_barrage_names), 74u);
    EXPECT_EQ(std::size(vuzuriv_add_names), 25u);
    EXPECT_EQ(std::size(vuzuriv_special_names), 30u);
    EXPECT_EQ(std::size(vuzuriv_move_names), 23u);

    const struct {
        const char* got;
        const char* want;
    } cases[] = {
        {vuzuriv_type_names[0], "スプリング"},
        {vuzuriv_type_names[57], "サバイヴ"},
        {vuzuriv_type_names[58], "新種"},
        {vuzuriv_type_names[73], "新種"},
        {vuzuriv_type_desc[57], "枯れない。自機も枯れにくくなる"},
        {vuzuriv_type_desc[58], ""},
        {vuzuriv_type_desc[73], ""},
        {vuzuriv_rank_letters[vuzuriv_rank_class[0]], "SSS"},
        {vuzuriv_rank_letters[vuzuriv_rank_class[1]], "SS"},
        {vuzuriv_rank_letters[vuzuriv_rank_class[6]], "B"},
        {vuzuriv_rank_letters[vuzuriv_rank_class[58]], "NEW"},
        {vuzuriv_rank_letters[vuzuriv_rank_class[72]], "B"},
        {vuzuriv_barrage_names[0], "ターゲットLv5"},
        {vuzuriv_barrage_names[50], "ターゲットLv6"},
        {vuzuriv_barrage_names[57], "ターゲットLv3"},
        {vuzuriv_barrage_names[58], ""},
        {vuzuriv_add_names[0], "ターゲットA"},
        {vuzuriv_add_names[24], "フリー＊≠"},
        {vuzuriv_special_names[0], "麻痺"},
        {vuzuriv_special_names[29], "履物"},
        {vuzuriv_special_desc[29], "ダッシュできない自機キャラがダッシュできる"},
        {vuzuriv_move_names[0], "寄り添い"},
        {vuzuriv_move_names[22], "左右水平"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);

    // "新種" as the panel draws it: CP932 bytes, not UTF-8.
    EXPECT_EQ(std::memcmp(vuzuriv_type_names[60], "\x90\x56\x8E\xED", 5), 0);
}

TEST(RecordsPlayer, ClearZeroesWholeRecord) {
    EXPECT_TRUE(clears_whole(player, [&] { clear_player(); }));

    EXPECT_TRUE(clears_whole(blade_combo, [&] { clear_blade_combo(); }));

    EXPECT_TRUE(clears_whole(special, [&] { clear_special(); }));

    EXPECT_TRUE(clears_whole(shot[299], [&] { clear_shot(shot[299]); }));

    EXPECT_TRUE(clears_whole(blade[3], [&] { clear_blade(blade[3]); }));
    EXPECT_EQ(blade[3].src.x, nullptr);

    EXPECT_TRUE(clears_whole(companion[1], [&] { clear_companion(companion[1]); }));

    stage_moving = scroll_pos = scroll_speed = scroll_total = 7;
    clear_scroll();
    EXPECT_EQ(stage_moving | scroll_pos | scroll_speed | scroll_total, 0);
}

// The build snapshot as a replay file holds it, read field by field: the story
// flags are stored as int16, the other narrow fields unsigned.
TEST(RecordsStage, BuildReadsFromReplayBytes) {
    unsigned char file[304] = {};
    for (int i = 0; i < 15; ++i) put32(file, 4 * i, 100 + i);
    put16(file, 60, 0xFFFF);                 // story flag 0
    put16(file, 60 + 2 * 9, 1);              // story flag 9
    file[80] = 2;                            // item 0 at level 2
    file[80 + 59] = 0xFE;                    // item 59
    put16(file, 140, 9);                     // item level 0
    put16(file, 140 + 2 * 29, 0xFFFF);       // item level 29
    put16(file, 200 + 2 * 2, 1);             // temp item 2: the healer
    put16(file, 260 + 2 * 9, 0x8000);        // option 9
    for (int i = 0; i < 5; ++i) put32(file, 280 + 4 * i, i == 0 ? 14 : 0xFFFFFFF0u + i);
    put16(file, 300, 98);
    put16(file, 302, 0xFFFF);

    Build b;
    static_assert(sizeof b == sizeof file);
    std::memcpy(&b, file, sizeof b);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(b.status[i], 100 + i);
    EXPECT_EQ(b.story_flag[0], -1);
    EXPECT_EQ(b.story_flag[9], 1);
    EXPECT_EQ(b.item_flag[0], 2);
    EXPECT_EQ(b.item_flag[59], 254);
    EXPECT_EQ(b.item_level[0], 9);
    EXPECT_EQ(b.item_level[29], 65535);
    EXPECT_EQ(b.temp_item[2], 1);
    EXPECT_EQ(b.option[9], 32768);
    EXPECT_EQ(b.equip[0], 14);
    EXPECT_EQ(b.equip[4], -12);
    EXPECT_EQ(b.vuzuriv_slot, 98);
    EXPECT_EQ(b.vuzuriv_slot2, 65535);

    unsigned char back[304];
    std::memcpy(back, &b, sizeof back);
    EXPECT_EQ(std::memcmp(back, file, sizeof back), 0);   // no padding anywhere
}

// A sheet of more than 32 cells runs on into the next sheet of the same slot,
// and a boss cell is found as sheet * 32 + cell.
TEST(RecordsStage, SpriteTablesAreContiguous) {
    EXPECT_EQ(&chara_graph[0][0][0] + 32, &chara_graph[0][1][0]);
    EXPECT_EQ(&chara_graph[0][12][0] + 32, &chara_graph[1][0][0]);
    EXPECT_EQ(&chara_bust_graph[8][12][31] - &chara_bust_graph[0][0][0], 9 * 13 * 32 - 1);
    EXPECT_EQ(&boss_graph[0][0] + 5 * 32 + 7, &boss_graph[5][7]);
    EXPECT_EQ(&enemy_graph[0][0][0] + 160, &enemy_graph[1][0][0]);
}

TEST(RecordsStage, ClearZeroesWholeRecord) {
    EXPECT_TRUE(clears_whole(wave[499], [&] { clear_wave(wave[499]); }));

    EXPECT_TRUE(clears_whole(block[0], [&] { clear_block(block[0]); }));

    EXPECT_TRUE(clears_whole(saved_build, [&] { clear_build(saved_build); }));

    EXPECT_TRUE(clears_whole(scenario, [&] { clear_scenario(); }));
}
