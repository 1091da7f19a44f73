// A cleared action world for the tests of effects, items, pickups, blocks,
// the pause and the stage end; the records a test changes are put back after.
#pragma once

#include "action/action_check.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// Puts the action world into a known empty state and keeps one test's changes from reaching the
// next. clear_world resets the record tables, counters, pad and on-screen log, and WorldTest calls
// it before and after each test. SetUp saves gl, progress and config before it resets the first
// two, and TearDown writes the saved copies back. A test may also call clear_world midway, but
// must then set up player HP again.
inline void clear_world() {
    for (Effect& e : effect) clear_effect(e);
    for (int32_t& p : effect_present) p = 0;
    blade_hit_count = 0;
    for (Item& it : item) clear_item(it);
    for (Pickup& p : pickup) clear_pickup(p);
    drop_sound_count = 0;
    magnet_prev = 0;
    for (Block& b : block) clear_block(b);
    for (Shot& s : shot) clear_shot(s);
    for (Enemy& e : enemy) clear_enemy(e);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (Barrage& b : barrage) clear_barrage(b);
    for (Emitter& e : emitter) clear_emitter(e);
    for (Companion& c : companion) clear_companion(c);
    for (Blade& b : blade) clear_blade(b);
    clear_player();
    clear_blade_combo();
    clear_special();
    clear_boss();
    clear_shake();
    clear_flash();
    clear_scroll();
    std::memset(&battle, 0, sizeof battle);
    for (int32_t& r : se_request) r = 0;
    replay.state = 0;
    pause_wait = pause_return_state = pause_cursor = pause_skip_count = stage_end_count = 0;
    // Each entry counts the frames a button has been down, so a leftover value would read as a
    // press in the next test.
    for (int32_t& p : pad) p = 0;
    clear_debug_overlay();
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_gl_ = gl;
        saved_progress_ = std::make_unique<Progress>(progress);
        saved_config_ = std::make_unique<Config>(config);
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        clear_world();
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        // Set after clear_world, which clears the player record; the action check takes a player
        // at 0 HP as defeated.
        player.hp_max = 1000;
        player.hp = 1000;
    }
    void TearDown() override {
        clear_world();
        gl = saved_gl_;
        progress = *saved_progress_;
        config = *saved_config_;
    }
    // The on-screen log holds a line containing `text`.
    static bool logged(const char* text) {
        // Matches by substring, so a fragment such as "item.kind" is enough.
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            if (std::strstr(debug_overlay_line(i), text) != nullptr) return true;
        }
        return false;
    }
    static std::string message(int line) { return player.msg[line]; }
    GameState saved_gl_{};
    std::unique_ptr<Progress> saved_progress_;
    std::unique_ptr<Config> saved_config_;
};
