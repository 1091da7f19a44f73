// Stand-in bodies of the player routines. player_main moves and fires in the
// simplest way so that recorded runs depend on their input words.
#include "action/pending_s10action_player.h"

#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

// Answers equipment queries, steps the player and the shots each frame, and copies the character
// build between progress and a compact record. Both level queries read the equipment row of a
// character, and special item 14 in its first slot switches most of them off. save_build packs one
// row together with the shared progress fields and notes here which row it was; restore_build
// writes such a record back into whichever row the caller names.
int32_t saved_build_row;

// PENDING: player
int subweapon_level(int chara, int id) {
    // Out-of-range arguments read as not equipped, so callers need no check of their own.
    if (chara < 0 || chara >= EQUIP_ROWS || id < 0 || id >= ITEM_IDS) return 0;
    const int32_t* row = progress.equip[chara];
    // The fifth slot is tested first: its item counts as level 1 whatever its flag says, and works
    // even beside item 14.
    if (row[4] == id) return 1;
    if (row[0] == 14) return 0;
    for (int s = 0; s < 4; ++s) {
        // For the four ordinary slots the stored flag is itself the level.
        if (row[s] == id) return progress.item_flag[id];
    }
    return 0;
}

// PENDING: player
int item_level(int id) {
    if (id < 0 || id >= ITEM_LEVELS) return 0;
    // Item 14 in the first slot hides every item level. An invalid character skips this test and
    // reads the levels directly.
    if (player.chara >= 0 && player.chara < EQUIP_ROWS && progress.equip[player.chara][0] == 14) return 0;
    // Negative stored levels read as 0.
    return progress.item_level[id] < 0 ? 0 : progress.item_level[id];
}

// PENDING: player
void player_status() {}

// PENDING: player: walks 3 px a frame under the pad and fires straight up
// every sixth frame of a held shot, with one random draw per shot.
void player_main(int chara) {
    (void)chara;
    const double step = CheckStatePad(key_config.slow) > 0 ? 1.5 : 3.0;
    // The axes are independent: opposite keys cancel, and a diagonal moves the full step on both.
    if (CheckStatePad(key_config.left) > 0) player.x -= step;
    if (CheckStatePad(key_config.right) > 0) player.x += step;
    if (CheckStatePad(key_config.up) > 0) player.y -= step;
    if (CheckStatePad(key_config.down) > 0) player.y += step;
    const int held = CheckStatePad(key_config.shot);
    // True at held counts 1, 7, 13 and so on, so a tap fires at once.
    if (held > 0 && held % 6 == 1) {
        for (int i = 0; i < SHOT_COUNT; ++i) {
            if (shot[i].active != 0) continue;
            // Drawn only after a free slot is found; with all slots busy no random number is used.
            // Replays depend on that.
            const int jitter = random_int(4);
            clear_shot(shot[i]);
            shot[i].active = 1;
            shot[i].x = player.x - 2 + jitter;
            shot[i].y = player.y - 20;
            shot[i].speed = 12;
            shot[i].radius = 6;
            shot[i].power = player.shot_power;
            battle.shots_fired += 1;
            // One shot per firing frame; without this every free slot would be filled.
            break;
        }
    }
    // Runs after firing, so a new shot already moves in its first frame. Angle 0 is straight up,
    // and angles grow clockwise.
    for (Shot& s : shot) {
        if (s.active != 1) continue;
        s.x += std::sin(s.angle) * s.speed;
        s.y -= std::cos(s.angle) * s.speed;
        s.cnt += 1;
        if (s.y < -40) clear_shot(s);
    }
    player.cnt += 1;
}

// PENDING: player
void blade_update(int pass) { (void)pass; }

// PENDING: player
void clamp_status() {
    // Limits from above only.
    for (int i = 0; i < STATUS_COUNT; ++i) progress.status[i] = std::min(progress.status[i], STATUS_CAP[i]);
}

// PENDING: player: the plain build of the special item 14.
void player_stats(int chara) {
    (void)chara;
    // The character is ignored, so all of them get these same numbers.
    player.shot_base = 100;
    player.blade_base = 100;
    player.bomb_base = 100;
    player.bombs = 2;
    player.hp_max = 500;
    player.defense_base = 1;
    player.evasion = 0;
    player.hit_range = 2;
    player.graze_stat = 0;
    player.graze_range = 18;
}

// PENDING: player
void save_build() {
    Build& b = saved_build;
    // Cleared first, so that anything not copied below holds no leftovers from an earlier save.
    clear_build(b);
    for (int i = 0; i < STATUS_COUNT; ++i) b.status[i] = progress.status[i];
    for (int i = 0; i < 10; ++i) b.story_flag[i] = static_cast<int16_t>(progress.story_flag[i]);
    // Flags are kept in one byte each, so only values from 0 to 255 come back unchanged.
    for (int i = 0; i < ITEM_IDS; ++i) b.item_flag[i] = static_cast<uint8_t>(progress.item_flag[i]);
    for (int i = 0; i < ITEM_LEVELS; ++i) b.item_level[i] = static_cast<uint16_t>(progress.item_level[i]);
    for (int i = 0; i < TEMP_ITEMS; ++i) b.temp_item[i] = static_cast<uint16_t>(progress.temp_item[i]);
    for (int i = 0; i < OPTION_COUNT; ++i) b.option[i] = static_cast<uint16_t>(progress.option[i]);
    // An invalid character falls back to row 0, which keeps the index below in range.
    saved_build_row = (player.chara >= 0 && player.chara < EQUIP_ROWS) ? player.chara : 0;
    for (int i = 0; i < EQUIP_SLOTS; ++i) b.equip[i] = progress.equip[saved_build_row][i];
    b.vuzuriv_slot = static_cast<uint16_t>(progress.vuzuriv_slot);
    b.vuzuriv_slot2 = static_cast<uint16_t>(progress.vuzuriv_slot2);
}

// PENDING: player
void fixed_build() {}
// PENDING: player
void vuzuriv_setup() {}

// PENDING: player
void vuzuriv_reset() {
    // Resets only the fields listed; the others keep their values.
    for (Companion& c : companion) {
        c.x = 0.0;
        c.y = 176.0;
        c.speed = 0.0;
        c.facing = 0.0;
        c.heading = 0.0;
        c.cnt = 0;
        c.frame = 0;
        c.barrier = 0;
        c.near_boss = 0;
    }
}

// PENDING: player
void restore_build(const Build& b, int equip_row) {
    for (int i = 0; i < STATUS_COUNT; ++i) progress.status[i] = b.status[i];
    // The cast undoes the signed storage of save_build: 40000 is held as -25536 and becomes 40000
    // again.
    for (int i = 0; i < 10; ++i) progress.story_flag[i] = static_cast<uint16_t>(b.story_flag[i]);
    for (int i = 0; i < ITEM_IDS; ++i) progress.item_flag[i] = b.item_flag[i];
    for (int i = 0; i < ITEM_LEVELS; ++i) progress.item_level[i] = b.item_level[i];
    for (int i = 0; i < TEMP_ITEMS; ++i) progress.temp_item[i] = b.temp_item[i];
    for (int i = 0; i < OPTION_COUNT; ++i) progress.option[i] = b.option[i];
    // With an invalid row the equipment is left alone while everything else is still restored.
    if (equip_row >= 0 && equip_row < EQUIP_ROWS) {
        for (int i = 0; i < EQUIP_SLOTS; ++i) progress.equip[equip_row][i] = b.equip[i];
    }
    progress.vuzuriv_slot = b.vuzuriv_slot;
    progress.vuzuriv_slot2 = b.vuzuriv_slot2;
}
