// make_data: colours of the placeholder pictures.
#include "tools/make_data/make_data.h"

#include <cmath>

namespace make_data {

// Colour arithmetic on doubles: hue in degrees with saturation and value becomes Rgb, and a colour
// can be scaled or reduced to one brightness.
Rgb hsv(double h, double s, double v)
{
    // fmod keeps the sign, so -30 stays -30 and needs the added turn to become 330.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    Rgb r{0, 0, 0};
    if (h < 60) r = {c, x, 0};
    else if (h < 120) r = {x, c, 0};
    else if (h < 180) r = {0, c, x};
    else if (h < 240) r = {0, x, c};
    else if (h < 300) r = {x, 0, c};
    else r = {c, 0, x};
    return {r.r + m, r.g + m, r.b + m};
}

Rgb scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

}  // namespace make_data
