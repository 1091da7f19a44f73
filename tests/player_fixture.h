// A blank action world for the player's tests: every record the player code
// reads emptied, the player at its start place, pad buttons on fixed indices.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

// Pad indices the fixture gives the configurable actions.
enum : int { PAD_SHOT = 4, PAD_BLADE = 5, PAD_SLOW = 6, PAD_LOCK = 7, PAD_START = 8, PAD_BOMB = 9, PAD_SUPPORT = 10 };
// The fixed direction buttons.
enum : int { PAD_DOWN = 0, PAD_LEFT = 1, PAD_RIGHT = 2, PAD_UP = 3 };

inline void reset_player_world() {
    clear_player();
    clear_blade_combo();
    clear_special();
    clear_scroll();
    for (Shot& s : shot) clear_shot(s);
    for (Blade& b : blade) clear_blade(b);
    for (Companion& c : companion) clear_companion(c);
    for (Enemy& e : enemy) clear_enemy(e);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (Barrage& b : barrage) clear_barrage(b);
    for (Block& b : block) clear_block(b);
    for (Item& it : item) clear_item(it);
    clear_boss();
    clear_shake();
    std::memset(&progress, 0, sizeof progress);
    std::memset(&gl, 0, sizeof gl);
    std::memset(&battle, 0, sizeof battle);
    for (int32_t& p : pad) p = 0;
    for (int32_t& r : se_request) r = 0;
    for (int32_t& h : hp_ring) h = 0;
    heal_kit_used = 0;
    key_config = {PAD_LEFT, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_SHOT, PAD_BLADE, PAD_SLOW, PAD_LOCK, PAD_START, PAD_BOMB,
                  PAD_SUPPORT};
    player.x = 160;
    player.y = 176;
    player.angle = PI / 2;
    player.frame = 4;
}

struct PlayerWorld : ::testing::Test {
    void SetUp() override { reset_player_world(); }
};
