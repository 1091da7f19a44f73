// Items dropped by enemies, the boss, broken bullets and companions, drawn to
// the player and collected; and the ten pickups with the slot-2 turret.
#include "action/items.h"

#include "action/draw_prims.h"
#include "action/effects.h"
#include "action/damage.h"
#include "action/hit_tests.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <cmath>
#include <cstdio>

namespace {

// Dropped items and pickups live in two fixed pools whose slots are reused through their active
// flag. item_drop fills item slots, item_main launches, pulls and ages them, and item_collect
// tests contact, pays out by kind and clears the slot. Counting happens inside the contact test,
// through material_count, which also fills the barrier gauge. Pickups are simpler: pickup_main
// takes whatever the player touches, then lets each remaining kind 9 fire and age. Results go to
// shared player, progress and battle state, and sounds are only requested through se_request.
constexpr int32_t MATERIAL_CAP = 999999;

// Clamps after adding, so 999998 plus 6 ends at 999999. Its callers skip it during playback.
void add_material(int32_t m) {
    progress.material_point += m;
    if (progress.material_point > MATERIAL_CAP) progress.material_point = MATERIAL_CAP;
}

bool playback() { return replay.state == 1; }

bool any_item() {
    for (const Item& it : item) {
        if (it.active == 1) return true;
    }
    return false;
}

// Left squared to avoid a root; compare it with a squared radius, as item_main does.
double dist2(double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

bool collector(int u) { return vuzuriv_has_ability(u, 2) != 0; }

void step_toward(int i, double tx, double ty) {
    Item& it = item[i];
    // The bearing is bent by 60 degrees, one way for odd slots and the other for even ones, so
    // items curl in from both sides. Only half of the 8 px step closes the gap: from 16 px away
    // one step leaves about 13.9. At 8 px from a still target the distance stops shrinking, so the
    // contact range has to be wider than that.
    const double h = std::atan2(ty - it.y, tx - it.x) + (i % 2 == 1 ? PI / 3 : -PI / 3);
    it.x += 8 * std::cos(h);
    it.y += 8 * std::sin(h);
}

void bomb_up() {
    if (player.bombs <= 2) player.bombs += 1;
}

// Indexed by family 0..4, which is item kind minus 1.
const char* const orb_names[5] = {"虫玉", "魚玉", "鳥玉", "蛇玉", "獣玉"};

void collect_orb(int family, bool full) {
    se_request[46] = 1;
    char msg[PLAYER_MSG_BYTES];
    // The tenth orb of a family is converted: nine is the most that can be held.
    if (progress.orbs[family] > 8) {
        int32_t m = full ? 150 : 100;
        if (subweapon_level(player.chara, 13) == 2) m *= 2;
        // The message still shows the converted amount in playback, though nothing is added.
        if (!playback()) add_material(m);
        std::snprintf(msg, sizeof msg, "■「%s」所持上限（%dMPに変換）", orb_names[family], m);
    } else {
        progress.orbs[family] += 1;
        std::snprintf(msg, sizeof msg, "■「%s」を入手した", orb_names[family]);
    }
    set_player_message(msg);
}

// The tests form a priority list and the first match wins: a companion with abilities 14 and 15
// heals and gives no bomb.
void collect_companion_item(int u) {
    se_request[35] = 1;
    se_request[13] = 1;
    auto has = [u](int a) { return vuzuriv_has_ability(u, a) != 0; };
    if (has(14)) {
        add_heal(75);
    } else if (has(15)) {
        bomb_up();
    } else if (has(19) || has(56)) {
        tension_up(900);
    } else if (has(25)) {
        // A bomb is the fallback when the call returns 0.
        if (try_hyper_tension() == 0) bomb_up();
    } else if (has(26) || has(18)) {
        for (int n = 0; n < 30; ++n) graze_gain();
    } else if (has(27) || has(30)) {
        player.invincible += 400;
        player.hurt = 0;
        se_request[68] = 1;
        set_player_message("■マテリアルバリア：無敵");
        check_hyper_tension();
    } else if (has(28) || has(10)) {
        set_player_message("■一時強化ウェポンゲット");
        // Assigned, not added: any time left is replaced, unlike cancel_time below, which
        // accumulates.
        player.weapon_time = 1800;
    } else if (has(31) || has(41)) {
        player.cancel_time += 600;
    } else if (has(36)) {
        player.shield = 1;
    } else if (has(37) || has(11)) {
        player.graze_cap += 10;
        // The message appears only when the whole 10 fits: 90 becomes 100 with a message, 95 is
        // cut to 100 silently.
        if (player.graze_cap > 100) {
            player.graze_cap = 100;
        } else {
            set_player_message("■グレイズリミットが10上昇した");
        }
    }
}

}  // namespace

double item_scale_of(int kind) {
    if (kind < 0 || kind >= ITEM_KINDS) {
        print_debug_overlay("不明なitem.kind%d\n", kind);
        return 1;
    }
    return item_scale[kind];
}

// Returns a cleared slot that is still inactive, so the caller must set active before searching
// again or it gets the same slot. Returns -1 when nothing can be used.
int item_find_slot(int kind) {
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (item[i].active == 0) {
            clear_item(item[i]);
            return i;
        }
    }
    // With the pool full, only kinds 7 and 8 may displace something: the lowest-numbered slot
    // holding kind 0 or 1, whatever its age.
    if (kind != 7 && kind != 8) return -1;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (item[i].kind == 0 || item[i].kind == 1) {
            clear_item(item[i]);
            return i;
        }
    }
    return -1;
}

void item_drop(int dropper, const int32_t* kinds, int count, int spread, int magnet, double x, double y) {
    for (int j = 0; j < count; ++j) {
        const int32_t listed = kinds[j];
        // An entry of -1, like a full pool just below, is skipped before any random draw. The
        // number of draws therefore depends on slot occupancy, and moving a draw above these
        // checks would desynchronise replays.
        if (listed == -1) continue;
        const int i = item_find_slot(listed);
        if (i < 0) continue;
        Item& it = item[i];
        it.x = x;
        it.y = y;
        battle.items_dropped += 1;
        it.active = 1;
        it.count = 0;
        const int ry = random_int(10000);
        // Maps the draw linearly onto the spread: 0 gives -spread, 5000 gives no offset.
        it.y += ry * 2.0 * spread / 10000 - spread;
        const int rd = random_int(10000);
        // Gives an angle from 60 to 120 degrees. item_main uses its cosine for sideways drift and
        // its sine for the length of the launch.
        it.direction = rd * (PI / 3) / 10000 - PI / 6 + PI / 2;
        const int rs = random_int(10000);
        it.spin = rs * 2 * PI / 10000 - PI;
        it.magnet = magnet;
        drop_sound_count += 1;
        // Limits the backlog of drop sounds, which item_main plays off one every second frame.
        if (drop_sound_count > 60) drop_sound_count = 60;
        int32_t kind = listed;
        // Short-circuits before the draw, so a dropper of -1 or an enemy without a drop_kind
        // consumes no random number here. A drop_chance of 35 replaces the listed kind about one
        // time in four. The slot was already chosen by the listed kind.
        if (dropper >= 0 && dropper < ENEMY_COUNT && enemy[dropper].drop_kind != 0) {
            const int rk = random_int(140);
            if (rk < enemy[dropper].drop_chance) kind = enemy[dropper].drop_kind;
        }
        it.kind = kind;
        it.scale = item_scale_of(kind);
    }
}

void boss_drop_items(int magnet) {
    // The whole list is dropped twice, and dropper -1 rules out any replacement of the kinds.
    for (int n = 0; n < 2; ++n) item_drop(-1, boss.items, BOSS_DROPS, 20, magnet, boss.x, boss.y + boss.h / 3);
}

void item_attract_player(int i) {
    // Latches the pull: from the next frame item_main follows this mark without testing distance,
    // so the item keeps coming even if the radius shrinks.
    item[i].magnet = 1;
    step_toward(i, player.x, player.y);
}

void item_attract_companion(int i, int u) {
    if (u < 0 || u >= COMPANION_COUNT) return;
    // Encodes the companion as 2 + u, because 0 means free and 1 means the player; item_main
    // subtracts the 2 again.
    item[i].magnet = 2 + u;
    step_toward(i, companion[u].x, companion[u].y);
}

void item_main() {
    int r = 180;
    if (item_level(12) >= 1) r += 40;
    if (player.hyper != 0) r += 600;
    if (subweapon_level(player.chara, 27) != 0) r += 600;
    if (stage_moving != 0 || (gl.kill_count == required_kills && boss.form == 0)) r += 600;
    // On the first frame the radius is compared with itself, so a stage that starts with a large
    // radius triggers no shake.
    const int prev = gl.count == 1 ? r : magnet_prev;
    // Fires on the rising edge only. Without a 600 bonus the radius is at most 220, so reaching
    // 300 means one of them has just begun. The edge is used up even if no item is on the field.
    if (r >= 300 && prev < 300 && any_item()) {
        shake_screen(20, 5);
        se_request[52] = 1;
    }
    magnet_prev = r;

    if (gl.count == 1) drop_sound_count = 0;
    // Spreads a burst out: five items dropped together give five sounds over about ten frames.
    if (gl.count % 2 == 0 && drop_sound_count > 0) {
        drop_sound_count -= 1;
        se_request[50] = 1;
    }

    const double r2 = static_cast<double>(r) * r;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        Item& it = item[i];
        if (it.active != 1) continue;
        // Launch arc: vertical speed starts at -4, reaches 0 at count 20 and then turns downward.
        // Straight up (90 degrees) it lasts 40 frames and ends about 4 px above the start; at 60
        // degrees it lasts 35 frames and ends about 21 px above.
        if (it.count < 40 * std::sin(it.direction)) {
            it.y += 0.2 * it.count - 4;
            it.x += 4 * std::cos(it.direction);
            it.spin += i % 2 == 0 ? 1 : -1;
        }
        if (stage_moving != 0) it.x -= scroll_speed;
        if (it.magnet == 1) {
            item_attract_player(i);
        } else if (it.magnet >= 2) {
            item_attract_companion(i, it.magnet - 2);
        } else if (it.magnet == 0 && it.count > 16) {
            if (dist2(it.x, it.y, player.x, player.y) < r2) {
                item_attract_player(i);
            } else {
                // The player has first claim. Otherwise the first collecting companion by index
                // within the same radius takes it, not the nearest.
                for (int u = 0; u < COMPANION_COUNT; ++u) {
                    if (collector(u) && dist2(it.x, it.y, companion[u].x, companion[u].y) < r2) {
                        item_attract_companion(i, u);
                        break;
                    }
                }
            }
        }
        it.count += 1;
        if (it.count > 600) clear_item(it);
    }
}

// Not a pure test: a hit also counts the item, so call it once per item and clear the slot on 1,
// as item_collect does. A collecting companion is tested first and counts the item twice.
int item_touch(int i) {
    if (i < 0 || i >= ITEM_COUNT || item[i].active != 1) return 0;
    const Item& it = item[i];
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        if (collector(u) && hit_circle(companion[u].x, companion[u].y, it.x, it.y, 16, 4, 0, 0) != 0) {
            material_count();
            material_count();
            return 1;
        }
    }
    if (hit_circle(player.x, player.y, it.x, it.y, 16, 4, 0, 0) != 0) {
        material_count();
        return 1;
    }
    return 0;
}

void material_count() {
    battle.items_collected += 1;
    const int32_t n = battle.items_collected;
    // The barrier gauge stands still while the player is invincible or in hyper.
    if (player.invincible == 0 && player.hyper == 0) player.barrier_count += 1;
    if (n % 4 == 0) {
        graze_gain();
    } else if (subweapon_level(player.chara, 24) != 0 && n % 19 == 0) {
        graze_gain();
    }
    if (subweapon_level(player.chara, 53) != 0) return;
    const double f = (player.chara == 3 || player.chara == 4) ? 1.5 : 1;
    // The threshold is 100, or 150 for characters 3 and 4. Equality is enough because a call adds
    // at most one; a double count has to stay two calls, not an increment of two.
    if (player.barrier_count == static_cast<int32_t>(std::trunc(f * 100))) {
        // With both bonuses the barrier lasts 700.
        player.invincible += 400;
        if (subweapon_level(player.chara, 27) != 0) player.invincible += 200;
        if (vuzuriv_any_special(10022) != 0) player.invincible += 100;
        set_player_message("■マテリアルバリア：無敵");
        battle.barriers += 1;
        se_request[68] = 1;
        player.barrier_count = 0;
        check_hyper_tension();
    }
}

void item_collect() {
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (item_touch(i) == 0) continue;
        const int kind = item[i].kind;
        if (kind != 6 && player.hp < player.hp_max) player.hp += 0.5;
        // Read after the half point of healing, so the item that fills the bar already pays the
        // full-HP rate: 3 instead of 2 for kind 0, or 6 instead of 4 when doubled.
        const bool full = player.hp >= player.hp_max;
        const bool doubled = subweapon_level(player.chara, 13) == 2;
        if (kind == 0) {
            if (!playback()) add_material(full ? (doubled ? 6 : 3) : (doubled ? 4 : 2));
            se_request[full ? 51 : 35] = 1;
        } else if (kind >= 1 && kind <= 5) {
            collect_orb(kind - 1, full);
        } else if (kind == 6) {
            se_request[35] = 1;
        } else if (kind == 9) {
            // At the limit the item is still used up, with only a message.
            if (player.bombs >= 3) {
                set_player_message("■ボム数上限越え");
            } else {
                se_request[13] = 1;
                set_player_message("■ボム追加");
                player.bombs += 1;
            }
        } else if (kind == 7 || kind == 8) {
            collect_companion_item(kind - 7);
        }
        clear_item(item[i]);
    }
}

int pickup_find_slot() {
    for (int i = 0; i < PICKUP_COUNT; ++i) {
        if (pickup[i].active == 0) {
            clear_pickup(pickup[i]);
            return i;
        }
    }
    return -1;
}

int hit_pickup(int i, double x, double y) {
    if (i < 0 || i >= PICKUP_COUNT) return 0;
    const Pickup& p = pickup[i];
    if (p.active != 1) return 0;
    // With three bombs a bomb pickup cannot be touched, so it stays on the field until there is
    // room.
    if (p.kind == 1 && player.bombs == 3) return 0;
    // A turret cannot be taken during its first 300 frames.
    if (p.kind == 9 && p.timer >= 0 && p.timer < 300) return 0;
    // Pickups are stored in stage coordinates, so the scroll is subtracted to compare them with a
    // screen position.
    return hit_circle(x, y, p.x - scroll_pos, p.y, 16, 24, 0, 0);
}

namespace {

void take_pickup(int i) {
    Pickup& p = pickup[i];
    switch (p.kind) {
    case 0: add_heal(50); break;
    case 1:
        se_request[13] = 1;
        set_player_message("■ボム追加");
        // Needs no limit of its own, since hit_pickup refuses this kind at three bombs.
        player.bombs += 1;
        break;
    case 2:
        se_request[13] = 1;
        set_player_message("■無敵！！＋２０秒");
        player.invincible = 600;
        break;
    case 3:
        se_request[13] = 1;
        tension_up(1800);
        break;
    case 4:
        se_request[13] = 1;
        set_player_message("■一時強化ウェポンゲット");
        effect_player(17);
        player.weapon_time = 3600;
        break;
    case 5:
        add_heal(50);
        if (p.block >= 0 && p.block < BLOCK_COUNT) {
            effect_block(block[p.block].x, block[p.block].y, i);
            block[p.block].state = 3;
        }
        break;
    case 9:
        se_request[13] = 1;
        player.cyan_flag = 0;
        break;
    default: break;
    }
    // Must come last, as the cases above still read the slot. Unknown kinds are removed too.
    clear_pickup(p);
}

// Direction slots in firing order; the outer pairs fall silent as the turret ages.
constexpr int turret_order[9] = {0, 6, 2, 8, 4, 1, 7, 3, 5};

// Bands are cumulative: nine directions fire in band 0, then seven, five, and in band 3 only the
// middle three.
bool turret_silent(int d, int band) {
    if ((d == 0 || d == 8) && band >= 1) return true;
    if ((d == 1 || d == 7) && band >= 2) return true;
    if ((d == 2 || d == 6) && band >= 3) return true;
    return false;
}

void turret_fire(Pickup& p) {
    // Latches hyper early on, so the remaining shots keep the stronger form even after hyper ends.
    if (p.timer == 1) player.hyper_at_pickup = player.hyper != 0 ? 1 : 0;
    // One direction per frame, so a full fan takes nine frames.
    const int d = turret_order[p.timer % 9];
    if (turret_silent(d, p.timer / 450)) return;
    const int s = shot_alloc();
    if (s < 0) return;
    se_request[2] = 1;
    Shot& sh = shot[s];
    // Spreads the slots in steps of 11.25 degrees from -45 to +45 around the turret's angle, where
    // 0 points up and slot 4 is the centre.
    const double g = d * PI / 16 + p.angle - PI / 4;
    sh.active = 1;
    sh.cnt = 0;
    sh.radius = 6;
    sh.angle = g;
    sh.speed = 10;
    sh.behaviour = 2;
    if (player.hyper_at_pickup == 1) {
        sh.power = 200;
        sh.pierce = 1;
        sh.cancel = 1;
        sh.graphic = 2;
    } else {
        sh.power = 100;
    }
    const double sa = std::sin(p.angle);
    const double ca = std::cos(p.angle);
    const double w = 12 - 3 * d;
    // Sums 20 px along the shot, 25 px along the turret and a sideways offset from 12 to -12, then
    // converts to screen space. With angle 0 and slot 4 the shot starts 40 px above the turret.
    sh.x = p.x + 20 * std::sin(g) + 25 * sa - w * ca - scroll_pos;
    sh.y = p.y - 20 * std::cos(g) - 25 * ca + 5 - w * sa;
}

}  // namespace

void pickup_main() {
    for (int i = 0; i < PICKUP_COUNT; ++i) {
        // Contact runs first, so a turret taken this frame no longer fires.
        if (hit_pickup(i, player.x, player.y) != 0) take_pickup(i);
    }
    for (Pickup& p : pickup) {
        if (p.active != 1 || p.kind != 9) continue;
        if (p.timer >= 0 && p.timer < 1800 && stage_moving == 0) turret_fire(p);
        // Stage movement marks the turret with -1, and the first still frame afterwards removes
        // it, so none survives a move.
        if (stage_moving != 0) {
            p.timer = -1;
        } else if (p.timer == -1) {
            clear_pickup(p);
        } else {
            p.timer += 1;
        }
    }
}
