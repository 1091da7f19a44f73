// Enemy bullet groups: 40 fixed slots of 250 bullets each. Every search takes
// the lowest free index, so the slot order fixes movement, draws and drawing.
#include "enemy/bullet_groups.h"

#include "enemy/enemy_act.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

bool owner_ok(int i) { return i >= 0 && i < ENEMY_COUNT; }

}  // namespace

void bullet_group_start(int i, int pattern, int kind) {
    if (!owner_ok(i)) return;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        BulletGroup& grp = bullet_group[g];
        if (grp.state != 0) continue;
        // A fresh group starts all zero: some patterns read the stored aim before
        // they first set it.
        clear_bullet_group(grp);
        grp.state = 1;
        grp.pattern = pattern;
        grp.cnt = 0;
        grp.owner = i;
        // The variant is copied and stays with the group, but the shot kind is stored on the
        // enemy. A second group started by the same enemy therefore also changes the kind of the
        // bullets its first group makes through bullet_plain.
        grp.variant = enemy[i].variant;
        enemy[i].resume_act = 0;
        enemy[i].shot_kind = kind;
        return;
    }
}

void bullet_group_cancel(int i) {
    for (BulletGroup& grp : bullet_group) {
        // A cleared group has owner 0, so without the state test enemy 0 would match the empty
        // slots as well.
        if (grp.owner == i && grp.state != 0 && grp.bullet[0].hit_state == 1) clear_bullet_group(grp);
    }
}

// The bullet returned is cleared but not yet active. The caller must set active before the next
// search, or the same index comes back.
int bullet_alloc(int g) {
    Bullet* b = bullet_group[g].bullet;
    for (int i = 0; i < GROUP_BULLETS; ++i) {
        if (b[i].active == 0) {
            clear_bullet(b[i]);
            return i;
        }
    }
    return -1;
}

int bullet_add(int g, double x, double y, double ang, double spd, double power, int behaviour, int col,
               int kind) {
    // State 2 only stops new bullets; bullet_group_move still carries the live ones on.
    if (bullet_group[g].state == 2) return -1;
    // The kind indexes bullet_kind; an unknown one makes no bullet.
    if (kind < 0 || kind >= BULLET_KINDS) return -1;
    const int i = bullet_alloc(g);
    if (i == -1) return -1;
    Bullet& b = bullet_group[g].bullet[i];
    b.active = 1;
    b.x = x;
    b.y = y;
    b.ang = ang;
    b.spd = spd;
    b.power = power;
    b.behaviour = behaviour;
    b.kind = kind;
    b.range = bullet_kind[kind].range;
    b.scale = 1.0;
    b.cnt = 0;
    b.pierce = 0;
    b.life = 50;
    // A colour beyond the kind's frames becomes 0: with 4 frames, 3 stays and 4 turns into 0.
    b.col = col >= bullet_kind[kind].frames ? 0 : col;
    se_request[0] = 1;
    return i;
}

double group_aim(int g) { return rad_enemy_to_player(bullet_group[g].owner); }

// Bends or recolours one bullet before it moves. gc is the age of the group and bc that of the
// bullet: tests on gc act on all its bullets at the same moment, tests on bc at the same point of
// each flight.
int bullet_special(int g, int i) {
    const BulletGroup& grp = bullet_group[g];
    Bullet& b = bullet_group[g].bullet[i];
    const int v = grp.variant;
    const int gc = grp.cnt;
    const int bc = b.cnt;
    switch (b.behaviour) {
    case 22:
    case 23:
        if (v == 3) {
            // A bullet present from the start turns 180 times, 2.7 radians in all; one fired later
            // has fewer frames left and turns less.
            if (gc < 180) b.ang += 0.015;
        } else if (v == 2) {
            if (gc < 200) b.ang += b.col == 2 ? 0.01 : -0.01;
        }
        break;
    case 41:
    case 43:
        if (v == 3) {
            // The group swings together, 25 frames of +0.04 and 25 of -0.04, so the angle is back
            // where it was after 50.
            b.ang += gc % 50 < 25 ? 0.04 : -0.04;
        } else if (v == 2) {
            if (bc < 150) b.ang += 0.01;
        } else if (bc < 150) {
            b.ang -= 0.01;
        }
        break;
    case 48:
        if (bc >= 200) break;
        // Even colours turn one way and odd ones the other. The single random turn comes at bc =
        // 30, where r = 2 gives 0.3 radians; the steady turns and the turn at bc = 60 draw
        // nothing.
        if (b.col % 2 == 0) {
            if (v == 0) {
                b.ang += 0.01;
            } else if (v == 1) {
                if (bc == 60) b.ang += 0.7;
            } else if (bc == 30) {
                const int r = random_int(7);
                b.ang += (r + 1) * 0.1;
            }
        } else {
            if (v == 1) {
                b.ang -= 0.01;
            } else if (bc == 30) {
                const int r = random_int(7);
                b.ang -= (r + 1) * 0.1;
            }
        }
        break;
    case 61:
        // Cycles through colours 0 to 3, three frames each: bc = 7 gives 2.
        b.col = (bc % 12) / 3;
        break;
    default:
        break;
    }
    return 0;
}

void bullet_group_move(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = enemy[grp.owner];
    // Once the owner is inactive or in act -2 the group enters state 2, and its pattern is not
    // called again.
    if (o.active != 1 || o.act == -2) {
        grp.state = 2;
        grp.ending = 1;
    }
    for (int i = 0; i < GROUP_BULLETS; ++i) {
        Bullet& b = grp.bullet[i];
        if (b.active <= 0) continue;
        bullet_special(g, i);
        if (b.follow == 1) {
            // The owner's record is read even when it is gone: its slot stays
            // reserved while the group lives.
            b.x = o.x;
            b.y = o.y;
            b.ang = o.angle + HALF_PI;
        } else {
            b.x += std::cos(b.ang) * b.spd;
            b.y += std::sin(b.ang) * b.spd;
        }
        // Applies to following bullets too, after they were placed on the owner.
        if (scroll_speed > 0) b.x -= scroll_speed;
        b.cnt += 1;
    }
}

void bullet_group_main() {
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        BulletGroup& grp = bullet_group[g];
        if (grp.state == 0) continue;
        // Out-of-range and empty slots are never served.
        if (grp.pattern < 0 || grp.pattern >= BULLET_PATTERN_SLOTS) continue;
        const BulletPattern pattern = bullet_pattern_table[grp.pattern];
        if (pattern == nullptr) continue;
        // The pattern runs before the move and the count, so it sees cnt 0 on its first call and
        // its new bullets already move in the frame they are made.
        if (grp.state == 1) pattern(g);
        // The rush frees its own group at its end; a freed slot stays all zero.
        if (grp.state == 0) continue;
        bullet_group_move(g);
        grp.cnt += 1;
    }
}

// ---- Pattern helpers ---------------------------------------------------------

int bullet_plain(int g, double ang, double spd) {
    const Enemy& o = enemy[bullet_group[g].owner];
    return bullet_plain_from(g, o.x, o.y, ang, spd);
}

int bullet_plain_from(int g, double x, double y, double ang, double spd) {
    const BulletGroup& grp = bullet_group[g];
    const Enemy& o = enemy[grp.owner];
    return bullet_add(g, x, y, ang, spd, static_cast<double>(o.power), 0, grp.variant, o.shot_kind);
}

double group_face_player(int g) {
    const double a = group_aim(g);
    enemy[bullet_group[g].owner].angle = a;
    return a;
}

void group_point(int g, double d, double a, double* x, double* y) {
    const Enemy& o = enemy[bullet_group[g].owner];
    *x = o.x + d * std::cos(a);
    *y = o.y + d * std::sin(a);
}

void group_side_point(int g, double d, int side, double* x, double* y) {
    const BulletGroup& grp = bullet_group[g];
    const Enemy& o = enemy[grp.owner];
    // x with the stored aim, y with the current facing: they differ once the
    // owner has turned, and the patterns rely on exactly that.
    const double dx = d * std::cos(grp.ang + HALF_PI);
    const double dy = d * std::sin(o.angle + HALF_PI);
    if (side < 0) {
        *x = o.x - dx;
        *y = o.y - dy;
    } else {
        *x = o.x + dx;
        *y = o.y + dy;
    }
}

bool group_owner_faces_left(int g) { return enemy_faces_left(bullet_group[g].owner); }

void group_end_step(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = enemy[grp.owner];
    // bullet_group_start zeroed resume_act, so the owner returns to act 0 unless another was
    // stored since. The group's state is not changed here.
    o.act = o.resume_act;
    o.speed = 0;
    o.shot_mode = 0;
    o.shot_flag = 0;
    grp.ending = 1;
}

void group_slow_to(int g, double s, double d) {
    for (Bullet& b : bullet_group[g].bullet) {
        // The last step can pass s by less than d: from 2.1 with s = 2 and d = 0.3 it ends at 1.8
        // and stays there.
        if (b.spd > s) b.spd -= d;
    }
}

void group_speed_up_to(int g, double s, double d) {
    for (Bullet& b : bullet_group[g].bullet) {
        // Free slots gain speed as well, without effect on later bullets, since bullet_add sets
        // the speed anew.
        if (b.spd < s) b.spd += d;
    }
}
