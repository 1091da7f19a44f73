// Screen shake and emitters. Both draw from the game's generator, so the number
// and order of draws here are part of what a replay reproduces.
#include "action/emitters.h"

#include "action/effects.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "stage/records.h"

#include <cmath>

// Jitters the screen and feeds particles into the shared effect table. Starters copy a position
// into the first free emitter record; emitter_main then makes a kind-0 effect on every second
// frame until the record's count runs out and its kind returns to 0. A full emitter or effect
// table simply drops the request. The shake offsets set here are what the shake-aware draws add.
void shake_main() {
    if (shake.active != 1) return;
    const int a = shake.amplitude;
    // Two draws on every active call, also at amplitude 0 and on the ending call.
    const int r1 = random_int(10000);
    const int r2 = random_int(10000);
    // With amplitude 8, draws of 0, 2500 and 10000 give -8, -4 and 8.
    shake.dx = static_cast<int32_t>(std::trunc(r1 * (2.0 * a) / 10000 - a));
    shake.dy = static_cast<int32_t>(std::trunc(r2 * (2.0 * a) / 10000 - a));
    shake.count += 1;
    // The count is raised first, so duration 10 takes 11 calls, and the last one zeroes the
    // offsets so the picture is not left displaced.
    if (shake.count > shake.duration) {
        shake.active = 0;
        shake.dx = 0;
        shake.dy = 0;
    }
}

namespace {
int free_emitter() {
    for (int i = 0; i < EMITTER_COUNT; ++i) {
        if (emitter[i].kind == 0) return i;
    }
    return -1;
}

void start_emitter(int kind, int variant, double x, double y, int unit) {
    const int i = free_emitter();
    if (i < 0) return;
    Emitter& e = emitter[i];
    e.kind = kind;
    e.count = 0;
    e.variant = variant;
    e.x = x;
    e.y = y;
    e.unit = unit;
}
}  // namespace

void emitter_enemy(int i) { start_emitter(1, 0, enemy[i].x, enemy[i].y, 0); }

void emitter_boss() { start_emitter(2, 1, boss.x, boss.y, 0); }

void emitter_boss_random(double dy) {
    // Tested before the draws, so a full table uses up no random values.
    if (free_emitter() < 0) return;
    const int rx = random_int(10000);
    const int ry = random_int(10000);
    const double x = boss.x + rx * 100.0 / 10000 - 50;
    const double y = boss.y + ry * 100.0 / 10000 - 50 + dy;
    start_emitter(2, 1, x, y, 0);
}

void emitter_companion(int u) { start_emitter(3, 2, companion[u].x, companion[u].y, u); }

void emitter_main() {
    for (Emitter& e : emitter) {
        if (e.kind < 1 || e.kind > 3) continue;
        if (e.count % 2 == 0) {
            const int s = effect_find_slot();
            if (s >= 0) {
                Effect& p = effect[s];
                clear_effect(p);
                // Drawn only once a slot is held, which ties the random sequence to how full the
                // effect table is.
                const int r = random_int(10000);
                p.active = 1;
                p.kind = 0;
                p.sub = e.variant;
                p.graph = (e.variant >= 0 && e.variant < 3) ? particle_graph[e.variant] : -1;
                p.alpha = 255;
                p.blend = 1;
                p.scale = 0;
                p.speed = 0;
                p.angle = r * 2 * PI / 10000 - PI;
                // Kind 3 reads the companion's current position for each particle; the others stay
                // where they started.
                if (e.kind == 3) {
                    p.x = companion[e.unit].x;
                    p.y = companion[e.unit].y;
                } else {
                    p.x = e.x;
                    p.y = e.y;
                }
            }
        }
        const int last = e.kind == 2 ? 16 : 8;
        // Tested before the increment: kinds 1 and 3 emit at counts 0, 2, 4, 6 and 8 and end at 9,
        // while kind 2 emits nine times and ends at 17.
        if (e.count > last) e.kind = 0;
        e.count += 1;
    }
}
