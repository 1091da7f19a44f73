// Jey: marks laid round the player and in lines, flank shots from beside her,
// and the blasts of the story fights.
#include "boss/jey.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/sheet_frames.h"
#include "enemy/enemy_act.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/stage_setup.h"

#include <cmath>
#include <iterator>

namespace {

// Drives a boss through act tables run by boss_drive, with patterns that lay marks, fire shots
// from beside the boss and set off a blast. The choice function ranks a recovery act first, then
// an act forced by the act count, then the rolled one; in the story fights the scripted blast can
// replace them all. Mark patterns lay through mark(), which raises marks_laid, and then call
// marks_done(), which turns the flag into one sound for the frame. The blast runs on fixed slots:
// the marker in slot 0, the blast after it.
constexpr int MARK_SE = 1;
constexpr int MARKS_SE = 55;    // once per frame that laid marks
constexpr int FLANK_SE = 25;
constexpr int BLAST_SE = 26;
constexpr int EVENT_ACT = 200;

bool marks_laid = false;   // within one pattern call

// A blast mark of kind 21 + k.
void mark(int k, double x, double y, double ang, int behaviour, int life = 5) {
    const int j = barrage_add_se(21 + k, x, y, ang, 0, 0, 0, 0, behaviour, 2, life, 0.5, MARK_SE);
    // A negative index means nothing was placed, so there is no slot to touch and no sound to ask
    // for.
    if (j < 0) return;
    slot(j).turned = 1;
    marks_laid = true;
}

// Must come after the last mark() of the frame. The flag is cleared here, so a pattern that left
// the call out would pass its sound on to a later frame.
void marks_done() {
    if (marks_laid) se_request[MARKS_SE] = 1;
    marks_laid = false;
}

struct Point {
    double x, y;
};

// The start of a flank shot d px beside the boss, mirrored at random on
// either axis: draws the spread, then the y and the x sign.
Point flank(double d) {
    const double s = rand_spread(QUARTER_PI);
    // The callers fire along boss.ang, which is set here, so flank() has to run before they build
    // the shot.
    aim_boss();
    const int sy = rand_sign();
    const int sx = rand_sign();
    return {boss.x + std::cos(boss.ang + s) * d * sx, boss.y + std::sin(boss.ang + s) * d * sy};
}

void flank_spread_shot() {
    const Point p = flank(64);
    const double a = rand_spread(PI / 8);
    barrage_add(20, p.x, p.y, boss.ang + a, 0, 6, 10, 1, 1, 0, 5);
    se_request[FLANK_SE] = 1;
}

// Maps a draw of 0 to 10000 onto a full turn: 0 gives -PI, 5000 gives 0, 10000 gives PI.
double turn_of(int draw) { return draw * TWO_PI / 10000 - PI; }

// The scatter's mark: at 10 px from the player on the near frames, else at a
// random distance up to 200 on each axis.
void scatter_mark(int g, bool near) {
    const double a = aim_boss();
    const double o = turn_of(g);
    const int k = random_int(1);
    if (near) {
        mark(k, player.x + 10 * std::cos(o), player.y + 10 * std::sin(o), a, 3);
    } else {
        // The two axes get their own distance, so the marks fill a square round the player rather
        // than a ring.
        const int ry = random_int(200);
        const int rx = random_int(200);
        mark(k, player.x + rx * std::cos(o), player.y + ry * std::sin(o), a, 3);
    }
}

// The marker of the scripted blasts, in slot 0 of the fresh barrage.
void blast_marker(int behaviour, int pierce) {
    // Angle from the point (320, 240) to the player; the marker lies 50 px back along it. A player
    // at (420, 240) gives angle 0 and a marker at (370, 240). On the point itself atan2 gives 0
    // too, so the marker falls 50 px to the left.
    const double f = std::atan2(player.y - 240, player.x - 320);
    const int j = barrage_add_se(28, player.x - 50 * std::cos(f), player.y - 50 * std::sin(f), 0, 0, 0, 0, 0, behaviour,
                                 pierce, 5, 1, MARK_SE);
    if (j >= 0) slot(j).turned = 1;
    se_request[MARKS_SE] = 1;
}

// The marker in slot 0 counts its colour up and turns into the blast after 30 frames.
void marker_to_blast(int marker_behaviour, double power, int blast_behaviour, int pierce) {
    Bullet& m = slot(0);
    // Makes the call harmless on frames before the marker is laid and after it has been cleared,
    // so the patterns can call this on every frame.
    if (m.behaviour != marker_behaviour) return;
    m.col = m.cnt / 10;
    if (m.cnt != 30) return;
    // The blast is added while the marker still holds slot 0, so it goes into another slot;
    // jey_blast_event looks for it in slot 1. Clearing the marker first would break that, and
    // would also lose the position read here.
    const int j = barrage_add_se(29, m.x, m.y, 0, 0, 0, power, 0, blast_behaviour, pierce, 5, 1, MARK_SE);
    if (j >= 0) slot(j).turned = 1;
    se_request[BLAST_SE] = 1;
    clear_bullet(m);
    shake_screen(50, 5);
}

}  // namespace

bool jey_route_cleared() { return stage_route_cleared(9, gl.route); }

void jey_flank_shot() {
    const int c = pattern_c();
    if (c <= 199 && c % (gl.mode == 0 ? 20 : 15) == 0) {
        const Point p = flank(64);
        barrage_add(20, p.x, p.y, boss.ang, 0, 6, 10, 1, 1, 0, 5);
        se_request[FLANK_SE] = 1;
    }
    if (c == 350) end_pattern(true);
}

void jey_flank_spread() {
    const int c = pattern_c();
    if (c <= 199 && c % 7 == 0) flank_spread_shot();
    if (c == 400) end_pattern(true);
}

void jey_big_shot() {
    const int c = pattern_c();
    // Three large shots, at c = 0, 70 and 140, each starting 96 px from the boss towards the
    // player.
    if (c <= 199 && c % 70 == 0) {
        const double a = aim_boss();
        barrage_add_scaled(20, boss.x + 96 * std::cos(a), boss.y + 96 * std::sin(a), a, 0, 7, 5, 1, 1, 2, 350, 3);
        se_request[FLANK_SE] = 1;
    }
    if (gl.mode != 0 && c <= 199 && c % 10 == 0) {
        const Point p = flank(96);
        barrage_add_scaled(20, p.x, p.y, boss.ang, 0, 6, 10, 0, 1, 0, 5, 0.5);
        se_request[FLANK_SE] = 1;
    }
    if (c == 450) end_pattern(true);
}

void jey_mark_scatter() {
    const int c = pattern_c();
    // Drawn on each frame, even when no mark is laid, so the random sequence moves on regardless.
    const int g = random_int(10000);
    // The interval is 20, 15 or 10 frames by mode. All three divide 60, so each mode gets its near
    // mark at c = 0, 60, 120 and 180.
    if (c <= 199 && c % (20 - 5 * gl.mode) == 0) scatter_mark(g, c % 60 == 0);
    marks_done();
    if (c == 400) end_pattern(true);
}

void jey_mark_sweep() {
    const int c = pattern_c();
    if (c <= 299 && c % 50 <= 9) {
        aim_boss();
        // The heading turns 2 degrees a frame and drops back one radian with each new burst of 50
        // frames.
        const double h = c * PI / 90 - (c / 50);
        // Ten marks on ten frames run through the player from -200 to 160 px: at c = 53 the
        // distance is 3 * 40 - 200 = -80.
        const double r = (c % 50) * 40 - 200;
        int k = random_int(1);
        double a = rand_spread(PI);
        mark(k, player.x + r * std::cos(h), player.y + r * std::sin(h), a, 2);
        if (gl.mode == 2) {
            // Hard lays a second line at right angles; kind and angle are drawn anew, so the two
            // marks of a frame can differ.
            k = random_int(1);
            a = rand_spread(PI);
            mark(k, player.x - r * std::cos(h + HALF_PI), player.y - r * std::sin(h + HALF_PI), a, 2);
        }
    }
    marks_done();
    if (c == 400) end_pattern(true);
}

void jey_mark_burst() {
    const int c = pattern_c();
    if (c <= 299 && c % 60 == 0) {
        aim_boss();
        for (int n = 0; n <= 2 * gl.mode + 7; ++n) {
            // Gives 8, 10 or 12 marks by mode, in story from -160 to 120 px. At n = gl.mode + 4
            // the distance is 0, so each burst puts one mark right on the player.
            const double f = (n - gl.mode - 4) * 40;
            const int a = random_int(10000);
            const int b = random_int(10000);
            const int d = random_int(10000);
            const int k = random_int(1);
            // Cosine and sine use different draws, so a mark lies anywhere in a box of half-width
            // |f|, not on a circle.
            mark(k, player.x + f * std::cos(turn_of(d)), player.y + f * std::sin(turn_of(b)), turn_of(a), 2);
        }
    }
    marks_done();
    if (c == 400) end_pattern(true);
}

void jey_mark_cross() {
    const int c = pattern_c();
    const int g = random_int(10000);
    if (c <= 299 && c % (70 - 10 * gl.mode) == 0) {
        aim_boss();
        const double w = turn_of(g);
        // Six distances on four arms make 24 marks. A negative distance lands on the opposite arm,
        // so the places at 80 and 160 px are laid twice, those at 240 once, and r = 0 puts four on
        // the player.
        for (int r = -240; r <= 160; r += 80) {
            for (int i = 0; i < 4; ++i) {
                const int a = random_int(10000);
                const int k = random_int(1);
                const double t = w + i * HALF_PI;
                mark(k, player.x + r * std::cos(t), player.y + r * std::sin(t), turn_of(a), 2, 100);
            }
        }
    }
    marks_done();
    if (c == 400) end_pattern(true);
}

void jey_mark_line() {
    const int c = pattern_c();
    const bool hard = gl.mode == 2;
    const int f = c % (hard ? 60 : 70);
    // Hard aims on each frame, so its line bends after the player; the other modes aim at the
    // start of a line and keep it straight.
    if (hard || (c <= 299 && f == 0)) aim_boss();
    if (c <= 299 && f <= 9) {
        const int k = random_int(1);
        const double a = rand_spread(PI);
        // The line runs outwards from the boss in ten steps, from 50 px at f = 0 to 590 px at f =
        // 9.
        const double d = 60 * f + 50;
        mark(k, boss.x + d * std::cos(boss.ang), boss.y + d * std::sin(boss.ang), a, 3);
    }
    marks_done();
    if (c == 450) end_pattern(true);
}

void jey_mark_rain() {
    const int c = pattern_c();
    // One mark every 6, 5 or 4 frames by mode, strewn round the boss and not round the player.
    if (c <= 299 && c % (6 - gl.mode) == 0) {
        aim_boss();
        const int k = random_int(1);
        const double a = rand_spread(PI);
        const double dy = rand_spread(320);
        const double dx = rand_spread(320);
        mark(k, boss.x + dx, boss.y + dy, a, 3);
    }
    marks_done();
    if (c == 400) end_pattern(true);
}

void jey_mark_mix() {
    const int c = pattern_c();
    const int g = random_int(10000);
    if (c >= 0 && c < 200 && c % 20 == 0) scatter_mark(g, c % 100 == 0);
    marks_done();
    // Marks come every 20 frames and flank shots every 12, so both fall together at c = 0, 60, 120
    // and 180.
    if (c >= 0 && c < 200 && c % 12 == 0) flank_spread_shot();
    if (c == 400) end_pattern(true);
}

// A timeline on c: the marker at 30, the player slowed from 31 to 79, the flash building up from
// 56, and at 100 the step to the next gl.section with the player's input locked. It never calls
// end_pattern.
void jey_blast_event() {
    const int c = pattern_c();
    // The value is dropped, but the draw still advances the random sequence; without it later
    // draws would come out differently.
    const int unused = random_int(10000);
    (void)unused;
    aim_boss();
    if (c == 30) blast_marker(10, 3);
    if (c >= 31 && c <= 79) player.slow_request = 1;
    if (c == 100) {
        gl.section += 1;
        player.state = 0;
        player.anim = 7;
        player.input_lock = 1;
        player.action = 0;
    }
    marker_to_blast(10, 0, 11, 3);
    Bullet& b = slot(1);
    // The behaviour test tells the blast from anything else in slot 1. It grows by 0.03 a frame,
    // its colour climbs to 9 at count 119, and it is cleared after that.
    if (b.behaviour == 11) {
        if (b.cnt > 119) {
            clear_bullet(b);
        } else {
            b.col = b.cnt / 12;
            b.scale += 0.03;
        }
    }
    if (c >= 56 && c <= 99) flash.strength += 3;
}

void jey_blast() {
    const int c = pattern_c();
    const int unused = random_int(10000);
    (void)unused;
    aim_boss();
    if (c == 100) blast_marker(13, 2);
    if (c >= 101 && c <= 149) player.slow_request = 1;
    // Both are zeroed on each frame of the pattern, so invincibility gained just before the blast
    // does not last through it.
    player.invincible = 0;
    player.hurt = 0;
    if (c == 120 && player.chara == 0 && player.stop_cycle != 0) player.stop_cycle = 1199;
    // The power follows the player's full hp: hp_max 440 with atk_rate 1 gives 2. atk_rate must
    // not be 0.
    marker_to_blast(13, player.hp_max / 220 / boss.atk_rate, 12, 2);
    if (c >= 126 && c <= 169) flash.strength += 3;
    if (c == 400) end_pattern(true);
}

void jey_frame() { boss_sheet_frame({true, 0, &jey_idle_variant}); }

namespace {

// ---- Steps of the act tables ----------------------------------------------------

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
template <int Next>
void side_to() {
    boss_to_side(Next);
    boss_pose_move_n(2, 8);
}
void center_to_86() {
    boss_to_center(86);
    boss_pose_move_n(2, 8);
}
// Holds back the whole pattern, including its per-frame changes to the player, until boss.cnt has
// passed 100.
void late_blast() {
    if (boss.cnt > 100) jey_blast();
}

const BossActRow stage9_acts[] = {
    {1, 2, 250, 16, jey_mark_scatter},  {11, 2, 250, 16, jey_flank_shot},  {21, 2, 220, 16, jey_flank_spread},
    {31, 102, 300, 116, jey_big_shot},  {41, 36, 320, 50, jey_mark_sweep}, {51, 36, 300, 50, jey_mark_burst},
    {61, 36, 360, 50, jey_mark_line},   {200, 36, 250, 50, jey_blast_event},
};

// The acts of stage 10 and the training modes; each table takes its share.
#define JEY_MOVING_ACTS                                                                                        \
    {1, 0, 0, 0, approach_to_6}, {6, 2, 200, 16, jey_flank_shot}, {11, 2, 250, 16, jey_mark_scatter},          \
        {21, 0, 0, 0, side_to<26>}, {26, 2, 250, 16, jey_flank_spread}, {31, 0, 0, 0, side_to<36>},            \
        {36, 102, 300, 116, jey_big_shot}, {41, 36, 320, 50, jey_mark_sweep}, {51, 36, 300, 50, jey_mark_burst}, \
        {71, 36, 360, 50, jey_mark_line}, {81, 0, 0, 0, center_to_86}, {86, 36, 330, 50, jey_mark_rain}

// Row 200 has to stay in both story tables, because choose() can send variants 0 and 1 to
// EVENT_ACT.
const BossActRow stage10_acts[] = {
    JEY_MOVING_ACTS, {101, 36, 250, 50, late_blast}, {200, 36, 250, 50, jey_blast_event},
};
const BossActRow training_acts[] = {
    JEY_MOVING_ACTS, {61, 36, 300, 50, jey_mark_cross},
};
const BossActRow hard_acts[] = {
    JEY_MOVING_ACTS, {61, 36, 300, 50, jey_mark_cross}, {91, 0, 0, 0, side_to<96>}, {96, 102, 330, 116, jey_mark_mix},
};
#undef JEY_MOVING_ACTS

int forced_act(int variant, int act) {
    const int n = boss.act_count;
    switch (variant) {
    // The story variants wait for a number of acts, force one and restart the count, so the next
    // forced act needs the full wait again.
    case 0:
        if (n > 20) {
            boss.act_count = 0;
            return 61;
        }
        return act;
    case 1:
        if (n > 10) {
            boss.act_count = 0;
            return 101;
        }
        return act;
    // Every fourth act is forced, in a cycle of three: counts 4, 8 and 12 give 71, 61 and 81 here,
    // and 81, 71 and 91 in hard. The count is not reset; n % 12 does the cycling.
    case 2: return n % 4 == 0 ? 81 - ((n % 12) / 4) * 10 : act;
    default: return n % 4 == 0 ? 91 - ((n % 12) / 4) * 10 : act;
    }
}

template <int Variant>
void choose() {
    const int r = boss_choice_start();
    if (Variant >= 2 && boss.phase2 == 0 && boss.hp < boss.hp_max * 0.5) boss.phase2 = 1;
    const int rec = boss_stuck_or_off();
    // forced_act is called only without a recovery act, so a recovery does not use up a story act
    // that was due.
    int act = rec != 0 ? rec : forced_act(Variant, jey_band_act(Variant, r));
    // Below half hp stage 9 goes to the scripted blast at each choice, recovery or not, until the
    // route counts as cleared.
    if (Variant == 0 && !jey_route_cleared() && boss.hp < boss.hp_max * 0.5) act = EVENT_ACT;
    if (Variant == 1 && boss.form == 1) {
        // Two ways into the event in form 1: the boss below 2 hp, which also sets battle.special,
        // or the player under half hp after more than four acts, such as 40 of 100 hp at count 5.
        if (boss.hp < 2) {
            battle.special = 1;
            act = EVENT_ACT;
        }
        if (player.hp < player.hp_max * 0.5 && boss.act_count > 4) act = EVENT_ACT;
    }
    boss.act = act;
    boss.cnt = 1;
}

}  // namespace

int jey_band_act(int variant, int r) {
    // One row per variant, one column per roll band. An act listed twice is twice as wide: 21, 41
    // and 51 in the first row. Each number needs a row in that variant's act table.
    static constexpr int bands[4][10] = {
        {1, 11, 21, 21, 31, 41, 41, 51, 51, 61},
        {1, 11, 21, 31, 41, 51, 51, 71, 81, 81},
        {1, 11, 21, 31, 41, 51, 61, 71, 81, 81},
        {1, 11, 21, 31, 41, 51, 61, 71, 81, 91},
    };
    // An unknown variant falls back to the stage 9 row, which keeps the index inside the table.
    const int v = variant < 0 || variant > 3 ? 0 : variant;
    const int b = boss_roll_band(r);
    return bands[v][b];
}

void bossact_jey9() { boss_drive({stage9_acts, std::size(stage9_acts), choose<0>, jey_frame, nullptr}); }
void bossact_jey10() { boss_drive({stage10_acts, std::size(stage10_acts), choose<1>, jey_frame, nullptr}); }
void bossact_jey_t() { boss_drive({training_acts, std::size(training_acts), choose<2>, jey_frame, nullptr}); }
void bossact_jey_h() { boss_drive({hard_acts, std::size(hard_acts), choose<3>, jey_frame, nullptr}); }
