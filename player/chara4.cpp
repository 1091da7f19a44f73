// Character slot 4: the blade alone. The shot key chains swings 1, 2, 3 and
// round again (nine at most outside hyper), blade and shot queue the finisher
// or release the spin, the blade or support key dashes with a slash, and the
// bomb throws three growing shots that carry crossing blade quads.
#include <algorithm>
#include <cmath>

#include "action/records.h"
#include "player/chara_parts.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// Compared with blade_combo.extra, which each swing_start raises and the end of a swing or dash
// clears, so dashes count towards the nine as well as swings.
constexpr int CHAIN_MAX = 9;

// One row per swing, read only by swing_start. A length of 0 asks for the computed length, and a
// half_angle of exactly 2 * PI marks a full turn that is left unwidened.
struct SepiaSwing {
    int state;
    int length;        // 0: 15 + 2 outside tension-up + 3 without sub-weapon 6
    double half_angle;
    int damage;        // times blade_power
    int radius;
    int sound;
};
constexpr SepiaSwing SWINGS[4] = {
    {1, 0, PI / 4, 20, 40, 8},
    {2, 0, 2 * PI, 40, 50, 9},
    {3, 35, PI / 2, 40, 45, 10},
    {4, 42, PI / 3, 150, 45, 10},
};

// The result is cut to a whole number, not rounded: 50 becomes 57 in hyper, not 58.
int hyper_damage(int damage) { return player.hyper > 0 ? static_cast<int>(damage * 1.15) : damage; }

// Starts a row from scratch. swing_common must come first, because it clears the counters and sets
// the circle; the row's own values then go on top. The chain count in extra is the one thing
// carried over from the swing before.
void swing_start(const SepiaSwing& row) {
    chara::swing_common(row.state);
    blade_combo.hit_to = 20;
    int length = row.length;
    // With tension-up and sub-weapon 6 the swing lasts 15, with only one of them 17 or 18, and
    // with neither 20.
    if (length == 0) {
        length = 15;
        if (player.tension_up <= 0) length += 2;
        if (subweapon_level(4, 6) == 0) length += 3;
    }
    blade_combo.length = length;
    // A full turn gains nothing.
    blade_combo.half_angle = row.half_angle == 2 * PI ? row.half_angle : chara::widened(row.half_angle);
    blade_combo.damage = hyper_damage(player.blade_power * row.damage);
    blade_combo.radius = row.radius;
    player.move_lock = 1;
    player.state = 2;
    se_request[row.sound] = 1;
    blade_combo.extra += 1;
}

// Gives control back to the player. Callers that charge fatigue must run sepia_penalty before
// this, since that function adds nothing once blade_combo.state is 0.
void end_swing_state() {
    blade_combo.state = 0;
    blade_combo.active = 0;
    player.move_lock = 0;
    player.state = 0;
}

// Picks at most one action per call, in order of priority: bomb, spin, finisher, shot key, queued
// move, dash. States 10 to 13 and 101 to 103 mean that a swing is still running with its successor
// already chosen. They keep their number when the time runs out, so the queued move can start from
// here.
void sepia_choice(int shot_k, int blade_k, int bomb_k, int support_k) {
    if (player.bombs > 0 && player.state == 0 && stage_moving == 0 && bomb_k == 1) {
        bomb_use();
        chara::begin_special();
        player.move_lock = 1;
        player.state = 3;
        return;
    }
    // The spin can also break out of a running dash (state 6), but not out of a swing (state 2).
    if (blade_k > 0 && shot_k > 0 && (player.state == 0 || player.state == 6) &&
        (player.gauge >= player.gauge_max || player.weapon_time > 0) && stage_moving == 0) {
        const bool paid = player.weapon_time > 0;
        sepia_spin();
        // Weapon time pays 360 per spin and stops at 0, so 1000 leaves 640 and 200 leaves 0. While
        // some is left, sepia_upkeep refills the gauge that the spin emptied.
        if (paid) player.weapon_time = std::max(0, player.weapon_time - 360);
        return;
    }
    // Replaces whatever swing 3 had queued, so a return to swing 1 (state 10) can still be turned
    // into the finisher.
    if (player.state == 2 && blade_combo.active != 0 && (blade_combo.state == 3 || blade_combo.state == 10) &&
        blade_k > 0 && shot_k > 0) {
        blade_combo.state = 13;
        return;
    }
    if (shot_k == 1 && stage_moving == 0 && player.blade_power > 0 && support_k <= 0 && bomb_k <= 0 &&
        (blade_combo.extra < CHAIN_MAX || player.hyper > 0)) {
        if (blade_combo.state == 0 && player.state == 0) {
            sepia_swing1();
        } else if (blade_combo.active != 0 && player.state == 2) {
            // Only the plain states 1 to 3 accept a follow-up. A second press finds 11, 12 or 10
            // and changes nothing, so one swing queues one successor.
            if (blade_combo.state == 1) blade_combo.state = 11;
            else if (blade_combo.state == 2) blade_combo.state = 12;
            else if (blade_combo.state == 3) blade_combo.state = 10;
        }
        // A press early in a dash turns it into swing 2. A swing 1 started just above cannot fall
        // into this branch, because swing_common has already set dash_cnt to 0.
        if (player.dash_cnt >= 1 && player.dash_cnt <= 19) {
            sepia_swing2();
            blade_combo.active = 1;
        }
        return;
    }
    // sepia_upkeep raises next when the time is up. Starting any swing lowers it again through
    // swing_common, so a queued move starts once.
    if (blade_combo.next == 1) {
        // The old state is kept in s because the calls below overwrite blade_combo.state, and the
        // return after them still has to know that something was queued.
        const int s = blade_combo.state;
        if (s == 11) sepia_swing2();
        else if (s == 12) sepia_swing3();
        else if (s == 10) sepia_swing1();
        else if (s == 13) sepia_swing4();
        else if (s >= 100) sepia_move6();
        if (s == 10 || s >= 11) return;
    }
    if (blade_k == 1 || support_k == 1) {
        const int s = blade_combo.state;
        // A dash starts at once from rest. During swings 1 to 3 it is queued as 100 + s, and only
        // after the tenth count; keeping s in the number lets sepia_anim go on drawing the same
        // swing.
        if (player.state == 0) sepia_move6();
        else if (player.state == 2 && s >= 1 && s <= 3 && blade_combo.active > 10) blade_combo.state = 100 + s;
    }
}

}  // namespace

void sepia_swing1() { swing_start(SWINGS[0]); }
void sepia_swing2() {
    swing_start(SWINGS[1]);
    player.boost = 0;
}
void sepia_swing3() { swing_start(SWINGS[2]); }
void sepia_swing4() { swing_start(SWINGS[3]); }

// The swing-4 start (its chain count, sound and half-angle), then the dash's own row.
void sepia_move6() {
    // This call must stay first: it sets dash_cnt to 0 and both states to swing values, which the
    // lines below replace. Its length of 42 does not end the dash, since sepia_upkeep ends state 6
    // by dash_cnt.
    sepia_swing4();
    blade_combo.damage = hyper_damage(player.blade_power * 50);
    blade_combo.radius = 60;
    blade_combo.state = 6;
    player.state = 6;
    player.dash_cnt = 1;
    blade_combo.active = 1;
    blade_combo.extra_hit = 0;
}

void sepia_spin() {
    chara::swing_common(5);
    blade_combo.hit_to = 20;
    // The circle is centred on the player, in place of the point 32 ahead that swing_common chose.
    // Unlike the table swings, the spin leaves the chain count as it is.
    blade_combo.x = player.x;
    blade_combo.y = player.y;
    blade_combo.length = 35;
    blade_combo.half_angle = 2 * PI;
    blade_combo.damage = hyper_damage(player.blade_power * 100);
    blade_combo.radius = 50;
    player.move_lock = 1;
    player.state = 2;
    se_request[10] = 1;
    player.gauge = 0;
}

// Turns the chain into fatigue, counting three links at most. Three swings add 180, or 480 while
// hurt is set. Nothing is added from 600 upwards, and 599 + 480 is cut to 1000.
void sepia_penalty() {
    if (blade_combo.penalty < 600 && blade_combo.state > 0) {
        blade_combo.penalty += std::min(blade_combo.extra, 3) * (player.hurt != 0 ? 160 : 60);
    }
    // The chain count clears with every end, also when the fatigue is already high.
    if (blade_combo.penalty > 1000) blade_combo.penalty = 1000;
    blade_combo.extra = 0;
    if (player.hyper > 0) blade_combo.penalty = 0;
}

// Expects n from 0 to 2, the index into all three tables. Sound and shake come even when no shot
// slot is free.
void sepia_bomb_shot(int n) {
    static constexpr double RADIUS[3] = {150, 75, 150};
    static constexpr double SCALE[3] = {0.7, 1.0, 1.3};
    static constexpr double SHRINK[3] = {-0.2, -0.5, -0.7};
    se_request[36] = 1;
    shake_screen(10, 4);
    const int i = shot_alloc();
    if (i < 0) return;
    Shot& s = shot[i];
    const double f = player.angle;
    s.active = 1;
    s.angle = f;
    s.radius = RADIUS[n];
    s.speed = 15;
    s.cancel = 1;
    s.cnt = 0;
    // Angle 0 points up and y grows downwards, so sine moves x and minus cosine moves y.
    s.x = player.x + std::sin(f) * 10;
    s.y = player.y - std::cos(f) * 10;
    shot_set_attributes(i);
    s.pierce = 1;
    s.behaviour = 20 + n;
    // sepia_blade_cross finds these shots by graphic 20 to 22, so the two ranges must change
    // together.
    s.graphic = 20 + n;
    s.slash_fx = 1;
    s.burst = 1;
    // Only the product with 50 is cut to a whole number; the scales after it may leave a fraction.
    s.power = std::trunc(player.bomb_power * 50) * player.bomb_scale * player.bomb_mult * SCALE[n];
    s.shrink = SHRINK[n];
}

// Compares with exact counts, so it relies on being called once for each step of special.cnt.
// sepia_upkeep counts before calling, so the first shot comes at 1, straight after begin_special's
// 0.
void sepia_bomb_step() {
    const int n = special.cnt;
    if (n == 1) sepia_bomb_shot(0);
    else if (n == 52) sepia_bomb_shot(1);
    else if (n == 100) sepia_bomb_shot(2);
    else if (n == 126) {
        special.active = 0;
        player.state = 0;
        player.move_lock = 0;
    }
}

// Rebuilds the quads on every upkeep instead of moving them. The old ones, known by follow 1 and
// image -1, are freed first, so they don't pile up and a vanished shot loses its cross. It runs
// after shot_move so that the quads sit on the shots' new positions.
void sepia_blade_cross() {
    for (Blade& b : blade) {
        if (b.active == 1 && b.follow == 1 && b.image == -1) clear_blade(b);
    }
    for (const Shot& s : shot) {
        if (s.active != 1 || s.owner != 0 || s.graphic < 20 || s.graphic > 22) continue;
        for (int k = 0; k < 2; ++k) {
            const int j = blade_find_slot();
            if (j < 0) continue;
            Blade& b = blade[j];
            b.x = s.x;
            b.y = s.y;
            b.active = 1;
            b.follow = 1;
            b.cnt = 0;
            b.image = -1;
            b.image_frame = 0;
            b.anchor = 1;
            b.half_width = 40;
            b.reach = 200;
            b.length = 1;
            b.damage = 0;
            // The two angles lie 90 degrees apart, which makes the cross. They follow the player's
            // present facing, not the shot's heading.
            b.angle = player.angle + (k == 0 ? PI / 4 : 3 * PI / 4);
        }
    }
}

void sepia_action() {
    if (chara::action_resting()) return;
    sepia_choice(chara::key(&KeyConfig::shot), chara::key(&KeyConfig::blade), chara::key(&KeyConfig::bomb),
                 chara::key(&KeyConfig::support));
}

void sepia_upkeep() {
    shot_move();
    heal_update();
    sepia_blade_cross();
    // With sub-weapon 10 the gauge jumps from 6 to 8, 14 to 16 and so on, gaining 8 points in 7
    // calls.
    player.gauge += (subweapon_level(4, 10) != 0 && (player.gauge + 1) % 8 == 7) ? 2 : 1;
    if (player.gauge > player.gauge_max || player.weapon_time > 0) player.gauge = player.gauge_max;
    if (player.state == 2) {
        blade_combo.active += 1;
        if (blade_combo.active > blade_combo.length) {
            blade_combo.next = 1;
            // Only unqueued swings end here. A queued state stays in place with next set until
            // sepia_choice starts its successor, so the chain runs on without fatigue in between.
            if (blade_combo.state >= 1 && blade_combo.state <= 5) {
                sepia_penalty();
                end_swing_state();
            }
        }
    } else if (player.state == 6) {
        blade_combo.active += 1;
        player.dash_cnt += 1;
        if (player.dash_cnt > 25) {
            blade_combo.next = 1;
            // A dash charges fatigue only if extra_hit has become 1 since its start; otherwise the
            // chain count is dropped free of charge.
            if (blade_combo.extra_hit == 1) sepia_penalty();
            else blade_combo.extra = 0;
            blade_combo.extra_hit = 0;
            end_swing_state();
            player.dash_cnt = 0;
            return;
        }
    } else if (player.state == 3) {
        special.cnt += 1;
        sepia_bomb_step();
        if (player.invincible == 0) player.invincible = 1;
    }
    // The counter has already moved on above, so at item level 0 a full dash gains from counts 2
    // to 14, 13 times in all.
    if (player.dash_cnt > 0 && player.dash_cnt < 15 + item_level(15)) player.invincible += 1;
}

void sepia_anim(double old_x, double old_y) {
    const int col = chara::facing_column();   // right, left, down, up
    const int c = player.cnt;
    const int a = blade_combo.active;
    const int s = blade_combo.state;
    if (player.anim == 7) {
        player.frame = (col == 0 || col == 3) ? 1 : 0;
        player.hit_dy = 12;
        player.idle = 0;
        return;
    }
    // First frame of each facing on sheets with 5, 7 or 8 frames per facing, stored in the order
    // down, left, right, up. END7 and END8 hold the last frame of the same rows: right starts at
    // 14 and ends at 20.
    static constexpr int B5[4] = {10, 5, 0, 15};
    static constexpr int B7[4] = {14, 7, 0, 21};
    static constexpr int B8[4] = {16, 8, 0, 24};
    static constexpr int END7[4] = {20, 13, 6, 27};
    static constexpr int END8[4] = {23, 15, 7, 31};
    int set = -1;
    int frame = 0;
    bool idle_on = false;
    // Queued states are drawn as the swing still running, so a key press doesn't break the motion.
    if (s == 1 || s == 11 || s == 101) {
        static constexpr int END_QUEUED[4] = {12, 8, 3, 18};
        static constexpr int END_ONE[4] = {14, 9, 4, 19};
        set = 3;
        if (a <= 15) frame = B5[col] + a / 4;
        else if (s == 11) frame = END_QUEUED[col];
        else if (s == 1) frame = END_ONE[col];
        else frame = player.frame;
    } else if (s == 2 || s == 12 || s == 102) {
        set = 4;
        frame = a <= 20 ? B7[col] + (a % 21) / 3 : END7[col];
    } else if (s == 3 || s == 10 || s == 103 || s == 13) {
        set = 5;
        frame = a <= 31 ? B8[col] + a / 4 : END8[col];
    } else if (s == 4) {
        set = 6;
        frame = a <= 41 ? B7[col] + a / 6 : END7[col];
    } else if (s == 5) {
        set = 8;
        frame = a <= 39 ? B8[col] + a / 5 : END8[col];
        idle_on = true;
    } else if (s == 6) {
        static constexpr int END_DASH[4] = {18, 11, 4, 25};
        set = 6;
        frame = a <= 14 ? B7[col] + (a % 21) / 3 : END_DASH[col];
    } else if (player.state == 3 && special.active == 1) {
        const int n = special.cnt;
        // The bomb plays three stretches of 42 counts, seven frames of 6 counts each. The first
        // has only two rows, one for right and up and one for left and down.
        if (n < 42) {
            set = 4;
            frame = (n % 42) / 6 + ((col == 1 || col == 2) ? 21 : 0);
        } else if (n <= 83) {
            set = 4;
            frame = B7[col] + (n - 42) / 6;
        } else {
            set = 6;
            frame = B7[col] + ((n - 84) % 42) / 6;
        }
    }
    if (set >= 0) {
        player.anim = set;
        player.frame = frame;
        player.idle = idle_on ? player.idle + 1 : 0;
        return;
    }
    // Walking needs a real change of position and no move_lock; a locked player falls through to
    // the standing pose.
    if (!(player.x == old_x && player.y == old_y) && player.move_lock == 0) {
        static constexpr int STEP_FROM[8] = {0, 4, 8, 14, 18, 22, 26, 32};
        // The eight steps last 4 or 6 counts. At m = 13 the loop stops at step 2, which covers 8
        // to 13.
        const int m = c % 36;
        int step = 0;
        while (step < 7 && m >= STEP_FROM[step + 1]) ++step;
        player.anim = 1;
        player.frame = B8[col] + step;
        player.idle = 0;
        return;
    }
    chara::stand_pose(col);
}
