// Character slot 3: the shot key is the sword. A tap swings on release, a
// hold charges swing 4, presses during a swing queue the combo, the blade or
// support key dashes (also out of a swing), story flag 3 opens the fast combo
// and the fifth move, and the bomb is the lock-on dash.
#include <cmath>

#include "action/effects.h"
#include "action/records.h"
#include "player/chara_parts.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// Serves both as the point where the cooldown stops counting and as the test for swing 5, so the
// two must share this value or the move could never become ready.
int cool_limit() { return subweapon_level(3, 10) != 0 ? 580 : 600; }

bool fast_combo() { return progress.story_flag[3] == 1; }

// Swing 4 paid with weapon time, 360 a release.
void weapon_swing() {
    // The last release may be paid short: with 100 left it still gives a full swing 4 and the time
    // stops at 0.
    riel_swing4();
    player.weapon_time -= 360;
    if (player.weapon_time < 0) player.weapon_time = 0;
}

// Swings are numbered from 1 to 5 and the table from 0. The length and damage worked out here last
// for the whole swing, as riel_upkeep only compares against them.
void swing_start(int n) {
    const RielSwing& row = riel_swing_table[n - 1];
    chara::swing_common(n);
    // A table length of 20 becomes 35 without tension and subweapon 6, and 30 if the row is also
    // quick and the fast combo is open.
    int length = row.length;
    if (player.tension_up <= 0) length += 5;
    if (subweapon_level(3, 6) == 0) length += 10;
    if (row.quick != 0 && fast_combo()) length -= 5;
    blade_combo.length = length;
    blade_combo.half_angle = chara::widened(row.half_angle);
    blade_combo.hit_from = row.hit_from;
    blade_combo.hit_to = row.hit_to;
    int damage = player.blade_power * row.damage;
    // The floor for swing 1 is applied before the hyper bonus, so a weak first swing under hyper
    // does 250 * 1.25 = 312 after truncation.
    if (n == 1 && damage < 250) damage = 250;
    if (player.hyper > 0) damage = static_cast<int>(damage * 1.25);
    blade_combo.damage = damage;
    blade_combo.radius = row.radius;
    player.move_lock = 1;
    player.state = 2;
    se_request[row.sound] = 1;
}

// Steps 3 to 8: the first that applies.
void riel_choice(int shot_k, int blade_k, int bomb_k, int support_k, int slow_k) {
    // On the release frame the gauge still holds the charge of the previous call, because
    // riel_action recomputes it only after this function. That is how a tap and a full hold are
    // told apart.
    if (shot_k <= 0 && player.gauge > 0 && support_k <= 0 && bomb_k <= 0) {
        // From rest, a moving stage allows just swing 1. Otherwise weapon time gives swing 4
        // whatever the charge, and without it a gauge of 100 or more is needed.
        if (blade_combo.state == 0 && player.state == 0) {
            if (stage_moving == 1) riel_swing1();
            else if (player.weapon_time > 0) weapon_swing();
            else if (player.gauge < 100) riel_swing1();
            else riel_swing4();
        } else if (fast_combo() && player.dash_cnt > 0) {
            // Releasing during a dash attacks at once, but a short charge gives swing 2 here
            // instead of swing 1.
            if (player.weapon_time > 0) weapon_swing();
            else if (player.gauge < 100) riel_swing2();
            else riel_swing4();
            blade_combo.active = 1;
        }
        // The return stands outside both cases, so a release that fits neither still ends the
        // choice for this frame.
        return;
    }
    if (shot_k == 1 && stage_moving == 0 && player.blade_power > 0 && support_k <= 0 && bomb_k <= 0) {
        // A press during swing 1 or 2 only marks it as 11 or 12; the next swing waits until this
        // one has run its length. Swing 3 has no follow-up to queue.
        if (blade_combo.active != 0 && player.state == 2) {
            if (blade_combo.state == 1) blade_combo.state = 11;
            else if (blade_combo.state == 2) blade_combo.state = 12;
        }
        if (player.dash_cnt >= 1 && player.dash_cnt <= 19) {
            riel_swing2();
            blade_combo.active = 1;
        }
        return;
    }
    // riel_upkeep raises next when the length is over and clears states 1 to 5 itself. It leaves
    // 11 and 12 standing so that they can be picked up here.
    if (blade_combo.next == 1 && (blade_combo.state == 11 || blade_combo.state == 12)) {
        if (blade_combo.state == 11) riel_swing2();
        else riel_swing3();
        return;
    }
    if (fast_combo() && player.state != 3 && slow_k > 0 && shot_k > 0 && player.slash_cool >= cool_limit() &&
        stage_moving == 0) {
        riel_swing5();
        return;
    }
    // A dash queued out of a swing starts here, with the state still at 101 to 103 so that
    // riel_penalty can tell which swing it left.
    if (blade_combo.next == 1 && blade_combo.state >= 100) {
        riel_dash_start();
        return;
    }
    if (blade_k == 1 || support_k == 1) {
        const int s = blade_combo.state;
        if (player.state == 0) {
            riel_dash_start();
        } else if (player.state == 2 && s >= 1 && s <= 3) {
            if (fast_combo()) {
                if (blade_combo.active >= 1) {
                    blade_combo.state = 100 + s;
                    blade_combo.length -= 20;
                    // Early in a swing the cut is limited so that it still lasts to 10: with
                    // active 5, a length of 25 falls to 5 and is raised to 10. From active 10 on
                    // there is no floor and the swing may end on the next upkeep.
                    if (blade_combo.active < 10 && blade_combo.length < 10) blade_combo.length = 10;
                }
            } else if (blade_combo.active >= 11) {
                blade_combo.state = 100 + s;
            }
        }
    }
}

}  // namespace

void riel_swing1() { swing_start(1); }
void riel_swing2() {
    swing_start(2);
    player.boost = 0;
}
void riel_swing3() { swing_start(3); }
void riel_swing4() {
    swing_start(4);
    riel_slash();
}
void riel_swing5() {
    swing_start(5);
    player.slash_cool = 0;
    effect_tackle(player.x, player.y, player.angle + PI / 2, 30);
}

// The penalty must be charged first, since it reads the combo state that the next line clears.
void riel_dash_start() {
    riel_penalty();
    blade_combo.state = 0;
    player.dash_cnt = 1;
    player.move_lock = 1;
    player.boost = 0;
    player.state = 5;
}

// Charges fatigue for the swing just ended and must run before the state is reset. States 101 to
// 103 count as swings 1 to 3.
void riel_penalty() {
    const int s = blade_combo.state;
    // No more is added once the penalty has reached 600, but a single charge may carry it past
    // that, up to the cap of 1000 below.
    if (blade_combo.penalty >= 600 || s <= 0 || s == 4) return;
    const int h = player.hurt != 0 ? 160 : 60;
    const int n = s > 100 ? s - 100 : s;
    // Unhurt, swings 1, 2 and 3 cost 0, 120 and 360. Hurt, they cost 160, 640 and 1440, the last
    // being cut to 1000.
    const int amount = player.hurt != 0 ? h * n * n : h * n * (n - 1);
    if (s != 5) blade_combo.penalty += amount;
    if (blade_combo.penalty > 1000) blade_combo.penalty = 1000;
    // Swing 5 adds nothing but still gets this far, so under hyper it clears the penalty like the
    // first three.
    if (player.hyper > 0) blade_combo.penalty = 0;
}

void riel_action() {
    // riel_held outlives the call, so it is cleared on count 1 to keep an earlier hold from
    // turning into a charge.
    if (gl.count == 1) {
        riel_held = 0;
        return;
    }
    if (chara::action_resting()) return;
    const int shot_k = chara::key(&KeyConfig::shot);
    const int blade_k = chara::key(&KeyConfig::blade);
    const int bomb_k = chara::key(&KeyConfig::bomb);
    const int support_k = chara::key(&KeyConfig::support);
    const int slow_k = chara::key(&KeyConfig::slow);
    // The bomb itself is spent by the lock-on when it finds a target.
    if (player.bombs > 0 && player.state == 0 && stage_moving == 0 && bomb_k == 1) {
        special.active = 1;
        special.cnt = 0;
        special.sub = 0;
        player.move_lock = 1;
        player.state = 3;
    }
    // Has to run before riel_held and the gauge are updated: on release both drop to 0 and the
    // charge would be lost.
    riel_choice(shot_k, blade_k, bomb_k, support_k, slow_k);
    riel_held = shot_k > 0 ? riel_held + 1 : 0;
    double scale = 1;
    if (player.tension_up > 0) scale += 0.5;
    if (subweapon_level(3, 10) != 0) scale += 0.2;
    // The gauge is worked out afresh from the frames held, not added up. A full 100 takes 100
    // frames at scale 1, 67 at 1.5 and 59 at 1.7.
    player.gauge = static_cast<int>(riel_held * scale);
    const int g = player.gauge;
    // At scale 1.5 the gauge meets a multiple of 6 on every fourth held frame, so the ticks come
    // faster than the one in ten without tension.
    if (g != 0 && g % (player.tension_up > 0 ? 6 : 10) == 0) se_request[g < 100 ? 17 : 18] = 1;
    const int cool = cool_limit();
    if (player.slash_cool < cool) {
        player.slash_cool += 1;
        // The outer test fails once the limit is reached, so the ready signal is given once per
        // recharge.
        if (player.slash_cool == cool) {
            se_request[17] = 1;
            se_request[47] = 1;
            effect_circle(player.x, player.y);
        }
    }
}

void riel_upkeep() {
    shot_move();
    heal_update();
    if (player.state == 5) {
        player.dash_cnt += 1;
        // The count starts at 1 and the dash ends when it reaches 26, after 25 calls. The early
        // return makes its own call to riel_slash_update, so the slash advances once on either
        // path.
        if (player.dash_cnt > 25) {
            player.move_lock = 0;
            player.state = 0;
            player.dash_cnt = 0;
            riel_slash_update();
            return;
        }
    } else if (player.state == 2) {
        // Tops invincibility up to at least 1 on each frame of swing 5.
        if (blade_combo.state == 5 && player.invincible == 0) player.invincible = 1;
        blade_combo.active += 1;
        if (blade_combo.active > blade_combo.length) {
            blade_combo.next = 1;
            // Queued states 11, 12 and 101 to 103 are left alone here: the lock and player.state 2
            // stay until riel_choice starts what was queued.
            if (blade_combo.state >= 1 && blade_combo.state <= 5) {
                riel_penalty();
                blade_combo.state = 0;
                blade_combo.active = 0;
                player.move_lock = 0;
                player.state = 0;
            }
        }
    } else if (player.state == 3) {
        special.cnt += 1;
        // One press, one lock-on: it spends the bomb, or ends the special with no target in reach.
        if (special.cnt == 1) riel_lockon();
    }
    // The dash count has already gone up above, so with item level 0 a dash is covered at counts 2
    // to 14. Each item level adds one more.
    if (player.dash_cnt > 0 && player.dash_cnt < 15 + item_level(15)) player.invincible += 1;
    riel_slash_update();
}

void riel_anim(double old_x, double old_y) {
    const int col = chara::facing_column();   // right, left, down, up
    static constexpr int BASE[4] = {10, 5, 0, 15};
    const int a = blade_combo.active;
    const int s = blade_combo.state;
    if (player.anim == 7) {
        player.frame = (col == 0 || col == 3) ? 1 : 0;
        player.hit_dy = 12;
        player.idle = 0;
        return;
    }
    // The queue marks 11 and 101 are still swing 1 to the eye, so queuing a move does not break
    // the animation.
    if (s == 1 || s == 11 || s == 101) {
        static constexpr double DY[4] = {10, 10, 15, 5};
        player.anim = 3;
        // Each picture lasts four counts and the fifth stays from 16 on, which keeps the frame
        // within the five that BASE allows per facing.
        player.frame = BASE[col] + (a <= 19 ? a / 4 : 4);
        player.hit_dy = DY[col];
        return;
    }
    if (s == 2 || s == 12 || s == 102 || s == 3 || s == 103) {
        static constexpr double DY[4] = {10, 10, 5, 5};
        player.anim = (s == 3 || s == 103) ? 5 : 4;
        player.frame = BASE[col] + (a <= 19 ? a / 4 : 4);
        player.hit_dy = DY[col];
        return;
    }
    if (s == 4) {
        player.anim = 6;
        player.frame = BASE[col] + (a <= 27 ? a / 7 : 4);
        // Sound and shake are set off from the animation, so they rely on this function running
        // once while active is 26.
        if (a == 26) {
            se_request[1] = 1;
            shake_screen(18, 7);
        }
        if (col >= 2) player.hit_dy = 5;
        else if (a > 14) player.hit_dy = 10;
        return;
    }
    if (s == 5) {
        // Set 11 runs on into sheet 12 (frames 32 to 43).
        static constexpr int BASE5[4] = {22, 11, 0, 33};
        player.anim = 11;
        // Eleven pictures per facing, four counts each, with the last one held from count 40 to
        // the end of the swing.
        player.frame = BASE5[col] + (a <= 43 ? a / 4 : 10);
        if (a == 36) {
            se_request[1] = 1;
            shake_screen(18, 7);
        }
        return;
    }
    if (special.active == 1) {
        // The lock-on pose follows special.cnt alone: two pictures from set 9, one from set 5,
        // then longer holds. The swing states are tested earlier, so a swing in progress hides it.
        const int n = special.cnt;
        int set = 3;
        int frame = 0;
        if (n <= 1) {
            static constexpr int F[4] = {16, 8, 0, 24};
            set = 9;
            frame = F[col];
        } else if (n == 2) {
            static constexpr int F[4] = {17, 9, 1, 25};
            set = 9;
            frame = F[col];
        } else if (n == 3) {
            static constexpr int F[4] = {10, 5, 0, 15};
            set = 5;
            frame = F[col];
        } else if (n <= 6) {
            static constexpr int F[4] = {12, 7, 2, 17};
            frame = F[col];
        } else if (n <= 29) {
            static constexpr int F[4] = {14, 9, 4, 19};
            frame = F[col];
        } else if (n <= 36) {
            static constexpr int F[4] = {12, 7, 2, 17};
            set = col == 2 ? 3 : 4;
            frame = F[col];
        } else {
            static constexpr int F[4] = {14, 9, 4, 19};
            set = col >= 2 ? 3 : (n <= 55 ? 6 : 4);
            frame = F[col];
        }
        player.anim = set;
        player.frame = frame;
        if (col != 3) player.hit_dy = (col == 2 && n >= 37) ? 15 : 10;
        return;
    }
    if (player.dash_cnt > 0) {
        static constexpr int DASH[4] = {12, 6, 0, 18};
        const int d = player.dash_cnt;
        const int step = d <= 3 ? 0 : d <= 5 ? 1 : d <= 9 ? 2 : d <= 15 ? 3 : 4;
        player.anim = 10;
        player.frame = step + DASH[col];
        // The hit offset grows with the step and follows the facing: at count 12 the step is 3, so
        // it moves 9 to the right or left.
        if (col == 0) player.hit_dx = 3 * step;
        if (col == 1) player.hit_dx = -3 * step;
        if (col == 2) player.hit_dy = 10;
        return;
    }
    const int c = player.cnt;
    const bool charging = player.gauge > 0;
    if ((player.x == old_x && player.y == old_y) || player.move_lock == 1) {
        chara::stand_pose(col);
        // stand_pose chooses the frame; only the set is changed afterwards to show the charge.
        if (charging) player.anim = 8;
        return;
    }
    static constexpr int RUN[4] = {16, 8, 0, 24};
    const bool boosted = player.boost >= 1;
    // Facing up the two cycles change places.
    const bool fast_cycle = col == 3 ? !boosted : boosted;
    player.anim = charging ? 9 : 1;
    // Both cycles have eight pictures, held for 4 or 6 counts. At c = 30 the fast one shows
    // picture 7 and the slow one picture 5.
    player.frame = RUN[col] + (fast_cycle ? (c % 32) / 4 : (c % 48) / 6);
    player.idle = 0;
}
