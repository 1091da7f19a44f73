// The four hit passes: who is hit first, what breaks, what counts and what is released.
#include "action/damage.h"
#include "action/geometry.h"
#include "action/hit_passes.h"
#include "action/hit_tests.h"
#include "tests/support/hits_fixture.h"

#include <cmath>
#include <cstdint>

namespace {

// Runs the shot, bullet, blade and wall passes over small worlds built in the global arrays and
// checks which objects were damaged, broken, grazed or released. A test places objects through the
// fixture helpers, calls a pass and reads the same arrays back; a second call shows what the pass
// remembers from the first. The player stands at 320, 300 with a hit range of 3 inside a graze
// range of 20, so a bullet 10 or 15 away grazes without hitting. Clearing the world discards that
// setup, so tests that clear it and need the player place it again.
class HitsPasses : public HitsWorld {
protected:
    void SetUp() override {
        // The base setup comes first so that the player values are laid over its world and not
        // wiped by it.
        HitsWorld::SetUp();
        player.x = 320;
        player.y = 300;
        player.hit_range = 3;
        player.graze_range = 20;
    }
};

TEST_F(HitsPasses, NonPiercingShotDamagesOnlyTheFirstEnemy) {
    // Enemy 3 is placed first and lies exactly under the shot, yet enemy 1 is hit: the slot order
    // decides, not the distance or the order of placing.
    put_enemy(3, 100, 100, 10);
    put_enemy(1, 104, 100, 10);
    put_shot(7, 100, 100, 10);
    hit_shot();
    EXPECT_EQ(enemy[1].hp, 90);
    EXPECT_EQ(enemy[3].hp, 100);
    EXPECT_EQ(shot[7].active, 0);
    EXPECT_EQ(enemy[1].flash, 1);
}

TEST_F(HitsPasses, PiercingShotStopsAtAnEnemyItAlreadyHit) {
    put_enemy(0, 100, 100, 10);
    put_enemy(1, 104, 100, 10);
    Shot& s = put_shot(0, 100, 100, 10);
    s.pierce = 1;
    // The shot is marked as having hit enemy 0 already. It still overlaps that enemy, and the
    // search ends there, so enemy 1 behind it is spared and the shot flies on.
    s.enemy_hit[0] = 1;
    hit_shot();
    EXPECT_EQ(enemy[0].hp, 100);
    EXPECT_EQ(enemy[1].hp, 100);
    EXPECT_EQ(s.active, 1);
    player.chara = 1;   // character 1's piercing shots go on through
    hit_shot();
    EXPECT_EQ(enemy[0].hp, 100);
    EXPECT_EQ(enemy[1].hp, 90);
    EXPECT_EQ(s.enemy_hit[1], 1);
}

// The flinch threshold is damage: trunc(shot.power), taken before the attribute's x3.
TEST_F(HitsPasses, DamageSumCountsTheShotsOwnDamage) {
    // A row counts towards the flinch sum only if the shot staggers, the enemy is not tackling and
    // no guard refuses the damage.
    struct Case {
        int stagger, tackle, guard;
        int hp_after, sum_after;
    } cases[] = {
        {1, 0, 0, 68, 10},   // 3 x 10.7 = 32 damage, 10 counted
        {0, 0, 0, 68, 0},
        {1, 1, 0, 68, 0},
        {1, 0, 1, 100, 0},
    };
    for (const Case& c : cases) {
        clear_hits_world();
        Enemy& e = put_enemy(0, 100, 100, 10);
        e.attribute = 2;
        e.tackle = c.tackle;
        e.guard = c.guard;
        Shot& s = put_shot(0, 100, 100, 10.7);
        // An element equal to the enemy's attribute triples the damage before truncation: 10.7 x 3
        // = 32.1, so 32 is taken and 100 HP becomes 68.
        s.element = 2;
        s.stagger = c.stagger;
        hit_shot();
        EXPECT_EQ(e.hp, c.hp_after);
        EXPECT_EQ(e.damage_sum, c.sum_after);
    }
}

TEST_F(HitsPasses, ExplosionLeavesToughEnemiesTheirHp) {
    player.bomb_power = 2;
    player.bomb_scale = 1.5;
    player.bomb_mult = 1;
    for (int tough = 0; tough < 2; ++tough) {
        clear_hits_world();
        // The bomb values have to be set after the clear, which would otherwise wipe them.
        player.bomb_power = 2;
        player.bomb_scale = 1.5;
        player.bomb_mult = 1;
        Enemy& e = put_enemy(0, 100, 100, 10, 1000);
        e.fixed_summon = tough;
        Shot& s = put_shot(0, 100, 100, 1);
        s.behaviour = 13;
        s.pierce = 1;
        s.cnt = 99;   // a bomb shot younger than 100 frames takes part in nothing
        hit_shot();
        EXPECT_EQ(e.hp, 1000);
        s.cnt = 100;
        // In one pass the bomb touches the enemy, turns into the explosion with its own power and
        // radius, restarts its count and already deals its damage.
        hit_shot();
        EXPECT_EQ(s.behaviour, 19);
        EXPECT_EQ(s.power, 450);   // trunc(2 x 1.5 x 1) x 150
        EXPECT_EQ(s.radius, 150);
        EXPECT_EQ(s.cnt, 0);
        // The tough enemy loses the explosion's power, 1000 - 450 = 550. The ordinary one is set
        // to 0 HP whatever it had left.
        EXPECT_EQ(e.hp, tough ? 550 : 0);
        EXPECT_EQ(e.active, 1);      // a 0-HP enemy falls at its next damage
        EXPECT_EQ(s.enemy_hit[0], tough ? 1 : 0);
    }
}

TEST_F(HitsPasses, CancelShotsBreakTheNearestOrEveryTouchedBullet) {
    auto three = [] {
        // The sums are 20000 for this bullet, 19405 for the next and 19805 for the third. The shot
        // lies exactly on the first, but the smallest sum is the one that gets broken.
        put_group_bullet(0, 0, 100, 100);
        put_group_bullet(0, 1, 98, 99);    // smallest x^2 + y^2
        put_group_bullet(2, 5, 101, 98);
    };
    three();
    Shot& s = put_shot(0, 100, 100, 1);
    s.cancel = 1;
    hit_shot();
    EXPECT_EQ(bullet_group[0].bullet[1].active, 0);
    EXPECT_EQ(bullet_group[0].bullet[0].active, 1);
    EXPECT_EQ(bullet_group[2].bullet[5].active, 1);
    // A cancelling shot without pierce is used up by the one bullet it breaks. The piercing shot
    // below breaks all three and survives.
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(se_request[37], 1);

    clear_hits_world();
    three();
    Shot& p = put_shot(0, 100, 100, 1);
    p.cancel = 1;
    p.pierce = 1;
    hit_shot();
    EXPECT_EQ(bullet_group[0].bullet[0].active, 0);
    EXPECT_EQ(bullet_group[0].bullet[1].active, 0);
    EXPECT_EQ(bullet_group[2].bullet[5].active, 0);
    EXPECT_EQ(p.active, 1);
}

TEST_F(HitsPasses, YoungBossBulletsResistBreaking) {
    struct Case {
        // A piercing shot breaks a boss bullet only from frame 21 on, an ordinary one from frame
        // 11. The row with freeze shows that a time stop lifts the age limit.
        int pierce, cnt, freeze;
        bool broken;
    } cases[] = {
        {1, 20, 0, false}, {1, 21, 0, true}, {1, 5, 1, true},
        {0, 10, 0, false}, {0, 11, 0, true},
    };
    for (const Case& c : cases) {
        clear_hits_world();
        // The freeze must be set after the clear, since it is part of the player state that each
        // row starts anew.
        player.freeze = c.freeze;
        Bullet& b = put_boss_bullet(1, 9, 100, 100);
        b.cnt = c.cnt;
        Shot& s = put_shot(0, 100, 100, 1);
        s.cancel = 1;
        s.pierce = c.pierce;
        hit_shot();
        EXPECT_EQ(b.active == 0, c.broken) << c.pierce << " " << c.cnt << " " << c.freeze;
    }
    // A bullet that survives hits (pierce 2) is never broken by shots.
    clear_hits_world();
    put_boss_bullet(0, 0, 100, 100).pierce = 2;
    put_shot(0, 100, 100, 1).cancel = 1;
    hit_shot();
    EXPECT_EQ(barrage[0].bullet[0].active, 1);
}

TEST_F(HitsPasses, BossTakesEachShotOnceAndTheTimeStopStoresHits) {
    put_boss(200, 100, 40);
    Shot& s = put_shot(0, 200, 100, 25.9);
    s.pierce = 1;
    s.stagger = 1;
    hit_shot();
    // The shot's power is truncated first, so 25.9 costs the boss 25.
    EXPECT_EQ(boss.hp, 100000 - 25);
    EXPECT_EQ(boss.hit_flag, 1);
    EXPECT_EQ(boss.hits, 1);
    // The piercing shot still overlaps the boss, but it has hit once already and changes neither
    // the HP nor the hit count.
    hit_shot();
    EXPECT_EQ(boss.hp, 100000 - 25);
    EXPECT_EQ(boss.hits, 1);

    player.freeze = 1;
    // Starting at 99 lets two shots in one pass reach past the limit: the stored hits stop at 100.
    player.stored_hits = 99;
    put_shot(1, 200, 100, 1);
    put_shot(2, 200, 100, 1);
    hit_shot();
    EXPECT_EQ(player.stored_hits, 100);
    EXPECT_EQ(shot[1].active, 0);
    // No damage while the boss is not fighting.
    boss.state = 1;
    put_shot(3, 200, 100, 1000);
    hit_shot();
    // The shot is not used up either, so a boss that is not fighting is skipped entirely rather
    // than hit for zero.
    EXPECT_EQ(shot[3].active, 1);
}

TEST_F(HitsPasses, SwingHitsOneEnemyPerFrameAndTheBossOncePerSwing) {
    player.x = 100;
    player.y = 100;
    player.angle = HALF_PI;
    put_enemy(0, 130, 100, 10);
    put_enemy(1, 132, 100, 10);
    put_boss(140, 100, 20);
    BladeCombo& bc = blade_combo;
    bc.state = 1;
    // The bound is exclusive: frame 5 does nothing and frame 6 is the first that hits.
    bc.active = 5;   // hit_from 0 means 5: not yet
    bc.hit_to = 20;
    bc.damage = 30;
    bc.x = 100;
    bc.y = 100;
    bc.radius = 40;
    bc.half_angle = 1;
    hit_shot();
    EXPECT_EQ(enemy[0].hp, 100);
    bc.active = 6;
    // The boss is hit in the same frame as enemy 0, so it does not use up the one enemy a frame
    // may hit.
    hit_shot();
    EXPECT_EQ(enemy[0].hp, 70);
    EXPECT_EQ(enemy[1].hp, 100);
    EXPECT_EQ(enemy[0].act, -2);   // staggered
    EXPECT_EQ(boss.hp, 100000 - 30);
    EXPECT_EQ(boss.break_hits, 1);
    EXPECT_EQ(se_request[65], 1);
    // Enemy 0 is remembered for the whole swing, so the second frame moves on to enemy 1. The boss
    // is remembered as well and loses nothing more.
    hit_shot();
    EXPECT_EQ(enemy[0].hp, 70);
    EXPECT_EQ(enemy[1].hp, 70);
    EXPECT_EQ(boss.hp, 100000 - 30);
}

TEST_F(HitsPasses, HitCooldownDividesAndResistanceWeakens) {
    player.defense = 2;
    // The cooldown is divided as an integer, so 25 counts like 20.
    player.hit_cool = 25;   // divisor 25 / 10 + 1 = 3
    put_group_bullet(0, 0, 320, 300).power = 300;
    hit_bullet();
    // 300 / defence 2 = 150, and 150 / 3 = 50, which leaves 50 HP. The hit then sets the cooldown
    // to 10, so a following hit is halved.
    EXPECT_EQ(player.hp, 50);
    EXPECT_EQ(player.hit_cool, 10);
    EXPECT_EQ(player.hit_taken, 1);
    EXPECT_EQ(battle.hits, 1);
    EXPECT_EQ(bullet_group[0].bullet[0].active, 0);

    // The owner's family 1 against resistance item 21 at level 5: c = 1.1.
    clear_hits_world();
    player.x = 320;
    player.y = 300;
    player.hit_range = 3;
    player.defense = 2;
    player.hit_cool = 25;
    // A group bullet gets its family from the enemy that owns the group, here slot 4, which is why
    // an owner is placed although it stands far away.
    put_enemy(4, 0, 0, 10).attribute = 1;
    progress.item_level[21] = 5;
    put_group_bullet(0, 0, 320, 300, 4, 4).power = 300;
    hit_bullet();
    EXPECT_DOUBLE_EQ(player.hp, 100 - 150.0 / 3 / 1.1);

    // Boss bullets: power x atk_rate / defence / divisor.
    clear_hits_world();
    player.x = 320;
    player.y = 300;
    player.hit_range = 3;
    player.defense = 2;
    player.hit_cool = 10;
    boss.atk_rate = 1.5;
    Bullet& b = put_boss_bullet(0, 0, 320, 300);
    b.power = 40;
    b.pierce = 2;   // survives the hit
    hit_bullet();
    // 40 x 1.5 / 2 = 30, and the cooldown of 10 gives the divisor 2, so 15 is lost.
    EXPECT_EQ(player.hp, 85);
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.uncounted, 1);
    hit_bullet();   // counted once
    // The surviving bullet lies on the player for two passes, but its uncounted mark keeps the hit
    // count at 1.
    EXPECT_EQ(battle.hits, 1);
}

TEST_F(HitsPasses, StackedCopiesHitOrGrazeOnce) {
    // The three bullets differ only in their slot. The first one hits and the others are removed
    // as its copies, so 20 is lost once and not three times.
    for (int i = 0; i < 3; ++i) put_group_bullet(0, i, 320, 300).power = 20;
    hit_bullet();
    EXPECT_EQ(player.hp, 80);
    EXPECT_EQ(battle.hits, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bullet_group[0].bullet[i].active, 0);
    // Boss bullets likewise, also the ones that survive their hit.
    for (int i = 0; i < 3; ++i) {
        Bullet& b = put_boss_bullet(0, 100 + i, 320, 300);
        b.power = 20;
        b.pierce = 2;
    }
    hit_bullet();
    // The first hit left a cooldown of 10, so the divisor is 2 and 20 becomes 10.
    EXPECT_EQ(player.hp, 70);   // halved: the cooldown of the first hit
    EXPECT_EQ(battle.hits, 2);
    EXPECT_EQ(barrage[0].bullet[100].active, 1);
    EXPECT_EQ(barrage[0].bullet[101].active, 0);
    EXPECT_EQ(barrage[0].bullet[102].active, 0);
    // This survivor would hit again in the graze check below, so it is taken out first.
    barrage[0].bullet[100] = Bullet{};

    for (int i = 0; i < 3; ++i) put_boss_bullet(1, 10 + i, 335, 300).cnt = 40;   // in the graze ring
    player.x = 320;
    seed_random(3);
    hit_bullet();
    EXPECT_EQ(player.tension, 1);
    // One draw for three bullets: the copies are marked as grazed without a spark of their own.
    EXPECT_EQ(draws_since_seed(3), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(barrage[1].bullet[10 + i].hit_state, 2);
    hit_bullet();   // grazed bullets graze no more
    EXPECT_EQ(player.tension, 1);
}

TEST_F(HitsPasses, GrazeSparksDrawOnlyWhenTheGrazeCounts) {
    // Group bullets count from frame 17 on. Boss bullets count from frame 33 on when the boss is
    // 50 away from the player, while at 61 away even one of 2 frames counts.
    struct Case {
        bool boss_bullet;
        int cnt;
        double boss_distance;
        int draws, tension;
    } cases[] = {
        {false, 16, 500, 0, 0}, {false, 17, 500, 1, 1},
        {true, 32, 50, 0, 0},   {true, 33, 50, 1, 1}, {true, 2, 61, 1, 1},
    };
    for (const Case& c : cases) {
        clear_hits_world();
        player.x = 320;
        player.y = 300;
        player.hit_range = 3;
        player.graze_range = 20;
        boss.x = 320 + c.boss_distance;
        boss.y = 300;
        Bullet& b = c.boss_bullet ? put_boss_bullet(0, 0, 330, 300) : put_group_bullet(0, 0, 330, 300);
        b.cnt = c.cnt;
        seed_random(17);
        hit_bullet();
        EXPECT_EQ(draws_since_seed(17), c.draws) << c.cnt;
        EXPECT_EQ(player.tension, c.tension) << c.cnt;
        // The bullet is marked in every row, also when it was too young to count, so it cannot
        // earn its graze later.
        EXPECT_EQ(b.hit_state, 2);
    }
}

TEST_F(HitsPasses, InvinciblePlayerErasesFreshBullets) {
    player.invincible = 30;
    // Both bullets fly inside the graze ring and neither touches the player. The fresh one is
    // erased there, while the one already grazed is left alone.
    Bullet& fresh = put_group_bullet(0, 0, 330, 300);
    Bullet& grazed = put_group_bullet(0, 1, 331, 300);
    grazed.hit_state = 2;
    hit_bullet();
    EXPECT_EQ(fresh.active, 0);
    EXPECT_EQ(grazed.active, 1);
    EXPECT_EQ(player.graze_flash, 3);
    EXPECT_EQ(player.hp, 100);
}

TEST_F(HitsPasses, ReflectedBulletsStrikeEnemiesNotThePlayer) {
    put_enemy(2, 320, 300, 10);   // standing on the player
    Bullet& b = put_group_bullet(0, 0, 320, 300);
    // The player is exactly under this bullet, so only the turned mark can explain that he keeps
    // his HP. The enemy loses the truncated power, 100 - 40 = 60.
    b.turned = 2;
    b.power = 40.5;
    hit_bullet();
    EXPECT_EQ(enemy[2].hp, 60);
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(player.hp, 100);
}

TEST_F(HitsPasses, PlayerBladesHitOnEvenFramesAndBreakOnOdd) {
    Blade& bl = blade[4];
    bl.active = 1;
    bl.length = 1;
    bl.follow = 2;
    bl.damage = 12;
    // The corners run round a strip 100 wide and 20 high that holds the enemy, the bullet and
    // later the player.
    const BladePoint q[4] = {{0, 0}, {100, 0}, {100, 20}, {0, 20}};
    for (int k = 0; k < 4; ++k) bl.quad[k] = q[k];
    put_enemy(0, 50, 10, 10);
    Bullet& b = put_group_bullet(0, 0, 60, 10);
    gl.count = 7;
    hit_blade();
    EXPECT_EQ(enemy[0].hp, 100);
    EXPECT_EQ(b.active, 0);
    // The odd frame broke the first bullet. A new one is needed to show that an even frame leaves
    // bullets alone.
    put_group_bullet(0, 0, 60, 10);
    gl.count = 8;
    hit_blade();
    EXPECT_EQ(enemy[0].hp, 88);
    EXPECT_EQ(enemy[0].act, -2);
    EXPECT_EQ(enemy[0].cnt, 8);
    EXPECT_EQ(bullet_group[0].bullet[0].active, 1);

    // A boss or enemy blade hurts the player once.
    Blade& beam = blade[0];
    // The copy takes over the quad, so both blades cover the player. Only follow 0 makes this one
    // hostile, and the loss is 40 / 2 = 20 from it alone.
    beam = bl;
    beam.follow = 0;
    beam.damage = 40;
    player.x = 50;
    player.y = 10;
    player.defense = 2;
    hit_blade();
    EXPECT_EQ(player.hp, 80);
    // The hit sets the length to 0, and that is what keeps the second pass from hurting the player
    // again.
    EXPECT_EQ(beam.length, 0);
    hit_blade();
    EXPECT_EQ(player.hp, 80);
}

TEST_F(HitsPasses, WallPassRemovesAtTheBorderAndInBlocks) {
    // This bullet and the next lie at the same spot outside the border, so only their life decides
    // which one is removed.
    Bullet& young = put_group_bullet(0, 0, -150, 0);
    young.life = 100;   // still within its life: stays outside the border
    Bullet& old = put_group_bullet(0, 1, -150, 0);
    old.life = 10;
    put_shot(0, 800, 10, 1);
    // A solid block at stage x 1000..1100, seen at screen 200..300.
    scroll_pos = 800;
    gl.block_num = 1;
    Block& bk = block[0];
    bk.state = 1;
    bk.collidable = 1;
    bk.stops_shots = 1;
    bk.stops_bullets = 1;
    bk.box = {1000, 1100, 0, 50};
    put_shot(1, 250, 25, 1);
    Shot& piercing = put_shot(2, 250, 25, 1);
    piercing.pierce = 1;
    bullet_kind[0].range = 14;   // grows the box by 10 for this kind
    // Screen x 305 is stage 1105, outside the plain box but inside the grown one, which ends at
    // 1110.
    Bullet& near = put_group_bullet(1, 0, 305, 25);
    Bullet& fresh = put_group_bullet(1, 1, 305, 25);
    // At frame 16 a bullet still passes through the block, although it shares the position of the
    // one that is removed.
    fresh.cnt = 16;
    hit_wall();
    EXPECT_EQ(young.active, 1);
    EXPECT_EQ(old.active, 0);
    EXPECT_EQ(shot[0].active, 0);
    EXPECT_EQ(shot[1].active, 0);
    EXPECT_EQ(piercing.active, 1);
    EXPECT_EQ(near.active, 0);
    EXPECT_EQ(fresh.active, 1);
    // The kind table is set back by hand so that later tests do not inherit the larger range.
    bullet_kind[0].range = 0;
}

// An owner that falls while it still carries a rush group: once the body
// bullet is gone, the finished group must still be released.
TEST_F(HitsPasses, FallenRushOwnerReleasesItsGroup) {
    Enemy& e = put_enemy(3, 100, 100, 10);
    e.tackle = 1;
    BulletGroup& g = bullet_group[5];
    put_group_bullet(5, 0, 320, 300, 4, 3).hit_state = 1;   // the body bullet on the player
    g.bullet[0].power = 10;
    hit_bullet();                       // it hits the player and is cleared
    EXPECT_EQ(g.bullet[0].active, 0);
    // The group is finished and empty now, so only its living, tackling owner keeps it from being
    // released.
    g.ending = 1;
    hit_wall();
    EXPECT_EQ(g.state, 1);              // the owner lives and carries: kept
    e.hp = 0;
    enemy_defeat(3);                    // the tackle flag stays set
    // The flag alone cannot tell that the rush is over, since it outlives the enemy. The release
    // has to look at whether the owner is still active.
    EXPECT_EQ(e.tackle, 1);
    hit_wall();
    EXPECT_EQ(g.state, 0);
    // Otherwise a group of a fallen owner whose first bullet is a body bullet goes at once.
    put_group_bullet(6, 0, 0, 0, 4, 3).hit_state = 1;
    hit_wall();
    EXPECT_EQ(bullet_group[6].state, 0);
}

TEST_F(HitsPasses, FinishedBarrageClosesWhenEmpty) {
    // The bullet lies beyond the border and is older than its life. It is removed and the barrage
    // is found empty in the same call, so the border check has to run before the closing one.
    Bullet& b = put_boss_bullet(2, 700, 900, 100);
    b.life = 5;
    barrage[2].end = 1;
    barrage[2].cnt = 300;
    barrage[2].work[3].d = 2.5;
    hit_wall();
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(barrage[2].flag, 0);
    EXPECT_EQ(barrage[2].cnt, 0);
    // Closing also wipes the work values, so the next barrage in this slot does not start with old
    // numbers.
    EXPECT_EQ(barrage[2].work[3].d, 0);
    put_boss_bullet(1, 0, 100, 100);
    barrage[1].end = 1;
    hit_wall();
    // An ending barrage with a bullet still in flight stays open.
    EXPECT_EQ(barrage[1].flag, 1);
}

}  // namespace

namespace {

// The shot pass finds the bullets a shot may touch through a coarse grid; it
// must break exactly the bullets a full scan with the contact test finds.
TEST_F(HitsPasses, BulletBreakingShotsFindEveryTouchedBullet) {
    // The generator lives outside the round loop, so each round gets another world while a whole
    // run stays repeatable.
    uint32_t seed = 7;
    auto next = [&](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, and dividing by 2 to the 24th gives a fraction from 0
        // up to but not including 1.
        return lo + (hi - lo) * ((seed >> 8) / 16777216.0);
    };
    for (int round = 0; round < 4; ++round) {
        clear_hits_world();
        for (int k = 0; k < BARRAGE_COUNT; ++k) {
            for (int i = 0; i < 600; ++i) {
                // Barrage k fills only the even or the odd slots below 1200, and the positions
                // reach well past the screen to cover the rim of the grid. C++ leaves the order of
                // the next calls within one argument list open, so the expected result is taken
                // from the world itself and not from fixed numbers.
                Bullet& b = put_boss_bullet(k, i * 2 + (k & 1), next(-400, 1000), next(-300, 700), next(0.1, 12));
                b.spd = next(-30, 30);
                b.ang = next(-4, 4);
                b.scale = next(0.2, 3);
            }
        }
        // No sensible grid cell follows from a NaN position or an infinite speed. The pass still
        // has to agree with the contact test on them.
        barrage[1].bullet[5].x = NAN;
        barrage[1].bullet[7].spd = INFINITY;
        for (int g = 0; g < BULLET_GROUP_COUNT; g += 3) {
            for (int i = 0; i < 40; ++i) put_group_bullet(g, i * 5, next(-200, 840), next(-200, 550), next(1, 8));
        }
        for (int s = 0; s < SHOT_COUNT; s += 2) {
            Shot& sh = put_shot(s, next(-150, 800), next(-150, 500), 1, static_cast<int>(next(0, 30)));
            sh.speed = next(-40, 40);
            sh.angle = next(0, 7);
            sh.cancel = 1;
            // Without pierce a shot would stop at its first bullet, and the set of touched bullets
            // could not be compared.
            sh.pierce = 1;
        }
        // The expectation must be complete before hit_shot runs, because the pass clears the
        // bullets the scan looks at. A bullet touched by several shots is still counted once.
        bool group_expected[BULLET_GROUP_COUNT][GROUP_BULLETS] = {};
        bool boss_expected[BARRAGE_COUNT][BARRAGE_BULLETS] = {};
        int expected = 0;
        for (int s = 0; s < SHOT_COUNT; s += 2) {
            for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
                for (int i = 0; i < GROUP_BULLETS; ++i) {
                    if (bullet_group[g].bullet[i].active == 1 && hit_shot_bullet(s, g, i)) group_expected[g][i] = true;
                }
            }
            for (int k = 0; k < BARRAGE_COUNT; ++k) {
                for (int i = 0; i < BARRAGE_BULLETS; ++i) {
                    if (barrage[k].bullet[i].active == 1 && hit_shot_barrage(s, k, i)) boss_expected[k][i] = true;
                }
            }
        }
        for (auto& row : group_expected) for (bool v : row) expected += v;
        for (auto& row : boss_expected) for (bool v : row) expected += v;
        // A world in which hardly anything touches would pass without testing much, so each round
        // must yield more than 50 contacts.
        EXPECT_GT(expected, 50);
        hit_shot();
        for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
            for (int i = 0; i < GROUP_BULLETS; ++i) {
                const Bullet& b = bullet_group[g].bullet[i];
                // Only slots filled above are compared. An unused slot is inactive from the start
                // and would look like a broken bullet.
                if (bullet_group[g].state > 0 && (i % 5 == 0) && i < 200) {
                    EXPECT_EQ(b.active == 0, group_expected[g][i]) << g << " " << i;
                }
            }
        }
        for (int k = 0; k < BARRAGE_COUNT; ++k) {
            for (int i = 0; i < BARRAGE_BULLETS; ++i) {
                // The same slot pattern as in the placing loop, again to leave out slots that
                // never held a bullet.
                const bool placed = i < 1200 && i % 2 == (k & 1);
                if (placed) {
                    EXPECT_EQ(barrage[k].bullet[i].active == 0, boss_expected[k][i]) << k << " " << i;
                }
            }
        }
    }
}

}  // namespace
