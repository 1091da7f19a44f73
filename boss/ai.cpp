// Ai: three act tables, the forms of the story fight with their scripted
// ends, route 2's finale of lasers, and the sprite rule.
#include "boss/ai.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/ai_patterns.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/sheet_frames.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// FORM_END and FINALE are act numbers and must match the rows 200 and 201 of story_acts.
constexpr int FORM_END = 200;
constexpr int FINALE = 201;
// Serves as a tag: ai_final_burst finds its own bullets again by this pierce value, so other
// bullets in the same barrage mustn't carry it.
constexpr int FINALE_PIERCE = 3;
constexpr int STAGE_CLOCK_LIMIT = 9000;

void knock_player_down() {
    player.state = 0;
    player.anim = 7;
    player.input_lock = 1;
    player.action = 0;
}

}  // namespace

// Refills the gauge and holds the player's cycle on each call. The section moves on at the single
// count 200, so it advances once and not per frame.
void ai_form_change() {
    const int c = pattern_c();
    aim_boss();
    boss.gauge = boss.gauge_max;
    player.stop_cycle = 1;
    if (c == 200) gl.section += 1;
}

// A timeline over c: bullets placed at 0, lasers from them at 150, the player knocked down at 200,
// the section advanced at 250. Between these the bullets swing around the boss and the free lasers
// are steered.
void ai_final_burst() {
    const int c = pattern_c();
    const double aim = aim_boss();
    player.stop_cycle = 1;
    if (c == 0) {
        // Eight directions of 45 degrees with four bullets each, 32 in all. These positions hold
        // only until the loop below, which places the tagged bullets anew in the same call.
        for (int i = 0; i < 8; ++i) {
            const double h = i * QUARTER_PI;
            for (int n = 0; n < 4; ++n) {
                barrage_add_scaled(4, boss.x + 100 * std::cos(h), boss.y + 100 * std::sin(h), h, 0, 3, 0, 0, 0,
                                   FINALE_PIERCE, 16, 1);
            }
        }
    }
    Barrage& g = current_barrage();
    for (int i = 0; i < BARRAGE_BULLETS; ++i) {
        Bullet& b = g.bullet[i];
        if (b.pierce != FINALE_PIERCE) continue;
        // The slot index picks one of four points a quarter turn apart. The sine swings them half
        // a turn out by c = 100 and back to the start at c = 200.
        const double l = PI * std::sin(c * PI / 200) + i * HALF_PI;
        b.x = boss.x + 100 * std::cos(l);
        b.y = boss.y + 100 * std::sin(l);
        b.ang = l;
    }
    if (c == 150) {
        for (Bullet& b : g.bullet) {
            if (b.pierce != FINALE_PIERCE) continue;
            // ai_laser can return null, and then this bullet simply has no laser.
            if (Blade* l = ai_laser(b, true, 0, 0)) l->angle = aim;
        }
    }
    // Within 100 of the boss the lasers keep their last angle, since at close range a small step
    // of the player would swing the aim widely.
    const bool far = dist_player_boss() > 100;
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 0) continue;
        if (b.anchor == 0 || b.anchor == 1) {
            // The source pointers tie the laser to a moving point. Each axis is tested alone
            // because either may be unset.
            if (b.src.x != nullptr) b.x = *b.src.x;
            if (b.src.y != nullptr) b.y = *b.src.y;
            if (far) b.angle = aim;
            // Tested for equality, so the widening, the shake and the two sounds happen on one
            // frame of the laser's life.
            if (b.cnt == 50) {
                se_request[32] = 1;
                se_request[29] = 1;
                b.half_width = 50;
                shake_screen(70, 7);
                b.length = 0.8;
            }
        }
        se_request[12] = 1;
    }
    if (c == 200) knock_player_down();
    if (c == 250) gl.section += 1;
    // 54 frames at 3 each add 162 to the flash, around the moment the lasers appear.
    if (c >= 101 && c <= 154) flash.strength += 3;
}

void ai_frame() { boss_sheet_frame({true, 1, &ai_idle_variant}); }

namespace {

// ---- Steps of the act tables ----------------------------------------------------

template <int Next>
void to_center() {
    // The follow-up act is a template argument because a table row holds a plain function pointer
    // and has no room for a parameter.
    boss_to_center(Next);
    boss_pose_move_n(2, 8);
}
template <int Next>
void to_side() {
    boss_to_side(Next);
    boss_pose_move_n(2, 8);
}
void wander_to_26() {
    boss_wander_n(1, 26);
    boss_pose_move(60, 112);
}
void approach_to_66() {
    boss_approach_oblique(66, 100);
    boss_pose_move(2, 92);
}
// Read when the step runs, so one story table serves both routes and the route need not be known
// when the table is built.
bool route1() { return gl.route == 1; }
void story_86() { route1() ? ai_lance_volley() : ai_fan_lasers(); }
void story_91() { route1() ? to_side<96>() : to_center<96>(); }
void story_96() { route1() ? ai_circling_lances() : ai_circling_lances_far(); }
void story_106() { route1() ? ai_orbit_lasers() : ai_orbit_lasers_turn(); }

// Move acts lead to the attack five numbers higher, as 1 to 6 or 71 to 76. Row 6 reads: cast pose
// with windup 2 and end 300, barrage opened at boss.cnt 16, pattern from 17 on.
#define AI_COMMON_ACTS                                                                                           \
    {1, 0, 0, 0, to_center<6>}, {6, 2, 300, 16, ai_cross_spin}, {31, 0, 0, 0, to_center<36>},                    \
        {36, 102, 420, 116, ai_double_ring}, {41, 0, 0, 0, to_side<46>}, {51, 0, 0, 0, to_center<56>},           \
        {71, 0, 0, 0, to_side<76>}, {76, 36, 320, 50, ai_arc_wall}, {81, 0, 0, 0, to_side<86>},                  \
        {101, 0, 0, 0, to_side<106>}, {26, 2, 300, 16, ai_orbit_ring}

#define AI_STORY_TRAINING_ACTS                                                                                   \
    {11, 0, 0, 0, to_center<16>}, {16, 2, 320, 16, ai_quarter_spray}, {21, 0, 0, 0, wander_to_26},               \
        {46, 36, 350, 50, ai_sway_ring}, {56, 36, 350, 50, ai_spiral_mines}, {61, 0, 0, 0, approach_to_66},      \
        {66, 36, 320, 50, ai_petal_shot}

#define AI_TRAINING_ACTS                                                                                         \
    {86, 36, 350, 50, ai_jitter_rings}, {91, 0, 0, 0, to_center<96>}, {106, 36, 350, 50, ai_return_rings},     \
        {111, 0, 0, 0, to_side<116>}, {116, 36, 320, 50, ai_orbit_lasers_turn}

const BossActRow story_acts[] = {
    AI_COMMON_ACTS,
    AI_STORY_TRAINING_ACTS,
    {86, 36, 350, 50, story_86},
    {91, 0, 0, 0, story_91},
    {96, 36, 350, 50, story_96},
    {106, 36, 350, 50, story_106},
    {200, 0, 0, 50, ai_form_change},
    {201, 0, 0, 0, to_side<202>},
    {202, 36, 350, 50, ai_final_burst},
};
const BossActRow training_acts[] = {
    AI_COMMON_ACTS,
    AI_STORY_TRAINING_ACTS,
    AI_TRAINING_ACTS,
    {96, 36, 350, 50, ai_circling_lances_far},
};
// Has no rows 11, 16, 61 or 66, so its chooser mustn't return them; choose_training puts 41 in the
// place of 11 for this mode.
const BossActRow hard_acts[] = {
    AI_COMMON_ACTS,
    AI_TRAINING_ACTS,
    {21, 0, 0, 0, to_center<26>},
    {46, 36, 350, 50, ai_sway_ring_spray},
    {56, 36, 420, 50, ai_spiral_mines},
    {96, 36, 350, 50, ai_circling_lances},
};
#undef AI_COMMON_ACTS
#undef AI_STORY_TRAINING_ACTS
#undef AI_TRAINING_ACTS

void choose_story() {
    const int r = boss_choice_start();
    const int rec = boss_stuck_or_off();
    const int n = boss.act_count;
    int act = rec;
    if (rec == 0) {
        act = ai_story_band(boss.form, r);
        if (boss.form == 1) {
            // The eleventh choice of form 1 is act 61, and the count starts over.
            if (n > 10) {
                act = 61;
                boss.act_count = 0;
            }
        } else if (n % 4 == 0) {
            // The count 4 gives 91, 8 gives 81, 12 gives 71 and 16 gives 101, then the cycle
            // repeats.
            act = 101 - ((n % 16) / 4) * 10;
        }
    }
    // Form 1 ends below 75% HP and form 2 below 50%. These tests come last so that they override
    // the roll, the cycle and the recovery acts.
    if ((boss.form == 1 && boss.hp < boss.hp_max * 0.25 * 3) || (boss.form == 2 && boss.hp < boss.hp_max * 0.5)) {
        act = FORM_END;
    }
    if ((boss.form == 1 || boss.form == 2) && gl.count > STAGE_CLOCK_LIMIT) act = FORM_END;
    // Only the third form on route 2 goes to the finale; act 201 moves to the side and leads to
    // the burst in 202.
    if (boss.form == 3 && gl.route == 2 && boss.hp < 10) act = FINALE;
    boss.act = act;
    boss.cnt = 1;
}

template <int Mode>
void choose_training() {
    const int r = boss_choice_start();
    static constexpr int bands[10] = {1, Mode == 2 ? 41 : 11, 21, 31, 41, 51, 71, 81, 91, 101};
    int act = boss_stuck_or_off();
    if (act == 0) act = bands[boss_roll_band(r)];
    // The forced cycle replaces any act but the way back onto the field.
    const int n = boss.act_count;
    // The count 4 gives 101, 8 gives 91, 12 gives 81 and 16 gives 111. Both training tables have
    // rows for all four.
    if (!boss_off_field() && n % 4 == 0) act = 111 - ((n % 16) / 4) * 10;
    boss.act = act;
    boss.cnt = 1;
}

}  // namespace

int ai_story_band(int form, int r) {
    static constexpr int bands[3][10] = {
        {1, 11, 21, 31, 41, 51, 61, 61, 71, 71},
        {1, 11, 21, 31, 41, 51, 61, 71, 81, 91},
        {1, 11, 21, 31, 41, 51, 71, 81, 91, 91},
    };
    // Any form other than 1 or 2 uses the third row. A roll of 75 falls in band 7 and gives 61, 71
    // or 81 for forms 1, 2 and 3.
    const int f = form == 1 ? 0 : form == 2 ? 1 : 2;
    return bands[f][boss_roll_band(r)];
}

void bossact_ai() { boss_drive({story_acts, std::size(story_acts), choose_story, ai_frame, nullptr}); }
void bossact_ai_t() { boss_drive({training_acts, std::size(training_acts), choose_training<1>, ai_frame, nullptr}); }
void bossact_ai_h() { boss_drive({hard_acts, std::size(hard_acts), choose_training<2>, ai_frame, nullptr}); }
