// The common load and the stage loaders over the generated data: every handle
// they fill is valid, and the sheets land at the cuts the loaders give.
#include <gtest/gtest.h>

#include "action/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/chara_assets.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A handle counts as live only if it is positive and the platform can report its size. Zero from a
// cleared table and -1 from a failed load are turned away before the call, and a deleted handle
// fails the size query.
bool valid_graphic(int h) {
    int w = 0;
    int hh = 0;
    return h > 0 && get_graphic_size(h, &w, &hh) == 0;
}
// A known sound answers 0 when stopped and 1 when playing, so both pass here; only a negative
// answer marks a bad handle.
bool valid_sound(int h) { return h > 0 && is_sound_playing(h) >= 0; }

// A table of handles the common load fills, with the entries it leaves empty.
struct Table {
    const char* name;
    // The table is viewed as one flat run of ints, whatever its real dimensions.
    int* first;
    int count;
    // Flat indices that must still be 0 after the load; every other index must hold a live
    // graphic.
    std::vector<int> empty;
};

// Takes the variable itself, because sizeof must see the whole array: a pointer would give a wrong
// count, while a plain int gives a count of 1. The arguments after the name become the list of
// empty entries, so TABLE(cs_graph, 6, 7) expects entries 6 and 7 to stay 0.
#define TABLE(t, ...) Table{#t, reinterpret_cast<int*>(&(t)), static_cast<int>(sizeof(t) / sizeof(int)), {__VA_ARGS__}}

// Used both to clear the tables and to walk them after the load, so a table added here is covered
// by both. Tables whose gaps depend on other data, such as the bullets and letters, are checked by
// hand in the tests.
std::vector<Table> single_images() {
    return {
        TABLE(logo_graphic), TABLE(atari_graph), TABLE(l0_graph), TABLE(barrier_graph), TABLE(effect_light_graph),
        TABLE(poison_graph), TABLE(mn_no_shot_graph), TABLE(shadow_graph), TABLE(water_shadow_graph),
        TABLE(ability_graph), TABLE(cyan_senmetsu_n_graph), TABLE(cyan_senmetsu_s_graph), TABLE(laser_graph),
        TABLE(laser_bom_graph), TABLE(st_hp_graph), TABLE(hp_damage_graph), TABLE(shift_graph),
        TABLE(save_bar_graph), TABLE(hp_boss_graph), TABLE(st_bom_graph), TABLE(select_icon_graph),
        TABLE(title_b_graph), TABLE(title_flame_graph), TABLE(hp_barrier_graph), TABLE(kaisou_graph),
        TABLE(board_graph), TABLE(sc12_graph), TABLE(paren_open_graph), TABLE(paren_close_graph),
        TABLE(comma_graph), TABLE(enemy_mark_graph), TABLE(title_back5_graph), TABLE(main_menu_back_graph),
        TABLE(config_back_graph), TABLE(result_graph), TABLE(active_point_graph), TABLE(triangle_graph),
        TABLE(cs_graph, 6, 7), TABLE(name_graph, 6, 7), TABLE(back_png_graph), TABLE(st_graph), TABLE(fv_graph),
        TABLE(waku_graph), TABLE(sally_graph), TABLE(stage_icon_graph), TABLE(map_graph), TABLE(time_waku_graph),
        TABLE(message_box_graph), TABLE(rank_graph), TABLE(left_00_graph), TABLE(under_00_graph),
        TABLE(ex_win_graph), TABLE(win4_graph), TABLE(clear_graph), TABLE(canskip_graph), TABLE(bg_graph),
        TABLE(grade_graph), TABLE(result_window_graph), TABLE(mb0_graph), TABLE(on_graph), TABLE(off_graph),
        TABLE(auto_graph, 0), TABLE(st_window_graph), TABLE(jouge_graph), TABLE(finger_graph), TABLE(ok_graph),
        TABLE(ng_graph), TABLE(key_graph), TABLE(supp_window_graph), TABLE(supp_select_graph), TABLE(equip_graph),
        TABLE(hatena_graph), TABLE(particle_graph), TABLE(menu_button_graph), TABLE(item_icon), TABLE(temp_icon),
        TABLE(option_icon), TABLE(pickup_graph), TABLE(caption_graph), TABLE(digit_graph), TABLE(digit_dot_graph),
        TABLE(equip_icon, 3, 7, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39),
    };
}

// The tables are globals that outlive a test, so handles from an earlier one would hide a loader
// that wrote nothing. Zero then means "never written", which the gap checks rely on.
void clear_common_tables() {
    for (const Table& t : single_images()) std::memset(t.first, 0, sizeof(int) * static_cast<size_t>(t.count));
    std::memset(bullet_graph, 0, sizeof bullet_graph);
    std::memset(bullet_kind, 0, sizeof bullet_kind);
    std::memset(effect_graph, 0, sizeof effect_graph);
    std::memset(shot_graph, 0, sizeof shot_graph);
    std::memset(material_graph, 0, sizeof material_graph);
    std::memset(letter_graph, 0, sizeof letter_graph);
    std::memset(font_handle, 0, sizeof font_handle);
    std::memset(color_table, 0, sizeof color_table);
    std::memset(se_handle, 0, sizeof se_handle);
}

// Every entry a loader wrote must be a live graphic: -1 means a missing file or a wrong cut.
void expect_written_valid(const char* name, const int* first, int count) {
    for (int i = 0; i < count; ++i) {
        // Zero passes, so a table nobody filled passes as well. Callers therefore also check
        // particular cells that must be filled.
        if (first[i] != 0) {
            EXPECT_TRUE(valid_graphic(first[i])) << name << "[" << i << "]";
        }
    }
}

// Of the 69 ids from 0 to 68, four have no file, which leaves 65 sounds to load. Ids from 69 up
// are not part of the common load and must stay 0 after it.
bool sound_id_has_file(int id) { return id >= 0 && id <= 68 && id != 20 && id != 40 && id != 54 && id != 64; }

class StageDataAssets : public ::testing::Test {
protected:
    void SetUp() override {
        clear_common_tables();
        clear_debug_overlay();
        // Needed for the sound checks, since a volume of 2 skips the sound effects. It also undoes
        // the setting left by the test that uses 2.
        config.volume = 0;
        config.key_type = 0;
    }
    // Must be declared before the platform: members are built in this order and the platform's
    // constructor takes this path. Destruction runs the other way, so the platform goes first.
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
};

}  // namespace

TEST_F(StageDataAssets, CommonLoadHandleWalk) {
    load_common();
    // The loaders report trouble as overlay lines, so none may appear. The first line is streamed
    // into the failure message to show what went wrong.
    EXPECT_EQ(debug_overlay_line_count(), 0) << debug_overlay_line(0);

    for (const Table& t : single_images()) {
        for (int i = 0; i < t.count; ++i) {
            const bool gap = std::find(t.empty.begin(), t.empty.end(), i) != t.empty.end();
            if (gap) {
                EXPECT_EQ(t.first[i], 0) << t.name << "[" << i << "]";
            } else {
                EXPECT_TRUE(valid_graphic(t.first[i])) << t.name << "[" << i << "]";
            }
        }
    }
    EXPECT_NE(equip_icon[15], equip_icon[0]);   // loaded twice, one image each
    // These ids share the very same handle as id 40, not copies of the image, so deleting it
    // through one id ends it for all of them.
    for (int id = 41; id < 60; ++id) EXPECT_EQ(equip_icon[id], equip_icon[40]);

    for (int k = 0; k < BULLET_KINDS; ++k) {
        // The count comes from the loader's own table, and kinds past its end get 0, which also
        // keeps the index in range. Each row is then checked both ways: cells below the count are
        // live and the rest are still 0.
        const int cells = k < COMMON_BULLET_KINDS ? common_bullet_kind[k].cells : 0;
        for (int c = 0; c < BULLET_COLOURS; ++c) {
            if (c < cells) {
                EXPECT_TRUE(valid_graphic(bullet_graph[k][c])) << "bullet_graph[" << k << "][" << c << "]";
            } else {
                EXPECT_EQ(bullet_graph[k][c], 0) << "bullet_graph[" << k << "][" << c << "]";
            }
        }
    }
    // Literal values are used from here on, because the cell counts above come from the same table
    // the loader reads and could not show a wrong row in it.
    EXPECT_EQ(bullet_kind[7].frames, 9);
    EXPECT_EQ(bullet_kind[12].frames, 8);
    EXPECT_EQ(bullet_kind[19].w, 192);
    EXPECT_EQ(bullet_kind[19].range, 48.0);
    EXPECT_EQ(bullet_kind[18].flag, 1);
    EXPECT_EQ(bullet_kind[20].w, 0);   // the stage's rows stay untouched

    expect_written_valid("effect_graph", &effect_graph[0][0], EFFECT_GRAPH_ROWS * EFFECT_GRAPH_CELLS);
    expect_written_valid("shot_graph", &shot_graph[0][0], SHOT_GRAPH_SETS * 10);
    // Row 14 has a hole at cell 4 between two groups of four. The pass over written entries
    // accepts zeros, so the filled cells and the hole need checks of their own.
    for (int c : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(valid_graphic(effect_graph[14][c])) << c;
    EXPECT_EQ(effect_graph[14][4], 0);
    EXPECT_TRUE(valid_graphic(effect_graph[22][14]));
    EXPECT_TRUE(valid_graphic(shot_graph[18][2]));
    EXPECT_TRUE(valid_graphic(shot_graph[5][4]));

    for (int j = 0; j < 15; ++j) {
        for (int c = 0; c < 6; ++c) {
            // Ten rows of three cells are filled, 30 of the 90 visited; the other 60 must be
            // untouched.
            if (j <= 9 && c < 3) {
                EXPECT_TRUE(valid_graphic(material_graph[j][c])) << j << "/" << c;
            } else {
                EXPECT_EQ(material_graph[j][c], 0) << j << "/" << c;
            }
        }
    }
    for (int i = 0; i < LETTER_COUNT; ++i) {
        // The table holds two runs of LETTER_COUNT entries. The lower-case run comes first and
        // stays empty, so upper-case letter i sits at LETTER_COUNT + i.
        EXPECT_EQ(letter_graph[i], 0) << "lower-case " << i;
        EXPECT_TRUE(valid_graphic(letter_graph[LETTER_COUNT + i])) << "upper-case " << i;
    }
    for (int id = 0; id < SE_COUNT; ++id) {
        if (sound_id_has_file(id)) {
            EXPECT_TRUE(valid_sound(se_handle[id])) << "se " << id;
        } else {
            EXPECT_EQ(se_handle[id], 0) << "se " << id;
        }
    }
    EXPECT_EQ(static_cast<unsigned>(color_table[6]), make_color(0, 255, 255));
    EXPECT_EQ(static_cast<unsigned>(color_table[8]), make_color(50, 50, 50));
    for (int slot : {0, 1, 3, 4}) EXPECT_GT(font_handle[slot], 0) << slot;
    EXPECT_EQ(font_handle[2], 0);
    // A positive width shows that the font can really measure Japanese text, which a positive
    // handle alone does not prove.
    EXPECT_GT(measure_text_format_font(font_handle[4], "%s", "あいう"), 0);
}

TEST_F(StageDataAssets, StageOneLoadsOverTheGeneratedData) {
    // The fixture clears only the common tables, so those filled by the character and stage
    // loaders are zeroed here.
    std::memset(chara_graph, 0, sizeof chara_graph);
    std::memset(chara_bust_graph, 0, sizeof chara_bust_graph);
    std::memset(enemy_graph, 0, sizeof enemy_graph);
    std::memset(block_graph, 0, sizeof block_graph);
    gl.mode = 0;
    gl.route = 0;
    load_ao();
    load_story(1);
    load_stage(1);
    EXPECT_EQ(debug_overlay_line_count(), 0) << debug_overlay_line(0);

    int rows = 0;
    for (const Wave& w : wave) {
        if (w.state != 1) continue;
        ++rows;
        // The kind is first mapped to its row in the sheet table. Each sheet there fills
        // consecutive cells from its first one, so a sheet with first 8 and 4 frames would cover
        // cells 8 to 11.
        const EnemySheetRow& r = enemy_sheet_table[enemy_sheet_row(w.pattern)];
        for (int s = 0; s < r.sheet_count; ++s) {
            for (int f = 0; f < r.sheets[s].frames; ++f) {
                EXPECT_TRUE(valid_graphic(enemy_graph[w.pattern][w.variant][r.sheets[s].first + f]))
                    << w.pattern << "/" << w.variant << "/" << f;
            }
        }
    }
    // Without a minimum the loop above would pass on an empty wave list.
    EXPECT_GT(rows, 10);
    EXPECT_GT(required_kills, 0);
    // Goes over the whole table, so a failed load is also caught in cells that no active wave
    // uses.
    expect_written_valid("enemy_graph", &enemy_graph[0][0][0], ENEMY_PATTERNS * ENEMY_VARIANTS * ENEMY_FRAMES);

    bool seen[BLOCK_TYPES] = {};
    // Stops at the first entry whose state is not 1, so this relies on the blocks being packed
    // from the front of the array.
    for (int i = 0; i < BLOCK_COUNT && block[i].state == 1; ++i) seen[block[i].type] = true;
    for (int type : {0, 1, 2, 3, 4, 5, 50, 51, 60, 61, 100}) {
        EXPECT_TRUE(seen[type]) << "stage 1 has a block of type " << type;
        EXPECT_TRUE(valid_graphic(block_graph[type][0])) << type;
    }
    expect_written_valid("block_graph", &block_graph[0][0], BLOCK_TYPES * BLOCK_FRAMES);
    EXPECT_GT(gl.block_num, 0);
    // Type 100 was seen among the active blocks, yet none lies below block_num. Those blocks must
    // therefore come after the counted ones, and a loop up to block_num does not meet them.
    for (int i = 0; i < gl.block_num; ++i) EXPECT_LT(block[i].type, 100);
}

// The waves of stages 2 to 11 load the sheets of every kind they name, with
// the children's sheets beside their parents'; no stage falls back to the
// default waves.
TEST_F(StageDataAssets, LaterRoadsLoadTheSheetsTheirRowsName) {
    struct Road {
        // Both stage bounds are inclusive, so {0, 2, 8, 10} runs stages 8, 9 and 10.
        int mode, route, first, last;
    };
    const Road roads[] = {{0, 1, 2, 11}, {0, 2, 8, 10}, {2, 0, 2, 11}};
    for (const Road& road : roads) {
        for (int stage = road.first; stage <= road.last; ++stage) {
            SCOPED_TRACE("mode " + std::to_string(road.mode) + " route " + std::to_string(road.route) + " stage " +
                         std::to_string(stage));
            // Zeroed for each stage, or sheets left by the previous one could stand in for sheets
            // this stage failed to load.
            std::memset(enemy_graph, 0, sizeof enemy_graph);
            clear_debug_overlay();
            gl.mode = road.mode;
            gl.route = road.route;
            gl.category = 0;
            load_story(stage);
            EXPECT_EQ(debug_overlay_line_count(), 0) << debug_overlay_line(0);
            const auto all_valid = [](int pattern, int variant) {
                const EnemySheetRow& r = enemy_sheet_table[enemy_sheet_row(pattern)];
                for (int s = 0; s < r.sheet_count; ++s) {
                    for (int f = 0; f < r.sheets[s].frames; ++f) {
                        EXPECT_TRUE(valid_graphic(enemy_graph[pattern][variant][r.sheets[s].first + f]))
                            << pattern << "/" << variant << "/" << f;
                    }
                }
            };
            for (const Wave& w : wave) {
                if (w.state != 1) continue;
                all_valid(w.pattern, w.variant);
                // Kind 22 needs the sheets of kind 23 at its own variant, even when no wave row
                // names kind 23.
                if (w.pattern == 22) all_valid(23, w.variant);
                // Picks which variant of kind 41 the parent needs, with -1 for none. Kind 28 uses
                // 1 for its variant 3 and 0 otherwise; kind 29 uses 2 from variant 2 up, so its
                // variant 1 gives -1; kind 62 always uses 2.
                const int child = w.pattern == 28 ? (w.variant == 3 ? 1 : 0)
                                  : ((w.pattern == 29 && w.variant >= 2) || w.pattern == 62) ? 2
                                                                                               : -1;
                if (child >= 0) EXPECT_TRUE(valid_graphic(enemy_graph[41][child][0])) << "p41 of " << w.pattern;
            }
        }
    }
}

TEST_F(StageDataAssets, CharacterSheetsLandAtTheirCuts) {
    std::memset(chara_graph, 0, sizeof chara_graph);
    std::memset(chara_bust_graph, 0, sizeof chara_bust_graph);
    std::memset(sonic_graph, 0, sizeof sonic_graph);
    load_ao();
    load_bisq();
    load_cyan();
    load_riel();
    load_sepia();
    load_aim();
    expect_written_valid("chara_graph", &chara_graph[0][0][0], static_cast<int>(sizeof chara_graph / sizeof(int)));
    expect_written_valid("chara_bust_graph", &chara_bust_graph[0][0][0],
                         static_cast<int>(sizeof chara_bust_graph / sizeof(int)));
    expect_written_valid("sonic_graph", &sonic_graph[0][0], 30);

    struct Span {
        // A count of 0 means the sheet must have no live cell at all: {0, 7, 2, 0} expects body
        // cells 0 and 1 and no bust.
        int slot, sheet, body, bust;   // cells filled from cell 0
    } spans[] = {
        {0, 3, 22, 22}, {0, 4, 20, 20}, {0, 5, 20, 20}, {0, 7, 2, 0}, {0, 10, 24, 24},
        {1, 7, 2, 0},   {2, 8, 4, 4},   {3, 11, 32, 32}, {3, 12, 12, 12}, {3, 7, 2, 0},
        {4, 8, 32, 0},  {4, 7, 2, 0},   {5, 11, 16, 16}, {5, 12, 8, 8},   {5, 7, 2, 0},
    };
    for (const Span& s : spans) {
        for (int c = 0; c < CHARA_CELLS; ++c) {
            // Comparing the two truth values tests both directions at once: a cell below the count
            // must be live, and one at or past it must not be, so a cut with too many cells fails
            // too.
            EXPECT_EQ(valid_graphic(chara_graph[s.slot][s.sheet][c]), c < s.body) << s.slot << "/" << s.sheet << "/" << c;
            EXPECT_EQ(valid_graphic(chara_bust_graph[s.slot][s.sheet][c]), c < s.bust)
                << "bust " << s.slot << "/" << s.sheet << "/" << c;
        }
    }
    // Riel's jump frames 32..43 are sheet 12's first cells, cut at 160 x 160.
    int w = 0;
    int h = 0;
    // Cell 11 is the last of the twelve, standing for jump frame 43.
    get_graphic_size(chara_graph[3][12][11], &w, &h);
    EXPECT_EQ(w, 160);
    get_graphic_size(chara_graph[0][4][0], &w, &h);   // swing 1 is 140 wide, its down sheet 100
    EXPECT_EQ(w, 140);
    // Cells 0 and 10 belong to one sheet slot but differ in width, so code that draws them cannot
    // assume a single size per slot.
    get_graphic_size(chara_graph[0][4][10], &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_TRUE(valid_graphic(sonic_graph[2][9]));
    // The OR is 0 only when both handles are 0, so even a -1 in either slot fails.
    for (int c = 0; c < CHARA_CELLS; ++c) EXPECT_EQ(chara_graph[6][0][c] | chara_graph[7][0][c], 0);

    free_chara_graph();
    // Read after the release on purpose: the number is still in the table but no longer names a
    // graphic. A non-zero entry is thus no proof of a live handle once the graphics are freed.
    const int kept = chara_graph[0][0][0];
    EXPECT_FALSE(valid_graphic(kept));
    EXPECT_NE(kept, 0);   // deleted, not written back
}

TEST_F(StageDataAssets, BossBulletSetsHazeAndStageRelease) {
    load_boss_bullets_weno();
    EXPECT_EQ(bullet_kind[27].w, 192);
    EXPECT_EQ(bullet_kind[27].frames, 20);
    EXPECT_EQ(bullet_kind[27].range, 64.0);
    EXPECT_EQ(bullet_kind[21].flag, 1);
    for (int c = 0; c < 10; ++c) {
        EXPECT_TRUE(valid_graphic(bullet_graph[27][c]));
        // With ten cells to a row, the 20 frames of kind 27 fill [27][0] to [28][9]; frame 10 is
        // [28][0]. Row 28 is therefore not free for another kind while this set is loaded.
        EXPECT_TRUE(valid_graphic(bullet_graph[28][c]));   // 20 cells run on into the next row
    }
    EXPECT_TRUE(valid_sound(se_handle[91]));
    EXPECT_TRUE(valid_sound(se_handle[93]));
    load_boss_bullets_kcyan();
    EXPECT_TRUE(valid_graphic(bullet_graph[29][0]));
    EXPECT_EQ(bullet_kind[29].range, 4.0);
    for (int k : {94, 95, 96, 97, 99}) EXPECT_TRUE(valid_sound(se_handle[k])) << k;
    load_boss_bullets_win();
    EXPECT_EQ(bullet_kind[22].range, 2.5);
    load_boss_bullets_calm();
    load_boss_bullets_kiichi();
    EXPECT_TRUE(valid_graphic(effect_graph[50][4]));
    EXPECT_EQ(bullet_kind[24].h, 64);
    EXPECT_TRUE(valid_sound(se_handle[90]));
    // At ten cells a row, 100 entries are rows 20 to 29, which hold the bullet cells checked
    // above.
    expect_written_valid("bullet_graph", &bullet_graph[20][0], 100);

    load_moya_white();
    // The handle is saved because the next haze load overwrites the entry, and the test must show
    // that the old image was released rather than just replaced.
    const int white = haze_graph[0];
    EXPECT_TRUE(valid_graphic(white));
    load_moya_heavy();
    EXPECT_FALSE(valid_graphic(white));   // one haze image at a time
    EXPECT_TRUE(valid_graphic(haze_graph[0]));

    // Copies taken before the release serve twice: to show the graphics are gone, and to show that
    // the table entries did not change.
    const int bullet = bullet_graph[20][0];
    const int haze = haze_graph[0];
    const int effect = effect_graph[50][0];
    free_stage_graph();
    EXPECT_FALSE(valid_graphic(bullet));
    EXPECT_FALSE(valid_graphic(haze));
    EXPECT_FALSE(valid_graphic(effect));
    EXPECT_EQ(bullet_graph[20][0], bullet);   // the tables keep what they held
    EXPECT_EQ(haze_graph[0], haze);
}

TEST_F(StageDataAssets, VolumeTwoLoadsNoSoundEffects) {
    config.volume = 2;
    load_common();
    // These are all the ids the common load can fill. The fixture zeroed them, so 0 here means
    // that none was written.
    for (int id = 0; id <= 68; ++id) EXPECT_EQ(se_handle[id], 0) << id;
    EXPECT_TRUE(valid_graphic(board_graph));   // everything else still loads
}

TEST_F(StageDataAssets, WithoutTheFontTheBoxReturnsAndNoSlotIsSet) {
    {
        std::ofstream junk(root.file("junk.ttf"), std::ios::binary);
        junk << "not a font at all";
    }
    // Two different failures, a file that does not exist and one that exists but is no font, must
    // end the same way: false, a message and no slot set.
    for (const char* path : {"etc/data/font/missing.ttf", "junk.ttf"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_common_font(path));
        const std::string err = testing::internal::GetCapturedStderr();
        // The message is converted before the search because the literal is CP932 while the
        // captured output is UTF-8.
        EXPECT_NE(err.find(cp932_to_utf8("フォント読込失敗")), std::string::npos) << path;
        for (int slot = 0; slot < FONT_COUNT; ++slot) EXPECT_EQ(font_handle[slot], 0) << path << " " << slot;
    }
    // A good file still loads after the two failures, so a failed attempt does not block a later
    // one.
    EXPECT_TRUE(load_common_font(COMMON_FONT_FILE));
    EXPECT_EQ(font_handle[2], 0);
}

TEST(StageDataScenario, ClearLeavesNoPortraitsAndTheRightSide) {
    // Filling the record with a non-zero pattern means each value checked below must have been
    // written by the clear. The -1 portraits and side 2 also show that plain zeroing would not be
    // enough.
    std::memset(&scenario, 0x5A, sizeof scenario);
    gl.action_on = 1;
    scenario_clear();
    EXPECT_EQ(scenario.left_chara, -1);
    EXPECT_EQ(scenario.right_chara, -1);
    EXPECT_EQ(scenario.speaker_side, 2);
    EXPECT_EQ(gl.action_on, 0);
    EXPECT_TRUE(all_zero(scenario.lines, sizeof scenario.lines));
    EXPECT_EQ(scenario.block, 0);
}

TEST(StageDataMessageBox, NeverWaitsWithoutADisplay) {
    // Not headless, but no window yet: the text goes to standard error at once.
    PlatformOptions o;
    o.headless = false;
    platform_set_options(o);
    testing::internal::CaptureStderr();
    // It must return 0 without any input; a box that waited would hang the test run here.
    EXPECT_EQ(message_box("フォント読込失敗", ""), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(cp932_to_utf8("フォント読込失敗")), std::string::npos);
}
