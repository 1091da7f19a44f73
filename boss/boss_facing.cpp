// Facing tests of the boss, reflected damage and Kiichi's sprite routine.
#include "boss/boss_facing.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/boss_act.h"
#include "boss/barrages.h"
#include "boss/records.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Radians, slightly less than a quarter turn: a player straight above or below the boss measures
// about 1.57 and does not count as faced.
constexpr double FACES_WITHIN = 1.5;
constexpr int KNOCKDOWN_STAGE = 14;

// Angle between the horizontal facing direction and the line to the target. With dx 30 and dy 40,
// d is 50: a boss facing right gets acos(0.6), about 0.93, and one facing left acos(-0.6), about
// 2.21.
double off_front(double tx, double ty) {
    const double s = boss_faces_left() ? -1 : 1;
    const double dx = tx - boss.x;
    const double dy = ty - boss.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::acos(s * dx / d);
}

bool story_knockdown_fight() { return gl.mode == 0 && gl.stage == KNOCKDOWN_STAGE && boss.phase2 == 1; }

}  // namespace

bool boss_faces_left() {
    // The quarter turn moves leftward headings onto pi..2 pi: ang PI becomes 1.5 pi and reads as
    // left, ang 0 becomes half pi and reads as right.
    const double q = rad_normalize(boss.ang + HALF_PI);
    return PI <= q && q <= TWO_PI;
}

double boss_off_front_player() { return off_front(player.x, player.y); }

double boss_off_front_companion() { return off_front(companion[0].x, companion[0].y); }

int boss_faces_player() {
    if (player.freeze > 0) return 0;
    return boss_off_front_player() < FACES_WITHIN ? 1 : 0;
}

int boss_faces_point(double x, double y) {
    if (boss.act == -2) return 0;
    const double f = boss_faces_left() ? PI : 0;
    double e = rad_normalize(f - std::atan2(y - boss.y, x - boss.x));
    // Folds the difference to the short way round, so 6.18 becomes about -0.1 and a point just
    // past the wrap still counts as in front.
    if (e > PI) e -= TWO_PI;
    e = std::fabs(e);
    return e < HALF_PI ? 1 : 0;
}

void boss_reflect_damage(double damage) {
    const bool knockdown_fight = story_knockdown_fight();
    const double divisor = knockdown_fight ? 100 : gl.mode == 0 ? 2000 : 3000;
    player.hp -= damage / divisor;
    if (!knockdown_fight) return;
    // In this fight, falling below half health starts the knockdown instead of a death: HP is
    // lifted to at least 1 and the section advances. Anim 7 keeps further hits from advancing it
    // again.
    if (player.hp < player.hp_max * 0.5 && player.anim != 7) {
        if (player.hp <= 0) player.hp = 1;
        gl.section += 1;
        player.invincible = 300;
        player.hurt = 300;
        player.state = 0;
        player.anim = 7;
        player.knock_flag = 1;
        player.knock_cnt = 0;
        boss.act = 0;
        boss.cnt = 1;
        current_barrage().end = 1;
        effect_boss_hit(0);
        effect_boss_hit(0);
        effect_boss_hit(0);
    } else if (player.anim == 7 && player.hp <= 0) {
        player.hp = 1;
    }
}

void kiichi_frame() {
    static constexpr int stand_base[4] = {0, 6, 12, 18};
    static constexpr int walk_base[4] = {2, 8, 14, 20};
    const int c = boss.cnt;
    if (boss.active == 0 && boss.state == 3) {
        boss.pose = 5;
        const int step = c < 6 ? 0 : c < 12 ? 1 : 2;
        boss.frame = boss_faces_left() ? step : step + 3;
        return;
    }
    const int f = boss_facing();
    if (boss.act == -2) {
        boss.pose = 5;
        boss.frame = f == 0 || f == 2 ? 0 : 3;
        return;
    }
    if (boss.pose == 1 || boss.pose == 3 || boss.pose == 5) return;
    if (boss.spd == 0) {
        boss.pose = 0;
        // Six cells of six frames each, offset by the facing: c 20 with f 1 gives 3 + 6 = 9.
        boss.frame = (c % 36) / 6 + stand_base[f];
    } else {
        boss.pose = 1;
        boss.frame = (c % 8) / 4 + walk_base[f];
    }
}
