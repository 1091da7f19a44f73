// The shared sprite rule of the standard boss sheets (6 x 4 cells by facing).
#include "boss/sheet_frames.h"

#include "action/geometry.h"
#include "boss/boss_act.h"
#include "boss/records.h"
#include "platform/platform.h"

namespace {

constexpr int BLOCK = 6;   // frames per facing block

// The quarter turn added before normalizing puts the left half at pi to 2 pi: ang = pi gives q =
// 1.5 pi, left; ang = 0 gives half pi, right.
bool on_left(bool closed) {
    const double q = rad_normalize(boss.ang + HALF_PI);
    return PI <= q && (closed ? q <= TWO_PI : q < TWO_PI);
}

int idle_base(int k, int32_t variant) {
    if (k <= 1 || (k >= 16 && k <= 17)) return variant == 6 ? 5 : 0;
    if (k <= 5 || (k >= 12 && k <= 15)) return 1;
    if (k <= 11) return 2;
    if (k <= 21 || k >= 28) return 3;
    return 4;
}

}  // namespace

void boss_sheet_frame(const SheetRule& rule) {
    const int right = on_left(rule.left_closed) ? 0 : 3;
    if (boss.active == 0 && boss.state == 3) {
        boss.pose = 5;
        boss.frame = (boss.cnt < 6 ? 0 : boss.cnt < 12 ? 1 : 2) + right;
        return;
    }
    if (boss.act == -2) {
        boss.pose = 5;
        // The flinch counts q = 2 pi as left only with left_closed set and flinch_open clear, so
        // its half can differ from the defeat test's.
        boss.frame = rule.flinch_frame + (on_left(rule.left_closed && !rule.flinch_open) ? 0 : 3);
        return;
    }
    if (boss.pose == 1 || boss.pose == 3 || boss.pose == 5) return;
    const int block = boss_facing() * BLOCK;
    if (boss.spd != 0) {
        boss.pose = 1;
        boss.frame = (boss.cnt % 8) / 4 + 2 + block;
        return;
    }
    boss.pose = 0;
    if (rule.idle == nullptr) {
        boss.frame = block + (boss.cnt % 36) / 6;
        return;
    }
    const int k = boss.cnt % 32;
    // Standing draws a number only at k = 0, and the pointer keeps it for the remaining frames;
    // posed and walking frames return earlier and draw nothing.
    if (k == 0) *rule.idle = random_int(6);
    boss.frame = idle_base(k, *rule.idle) + block;
}
