// Damage rules. Every random draw here is replay state: the sub-weapon-11
// spark of a defeat, the evasion roll of a tension loss and the two shake
// draws of a boss stun are made only where and in the order written.
#include "action/damage.h"

#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "action/blocks.h"
#include "action/effects.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstring>

namespace {

// Applies hits to enemies, the boss and the player, and keeps the tension that grazes and kills
// build up. An enemy hit passes from enemy_damage through enemy_hp_loss to enemy_defeat, which
// pays out drops, points, tension and child enemies. Gains and losses of tension both end in
// player.power_bonus, a value in steps of ten under graze_cap. The dedup functions at the end
// compare one bullet with the later slots of its table and clear or mark its exact copies.
constexpr int AP_CAP = 99999;
constexpr int TENSION_MAX = 999;
constexpr int TENSION_UP_CAP = 9999;

// HP and counters never wrap, however large a hit.
int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void sound(int n) { se_request[n] = 1; }

// The evasion roll: only with tension above 9 and item 5, and then one draw.
bool evaded() {
    if (player.tension > 9 && item_level(5) >= 1) {
        const int r = random_int(9);
        if (r < 2) {
            set_player_message("■マル秘回避術発動");
            return true;
        }
    }
    return false;
}

int graze_cap() {
    // With no levels and no bonus the cap is 100, or 200 during hyper mode.
    return 200 + 20 * item_level(10) + 20 * subweapon_level(player.chara, 9) + player.graze_cap -
           (player.hyper != 0 ? 0 : 100);
}

void award_active_points(const Enemy& en, int award) {
    gl.active_point = saturate(static_cast<int64_t>(gl.active_point) + award);
    // With replay.state 1 the run's total still grows, but the points kept in progress stay
    // untouched.
    if (replay.state != 1) {
        progress.active_point = saturate(static_cast<int64_t>(progress.active_point) + award);
        if (progress.active_point > AP_CAP) progress.active_point = AP_CAP;
    }
    effect_num12(en.x, en.y, award);
}

// The compared bytes are the fields before draw_ang, with no padding among them.
static_assert(offsetof(Bullet, fade) + sizeof(Bullet::fade) == BULLET_COMPARED_BYTES);
// Two bullets that differ in draw_ang alone must still count as copies, so that field has to stay
// behind the compared bytes.
static_assert(offsetof(Bullet, draw_ang) >= BULLET_COMPARED_BYTES);

bool same_bits(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return x == y;
}

bool exact_copy(const Bullet& a, const Bullet& b) {
    // Bit for bit: -0 and +0 differ, equal NaN patterns match. The position
    // first: it tells most bullets apart at once.
    if (!same_bits(a.x, b.x) || !same_bits(a.y, b.y)) return false;
    if (std::memcmp(&a, &b, BULLET_COMPARED_BYTES) != 0) return false;
    // Headings are compared with a tolerance: 1.00 and 1.01 match, 1.00 and 1.03 don't.
    return std::fabs(rad_normalize(a.ang) - rad_normalize(b.ang)) < 0.02;
}

// Bullet i is the one that stays, and act is applied to copies in later slots. Earlier slots
// aren't looked at, so a whole table needs a call for each i. An index outside the table does
// nothing.
template <int N, class Act>
void dedup(Bullet (&bullets)[N], int i, Act act) {
    if (i < 0 || i >= N) return;
    const Bullet& first = bullets[i];
    for (int j = i + 1; j < N; ++j) {
        if (exact_copy(first, bullets[j])) act(bullets[j]);
    }
}

}  // namespace

// ---- Damage primitives -------------------------------------------------------

int enemy_damage(int e, int damage, int guarded) {
    Enemy& en = enemy[e];
    if (en.guard == 1 || guarded == 1) {
        sound(19);
        return 0;
    }
    // Zero or negative damage neither heals the enemy nor reaches the defeat step.
    if (damage <= 0) return 0;
    enemy_hp_loss(e, damage);
    sound(5);
    // Called after every hit that lands, because enemy_defeat returns at once while HP remains.
    // The result 1 means the hit counted, not that the enemy fell.
    enemy_defeat(e);
    return 1;
}

void enemy_hp_loss(int e, int damage) {
    int64_t d = damage;
    // Doubled in 64 bits: a hit of 2000000000 becomes 4000000000, which an int couldn't hold, and
    // saturate then stops the HP at the lowest int.
    if (special.active == 1 && item_level(11) >= 1) d = 2 * d;
    enemy[e].hp = saturate(enemy[e].hp - d);
}

void enemy_defeat(int e) {
    Enemy& en = enemy[e];
    // HP is the sole test here, not active, so a caller must come once per defeat or the rewards
    // are paid again.
    if (en.hp > 0) return;
    en.active = 0;
    if (en.summoned == 0) gl.kill_count += 1;
    if (en.summoned == 1) battle.summon_kills += 1;
    if (en.screen_spawn == 1) gl.screen_enemies -= 1;
    sound(1);
    emitter_enemy(e);
    item_drop(e, en.drops, ENEMY_DROPS, 10, 0, en.x, en.y + 10);
    // With sub-weapon 11 a defeat also counts as one graze. Its random direction is drawn after
    // item_drop, and that order has to stay.
    if (subweapon_level(player.chara, 11) != 0) {
        const double direction = rand_spread(PI);
        effect_graze(player.x, player.y, direction);
        sound(7);
        graze_gain();
    }
    const int g = en.grade;
    if (g > 0) {
        const int t = en.total;
        const int m = en.hp_max;
        // Lower totals pay more: with hp_max 3000, a total under 100 pays 1.5 times the grade,
        // under 150 the grade, and from there half. Grade 3 gives 4, 3 or 1 points. The division
        // is on integers, so small hp_max values round the limits down.
        if (t < m / 30) {
            award_active_points(en, trunc_to_int(1.5 * g));
            set_player_message("■神速：アクティブポイント加算(大)");
            battle.fast_streak += 1;
            battle.godspeed_streak += 1;
            tension_up(1200);
        } else if (t < m / 20) {
            award_active_points(en, g);
            set_player_message("■迅速：アクティブポイント加算(中)");
            battle.fast_streak += 1;
            // A broken streak is set to -1, so the next kill that counts brings it to 0, not 1.
            battle.godspeed_streak = -1;
            tension_up(600);
        } else {
            award_active_points(en, g / 2);
            set_player_message("■凡速：アクティブポイント加算(小)");
            battle.fast_streak = -1;
            battle.godspeed_streak = -1;
        }
    }
    if (en.fixed_summon == 1) battle.tough_kill = 1;
    for (BulletGroup& grp : bullet_group) {
        if (grp.state > 0 && grp.owner == e) {
            // Switches just the first live group of this enemy. It comes before the children
            // spawn, since a child in slot e would make owner e mean the child.
            grp.state = 2;
            break;
        }
    }
    // The first child may take this very slot, so the place is read first.
    const double x = en.x, y = en.y;
    const int variant = en.variant;
    if (en.pattern == 22) {
        enemy_spawn_child(23, x + 40, y + 40, variant);
        enemy_spawn_child(23, x - 40, y - 40, variant);
    } else if (en.pattern == 28 && en.variant == 0) {
        enemy_spawn_child(41, x, y, 0);
    }
}

void boss_damage(int damage) {
    // The gauge is tested before it wears. At gauge 1000 a hit of 300 leaves HP alone and the
    // gauge at 700, so the next hit reaches the HP. The hit that breaks the shield never carries
    // over.
    if (boss.gauge < 1000) {
        boss.hp -= damage;
        boss.drop_acc += damage;
        if (boss.drop_acc >= 100000) {
            const int drops = boss.stun_cnt > 0 ? 6 : 2;
            for (int n = 0; n < drops; ++n) boss_drop_items(0);
            // The surplus is dropped: an accumulator at 130000 pays once and restarts from 0.
            boss.drop_acc = 0;
        }
        battle.boss_damaged = 1;
    }
    // A second gauge of 1000 or more shields the HP and wears down to 1.
    if (boss.gauge > 1) boss.gauge = std::max(1.0, boss.gauge - damage);
}

int player_damage(int bleed, int uncounted, double damage) {
    const bool gauge_shield = player.chara == 5 && player.gauge == player.gauge_max;
    if (player.shield == 1 || gauge_shield) {
        // The ordinary shield is spent first; the full gauge of character 5 is kept for a later
        // hit. Either one absorbs the whole hit, bleed included.
        if (player.shield == 1) player.shield = 0;
        else player.gauge = 0;
        sound(28);
        const double a = player.angle + HALF_PI;
        const double bx = std::cos(a);
        const double by = std::sin(a);
        effect_barrier(player.x, player.y, a, 5, 0);
        effect_barrier(player.x - 15 * bx, player.y - 15 * by, a, 10, -1);
        effect_barrier(player.x - 30 * bx, player.y - 30 * by, a, 15, -1.5);
        return 0;
    }
    int result = 0;
    if (player.invincible == 0) {
        player.hp -= damage;
        // An uncounted hit still costs HP but isn't added to battle.hits and returns 0.
        if (uncounted == 0) {
            battle.hits += 1;
            result = 1;
        }
    }
    if (player.hp > 0) {
        // Matters for negative damage, which heals up to hp_max.
        if (player.hp > player.hp_max) player.hp = player.hp_max;
    } else if (player.hp <= 0) {
        // Item 0 at level 2 or more turns one fatal hit into 1 HP and 120 of invincibility;
        // amulet_used then blocks a second rescue.
        if (item_level(0) >= 2 && player.amulet_used == 0) {
            player.amulet_used = 1;
            player.hp = 1;
            player.invincible = 120;
            set_player_message("■おまろり発動");
            sound(60);
        } else {
            player.hp = 0;
        }
    }
    // Invincibility doesn't stop the bleed. It adds up to a limit: 1000 plus 300 gives 1200.
    if (bleed == 1) player.bleed = std::min(player.bleed + 300, 1200);
    return result;
}

void boss_stun() {
    if (boss.barrage >= 0 && boss.barrage < BARRAGE_COUNT) {
        for (Bullet& b : barrage[boss.barrage].bullet) {
            if (b.active != 1 || b.turned == 1) continue;
            // Slow bullets are raised to speed 1 in their own direction, so none is left hanging:
            // 0.3 becomes 1, -0.3 becomes -1, and 0 becomes 1.
            if (std::fabs(b.spd) < 1) b.spd = b.spd < 0 ? -1 : 1;
            if (b.hit_state == 1) clear_bullet(b);
        }
    }
    for (Blade& bl : blade) {
        if (bl.active > 0 && bl.follow == 0) clear_blade(bl);
    }
    boss.act = -2;
    const int rx = random_int(10000);
    // Maps the draw onto a range around zero: 0 gives -1, 5000 gives 0 and 10000 gives 1. The x
    // draw has to come before the y draw.
    boss.shake_x = rx * 2.0 / 10000 - 1;
    battle.stunned = 1;
    const int ry = random_int(10000);
    boss.shake_y = ry * 2.0 / 10000 - 1;
}

void enemy_stagger(int e) {
    if (stage_moving != 0) return;
    Enemy& en = enemy[e];
    en.act = -2;
    en.speed = 0;
    en.tackle = 0;
    en.shot_mode = 0;
    en.shot_flag = 0;
    for (BulletGroup& grp : bullet_group) {
        if (grp.state <= 0 || grp.owner != e) continue;
        // Unlike a defeat, this goes through every live group of the enemy. One whose first bullet
        // has hit_state 1 goes at once, the others are flagged as ending.
        if (grp.bullet[0].hit_state == 1) clear_bullet_group(grp);
        else grp.ending = 1;
    }
}

// ---- Tension and grazes -----------------------------------------------------------

int tension_up(int amount) {
    const double f1 = item_level(7) >= 1 ? 1.2 : 1;
    const double f2 = vuzuriv_any_special(10023) != 0 ? 1.2 : 1;
    // Both bonuses multiply: 1200 becomes 1728. Added to a stock of 9000, that is held at 9999.
    const int32_t add = trunc_to_int(amount * f1 * f2);
    player.tension_up = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(player.tension_up) + add, TENSION_UP_CAP));
    set_player_message("■テンションアップ！！");
    effect_player(17);
    sound(60);
    // Hyper mode is tried here only if the player is unhurt, has at least 11 invincibility left
    // and enough tension; the caller then gets that attempt's result instead of 1.
    if (player.hyper == 0 && player.tension >= 100 && player.tension_up >= 2 && player.invincible >= 11 &&
        player.hurt == 0) {
        return try_hyper_tension();
    }
    return 1;
}

void graze_gain() {
    if (player.tension < TENSION_MAX) player.tension += 1;
    const int t = player.tension;
    // Bonus, effect and the battle's maximum change at full tens alone: 57 ends here, 60 goes on.
    // At the limit of 999 further grazes end here too.
    if (t <= 0 || t % 10 != 0) return;
    const int cap = graze_cap();
    if (t > cap) {
        // Above the cap the bonus is held, with no message and no hyper check: at cap 100, tension
        // 110 gives 100.
        player.power_bonus = cap;
    } else {
        player.power_bonus = t;
        set_player_message("■グレイズボーナス：攻撃UP");
        sound(61);
        check_hyper_tension();
    }
    effect_player(11);
    battle.max_tension = std::max(battle.max_tension, t);
}

void graze_bonus_update() {
    // A loss can take tension below zero, and without this the bonus would turn negative.
    if (player.tension < 0) player.tension = 0;
    player.power_bonus = std::min(10 * (player.tension / 10), graze_cap());
}

void tension_loss() {
    // Tested before the evasion roll, so sub-weapon 11 also saves its random draw.
    if (subweapon_level(player.chara, 11) != 0) return;
    if (evaded()) return;
    // Tension 57 drops to 47, and the bonus follows to 40.
    player.tension -= 10;
    graze_bonus_update();
}

void tension_loss_hit(Bullet& b, int counted) {
    if (b.uncounted != 0) return;
    tension_loss();
    // Marked even if the loss was evaded, so a counted bullet gets one chance to cost tension.
    if (counted == 1) b.uncounted = 1;
}

// ---- Exact copies ------------------------------------------------------------------

void bullet_dedup(int g, int i) {
    // The group index isn't checked, unlike i, so g must name an existing group.
    dedup(bullet_group[g].bullet, i, [](Bullet& b) { clear_bullet(b); });
}

void barrage_dedup(int k, int i) {
    dedup(barrage[k].bullet, i, [](Bullet& b) { clear_bullet(b); });
}

void bullet_dedup_graze(int g, int i) {
    // Copies stay in their slots here with hit_state 2, while bullet i keeps its own value.
    dedup(bullet_group[g].bullet, i, [](Bullet& b) { b.hit_state = 2; });
}

void barrage_dedup_graze(int k, int i) {
    dedup(barrage[k].bullet, i, [](Bullet& b) { b.hit_state = 2; });
}
