// The player's build: stats from the progress record, the build snapshot that
// replays carry, the event's fixed build and companion unit 0's set-up.
#include <cstdint>

#include "online/records.h"
#include "action/geometry.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"

namespace {

bool row_valid(int c) { return c >= 0 && c < EQUIP_ROWS; }

// Status sums and factors stay int and double as the formulas give them; the
// product is formed left to right and truncated once at the end.
int scaled(int sum, double f1, double f2) { return static_cast<int>(sum * f1 * f2); }

}  // namespace

void clamp_status() {
    for (int i = 0; i < STATUS_COUNT; ++i) {
        if (progress.status[i] > STATUS_CAP[i]) progress.status[i] = STATUS_CAP[i];
    }
}

// Works in three layers, the later ones overwriting the earlier: the general formulas, the flat
// values for a 14 in slot 0, then adjustments per character slot. effective_powers starts from
// these bases, so call this again after the build changes.
void player_stats(int c) {
    auto lv = [c](int id) { return subweapon_level(c, id); };
    auto has = [&lv](int id) { return lv(id) != 0 ? 1 : 0; };
    const int32_t* s = progress.status;
    const int32_t* temp = progress.temp_item;
    const bool assist = gl.mode == 0 && progress.option[5] == 1;

    const double f13 = has(13) ? 0.7 : 1;
    const double f4 = has(4) ? 1.2 : 1;
    const double g4 = lv(4) == 1 ? 0.9 : 1;
    // The assist 200 is added after scaling, so the factors don't touch it. With s[0] at 51, id 5
    // at level 2, id 4 equipped and no other bonus, the sum is 51 + 100 + 20 + 10 = 181, times 1.2
    // gives 217, and assist makes it 417.
    player.shot_base = (assist ? 200 : 0) +
                       scaled(s[0] + 100 + 20 * has(5) + 10 * (lv(5) == 2) + 20 * (temp[1] == 1) - 10 * has(8) +
                                  20 * (lv(16) == 2) - 5 * has(21),
                              f13, f4);
    player.blade_base = (assist ? 200 : 0) +
                        scaled(s[1] + 100 + 15 * lv(17) + 20 * has(5) + 10 * (lv(5) == 2) + 20 * (temp[3] == 1) -
                                   10 * has(8) - 5 * has(21),
                               f13, g4);
    // Here the assist bonus sits inside the product, so id 13 cuts it too: 100 + 100 with s[3] at
    // 0 becomes 140.
    player.bomb_base = static_cast<int>(((assist ? 100 : 0) + s[3] + 100) * f13);
    player.bombs = temp[5] == 1 ? 3 : 2;
    player.hp_max = 500 + 50 * (temp[4] == 1) + 50 * (progress.item_level[1] == 1) + s[2];
    player.defense_base = (assist ? 2.5 : 1) * (s[4] / 100.0 + 1) * f13 * (has(12) ? 0.7 : 1);
    player.evasion = s[5] + 10 * (progress.item_level[2] == 1) + 40 * has(22);
    player.hit_range = 2 - player.evasion / 100;
    // s[6] counts in whole tens: 37 gives 3, and id 9 at level 2 adds 5 + 1, so graze_stat is 90
    // and graze_range 27.
    player.graze_stat = 10 * (s[6] / 10 + 5 * has(9) + (lv(9) == 2));
    player.graze_range = player.graze_stat / 10 + 18;

    const int32_t* row = row_valid(c) ? progress.equip[c] : nullptr;
    // Needs id 5 in slots 0 to 3; a copy in slot 4 rules it out, as subweapon_level then reports
    // level 1. When the test fails, weapon_time keeps its old value.
    if (row != nullptr && row[4] != 5 && row[0] != 14 && progress.item_flag[5] >= 2 &&
        (row[0] == 5 || row[1] == 5 || row[2] == 5 || row[3] == 5)) {
        player.weapon_time = 1800;
    }
    // Must follow the formulas, since subweapon_level still answers for slot 4 in this loadout and
    // that bonus has to be discarded.
    if (row != nullptr && row[0] == 14) {
        player.shot_base = 100;
        player.blade_base = 100;
        player.bomb_base = 100;
        player.hp_max = 500;
        player.defense_base = 1;
        player.bombs = 2;
        player.evasion = 0;
        player.graze_stat = 0;
        player.hit_range = 2;
        player.graze_range = 18;
    }
    switch (c) {
    case 0:
        if (progress.story_flag[0] == 1) player.gauge_max = 1200;
        break;
    case 1:
        player.blade_base = 0;
        player.gauge_max = 90;
        break;
    case 3:
        player.shot_base = 0;
        player.gauge_max = 100;
        break;
    case 4:
        player.shot_base = 0;
        player.gauge_max = 300;
        break;
    case 5:
        player.gauge_max = 200;
        break;
    case 8:
        player.hp_max = 999;
        player.defense_base = 1;
        player.shot_base = 100;
        player.blade_base = 100;
        player.bomb_base = 100;
        player.evasion = 50;
        player.hit_range = 2;
        player.bombs = 2;
        player.graze_stat = 0;
        player.graze_range = 18;
        // The row is rewritten so that later equipment queries see the fixed loadout; the stats
        // above are set by hand because the formulas ran with the old row.
        progress.equip[8][0] = 14;
        for (int k = 1; k < EQUIP_SLOTS; ++k) progress.equip[8][k] = 0;
        break;
    default:
        break;
    }
}

// The casts keep only the low bits: an item_flag of 300 is stored as 44, and an item_level of -1
// comes back from restore_build as 65535.
void save_build() {
    Build& b = saved_build;
    for (int i = 0; i < 15; ++i) b.status[i] = progress.status[i];
    for (int i = 0; i < 10; ++i) b.story_flag[i] = static_cast<int16_t>(progress.story_flag[i]);
    for (int i = 0; i < 60; ++i) b.item_flag[i] = static_cast<uint8_t>(progress.item_flag[i]);
    for (int i = 0; i < 30; ++i) b.item_level[i] = static_cast<uint16_t>(progress.item_level[i]);
    for (int i = 0; i < 30; ++i) b.temp_item[i] = static_cast<uint16_t>(progress.temp_item[i]);
    for (int i = 0; i < 10; ++i) b.option[i] = static_cast<uint16_t>(progress.option[i]);
    for (int k = 0; k < EQUIP_SLOTS; ++k) b.equip[k] = row_valid(player.chara) ? progress.equip[player.chara][k] : 0;
    b.vuzuriv_slot = static_cast<uint16_t>(progress.vuzuriv_slot);
    b.vuzuriv_slot2 = static_cast<uint16_t>(progress.vuzuriv_slot2);
    // Remembered so that restore_saved_build finds the right row even after player.chara has
    // changed.
    saved_build_row = player.chara;
}

void restore_build(const Build& b, int chara_row) {
    for (int i = 0; i < 15; ++i) progress.status[i] = b.status[i];
    for (int i = 0; i < 10; ++i) progress.story_flag[i] = static_cast<uint16_t>(b.story_flag[i]);
    for (int i = 0; i < 60; ++i) progress.item_flag[i] = b.item_flag[i];
    for (int i = 0; i < 30; ++i) progress.item_level[i] = b.item_level[i];
    for (int i = 0; i < 30; ++i) progress.temp_item[i] = b.temp_item[i];
    for (int i = 0; i < 10; ++i) progress.option[i] = b.option[i];
    if (row_valid(chara_row)) {
        for (int k = 0; k < EQUIP_SLOTS; ++k) progress.equip[chara_row][k] = b.equip[k];
    }
    progress.vuzuriv_slot = b.vuzuriv_slot;
    progress.vuzuriv_slot2 = b.vuzuriv_slot2;
}

void restore_saved_build() { restore_build(saved_build, saved_build_row); }

// Overwrites the live progress record, so save_build has to run first if the player's own build is
// to come back. That saves the row of player.chara while this edits the row of sortie_chara, so
// both must name the same row. The bases change only once player_stats runs.
void fixed_build() {
    for (int i = 0; i < STATUS_COUNT; ++i) progress.status[i] = STATUS_CAP[i];

    static constexpr int LEVEL1_IDS[] = {1, 2, 6, 10, 11, 12, 14, 22, 24, 25, 26, 27};
    static constexpr int LEVEL2_IDS[] = {4, 5, 8, 9, 13, 16, 17, 18, 19, 20, 21, 23};
    // Clearing first leaves ids in neither list, such as 0, 3, 7 and 15, at 0.
    for (int32_t& v : progress.item_flag) v = 0;
    for (int id : LEVEL1_IDS) progress.item_flag[id] = 1;
    for (int id : LEVEL2_IDS) progress.item_flag[id] = 2;

    const int c = progress.sortie_chara;
    if (row_valid(c)) {
        int32_t* row = progress.equip[c];
        // Taken before the loop, because slots 0 and 2 may be overwritten before slots 1 and 3 ask
        // what was there.
        const int32_t old0 = row[0];
        const int32_t old2 = row[2];
        for (int k = 0; k < EVENT_EQUIP_SLOTS; ++k) {
            const int32_t e = event_info.equip[k];
            if (e != 0) {
                row[k] = e;
                // 14 is the special loadout in whichever slot it comes: the rest stays empty.
                if (e == 14) {
                    row[1] = row[2] = row[3] = 0;
                    break;
                }
            } else if (k == 1 && old0 != 0 && old0 != row[0]) {
                // An event id that displaces the player's own pushes it one slot on: a row of 4, 9
                // with event ids 16, 0 becomes 16, 4 and the 9 is lost.
                row[1] = old0;
            } else if (k == 3 && old2 != 0 && old2 != row[2]) {
                row[3] = old2;
            }
        }
    }

    for (int id = 0; id < ITEM_LEVELS; ++id) {
        int v = 1;
        if (id == 0 || id == 2 || id == 3 || id == 11 || id == 12) v = 2;
        else if (id >= 20 && id <= 24) v = 9;
        else if (id >= 25) v = 0;
        progress.item_level[id] = v;
    }
    for (int i = 1; i <= 5; ++i) progress.temp_item[i] = 1;
    // Ids 17 to 19 have just received level 1, so the flags are set here; story_flag[0] in turn
    // gives slot 0 its gauge_max of 1200 in player_stats.
    if (progress.item_level[17] == 1 || progress.item_level[18] == 1 || progress.item_level[19] == 1) {
        progress.story_flag[0] = 1;
        progress.story_flag[1] = 1;
        progress.story_flag[3] = 1;
    }
}

void vuzuriv_setup() {
    if (progress.vuzuriv_slot == 0) return;
    Companion& u = companion[0];
    const VuzurivRecord& r = u.record;
    // A downloaded record may carry any values: form the sums wide and keep the low bits.
    const int64_t level5 = 5 * static_cast<int64_t>(r.level);
    u.present = 1;
    // Level 10 with attack_pt 30 gives 2 * (30 + 50) = 160.
    u.attack = static_cast<int32_t>(2 * (r.attack_pt + level5));
    u.range = static_cast<double>(r.range_pt + level5) / 5;
    u.vitality_max = static_cast<int32_t>(100 * (r.vitality_pt + level5));
    u.vitality = u.vitality_max;
    // Ability and special stack, truncating after each: an attack of 160 with ability 3 and
    // special 10007 goes to 192, then 230.
    switch (r.ability) {
    case 3:
        u.attack = trunc_to_int(u.attack * 1.2);
        break;
    case 10:
        u.attack = trunc_to_int(u.attack * 0.5);
        u.vitality_max = trunc_to_int(u.vitality_max * 2.0);
        u.vitality = trunc_to_int(u.vitality * 2.0);
        break;
    case 39:
        u.vitality_max = trunc_to_int(u.vitality_max * 4.0);
        u.vitality = trunc_to_int(u.vitality * 4.0);
        break;
    default:
        break;
    }
    switch (r.special) {
    case 10006:
        u.vitality_max = trunc_to_int(u.vitality_max * 1.2);
        u.vitality = u.vitality_max;
        break;
    case 10007:
        u.attack = trunc_to_int(u.attack * 1.2);
        break;
    case 10009:
        u.range = trunc_to_int(u.range * 1.2);
        break;
    default:
        break;
    }
    static constexpr int AURA_TYPES[] = {5, 7, 10, 16, 18, 20, 22, 23, 24, 28, 36, 49};
    if (r.variant == 0) {
        for (int t : AURA_TYPES) {
            if (r.type == t) u.aura = 1;
        }
    }
}

// Resets position, motion and counters only, so the strengths set by vuzuriv_setup survive. The y
// of 176 is halfway between the player's field edges 15 and 337.
void vuzuriv_reset() {
    for (Companion& u : companion) {
        u.x = 0.0;
        u.y = 176.0;
        u.speed = 0.0;
        u.facing = 0.0;
        u.heading = 0.0;
        u.cnt = 0;
        u.frame = 0;
        u.barrier = 0;
        u.near_boss = 0;
    }
}
