// The hit passes: every contact of the action frame and its consequences.
// They run in slot order and return at the first contact where the rules say
// so; the per-shot, per-swing and per-enemy hit flags keep damage from
// repeating. Graze sparks draw from the generator only where a graze counts.
#include "action/hit_passes.h"

#include "action/damage.h"
#include "action/geometry.h"
#include "action/hit_tests.h"
#include "action/blocks.h"
#include "action/effects.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/boss_facing.h"
#include "boss/bullet_specials.h"
#include "boss/records.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/companion_absorb.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Requests are flags, so asking for the same number twice before it is consumed leaves a single
// request.
void sound(int n) { se_request[n] = 1; }

bool time_stop() { return player.freeze == 1; }

// The sum arrives in 64 bits and is clamped before narrowing: 2147483000 plus 1000 stops at
// 2147483647 and does not wrap.
int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool boss_hittable() { return boss.active == 1 && boss.no_hit == 0 && boss.state == 2; }

bool enemy_valid(int e) { return e >= 0 && e < ENEMY_COUNT; }

bool block_takes_part(const Block& b) { return b.state == 1 && b.collidable == 1; }

// The hit box in screen coordinates, grown by `grow` on every side; strict.
bool in_box(const Block& b, double x, double y, double grow) {
    // Block boxes are kept in stage coordinates and only x scrolls. With x1 500, scroll_pos 300
    // and grow 5, the left edge on screen is 195, and a point exactly on it is outside.
    return x > b.box.x1 - scroll_pos - grow && x < b.box.x2 - scroll_pos + grow && y > b.box.y1 - grow &&
           y < b.box.y2 + grow;
}

bool outside_border(const Bullet& b) { return b.x < -100 || b.x > 740 || b.y < -100 || b.y > 452; }

void swing_sounds() {
    sound(65);
    if (blade_combo.state == 2 || blade_combo.state == 21) sound(66);
    else if (blade_combo.state == 3) sound(67);
}

// ---- hit_shot -----------------------------------------------------------------

void burst(Shot& sh) {
    // The shot becomes an explosion in its own slot. Behaviour 19 frees it from the wait hit_shot
    // imposes on behaviour 13, cancel lets it break bullets, and the restarted cnt lets
    // shots_at_walls remove it once it passes 100. Both callers run this before they read power,
    // so the target that set it off takes the explosion's damage.
    sh.behaviour = 19;
    sh.burst = 1;
    sound(25);
    sh.cancel = 1;
    // Truncation comes before the factor 150: a product of 2.7 gives 300, not 405.
    sh.power = std::trunc(player.bomb_power * player.bomb_scale * player.bomb_mult) * 150;
    sh.cnt = 0;
    sh.radius = 150;
    sh.graphic = 10;
    effect_explosion(&sh.x, sh.x, sh.y, 1.5);
}

// A frontal guard turns away non-piercing shots from within its half-angle.
int shot_guarded(const Shot& sh, const Enemy& en) {
    if (en.shield == 0 || sh.pierce != 0) return 0;
    // The difference is brought into one turn and then folded to -pi..pi, so angles on the two
    // sides of the wrap compare as neighbours. An enemy angle of 3.0 and a shot direction of -3.0
    // differ by 6.0, which folds to about -0.28. The shield value itself is the half-angle in
    // radians.
    double h = rad_normalize(en.angle - std::atan2(sh.y - en.y, sh.x - en.x));
    if (h > PI) h -= TWO_PI;
    return std::fabs(h) < en.shield ? 1 : 0;
}

// Walks the enemies in slot order. A non-piercing shot is spent on the first one it touches, so
// the caller must look at active again before using the shot. enemy_hit keeps a shot that stays in
// contact from hurting the same living enemy twice.
void shot_vs_enemies(int s) {
    Shot& sh = shot[s];
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        Enemy& en = enemy[e];
        if (en.active != 1 || en.guard == 2) continue;
        if (!hit_shot_enemy(s, e)) continue;
        if (sh.enemy_hit[e] == 0) {
            if (sh.behaviour == 13) burst(sh);
            const int guarded = shot_guarded(sh, en);
            // The guard opens before the flinch test below, so a release shot can add to
            // damage_sum in this same contact. The shield result was taken above and is not
            // affected.
            if (sh.release == 1) en.guard = 0;
            // The factor is applied before truncation: a matching shot of power 10.5 deals 31, not
            // 30.
            const int m = en.attribute == sh.element ? 3 : 1;
            if (enemy_damage(e, trunc_to_int(m * sh.power), guarded)) {
                effect_hit(sh.x, sh.y);
                en.flash = 1;
                if (sh.slash_fx) effect_blade_hit(en.x, en.y);
            } else {
                effect_miss(sh.x, sh.y);
            }
            // An explosion leaves the enemy at 0 HP; it falls at its next damage.
            if (sh.burst == 1 && en.fixed_summon != 1) en.hp = 0;
            // An enemy at 0 HP stays unmarked, which lets the explosion that emptied it touch it
            // again in a later pass.
            if (en.hp > 0) sh.enemy_hit[e] = 1;
            // The flinch threshold counts damage: the shot's own, before the attribute's x3.
            if (sh.stagger == 1 && en.tackle == 0 && en.guard == 0) {
                en.damage_sum = saturate(static_cast<int64_t>(en.damage_sum) + trunc_to_int(sh.power));
            }
        }
        if (sh.pierce == 0) {
            clear_shot(sh);
            return;
        }
        // This return also follows a contact that was already counted. A piercing shot still
        // overlapping enemy 2 does not reach enemy 5 until it is clear of 2 or 2 is gone, unless
        // character 1 or level 2 of subweapon 16 lets it go on down the slots.
        if (!(player.chara == 1 || subweapon_level(player.chara, 16) == 2)) return;
    }
}

// Runs after the boss has taken the damage. A shot of owner 0 that meets the boss's front while
// the boss also faces the player either heals the companion that vuzuriv_curse_absorber names or
// is reflected at its own power; a negative index means that no companion takes it. A companion's
// shot can cost that companion 500 vitality instead, except when it is present with ability 11.
// The range test on owner_unit must come before companion is indexed.
void cursing_boss_rules(const Shot& sh) {
    if (sh.owner == 0) {
        if (boss_faces_player() && boss_faces_point(sh.x, sh.y)) {
            const int u = vuzuriv_curse_absorber();
            if (u >= 0) {
                vuzuriv_heal(u);
                effect_boss_hit(u + 1);
            } else {
                boss_reflect_damage(sh.power);
                effect_boss_hit(0);
            }
        }
    } else if (sh.owner == 1 && sh.owner_unit >= 0 && sh.owner_unit < COMPANION_COUNT) {
        const int u = sh.owner_unit;
        if (player.freeze < 1 && boss_off_front_companion() < 1.5 && boss_faces_point(sh.x, sh.y)) {
            Companion& c = companion[u];
            if (!(c.present == 1 && c.record.ability == 11)) {
                c.vitality -= 500;
                effect_boss_hit(u + 1);
            }
        }
    }
}

void shot_vs_boss(int s) {
    Shot& sh = shot[s];
    if (!boss_hittable()) return;
    if (!hit_shot_boss(s) || sh.boss_hit != 0) return;
    // While time is stopped the hit effect is only counted, up to 100, instead of being shown
    // here; the rest of the hit goes on.
    if (time_stop()) {
        if (player.stored_hits < 100) player.stored_hits += 1;
    } else {
        effect_hit(sh.x, sh.y);
    }
    if (sh.slash_fx) effect_blade_hit(boss.x, boss.y);
    if (sh.behaviour == 13) burst(sh);
    sound(5);
    if (sh.owner == 1) {
        // Both changes are written into the shot itself, after a possible burst has set its power,
        // so they stay with it. A companion shot of power 250 reaches boss_damage as 25, or as 0
        // with subweapon 41.
        if (subweapon_level(player.chara, 40) != 0) sh.power = sh.power * 0.1;
        if (subweapon_level(player.chara, 41) != 0) sh.power = 0;
    }
    if (subweapon_level(player.chara, 42) != 0) player.hp = 0;
    boss_damage(trunc_to_int(sh.power));
    if (boss.kind == 24) cursing_boss_rules(sh);
    boss.hit_flag = 1;
    sh.boss_hit = 1;
    if (sh.stagger == 1 && boss.gauge < 1000) boss.hits += 1;
    if (sh.pierce == 0) clear_shot(sh);
}

// The bullet-breaking shots would scan every bullet once per shot. Instead
// the live bullets are sorted once per pass into a coarse grid of the field,
// and each shot looks only at the cells it can reach, then takes the bullets
// it is not surely apart from in slot order. A pair is passed over only when
// hit_circle2's far-apart step rejects it anyway (with a margin for rounding),
// so every result equals the full scan's. A bullet made during the pass (a
// split boss bullet) is not in the grid; it is on its spawn frame, which no
// test touches, so nothing is lost.
constexpr int GROUP_SLOTS = BULLET_GROUP_COUNT * GROUP_BULLETS;
constexpr int BARRAGE_SLOTS = BARRAGE_COUNT * BARRAGE_BULLETS;
constexpr double GRID_CELL = 32;
constexpr double GRID_X0 = -128, GRID_Y0 = -128;
constexpr int GRID_W = 28, GRID_H = 19;   // -128..768 x -128..480; the border cells take the rest
constexpr int GRID_CELLS = GRID_W * GRID_H;

// A snapshot of the live bullets, indexed by flattened slot: bullet i of group g is g *
// GROUP_BULLETS + i. The bullets of cell c are slots[start[c]] up to, but not including,
// slots[start[c + 1]]. If the first cells hold 2, 0 and 3 bullets, start begins 0, 2, 2, 5.
template <int N>
struct BulletGrid {
    double x[N], y[N];
    double reach[N];      // |speed| + radius as hit_circle2 raises it
    int cell[N];          // -1 not live, -2 tested always (not a finite number)
    int start[GRID_CELLS + 1];
    int slots[N];         // live slots by cell, in slot order within a cell
    int always[N];
    int always_count;
    double max_reach;
};
BulletGrid<GROUP_SLOTS> group_grid;
BulletGrid<BARRAGE_SLOTS> barrage_grid;
// One scratch list serves both grids, so a group list must be used up before the barrage list is
// made. It is sized for the groups, and BARRAGE_SLOTS must not exceed that size.
int near_slots[GROUP_SLOTS];
bool grids_ready = false;

double raised(double r) { return r < 0.5 ? 0.5 : r; }

// An x of 100 gives 228 / 32, column 7. Positions beyond the field are clamped into the border
// columns; bullets and search ranges go through the same clamp, so a bullet far outside is still
// found by a shot that reaches it.
int grid_column(double x) { return std::clamp(static_cast<int>(std::floor((x - GRID_X0) / GRID_CELL)), 0, GRID_W - 1); }
int grid_row(double y) { return std::clamp(static_cast<int>(std::floor((y - GRID_Y0) / GRID_CELL)), 0, GRID_H - 1); }

template <int N>
void grid_put(BulletGrid<N>& t, int n, const Bullet* b) {
    // A null pointer stands for a slot whose group or barrage is not in use. The slot must still
    // be written, or cell would keep its value from the previous build.
    if (b == nullptr || b->active != 1) {
        t.cell[n] = -1;
        return;
    }
    const double r = std::fabs(b->spd) + raised(b->range * b->scale);
    t.x[n] = b->x;
    t.y[n] = b->y;
    t.reach[n] = r;
    // A position or reach that is not finite has no cell and must not enter max_reach. Such a
    // bullet goes on the always list, and the exact hit test decides about it.
    if (!(std::isfinite(b->x) && std::isfinite(b->y) && std::isfinite(r))) {
        t.cell[n] = -2;
        return;
    }
    t.cell[n] = grid_row(b->y) * GRID_W + grid_column(b->x);
    t.max_reach = std::max(t.max_reach, r);
}

template <int N>
void grid_sort(BulletGrid<N>& t) {
    // A counting sort: the bullets per cell are counted, the counts are summed into start, and a
    // second walk drops each slot into its place. Going up through n both times keeps slot order
    // within a cell. fill is a moving copy, because start must stay intact for the lookups.
    int count[GRID_CELLS] = {};
    t.always_count = 0;
    for (int n = 0; n < N; ++n) {
        if (t.cell[n] >= 0) count[t.cell[n]] += 1;
        else if (t.cell[n] == -2) t.always[t.always_count++] = n;
    }
    t.start[0] = 0;
    for (int c = 0; c < GRID_CELLS; ++c) t.start[c + 1] = t.start[c] + count[c];
    int fill[GRID_CELLS];
    for (int c = 0; c < GRID_CELLS; ++c) fill[c] = t.start[c];
    for (int n = 0; n < N; ++n) {
        if (t.cell[n] >= 0) t.slots[fill[t.cell[n]]++] = n;
    }
}

void build_grids() {
    // grid_put only ever raises max_reach, so it must be reset before the slots are entered; a
    // stale value would widen every search.
    group_grid.max_reach = 0;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        const bool in_use = bullet_group[g].state > 0;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            grid_put(group_grid, g * GROUP_BULLETS + i, in_use ? &bullet_group[g].bullet[i] : nullptr);
        }
    }
    grid_sort(group_grid);
    barrage_grid.max_reach = 0;
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        const bool open = barrage[k].flag > 0;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            grid_put(barrage_grid, k * BARRAGE_BULLETS + i, open ? &barrage[k].bullet[i] : nullptr);
        }
    }
    grid_sort(barrage_grid);
    grids_ready = true;
}

double shot_reach(const Shot& sh) { return std::fabs(sh.speed) + raised(sh.radius); }

template <int N>
bool surely_apart(const BulletGrid<N>& t, int n, double sx, double sy, double own) {
    const double dx = sx - t.x[n];
    const double dy = sy - t.y[n];
    const double v = own + t.reach[n];
    // Squares are compared to avoid a root. With own 10 and a bullet reach of 6, a bullet 20 away
    // is passed over, since 400 exceeds 256. The small factor lets rounding add a candidate but
    // not drop one.
    return dx * dx + dy * dy > v * v * (1 + 1e-9);
}

// The live slots the shot may touch, ascending, into near_slots; their count.
template <int N>
int near_list(const BulletGrid<N>& t, const Shot& sh) {
    const double sx = sh.x, sy = sh.y, own = shot_reach(sh);
    int m = 0;
    // A shot without a finite position or reach cannot be placed in the grid, so it gets the full
    // list of live bullets.
    if (std::isfinite(sx) && std::isfinite(sy) && std::isfinite(own)) {
        // The cells are chosen by the largest reach of any bullet, because a cell says nothing of
        // its bullets' own reach; surely_apart then narrows the list. With own 12 and max_reach
        // 20, r is about 33, so a shot at x 100 looks at columns 6 to 8.
        const double r = (own + t.max_reach) * (1 + 1e-6) + 1;
        const int c0 = grid_column(sx - r), c1 = grid_column(sx + r);
        const int r0 = grid_row(sy - r), r1 = grid_row(sy + r);
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                const int c = row * GRID_W + col;
                for (int q = t.start[c]; q < t.start[c + 1]; ++q) {
                    const int n = t.slots[q];
                    if (!surely_apart(t, n, sx, sy, own)) near_slots[m++] = n;
                }
            }
        }
    } else {
        for (int q = 0; q < t.start[GRID_CELLS]; ++q) near_slots[m++] = t.slots[q];
    }
    for (int a = 0; a < t.always_count; ++a) near_slots[m++] = t.always[a];
    // The cells and the always list come out in mixed order. Sorting restores the order of a full
    // scan, which decides ties in single_shot_breaks and the order in which bullets break.
    std::sort(near_slots, near_slots + m);
    return m;
}

// The effect and the split come first because the bullet's data is gone after clear_bullet. Note
// the argument order: barrage_split takes the bullet before the barrage.
void break_boss_bullet(int k, int i) {
    Bullet& b = barrage[k].bullet[i];
    effect_bullet_break(b);
    barrage_split(i, k);
    sound(37);
    clear_bullet(b);
}

void piercing_shot_breaks(int s) {
    const Shot& sh = shot[s];
    int m = near_list(group_grid, sh);
    for (int c = 0; c < m; ++c) {
        const int g = near_slots[c] / GROUP_BULLETS, i = near_slots[c] % GROUP_BULLETS;
        // The grid is built once per pass, so its entries can be out of date: an earlier shot may
        // have cleared this bullet since. State and active are therefore read again from the live
        // records.
        if (bullet_group[g].state <= 0) continue;
        Bullet& b = bullet_group[g].bullet[i];
        if (b.active != 1 || b.hit_state == 1 || !hit_shot_bullet(s, g, i)) continue;
        effect_bullet_break_item(b);
        sound(37);
        clear_bullet(b);
    }
    m = near_list(barrage_grid, sh);
    for (int c = 0; c < m; ++c) {
        const int k = near_slots[c] / BARRAGE_BULLETS, i = near_slots[c] % BARRAGE_BULLETS;
        if (barrage[k].flag <= 0) continue;
        const Bullet& b = barrage[k].bullet[i];
        // A boss bullet can be broken by a piercing shot only after its count passes 20, or at
        // once while time is stopped. Those with pierce 2 or more stay whole.
        if (b.active != 1 || !(b.cnt > 20 || time_stop())) continue;
        if (!hit_shot_barrage(s, k, i) || b.hit_state == 1 || b.pierce >= 2) continue;
        break_boss_bullet(k, i);
    }
}

// A non-piercing shot breaks one bullet: the touched one nearest the field's corner.
void single_shot_breaks(int s) {
    int kind = -1;   // 0 a group bullet, 1 a boss bullet
    int at = 0, slot = 0;
    double best = 0;
    // Distance is measured from (0, 0), not from the shot, and squared. Of bullets at (300, 40)
    // and (200, 100), the second is taken, 50000 against 91600. On a tie the earlier candidate
    // stays, so a boss bullet must be strictly nearer than the best group bullet.
    auto consider = [&](const Bullet& b, int k, int where, int i) {
        const double d = b.x * b.x + b.y * b.y;
        if (kind < 0 || d < best) {
            kind = k;
            at = where;
            slot = i;
            best = d;
        }
    };
    const Shot& sh = shot[s];
    int m = near_list(group_grid, sh);
    for (int c = 0; c < m; ++c) {
        const int g = near_slots[c] / GROUP_BULLETS, i = near_slots[c] % GROUP_BULLETS;
        if (bullet_group[g].state <= 0) continue;
        const Bullet& b = bullet_group[g].bullet[i];
        if (b.active == 1 && b.hit_state != 1 && hit_shot_bullet(s, g, i)) consider(b, 0, g, i);
    }
    m = near_list(barrage_grid, sh);
    for (int c = 0; c < m; ++c) {
        const int k = near_slots[c] / BARRAGE_BULLETS, i = near_slots[c] % BARRAGE_BULLETS;
        if (barrage[k].flag <= 0) continue;
        const Bullet& b = barrage[k].bullet[i];
        // The age limit here is 10, not the 20 of piercing shots, and stopped time does not lift
        // it.
        if (b.active != 1 || b.cnt <= 10) continue;
        if (hit_shot_barrage(s, k, i) && b.hit_state != 1 && b.pierce < 2) consider(b, 1, k, i);
    }
    if (kind < 0) return;
    if (kind == 0) {
        effect_bullet_break(bullet_group[at].bullet[slot]);
        sound(37);
        clear_bullet(bullet_group[at].bullet[slot]);
    } else {
        break_boss_bullet(at, slot);
    }
    // Reached only when something broke; a shot that touched no breakable bullet flies on.
    clear_shot(shot[s]);
}

// Strikes at most one enemy per pass, the lowest slot not yet hit. Because enemy_hit skips those
// already struck, a swing through a crowd reaches the others on later frames, as long as its hit
// window stays open.
void combo_vs_enemies() {
    BladeCombo& bc = blade_combo;
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        Enemy& en = enemy[e];
        if (en.active != 1 || bc.enemy_hit[e] != 0 || !hit_combo_enemy(e)) continue;
        bc.enemy_hit[e] = 1;
        if (player.chara == 4 && bc.state == 6) bc.extra_hit = 1;
        enemy_damage(e, bc.damage, 0);
        en.flash = 1;
        if (player.chara == 5) {
            effect_punch(en.x, en.y);
        } else {
            swing_sounds();
            effect_blade_hit(en.x, en.y);
        }
        // Striking a tackling enemy also ends the groups in use whose first bullet has hit_state
        // 1. Setting ending only marks a group; groups_at_walls frees it once its bullets are gone
        // and no living, tackling owner holds it.
        if (en.tackle == 1) {
            for (BulletGroup& grp : bullet_group) {
                if (grp.state <= 0 || grp.bullet[0].hit_state != 1) continue;
                grp.ending = 1;
                bullet_group_cancel(e);
            }
        }
        enemy_stagger(e);
        en.cnt = 0;
        return;
    }
}

void combo_vs_boss() {
    BladeCombo& bc = blade_combo;
    if (bc.boss_hit != 0 || !boss_hittable() || !hit_combo_boss()) return;
    bc.boss_hit = 1;
    if (player.chara == 4 && bc.state == 6) bc.extra_hit = 1;
    boss_damage(bc.damage);
    if (boss.kind == 24 && boss_faces_player()) {
        boss_reflect_damage(bc.damage);
        effect_boss_hit(0);
    }
    boss.hit_flag = 1;
    // A boss in act -2 or already stunned gains no break progress. Otherwise a knock-back swing
    // requests the break directly, and other swings add one to break_hits.
    if (!(boss.act == -2 || boss.stun_cnt != 0)) {
        const bool knock_back =
            (player.chara == 3 && bc.state == 5) || (player.chara == 4 && (bc.state == 5 || player.hyper != 0));
        if (knock_back) {
            boss.break_req = 1;
        } else {
            boss.break_hits += 1;
            if (subweapon_level(player.chara, 26) != 0) {
                // Shows the hits left, after this one was added: with break_lv 3 and break_hits 4
                // the number is 2 * 3 + 4 - 4 = 6.
                effect_num24(boss.x, boss.y, 2 * boss.break_lv + 4 - boss.break_hits);
            }
        }
    }
    if (player.chara == 5) {
        effect_punch(boss.x, boss.y);
    } else {
        swing_sounds();
        if (time_stop()) player.stored_slashes += 1;
        else effect_blade_hit(boss.x, boss.y);
    }
}

// The swing turns a plain bullet back, or breaks it.
void combo_strikes(Bullet& b, bool boss_bullet) {
    const int c = player.chara;
    // Only behaviour 0 bullets can be turned back: by character 5 on any swing, by character 4 in
    // states 2 and 5. Anything else the swing may strike is broken.
    const bool turns = (c == 5 || (c == 4 && (blade_combo.state == 2 || blade_combo.state == 5))) && b.behaviour == 0;
    if (turns) {
        // The player's facing counts from -y and the bullet's direction from +x, so a quarter turn
        // is taken off. Setting turned to 2 makes hit_bullet test the bullet against the boss and
        // enemies instead of the player.
        b.ang = player.angle - HALF_PI;
        b.spd = 10;
        b.turned = 2;
        sound(37);
        // A blade_power of 2 gives a turned group bullet 300 and a turned boss bullet 10.
        b.power = player.blade_power * (boss_bullet ? 5.0 : 150.0);
    } else {
        effect_bullet_break_item(b);
        clear_bullet(b);
    }
}

void combo_vs_bullets() {
    const int c = player.chara;
    // Checked before the scan, because without one of these conditions the swing passes through
    // bullets and the walk over the slots would be wasted.
    const bool reaches = subweapon_level(c, 18) != 0 || c == 3 || c == 5 || (c == 4 && blade_combo.state != 6) ||
                         vuzuriv_any_special(10028) != 0;
    if (!reaches) return;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        if (bullet_group[g].state <= 0) continue;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            Bullet& b = bullet_group[g].bullet[i];
            if (b.active == 1 && b.hit_state != 1 && hit_combo_bullet(g, i)) combo_strikes(b, false);
        }
    }
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        if (barrage[k].flag <= 0) continue;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            Bullet& b = barrage[k].bullet[i];
            if (b.active != 1 || !(b.cnt > 20 || time_stop())) continue;
            if (hit_combo_barrage(k, i) && b.hit_state != 1 && b.pierce < 2) combo_strikes(b, true);
        }
    }
}

void combo_vs_blocks() {
    for (int b = 0; b < blocks_in_use(); ++b) {
        const Block& bl = block[b];
        if (bl.collidable != 1 || bl.state != 1 || bl.breakable != 1 || bl.stops_shots != 1) continue;
        if (!hit_combo_block(b)) continue;
        // The -1 stands where shots_at_walls passes a shot index, since no shot is involved. One
        // block is struck per pass.
        block_hit(-1, b);
        return;
    }
}

void blade_combo_pass() {
    const BladeCombo& bc = blade_combo;
    // A hit_from of 0 means the default 5. Both ends of the window are exclusive: with hit_to 12
    // the swing strikes while active is 6 to 11.
    const int from = bc.hit_from == 0 ? 5 : bc.hit_from;
    if (!(bc.state >= 1 && from < bc.active && bc.active < bc.hit_to)) return;
    combo_vs_enemies();
    combo_vs_boss();
    combo_vs_bullets();
    combo_vs_blocks();
}

// ---- hit_blade ----------------------------------------------------------------

void blade_hurts_player(int b) {
    Blade& bl = blade[b];
    if (player.invincible != 0 || !hit_blade_player(b)) return;
    // The sound is chosen before boss.atk_rate is applied: damage 32 against defense 2 gives 16
    // and sound 3, whatever the rate makes of the damage itself.
    sound(bl.damage / player.defense > 15 ? 3 : 4);
    player_damage(0, 0, bl.damage * boss.atk_rate / player.defense);
    bl.length = 0;   // one hit per blade
    player.hit_taken = 1;
    tension_loss();
    player.clean_barrage = 0;
}

// Character 3's slash marks for its lock-on blade (follow 1).
void lockon_slash(const Blade& bl, double x, double y) {
    // A blade without damage leaves marks only in the first three counts of each thirty, and only
    // below 100: 0 to 2, 30 to 32, 60 to 62 and 90 to 92. A damaging blade leaves one at each
    // contact.
    if (bl.damage < 1) {
        if (bl.cnt % 30 < 3 && bl.cnt < 100) {
            effect_blade_hit(x, y);
            sound(5);
        }
    } else {
        effect_blade_hit(x, y);
    }
}

// No hit flag is kept here, so a blade that stays on a target strikes it again at every call,
// which hit_blade makes on even frames. A blade of 0 damage still staggers the enemy and makes it
// flash.
void player_blade_hits(int b) {
    const Blade& bl = blade[b];
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        Enemy& en = enemy[e];
        if (en.active != 1 || !hit_blade_enemy(e, b)) continue;
        enemy_stagger(e);
        en.cnt = gl.count % 49;
        if (en.guard == 1) {
            sound(19);
        } else if (bl.damage > 0) {
            enemy_hp_loss(e, bl.damage);
            sound(5);
            enemy_defeat(e);
        }
        en.flash = 1;
        if (player.chara == 3 && bl.follow == 1) lockon_slash(bl, en.x, en.y);
    }
    if (!boss_hittable() || !hit_blade_boss(b)) return;
    boss_damage(bl.damage);
    boss.hit_flag = 1;
    if (bl.damage > 0) sound(5);
    // A follow 1 blade stuns a boss whose act is below 200 and takes away its attack: blades with
    // follow 0 vanish at once, while open barrages are only marked to end and are freed by
    // barrages_at_walls when their last bullet is gone.
    if (bl.follow == 1 && boss.act < 200) {
        boss_stun();
        for (Blade& other : blade) {
            if (other.active > 0 && other.follow == 0) clear_blade(other);
        }
        for (Barrage& br : barrage) {
            if (br.flag > 0) br.end = 1;
        }
    }
    if (bl.follow == 2 && player.chara == 0) effect_hit(boss.x, boss.y);
    if (player.chara == 3) {
        if (bl.follow == 1) lockon_slash(bl, boss.x, boss.y);
        else if (bl.follow == 2 && gl.count % 8 == 0) effect_blade_hit(boss.x, boss.y);
    }
}

void blade_breaks(Bullet& b) {
    effect_bullet_break_item(b);
    clear_bullet(b);
    sound(37);
}

void player_blade_breaks(int b) {
    const Blade& bl = blade[b];
    const int c = player.chara;
    // From count 40 on, character 3's blade with active 1 stops breaking bullets. The exception is
    // a follow 1 blade against boss bullets, whose branch below does not look at spared.
    const bool spared = c == 3 && bl.active == 1 && bl.cnt >= 40;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        if (bullet_group[g].state <= 0) continue;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            Bullet& bu = bullet_group[g].bullet[i];
            if (bu.active == 1 && hit_blade_bullet(g, b, i) && !spared) blade_breaks(bu);
        }
    }
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        if (barrage[k].flag <= 0) continue;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            Bullet& bu = barrage[k].bullet[i];
            if (bu.active != 1 || bu.pierce == 3 || !hit_blade_barrage(k, b, i)) continue;
            // For characters 2 and 3, boss bullets of pierce 2 break only while special is active;
            // pierce 3 was already passed over for everyone.
            if ((c == 2 || c == 3) && bu.pierce == 2 && special.active != 1) continue;
            // This branch also takes bullets with hit_state 1, which the other one leaves, and
            // ends the boss's rush.
            if (bl.follow == 1) {
                blade_breaks(bu);
                boss.rush = 0;
            } else if (bu.hit_state != 1 && !spared) {
                blade_breaks(bu);
            }
        }
    }
}

// ---- hit_bullet ---------------------------------------------------------------

// A bullet a companion turned back strikes the boss or the first enemy it touches.
template <class BossTest, class EnemyTest, class Dedup>
void turned_bullet(Bullet& b, BossTest hits_boss, EnemyTest hits_enemy, Dedup dedup) {
    // The boss is tried before the enemies, and the first target struck uses the bullet up. The
    // tests are passed in so that group and boss bullets share these rules. dedup runs before
    // clear_bullet, while the bullet still holds the data its copies are matched by.
    if (boss_hittable() && hits_boss()) {
        boss_damage(trunc_to_int(b.power));
        effect_hit(b.x, b.y);
        sound(5);
        boss.hit_flag = 1;
        dedup();
        clear_bullet(b);
        return;
    }
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        Enemy& en = enemy[e];
        if (en.active != 1 || !hits_enemy(e)) continue;
        const int damage = trunc_to_int(b.power);
        if (en.guard == 1) {
            sound(19);
        } else if (damage > 0) {
            enemy_hp_loss(e, damage);
            sound(5);
            enemy_defeat(e);
        }
        effect_hit(b.x, b.y);
        en.flash = 1;
        dedup();
        clear_bullet(b);
        return;
    }
}

// The owner's family weakens its bullets by the player's resistance item.
double resistance(int owner) {
    if (!enemy_valid(owner)) return 1;
    const int family = enemy[owner].attribute;
    if (family < 0 || family > 5) return 1;
    // The result is a divisor. Families 0 to 5 use items 20 to 25, and level 5 gives 1.1, so 11
    // damage becomes 10. An owner outside the enemy slots or the families gives 1, no reduction.
    return 1 + 0.02 * item_level(family + 20);
}

void graze_spark() {
    const double direction = rand_spread(PI);
    effect_graze(player.x, player.y, direction);
}

// Each bullet goes through fixed stages: a turned one meets only the boss and enemies; any other
// meets the companions first and then the player. A companion with a barrier can therefore take a
// bullet that also touches the player. k divides the damage of a hit.
void group_bullets(int k) {
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        BulletGroup& grp = bullet_group[g];
        if (grp.state <= 0) continue;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            Bullet& b = grp.bullet[i];
            if (b.active != 1 || b.power == 0) continue;
            if (b.turned == 2) {
                turned_bullet(
                    b, [&] { return hit_bullet_boss(g, i); }, [&](int e) { return hit_bullet_enemy(g, i, e); },
                    [&] { bullet_dedup(g, i); });
                continue;
            }
            for (int u = 0; u < COMPANION_COUNT; ++u) {
                if (companion[u].barrier == 0) continue;
                if (b.hit_state == 1 || !hit_bullet_companion(u, g, i)) continue;
                effect_bullet_break_item(b);
                if (companion[u].record.special == 10012) effect_bullet_break_item(b);
                bullet_dedup(g, i);
                clear_bullet(b);
                break;
            }
            // The companion loop may have cleared the bullet, so it is checked again before the
            // player's turn.
            if (b.active != 1 || b.power == 0) continue;
            if (player.invincible == 0) {
                const int r = hit_bullet_player(g, i);
                if (r == 1) {
                    // Copies are matched before the hit marks this bullet counted,
                    // so that a stack of them hits once.
                    bullet_dedup(g, i);
                    const double c = resistance(grp.owner);
                    const double h = b.power / player.defense;
                    sound(h > 15 ? 3 : 4);
                    // With power 40, defense 2, k 2 and resistance 1.1, the player takes 20 / 2 /
                    // 1.1, about 9.1, while the sound was chosen from the undivided 20.
                    const int counted = player_damage(b.poison, b.uncounted, h / k / c);
                    tension_loss_hit(b, counted);
                    player.hit_taken = 1;
                    effect_hit_delay(player.x, player.y);
                    player.hit_cool = 10;
                    clear_bullet(b);
                } else if (r == 2 && b.hit_state == 0 && b.power > 0) {
                    // A graze by a bullet of count 16 or less earns nothing but still uses up its
                    // one graze, since hit_state becomes 2 either way. During a swing the spark
                    // and sound remain and only the gain is withheld.
                    if (b.cnt > 16) {
                        graze_spark();
                        sound(7);
                        if (blade_combo.state == 0) graze_gain();
                    }
                    b.hit_state = 2;
                    bullet_dedup_graze(g, i);
                }
            } else if (player.hurt == 0 && b.hit_state == 0 && b.power > 0 && graze_bullet_player(g, i)) {
                player.graze_flash = 3;
                effect_bullet_break(b);
                bullet_dedup(g, i);
                clear_bullet(b);
            }
        }
    }
}

// 1 when the companion rules cleared the bullet.
bool barrage_meets_companions(int k, int i) {
    Bullet& b = barrage[k].bullet[i];
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        Companion& c = companion[u];
        if (c.barrier == 0 || b.hit_state == 1) continue;
        // Vitality is saved before the contact test, so that the cases below can put back, or
        // build on, the value from before the contact.
        const int v = c.vitality;
        if (!hit_barrage_companion(u, k, i)) continue;
        const bool present = c.present == 1;
        const int ability = c.record.ability;
        // A fiftieth of the maximum, capped: 990 of 1000 would become 1010 and stops at 1000.
        const int gain = std::min(v + c.vitality_max / 50, c.vitality_max);
        if (b.pierce < 2) {
            effect_bullet_break(b);
            if (c.record.special == 10012) effect_bullet_break(b);
            if (present && ability == 41 && boss.kind == 11 && (b.kind == 21 || b.kind == 22)) c.vitality = gain;
            // Vitality is first put back to its value before the contact, so that the healing
            // starts from there.
            if (present && ability == 28 && boss.kind == 15 && b.behaviour >= 30) {
                c.vitality = v;
                vuzuriv_heal(u);
            }
            barrage_dedup(k, i);
            clear_bullet(b);
            return true;
        }
        // Bullets of pierce 2 and above normally pass through a companion. This ability takes them
        // for the listed boss kinds, clearing the bullet and raising vitality.
        if (present && ability == 18 && (boss.kind == 17 || boss.kind == 27 || boss.kind == 29) && b.kind == 20) {
            effect_bullet_break(b);
            barrage_dedup(k, i);
            clear_bullet(b);
            c.vitality = gain;
            return true;
        }
        // The bullet was not stopped: special 10011 only undoes the change in vitality, and the
        // bullet goes on to the next companion and then the player.
        if (present && c.record.special == 10011) c.vitality = v;
    }
    return false;
}

void barrage_bullets(int k) {
    const double d = dist_player_boss();
    for (int n = 0; n < BARRAGE_COUNT; ++n) {
        if (barrage[n].flag <= 0) continue;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            Bullet& b = barrage[n].bullet[i];
            if (b.active != 1 || b.power == 0) continue;
            if (b.turned == 2) {
                turned_bullet(
                    b, [&] { return hit_barrage_boss(n, i); }, [&](int e) { return hit_barrage_enemy(n, i, e); },
                    [&] { barrage_dedup(n, i); });
                continue;
            }
            if (barrage_meets_companions(n, i)) continue;
            if (b.active != 1 || b.power == 0) continue;
            if (player.invincible != 0) {
                // Unlike a group bullet, one that was already grazed is broken too; only hit_state
                // 1 and pierce above 1 are left.
                if (player.hurt == 0 && graze_barrage_player(n, i) && b.hit_state != 1 && b.pierce <= 1) {
                    player.graze_flash = 3;
                    effect_bullet_break(b);
                    barrage_dedup(n, i);
                    clear_bullet(b);
                }
                continue;
            }
            const int r = hit_barrage_player(n, i);
            if (r == 1) {
                barrage_dedup(n, i);   // before the hit marks this bullet counted
                sound(b.power / player.defense > 15 ? 3 : 4);
                // Here the boss's attack rate scales the damage and k divides it, but no
                // resistance item applies. Power 40, rate 1.5, defense 2 and k 2 give 15.
                const int counted = player_damage(0, b.uncounted, b.power * boss.atk_rate / player.defense / k);
                player.clean_barrage = 0;
                tension_loss_hit(b, counted);
                effect_hit_delay(player.x, player.y);
                player.hit_taken = 1;
                player.hit_cool = 10;
                // A bullet of pierce 2 or more stays in flight after hitting the player.
                if (b.pierce < 2) clear_bullet(b);
            } else if (r == 2 && b.hit_state == 0) {
                // With the player within 60 of the boss, a graze counts only for bullets of count
                // 33 or more; farther away the age does not matter. The bullet is marked as grazed
                // in both cases.
                if (d > 60 || b.cnt >= 33) {
                    sound(7);
                    graze_spark();
                    if (blade_combo.state == 0) graze_gain();
                }
                b.hit_state = 2;
                barrage_dedup_graze(n, i);
            }
        }
    }
}

// ---- hit_wall -----------------------------------------------------------------

void shots_at_walls() {
    for (int s = 0; s < SHOT_COUNT; ++s) {
        Shot& sh = shot[s];
        if (sh.active <= 0) continue;
        // An explosion made by burst ends here by age, once its restarted count passes 100.
        if (sh.behaviour == 19 && sh.cnt > 100) {
            clear_shot(sh);
            continue;
        }
        if (sh.x < -120 || sh.x > 760 || sh.y < -120 || sh.y > 472) {
            clear_shot(sh);
            continue;
        }
        for (int b = 0; b < blocks_in_use(); ++b) {
            const Block& bl = block[b];
            if (!block_takes_part(bl) || !in_box(bl, sh.x, sh.y, 0)) continue;
            // Stopping and breaking are separate properties: a breakable block that does not stop
            // shots is still struck while the shot flies on. The break below limits a shot to the
            // first block that holds it.
            if (bl.stops_shots == 1) {
                effect_miss(sh.x, sh.y);
                if (sh.pierce == 0) clear_shot(sh);
            }
            if (bl.breakable == 1) block_hit(s, b);
            break;
        }
    }
}

// The first bullet-stopping block whose box, grown by `grow`, holds the bullet.
int stopping_block(const Bullet& b, double grow) {
    for (int n = 0; n < blocks_in_use(); ++n) {
        const Block& bl = block[n];
        if (block_takes_part(bl) && bl.stops_bullets == 1 && in_box(bl, b.x, b.y, grow)) return n;
    }
    return -1;
}

void bullet_stopped(Bullet& b, int n) {
    effect_miss(b.x, b.y);
    block_wear(n);
    clear_bullet(b);
}

void groups_at_walls() {
    // Two walks are needed: the first removes bullets, the second looks for groups left empty and
    // so sees the outcome of this frame. The first passes over groups whose first bullet has
    // hit_state 1.
    for (BulletGroup& grp : bullet_group) {
        if (grp.state <= 0 || grp.bullet[0].hit_state == 1) continue;
        for (Bullet& b : grp.bullet) {
            if (b.active <= 0) continue;
            // Both conditions must hold, so a bullet that leaves the border before its life has
            // run out can still come back.
            if (b.life < b.cnt && outside_border(b)) {
                clear_bullet(b);
                continue;
            }
            if (b.cnt <= 16) continue;
            // The kind is checked before it indexes the table; one outside it adds no margin. A
            // range of 14 grows the block's box by 10.
            const double grow = (b.kind >= 0 && b.kind < BULLET_KINDS) ? bullet_kind[b.kind].range / 1.4 : 0;
            const int n = stopping_block(b, grow);
            if (n >= 0) bullet_stopped(b, n);
        }
    }
    for (BulletGroup& grp : bullet_group) {
        if (grp.state <= 0) continue;
        const bool owner_active = enemy_valid(grp.owner) && enemy[grp.owner].active == 1;
        // A group whose first bullet has hit_state 1 is cleared at once, live bullets included,
        // when its owner is gone. Other groups outlive their owner and wait for ending.
        if (!owner_active && grp.bullet[0].hit_state == 1) {
            clear_bullet_group(grp);
            continue;
        }
        if (grp.ending != 1) continue;
        bool empty = true;
        for (const Bullet& b : grp.bullet) {
            if (b.active > 0) {
                empty = false;
                break;
            }
        }
        // A carrying owner keeps its finished group only while it lives: a
        // fallen or departed owner's tackle flag is never cleared.
        const bool kept = owner_active && enemy[grp.owner].tackle != 0;
        if (empty && !kept) clear_bullet_group(grp);
    }
}

void barrages_at_walls() {
    for (Barrage& br : barrage) {
        if (br.flag <= 0) continue;
        for (Bullet& b : br.bullet) {
            if (b.active <= 0 || b.hit_state == 1) continue;
            if (b.life < b.cnt && outside_border(b)) {
                clear_bullet(b);
                continue;
            }
            // Only bullets of pierce 0 are stopped by blocks, and not before their count passes
            // 16.
            if (b.cnt <= 16 || b.pierce != 0) continue;
            const int n = stopping_block(b, b.scale * b.range / 1.4);
            if (n >= 0) bullet_stopped(b, n);
        }
        if (br.end != 1) continue;
        bool empty = true;
        for (const Bullet& b : br.bullet) {
            if (b.active > 0) {
                empty = false;
                break;
            }
        }
        if (!empty) continue;
        // A barrage is freed only when it was told to end and has no live bullet. Its counters,
        // angle and the d values of its work cells are zeroed so that the next use of the slot
        // does not start from them.
        br.flag = 0;
        br.cnt = 0;
        br.end = 0;
        br.ang = 0;
        for (BarrageCell& cell : br.work) cell.d = 0;
    }
}

}  // namespace

// Takes each shot through enemies, boss and bullets in turn, and runs the blade swing after the
// last shot. active is read again between the stages because each can spend the shot. The grids
// are marked stale at the start, since bullets change between passes, and are built only when a
// shot that can break bullets gets that far.
void hit_shot() {
    grids_ready = false;
    for (int s = 0; s < SHOT_COUNT; ++s) {
        Shot& sh = shot[s];
        if (sh.active <= 0) continue;
        // A behaviour 13 shot touches nothing until its count reaches 100; from then on its first
        // hit turns it into an explosion.
        if (sh.behaviour == 13 && sh.cnt <= 99) continue;
        shot_vs_enemies(s);
        if (sh.active <= 0) continue;
        shot_vs_boss(s);
        // burst sets cancel, so a shot that exploded in the stages above and is still active
        // breaks bullets in this same pass.
        if (sh.active <= 0 || sh.cancel <= 0) continue;
        if (!grids_ready) build_grids();
        if (sh.pierce != 0) piercing_shot_breaks(s);
        else single_shot_breaks(s);
    }
    blade_combo_pass();
}

void hit_blade() {
    // Blades with follow 1 or more strike on even frames and break bullets on odd ones, which
    // halves how often a lasting contact deals damage. Blades with follow below 1 test the player
    // on each frame.
    const bool even = gl.count % 2 == 0;
    for (int b = 0; b < BLADE_COUNT; ++b) {
        if (blade[b].active <= 0) continue;
        if (blade[b].follow < 1) blade_hurts_player(b);
        else if (even) player_blade_hits(b);
        else player_blade_breaks(b);
    }
}

void hit_bullet() {
    // The damage divisor is taken once, before this frame's hits reset the cooldown.
    const int k = player.hit_cool / 10 + 1;
    // Group bullets are left out while the boss is in state 2 but not active; barrages are still
    // tested.
    if (!(boss.state == 2 && boss.active == 0)) group_bullets(k);
    barrage_bullets(k);
}

void hit_wall() {
    // The three passes share the blocks, so what block_hit and block_wear change in one pass is
    // already in force for the next.
    shots_at_walls();
    groups_at_walls();
    barrages_at_walls();
}
