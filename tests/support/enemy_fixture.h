// A cleared enemy world for the enemy tests: tables, waves, blocks, the scroll,
// the boss and the counters the spawners and acts read.
#pragma once

#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "stage/records.h"

#include <gtest/gtest.h>

#include <cstring>

class EnemyWorld : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        for (Enemy& e : enemy) clear_enemy(e);
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
        for (Wave& w : wave) clear_wave(w);
        for (Block& b : block) clear_block(b);
        required_kills = 0;
        clear_boss();
        clear_player();
        clear_scroll();
        battle = Battle{};
        gl.mode = 0;
        gl.route = 0;
        gl.spawn_count = 0;
        gl.wait_flag = 0;
        gl.screen_enemies = 0;
        gl.kill_count = 0;
        gl.block_num = 0;
        gl.count = 0;
        gl.boss_time = 0;
        progress.item_level[4] = 0;
        std::memset(se_request, 0, sizeof se_request);
        clear_debug_overlay();
        seed_random(4357);
    }

    // The raw output that follows `draws` draws after seeding with `seed`: equal
    // to the next raw output after the code under test made exactly that many.
    static uint32_t raw_after(int seed, int draws) {
        seed_random(seed);
        for (int k = 0; k < draws; ++k) random_raw();
        return random_raw();
    }

    // An active enemy of the kind at (x, y) in slot i, as a spawner leaves it.
    static Enemy& place(int i, int pattern, int variant, double x, double y) {
        Enemy& e = enemy[i];
        clear_enemy(e);
        e.active = 1;
        e.pattern = pattern;
        e.variant = variant;
        e.radius = enemy_radius_table[pattern];
        e.through = enemy_through_table[pattern];
        e.hp = e.hp_max = 1000;
        e.power = 6;
        e.x = x;
        e.y = y;
        return e;
    }

    static bool log_has(const char* text) {
        for (int k = 0; k < debug_overlay_line_count(); ++k) {
            if (std::strstr(debug_overlay_line(k), text) != nullptr) return true;
        }
        return false;
    }
};
