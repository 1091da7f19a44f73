// Kotori's partner, allies and training guards as the real enemy kinds run
// them: the partner answers each order with its own act and bullet group, goes
// back to waiting at its restart, and the allies and guards she calls fire.
#include "boss/second/kotori.h"
#include "boss/boss_tables.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_spawn.h"
#include "enemy/enemy_table.h"
#include "enemy/records.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int PARTNER = 45;

// The group the enemy in slot i started, -1 none.
int group_of(int i) {
    for (const BulletGroup& g : bullet_group) {
        if (g.state != 0 && g.owner == i) return g.pattern;
    }
    return -1;
}

int live_group_bullets(int i) {
    int n = 0;
    for (const BulletGroup& g : bullet_group) {
        if (g.state == 0 || g.owner != i) continue;
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    return n;
}

// The enemies' pass and their groups', as the action frame runs them.
void enemy_frame() {
    enemy_main();
    bullet_group_main();
}

bool logged_invalid() {
    for (int k = 0; k < debug_overlay_line_count(); ++k) {
        const char* line = debug_overlay_line(k);
        if (std::strstr(line, "enemyact") != nullptr || std::strstr(line, "enemy[i]") != nullptr) return true;
    }
    return false;
}

// A blank story or hard-training fight whose first fighting frame summoned the
// partner into slot 0, run until it waits in act 1.
void fight_with_partner(int mode) {
    reset_boss_world();
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    gl.mode = mode;
    boss.kind = 26;
    boss.act = 1;
    boss.cnt = 10;
    gl.mode == 0 ? bossact_kotori() : bossact_kotori_h();
    ASSERT_EQ(enemy[0].pattern, PARTNER);
    ASSERT_EQ(enemy[0].variant, mode);
    for (int f = 0; f < 200 && enemy[0].act != 1; ++f) enemy_frame();
    ASSERT_EQ(enemy[0].act, 1) << "walked in from beside the field, it enters into act 1";
}

}  // namespace

using KotoriPartner = BossWorld;

// Story's partner is variant 0, hard training's variant 2; each order is the
// partner's act of that number, with the group it starts and the frame of it.
TEST_F(KotoriPartner, EachOrderRunsThePartnersActWithItsGroup) {
    struct Case { int mode, order, pattern, at; };
    for (const Case& k : {Case{0, 2, 28, 50}, Case{0, 3, 19, 10}, Case{0, 4, 27, 50}, Case{0, 5, 48, 50},
                          Case{0, 6, 46, 50}, Case{2, 2, 28, 50}, Case{2, 3, 25, 10}, Case{2, 4, 27, 50},
                          Case{2, 5, 47, 50}, Case{2, 6, 39, 50}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " order " << k.order);
        fight_with_partner(k.mode);
        kotori_partner_order(k.order);
        ASSERT_EQ(enemy[0].act, k.order);
        for (int f = 1; f < k.at; ++f) enemy_frame();
        EXPECT_EQ(group_of(0), -1) << "nothing before its frame";
        enemy_frame();
        EXPECT_EQ(group_of(0), k.pattern);
        for (int f = 0; f < 120; ++f) enemy_frame();
        EXPECT_EQ(enemy[0].act, k.order) << "an order is not replaced while it runs";
        EXPECT_FALSE(logged_invalid());
    }
}

// The ordered act ends with its group (the group's end step puts the partner
// back to act 0); it re-enters into act 1 and takes the next order there.
TEST_F(KotoriPartner, BackToWaitingWhenItsGroupEndsAndTakesTheNextOrder) {
    fight_with_partner(0);
    kotori_partner_order(5);
    kotori_partner_order(2);
    EXPECT_EQ(enemy[0].act, 5) << "not waiting: no order taken";
    bool fired = false;
    int f = 0;
    for (; f < 600 && enemy[0].act != 1; ++f) {
        enemy_frame();
        fired = fired || live_group_bullets(0) > 0;
    }
    EXPECT_TRUE(fired) << "group 48 puts bullets on the field";
    ASSERT_EQ(enemy[0].act, 1) << "waiting again before the restart at 600";
    EXPECT_GT(f, 50);
    kotori_partner_order(2);
    EXPECT_EQ(enemy[0].act, 2);
}

// Her own acts give the orders: each act, run from its start with the real
// partner waiting, turns it into the ordered act, which starts its group.
TEST_F(KotoriPartner, HerActsOrderThePartnerIntoItsAttacks) {
    struct Case { int act, order, pattern; };
    for (const Case& k : {Case{1, 2, 28}, Case{16, 3, 19}, Case{21, 4, 27}, Case{46, 5, 48}, Case{56, 6, 46}}) {
        SCOPED_TRACE(::testing::Message() << "act " << k.act);
        fight_with_partner(0);
        boss.act = k.act;
        boss.cnt = 1;
        for (int f = 0; f < 200 && enemy[0].act == 1; ++f) {
            bossact_kotori();   // its act runs the barrage move too
            enemy_frame();
        }
        EXPECT_EQ(enemy[0].act, k.order);
        for (int n = 0; n < 60 && group_of(0) == -1; ++n) enemy_frame();
        EXPECT_EQ(group_of(0), k.pattern);
        EXPECT_FALSE(logged_invalid());
    }
}

// The allies of the story call (variant 1) and the hard call (variant 3) never
// take orders; they enter into act 1 or 2 and fire their group at frame 50.
TEST_F(KotoriPartner, AlliesFireTheirOwnGroups) {
    struct Case { int variant, pattern; };
    for (const Case& k : {Case{1, 27}, Case{3, 28}}) {
        SCOPED_TRACE(k.variant);
        reset_boss_world();
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
        gl.mode = k.variant == 1 ? 0 : 2;
        enemy_summon_at(PARTNER, k.variant, 100000, 200, 120);
        int slot = -1;
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            if (enemy[i].active == 1) slot = i;
        }
        ASSERT_GE(slot, 0);
        enemy_frame();
        const int act = enemy[slot].act;
        EXPECT_TRUE(act == 1 || act == 2) << act;
        for (int f = 2; f < 50; ++f) enemy_frame();
        EXPECT_EQ(group_of(slot), -1);
        enemy_frame();
        EXPECT_EQ(group_of(slot), k.pattern);
        bool fired = false;
        for (int f = 0; f < 200; ++f) {
            enemy_frame();
            fired = fired || live_group_bullets(slot) > 0;
        }
        EXPECT_TRUE(fired);
        EXPECT_FALSE(logged_invalid());
    }
}

// The training guards by the choice count, summoned where her call puts them,
// run their own kinds' acts and fire within their first ten seconds.
TEST_F(KotoriPartner, TrainingGuardsRunTheirKindsAndFire) {
    struct Case { int count, pattern; };
    for (const Case& k : {Case{3, 4}, Case{6, 34}, Case{9, 32}, Case{12, 11}}) {
        SCOPED_TRACE(k.pattern);
        reset_boss_world();
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
        gl.mode = 1;
        boss.kind = 26;
        boss.act_count = k.count;
        pattern_at([] { kotori_call_guards_t(0, 999); }, 0);
        pattern_at([] { kotori_call_guards_t(0, 999); }, 60);   // one more, of variant 0
        int guards = 0;
        for (const Enemy& e : enemy) guards += e.active == 1 && e.pattern == k.pattern ? 1 : 0;
        ASSERT_EQ(guards, 2);
        bool fired[ENEMY_COUNT] = {};
        for (int f = 0; f < 600; ++f) {
            enemy_frame();
            for (int i = 0; i < ENEMY_COUNT; ++i) fired[i] = fired[i] || group_of(i) != -1;
            player.hp = player.hp_max;
        }
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            if (enemy[i].pattern != k.pattern || enemy[i].active != 1) continue;
            EXPECT_TRUE(fired[i]) << "slot " << i << " variant " << enemy[i].variant;
        }
        EXPECT_FALSE(logged_invalid());
    }
}
