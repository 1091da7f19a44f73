// Damage rules with worked numbers, and the removal of exact bullet copies.
#include "action/damage.h"
#include "action/geometry.h"
#include "enemy/rand_spread.h"
#include "tests/support/hits_fixture.h"

#include <cmath>

namespace {

// Calls the damage, defeat, graze, stun and duplicate-removal rules directly on the global game
// state, without the hit passes that normally lead to them. Each test writes its inputs into the
// globals, calls a rule and reads the changed globals back, so counters and sound requests add up
// until the world is cleared. Table tests therefore clear it before each row. Random use is
// checked by seeding, calling and counting the draws since that seed, which pins the number of
// draws as well as the outcome.
class HitsDamage : public HitsWorld {
protected:
    // Sub-weapon `id` equipped by character 0 at the owned level `level`.
    static void equip(int id, int level = 1, int slot = 1) {
        // The slot stores only the id. The level is kept under the id itself, so the same id in
        // two slots would share one level.
        progress.equip[0][slot] = id;
        progress.item_flag[id] = level;
    }
};

struct KillCase {
    // The bounds belong to the slower side: 99 is still the fastest class, 100 already the middle
    // one, 149 the last of it and 150 slow.
    int total;      // frames alive; hp_max 3000 gives the bounds 100 and 150
    int item7;
    // Expected values after one kill by an enemy of grade 7. A streak goes from 0 to 1 when the
    // kill was quick enough for it and to -1 when it was not, so 100 frames continue the fast
    // streak but break the godspeed one.
    int award, fast, godspeed, tension_up;
};

TEST_F(HitsDamage, KillSpeedGivesActivePointsStreaksAndTension) {
    const KillCase cases[] = {
        {99, 0, 10, 1, 1, 1200},   // trunc(1.5 x 7)
        {99, 1, 10, 1, 1, 1440},   // item 7: x 1.2
        {100, 0, 7, 1, -1, 600},
        {149, 0, 7, 1, -1, 600},
        {150, 0, 3, -1, -1, 0},    // 7 / 2
    };
    for (const KillCase& c : cases) {
        // The kill count, both point accounts and the sound request are compared with the result
        // of a single kill, so nothing may be left from the previous row.
        clear_hits_world();
        progress.item_level[7] = c.item7;
        Enemy& e = put_enemy(4, 50, 60, 10, 3000);
        e.grade = 7;
        e.total = c.total;
        // The defeat is called directly, so the 0 HP has to be set by hand here.
        e.hp = 0;
        enemy_defeat(4);
        EXPECT_EQ(e.active, 0);
        EXPECT_EQ(gl.kill_count, 1);
        // The award goes into two accounts, gl for the run and progress for the save. They are
        // equal here because both start at 0.
        EXPECT_EQ(gl.active_point, c.award) << c.total;
        EXPECT_EQ(progress.active_point, c.award) << c.total;
        EXPECT_EQ(battle.fast_streak, c.fast) << c.total;
        EXPECT_EQ(battle.godspeed_streak, c.godspeed) << c.total;
        EXPECT_EQ(player.tension_up, c.tension_up) << c.total;
        EXPECT_EQ(se_request[1], 1);
    }
}

TEST_F(HitsDamage, ActivePointsCapAndReplayPlayback) {
    Enemy& e = put_enemy(0, 0, 0, 10, 3000);
    e.grade = 40;
    // 1000 frames is far past the slow bound, so grade 40 is halved to an award of 20.
    e.total = 1000;
    e.hp = -5;
    progress.active_point = 99990;
    enemy_defeat(0);
    // 99990 + 20 would be 100010, so the saved account stops at 99999. The run's own account still
    // receives the full 20.
    EXPECT_EQ(progress.active_point, 99999);
    EXPECT_EQ(gl.active_point, 20);
    put_enemy(0, 0, 0, 10, 3000);
    enemy[0].hp = 0;
    replay.state = 1;   // a playback earns nothing for the save
    enemy_defeat(0);
    EXPECT_EQ(progress.active_point, 99999);
    EXPECT_EQ(gl.active_point, 40);
    // Tension-up time never passes 9999.
    player.tension_up = 9000;
    // 9000 + 1200 = 10200, which is cut to 9999.
    tension_up(1200);
    EXPECT_EQ(player.tension_up, 9999);
}

TEST_F(HitsDamage, DefeatEndsOnlyTheFirstOwnedGroupAndCounts) {
    Enemy& e = put_enemy(2, 0, 0, 10);
    // With these three flags set the kill is booked as a summon kill and a tough kill, leaves
    // gl.kill_count at 0 and takes one off the on-screen count.
    e.summoned = 1;
    e.screen_spawn = 1;
    e.fixed_summon = 1;
    gl.screen_enemies = 3;
    bullet_group[3].state = 1;
    bullet_group[3].owner = 2;
    bullet_group[5].state = 1;
    bullet_group[5].owner = 2;
    // This group has the lowest index but another owner, so it shows that the search compares
    // owners and does not just take the first running group.
    bullet_group[1].state = 1;
    bullet_group[1].owner = 7;
    // 150 damage exceeds the default 100 HP, so the defeat runs inside the damage call, which
    // still returns 1 for damage dealt.
    EXPECT_EQ(enemy_damage(2, 150, 0), 1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(gl.kill_count, 0);
    EXPECT_EQ(battle.summon_kills, 1);
    EXPECT_EQ(gl.screen_enemies, 2);
    EXPECT_EQ(battle.tough_kill, 1);
    EXPECT_EQ(bullet_group[3].state, 2);
    // The search stops at group 3. Group 5 has the same owner and keeps running.
    EXPECT_EQ(bullet_group[5].state, 1);
    EXPECT_EQ(bullet_group[1].state, 1);
}

TEST_F(HitsDamage, EnemyDamageGuardAndDoubling) {
    Enemy& e = put_enemy(0, 0, 0, 10, 100);
    e.guard = 1;
    EXPECT_EQ(enemy_damage(0, 30, 0), 0);
    EXPECT_EQ(se_request[19], 1);
    e.guard = 0;
    // A non-zero third argument refuses the damage even without a guard, and zero damage also
    // returns 0. The HP check below covers all three refused calls at once.
    EXPECT_EQ(enemy_damage(0, 30, 1), 0);
    EXPECT_EQ(enemy_damage(0, 0, 0), 0);
    EXPECT_EQ(e.hp, 100);
    EXPECT_EQ(enemy_damage(0, 30, 0), 1);
    EXPECT_EQ(e.hp, 70);
    special.active = 1;
    EXPECT_EQ(enemy_damage(0, 30, 0), 1);   // no item 11: not doubled
    EXPECT_EQ(e.hp, 40);
    progress.item_level[11] = 1;
    // Doubling needs both the active special and item 11: 15 becomes 30, so 40 HP drops to 10.
    EXPECT_EQ(enemy_damage(0, 15, 0), 1);
    EXPECT_EQ(e.hp, 10);
    EXPECT_EQ(e.active, 1);
}

TEST_F(HitsDamage, SubweaponElevenSparkDrawsOnceAndGrazes) {
    // The same defeat with and without sub-weapon 11: its spark is one more draw.
    const auto defeat_draws = [](bool spark) {
        // Both runs must start with the same free effect, item and emitter slots. Otherwise
        // leftovers from the first defeat could change how many draws the second one makes.
        for (Effect& e : effect) clear_effect(e);
        for (Item& it : item) clear_item(it);
        for (Emitter& m : emitter) clear_emitter(m);
        player.tension = 0;
        se_request[7] = 0;
        progress.equip[0][1] = spark ? 11 : 0;
        progress.item_flag[11] = spark ? 1 : 0;
        put_enemy(0, 0, 0, 10).hp = 0;
        // The seed is set after the enemy is placed, so only draws made by the defeat are counted.
        seed_random(41);
        enemy_defeat(0);
        return draws_since_seed(41);
    };
    const int plain = defeat_draws(false);
    // This check has to stand between the two runs, because the lambda resets the tension each
    // time.
    EXPECT_EQ(player.tension, 0);
    const int with_spark = defeat_draws(true);
    // A negative count could not be used in the subtraction below, so the test stops here instead
    // of going on.
    ASSERT_GE(plain, 0);
    // Only the difference is fixed. The number of draws in a plain defeat may change without
    // breaking this test.
    EXPECT_EQ(with_spark - plain, 1);
    EXPECT_EQ(player.tension, 1);
    EXPECT_EQ(se_request[7], 1);
}

TEST_F(HitsDamage, GrazeBonusAndItsCap) {
    // The bonus is renewed only when the tension reaches a multiple of ten, so 9 to 10 sets it to
    // 10 and announces it with sound 61.
    player.tension = 9;
    graze_gain();
    EXPECT_EQ(player.tension, 10);
    EXPECT_EQ(player.power_bonus, 10);
    EXPECT_EQ(se_request[61], 1);
    EXPECT_EQ(battle.max_tension, 10);
    graze_gain();   // 11: nothing but the tension
    EXPECT_EQ(player.power_bonus, 10);
    // Past the cap of 100 (not in hyper mode) the bonus holds the cap, without a message.
    se_request[61] = 0;
    // 110 is a multiple of ten but lies above the cap, so the bonus becomes 100 and stays silent.
    player.tension = 109;
    graze_gain();
    EXPECT_EQ(player.power_bonus, 100);
    EXPECT_EQ(se_request[61], 0);
    EXPECT_EQ(battle.max_tension, 110);
    // Items raise the cap: 200 + 20 x 2 + 20 x 1 (sub-weapon 9) + 5 - 100 = 165.
    progress.item_level[10] = 2;
    equip(9);
    player.graze_cap = 5;
    // 170 lies above the raised cap of 165, so the bonus takes the cap. In hyper mode the cap is
    // 265 and the full 170 is granted.
    player.tension = 169;
    graze_gain();
    EXPECT_EQ(player.power_bonus, 165);
    player.hyper = 1;   // in hyper mode the cap is 100 higher
    player.tension = 169;
    graze_gain();
    EXPECT_EQ(player.power_bonus, 170);
    // 999 stays 999.
    player.tension = 999;
    // The odd value 3 acts as a marker: any recalculation of the bonus at 999 would overwrite it.
    player.power_bonus = 3;
    graze_gain();
    EXPECT_EQ(player.tension, 999);
    EXPECT_EQ(player.power_bonus, 3);
}

TEST_F(HitsDamage, GrazeBonusUpdateAndTensionLoss) {
    // A negative tension is first brought back to 0. Above that the bonus is the tension rounded
    // down to ten, 57 giving 50, and is held at the cap, 300 giving 100.
    player.tension = -5;
    graze_bonus_update();
    EXPECT_EQ(player.tension, 0);
    EXPECT_EQ(player.power_bonus, 0);
    player.tension = 57;
    graze_bonus_update();
    EXPECT_EQ(player.power_bonus, 50);
    player.tension = 300;
    graze_bonus_update();
    EXPECT_EQ(player.power_bonus, 100);

    // Without item 5 no evasion roll is drawn.
    player.tension = 30;
    seed_random(5);
    tension_loss();
    EXPECT_EQ(player.tension, 20);
    EXPECT_EQ(draws_since_seed(5), 0);
    // With item 5 one roll, evading on 0 or 1 of 0..9.
    progress.item_level[5] = 1;
    int evaded = 0, lost = 0;
    for (int seed = 1; seed < 40; ++seed) {
        seed_random(seed);
        // The roll is read ahead from the same seed, then the seed is set again so that
        // tension_loss draws the identical number.
        const int roll = random_int(9);
        seed_random(seed);
        player.tension = 30;
        tension_loss();
        // The draw happens whether or not the loss is evaded, which keeps the random sequence
        // independent of the outcome.
        EXPECT_EQ(draws_since_seed(seed), 1);
        EXPECT_EQ(player.tension, roll < 2 ? 30 : 20) << seed;
        (roll < 2 ? evaded : lost) += 1;
    }
    // Without these two checks the loop could pass although the seeds reached only one of the
    // branches.
    EXPECT_GT(evaded, 0);
    EXPECT_GT(lost, 0);
    // Tension 9 or less: no roll.
    player.tension = 9;
    seed_random(8);
    tension_loss();
    EXPECT_EQ(draws_since_seed(8), 0);
    EXPECT_EQ(player.tension, 0);
    // Sub-weapon 11: no loss, no roll.
    equip(11);
    player.tension = 30;
    seed_random(8);
    tension_loss();
    EXPECT_EQ(player.tension, 30);
    EXPECT_EQ(draws_since_seed(8), 0);
}

TEST_F(HitsDamage, TensionLossOncePerBullet) {
    Bullet b{};
    player.tension = 50;
    // With 0 as second argument the loss applies but the bullet stays unmarked. With 1 it is
    // marked as well, and from then on it costs nothing.
    tension_loss_hit(b, 0);
    EXPECT_EQ(player.tension, 40);
    EXPECT_EQ(b.uncounted, 0);
    tension_loss_hit(b, 1);
    EXPECT_EQ(player.tension, 30);
    EXPECT_EQ(b.uncounted, 1);
    tension_loss_hit(b, 1);   // already counted: nothing
    EXPECT_EQ(player.tension, 30);
}

// One row holds the starting state, the damage, and the expected return value and state. The
// result is 1 only for a hit that counts; an uncounted hit still takes HP but returns 0.
struct PlayerHitCase {
    const char* what;
    // amulet_level is the level of item 0. Level 1 does not save the player, level 2 leaves 1 HP
    // and grants 120 frames of invincibility.
    int chara, shield, gauge, invincible, uncounted, amulet_level;
    double damage;
    int result;
    double hp_after;
    int hits_after, invincible_after;
};

TEST_F(HitsDamage, PlayerDamageShieldAmuletAndCounting) {
    const PlayerHitCase cases[] = {
        {"plain counted hit", 0, 0, 0, 0, 0, 0, 30, 1, 70, 1, 0},
        {"uncounted hit", 0, 0, 0, 0, 1, 0, 30, 0, 70, 0, 0},
        {"invincible", 0, 0, 0, 8, 0, 0, 30, 0, 100, 0, 8},
        {"shield", 0, 1, 0, 0, 0, 0, 30, 0, 100, 0, 0},
        {"character 5 with a full gauge", 5, 0, 1200, 0, 0, 0, 30, 0, 100, 0, 0},
        {"character 5 below a full gauge", 5, 0, 1199, 0, 0, 0, 30, 1, 70, 1, 0},
        {"lethal without the amulet", 0, 0, 0, 0, 0, 1, 250, 1, 0, 1, 0},
        {"lethal with the amulet", 0, 0, 0, 0, 0, 2, 250, 1, 1, 1, 120},
        {"a heal stops at the maximum", 0, 0, 0, 0, 1, 0, -80, 0, 100, 0, 0},
    };
    for (const PlayerHitCase& c : cases) {
        // Besides HP and hit count this also resets the amulet, whose single use would otherwise
        // carry over between rows.
        clear_hits_world();
        player.chara = c.chara;
        player.shield = c.shield;
        player.gauge = c.gauge;
        player.gauge_max = 1200;
        player.invincible = c.invincible;
        progress.item_level[0] = c.amulet_level;
        EXPECT_EQ(player_damage(0, c.uncounted, c.damage), c.result) << c.what;
        EXPECT_EQ(player.hp, c.hp_after) << c.what;
        EXPECT_EQ(battle.hits, c.hits_after) << c.what;
        EXPECT_EQ(player.invincible, c.invincible_after) << c.what;
    }
    // The shield is used up; the amulet works once per stage.
    clear_hits_world();
    player.shield = 1;
    player_damage(0, 0, 30);
    EXPECT_EQ(player.shield, 0);
    EXPECT_EQ(se_request[28], 1);
    progress.item_level[0] = 2;
    player_damage(0, 0, 500);
    EXPECT_EQ(player.hp, 1);
    EXPECT_EQ(se_request[60], 1);
    // The 120 frames granted by the amulet must be removed, or the next hit would be ignored and
    // the HP would stay at 1 for the wrong reason.
    player.invincible = 0;
    player_damage(0, 0, 500);
    EXPECT_EQ(player.hp, 0);
    // Bleeding adds 300 a hit, up to 1200.
    for (int n = 0; n < 5; ++n) player_damage(1, 0, 0);
    EXPECT_EQ(player.bleed, 1200);
}

TEST_F(HitsDamage, SecondGaugeShieldsTheBossAndWearsToOne) {
    put_boss(0, 0, 40);
    boss.gauge = 1500;
    // While the gauge covers the damage it takes all of it: 1500 - 800 = 700, and the boss loses
    // nothing.
    boss_damage(800);
    EXPECT_EQ(boss.hp, 100000);
    EXPECT_EQ(boss.gauge, 700);
    EXPECT_EQ(battle.boss_damaged, 0);
    // 700 cannot cover 800, so the gauge drops to 1 and the boss takes the whole 800, not just the
    // 100 left over. A gauge of 1 then stays at 1.
    boss_damage(800);
    EXPECT_EQ(boss.hp, 99200);
    EXPECT_EQ(boss.gauge, 1);
    EXPECT_EQ(battle.boss_damaged, 1);
    boss_damage(800);
    EXPECT_EQ(boss.gauge, 1);
    // The drop account restarts once it reaches 100000.
    boss.drop_acc = 99000;
    boss_damage(999);
    EXPECT_EQ(boss.drop_acc, 99999);
    boss_damage(1);
    EXPECT_EQ(boss.drop_acc, 0);
}

TEST_F(HitsDamage, BossStunSteadiesTheBarrageAndDrawsTwice) {
    boss.barrage = 1;
    put_boss(0, 0, 40);
    // The stun raises slow bullets to speed 1 and keeps their direction: 0.5 becomes 1, -0.25
    // becomes -1, and 0 counts as forward. Turned bullets and other barrages keep their speed.
    Bullet& slow = put_boss_bullet(1, 0, 0, 0);
    slow.spd = 0.5;
    Bullet& back = put_boss_bullet(1, 1, 0, 0);
    back.spd = -0.25;
    Bullet& still = put_boss_bullet(1, 2, 0, 0);
    still.spd = 0;
    Bullet& spared = put_boss_bullet(1, 3, 0, 0);
    spared.spd = 0.5;
    spared.turned = 1;
    Bullet& body = put_boss_bullet(1, 4, 7, 7);
    body.hit_state = 1;
    Bullet& other = put_boss_bullet(0, 0, 0, 0);
    other.spd = 0.5;
    blade[2].active = 1;
    blade[3].active = 1;
    blade[3].follow = 1;
    seed_random(12);
    // The two draws are read ahead in the order in which the stun uses them, x before y. Each maps
    // 0..10000 onto -1..1.
    const int rx = random_int(10000);
    const int ry = random_int(10000);
    seed_random(12);
    boss_stun();
    EXPECT_EQ(draws_since_seed(12), 2);
    EXPECT_EQ(slow.spd, 1);
    EXPECT_EQ(back.spd, -1);
    EXPECT_EQ(still.spd, 1);
    EXPECT_EQ(spared.spd, 0.5);
    EXPECT_EQ(body.active, 0);
    // The x of 7 is gone too, so the body bullet was reset as a whole and not merely switched off.
    EXPECT_EQ(body.x, 0);
    EXPECT_EQ(other.spd, 0.5);
    EXPECT_EQ(blade[2].active, 0);
    EXPECT_EQ(blade[3].active, 1);
    EXPECT_EQ(boss.act, -2);
    EXPECT_EQ(battle.stunned, 1);
    EXPECT_EQ(boss.shake_x, rx * 2.0 / 10000 - 1);
    EXPECT_EQ(boss.shake_y, ry * 2.0 / 10000 - 1);
}

TEST_F(HitsDamage, StaggerHaltsTheEnemyAndItsGroups) {
    Enemy& e = put_enemy(6, 0, 0, 10);
    e.speed = 3;
    e.tackle = 1;
    e.shot_mode = 4;
    e.shot_flag = 5;
    // Groups 0 and 1 belong to enemy 6, group 2 to enemy 9. The body bullet makes group 0 vanish
    // at once, while group 1 is only told to end.
    put_group_bullet(0, 0, 1, 1, 4, 6).hit_state = 1;   // a rush group
    put_group_bullet(1, 0, 1, 1, 4, 6);
    put_group_bullet(2, 0, 1, 1, 4, 9);
    // While the stage moves the stagger does nothing at all, so the same call can be repeated
    // below on an untouched enemy.
    stage_moving = 1;
    enemy_stagger(6);
    EXPECT_EQ(e.act, 0);
    EXPECT_EQ(bullet_group[0].state, 1);
    stage_moving = 0;
    enemy_stagger(6);
    EXPECT_EQ(e.act, -2);
    EXPECT_EQ(e.speed, 0);
    EXPECT_EQ(e.tackle, 0);
    EXPECT_EQ(e.shot_mode, 0);
    EXPECT_EQ(e.shot_flag, 0);
    EXPECT_EQ(bullet_group[0].state, 0);
    EXPECT_EQ(bullet_group[0].bullet[0].active, 0);
    EXPECT_EQ(bullet_group[1].ending, 1);
    EXPECT_EQ(bullet_group[2].ending, 0);
}

// Copies compare bit for bit over the fields before draw_ang, headings within 0.02.
TEST_F(HitsDamage, ExactCopiesAreRemovedAndNearCopiesStay) {
    Bullet base{};
    base.active = 1;
    base.x = 0.0;
    base.y = 40;
    base.range = 4;
    base.scale = 1;
    base.power = 10;
    base.cnt = 20;
    base.ang = 1;
    Bullet* b = bullet_group[0].bullet;
    bullet_group[0].state = 1;
    // Nine identical bullets are laid down first, so each change below is the single difference
    // between that slot and the bullet at index 1.
    for (int i = 0; i < 9; ++i) b[i] = base;
    b[3].ang = 1 + TWO_PI;    // the same heading once normalised: a copy
    b[4].x = -0.0;            // differs in one bit
    b[5].ang = 1.03;          // heading 0.03 off
    b[6].draw_ang = 2;        // outside the compared bytes: a copy
    b[7].hit_state = 2;       // likewise
    b[8].life = 1;            // a compared field differs
    // Bullet 1 is the reference and only later slots are searched, which is why its equal at index
    // 0 survives.
    bullet_dedup(0, 1);
    EXPECT_EQ(b[0].active, 1);   // earlier copies stay
    EXPECT_EQ(b[1].active, 1);
    for (int i : {2, 3, 6, 7}) EXPECT_EQ(b[i].active, 0) << i;
    for (int i : {4, 5, 8}) EXPECT_EQ(b[i].active, 1) << i;

    Bullet* c = barrage[2].bullet;
    c[0] = base;
    c[1499] = base;
    c[700] = base;
    // The speed is practically zero but not the same bits as 0, so this is no copy.
    c[700].spd = 1e-300;
    // This variant marks later copies as grazed and leaves them flying, whereas barrage_dedup
    // below clears them.
    barrage_dedup_graze(2, 0);
    EXPECT_EQ(c[1499].hit_state, 2);
    EXPECT_EQ(c[1499].active, 1);
    EXPECT_EQ(c[700].hit_state, 0);
    barrage_dedup(2, 0);   // the grazed mark lies outside the compared bytes
    EXPECT_EQ(c[1499].active, 0);
    EXPECT_EQ(c[700].active, 1);
}

TEST(HitsRandSpread, OneDrawInTheFormulaOrder) {
    seed_random(99);
    const int r1 = random_int(10000);
    // This draw is the one consumed by the zero spread. If that call skipped its draw, the last
    // check would meet r2 instead of r3.
    const int r2 = random_int(10000);
    const int r3 = random_int(10000);
    seed_random(99);
    EXPECT_EQ(rand_spread(PI), r1 * (PI + PI) / 10000 - PI);
    EXPECT_EQ(rand_spread(0), 0.0);   // still one draw
    EXPECT_EQ(rand_spread(1.5), r3 * 3.0 / 10000 - 1.5);
    (void)r2;
}

}  // namespace
