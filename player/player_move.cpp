// The player's step of every action frame: eight-way movement with speed
// modes, slides around bodies, blocks and field edges, the stage push, the
// swing lunge and the dash; then the character slot's three routines.
#include <cmath>

#include "action/hit_tests.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/blocks.h"
#include "action/geometry.h"
#include "player/player.h"
#include "player/records.h"
#include "player/companions.h"
#include "shell/shell.h"

// player_main indexes the three tables with the same slot number, so their order must agree; slots
// 6 and 7 reuse the routines of slot 0.
const PlayerRoutine player_action_table[PLAYER_SLOTS] = {
    ao_action, bisq_action, cyan_action, riel_action, sepia_action, aim_action, ao_action, ao_action, auto_action,
};
const PlayerRoutine player_upkeep_table[PLAYER_SLOTS] = {
    ao_upkeep, bisq_upkeep, cyan_upkeep, riel_upkeep, sepia_upkeep, aim_upkeep, ao_upkeep, ao_upkeep, auto_upkeep,
};
const PlayerAnimRoutine player_anim_table[PLAYER_SLOTS] = {
    ao_anim, bisq_anim, cyan_anim, riel_anim, sepia_anim, aim_anim, ao_anim, ao_anim, auto_anim,
};

namespace {

constexpr double SQRT2 = 1.4142135623730951;   // std::sqrt(2.0)

bool in_field(double nx, double ny) {
    return nx >= 15 && (nx <= 625 || stage_moving == 1) && ny >= 15 && ny <= 337;
}

// 3 px away from the body at (bx, by): across a mainly horizontal step, along otherwise.
void slide_from(double heading, double bx, double by, double* nx, double* ny) {
    // A heading comes from old minus new position, so up is 0, left PI / 2 and right 3 * PI / 2;
    // the tested ranges are the two quarters around left and right.
    const double h = rad_normalize(heading);
    if ((PI / 4 <= h && h < 3 * PI / 4) || (5 * PI / 4 <= h && h < 7 * PI / 4)) {
        *ny += (*ny - by < 0) ? -3 : 3;
    } else {
        *nx += (*nx - bx < 0) ? -3 : 3;
    }
}

// An allowed step: while the stage moves, walking right past x 400 pushes the
// stage instead of the player.
void take_step(double dx, double nx, double ny, double* old_x) {
    if (dx > 0 && stage_moving == 1 && player.x > 400) {
        // The step becomes whole pixels of scroll, so 5.4 moves the stage 5. old_x is set one
        // pixel back so that player_main still counts the player as moved.
        const int n = static_cast<int>(dx);
        scroll_pos += n;
        scroll_total += n;
        scroll_speed = n;
        *old_x = player.x - 1;
    } else {
        player.x = nx;
    }
    player.y = ny;
}

// Fills 0 to 3 with left, right, down and up, then 4 to 7 with the diagonals made from them.
// autopilot writes only the flags it wants, so the clearing must come first.
void read_directions(int c, int32_t flags[8]) {
    for (int k = 0; k < 8; ++k) flags[k] = 0;
    if (c == 8) {
        autopilot(flags);
        return;
    }
    flags[0] = CheckStatePad(key_config.left);
    flags[1] = CheckStatePad(key_config.right);
    flags[2] = CheckStatePad(key_config.down);
    flags[3] = CheckStatePad(key_config.up);
    flags[4] = (flags[2] != 0 && flags[0] != 0) ? 1 : 0;
    flags[5] = (flags[2] != 0 && flags[1] != 0) ? 1 : 0;
    flags[6] = (flags[0] != 0 && flags[3] != 0) ? 1 : 0;
    flags[7] = (flags[1] != 0 && flags[3] != 0) ? 1 : 0;
}

double diagonal_factor(const int32_t flags[8]) {
    return ((flags[0] > 0 || flags[1] > 0) && (flags[2] > 0 || flags[3] > 0)) ? SQRT2 : 1;
}

// Returns 0 for normal speed, 1 for a third and 2 for three quarters. It must run once a frame,
// because it advances boost and uses up slow_request; the slow key wins over a request.
int speed_mode(int c) {
    if (c == 8) return player.slow;
    if (c == 3) {
        if (CheckStatePad(key_config.lock) > 0) {
            player.boost = 1;
        } else if (player.boost > 10) {
            // After the lock key is released boost climbs from 1 to 11 and then drops to 0, which
            // leaves the speed-up on for 10 more frames.
            player.boost = 0;
        } else if (player.boost >= 1) {
            player.boost += 1;
        }
    }
    if (CheckStatePad(key_config.slow) > 0) {
        player.slow = 1;
        player.slow_request = 0;
        return 1;
    }
    if (player.slow_request == 1 || player.slow_request == 2) {
        const int e = player.slow_request;
        player.slow = e;
        player.slow_request = 0;
        return e;
    }
    player.slow = 0;
    return 0;
}

// Each held direction takes its own step from the position the last one left, so a wall that stops
// one axis of a diagonal still lets the other through.
void free_movement(int c, const int32_t flags[8], double* old_x) {
    const double r = diagonal_factor(flags);
    const int e = speed_mode(c);
    for (int k = 0; k < 4; ++k) {
        if (flags[k] <= 0) continue;
        double dx = player_directions[k].dx;
        double dy = player_directions[k].dy;
        if (e == 1) {
            dx /= 3;
            dy /= 3;
        } else if (e == 2) {
            dx *= 0.75;
            dy *= 0.75;
        } else if (progress.option[6] == 1 && c != 8) {
            dx *= 1.3;
            dy *= 1.3;
        }
        if (c == 4) {
            dx *= 1.2;
            dy *= 1.2;
        } else if (c == 3 && player.boost > 0) {
            const double f = player.gauge != 0 ? 1.2 : 1.4;
            dx *= f;
            dy *= f;
        }
        // Cleared on use, so only the first horizontal step of the frame carries the push; with
        // vertical movement alone it waits.
        if (dx != 0 && player.push_x != 0) {
            dx += player.push_x / (e > 0 ? 3 : 1);
            player.push_x = 0;
        }
        // While the stage moves, x goes in whole pixels without the diagonal divisor, the same
        // amount take_step scrolls by.
        const double xs = stage_moving == 1 ? std::trunc(dx) : dx / r;
        double nx = player.x + xs;
        double ny = player.y + dy / r;
        player.heading = std::atan2(player.x - nx, player.y - ny);
        if (c != 8) {
            if (boss.through == 0 && boss.rush == 0 && hit_boss_body(nx, ny) == 1) {
                slide_from(player.heading, boss.x, boss.y, &nx, &ny);
            }
            for (int i = 0; i < ENEMY_COUNT; ++i) {
                const Enemy& en = enemy[i];
                if (en.active > 0 && en.through < 1 && hit_enemy_body(nx, ny, i) == 1 && en.tackle == 0) {
                    slide_from(player.heading, en.x, en.y, &nx, &ny);
                }
            }
        }
        if (!in_field(nx, ny)) continue;
        if (c != 8 && player_block_allows(player.x, player.y, nx, ny) == 0) continue;
        take_step(dx, nx, ny, old_x);
    }

    // r is exactly SQRT2 or 1, so the comparison is reliable. A diagonal reads facings 4 to 7, and
    // if several flags are set the last one wins.
    const int first = r == SQRT2 ? 4 : 0;
    const bool lock_held = CheckStatePad(key_config.lock) > 0;
    for (int k = first; k < first + 4; ++k) {
        if (flags[k] <= 0) continue;
        double cand = player.angle;
        if (c == 3 || (c != 8 && !lock_held && player.firing == 0 && player.special_hold == 0)) {
            cand = player_directions[k].facing;
        }
        if (cand < 0 || cand >= 2 * PI) cand = rad_normalize(cand);
        if (c == 8) autopilot_face(&cand);
        player.angle = cand;
    }
}

// Returns 0 when a block stopped the lunge (the dash then takes no step this frame).
int swing_lunge(int c) {
    // No swing, or touching the boss already, means no lunge, and returning 1 leaves the dash free
    // to run.
    if (!(blade_combo.state > 0 && blade_combo.active == 1 && hit_boss_body(player.x, player.y) != 1)) return 1;
    int allowed = 1;
    const double L = blade_combo.state == 1 ? (c == 5 ? 30 : 10) : blade_combo.state == 2 ? 25 : 10;
    const double f = player.angle;
    const double nx = player.x + std::sin(f) * L;
    const double ny = player.y - std::cos(f) * L;
    player.heading = std::atan2(player.x - nx, player.y - ny);
    if (nx >= 15 && nx <= 625 && ny >= 15 && ny <= 337) {
        if (c == 8 || player_block_allows(player.x, player.y, nx, ny) == 1) {
            player.x = nx;
            player.y = ny;
        } else {
            allowed = 0;
        }
    }
    // Set from the final position, so the blade stays 33 px ahead even when the lunge was refused.
    blade_combo.x = player.x + std::sin(f) * 33;
    blade_combo.y = player.y - std::cos(f) * 33;
    return allowed;
}

void dash_step(int c, const int32_t flags[8], double* old_x) {
    if (player.dash_cnt < 1 || player.dash_cnt > 24) return;
    double r = 1;
    // The direction is chosen once, at count 2, and dash_angle carries it through count 24; with
    // no direction held the dash follows the facing.
    if (player.dash_cnt == 2) {
        r = diagonal_factor(flags);
        const int first = r == SQRT2 ? 4 : 0;
        bool any = false;
        for (int k = first; k < first + 4; ++k) {
            if (flags[k] <= 0) continue;
            player.dash_angle = player_directions[k].dash_heading;
            player.angle = player_directions[k].facing;
            any = true;
        }
        if (!any) player.dash_angle = player.angle;
    }
    double len = 6.5;
    // Slot 4 covers at most 14 * 15 = 210 px and then stands still, against 24 * 6.5 = 156 px for
    // the others.
    if (c == 4) len = player.dash_cnt < 15 ? 15 : 0;
    // speed_mode clears this request, so except for slot 8 it reaches the dash only when move_lock
    // kept free_movement from running.
    if (player.slow_request == 1) len = 0.5;
    const double dx = std::sin(player.dash_angle) * len;
    const double dy = -std::cos(player.dash_angle) * len;
    const double nx = player.x + (stage_moving == 1 ? std::trunc(dx) : dx / r);
    const double ny = player.y + dy / r;
    if (!in_field(nx, ny)) return;
    if (player_block_allows(player.x, player.y, nx, ny) == 0) return;
    take_step(dx, nx, ny, old_x);
}

// Places the player one pixel inside the edge so that in_field holds again; y is corrected only in
// a call that finds x in order.
void clamp_to_field() {
    if (player.x < 15) {
        player.x = 16;
    } else if (player.x > 625 && stage_moving != 1) {
        player.x = 624;
    } else {
        if (player.y < 15) player.y = 16;
        if (player.y > 337) player.y = 336;
    }
}

}  // namespace

// Treats the player as reaching 35 px to each side and below, with y as the upper edge. With no
// scroll, a block foot from x 300 to 400 has its left side at 310, so at the same height x 275 is
// still allowed and 276 is refused.
int player_block_allows(double x, double y, double nx, double ny) {
    const int n = blocks_in_use();
    for (int i = 0; i < n; ++i) {
        const Block& b = block[i];
        if (b.state != 1 || b.collidable != 1) continue;
        const double left = b.foot.x1 - scroll_pos + 10;
        const double right = b.foot.x2 - scroll_pos - 10;
        const double top = b.foot.y1 - 8;
        const double bottom = b.foot.y2 - 10;
        // Already inside: any step is allowed, so the player can walk out.
        if (left < x + 35 && right > x - 35 && top < y + 35 && bottom > y) return 1;
        if (nx + 35 > left && nx - 35 < right && ny + 35 > top && ny < bottom) return 0;
    }
    return 1;
}

void player_main(int c) {
    int32_t flags[8];
    read_directions(c, flags);
    // Zeroed before any movement, so it stays 0 on frames where take_step doesn't push the stage.
    scroll_speed = 0;
    double old_x = player.x;
    const double old_y = player.y;
    if (player.move_lock == 0) free_movement(c, flags, &old_x);
    if (swing_lunge(c) == 1) dash_step(c, flags, &old_x);
    clamp_to_field();
    player.moved = (player.x != old_x || player.y != old_y) ? 1 : 0;
    // Bleeding hurts only while moving and stops at 1 hp or below, so 1.1 falls to 0.9 and no
    // further.
    if (player.bleed > 0 && player.hp > 1 && player.moved == 1) {
        se_request[15] = 1;
        player.bleed_hit = 1;
        player.hp -= 0.2;
    }
    if (c < 0 || c >= PLAYER_SLOTS) {
        print_debug_overlay("不明なキャラクター番号です\n");
    } else {
        player_action_table[c]();
        player_upkeep_table[c]();
        player_anim_table[c](old_x, old_y);
    }
    vuzuriv_main();
}

void autopilot(int32_t flags[8]) {
    player.slow = 0;
    if (stage_moving == 1) {
        flags[1] = 1;
        return;
    }
    double bx = 0, by = 0, bd = 0;
    // bd is a squared distance, so the 900 below means 30 px.
    const int found = nearest_bullet(player.x, player.y, &bx, &by, &bd);
    double tx = 0, ty = 0;
    if (nearest_target(&tx, &ty, player.x, player.y) == 0) return;
    const double goal = tx > 320 ? 80 : 560;
    const int cnt = player.cnt;
    if (found == 1 && bd < 900) {
        if (std::fabs(by - player.y) < 20) {
            if (cnt % 200 < 100) flags[2] = 1;
            else flags[3] = 1;
        }
    } else if (ty - player.y > 20) {
        flags[2] = 1;
    } else if (ty - player.y < -20) {
        flags[3] = 1;
    } else {
        // Level with the target: for 175 of every 200 counts it weaves in cycles of 25, 9 down and
        // 16 up.
        player.slow = 1;
        if (cnt % 200 < 175) {
            if (cnt % 25 < 5 || cnt % 25 > 20) flags[2] = 1;
            else flags[3] = 1;
        }
    }
    if (goal - player.x > 30) flags[1] = 1;
    else if (goal - player.x < -30) flags[0] = 1;
}

int nearest_bullet(double x, double y, double* bx, double* by, double* bd) {
    bool any = false;
    bool from_barrage = false;
    int32_t best = 0;
    const Bullet* win = nullptr;
    // Empty slots take part too: they lie at (0, 0).
    for (const BulletGroup& g : bullet_group) {
        if (g.state <= 0) continue;
        for (const Bullet& b : g.bullet) {
            const int32_t key = trunc_to_int((b.x - x) * (b.x - x) + (b.y - y) * (b.y - y));
            if (!any || key < best) {
                any = true;
                best = key;
                win = &b;
            }
        }
    }
    if (boss.active == 1) {
        for (const Barrage& br : barrage) {
            if (br.flag != 1) continue;
            for (const Bullet& b : br.bullet) {
                const int32_t key = trunc_to_int((b.x - x) * (b.x - x) + (b.y - y) * (b.y - y));
                if (!any || key < best) {
                    any = true;
                    best = key;
                    win = &b;
                    from_barrage = true;
                }
            }
        }
    }
    if (!any) return 0;
    // A barrage bullet that wins outside boss state 2 gives 0 even if a bullet_group entry was
    // found first, and the outputs stay untouched.
    if (from_barrage && boss.state != 2) return 0;
    *bx = win->x;
    *by = win->y;
    *bd = best;
    return 1;
}

void autopilot_face(double* facing) {
    // Re-aims on every 20th count only and otherwise leaves the caller's angle as it is.
    if (player.cnt % 20 != 0) return;
    double tx = 0, ty = 0;
    if (nearest_target(&tx, &ty, player.x, player.y) == 0) return;
    *facing = player.x < tx ? PI / 2 : 3 * PI / 2;
}
