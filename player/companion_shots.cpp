// Companion shots: what every barrage's shot gets from the unit (owner, power,
// the ability and special effects), and the target and aim helpers.
#include <cmath>

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "player/records.h"

// Completes a shot whose caller has already set its speed, position and angle, and finds the point
// that units and shots aim at. vuzuriv_shot layers the ability, then the special, then the rules
// of the shot kind, so a later step scales or overwrites what an earlier one left. Its count per
// kind drives the effects that come every so many shots. The searches all go through
// vuzuriv_target, and the two aim helpers turn its point into an angle.
void vuzuriv_shot(int slot, int u, int kind) {
    if (slot < 0 || slot >= SHOT_COUNT || u < 0 || u >= COMPANION_COUNT || kind < 0 || kind > 2) return;
    Shot& s = shot[slot];
    Companion& c = companion[u];
    const VuzurivRecord& r = c.record;
    s.owner_unit = u;
    // With attack 100 and no bonus this gives 70. A break_rate of -0.7 brings the same shot down
    // to 21.
    const double p = (1 + c.atk_bonus + c.break_rate) * (c.attack * 0.7);
    s.power = p;
    // The count before this shot, so the first shot has n = 0: it passes n % 3 == 0 at once, while
    // n % 100 == 99 waits for the hundredth.
    const int32_t n = c.shot_cnt[kind];
    s.active = 1;
    s.owner = 1;
    s.cnt = 0;
    s.behaviour = 0;
    s.frame = kind == 0 ? 0 : kind == 1 ? 2 : 1;
    s.graphic = 7;
    s.radius = 8;
    switch (r.ability) {
    case 8:
        s.speed *= 1.2;
        break;
    case 9:
        s.radius = 12;
        s.shrink = -0.3;
        break;
    case 21:
        if (n % 100 == 99) {
            s.burst = 1;
            s.shrink = -0.5;
            s.frame = 5;
            s.speed *= 0.7;
        }
        break;
    case 38:
        s.release = 1;
        break;
    case 42: case 43: case 44: case 45: case 46:
        // Abilities 42 to 46 become elements 0 to 4.
        s.element = r.ability - 42;
        break;
    default:
        break;
    }
    if (r.special == 10005) s.speed *= 1.2;
    if (r.special == 10008) {
        // Added to the radius the ability left: 8 becomes 12, and 12 from ability 9 becomes 16.
        // The shrink value is replaced, not added.
        s.radius += 4;
        s.shrink = -0.3;
    }
    if (kind == 0 && r.special == 10024) s.power = p * 1.25;
    if (kind == 1) {
        if (r.ability == 22) {
            // Set from p; special 10025 below multiplies the result, so both together give 2.5 p.
            s.power = 2 * p;
            s.shrink = -0.2;
        } else if (r.ability == 29) {
            s.power = p * 1.1;
        } else if (r.ability == 51 && boss.active == 1) {
            // The angle runs from the boss to the unit, so the shot is moved to the unit's side of
            // the boss. A frame_count of 5 puts it 60 from the boss position; the shot's own angle
            // stays.
            const double theta = std::atan2(c.y - boss.y, c.x - boss.x);
            const double reach = 12 * boss.frame_count;
            s.x = boss.x + reach * std::cos(theta);
            s.y = boss.y + reach * std::sin(theta);
            s.pierce = 1;
            if (slot % 10 == 0) {
                const int dy = random_int(15);
                const int dx = random_int(15);
                effect_punch(s.x + dx, s.y + dy);
            }
        }
        if (r.special == 10000 && n % 3 == 0) s.stagger = 1;
        if (r.special == 10001) s.pierce = 1;
        if (r.special == 10002 && n % 7 == 0) s.cancel = 1;
        if (r.special == 10025) s.power *= 1.25;
    }
    // Raised only after n has been used, and not at all when the arguments were rejected at the
    // top.
    c.shot_cnt[kind] += 1;
}

// Enemies, then the boss only when strictly nearer; the first smallest key wins.
int vuzuriv_target(double x, double y, bool skip_fading, double* out_x, double* out_y) {
    int best = -1;
    int32_t best_key = 0;
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        const Enemy& en = enemy[e];
        if (en.active != 1 || (skip_fading && en.fade != 0)) continue;
        // Squared distance cut to a whole number, which avoids a root. Equal keys keep the lower
        // index, because the comparison below is strict.
        const int32_t key = trunc_to_int((en.x - x) * (en.x - x) + (en.y - y) * (en.y - y));
        if (best < 0 || key < best_key) {
            best = e;
            best_key = key;
        }
    }
    const bool boss_nearer =
        boss.active == 1 && !(skip_fading && boss.cloak != 0) &&
        (best < 0 || trunc_to_int((boss.x - x) * (boss.x - x) + (boss.y - y) * (boss.y - y)) < best_key);
    bool to_boss = false;
    if (best < 0) {
        if (!(boss.active > 0 && boss.hp > 0 && boss_nearer && boss.state == 2)) return 0;
        to_boss = true;
    } else if (boss_nearer) {
        // A nearer boss outside state 2 means no target at all; the search does not fall back to
        // the enemy.
        if (boss.state != 2) return 0;
        to_boss = true;
    }
    *out_x = to_boss ? boss.x : enemy[best].x;
    *out_y = to_boss ? boss.y : enemy[best].y;
    return 1;
}

int nearest_target(double* out_x, double* out_y, double x, double y) { return vuzuriv_target(x, y, false, out_x, out_y); }

int vuzuriv_find_target(double x, double y, double* tx, double* ty) { return vuzuriv_target(x, y, true, tx, ty); }

double vuzuriv_aim(double x, double y) {
    double tx = 0, ty = 0;
    if (nearest_target(&tx, &ty, x, y) == 0) return 0.0;
    // atan2 has 0 to the right, shots have 0 up, hence the quarter turn: a target straight to the
    // right gives 0 + pi/2.
    return std::atan2(ty - y, tx - x) + HALF_PI;
}

double vuzuriv_aim_facing(double x, double y) {
    double tx = 0, ty = 0;
    if (nearest_target(&tx, &ty, x, y) == 0) return 0.0;
    // Normalised so that the left half is one unbroken interval. A target straight below (pi/2)
    // counts as left.
    const double h = rad_normalize(std::atan2(ty - y, tx - x));
    return (HALF_PI <= h && h < THREE_HALF_PI) ? THREE_HALF_PI : HALF_PI;
}
