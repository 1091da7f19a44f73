// An empty action world for the contact and damage tests: every table the hit
// passes read is cleared before and after each test.
#pragma once

#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <gtest/gtest.h>

#include <cstring>

// The tables are globals shared by the whole test program, so whatever is not reset here carries
// over into the next test. The non-zero starting values come last, where no clear can overwrite
// them.
inline void clear_hits_world() {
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
    clear_boss();
    for (Block& b : block) clear_block(b);
    for (Emitter& e : emitter) clear_emitter(e);
    battle = Battle{};
    // A raw byte clear, valid only while progress has no members that manage memory of their own.
    std::memset(static_cast<void*>(&progress), 0, sizeof progress);
    std::memset(se_request, 0, sizeof se_request);
    gl = GameState{};
    replay.state = 0;
    player.defense = 1;
    player.hp = player.hp_max = 100;
    boss.atk_rate = 1;
}

class HitsWorld : public ::testing::Test {
protected:
    void SetUp() override { clear_hits_world(); }
    void TearDown() override { clear_hits_world(); }

    // Writes only the fields listed and does not clear the slot first; the rest keep what
    // clear_enemy or an earlier step of the test left there.
    static Enemy& put_enemy(int e, double x, double y, int radius, int hp = 100) {
        Enemy& en = enemy[e];
        en.active = 1;
        en.x = x;
        en.y = y;
        en.radius = radius;
        en.hp = en.hp_max = hp;
        en.attribute = 6;
        return en;
    }
    static Shot& put_shot(int s, double x, double y, double power, int radius = 6) {
        Shot& sh = shot[s];
        sh.active = 1;
        sh.x = x;
        sh.y = y;
        sh.power = power;
        sh.radius = radius;
        sh.cnt = 1;
        sh.element = -1;
        return sh;
    }
    // A live bullet of group g (the group in use, owner `owner`).
    static Bullet& put_group_bullet(int g, int i, double x, double y, double range = 4, int owner = 0) {
        // State and owner belong to the group, so each call rewrites them for its other bullets
        // too: a bullet put with owner 3, then a second in the same group with the default, leaves
        // both under owner 0.
        bullet_group[g].state = 1;
        bullet_group[g].owner = owner;
        Bullet& b = bullet_group[g].bullet[i];
        b.active = 1;
        b.x = x;
        b.y = y;
        b.range = range;
        b.scale = 1;
        b.cnt = 30;
        b.life = 1000;
        b.power = 10;
        return b;
    }
    static Bullet& put_boss_bullet(int k, int i, double x, double y, double range = 4) {
        // Boss bullets live in the barrage table, which is switched on by flag and is given no
        // owner here.
        barrage[k].flag = 1;
        Bullet& b = barrage[k].bullet[i];
        b.active = 1;
        b.x = x;
        b.y = y;
        b.range = range;
        b.scale = 1;
        b.cnt = 30;
        b.life = 1000;
        b.power = 10;
        return b;
    }
    // A fighting boss at (x, y).
    static void put_boss(double x, double y, int range) {
        // Leaves atk_rate at the 1 set by clear_hits_world.
        boss.active = 1;
        boss.state = 2;
        boss.x = x;
        boss.y = y;
        boss.range = range;
        boss.hp = boss.hp_max = 100000;
    }
    // Draws made since seed s: compares with a fresh generator of the same seed.
    static int draws_since_seed(int seed, int limit = 64) {
        // Takes one output and then reseeds, so the generator's position is lost; a second call
        // without reseeding would not count the test's draws.
        const uint32_t next = random_raw();
        seed_random(seed);
        // After three draws the next output is the fourth of the sequence, so n = 0, 1 and 2 miss
        // and n = 3 matches.
        for (int n = 0; n < limit; ++n) {
            if (random_raw() == next) return n;
        }
        // With the default limit, counts of 0 to 63 can be found; 64 draws or more end here.
        return -1;
    }
};
