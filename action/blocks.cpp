// Stage blocks at run time. Blocks count only active frames, so an off-screen
// bell or turret waits where it was.
#include "action/blocks.h"

#include "action/effects.h"
#include "action/records.h"
#include "action/items.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Moves the stage blocks with the scroll, runs their behaviour and applies hits to them.
// block_main first gives each used slot its screen x and a state, where 1 runs, 2 waits and 3 is
// left as it is; then it counts and ticks the running ones by type. block_hit and block_wear don't
// play reactions themselves: they set frame, cnt and collidable, and the tick functions carry on
// from those values in later frames.
double player_dist2(double x, double y) { return (player.x - x) * (player.x - x) + (player.y - y) * (player.y - y); }

void bell_tick(Block& b, int c) {
    // bell_ring leaves frame 1 and count 0. The frame turns to 2 at count 10, and past count 400
    // the bell is ready again with its hit points restored.
    if (b.frame >= 2 && c > 400) {
        b.frame = 0;
        b.hp = b.hp_reset;
    } else if (b.frame == 1) {
        b.frame = c / 10 + 1;
    }
}

void turret_volley(const Block& b) {
    se_request[2] = 1;
    for (int j = 0; j < 4; ++j) {
        const int s = shot_alloc();
        // With the shot table full the volley stays partial; the sound has been requested already.
        if (s < 0) return;
        Shot& sh = shot[s];
        const double h = j * PI / 2;
        sh.active = 1;
        sh.cnt = 0;
        sh.angle = h;
        sh.radius = 6;
        sh.speed = 10;
        sh.behaviour = 2;
        sh.power = 100;
        // Angle 0 points up, so the four shots start 20 pixels above, right, below and left of the
        // block, the side ones raised by 5.
        sh.x = b.x + 20 * std::sin(h);
        sh.y = b.y - 20 * std::cos(h) - (j % 2 == 1 ? 5 : 0);
    }
}

void turret_tick(Block& b, int c) {
    if (b.collidable == 0) {
        // Dormant: it wakes once the player has moved away from it.
        if (c >= 500 && player_dist2(b.x, b.y) > 100.0 * 100.0) {
            b.collidable = 1;
            b.cnt = 0;
        }
        return;
    }
    if (b.frame < 5) {
        // Frame 5 is reached at count 50, so the first volley comes at count 60 and then every 20
        // counts while the stage stands still.
        b.frame = c / 10;
    } else if (b.frame == 5 && stage_moving == 0 && c % 20 == 0) {
        turret_volley(b);
    }
}

void container_tick(int i, int c) {
    Block& b = block[i];
    if (b.collidable != 0) {
        b.frame = (c % 48) / 8;
        return;
    }
    // container_open restarts the count at frame 6. Frames 6 to 9 last until count 32, when frame
    // 10 frees the block.
    if (b.frame <= 9) b.frame = c / 8 + 6;
    if (b.frame > 9) clear_block(b);
}

void spring_tick(int i, int c) {
    Block& b = block[i];
    b.frame = (c % 55) / 5;
    // The pickup is made at count 1 alone; if no slot is free then, the block goes without. Its x
    // is a stage position, and its block field ties it to this slot.
    if (c != 1) return;
    const int p = pickup_find_slot();
    if (p < 0) return;
    pickup[p].active = 1;
    pickup[p].kind = 5;
    pickup[p].x = b.stage_x;
    pickup[p].y = b.y;
    pickup[p].no_shadow = 1;
    pickup[p].block = i;
}

}  // namespace

int blocks_in_use() { return std::clamp<int32_t>(gl.block_num, 0, BLOCK_COUNT); }

void block_main() {
    for (Block& b : block) {
        if (b.state == 0) continue;
        b.x = b.stage_x - scroll_pos;
        // A burst barrel must keep state 3, or the line below would set it running again.
        if (b.state == 3) continue;
        // Blocks without collision run up to 150 pixels beyond the screen sides; collidable ones
        // wait there unless the stage is moving.
        const bool in_range = b.collidable != 0 ? (b.x > 0 && b.x < 640) : (b.x > -150 && b.x < 790);
        b.state = (stage_moving != 0 || in_range) ? 1 : 2;
    }
    const int n = blocks_in_use();
    for (int i = 0; i < n; ++i) {
        Block& b = block[i];
        if (b.state != 1) continue;
        b.cnt += 1;
        const int c = b.cnt;
        switch (b.type) {
        case 4: bell_tick(b, c); break;
        case 5: turret_tick(b, c); break;
        case 50:
        case 51: container_tick(i, c); break;
        case 60: spring_tick(i, c); break;
        case 61:
            b.frame = (c % 45) / 5;
            if (player_dist2(b.x, b.y - 20) < 30.0 * 30.0 && player.chara != 8) {
                se_request[4] = 1;
                // Taken straight from the HP each frame, so the shield and invincibility rules of
                // player_damage don't apply.
                player.hp -= 1;
            }
            break;
        default: break;
        }
    }
}

namespace {

// Hit points after a hit: a combo hit takes them all.
void wear_hp(Block& b, int hitter) { b.hp = hitter == -1 ? 0 : b.hp - 1; }

void barrel_burst(Block& b) {
    const int s = shot_alloc();
    if (s >= 0) {
        Shot& sh = shot[s];
        sh.active = 1;
        sh.behaviour = 19;
        sh.x = b.x;
        sh.y = b.y;
        sh.angle = 0;
        sh.speed = 0;
        sh.radius = 120;
        sh.power = 10000;
        sh.graphic = 10;
        sh.burst = 1;
        sh.pierce = 1;
    }
    se_request[25] = 1;
    effect_explosion(&b.x, b.x, b.y, 1.0);
    b.state = 3;
}

void bell_ring(Block& b) {
    for (BulletGroup& g : bullet_group) {
        // A group whose first bullet has hit_state 1 is spared whole.
        if (g.state <= 0 || g.bullet[0].hit_state == 1) continue;
        for (Bullet& bu : g.bullet) {
            if (bu.active == 0) continue;
            // The effect reads the bullet, so it has to run before the clear.
            effect_bullet_break_item(bu);
            clear_bullet(bu);
        }
    }
    shake_screen(30, 3);
    se_request[32] = 1;
    b.frame = 1;
    b.cnt = 0;
}

void container_open(Block& b) {
    const int p = pickup_find_slot();
    if (p >= 0) {
        int kind = 4;
        if (b.type == 50) {
            // Type 50 gives what the player lacks: with hp_max 300, HP below 200 gives kind 0,
            // then fewer than 3 bombs gives kind 1, otherwise kind 3.
            if (player.hp < player.hp_max * 2 / 3) {
                kind = 0;
            } else if (player.bombs < 3) {
                kind = 1;
            } else {
                kind = 3;
            }
        }
        pickup[p].active = 1;
        pickup[p].kind = kind;
        pickup[p].x = b.stage_x;
        pickup[p].y = b.y;
    }
    se_request[31] = 1;
    b.frame = 6;
    b.collidable = 0;
    b.cnt = 0;
}

}  // namespace

void block_hit(int hitter, int b) {
    if (b < 0 || b >= BLOCK_COUNT || hitter < -1 || hitter >= SHOT_COUNT) return;
    Block& k = block[b];
    switch (k.type) {
    case 2:
        // The blade combo has no shot to steer, so -1 is left out.
        if (hitter >= 0) shot_homing(hitter, 16000000, 0);
        break;
    case 3:
        wear_hp(k, hitter);
        if (k.hp <= 0) barrel_burst(k);
        break;
    case 4:
        // A bell that has rung ignores hits until bell_tick returns it to frame 0.
        if (k.frame != 0) break;
        wear_hp(k, hitter);
        if (k.hp <= 0) bell_ring(k);
        break;
    case 50:
    case 51:
        wear_hp(k, hitter);
        if (k.hp <= 0) container_open(k);
        break;
    default: break;
    }
}

void block_wear(int b) {
    if (b < 0 || b >= BLOCK_COUNT || block[b].type != 5) return;
    Block& k = block[b];
    // Bullets wear a turret at frame 5 alone; frame 6 ends its volleys, since turret_tick fires at
    // 5.
    if (k.frame != 5) return;
    k.hp -= 1;
    if (k.hp < 1) k.frame = 6;
}
