/*
 * Supplies the common steps from which the character slots build their shots, swings, bombs,
 * dashes and poses, working directly on the global player, shot, blade_combo and special records.
 * A slot calls swing_common or begin_special first and adds its own values afterwards, because
 * both reset counters. dash_rule starts a dash, and dash_timer, called once per upkeep, counts it
 * and hands control back. The pose functions write the sprite set and frame themselves, so a slot
 * should choose nothing more once one has applied.
 */
#include "player/chara_parts.h"

#include "action/records.h"

namespace chara {

int pattern_shot(double a, double x, double y) {
    const int i = shot_alloc();
    if (i < 0) return -1;
    Shot& s = shot[i];
    s.active = 1;
    s.angle = a;
    s.radius = 6;
    s.speed = 20;
    s.cnt = 0;
    s.x = x;
    s.y = y;
    shot_set_attributes(i);
    se_request[2] = 1;
    return i;
}

void swing_common(int n) {
    const double f = player.angle;
    player.dash_cnt = 0;
    blade_combo.state = n;
    blade_combo.boss_hit = 0;
    for (int32_t& h : blade_combo.enemy_hit) h = 0;
    blade_combo.next = 0;
    blade_combo.active = 0;
    blade_combo.angle = f;
    blade_combo.speed = 0;
    blade_combo.x = player.x + std::sin(f) * 32;
    blade_combo.y = player.y - std::cos(f) * 32;
}

// Level 2 takes both additions, 45 degrees in all, and any other nonzero level takes 30. A
// half-angle of PI / 4 thus grows to PI / 2 at level 2.
double widened(double half) {
    const int wide = subweapon_level(player.chara, 17);
    if (wide != 0) half += PI / 6;
    if (wide == 2) half += PI / 12;
    return half;
}

void begin_special() {
    special.active = 1;
    special.cnt = 0;
    special.sub = 0;
}

bool knocked_down_pose() {
    if (player.anim != 7) return false;
    player.hit_dy = 8;
    player.frame = (player.angle == PI / 2 || player.angle == 0) ? 1 : 0;
    player.idle = 0;
    return true;
}

void run_pose(int col, double old_x, double old_y) {
    const int c = player.cnt;
    // Eight frames of 6 counts. Backing away sideways switches to set 2 with six frames, while
    // backing away up or down plays the same frames in reverse.
    const int e = (c % 48) / 6;
    player.anim = 1;
    switch (col) {
    case 0:
        if (player.x >= old_x) {
            player.frame = e + 16;
        } else {
            player.anim = 2;
            player.frame = (c % 36) / 6 + 6;
        }
        break;
    case 1:
        if (player.x <= old_x) {
            player.frame = e + 8;
        } else {
            player.anim = 2;
            player.frame = (c % 36) / 6;
        }
        break;
    case 2:
        player.frame = player.y < old_y ? 7 - e : e;
        break;
    default:
        player.frame = player.y <= old_y ? e + 24 : 31 - e;
        break;
    }
    player.idle = 0;
}

void stand_pose(int col) {
    player.anim = 0;
    player.frame = STAND[col] + (player.idle >= 120 ? (player.cnt % 60) / 30 : 0);
    player.idle += 1;
}

void dash_rule(int shot_k, int blade_k, int bomb_k) {
    if (key(&KeyConfig::support) == 1 && shot_k <= 0 && blade_k <= 0 && bomb_k <= 0 && player.state == 0 &&
        (subweapon_level(player.chara, 25) != 0 || vuzuriv_any_special(10029) != 0)) {
        dash_start();
    }
}

int dash_timer() {
    if (player.state == 5) {
        player.dash_cnt += 1;
        if (player.dash_cnt > 25) {
            player.move_lock = 0;
            player.state = 0;
            player.dash_cnt = 0;
            return 0;
        }
    }
    // The counter was raised above, so the bonus stops once it reaches 15 plus the item level,
    // well before the dash ends at 26.
    if (player.dash_cnt > 0 && player.dash_cnt < 15 + item_level(15)) player.invincible += 1;
    return 1;
}

}  // namespace chara
