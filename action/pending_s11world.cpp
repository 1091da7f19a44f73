/*
 * Tests two circles for overlap, sweeping the first along its last step when that step is longer
 * than both radii together, beside fixed-answer stubs for tension and graze.
 */
#include "action/pending_s11world.h"

#include "platform/constants.h"

#include <cmath>

// PENDING: hits
int hit_circle(double x1, double y1, double x2, double y2, double r1, double r2, double speed, double heading) {
    const double r = r1 + r2;
    const double m = std::fabs(speed);
    if (m > r) {
        double px = x1 + speed * std::cos(heading + PI);
        double py = y1 + speed * std::sin(heading + PI);
        // A zero radius sum makes n infinite and skips the sweep. Speed 25 with r 10 samples 0, 10
        // and 20 from the step's start.
        const double n = m / r;
        if (std::isfinite(n) && n > 0) {
            for (int i = 0; i < n; ++i) {
                if ((px - x2) * (px - x2) + (py - y2) * (py - y2) < r * r) return 1;
                px += r * std::cos(heading);
                py += r * std::sin(heading);
            }
        }
    }
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) < r * r ? 1 : 0;
}
int tension_up(int) { return 1; }   // PENDING: hits
void graze_gain() {}                // PENDING: hits
