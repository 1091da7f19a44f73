// The player's per-frame status: effective powers with their bonuses, timers,
// hyper-tension mode and heavy damage.
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

namespace {

struct PlayerStatus : PlayerWorld {
    void SetUp() override {
        PlayerWorld::SetUp();
        player.shot_base = 100;
        player.blade_base = 100;
        player.bomb_base = 100;
        player.defense_base = 1;
        player.hp_max = 800;
        player.hp = 800;
        gl.count = 1000;
    }
};

}  // namespace

TEST_F(PlayerStatus, LowHpBonusesByBand) {
    progress.item_level[3] = 2;
    struct Case {
        double hp;
        int shot, blade, bomb;
    };
    // Between an eighth and a quarter: shot and blade +40, the bomb nothing at
    // level 2; below an eighth: +100 and the bomb +60.
    const Case cases[] = {{400, 100, 100, 100}, {150, 140, 140, 100}, {90, 200, 200, 160}};
    for (const Case& k : cases) {
        player.hp = k.hp;
        player_status();
        EXPECT_EQ(player.shot_power, k.shot) << k.hp;
        EXPECT_EQ(player.blade_power, k.blade) << k.hp;
        EXPECT_EQ(player.bomb_power, k.bomb) << k.hp;
    }
    progress.item_level[3] = 1;
    player.hp = 150;
    player_status();
    EXPECT_EQ(player.bomb_power, 140);   // the bomb takes its 40 only at level 1
    progress.equip[0][0] = 14;
    player_status();
    EXPECT_EQ(player.shot_power, 100);   // the loadout switches the bonus off
}

TEST_F(PlayerStatus, PowersBySlotAndFatigue) {
    player.power_bonus = 30;
    blade_combo.penalty = 500;
    player_status();
    EXPECT_EQ(blade_combo.penalty, 498);   // fatigue falls 2 a frame outside a swing
    EXPECT_EQ(player.blade_power, 0);      // never below 0
    EXPECT_EQ(player.shot_power, 130);
    EXPECT_EQ(player.bomb_power, 145);     // bonus x 1.5, truncated
    EXPECT_EQ(battle.blade_used, 1);

    blade_combo.state = 1;
    player_status();
    EXPECT_EQ(blade_combo.penalty, 498);   // not during a swing

    blade_combo = {};
    for (int c : {1, 3, 4}) {
        player.chara = c;
        player_status();
        EXPECT_EQ(player.blade_power, c == 1 ? 0 : 130) << c;
        EXPECT_EQ(player.shot_power, c == 1 ? 130 : 0) << c;
    }
}

TEST_F(PlayerStatus, HyperModeStartsTwiceAndRunsOut) {
    hyper_tension_up();
    hyper_tension_up();
    EXPECT_EQ(player.hyper, 1600);
    EXPECT_EQ(player.tension_up, 1600);
    EXPECT_EQ(player.invincible, 90);
    EXPECT_EQ(se_request[62], 1);
    player.chara = 3;
    hyper_tension_up();
    EXPECT_EQ(player.invincible, 2400);   // slot 3 is invincible for the whole hyper time

    // tension_up stands still while hyper runs; the end sets the tension.
    player.hyper = 2;
    player.tension_up = 50;
    item[3].active = 1;
    item[3].kind = 6;
    player_status();
    EXPECT_EQ(player.tension_up, 50);
    player_status();
    EXPECT_EQ(player.hyper, 0);
    EXPECT_EQ(player.tension, 50);
    EXPECT_EQ(player.tension_up, 0);
    EXPECT_EQ(item[3].count, 590);
    player_status();
    EXPECT_EQ(player.tension_up, 0);
}

TEST_F(PlayerStatus, TryHyperNeedsAFightingBossInTraining) {
    player.tension = 100;
    player.tension_up = 5;
    player.invincible = 20;
    EXPECT_EQ(check_hyper_tension(), 0);   // no boss
    boss.active = 1;
    boss.state = 2;
    EXPECT_EQ(check_hyper_tension(), 0);   // story mode
    gl.mode = 1;
    player.hurt = 1;
    EXPECT_EQ(check_hyper_tension(), 0);
    player.hurt = 0;
    EXPECT_EQ(check_hyper_tension(), 1);
    EXPECT_EQ(player.hyper, 800);
}

TEST_F(PlayerStatus, HeavyDamageByTheHpRing) {
    // The first 75 frames of a stage never start it.
    for (gl.count = 1; gl.count < 75; ++gl.count) {
        player.hp = gl.count == 10 ? 800 : 100;
        player_status();
        EXPECT_EQ(player.hurt, 0);
    }
    player.hp = 800;
    for (; gl.count < 150; ++gl.count) player_status();
    player.hp = 700;   // a drop of 100 > 800 / 9 within 75 frames
    for (; gl.count < 225 && player.hurt == 0; ++gl.count) player_status();
    EXPECT_EQ(player.hurt, 120);
    EXPECT_EQ(player.invincible, 120);
    EXPECT_EQ(battle.heavy_hits, 1);
}

TEST_F(PlayerStatus, BossProximityCounter) {
    boss.active = 1;
    boss.x = player.x + 50;
    boss.y = player.y;
    player_status();
    player_status();
    EXPECT_EQ(player.boss_near, 2);
    boss.x = player.x + 120;   // between 100 and 150: stays
    player_status();
    EXPECT_EQ(player.boss_near, 2);
    boss.x = player.x + 200;
    player_status();
    player_status();
    EXPECT_EQ(player.boss_near, 0);
    EXPECT_EQ(player.cnt, 5);
}
