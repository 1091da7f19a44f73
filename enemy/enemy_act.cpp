// The shared act skeleton, the move step with its block walk, flinch, entry
// and return, and the walk-frame rule.
#include "enemy/enemy_act.h"

#include "action/geometry.h"
#include "action/effects.h"
#include "action/blocks.h"
#include "action/damage.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

// All three conditions must hold; a block failing one of them is ignored by the movement below.
bool solid_block(const Block& b) { return b.state == 1 && b.collidable == 1 && b.stops_movers != 0; }

// Block boxes are in stage coordinates; the enemy is on screen.
bool overlaps(const Block& b, double px, double py, int r, int s) {
    // Subtracting s brings the block to screen coordinates; y needs no shift. With x1 = 500, s =
    // 300 and r = 20, contact from the left begins once px passes 170. The lower edge is tested
    // against py alone, without the radius.
    return px + r > b.box.x1 - s - 10 && px - r < b.box.x2 - s + 10 && py + r > b.box.y1 - 16 && py < b.box.y2;
}

int blocks_in_play() { return blocks_in_use(); }

}  // namespace

void enemy_end_groups(int i) {
    for (BulletGroup& g : bullet_group) {
        // A state of zero or less marks a slot that is skipped, whatever owner it still names.
        if (g.owner != i || g.state <= 0) continue;
        // Only the first bullet's hit state decides for the whole group: cleared at once, or
        // flagged as ending and left in place.
        if (g.bullet[0].hit_state == 1) {
            clear_bullet_group(g);
        } else {
            g.ending = 1;
        }
    }
}

void enemy_flinch(int i) {
    Enemy& e = enemy[i];
    const int n = e.flinches;
    // The threshold grows with the square of the flinches so far: damage must exceed 80, then 320,
    // then 720. Each call grants at most one flinch. During a tackle nothing is lost, since the
    // sum is compared again afterwards.
    if (e.damage_sum > 80 * (n + 1) * (n + 1) && e.tackle == 0) {
        e.flinches = n + 1;
        e.flinch_cnt = 450;
    }
    if (e.flinch_cnt > 0) {
        // The counter equals 450 only before its first decrement, so the effect starts once per
        // flinch.
        if (e.flinch_cnt == 450) effect_stun(e.x, e.y, 450, e.radius, &e.active);
        enemy_stagger(i);
        e.flinch_cnt -= 1;
        // Keeps act -2 from timing out before the flinch is over.
        e.cnt = gl.count % 25;
    }
}

int enemy_enter(int i) {
    Enemy& e = enemy[i];
    e.speed = 0;
    e.tackle = 0;
    e.shot_mode = 0;
    e.shot_flag = 0;
    // The entry is picked from the cycle before the position test, but the count advances only on
    // screen. An enemy sent back with act -1 therefore gets the same slot next time.
    const int k = e.entry_count % ENTRY_CYCLE;
    e.entry = enemy_entry_cycle[k];
    if (k == ENTRY_CYCLE_ROW_INDEX) e.entry = (e.row % 2 != 0) ? 75 : 25;
    if (e.x >= 0 && e.x <= 640 && e.y >= 0 && e.y <= 352) {
        enemy_end_groups(i);
        e.entry_count += 1;
        return 1;
    }
    e.act = -1;
    return 0;
}

void enemy_return(int i) {
    Enemy& e = enemy[i];
    // The clean-up runs on this one count rather than on every call of the return.
    if (e.cnt == 2) {
        bullet_group_cancel(i);
        e.tackle = 0;
        e.shot_mode = 0;
        e.shot_flag = 0;
    }
    // Far out, more than 500 from the point (320, 176), it hurries at 10; nearer it comes in at
    // 2.5.
    e.speed = enemy_dist_to(i, 320, 176) > 500 ? 10 : 2.5;
    e.angle = e.move_angle = std::atan2(176 - e.y, 320 - e.x);
    // The return ends 40 pixels inside the screen edges, or after 300 counts so that an enemy that
    // never gets there still leaves this act.
    if ((40 < e.x && e.x < 600 && 40 < e.y && e.y < 312) || e.cnt > 300) {
        e.act = 0;
        e.speed = 0;
        e.push_x = 0;
        e.push_y = 0;
    }
}

void enemy_move(int i) {
    Enemy& e = enemy[i];
    if (e.act == -2) return;
    const int s = scroll_pos;
    const int r = e.radius;
    const int blocks = blocks_in_play();
    // Computed once before the loop, so assigning it again for a second overlapping block moves
    // the enemy no further. The scroll is subtracted because positions are on screen.
    const double nx = e.x + std::cos(e.move_angle) * e.speed + e.push_x - scroll_speed;
    bool inside = false;
    if (e.through != 0 || blocks == 0) {
        e.x = nx;
    } else {
        bool stopped = false;
        for (int k = 0; k < blocks && !stopped; ++k) {
            const Block& b = block[k];
            if (!solid_block(b)) continue;
            if (overlaps(b, e.x, e.y, r, s)) {
                // Already inside: it may walk out freely.
                e.x = nx;
                // Being inside also frees the vertical step below; otherwise an enemy caught in a
                // block could not leave upward or downward.
                inside = true;
            } else if (overlaps(b, nx, e.y, r, s)) {
                stopped = true;
            }
        }
        if (!stopped) e.x = nx;
    }
    const double ny = e.y + std::sin(e.move_angle) * e.speed + e.push_y;
    if (e.through != 0 || inside || blocks == 0) {
        e.y = ny;
        return;
    }
    // The vertical test uses the x settled above, so an enemy stopped sideways can still slide
    // along the block.
    for (int k = 0; k < blocks; ++k) {
        const Block& b = block[k];
        if (solid_block(b) && overlaps(b, e.x, ny, r, s)) return;
    }
    e.y = ny;
}

bool enemy_faces_left(int i) {
    // The quarter turn moves the left half of the circle onto PI to TWO_PI. Angle PI becomes 3/2
    // PI and counts as left, angle 0 becomes HALF_PI and does not.
    const double h = rad_normalize(enemy[i].angle + HALF_PI);
    return PI <= h && h <= TWO_PI;
}

void enemy_walk_frame(int i) {
    // Six frames of six counts each: cnt = 20 gives step 3, so frame 3 facing left and frame 9
    // facing right.
    const int step = (enemy[i].cnt % 36) / 6;
    enemy[i].frame = enemy_faces_left(i) ? step : 6 + step;
}

void enemy_act_invalid(int i) { print_debug_overlay("enemyact不正%d", enemy[i].act); }

int rand_sign() {
    const int r = random_int(1);
    return r > 0 ? 1 : -1;
}

double dabs(double x) { return x > 0 ? x : -x; }

double rad_enemy_to_player(int i) { return std::atan2(player.y - enemy[i].y, player.x - enemy[i].x); }

double enemy_dist_to(int i, double x, double y) {
    const double dy = y - enemy[i].y;
    const double dx = x - enemy[i].x;
    return std::sqrt(dy * dy + dx * dx);
}

void group_at(int i, int b, int n, int pattern, int kind) {
    // The match is exact, so the group starts on one count only and not on later ones.
    if (b == n) bullet_group_start(i, pattern, kind);
}

void group_with_mode_at(int i, int b, int n, int mode, int pattern, int kind) {
    if (b != n) return;
    // The mode is stored before the group starts, so it is already in place during that call.
    enemy[i].shot_mode = mode;
    bullet_group_start(i, pattern, kind);
}

void group_with_flag_at(int i, int b, int n, int flag, int pattern, int kind) {
    if (b != n) return;
    enemy[i].shot_flag = flag;
    bullet_group_start(i, pattern, kind);
}

void act_at(int i, int b, int n, int act) {
    if (b != n) return;
    enemy[i].act = act;
    // Only the stored counter changes. The caller's b keeps its old value, so later checks in the
    // same call still compare against that.
    enemy[i].cnt = 1;
}

void group_of_variant_at(int i, int b, int n, const int (&by_variant)[4][2]) {
    const int v = enemy[i].variant;
    // The table has four rows of pattern and kind, so any other variant starts nothing.
    if (v < 0 || v > 3) return;
    group_at(i, b, n, by_variant[v][0], by_variant[v][1]);
}

void rush_with_companion_at(int i, int b, int n, int mode, int companion, int kind) {
    group_with_mode_at(i, b, n, mode, 0, 0);
    group_at(i, b, n, companion, kind);
}

int step_of(int pos, const int* ends, int count) {
    for (int k = 0; k < count; ++k) {
        // Each end is exclusive and the ends must ascend: with ends 10 and 30, pos 9 gives 0, pos
        // 10 gives 1, and pos 30 or more stays at 1.
        if (pos < ends[k]) return k;
    }
    return count - 1;
}

bool enemy_act_entry(int i, const EnemyEntryActs& entry) {
    Enemy& e = enemy[i];
    const bool entered = enemy_enter(i) == 1;
    if (entered) {
        // Entries are spaced 25 apart, so 25 picks act 1 and 75 picks act 3; the clamps keep the
        // index inside the five acts.
        int k = e.entry / 25;
        if (k < 0) k = 0;
        if (k > 4) k = 4;
        e.act = entry.act[k];
    }
    e.cnt = 1;
    return entered;
}

void enemy_act_skeleton(int i, const EnemyEntryActs& entry, EnemyOwnActs acts, EnemyFrameRule frame) {
    enemy_act_skeleton(i, entry, acts, frame, EnemyActSteps{});
}

void enemy_act_skeleton(int i, const EnemyEntryActs& entry, EnemyOwnActs acts, EnemyFrameRule frame,
                        const EnemyActSteps& steps) {
    Enemy& e = enemy[i];
    // Read before enemy_flinch, which may overwrite the counter, so the acts in this call work
    // with the value from before the flinch.
    int b = e.cnt;
    if (steps.before_flinch) steps.before_flinch(i);
    enemy_flinch(i);
    if (steps.before_switch) steps.before_switch(i, b);
    // A special step that returns true replaces the act switch only; movement and the frame rule
    // still run.
    if (!steps.special || !steps.special(i, b)) {
        switch (e.act) {
        case 0:
            enemy_act_entry(i, entry);
            // The entry has reset the counter, so b follows it. A stale value equal to the restart
            // count would otherwise undo the act just chosen.
            b = 1;
            break;
        case -1: enemy_return(i); break;
        case -2:
            if (b > 50) e.act = 0;
            break;
        default:
            if (e.act < 1 || !acts(i, b)) enemy_act_invalid(i);
            break;
        }
    }
    if (steps.after_switch) steps.after_switch(i);
    // Kept because enemy_move overwrites y, and the after_move step is given the earlier height.
    const double y_before = e.y;
    enemy_move(i);
    if (steps.after_move) steps.after_move(i, y_before);
    frame(i);
    if (steps.after_frame) steps.after_frame(i);
    if (b == steps.restart) {
        // Act 0 makes the next call choose a new entry act.
        e.act = 0;
        e.cnt = 1;
    }
}

int run_value(int pos, const int (*runs)[2], int count) {
    for (int k = 0; k < count; ++k) {
        if (pos < runs[k][1]) return runs[k][0];
        // Each run is a value and its length, and pos becomes relative to the next run. With runs
        // {5, 10} and {7, 3}, pos 12 becomes 2 and gives 7. Past the end the last value holds, so
        // count must be at least 1.
        pos -= runs[k][1];
    }
    return runs[count - 1][0];
}
