// The player's per-frame status: effective powers, timers, hyper-tension mode,
// heavy damage and boss proximity; and the equipment queries.
#include <cmath>

#include "action/damage.h"
#include "action/effects.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/records.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "player/player.h"
#include "player/records.h"
#include "player/companions.h"
#include "shell/records.h"

namespace {

constexpr int SPECIAL_LOADOUT = 14;   // in equipment slot 0: every equipment effect off

bool chara_valid(int c) { return c >= 0 && c < EQUIP_ROWS; }

}  // namespace

bool loadout_off() {
    return chara_valid(player.chara) && progress.equip[player.chara][0] == SPECIAL_LOADOUT;
}

int subweapon_level(int c, int id) {
    if (!chara_valid(c)) return 0;
    const int32_t* row = progress.equip[c];
    // Slot 4 is tested before the loadout, so its sub-weapon counts as level 1 even with 14 in
    // slot 0 and whatever item_flag says.
    if (row[4] == id) return 1;
    if (row[0] == SPECIAL_LOADOUT) return 0;
    for (int s = 0; s < 4; ++s) {
        if (row[s] == id) return (id >= 0 && id < ITEM_IDS) ? progress.item_flag[id] : 0;
    }
    return 0;
}

int item_level(int id) {
    if (loadout_off() || id < 0 || id >= ITEM_LEVELS) return 0;
    const int v = progress.item_level[id];
    return v < 0 ? 0 : v;
}

// Extends a running mode: 200 left becomes 1000. tension_up gets the same value but stands still
// until hyper_countdown clears it at the end. Slot 3 stays invincible throughout, the others for
// 90 frames.
void hyper_tension_up() {
    const int h = player.hyper;
    player.hyper = h + 800;
    player.tension_up = h + 800;
    player.invincible = player.chara == 3 ? h + 800 : 90;
    set_player_message("■ハイパーテンションアップ！！！");
    se_request[62] = 1;
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        if (vuzuriv_has_ability(u, 30) == 0) continue;
        const int kind = 7 + u;
        item_drop(-1, &kind, 1, 20, 0, companion[u].x, companion[u].y);
    }
}

int try_hyper_tension() {
    if (boss.active == 1 && boss.state == 2 && gl.mode != 0) {
        hyper_tension_up();
        return 1;
    }
    return 0;
}

int check_hyper_tension() {
    // The tension_up floor of 1 that player_status keeps for id 12 isn't enough here; it takes 2
    // or more.
    if (player.hyper == 0 && player.tension >= 100 && player.tension_up >= 2 && player.invincible >= 11 &&
        player.hurt == 0) {
        return try_hyper_tension();
    }
    return 0;
}

namespace {

void fatigue_decay() {
    int& penalty = blade_combo.penalty;
    if (penalty < 1) return;
    // Marked before the early return, so a penalty counts as blade use even while it isn't
    // falling.
    battle.blade_used = 1;
    if (blade_combo.state != 0 || player.hurt > 1) return;
    const bool sharp = subweapon_level(player.chara, 23) != 0;
    if (player.chara == 3) {
        penalty -= sharp ? 5 : 3;
    } else if (player.chara == 2) {
        if (gl.count % 2 == 0 && player.state != 2) penalty -= sharp ? 2 : 1;
    } else {
        penalty -= sharp ? 4 : 2;
    }
    if (penalty < 0) penalty = 0;
}

// Rebuilds the powers from the bases on each call, so bonuses don't pile up from frame to frame.
// Id 14 skips the conditional bonuses.
void effective_powers() {
    const int P = blade_combo.penalty;
    const int B = player.power_bonus;
    const double hp = player.hp;
    const double hp_max = player.hp_max;
    const int bomb_bonus = static_cast<int>(1.5 * B);
    if (subweapon_level(player.chara, 14) != 0) {
        player.shot_power = player.shot_base + B;
        player.blade_power = player.blade_base + B - P;
        player.bomb_power = player.bomb_base + bomb_bonus;
        player.defense = player.defense_base;
    } else {
        const bool on = !loadout_off();
        const int L = on && chara_valid(player.chara) ? progress.item_level[3] : 0;
        // m and o add up for shot and blade: with item 3 at level 2, hp 60 of 500 gives 100 extra.
        // The bomb formula takes 60 there, as its quarter-hp bonus needs level 1.
        const int m = (on && L >= 1 && hp < hp_max * 0.25) ? 40 : 0;
        const int o = (on && L == 2 && hp < hp_max * 0.125) ? 60 : 0;
        const int r = (on && item_level(6) >= 1 && hp > hp_max * 0.9) ? 30 : 0;
        const int s = vuzuriv_any_special(10021) ? 20 : 0;
        player.shot_power = player.shot_base + B + s + r + o + m + (vuzuriv_any_special(10017) ? 40 : 0) +
                            (vuzuriv_any_ability(12) ? 40 : 0);
        player.blade_power = player.blade_base + B - P + s + r + o + m + (vuzuriv_any_special(10018) ? 40 : 0) +
                             (vuzuriv_any_ability(13) ? 40 : 0);
        player.bomb_power = player.bomb_base + bomb_bonus + (vuzuriv_any_special(10020) ? 40 : 0) +
                            ((on && L == 1 && hp < hp_max * 0.25) ? 40 : 0) +
                            ((on && L == 2 && hp < hp_max * 0.125) ? 60 : 0);
        player.defense = player.defense_base;
        if (on && item_level(0) == 1 && hp < hp_max * 0.25) player.defense = player.defense_base + 0.2;
    }
    if (player.blade_power <= 0) player.blade_power = 0;
    // These come last so that no bonus above can bring the power back.
    if (player.chara == 1) player.blade_power = 0;
    if (player.chara == 3 || player.chara == 4) player.shot_power = 0;
}

void hyper_countdown() {
    if (player.hyper <= 0) return;
    player.hyper -= 1;
    effect_player_spark();
    effect_player_spark();
    const int h = player.hyper;
    // Sounds every 10 frames, and every 5 in the last 200.
    if (h % 10 == 0 || (h < 200 && h % 10 == 5)) se_request[63] = 1;
    if (h != 0) return;
    player.tension = item_level(19) >= 1 ? 60 : 50;
    graze_bonus_update();
    player.tension_up = 0;
    for (Item& it : item) {
        if (it.active > 0 && it.kind == 6) it.count = 590;
    }
}

void heavy_damage() {
    // hp_ring[k] holds the hp from HP_RING counts ago until it is overwritten below. A loss of
    // more than a ninth of hp_max in that span triggers: at 500, 56 does and 55 doesn't.
    const int k = gl.count % HP_RING;
    const int now = static_cast<int>(player.hp);
    // During the first HP_RING counts the ring is wiped, so its zeros can't look like a loss when
    // comparing starts.
    if (gl.count < HP_RING) {
        for (int32_t& v : hp_ring) v = 0;
    } else if (player.hp_max / 9 < hp_ring[k] - now) {
        const int t = item_level(2) >= 2 ? 180 : 120;
        player.invincible = t;
        player.hurt = t;
        battle.heavy_hits += 1;
    }
    hp_ring[k] = now;
}

void boss_proximity() {
    if (boss.active == 0) return;
    const double d = dist_player_boss();
    // Between 100 and 150 px the counter holds; farther out it drains twice as fast as it fills,
    // 800 taking 400 frames.
    if (d < 100 && player.boss_near < 800) {
        player.boss_near += 1;
    } else if (d >= 150 && player.boss_near > 0) {
        player.boss_near -= 2;
        if (player.boss_near < 0) player.boss_near = 0;
    }
}

}  // namespace

// Order matters: the penalty decays before the powers use it, and heavy_damage runs after the
// timers count down so that fresh values start whole.
void player_status() {
    if (player.shot_cnt > 0) battle.shot_used = 1;
    fatigue_decay();
    effective_powers();
    if (player.tension_up > 0 && player.hyper == 0) player.tension_up -= 1;
    // Id 12 lifts tension_up back to 1 in the frame it runs out, so from then on effect 17 repeats
    // each frame while hyper is 0.
    if (subweapon_level(player.chara, 12) != 0 && player.tension_up == 0) {
        player.tension_up = 1;
        effect_player(17);
    }
    if (player.invincible > 0) player.invincible -= 1;
    if (player.hurt > 0) player.hurt -= 1;
    hyper_countdown();
    if (player.bleed > 0) player.bleed -= 1;
    if (player.cancel_time > 0) player.cancel_time -= 1;
    heavy_damage();
    if (player.hit_cool > 0) player.hit_cool -= 1;
    boss_proximity();
    player.cnt += 1;
}
