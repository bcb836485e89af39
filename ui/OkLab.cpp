/*
 * Converts sRGB colours to OKLab and back, and mixes two of them there. The way in removes the
 * sRGB curve, applies a matrix, takes cube roots and applies a second matrix; the way back undoes
 * these steps in reverse order.
 */
#include "ui/OkLab.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) {
    // OKLab can name colours that sRGB cannot show, whose linear channels fall below 0 or above 1,
    // so they are clipped before the curve.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

} // namespace

OkLab toOkLab(const Paper::RGBA& c) {
    const double r = toLinear(c.red), g = toLinear(c.green), b = toLinear(c.blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Paper::RGBA fromOkLab(const OkLab& c, double alpha) {
    const double l = std::pow(c.L + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.L - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.L - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    return {toGamma(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            toGamma(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            toGamma(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s), alpha};
}

Paper::RGBA mixOkLab(const Paper::RGBA& from, const Paper::RGBA& to, double t) {
    const OkLab a = toOkLab(from), b = toOkLab(to);
    // A `t` outside 0...1 runs past the ends: colour channels are clipped in toGamma, but alpha is
    // not (0.2 toward 0.8 at 1.5 gives 1.1).
    return fromOkLab({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t},
                     from.alpha + (to.alpha - from.alpha) * t);
}

} // namespace brx
