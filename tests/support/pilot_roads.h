// The keys of a pilot that plays the action scene for real, read from the
// world each frame: walk the road round the blocks, aim along a row at the
// nearest foe or the boss, keep a distance, weave, shoot all the time and bomb
// when hurt or when the boss's barrages thicken. It only chooses keys; it
// never writes the world, so what it plays records and plays back.
#pragma once

#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <algorithm>
#include <cmath>
#include <set>

struct PilotKeys {
    std::set<int> held;   // keys down this frame
    std::set<int> last;   // keys down last frame
    int frame = 0;
    int bombs_used = 0;
    // Getting unstuck (when `detours` is set): where the player stood, for how
    // long, and a detour under way.
    bool detours = false;
    double anchor_x = 0, anchor_y = 0;
    int still = 0, detour = 0, detour_dir = 0;
    // Stepping aside from a foe straight above or below: the side and the x it left from.
    int step_side = 0, step_held = 0;
    double step_from = 0;
    void press(int key) { held.insert(key); }
    // Pressed on every other frame, so that each press is a new one.
    void tap(int key) {
        if (!last.count(key)) held.insert(key);
    }
};

inline int road_pilot_bullets() {
    int n = 0;
    for (const BulletGroup& g : bullet_group) {
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    for (const Barrage& g : barrage) {
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    return n;
}

// A solid block ahead on the row of `y`, as the player's own block test sees it.
inline const Block* pilot_block_on_row(double y) {
    const int n = std::min<int>(gl.block_num, BLOCK_COUNT);
    for (int i = 0; i < n; ++i) {
        const Block& b = block[i];
        if (b.state != 1 || b.collidable != 1) continue;
        const double left = b.foot.x1 - scroll_pos + 10;
        const double right = b.foot.x2 - scroll_pos - 10;
        const double top = b.foot.y1 - 8;
        const double bottom = b.foot.y2 - 10;
        if (right > player.x - 35 && left < player.x + 120 && y + 35 > top - 4 && y < bottom + 4) return &b;
    }
    return nullptr;
}

// The row to walk along: the player's own, or the nearer free one past the block ahead.
inline double pilot_lane_ahead() {
    const Block* b = pilot_block_on_row(player.y);
    if (b == nullptr) return player.y;
    const double over = b->foot.y1 - 8 - 45;
    const double under = b->foot.y2 - 10 + 8;
    if (over >= 20 && (player.y - over < under - player.y || under > 330)) return over;
    return std::min(under, 330.0);
}

// Held against a block for two seconds: a second's detour, a new diagonal each time.
inline bool pilot_detour(PilotKeys& k) {
    if (!k.detours) return false;
    if (std::fabs(player.x - k.anchor_x) + std::fabs(player.y - k.anchor_y) > 8) {
        k.anchor_x = player.x;
        k.anchor_y = player.y;
        k.still = 0;
    } else if (++k.still > 120) {
        k.still = 0;
        k.detour = 60;
        k.detour_dir = (k.detour_dir + 1) % 4;
    }
    if (k.detour == 0) return false;
    k.detour -= 1;
    static constexpr int DIAGONALS[4][2] = {{KEY_UP, KEY_RIGHT}, {KEY_DOWN, KEY_RIGHT}, {KEY_UP, KEY_LEFT},
                                            {KEY_DOWN, KEY_LEFT}};
    k.press(KEY_Z);
    k.press(DIAGONALS[k.detour_dir][0]);
    k.press(DIAGONALS[k.detour_dir][1]);
    return true;
}

inline void pilot_fight(PilotKeys& k) {
    if (pilot_detour(k)) return;
    double tx = -1, ty = -1;
    bool target = false;
    bool shielded = false;   // plain shots clink on it; the charge slash pierces
    if (boss.active == 1 && boss.state == 2) {
        tx = boss.x;
        ty = boss.y;
        target = true;
    } else {
        double best = 1e18;
        for (const Enemy& e : enemy) {
            // A foe whose hits only clink (a plant hidden while the stage moves on) is passed by.
            if (e.active <= 0 || e.guard == 1 || e.x < 0 || e.x > 640 || e.y < 0 || e.y > 352) continue;
            const double d = (e.x - player.x) * (e.x - player.x) + (e.y - player.y) * (e.y - player.y);
            if (d < best) {
                best = d;
                tx = e.x;
                ty = e.y;
                target = true;
                shielded = e.shield != 0;
            }
        }
    }
    k.press(KEY_Z);
    if (shielded && player.slash_cool == 0 && std::fabs(ty - player.y) < 24) k.press(KEY_X);
    if (!target) {
        const double lane = pilot_lane_ahead();
        if (player.y < lane - 3) k.press(KEY_DOWN);
        if (player.y > lane + 3) k.press(KEY_UP);
        if (std::fabs(player.y - lane) <= 3 || pilot_block_on_row(player.y) == nullptr) k.press(KEY_RIGHT);
        return;
    }
    // Too close to aim along a row (the facing would flip each step): step
    // toward the roomier side until well clear, the other way once held (by a
    // block or the boss's body) for a few frames.
    const double dx = std::fabs(tx - player.x);
    if (dx < 80 || (k.step_side != 0 && dx < 110)) {
        if (k.step_side == 0) {
            k.step_side = player.x < 320 ? 1 : -1;
            k.step_held = 0;
        } else if (std::fabs(player.x - k.step_from) >= 0.5) {
            k.step_held = 0;
        } else if (++k.step_held > 8) {
            k.step_side = -k.step_side;
            k.step_held = 0;
        }
        k.step_from = player.x;
        k.press(k.step_side > 0 ? KEY_RIGHT : KEY_LEFT);
        if (std::fabs(ty - player.y) < 48) k.press(player.y < 176 ? KEY_DOWN : KEY_UP);
        return;
    }
    k.step_side = 0;
    const bool right = tx >= player.x;
    const double facing = right ? PI / 2 : 3 * PI / 2;
    if (player.angle != facing) {
        k.press(right ? KEY_RIGHT : KEY_LEFT);   // one step turns the player
        // While firing holds the facing (a powered shot), let go of the shot for the turn.
        if (player.firing != 0) k.held.erase(KEY_Z);
        return;
    }
    k.press(KEY_LCONTROL);   // keep facing while moving
    double gx = right ? tx - 200 : tx + 200;
    if (gx < 40) gx = tx + 200;
    if (gx > 600) gx = tx - 200;
    gx = std::clamp(gx, 40.0, 600.0);
    // Weave along the target's row so that aimed shots miss.
    const double weave = 28 * std::sin(k.frame * 0.07);
    const double gy = std::clamp(ty + weave, 24.0, 328.0);
    if (player.x < gx - 6) k.press(KEY_RIGHT);
    if (player.x > gx + 6) k.press(KEY_LEFT);
    if (player.y < gy - 4) k.press(KEY_DOWN);
    if (player.y > gy + 4) k.press(KEY_UP);
    const bool hurt = player.hp < player.hp_max * 0.45;
    const bool swarm = boss.active == 1 && boss.state == 2 && road_pilot_bullets() > 60;
    if (player.bombs > 0 && player.state == 0 && (hurt || swarm) && !k.last.count(KEY_A)) {
        k.press(KEY_A);
        k.bombs_used += 1;
    }
}
