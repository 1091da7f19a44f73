// Steps every Kcyan pattern shares: the barrage clock, the aim, shots with her
// sound, the orbs in the first slots, the endings and the orb lasers.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {
constexpr int SHOT_SE = 91;
constexpr int ORB_KIND = 27;
constexpr double BEAM_REACH = 700;
constexpr int BEAM_HUM = 12;
}  // namespace

// The barrage's own frame count. Patterns are timed by it, while several endings and the clearing
// of beams go by boss.cnt, so the two clocks must not be swapped.
int kcyan_t() { return current_barrage().cnt; }

// The angle from the boss to the player, in -pi to pi. atan2 takes the y difference first.
double kcyan_aim() { return std::atan2(player.y - boss.y, player.x - boss.x); }

// Returns the new slot, or a negative value when no bullet was made. Callers must test it before
// they touch bullet[j].
int kcyan_shot_at(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour,
                  int pierce, int life, double scale, bool additive) {
    const int j = barrage_add_se(kind, x, y, ang, 0, spd, power, col, behaviour, pierce, life, scale, SHOT_SE);
    if (j >= 0 && additive) current_barrage().bullet[j].additive = 1;
    return j;
}

// Two separate angles: a is the bearing from the boss at which the bullet starts, d px out, and
// ang is the way it flies. Passing the same value for both makes it fly straight outward.
int kcyan_shot(int kind, double d, double a, double ang, double spd, double power, int col, int behaviour,
               int pierce, int life, double scale, bool additive) {
    return kcyan_shot_at(kind, boss.x + d * std::cos(a), boss.y + d * std::sin(a), ang, spd, power, col, behaviour,
                         pierce, life, scale, additive);
}

// Fills a free slot by hand instead of going through barrage_add_se, but returns a slot or -1 in
// the same way, so callers can treat both routes alike.
int kcyan_direct(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour,
                 int pierce, int life, double scale, bool additive) {
    // The index is found through boss.barrage and then used on current_barrage(), so both have to
    // mean the same barrage.
    const int j = barrage_free_slot(boss.barrage);
    if (j < 0) return -1;
    Bullet& b = current_barrage().bullet[j];
    b.active = 1;
    b.cnt = 0;
    b.kind = kind;
    // The kind is checked before it indexes the table. A kind outside it leaves the slot's range
    // as it was.
    if (kind >= 0 && kind < BULLET_KINDS) b.range = bullet_kind[kind].range;
    b.scale = scale;
    b.x = x;
    b.y = y;
    b.ang = ang;
    b.ang2 = 0;
    b.spd = spd;
    b.power = power;
    b.col = col;
    b.behaviour = behaviour;
    b.pierce = pierce;
    b.life = life;
    if (additive) b.additive = 1;
    se_request[SHOT_SE] = 1;
    return j;
}

int kcyan_spin_shot(double a, double spd, int col, int behaviour, double scale) {
    // The two terms add up to 60 px out along a. With a = 0 the bullet starts at boss.x + 60,
    // boss.y.
    const double x = boss.x - 60 * std::cos(a) + 120 * std::cos(a);
    const double y = boss.y - 60 * std::sin(a) + 120 * std::sin(a);
    const int j = kcyan_shot_at(22, x, y, a, spd, 10, col, behaviour, 0, 10, scale, true);
    if (j >= 0) current_barrage().bullet[j].spin = 3;
    return j;
}

void kcyan_direct_orbs(int n, double d, double step, int life) {
    // The bearings are measured from boss.ang as the caller left it. Four orbs with a step of
    // HALF_PI stand at 90, 180, 270 and 360 degrees from it.
    const double base = boss.ang;
    for (int k = 0; k < n; ++k) {
        const double a = base + HALF_PI + k * step;
        kcyan_direct(ORB_KIND, boss.x + d * std::cos(a), boss.y + d * std::sin(a), HALF_PI, 0, 0, 0, 0, 2, life, 1,
                     false);
    }
}

int kcyan_shot_or_direct(bool direct, int kind, double d, double a, double ang, double spd, double power, int col,
                         int behaviour, int pierce, int life, double scale, bool additive) {
    // The start point is worked out once for both routes, so the flag changes how the slot is
    // filled and not where the bullet begins.
    const double x = boss.x + d * std::cos(a);
    const double y = boss.y + d * std::sin(a);
    if (direct) return kcyan_direct(kind, x, y, ang, spd, power, col, behaviour, pierce, life, scale, additive);
    return kcyan_shot_at(kind, x, y, ang, spd, power, col, behaviour, pierce, life, scale, additive);
}

void kcyan_aim_orb_pair(double d) {
    const double a = kcyan_aim();
    for (int k = 0; k < 2; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // The orbs stand at right angles to the line to the player, one on either side of the
        // boss.
        const double oa = a + HALF_PI + k * PI;
        o->x = boss.x + d * std::cos(oa);
        o->y = boss.y + d * std::sin(oa);
        // Taken from the orb's new place, after the move, so that beams fed from the two orbs meet
        // at the player instead of running parallel.
        o->ang = std::atan2(player.y - o->y, player.x - o->x);
    }
}

// The slot is not reported. If the orb could not be made, kcyan_orb_at returns null later and the
// pattern goes on without it.
void kcyan_orb(double d, double a, int life) { kcyan_shot(ORB_KIND, d, a, HALF_PI, 0, 0, 0, 0, 2, life, 1, false); }

// Orb k is expected in slot k. The kind test keeps a pattern from steering another bullet that has
// taken the slot, so callers must handle null. k is not range-checked. The pointer leads into the
// barrage itself, and writes through it move the orb.
Bullet* kcyan_orb_at(int k) {
    Bullet& b = current_barrage().bullet[k];
    return b.active == 1 && b.kind == ORB_KIND ? &b : nullptr;
}

double kcyan_random_angle() {
    const int r = random_int(10000);
    // Maps the draw evenly onto angles from -pi up: 0 gives -pi, 2500 gives -pi / 2 and 5000 gives
    // 0.
    return r * TWO_PI / 10000 - PI;
}

void kcyan_end(int next_act, int end_frame) {
    // The test is for equality, so the act ends on one exact frame and the pattern must be called
    // on that frame.
    if (boss.cnt == end_frame) boss_end_act(next_act);
}

void kcyan_end_by_t(int next_act, int end_frame) {
    if (kcyan_t() == end_frame) boss_end_act(next_act);
}

void kcyan_end_by_t_stop(int next_act, int end_frame) {
    if (kcyan_t() != end_frame) return;
    boss.spd = 0;
    boss_end_act(next_act);
}

void kcyan_end_or_22(int next_act, int end_frame) {
    if (boss.cnt != end_frame) return;
    // Drawn on the closing frame alone, so the earlier frames use up no random numbers here. A 1
    // leads to act 22, anything else to next_act.
    const int coin = random_int(1);
    boss_end_act(coin == 1 ? 22 : next_act);
}

void kcyan_orb_lasers(int orbs, int damage) {
    for (int k = 0; k < orbs; ++k) {
        Bullet* o = kcyan_orb_at(k);
        if (o == nullptr) continue;
        // Two blades lie on each orb and differ in image_frame only. When no blade slot is free
        // the beam is left out.
        for (int m = 0; m < 2; ++m) {
            const int i = blade_find_slot();
            if (i < 0) continue;
            Blade& b = blade[i];
            b.active = 1;
            b.cnt = 0;
            b.image = 0;
            b.image_frame = m;
            b.anchor = 0;
            b.half_width = 2;
            b.angle = o->ang;
            b.reach = BEAM_REACH;
            // The beam starts thin and with no length. The width function given to
            // kcyan_beam_upkeep opens it later.
            b.length = 0;
            b.x = o->x;
            b.y = o->y;
            b.damage = damage;
            // The blade keeps the addresses of the orb's fields, not their values.
            // kcyan_beam_follow reads through them, so whatever the pattern writes to the orb
            // reaches the beam.
            b.src = {&o->x, &o->y, &o->ang};
        }
    }
}

void kcyan_beam_upkeep(void (*width)(Blade& b, int t)) {
    const int t = kcyan_t();
    for (Blade& b : blade) {
        // Blades that are inactive or have follow set are not handled here, and the width function
        // never sees them.
        if (b.active <= 0 || b.follow != 0) continue;
        if (b.anchor == 0 || b.anchor == 1) width(b, t);
        // A request flag, so several beams in one frame still set the same single entry.
        se_request[BEAM_HUM] = 1;
    }
}

void kcyan_beam_follow(Blade& b) {
    // Each source is optional. A null one leaves that value of the beam where it is.
    if (b.src.x != nullptr) b.x = *b.src.x;
    if (b.src.y != nullptr) b.y = *b.src.y;
    if (b.src.angle != nullptr) b.angle = *b.src.angle;
}

void kcyan_clear_beams() {
    for (Blade& b : blade) {
        // The same follow test as in the upkeep, so blades that have follow set survive the
        // clearing.
        if (b.active == 1 && b.follow == 0) clear_blade(b);
    }
}
