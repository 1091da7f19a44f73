// Kotori: arcs of bullets that scatter, curling rings, a zig-zag dash laying
// mines, ring waves on a diagonal, spirals through her, swung lances, and calls
// for allies or guards, while she orders her partner into its attacks.
#include "boss/second/kotori.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Called allies share this pattern number but come as variant 1 or 3, which is how kotori_partner
// tells them from the partner, whose variant is gl.mode.
constexpr int PARTNER_PATTERN = 45;
constexpr int EX_SUBWEAPON = 50;
constexpr int CALL_POSE = 4;

// The test is for equality, so a counter that starts beyond end or jumps over it would never
// finish the act.
void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

// A negative index means the spawner found no slot, so the guard must come before slot(k) is
// touched.
void uncancellable(int k) {
    if (k >= 0) slot(k).additive = 1;
}

// These two give absolute positions around her, not offsets. A negative r lands on the far side,
// which cross_spiral and swing_lance use to start bullets behind her.
double dx(double a, double r) { return boss.x + r * std::cos(a); }
double dy(double a, double r) { return boss.y + r * std::sin(a); }

// Sixteen bullets on the front half circle heading m, the first nine slower
// toward the middle.
void arc(int kind, double m, int col) {
    // The nine places run from 90 degrees left of m to 90 degrees right in steps of 22.5. Speed is
    // 3 at both ends and falls to 2 at i = 4, so the middle of the arc lags and the line bends
    // inward as it flies.
    for (int i = 0; i <= 8; ++i) {
        const double o = i * PI / 8 - HALF_PI;
        barrage_add(kind, dx(m + o, 40), dy(m + o, 40), m, 0, 3 - std::sin(i * PI / 8), 20, col, 1, 0, 400);
    }
    // A second row at a flat speed of 3 starts from the same places. It leaves out the two ends,
    // where the first row already flies at 3.
    for (int j = 1; j <= 7; ++j) {
        const double o = j * PI / 8 - HALF_PI;
        barrage_add(kind, dx(m + o, 40), dy(m + o, 40), m, 0, 3, 20, col, 1, 0, 400);
    }
}

void curl_ring(bool ex) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = aim_boss();
        g.work[0].d = random_int(7);
        kotori_partner_order(3);
    }
    // Twenty rings, at c 0 to 190, of ten bullets 36 degrees apart. They share the colour drawn at
    // c 0, which is kept in a double work slot and so truncated back to an int.
    if (c >= 0 && c % 10 == 0 && c < 200) {
        for (int i = 0; i < 10; ++i) {
            const double a = boss.ang + i * PI / 5;
            const double x = dx(a, 20), y = dy(a, 20);
            const int k = barrage_add(21, x, y, a, 0, 3, 10, trunc_to_int(g.work[0].d), 2, ex ? 2 : 1, 40);
            if (!ex) continue;
            uncancellable(k);
            for (int n = 0; n < 3; ++n) {
                const int r1 = random_int(10000);
                const int r2 = random_int(10000);
                // The scatter stays within 30 degrees of the ring bullet's heading and between
                // speeds 2 and 4: r2 = 7500 gives +15 degrees, r1 = 2500 gives 2.5. Behaviour 0
                // keeps these bullets out of the curl below.
                barrage_add_scaled(10, x, y, a + r2 * (PI / 3) / 10000 - PI / 6, 0, 3 + (2.0 * r1 / 10000 - 1), 10, 0, 0, 0, 10,
                                   1.5);
            }
        }
    }
    // Ring bullets, marked by behaviour 2, turn 0.04 radians a frame until c 299, then keep their
    // last heading. One from c 0 turns through about 12 radians, nearly two circles; one from c
    // 190 through 4.4.
    if (c > 0 && c < 300) {
        for (Bullet& b : g.bullet) {
            if (b.behaviour == 2) b.ang -= 0.04;
        }
    }
}

void mine_dash(bool ex) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = rad_boss_to_player();
        // The target is fixed once for the whole pattern. In mode 2 outside the ex form it is a
        // point 196 from her along the aim, so the mines converge there however far away the
        // player stands.
        const bool ahead = gl.mode == 2 && !ex;
        g.work[0].d = ahead ? dx(g.ang, 196) : player.x;
        g.work[1].d = ahead ? dy(g.ang, 196) : player.y;
    }
    if (c >= 0 && c <= 199) {
        boss.spd = 2;
        // Four legs of 50 frames: two lead away from the aim, 60 degrees to one side and then the
        // other, and two lead back toward it in the same zig-zag. The sideways parts of each pair
        // cancel out.
        boss.move_ang = g.ang + (c < 100 ? PI : 0) + (c % 100 < 50 ? PI / 3 : -PI / 3);
        aim_boss();
    }
    const int period = gl.mode == 0 && !ex ? 10 : 6;
    if (c >= 0 && c % period == 0) {
        const double s = boss.phase2 == 1 ? 1.2 : 1;
        const double tx = g.work[0].d, ty = g.work[1].d;
        for (int k = 0; k < 4; ++k) {
            const double a = g.ang + k * PI / 2;
            const int j = barrage_add_scaled(4, dx(a, 64), dy(a, 64), g.ang, 0, 0, 15, 0, 3, ex ? 2 : 0, 8, s);
            if (j < 0) continue;
            // The heading is worked out from the mine's own position, so the slot must exist
            // first. In the plain form of mode 0 only the front and back mines turn to the target;
            // the two side ones keep the heading g.ang.
            if (ex || k % 2 == 0 || gl.mode != 0) slot(j).ang = rad_bullet_to_point(j, tx, ty);
            if (ex) slot(j).additive = 1;
        }
        if (ex) {
            // The ex form adds an inner cross at 32, half the outer distance. These keep g.ang and
            // so fly parallel instead of meeting at the target.
            for (const double a : {g.ang + PI, g.ang, g.ang + HALF_PI, g.ang + 3 * PI / 2}) {
                uncancellable(barrage_add_scaled(4, dx(a, 32), dy(a, 32), g.ang, 0, 0, 15, 0, 0, 2, 8, s));
            }
        }
    }
    // Mines are laid at speed 0 and wait on the headings they were given; this frame releases the
    // active ones together. Her own speed is cleared before boss_move below, so she does not take
    // another step.
    if (c == 200) {
        boss.spd = 0;
        for (Bullet& b : g.bullet) {
            if (b.active == 1) b.spd = 3;
        }
    }
    boss_move();
}

void cross_spiral(int period, int limit, int n, double back, double turn, int behaviour) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) {
        g.ang = rad_boss_to_player();
        kotori_partner_order(5);
    }
    if (c >= 0 && c % period == 0 && c < limit) {
        aim_boss();
        for (int i = 0; i < n; ++i) {
            // The integer division holds the angle for 15 frames and then steps it by a seventh of
            // a half turn. With period 3, c = 18 gives one step and colour 1, so each angle gets
            // five shots in colours 0 to 4. The axis g.ang stays as taken at c 0, though she goes
            // on turning to the player.
            const double m = i * TWO_PI / n + g.ang + (c / 15) * PI / 7;
            uncancellable(barrage_add(4, dx(m, -back), dy(m, -back), m + turn, 0, 2, 10, (c % 15) / 3, behaviour, 2, 16));
        }
    }
}

void swing_lance(int last, double back) {
    const int c = pattern_c();
    if (c == 0) kotori_partner_order(6);
    if (c >= 2 && c <= last && c % 2 == 0) {
        const double e = swing_mod(c, PI / 3);
        // The swing goes into both the heading and the start point, so a lance begins behind her
        // on its own line and passes through where she stood. At speed 4, a start 96 back takes 24
        // frames to reach that spot.
        const double m = aim_boss() + e;
        uncancellable(barrage_add_scaled(21, dx(m, -back), dy(m, -back), m, 0, 4, 10, 1, 0, 0, 64, 0.75));
    }
}

// The cast pose of the calls: her rod sheet, one frame on.
void call_pose(int c, int end) {
    // kotori_frame returns early on this pose while she fights, so the sheet rule does not
    // override the frame stepped here.
    boss.pose = CALL_POSE;
    if (14 < c && c < end) boss.frame += 1;
}

void call_allies(int end, int limit, int variant, int hp) {
    const int c = pattern_c();
    call_pose(c, end);
    if (c >= 0 && c % 20 == 0 && c < limit) {
        const int r = random_int(10000);
        // Allies appear on the half circle turned away from the player, 200 from her: r = 5000 is
        // directly behind her and r = 0 is 90 degrees to one side.
        const double m = rad_boss_to_player() + PI + r * PI / 10000 - HALF_PI;
        enemy_summon_at(PARTNER_PATTERN, variant, hp, dx(m, 200), dy(m, 200));
    }
}

}  // namespace

bool kotori_partner() {
    const Enemy& e = enemy[0];
    return e.active == 1 && e.pattern == PARTNER_PATTERN && e.variant == gl.mode;
}

// An order is dropped, not queued, when the partner is busy or gone. Setting cnt to 1 starts the
// ordered act from its beginning.
void kotori_partner_order(int order) {
    if (!kotori_partner() || enemy[0].act != 1) return;
    enemy[0].act = order;
    enemy[0].cnt = 1;
}

void kotori_frame() {
    const bool defeated = boss.active == 0 && boss.state == 3;
    // Defeat and act -2 still go through the sheet rule, even when they catch her in the call
    // pose.
    if (!defeated && boss.act != -2 && boss.pose == CALL_POSE) return;
    boss_sheet_frame({false, 0, &kotori_idle_variant});
}

void kotori_arc_wall(int next, int end) {
    const int c = pattern_c();
    if (c >= 0 && c % 50 == 0) arc(4, aim_boss(), (c / 50) % 6);
    end_on(boss.cnt, next, end);
}

void kotori_arc_wall_ex(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 5) g.ang = rad_boss_to_player();
    if (c >= 0 && c % 5 == 0 && c < 300) {
        // Each volley turns 75 degrees from the last, so successive arcs face well apart. The
        // headings repeat after 120 frames, or 24 volleys.
        boss.ang = c * PI / 12 + g.ang;
        arc(1, boss.ang, (c / 5) % 6);
    }
    end_on(boss.cnt, next, end);
}

void kotori_curl_ring(int next, int end) {
    curl_ring(false);
    end_on(boss.cnt, next, end);
}

void kotori_curl_ring_ex(int next, int end) {
    curl_ring(true);
    end_on(boss.cnt, next, end);
}

void kotori_mine_dash(int next, int end) {
    mine_dash(false);
    end_on(pattern_c(), next, end);
}

void kotori_mine_dash_ex(int next, int end) {
    mine_dash(true);
    end_on(pattern_c(), next, end);
}

void kotori_ring_waves(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    const int n = gl.mode != 0 ? 25 : 18;
    if (c == 0) {
        // Drawn with or without a partner to take it.
        const int order = random_int(5) + 1;
        kotori_partner_order(order);
    }
    // The aim is renewed on c 0, 100 and 200 and held in between, while t adds a slow turn that
    // starts again with it, reaching about 12.7 degrees at c % 100 = 90.
    if (c % 100 == 0) g.ang = rad_boss_to_player();
    const int phase = c % 30;
    if (c >= 0 && c < 300 && (phase == 0 || phase == 10 || phase == 20)) {
        const double t = (c % 100) * PI / 1280;
        const double u = TWO_PI / n;
        aim_boss();
        for (int j = 0; j < n; ++j) {
            const double v = t + j * u + g.ang;
            // One cosine serves both x and y, so the bullets start along a diagonal through her
            // and not on a circle. For v = 0, phase 0 starts at +32, +32 heading right, phase 10
            // at -32, -32 heading right, and phase 20 at -32, -32 heading left.
            const double k = phase == 0 ? std::cos(v + PI) : std::cos(v);
            const double heading = phase == 20 ? v + PI : v;
            uncancellable(barrage_add(20, boss.x - 32 * k, boss.y - 32 * k, heading, 0, 2, 15, phase / 10, 4, 0, 16));
        }
    }
    end_on(boss.cnt, next, end);
}

void kotori_cross_spiral(int next, int end) {
    const int n = gl.mode == 2 ? 8 : 6;
    cross_spiral(3, 240, n, 60, 0, 5);
    end_on(boss.cnt, next, end);
}

void kotori_cross_spiral_ex(int next, int end) {
    // With the start 200 out and the heading turned by 11.25 degrees, the arms pass about 39 from
    // her centre instead of through it as in the plain form.
    cross_spiral(6, 400, 20, 200, PI / 16, 51);
    end_on(boss.cnt, next, end);
}

void kotori_swing_lance(int next, int end) {
    swing_lance(198, 96);
    end_on(boss.cnt, next, end);
}

void kotori_swing_lance_ex(int next, int end) {
    swing_lance(248, 128);
    end_on(boss.cnt, next, end);
}

void kotori_call_allies(int next, int end) {
    const bool story = gl.mode == 0;
    // With one call each 20 frames, a limit of 60 brings three allies and 100 brings five; the ex
    // form brings five or seven.
    call_allies(end, boss.phase2 == 1 ? 100 : 60, story ? 1 : 3, story ? 7000 : 12000);
    end_on(boss.cnt, next, end);
}

void kotori_call_allies_ex(int next, int end) {
    call_allies(end, boss.phase2 == 1 ? 140 : 100, 3, 120000);
    end_on(boss.cnt, next, end);
}

void kotori_call_guards_t(int next, int end) {
    const int c = pattern_c();
    call_pose(c, end);
    if (c == 0) {
        // The guards by the choice count: 3, 6, 9 and 12 bring patterns 4, 34, 32 and 11.
        int pattern = boss.summon;
        int variant = 3;
        switch (boss.act_count / 3) {
        case 1: pattern = 4; break;
        case 2: pattern = 34; break;
        case 3: pattern = 32; break;
        case 4:
            pattern = 11;
            variant = 2;
            break;
        default: break;
        }
        // The pattern is kept in boss.summon because the later frames of this act need it for the
        // lesser guards, and because a count outside the four cases reuses the last one.
        boss.summon = pattern;
        enemy_summon_fixed(pattern, variant, 35000);
    }
    const int pattern = boss.summon;
    // The lesser guards come from c 60 on: a limit of 160 brings five, 120 three and 80 one.
    // Pattern 11 and the first phase each take 40 off.
    const int limit = 160 - 40 * ((pattern == 11 ? 1 : 0) + (boss.phase2 == 0 ? 1 : 0));
    if (c % 20 == 0 && 59 < c && c < limit) {
        const double m = rad_boss_to_player() + PI + rand_spread(HALF_PI);
        enemy_summon_at(pattern, 0, 10000, dx(m, 200), dy(m, 200));
    }
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- drivers

namespace {

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
    if (boss.cnt == 2) kotori_partner_order(2);
}
void side_to_16() {
    boss_to_side(16);
    boss_pose_move_n(2, 8);
}
void side_to_36() {
    boss_to_side(36);
    boss_pose_move(60, 172);
}
void centre_to_36() {
    boss_to_center(36);
    boss_pose_move(60, 172);
}
void centre_to_46() {
    boss_to_center(46);
    boss_pose_move(60, 172);
}
void wander_to_56() {
    boss_wander_n(2, 56);
    boss_pose_move_n(60, 8);
}
void arc_wall() { boss_schedule(2, 230, 0, kotori_arc_wall, 30, 30); }
void arc_wall_ex() { boss_schedule(2, 330, 0, kotori_arc_wall_ex, 30, 30); }
void curl() { boss_schedule(2, 350, 0, kotori_curl_ring, 50, 0); }
void curl_ex() { boss_schedule(2, 350, 0, kotori_curl_ring_ex, 50, 0); }
void dash() {
    if (boss.cnt == 2) kotori_partner_order(4);
    boss_schedule(2, 350, 0, kotori_mine_dash, 70, 0);
}
void dash_ex() {
    if (boss.cnt == 2) kotori_partner_order(4);
    boss_schedule(2, 350, 0, kotori_mine_dash_ex, 70, 0);
}
void waves() { boss_schedule(2, 350, 0, kotori_ring_waves, 0, 0); }
void waves_ex() { boss_schedule(2, 500, 0, kotori_ring_waves, 0, 0); }
void spiral() { boss_schedule(2, 350, 0, kotori_cross_spiral, 70, 0); }
void spiral_ex() { boss_schedule(2, 550, 0, kotori_cross_spiral_ex, 70, 0); }
void lance() { boss_schedule(2, 200, 0, kotori_swing_lance, 0, 0); }
void lance_ex() { boss_schedule(2, 300, 0, kotori_swing_lance_ex, 0, 0); }
void allies() { boss_schedule(2, 180, 0, kotori_call_allies, 0, 0); }
void allies_ex() { boss_schedule(2, 360, 0, kotori_call_allies_ex, 70, 0); }
void guards() { boss_schedule(2, 360, 0, kotori_call_guards_t, 70, 0); }

// The tables share act numbers and most movement rows, so one choice function serves them all.
// Rolled acts are movement rows, each leading to the attack five higher, while 21 and 61 start
// attacks directly.
#define KOTORI_ACTS(A6, A16, A21, A31, A36, A46, A56, A61)                                                      \
    {1, 0, 0, 0, approach_to_6}, {6, 0, 0, 0, A6}, {11, 0, 0, 0, side_to_16}, {16, 0, 0, 0, A16},               \
        {21, 0, 0, 0, A21}, {31, 0, 0, 0, A31}, {36, 0, 0, 0, A36}, {41, 0, 0, 0, centre_to_46},                \
        {46, 0, 0, 0, A46}, {51, 0, 0, 0, wander_to_56}, {56, 0, 0, 0, A56}, {61, 0, 0, 0, A61}

const BossActRow acts[] = {KOTORI_ACTS(arc_wall, curl, dash, side_to_36, waves, spiral, lance, allies)};
const BossActRow training_acts[] = {KOTORI_ACTS(arc_wall, curl, dash, side_to_36, waves, spiral, lance, guards)};
const BossActRow ex_acts[] = {
    KOTORI_ACTS(arc_wall_ex, curl_ex, dash_ex, centre_to_36, waves_ex, spiral_ex, lance_ex, allies_ex)};
#undef KOTORI_ACTS

// The partner is summoned once, on the first fighting frame; a failed summon is not retried.
void summon_partner() {
    // Here boss.summon is only a done flag. The guard call, which stores a pattern in the same
    // field, belongs to the training table, whose fight passes no summon step.
    if (boss.summon != 0) return;
    enemy_summon_fixed(PARTNER_PATTERN, gl.mode, gl.mode == 0 ? 600000 : 3000000);
    boss.summon = 1;
}

template <int Mode>
void choose() {
    const int r = boss_choice_start();
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 2) boss.phase2 = 1;
    boss.act = kotori_choice_act(Mode, r, boss_stuck_or_off());
    // The count restarts at 1 because the drivers do their opening work at 2, such as the order in
    // approach_to_6.
    boss.cnt = 1;
}

}  // namespace

int kotori_choice_act(int mode, int r, int recovery) {
    static constexpr int bands[10] = {1, 1, 11, 11, 31, 31, 41, 41, 51, 51};
    int act = recovery != 0 ? recovery : bands[boss_roll_band(r)];
    const int n = boss.act_count;
    if (mode == 1) {
        // Besides choosing, this function changes state: calls fall on counts 3, 6, 9 and 12, then
        // 13 forces the dash and clears the count, which starts the cycle again.
        if (n % 3 == 0) {
            act = 61;
        } else if (n == 13) {
            act = 21;
            boss.act_count = 0;
        }
        return act;
    }
    const bool calls = mode == 0 ? (n == 2 || n == 4 || n == 6) : (n == 2 || n == 6);
    // Without a living partner the call is skipped and the rolled or recovery act stands. Count 8
    // forces the dash and restarts the cycle either way.
    if (calls && kotori_partner()) {
        act = 61;
    } else if (n == 8) {
        act = 21;
        boss.act_count = 0;
    }
    return act;
}

void bossact_kotori() { boss_drive({acts, std::size(acts), choose<0>, kotori_frame, summon_partner}); }
void bossact_kotori_t_std() { boss_drive({training_acts, std::size(training_acts), choose<1>, kotori_frame, nullptr}); }
void bossact_kotori_t_ex() { boss_drive({ex_acts, std::size(ex_acts), choose<1>, kotori_frame, nullptr}); }
void bossact_kotori_t() {
    // Since both fights use the same act numbers and choice rule, a change of the subweapon level
    // in mid-fight carries on from the same act and count with the other table's attack.
    if (subweapon_level(player.chara, EX_SUBWEAPON) != 0) {
        bossact_kotori_t_ex();
    } else {
        bossact_kotori_t_std();
    }
}
void bossact_kotori_h() { boss_drive({acts, std::size(acts), choose<2>, kotori_frame, summon_partner}); }
