// Kcyan's two acts that end a section: the form shift of forms 1 to 3 and the
// scripted last stand of stage 20's fourth form.
#include "boss/second/kcyan/kcyan.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Two closing acts. The form shift refills the gauge and moves the section on, and the last stand
// plays a script timed by t: orbs and spokes, beams that widen, the player's knock-down, then the
// next section. The random base angle drawn at t == 0 stays in the barrage's work area, so the
// spokes turn steadily.
constexpr double TURN_STEP = 0.06283185307179576;   // 2 pi / 100
constexpr int HARMLESS_BURST = 999;                 // turns into a burst at its frame 6
constexpr int KNOCK_DOWN_POSE = 7;

// A firework spoke d = 40 out along a, flying along +a or -a.
void spoke(double a, bool forward, double spd) {
    kcyan_shot(4, 40, a, forward ? a : -a, spd, 0, 0, HARMLESS_BURST, 3, 16, 1, true);
}

void wide_beams() {
    for (Blade& b : blade) {
        if (b.active <= 0 || b.follow != 0 || (b.anchor != 0 && b.anchor != 1)) continue;
        // Called first, so the sizes set below override any it sets.
        kcyan_beam_follow(b);
        if (b.cnt < 120) {
            b.half_width = 0;
            b.length = 0;
        } else {
            se_request[12] = 1;
            b.half_width = 180;
        }
    }
}

}  // namespace

int kcyan_form_shift() {
    boss.gauge = boss.gauge_max;
    boss.sheet = 2;
    // The act calls this on frame after frame; the counter test limits the step to one frame of
    // the barrage.
    if (current_barrage().cnt == 1) gl.section += 1;
    return 1;
}

void kcyan_last_stand(int next_act, int end_frame) {
    (void)next_act;
    (void)end_frame;
    Barrage& g = current_barrage();
    const int t = kcyan_t();
    if (t == 0) {
        const double aim = kcyan_aim();
        g.ang = aim;
        g.work[0].d = kcyan_random_angle();
        boss.ang = aim;
        kcyan_orb(120, boss.ang + HALF_PI, 560);
        kcyan_orb(120, boss.ang + HALF_PI + PI, 560);
    }
    const double f = t * TURN_STEP + g.work[0].d;
    if (t % 2 == 0 && 31 <= t && t <= 89) {
        for (int j = 0; j < 4; ++j) spoke(f + j * THIRD_PI, j % 2 == 0, 3);
    }
    if (90 < t && t < 500) {
        for (int j = 0; j < 4; ++j) spoke(f + j * THIRD_PI, j % 2 == 0, 5);
        // Overlaps the first loop: j = 3 and j = 6, the same direction as j = 0, get a second
        // spoke flying the other way at speed 7.
        for (int j = 3; j <= 6; ++j) spoke(f + j * THIRD_PI, j % 2 == 1, 7);
    }
    if (t < 560) kcyan_aim_orb_pair(120);
    if (t == 10) kcyan_orb_lasers(2, 0);
    wide_beams();
    if (boss.cnt == 460) kcyan_clear_beams();
    // The lasers start at t = 10 and wide_beams waits for a count of 120, which together make 130.
    if (t == 130) {
        player.state = 0;
        player.anim = KNOCK_DOWN_POSE;
        player.knock_flag = 1;
        player.knock_cnt = 0;
    } else if (t == 460) {
        gl.section += 1;
    } else if (55 < t && t < 100) {
        // Runs on 44 frames and so adds 132 in total.
        flash.strength = static_cast<uint16_t>(flash.strength + 3);
    }
}
