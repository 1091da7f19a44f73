// Ai in the second year: crosses that sway, orbs that spray, rings that widen
// and turn, petals, and lasers tied to anchor bullets.
#include "boss/second/ai2.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/ai.h"
#include "boss/ai_patterns.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/move_steps.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Handed to ai_emit with each bullet, so all patterns here share one strength.
constexpr int POWER = 15;
constexpr int LASER_SE = 12;
constexpr int LASER_WIDEN_SE = 32;
// Stored in a bullet's pierce field, this value doubles as the tag by which is_anchor finds the
// orbs that carry lasers or circle the boss.
constexpr int ANCHOR = 2;
// A pierce value other than ANCHOR: once it is written, the circling and laser code skips the
// bullet and it flies by its own speed and heading.
constexpr int LET_GO = 1;
constexpr int FINISH_ACT = 200;

int emit(int kind, double x, double y, double ang, double spd, int col, int behaviour, int pierce, int life,
         bool additive = false) {
    return ai_emit(kind, x, y, ang, spd, POWER, col, behaviour, pierce, life, additive);
}

// A bullet d px from the boss along its own heading.
int emit_out(int kind, double d, double ang, double spd, int col, int behaviour, int pierce, int life,
             bool additive = false) {
    return emit(kind, boss.x + d * std::cos(ang), boss.y + d * std::sin(ang), ang, spd, col, behaviour, pierce, life,
                additive);
}

// Tests for equality, so the counter must land exactly on the end frame. Callers pass either the
// barrage count or boss.cnt, which start at different moments and are not interchangeable.
void end_on(int counter, int next, int end, bool stop = false) {
    if (counter != end) return;
    if (stop) boss.spd = 0;
    boss_end_act(next);
}

bool is_anchor(const Bullet& b) { return b.active == 1 && b.pierce == ANCHOR; }

// The blade array is shared; follow == 0 is what marks an entry as one of the boss's lasers, and
// the helpers below leave the others alone.
bool boss_laser(const Blade& b) { return b.active != 0 && b.follow == 0; }

void clear_boss_lasers() {
    for (Blade& b : blade) {
        if (boss_laser(b)) clear_blade(b);
    }
}

// Scans the whole barrage rather than fixed slots, so it works for ten or eleven anchors alike.
// They leave along the heading they were emitted with, since the fan and arc patterns emit them at
// speed 0.
void let_anchors_go() {
    for (Bullet& b : current_barrage().bullet) {
        if (is_anchor(b)) {
            b.spd = 4;
            b.pierce = LET_GO;
        }
    }
}

// A laser turns harmful at `at` frames and, with `gone`, is removed at that age.
// Every laser hums on every frame it is in use.
void laser_step(bool follow, bool follow_angle, int at, double half_w, double hit, int gone, int narrow_at = 0) {
    for (Blade& b : blade) {
        if (!boss_laser(b)) continue;
        // Requested before the anchor test below, so lasers with another anchor value still sound
        // although they are not stepped here.
        se_request[LASER_SE] = 1;
        if (b.anchor != 0 && b.anchor != 1) continue;
        if (follow) {
            // The source pointers may be null; then the laser keeps its last position or angle.
            // Copying each frame is what ties the beam to a moving anchor bullet.
            if (b.src.x != nullptr) b.x = *b.src.x;
            if (b.src.y != nullptr) b.y = *b.src.y;
            if (follow_angle && b.src.angle != nullptr) b.angle = *b.src.angle;
        }
        // Happens on one exact frame of the laser's age, so a laser that skipped this count would
        // stay thin.
        if (b.cnt == at) {
            se_request[LASER_WIDEN_SE] = 1;
            b.half_width = half_w;
            b.length = hit;
        }
        // A narrow_at of 0 turns this stage off. It comes after the widening, so with at = 50 and
        // narrow_at = 160 the beam is wide for ages 50 to 159.
        if (narrow_at != 0 && b.cnt == narrow_at) {
            b.half_width = 2;
            b.length = 0;
        }
        // Clearing comes last because the steps above still read the entry.
        if (gone != 0 && b.cnt == gone) clear_blade(b);
    }
}

// circle_four and lasers_on_four look for these in slots 0 to 3, so they must be the first bullets
// of the barrage.
void four_anchors() {
    for (int i = 0; i < 4; ++i) emit_out(4, 100, i * HALF_PI, 3, 0, 0, ANCHOR, 100);
}

// The four anchors circle the boss at the swing angle plus their quarter turn.
void circle_four(double swing) {
    // Position is overwritten each frame, so the anchors' emitted speed of 3 does not carry them
    // away. At swing 0 they sit exactly where four_anchors put them. Writing ang as well lets
    // turning lasers copy it.
    for (int i = 0; i < 4; ++i) {
        Bullet& b = slot(i);
        if (!is_anchor(b)) continue;
        const double f = swing + i * HALF_PI;
        b.x = boss.x + 100 * std::cos(f);
        b.y = boss.y + 100 * std::sin(f);
        b.ang = f;
    }
}

// Two lasers (images 0 and 1) on each of the four anchors, heading along
// `heading`, or along the anchor itself and following its turn.
void lasers_on_four(bool turning, double heading) {
    for (int i = 0; i < 4; ++i) {
        Bullet& b = slot(i);
        if (!is_anchor(b)) continue;
        for (int img = 0; img < 2; ++img) {
            // ai_laser can return null, in which case this beam is left out. The angle is set here
            // for both cases, so a fixed heading needs no follow-up.
            if (Blade* l = ai_laser(b, turning, img, 25)) l->angle = turning ? b.ang : heading;
        }
    }
}

}  // namespace

// Runs each frame of the finish act. Refilling the gauge undoes any damage taken by it since the
// last frame, and the section advances on the single frame where the count is 200.
void ai2_finish() {
    aim_boss();
    boss.gauge = boss.gauge_max;
    if (pattern_c() == 200) gl.section += 1;
}

void ai2_cross_sway(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t <= 299 && t % 3 == 0) {
        aim_boss();
        // The swing runs from 0 to a full turn at t = 150 and back to 0 at t = 300, quickest at
        // both ends. One cross is turned by +h and the other by -h, so they counter-rotate and
        // line up at t = 0 and t = 150.
        const double h = TWO_PI * std::sin(t * PI / 300);
        for (int i = 0; i < 4; ++i) {
            emit_out(4, 20, h + i * HALF_PI, 3, 2, 0, 0, 16);
            emit_out(4, 20, i * HALF_PI - h, 4, 3, 0, 0, 16);
        }
    }
    end_on(t, next, end);
}

void ai2_twin_orbs(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    constexpr double THIRD_TURN = TWO_PI / 3;
    if (t == 0) {
        // The first aim is kept in the barrage because aim_boss goes on turning the boss, while
        // the orbs must stay at one fixed pair of angles.
        g.ang = rad_boss_to_player();
        emit_out(4, 20, g.ang + THIRD_TURN, 2.6, 0, 0, ANCHOR, 16);
        emit_out(4, 20, g.ang - THIRD_TURN, 2.6, 0, 0, ANCHOR, 16);
    }
    // After 50 frames at speed 2.6 from 20 px out, the orbs stand 20 + 130 = 150 px from the boss,
    // which is the 150 used for the spray below. Changing the speed, the start or this frame means
    // changing that distance too.
    if (t == 50) slot(0).spd = slot(1).spd = 0;
    if (t >= 50 && t <= 349) {
        aim_boss();
        const double s = rand_spread(HALF_PI);
        // The integer division steps through four quarter turns, two frames each: t % 8 of 0 and 1
        // give 0, 2 and 3 give one quarter, and so on. Both orbs share the one random offset.
        const double u = s + ((t % 8) / 2) * HALF_PI;
        // Speed grows from about 1.5 at t = 50 to 3 at t = 300, then eases off slightly.
        const double v = 2 * std::sin(t * PI / 600) + 1;
        const double a = g.ang;
        // The extra cos(u) and sin(u) start the bullet 1 px out along its own heading.
        emit(4, boss.x + 150 * std::cos(a + THIRD_TURN) + std::cos(u), boss.y + 150 * std::sin(a + THIRD_TURN) + std::sin(u),
             u, v, 1, 0, 0, 16, true);
        emit(4, boss.x + 150 * std::cos(a - THIRD_TURN) + std::cos(u), boss.y + 150 * std::sin(a - THIRD_TURN) + std::sin(u),
             u, v, 2, 0, 0, 16, true);
    }
    // The orbs kept their headings while standing, so restoring the speed sends them on outwards.
    if (t == 350) slot(0).spd = slot(1).spd = 3;
    end_on(t, next, end);
}

void ai2_orbit_ring(int next, int end) {
    const int t = pattern_c();
    aim_boss();
    if (t == 0) {
        for (int i = 0; i < 8; ++i) emit_out(4, 100, i * PI / 4, 4, 0, 0, ANCHOR, 290);
    }
    // Relies on the eight anchors holding slots 0 to 7, as the angle is derived from the slot
    // number.
    for (int j = 0; j < 8; ++j) {
        Bullet& b = slot(j);
        if (!is_anchor(b)) continue;
        // Swings the ring one full turn forward by t = 100, back by t = 200, then on into the
        // opposite direction.
        const double a = TWO_PI * std::sin(t * PI / 200) + j * PI / 4;
        b.x = boss.x + 100 * std::cos(a);
        b.y = boss.y + 100 * std::sin(a);
        // Release follows the positioning, so the bullet leaves from its place on the ring. From
        // the next frame is_anchor rejects it and it is neither moved nor made to fire here.
        if (t == 290) {
            b.spd = 4;
            b.pierce = LET_GO;
        }
        if (t % 4 == 0) {
            const double x = b.x, y = b.y;
            // The heading comes from the anchor's own age, 2.4 degrees a frame, so it makes a full
            // turn in 150 frames independently of the ring's swing.
            emit(4, x, y, b.cnt * PI / 75, 3, 3, 0, 0, 160);
        }
    }
    end_on(t, next, end);
}

void ai2_double_ring(int next, int end) {
    const int t = pattern_c();
    const double aim = aim_boss();
    if (t == 0) {
        for (int ring = 0; ring < 2; ++ring) {
            // The ring number is stored as the colour, and the placing loop reads it back to
            // choose direction and radius.
            for (int i = 0; i < 10; ++i) emit_out(0, 10 * (ring + 1), i * TWO_PI / 10, 3, ring, 0, 1, 200);
        }
    }
    Barrage& g = current_barrage();
    for (int i = 0; i < BARRAGE_BULLETS; ++i) {
        Bullet& b = g.bullet[i];
        // Kind 0 picks out the ring bullets; the aimed shots of kind 20 share the barrage and must
        // fly freely.
        if (b.active != 1 || b.kind != 0) continue;
        const int s = b.col == 0 ? 1 : -1;
        // The slot number gives the place on the ring. Slots 10 to 19 add a whole turn, so the
        // second ring gets the same ten angles as the first, but colour 1 reverses its swing.
        const double o = s * TWO_PI * std::sin(t * PI / 200) + i * TWO_PI / 10;
        b.ang = o;
        // The radius grows 1 px a frame for colour 0 and 2 px for colour 1: at t = 100 they are
        // 110 and 220. At t = 0 this gives the 10 and 20 px used at emission.
        b.x = boss.x + std::cos(o) * (t + 10) * (b.col + 1);
        b.y = boss.y + std::sin(o) * (t + 10) * (b.col + 1);
    }
    if (t >= 150 && t <= 299 && t % 2 == 0) {
        // The two draws stand in separate statements, which fixes that speed (4 to 6) takes the
        // first and heading (anywhere around the aim) the second.
        const int r1 = random_int(10000);
        const double spd = 2.0 * r1 / 10000 - 1 + 5;
        const int r2 = random_int(10000);
        emit(20, boss.x, boss.y, TWO_PI * r2 / 10000 - PI + aim, spd, 1, 0, 0, 100, true);
    }
    end_on(t, next, end);
}

void ai2_sway_fan(int next, int end) {
    const int t = pattern_c();
    Barrage& g = current_barrage();
    aim_boss();
    // The fan is built on this first heading, so it does not chase the player although the boss
    // keeps turning.
    if (t == 0) g.ang = boss.ang;
    if (t >= 0 && t <= 299 && t % 3 == 0) {
        // The sway reaches PI/8, exactly the gap between two spokes, at t = 25, and repeats every
        // 100 frames. No direction therefore stays open for the whole attack.
        const double w = (PI / 8) * std::sin(t * PI / 50);
        for (int i = 0; i < 16; ++i) {
            const bool even = i % 2 == 0;
            emit_out(even ? 20 : 21, 20, i * PI / 8 + g.ang + w, even ? 8 : 5, 0, 0, 0, 16, true);
        }
    }
    end_on(t, next, end);
}

void ai2_side_spray(int next, int end) {
    const int t = pattern_c();
    if (t >= 0 && t <= 299 && t % 4 == 0) {
        // Aimed once; later volleys use boss.ang as it stands.
        if (t == 0) aim_boss();
        for (int n = 0; n < 2; ++n) {
            const int e = random_int(10);
            const int f = random_int(400);
            // e of 0 to 10 spreads the heading from 60 to 180 degrees off the boss's facing, on
            // one side of it: e = 5 gives 120. The bullet starts 20 to 420 px out along that line.
            const double g = boss.ang + e * (TWO_PI / 3) / 10 + THIRD_PI;
            emit(20, boss.x + (f + 20) * std::cos(g), boss.y + (f + 20) * std::sin(g), g, 4, 4, 11, 0, 350, true);
        }
    }
    // Drops the special behaviour from all active bullets at once, after the last volley at t =
    // 296.
    if (t == 310) {
        for (Bullet& b : current_barrage().bullet) {
            if (b.active != 1) continue;
            b.col = 0;
            b.behaviour = 0;
        }
    }
    end_on(t, next, end, true);
}

void ai2_tri_petals(int next, int end) {
    const int t = pattern_c();
    // Fires on 17 frames out of 20, which leaves a short gap between petals.
    if (t >= 0 && t <= 299 && t % 20 <= 16) {
        const int m = t % 60;
        // Within a petal the angle advances 1.5 degrees a frame; each 20 frames jump a third of a
        // turn and each 60 a fifth. At t = 85, m is 25, so f = 37.5 - 60 + 120 + 72 = 169.5
        // degrees.
        const double f = m * PI / 120 - THIRD_PI + (m / 20) * TWO_PI / 3 + (t / 60) * TWO_PI / 5;
        double d = boss.ang;
        if (t == 0) {
            d = rad_boss_to_player();
            boss.ang = d;
        }
        const double phi[3] = {f, f + TWO_PI / 3, f - TWO_PI / 3};
        const int col[3] = {0, 2, 6};
        for (int k = 0; k < 3; ++k) {
            // Placed at d + phi but headed along d - phi, so position and heading mirror each
            // other about the aim. The speed is 0 here and any motion is left to behaviour 7.
            emit(4, boss.x + 48 * std::cos(d + phi[k]), boss.y + 48 * std::sin(d + phi[k]), d - phi[k], 0, col[k], 7, ANCHOR,
                 5, true);
        }
    }
    end_on(t, next, end, true);
}

void ai2_orbit_lasers(int next, int) {
    const int t = pattern_c();
    // Points the beams at the far side of the field; a boss exactly at x = 320 faces right.
    const double side = boss.x > 320 ? PI : TWO_PI;
    boss.ang = side;
    if (t == 0) four_anchors();
    circle_four(TWO_PI * std::sin(t * PI / 200));
    if (t == 10) lasers_on_four(false, side);
    // Position is followed but not the angle, so the beams stay parallel while their anchors
    // circle. There is no removal age; the line below clears them by boss.cnt instead.
    laser_step(true, false, 50, 30, 0.8, 0);
    if (boss.cnt == 290) clear_boss_lasers();
    // Ends at a fixed boss.cnt of 400; the end frame handed in has no effect on this pattern.
    end_on(boss.cnt, next, 400);
}

void ai2_orbit_lasers_turn(int next, int) {
    const int t = pattern_c();
    if (t == 0) four_anchors();
    // Half the swing of ai2_orbit_lasers, since here the beams turn with the anchors and sweep the
    // field themselves.
    circle_four(PI * std::sin(t * PI / 200));
    if (t == 10) lasers_on_four(true, 0);
    laser_step(true, true, 50, 30, 0.8, 0, 160);
    if (boss.cnt == 310) clear_boss_lasers();
    end_on(boss.cnt, next, 400);
}

void ai2_fan_lasers(int next, int end) {
    const int t = pattern_c();
    if (t == 0) {
        aim_boss();
        // Ten headings from -90 to +72 degrees about the aim. The anchors are emitted before the
        // first spray bullet of this frame, so they take the low slots that the laser code
        // indexes.
        for (int i = 0; i < 10; ++i) emit_out(4, 50, (i - 5) * PI / 10 + boss.ang, 0, 0, 0, ANCHOR, 100);
    }
    if (t == 330) {
        let_anchors_go();
    } else {
        if (t >= 0 && t <= 299 && t % 2 == 0) {
            const int r1 = random_int(10000);
            const double spd = 4.0 * r1 / 10000 - 2 + 6;
            const int r2 = random_int(10000);
            emit(20, boss.x, boss.y, (TWO_PI / 3) * r2 / 10000 - THIRD_PI + rad_boss_to_player(), spd, 1, 0, 0, 5, true);
        }
        if (t > 20 && t < 230 && t % 5 == 0) {
            // Walks the anchors in turn, starting with slot 1 at t = 25 and wrapping to slot 0 at
            // t = 70.
            Bullet& b = slot(((t - 20) / 5) % 10);
            if (is_anchor(b)) {
                if (Blade* l = ai_laser(b, true, 0, 25)) l->angle = b.ang;
            }
        }
    }
    // No following is needed because the anchors stand still. The last laser starts at t = 225 and
    // is removed at age 100, about t = 325, ahead of the anchors' release at 330.
    laser_step(false, false, 30, 30, 1, 100);
    end_on(boss.cnt, next, end);
}

void ai2_arc_lasers(int next, int end) {
    const int t = pattern_c();
    if (t == 0) {
        aim_boss();
        const double b = boss.x > 320 ? PI : 0;
        // Eleven anchors lie evenly to both sides of the direction across the field, out to about
        // 82 degrees.
        for (int i = 0; i < 11; ++i) emit_out(4, 80, b + (i - 5) * PI / 11, 0, 0, 0, ANCHOR, 100);
    }
    if (t == 330) {
        let_anchors_go();
    } else if (t > 20 && t < 230 && t % 4 == 0) {
        Bullet& b = slot(((t - 20) / 4) % 11);
        if (is_anchor(b)) {
            // The beams cross at one point at mid-height (176 of 352) on the opposite side of the
            // field, so each needs its own angle rather than the anchor's heading.
            const double tx = boss.x > 320 ? 106 : 533;
            if (Blade* l = ai_laser(b, true, 0, 25)) l->angle = std::atan2(176 - b.y, tx - b.x);
        }
    }
    laser_step(false, false, 50, 25, 1, 100);
    // Fires on even frames with a pause in the last four of each 30. The twelve spokes sway by up
    // to PI/6, their own spacing, over 200 frames.
    if (t >= 0 && t <= 299 && t % 2 == 0 && t % 30 < 26) {
        for (int i = 0; i < 12; ++i) emit_out(21, 20, i * PI / 6 + (PI / 6) * std::sin(t * PI / 100), 5, 0, 0, 0, 100, true);
    }
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- drivers

namespace {

void wander_to_26() {
    boss_wander_n(1, 26);
    boss_pose_move(60, 112);
}

// Binds a pattern and its timing into a function without arguments, the form an act row stores.
template <int Windup, int End, barrage_fn Fn>
void sched() {
    boss_schedule(Windup, End, 0, Fn, 70, 0);
}

// Moves and attacks come in pairs: move act n hands over to attack act n + 5, so 1 leads to 6 and
// 101 to 106. The number in a move's template argument must match the attack row that follows it.
#define AI2_ACTS                                                                                                       \
    {1, 0, 0, 0, move_to_side<6>}, {6, 0, 0, 0, sched<2, 400, ai2_cross_sway>}, {11, 0, 0, 0, move_to_center<16>},     \
        {16, 0, 0, 0, sched<2, 400, ai2_twin_orbs>}, {21, 0, 0, 0, wander_to_26},                                      \
        {26, 0, 0, 0, sched<2, 400, ai2_orbit_ring>}, {31, 0, 0, 0, move_to_center<36>},                               \
        {36, 0, 0, 0, sched<102, 500, ai2_double_ring>}, {41, 0, 0, 0, move_to_side<46>},                              \
        {46, 0, 0, 0, sched<2, 400, ai2_sway_fan>}, {51, 0, 0, 0, move_to_center<56>},                                 \
        {56, 0, 0, 0, sched<2, 400, ai2_side_spray>}, {61, 0, 0, 0, move_approach_oblique<66>},                        \
        {66, 0, 0, 0, sched<2, 450, ai2_tri_petals>}, {71, 0, 0, 0, move_to_side<76>},                                 \
        {76, 0, 0, 0, sched<2, 400, ai2_orbit_lasers>}, {81, 0, 0, 0, move_to_side<86>},                               \
        {86, 0, 0, 0, sched<36, 438, ai2_orbit_lasers_turn>}, {91, 0, 0, 0, move_to_side<96>},                         \
        {96, 0, 0, 0, sched<36, 488, ai2_fan_lasers>}, {101, 0, 0, 0, move_to_side<106>},                              \
        {106, 0, 0, 0, sched<36, 488, ai2_arc_lasers>}

// The finish row exists for the story alone, as ai2_story_act is the one source of act 200.
const BossActRow story_acts[] = {AI2_ACTS, {FINISH_ACT, 0, 0, 50, ai2_finish}};
const BossActRow training_acts[] = {AI2_ACTS};
#undef AI2_ACTS

// A recovery act takes precedence over the roll, and in the story the finish act takes precedence
// over both. Setting cnt to 1 starts the chosen act from its beginning.
template <bool Story>
void choose() {
    const int r = boss_choice_start();
    const int rec = boss_stuck_or_off();
    const int act = rec != 0 ? rec : ai2_band_act(r);
    boss.act = Story ? ai2_story_act(act) : act;
    boss.cnt = 1;
}

}  // namespace

int ai2_band_act(int r) {
    // Bands 0 to 6 map to acts 1 to 61, so band 3 gives 31. Above 70 the four laser attacks share
    // the rest: 5, 5, 10 and 10 rolls of 100.
    if (r <= 70) return boss_roll_band(r) * 10 + 1;
    if (r <= 75) return 71;
    if (r <= 80) return 81;
    return r <= 90 ? 91 : 101;
}

int ai2_story_act(int act) {
    if (boss.hp < 2) {
        battle.special = 1;
        act = FINISH_ACT;
    }
    // This way into the finish leaves battle.special as it was. With hp_max 1000 for both, it
    // needs the player below 500 and the boss below 600.
    if (player.hp < player.hp_max * 0.5 && boss.hp < boss.hp_max * 3 / 5) act = FINISH_ACT;
    return act;
}

// boss_drive gets the act table and the choice routine: the choice sets a move act, the move leads
// to its attack, and the pattern's end_on closes the attack.
void bossact_ai2() { boss_drive({story_acts, std::size(story_acts), choose<true>, ai_frame, nullptr}); }
void bossact_ai2_t() { boss_drive({training_acts, std::size(training_acts), choose<false>, ai_frame, nullptr}); }
