// Weno's six drivers: the skeleton with the 800-frame cut, the escorts of the
// first fighting frame, the act-0 choice with its forced acts and closing
// rules, the act table by fight, the closing acts and the sprite rule.
#include "boss/second/weno/weno.h"
#include "boss/second/weno/weno_steps.h"

#include "action/emitters.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_helpers.h"
#include "boss/pattern_kit.h"
#include "boss/second/boss_summon.h"
#include "boss/second/records.h"
#include "enemy/enemy_spawn.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Runs Weno's six fights from one per-frame driver and one act table. In state 2 the driver
// updates the boss and the upkeep flags, then handles a negative act, chooses a new one when
// boss.act is 0, or looks the act up by number and fight. A move passes on to the attack five
// numbers higher; closing acts open a barrage and step it themselves. The acts share the clock
// boss.cnt: the choice sets 1 and the driver adds 1 after each frame, so a chosen act first runs
// on 2.
constexpr int CUT = 800;
constexpr int ESCORT_PATTERN = 46;

// How an act of one fight runs: a scheduled attack (with its phase-2 variant
// when fn2 is set), a move to the side, the centre or either, or a closing act.
enum How : char { NONE = 0, SCHED, SIDE, CENTRE, EITHER, BLAST, WITHDRAW, KNOCK, YIELD };

// One table entry. For an attack, w, e, d and x go to boss_schedule with fn; e2 and fn2 replace e
// and fn in phase 2. Moves and closing acts use only `how`.
struct Cell {
    How how;
    int w, e, d, x;
    barrage_fn fn;
    int e2;
    barrage_fn fn2;
};

// The cells are indexed by the WenoFight value itself, so the enumerators and the columns must
// keep the same order.
struct Row {
    int act;
    Cell cell[6];
};

constexpr Cell S(int w, int e, barrage_fn fn, int d) { return {SCHED, w, e, d, 0, fn, 0, nullptr}; }
// S': the cast over 2..e, opened after 30 frames, the callback given e + 44.
constexpr Cell SP(int e, barrage_fn fn) { return {SCHED, 2, e, 30, 30, fn, 0, nullptr}; }
// b is the base form and a the phase-2 form. Only e and fn are taken from a; its w, d and x are
// dropped in favour of b's. Act 6 at stage 19 thus gets e 350 and e2 500.
constexpr Cell P2(Cell a, Cell b) { return {b.how, b.w, b.e, b.d, b.x, b.fn, a.e, a.fn}; }
constexpr Cell side{SIDE, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell centre{CENTRE, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell either{EITHER, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell none{NONE, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell blast{BLAST, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell withdraw{WITHDRAW, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell knock{KNOCK, 0, 0, 0, 0, nullptr, 0, nullptr};
constexpr Cell yield{YIELD, 0, 0, 0, 0, nullptr, 0, nullptr};

// Columns: 13 (routes 3, 4), 13 (5), 16 (3, 4), 16 (5), 19 (3, 4), 19 (5).
const Row acts[] = {
    {1, {side, side, side, side, side, side}},
    {11, {side, side, side, side, side, side}},
    {21, {side, side, side, side, side, side}},
    {31, {side, side, side, side, side, side}},
    {61, {side, side, side, side, side, side}},
    {81, {side, side, side, side, side, side}},
    {6,
     {SP(350, weno_ring_burst), SP(350, weno_ring_burst), SP(350, weno_ring_burst), SP(350, weno_ring_burst),
      P2(SP(500, weno_ring_burst2), SP(350, weno_ring_burst)), P2(SP(500, weno_ring_burst2), SP(350, weno_ring_burst))}},
    {16,
     {S(2, 350, weno_rain, 50), S(2, 350, weno_rain, 50), S(2, 550, weno_blasts, 0), S(2, 350, weno_rain, 50),
      S(2, 550, weno_blasts2, 0), S(2, 350, weno_sweep, 50)}},
    {26,
     {S(2, 400, weno_fan_volley, 50), S(2, 400, weno_fan_volley, 50), S(2, 400, weno_fan_volley, 50),
      S(2, 400, weno_fan_volley, 50), S(2, 500, weno_wave_volley, 50), S(2, 500, weno_wave_volley, 50)}},
    {36,
     {S(2, 600, weno_rails, 0), S(2, 600, weno_rails, 0), S(2, 600, weno_rails, 0), S(2, 350, weno_vortex_ring, 50),
      P2(S(2, 600, weno_rails2, 0), S(2, 600, weno_rails, 0)), S(2, 350, weno_vortex_spiral, 50)}},
    {41, {side, either, centre, side, centre, side}},
    {46,
     {S(2, 350, weno_edge_runners, 70), S(2, 350, weno_edge_runners, 70), S(2, 350, weno_edge_runners, 70),
      S(2, 350, weno_edge_runners, 70), S(2, 550, weno_edge_runners2, 70), S(2, 550, weno_edge_runners2, 70)}},
    {51, {side, side, side, side, centre, side}},
    {56,
     {S(2, 450, weno_beams, 0), S(2, 450, weno_beams, 0), S(62, 610, weno_blast_line, 0), S(2, 450, weno_beams, 0),
      S(62, 610, weno_blast_star, 0), S(2, 450, weno_beam_bursts, 0)}},
    {66,
     {S(2, 450, weno_drifters, 0), S(2, 450, weno_drifters, 0), S(2, 450, weno_drifters, 0),
      S(2, 450, weno_drifters, 0), P2(S(2, 600, weno_drifters2, 0), S(2, 450, weno_drifters, 0)),
      P2(S(2, 600, weno_drifters2, 0), S(2, 450, weno_drifters, 0))}},
    {71, {either, either, centre, either, centre, either}},
    {76,
     {S(2, 450, weno_closing_emitters, 0), S(2, 450, weno_closing_emitters, 0), S(2, 450, weno_closing_emitters, 0),
      S(2, 450, weno_closing_emitters, 0), S(2, 450, weno_closing_emitters2, 0),
      S(2, 450, weno_closing_emitters2, 0)}},
    {86,
     {S(2, 450, weno_recoil_shots, 0), S(2, 450, weno_recoil_shots, 0), S(2, 450, weno_recoil_shots, 0),
      S(2, 450, weno_recoil_shots, 0), S(2, 600, weno_fall_rise, 0), S(2, 600, weno_fall_rise, 0)}},
    {91, {side, side, side, either, side, either}},
    {96,
     {S(2, 550, weno_cross_spiral, 0), S(2, 550, weno_cross_spiral, 0), S(2, 550, weno_cross_spiral, 0),
      S(2, 550, weno_cross_spiral, 0), S(2, 550, weno_cross_spiral2, 0), S(2, 550, weno_cross_spiral2, 0)}},
    {101,
     {either, S(2, 360, weno_summon_escorts, 70), centre, S(2, 550, weno_summon_escorts, 70), centre,
      S(2, 550, weno_summon_escorts, 70)}},
    {106, {S(2, 200, weno_orbs, 70), none, S(2, 200, weno_orbs, 70), none, S(2, 200, weno_orbs, 70), none}},
    {111,
     {S(2, 220, weno_wind, 70), none, S(2, 220, weno_wind, 70), none, S(2, 220, weno_wind, 70),
      S(2, 220, weno_wind, 70)}},
    {121, {none, none, none, side, none, side}},
    {126, {none, none, none, S(2, 350, weno_vortex, 50), none, S(2, 350, weno_vortex, 50)}},
    {190, {none, none, blast, blast, blast, blast}},
    {200, {withdraw, withdraw, knock, knock, yield, yield}},
};

// Relies on the fights being numbered by stage, with the _RIR fight last of each pair.
int stage_of(WenoFight f) { return f <= WENO13_RIR ? 13 : f <= WENO16_RIR ? 16 : 19; }

// Null stands both for an act without a row and for a NONE cell, so run_act has a single failure
// case.
const Cell* cell_of(WenoFight f, int act) {
    for (const Row& r : acts) {
        if (r.act == act) return r.cell[f].how == NONE ? nullptr : &r.cell[f];
    }
    return nullptr;
}

void move(How how, int act) {
    const int next = act + 5;
    // EITHER is resolved again on every frame of the move, so a change of boss.summon to or from 2
    // redirects a move already under way.
    if (how == CENTRE || (how == EITHER && boss.summon == 2)) {
        boss_to_center(next);
    } else {
        boss_to_side_near(next);
    }
    if (act == 1 || act == 11 || act == 21) {
        boss_pose_move_n(2, 8);
    } else {
        boss_pose_move(60, 172);
    }
}

// Opens the closing act's barrage at `open`, then runs `step` on the later frames.
void closing(int open, void (*step)()) {
    // The opening frame does not step. With `open` 50 the first step, where weno_c() is 0, falls
    // on boss.cnt 51.
    if (boss.cnt == open) barrage_open();
    if (boss.cnt > open) step();
}

void run_act(WenoFight f) {
    const int act = boss.act;
    const Cell* c = cell_of(f, act);
    // The act is left as it is, but the driver keeps counting, so the cut at 800 still brings a
    // new choice.
    if (c == nullptr) {
        print_debug_overlay("不明なboss.act\n");
        return;
    }
    switch (c->how) {
    case SCHED:
        // phase2 is read on each frame, yet weno_choose raises it only between acts, so the
        // callback does not change halfway through an attack.
        if (c->fn2 != nullptr && boss.phase2 == 1) {
            boss_schedule(c->w, c->e2, 0, c->fn2, c->d, c->x);
        } else {
            boss_schedule(c->w, c->e, 0, c->fn, c->d, c->x);
        }
        break;
    case SIDE:
    case CENTRE:
    case EITHER:
        move(c->how, act);
        break;
    case BLAST:
        boss_pose_cast(36, 250);
        closing(50, weno_barrage_blast);
        break;
    case WITHDRAW:
        closing(50, weno_withdraw);
        break;
    case KNOCK:
        boss_pose_cast(36, 250);
        closing(50, weno_knockdown);
        break;
    case YIELD:
        // 2 is the first count that a chosen act sees. An opening at 1 would already have passed,
        // and the barrage would not open.
        closing(2, weno_yield);
        break;
    case NONE:
        break;
    }
}

// A 0 skips that summon: WENO13 gets no escort, the two later _RIR fights get two and the others
// one. boss.summon becomes 1 in each case, or the driver would call this again on the next frame.
void summon_escorts(WenoFight f) {
    static constexpr int first[6] = {0, 700000, 800000, 1000000, 1200000, 1200000};
    static constexpr int second[6] = {0, 0, 0, 800000, 0, 1200000};
    if (first[f] != 0) enemy_summon_fixed(ESCORT_PATTERN, 0, first[f]);
    if (second[f] != 0) enemy_summon_fixed(ESCORT_PATTERN, 0, second[f]);
    boss.summon = 1;
}

// P: 50 px from the player toward the screen centre, kept from c 30 on.
void keep_point(int c) {
    if (c != 30) return;
    Barrage& g = current_barrage();
    // e is the angle from the centre to the player. A player at (420, 240) gives e 0 and P (370,
    // 240). Exactly at the centre atan2 also gives 0, so P is (270, 240).
    const double e = std::atan2(player.y - 240, player.x - 320);
    g.ang = player.x - 50 * std::cos(e);
    g.work[0].d = player.y - 50 * std::sin(e);
}

// A burst at P every fifth frame from 30 to 149.
void burst_at_point(int c, int behaviour) {
    // Makes 24 bursts, the last at c 145, each turned 45 degrees from the one before. keep_point
    // must have run on c 30 first, since the first burst already reads P.
    if (c < 30 || c > 149 || c % 5 != 0) return;
    const Barrage& g = current_barrage();
    const int k = barrage_add_se(27, g.ang, g.work[0].d, (c / 5) * PI / 4, 0, 0, 0, 0, behaviour, 3, 5, 2.5, 1);
    if (k < 0) return;
    slot(k).additive = 1;
    se_request[55] = 1;
}

double shake_draw() {
    const int r = random_int(10000);
    return 2.0 * r / 10000 - 1;
}

}  // namespace

// Later tests overwrite earlier ones, so their order is the priority: recovery or roll, then 101,
// 190 and 200. At count 91, a multiple of 7 and 13, a stage 16 fight takes 190 unless a closing
// rule applies.
int weno_choice_act(WenoFight f, int r) {
    int act = boss_stuck_or_off();
    // Bands 0 to 9 become acts 1, 11 and so on to 91, and each of these has a filled cell in all
    // six columns.
    if (act == 0) act = boss_roll_band(r) * 10 + 1;
    const int n = boss.act_count;
    const int stage = stage_of(f);
    if (f == WENO13_RIR ? n % 3 == 0 : n % 7 == 0) act = 101;
    // Stage 13 is left out because its columns have no cell for 190; the act would do nothing
    // until the cut.
    if (stage != 13 && n % 13 == 0) act = 190;
    if (stage == 13 || stage == 16) {
        const double share = stage == 13 ? boss.hp_max / 2 : boss.hp_max * 3 / 5;
        // Only this near-zero case sets battle.special. The test below also closes the fight,
        // without the mark, when both sides are low: with hp_max 1000, Weno below 500 at stage 13
        // or 600 at stage 16.
        if (boss.hp < 2) {
            battle.special = 1;
            act = 200;
        }
        if (player.hp < player.hp_max / 2 && boss.hp < share) act = 200;
    } else if (boss.form == 1 ? boss.hp < boss.hp_max * 3 / 4 : boss.form == 2 && boss.hp < boss.hp_max / 2) {
        // At stage 19 the threshold depends on the form; forms other than 1 and 2 do not reach act
        // 200 here.
        act = 200;
    }
    return act;
}

void weno_choose(WenoFight f) {
    const int r = boss_choice_start();
    // Undoes the sheet 2 that weno_withdraw and weno_yield set.
    boss.sheet = 0;
    // A latch: the regeneration in weno_upkeep can lift hp above half again, but phase 2 stays.
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 2) boss.phase2 = 1;
    boss_summon_check();
    boss.act = weno_choice_act(f, r);
    boss.cnt = 1;
}

void weno_drive(WenoFight f) {
    if (boss.state == 1) boss_enter();
    if (boss.state == 2) {
        boss_update();
        // Clears and sets the chapter flags anew each frame, so it has to come before the acts
        // that read them.
        weno_upkeep();
        if (boss.summon == 0) summon_escorts(f);
        if (boss.act < 0) {
            boss_act_negative(boss.act);
        } else if (boss.act == 0) {
            weno_choose(f);
        } else {
            run_act(f);
        }
        barrage_move();
        // Tested after the act has run, so an act that restarts boss.cnt itself, as the blast
        // does, is not cut. The new choice comes on the next frame.
        if (boss.cnt == CUT) {
            boss.act = 0;
            current_barrage().end = 1;
        }
    }
    weno_frame();
    boss.cnt += 1;
}

void weno_withdraw() {
    boss.sheet = 2;
    // The equality lets the section rise once, at boss.cnt 251 since the barrage opens at 50.
    if (weno_c() == 200) gl.section += 1;
}

void weno_yield() {
    boss.sheet = 2;
    // Pose 5 makes weno_frame return early, so frame 1 is not replaced by an idle frame.
    boss.pose = 5;
    boss.frame = 1;
    boss.shake_x = shake_draw();
    boss.shake_y = shake_draw();
    if (weno_c() == 1) gl.section += 1;
}

void weno_knockdown() {
    const int c = weno_c();
    discard_draw();
    boss.ang = weno_aim();
    keep_point(c);
    // The bursts outlast this step: burst_at_point goes on to c 145.
    if (c == 100) {
        gl.section += 1;
        player.state = 0;
        player.anim = 7;
        player.knock_flag = 1;
        player.knock_cnt = 0;
    }
    burst_at_point(c, 200);
    if (c > 30) player.slow_request = 1;
    // 44 steps of 3 add 132 in all, ending just before the section changes at c 100.
    if (c >= 56 && c <= 99) flash.strength = static_cast<uint16_t>(flash.strength + 3);
}

// Unlike the other closing acts, this one returns to the choice, at c 400 or boss.cnt 451, well
// before the cut.
void weno_barrage_blast() {
    const int c = weno_c();
    discard_draw();
    boss.ang = weno_aim();
    // Cleared on each step, so a value set elsewhere does not outlast the next step.
    player.invincible = 0;
    player.hurt = 0;
    if (c == 120 && player.chara == 0 && player.stop_cycle != 0) player.stop_cycle = 1199;
    keep_point(c);
    burst_at_point(c, 201);
    if (c >= 31 && c <= 149) player.slow_request = 1;
    if (c == 400) {
        boss.spd = 0;
        boss.act = 0;
        boss.cnt = 1;
        current_barrage().end = 1;
    }
}

// The first matching case wins: defeat, act -2, a pose already held, movement, then the idle
// cycle.
void weno_frame() {
    const int c = boss.cnt;
    // The quarter turn makes the left half one unbroken range. An angle of PI becomes 3 PI / 2,
    // which is left; 0 becomes PI / 2, which is right.
    const double a = rad_normalize(boss.ang + HALF_PI);
    const bool left = PI <= a && a < TWO_PI;
    if (boss.active == 0 && boss.state == 3) {
        const bool left_closed = PI <= a && a <= TWO_PI;
        boss.pose = 5;
        boss.frame = (c <= 5 ? 0 : c <= 11 ? 1 : 2) + (left_closed ? 0 : 3);
        // The last shake comes at count 84, as 96 is past the limit.
        if (c % 12 == 0 && c <= 95) {
            shake_screen(40, 10);
            se_request[6] = 1;
            emitter_boss_random(0);
        }
        return;
    }
    if (boss.act == -2) {
        boss.pose = 5;
        boss.frame = left ? 0 : 3;
        return;
    }
    if (boss.pose == 1 || boss.pose == 3 || boss.pose == 5) return;
    if (boss.spd != 0) {
        boss.pose = 1;
        boss.frame = (left ? 2 : 8) + (c % 8) / 4;
        return;
    }
    boss.pose = 0;
    const int k = c % 32;
    // Drawn before its use on this same frame. If another pose holds at k 0, the earlier variant
    // stays for the cycle.
    if (k == 0) weno_idle_variant = random_int(6);
    int frame = 3;
    if (k <= 1 || (k >= 16 && k <= 17)) {
        frame = weno_idle_variant == 6 ? 5 : 0;
    } else if (k <= 5 || (k >= 12 && k <= 15)) {
        frame = 1;
    } else if (k <= 11) {
        frame = 2;
    } else if (k >= 22 && k <= 27) {
        frame = 4;
    }
    boss.frame = frame + (left ? 0 : 6);
}

void bossact_weno13() { weno_drive(WENO13); }
void bossact_weno13_rir() { weno_drive(WENO13_RIR); }
void bossact_weno16() { weno_drive(WENO16); }
void bossact_weno16_rir() { weno_drive(WENO16_RIR); }
void bossact_weno19() { weno_drive(WENO19); }
void bossact_weno19_rir() { weno_drive(WENO19_RIR); }
