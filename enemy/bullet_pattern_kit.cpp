/*
 * Makes bullets with the owner's power and shot kind through bullet_add, then adjusts them by the
 * index it returned, passing over the -1 of a refused bullet.
 */
#include "enemy/bullet_pattern_kit.h"

#include "player/records.h"

#include <cmath>

int group_shot(int g, double x, double y, double ang, double spd, int behaviour, int col) {
    const Enemy& o = group_owner(g);
    return bullet_add(g, x, y, ang, spd, static_cast<double>(o.power), behaviour, col, o.shot_kind);
}

int group_shot_here(int g, double ang, double spd, int behaviour, int col) {
    const Enemy& o = group_owner(g);
    return group_shot(g, o.x, o.y, ang, spd, behaviour, col);
}

void group_muzzle(int g, int kind, double dx, double dy, double* x, double* y) {
    const Enemy& o = group_owner(g);
    if (o.pattern != kind) {
        *x = o.x;
        *y = o.y;
        return;
    }
    *x = group_owner_faces_left(g) ? o.x - dx : o.x + dx;
    *y = o.y + dy;
}

void shot_additive(int g, int b) {
    if (b >= 0) bullet_group[g].bullet[b].additive = 1;
}

void shot_scale(int g, int b, double scale) {
    if (b >= 0) bullet_group[g].bullet[b].scale = scale;
}

void shot_aim_from_spot(int g, int b) {
    if (b < 0) return;
    Bullet& s = bullet_group[g].bullet[b];
    // Measured from the bullet, not the owner as in group_aim, so bullets from an offset muzzle
    // still point at the player; the position must be set first.
    s.ang = std::atan2(player.y - s.y, player.x - s.x);
}
