// A clean enemy table, bullet groups and bullet kinds for the bullet-group tests,
// and a way to count the generator's draws without a scripted generator.
#pragma once

#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class BulletFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (Enemy& e : enemy) clear_enemy(e);
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
        clear_player();
        scroll_speed = 0;
        std::fill(std::begin(se_request), std::end(se_request), 0);
        // The kinds as the common load fills them.
        for (int k = 0; k < BULLET_KINDS; ++k) bullet_kind[k] = {};
        for (int k = 0; k < COMMON_BULLET_KINDS; ++k) {
            const BulletKindRow& r = common_bullet_kind[k];
            bullet_kind[k] = {r.w, r.h, r.frames, r.flag, r.range};
        }
    }
    void TearDown() override { SetUp(); }

    // An owner in the middle of the field, acting.
    static Enemy& make_owner(int i, int variant = 0) {
        Enemy& o = enemy[i];
        o.active = 1;
        o.x = 320;
        o.y = 176;
        o.power = 6;
        o.radius = 16;
        o.variant = variant;
        o.act = 5;
        return o;
    }
};

// The first n raw outputs after seed_random(seed).
inline std::vector<uint32_t> raw_sequence(int seed, int n) {
    seed_random(seed);
    std::vector<uint32_t> out(n);
    for (uint32_t& r : out) r = random_raw();
    return out;
}

// random_int(max) as it comes out of one raw output.
inline int draw_of(uint32_t raw, int max) {
    return static_cast<int>((static_cast<int64_t>(raw) * static_cast<int64_t>(max + 1)) >> 32);
}

// rand_spread(x) of one raw output, in the stated order.
inline double spread_of(uint32_t raw, double x) { return draw_of(raw, 10000) * (x + x) / 10000 - x; }

// Draws made since seed_random(seed): where the generator's next output sits in
// the sequence. -1 when it is further than `limit`.
inline int draws_since(int seed, int limit = 4000) {
    const uint32_t next = random_raw();
    const std::vector<uint32_t> seq = raw_sequence(seed, limit + 1);
    for (int k = 0; k <= limit; ++k) {
        if (seq[k] == next) return k;
    }
    return -1;
}
