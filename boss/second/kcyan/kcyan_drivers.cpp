// Kcyan's three route drivers: one frame skeleton, one act-0 choice and one set
// of special acts, with a walk table and an attack table per route.
#include "boss/second/kcyan/kcyan.h"

#include "action/records.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/records.h"
#include "boss/second/boss_summon.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <iterator>

namespace {

// Runs one frame of the boss: an entry step, then the current act, then barrage movement and the
// frame step. Act 0 rolls the next move act; a move act N from 1 to 141 ending in 1 walks and
// hands on N + 5, which is looked up in the shared table and then the route's own to schedule a
// cast for the current form. Negative acts go to a separate handler, and 200 to 202 are the form
// change and last stand. boss.act, boss.cnt and boss.form carry the state between frames. The
// route numbers also serve as columns of to_centre.
constexpr int AIR = 0;
constexpr int BIR = 1;
constexpr int RIR = 2;
constexpr int CUT = 800;

// Move act by roll band (r 1..10 first), per form.
constexpr int bands[4][10] = {
    {1, 11, 21, 31, 41, 51, 61, 71, 81, 81},
    {21, 31, 41, 51, 61, 71, 81, 91, 101, 111},
    {1, 11, 51, 61, 71, 81, 91, 101, 111, 121},
    {21, 31, 41, 51, 61, 71, 81, 91, 101, 111},
};

// Long move acts 41..141: true walks to the centre, false to the near side.
constexpr bool C = true;
constexpr bool S = false;
// Row (act - 41) / 10, column route. Act 71 is row 3, so the first route walks to the centre and
// the other two to the near side.
constexpr bool to_centre[11][3] = {
    {C, C, C}, {S, S, C}, {S, S, S}, {C, S, S}, {S, C, C}, {S, S, C},
    {S, C, S}, {C, S, C}, {C, S, S}, {S, S, S}, {S, C, S},
};

// One cast: callback, pose kind, windup, end, extra. A null callback only poses.
struct Cast {
    barrage_fn fn;
    // A kind of 0 marks a form that lacks the act; nothing is then scheduled.
    int kind, windup, end, extra;
};

// An attack act with its cast in forms 1..4 on one route.
struct Attack {
    int act;
    // Indexed by form - 1, so the order of the four entries matters.
    Cast form[4];
};

// Filler for forms that must not reach an act. The bands table and forced_act have to avoid such
// acts: form 1 stops at move act 81 because act 96 is NONE there.
constexpr Cast NONE = {nullptr, 0, 0, 0, 0};

// Searched before the route tables, so an act listed here hides an entry with the same number
// there.
const Attack shared_acts[] = {
    {6, {{kcyan_spiral6, 1, 30, 600, 30}, NONE, {kcyan_spiral10, 1, 30, 400, 30}, NONE}},
    {16, {{kcyan_cross_fan, 1, 50, 500, 0}, NONE, {kcyan_wing_fan, 2, 50, 500, 0}, NONE}},
    {26,
     {{kcyan_blade_sweep, 3, 50, 500, 0},
      {kcyan_blade_sweep, 3, 50, 500, 0},
      NONE,
      {kcyan_blade_sweep4, 6, 50, 500, 0}}},
    {46,
     {{kcyan_walk_fan, 2, 70, 450, 0},
      {kcyan_walk_fan, 2, 70, 450, 0},
      NONE,
      {kcyan_walk_fan4, 3, 100, 700, 0}}},
};

// Casts named here recur in several forms or routes, so an edit to one reaches each row that uses
// it.
constexpr Cast petal = {kcyan_petal, 1, 0, 600, 0};
constexpr Cast twin_spin = {kcyan_twin_spin, 1, 0, 500, 0};
constexpr Cast wing_spin3 = {kcyan_wing_spin3, 1, 0, 600, 0};
constexpr Cast wing_spin6 = {kcyan_wing_spin6, 1, 0, 600, 0};
constexpr Cast mine_spokes = {kcyan_mine_spokes, 2, 0, 650, 0};
constexpr Cast mine_spokes3 = {kcyan_mine_spokes3, 2, 0, 650, 0};
constexpr Cast mine_spokes4 = {kcyan_mine_spokes4, 2, 0, 650, 0};
constexpr Cast wave_wall = {kcyan_wave_wall, 3, 0, 500, 0};
constexpr Cast wave_wall3 = {kcyan_wave_wall3, 3, 0, 500, 0};
constexpr Cast wave_wall4 = {kcyan_wave_wall4, 4, 0, 550, 0};
constexpr Cast tan_trident = {kcyan_tan_trident, 3, 0, 450, 0};
constexpr Cast tan_trident3 = {kcyan_tan_trident3, 3, 0, 450, 0};
constexpr Cast tan_trident4 = {kcyan_tan_trident4, 4, 0, 450, 0};
constexpr Cast flare_line = {kcyan_flare_line, 3, 0, 650, 0};
constexpr Cast flare_line3 = {kcyan_flare_line3, 4, 0, 650, 0};
constexpr Cast flare_line4 = {kcyan_flare_line4, 5, 0, 650, 0};
constexpr Cast rose = {kcyan_rose, 1, 0, 550, 0};
constexpr Cast rose3 = {kcyan_rose3, 2, 0, 550, 0};
constexpr Cast rose4 = {kcyan_rose4, 2, 0, 550, 0};

// Acts 126 to 146 exist only from form 3 on, and act 36 is empty in form 3, whose bands row leaves
// out move act 31.
const Attack air_acts[] = {
    {36, {petal, petal, NONE, {kcyan_petal4, 2, 0, 600, 0}}},
    {56, {twin_spin, twin_spin, wing_spin3, wing_spin6}},
    {66, {wave_wall, wave_wall, wave_wall3, wave_wall4}},
    {76, {mine_spokes, mine_spokes, mine_spokes3, mine_spokes4}},
    {86, {tan_trident, tan_trident, tan_trident3, tan_trident4}},
    {96,
     {NONE, {kcyan_mirror_cross, 2, 0, 650, 0}, {kcyan_mirror_cross3, 4, 0, 650, 0},
      {kcyan_mirror_cross3, 4, 0, 650, 0}}},
    {106,
     {NONE, {kcyan_side_volley, 4, 0, 550, 0}, {kcyan_side_volley3, 5, 0, 550, 0},
      {kcyan_side_volley3, 5, 0, 550, 0}}},
    {116,
     {NONE, {kcyan_square_burst, 1, 0, 400, 0}, {kcyan_square_burst3, 1, 0, 500, 0},
      {kcyan_square_burst3, 1, 0, 500, 0}}},
    {126,
     {NONE, NONE, {kcyan_cage_rows3, 2, 0, 600, 0}, {kcyan_cage_rows4, 2, 0, 600, 0}}},
    {136,
     {NONE, NONE, {kcyan_offset_fan3, 3, 0, 550, 0},
      {kcyan_offset_fan4, 6, 100, 550, 0}}},
    {146,
     {NONE, NONE, {kcyan_sheet_star3, 1, 0, 550, 0},
      {kcyan_sheet_star4, 2, 0, 550, 0}}},
};

const Attack bir_acts[] = {
    {36, {petal, petal, NONE, {kcyan_petal4, 4, 0, 600, 0}}},
    {56, {twin_spin, twin_spin, wing_spin3, wing_spin6}},
    {66, {wave_wall, wave_wall, wave_wall3, wave_wall4}},
    {76, {flare_line, flare_line, flare_line3, flare_line4}},
    {86, {rose, rose, rose3, rose4}},
    {96,
     {NONE, {kcyan_pulse_star, 1, 0, 450, 0}, {kcyan_pulse_star3, 1, 0, 650, 0},
      {kcyan_pulse_star3, 1, 0, 650, 0}}},
    {106,
     {NONE, {kcyan_twin_whorl, 2, 0, 550, 0}, {kcyan_twin_whorl3, 6, 0, 650, 0},
      {kcyan_twin_whorl3, 6, 0, 650, 0}}},
    {116,
     {NONE, {kcyan_whorl_rings, 1, 0, 400, 0}, {kcyan_whorl_rings3, 1, 0, 500, 0},
      {kcyan_whorl_rings3, 1, 0, 500, 0}}},
    {126,
     {NONE, NONE, {kcyan_ring_bursts3, 1, 0, 600, 0},
      {kcyan_ring_bursts4, 2, 0, 700, 0}}},
    {136,
     {NONE, NONE, {kcyan_twin_rings3, 1, 0, 550, 0}, {kcyan_twin_rings4, 2, 0, 550, 0}}},
    {146,
     {NONE, NONE, {kcyan_spoke_spiral3, 1, 0, 550, 0},
      {kcyan_spoke_spiral4, 2, 0, 550, 0}}},
};

const Attack rir_acts[] = {
    {36, {petal, petal, NONE, {kcyan_petal4, 4, 0, 600, 0}}},
    {56, {mine_spokes, mine_spokes, mine_spokes3, mine_spokes4}},
    {66, {tan_trident, tan_trident, tan_trident3, tan_trident4}},
    {76, {flare_line, flare_line, flare_line3, flare_line4}},
    {86, {rose, rose, rose3, rose4}},
    {96,
     {NONE, {kcyan_ring_rain, 2, 0, 500, 0}, {kcyan_ring_rain3, 2, 0, 650, 0},
      {kcyan_ring_rain3, 2, 0, 650, 0}}},
    {106,
     {NONE, {kcyan_ring_scatter, 1, 0, 500, 0}, {kcyan_ring_scatter3, 3, 0, 600, 0},
      {kcyan_ring_scatter3, 3, 0, 600, 0}}},
    {116,
     {NONE, {kcyan_lattice, 2, 0, 450, 0}, {kcyan_lattice3, 2, 0, 450, 0},
      {kcyan_lattice3, 2, 0, 450, 0}}},
    {126,
     {NONE, NONE, {kcyan_breath_ring3, 4, 0, 500, 0},
      {kcyan_breath_ring4, 5, 0, 650, 0}}},
    {136,
     {NONE, NONE, {kcyan_arc_sweep3, 5, 0, 550, 0}, {kcyan_arc_sweep4, 6, 0, 550, 0}}},
    {146,
     {NONE, NONE, {kcyan_far_wheel3, 5, 0, 550, 0}, {kcyan_far_wheel4, 6, 0, 550, 0}}},
};

// The array is taken by reference so that its length N is deduced and a new row needs no count.
// The result points into the table itself, or is null when the act is not listed.
template <std::size_t N>
const Attack* find_attack(const Attack (&acts)[N], int act) {
    for (const Attack& a : acts) {
        if (a.act == act) return &a;
    }
    return nullptr;
}

const Attack* attack_of(int route, int act) {
    if (const Attack* a = find_attack(shared_acts, act)) return a;
    if (route == AIR) return find_attack(air_acts, act);
    if (route == BIR) return find_attack(bir_acts, act);
    // Any route other than the first two ends up here.
    return find_attack(rir_acts, act);
}

bool off_field() { return boss.x < 0 || boss.x > 640 || boss.y < 0 || boss.y > 352; }

// Puts the late attacks on a fixed rhythm of nine choices. In form 3, n = 5, 14, 23 give 141 and n
// = 9, 18 give 131; in form 4, n = 1, 5, 9 give 141, 131, 121 and the cycle repeats from 10. A 0
// leaves the rolled act in place.
int forced_act(int form, int n) {
    if (form == 3) {
        if (n % 9 == 0) return 131;
        if ((n + 4) % 9 == 0) return 141;
    } else if (form == 4) {
        if (n % 9 == 0) return 121;
        if ((n + 4) % 9 == 0) return 131;
        if ((n + 8) % 9 == 0) return 141;
    }
    return 0;
}

// Thresholds of forms 1..3 as shares of the form's maximum.
bool below_form_end() {
    // Multiplying first matters, since 29 / 30 alone is 0 in integers. With hp_max 3000 the limits
    // are 2900, 2800 and 1725.
    if (boss.form == 1) return boss.hp < boss.hp_max * 29 / 30;
    if (boss.form == 2) return boss.hp < boss.hp_max * 28 / 30;
    if (boss.form == 3) return boss.hp < boss.hp_max * 115 / 200;
    return false;
}

// Move acts: true when the act was one.
bool move_act(int route, int act) {
    // Returning true keeps act_switch from looking a move act up in the attack tables, where it
    // would not be found.
    if (act == 201) {
        boss_to_side_near(202);
        return true;
    }
    if (act == 1 || act == 11 || act == 21 || act == 22) {
        if (act == 1) boss_to_corner(6);
        if (act == 11) boss_to_side_near(16);
        if (act == 21) boss_to_side_near(26);
        if (act == 22) boss_back_off();
        kcyan_pose_move();
        return true;
    }
    if (act == 31) {
        boss_to_corner(36);
    } else if (act >= 41 && act <= 141 && act % 10 == 1) {
        // The band of acts is checked above, which keeps the row within 0 to 10.
        if (to_centre[(act - 41) / 10][route]) {
            boss_to_center(act + 5);
        } else {
            boss_to_side_near(act + 5);
        }
    } else {
        return false;
    }
    kcyan_pose_walk(172, 60, 16);
    return true;
}

void act_switch(int route) {
    const int act = boss.act;
    if (act == 0) {
        kcyan_choose();
    } else if (move_act(route, act)) {
    } else if (act == 200) {
        // The choice leaves cnt at 1 and the driver adds 1, so act 200 first runs at cnt 2. That
        // frame opens the barrage, and the shift runs from the next.
        if (boss.cnt == 2) barrage_open();
        if (boss.cnt > 2) kcyan_form_shift();
    } else if (act == 202) {
        kcyan_schedule(6, 0, 600, kcyan_last_stand, 0);
    } else if (const Attack* a = attack_of(route, act)) {
        const int f = boss.form;
        // Guards the index below; a form outside 1 to 4 schedules nothing.
        if (f < 1 || f > 4) return;
        const Cast& c = a->form[f - 1];
        // With kind 0 the act does nothing here and would last until the cut in kcyan_drive.
        if (c.kind != 0) kcyan_schedule(c.kind, c.windup, c.end, c.fn, c.extra);
    } else {
        print_debug_overlay("不明なboss.act\n");
    }
}

}  // namespace

void kcyan_choose() {
    // Counted before forced_act reads it, so a counter that starts at 0 gives n = 1 on the first
    // choice.
    boss.act_count += 1;
    boss.sheet = 0;
    boss.pose = 0;
    boss.roll = boss_pick_attack();
    const int r = boss.roll;
    if (boss.phase2 == 0 && boss.hp < boss.hp_max * 0.5) boss.phase2 = 1;
    boss_summon_check();
    // Clamped for the table index only; the checks further down read the unclamped boss.form.
    const int f = boss.form < 1 ? 1 : boss.form > 4 ? 4 : boss.form;
    // Later assignments win: being stuck beats being off the field, both replace the roll, the
    // form end overrides all three, and the last stand comes on top.
    if (boss.stuck > 200) {
        boss.act = -3;
    } else if (off_field()) {
        boss.act = -1;
    } else {
        // Rolls 1 to 10 give band 0, 11 gives 1 and 100 gives 9; values outside are pulled to the
        // nearest end.
        const int band = r < 1 ? 0 : r > 100 ? 9 : (r - 1) / 10;
        boss.act = bands[f - 1][band];
        if (const int forced = forced_act(f, boss.act_count)) boss.act = forced;
    }
    if (below_form_end()) boss.act = 200;
    if (boss.form == 4 && gl.stage == 20 && gl.ending == 0) {
        if (boss.hp < 2) {
            battle.special = 1;
            boss.act = 201;
        }
        // Starts the last stand early, without setting battle.special, once the boss is below half
        // and the player below a quarter.
        if (boss.hp < boss.hp_max * 0.5 && player.hp < player.hp_max * 0.25) boss.act = 201;
    }
    boss.cnt = 1;
}

void kcyan_drive(int route) {
    // Two separate tests, so an entry step that sets state to 2 lets the acts begin in the same
    // frame.
    if (boss.state == 1) kcyan_enter();
    if (boss.state == 2) {
        boss_update();
        kcyan_upkeep();
        if (boss.act < 0) {
            kcyan_act_negative(boss.act);
        } else {
            act_switch(route);
        }
        barrage_move();
        // Cuts off an act that has not ended by itself. The largest end value in the tables is
        // 700, below CUT; a longer cast would need CUT raised.
        if (boss.cnt == CUT) {
            boss.act = 0;
            current_barrage().end = 1;
        }
    }
    kcyan_frame();
    boss.cnt += 1;
}

void bossact_kcyan_air() { kcyan_drive(AIR); }
void bossact_kcyan_bir() { kcyan_drive(BIR); }
void bossact_kcyan_rir() { kcyan_drive(RIR); }
