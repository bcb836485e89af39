#pragma once

// Perceptual colour mixing: two sRGB colours blended in OKLab, so a mix
// halfway between two colours looks halfway to the eye (a plain sRGB mix
// runs dark and muddy in the middle). Alpha mixes linearly.

#include "ui/Paper.h"

namespace brx {

struct OkLab {
    double L = 0;
    double a = 0;
    double b = 0;
};

OkLab toOkLab(const Paper::RGBA& c);
// Back to sRGB, each channel clipped to 0...1; alpha as given.
Paper::RGBA fromOkLab(const OkLab& c, double alpha = 1);

// `from` moved toward `to` by `t` (0 gives from, 1 gives to).
Paper::RGBA mixOkLab(const Paper::RGBA& from, const Paper::RGBA& to, double t);

} // namespace brx
