#pragma once

// The palette's sky colours at a moment and place, blended over the hour
// around each change of sky phase, and the inks and waterline of a header
// set over the sky.

#include "ui/Paper.h"
#include "ui/SkyPhase.h"

#include <QTimeZone>
#include <array>
#include <vector>

namespace brx::Paper {

// A phase's gradient stops sampled at 13 evenly spaced points, top to bottom.
std::vector<RGBA> sampledStops(SkyPhase phase, bool dark);

// The three sky colours at `moment`: within half an hour of a change of
// phase, the two phases' colours blended by how far the hour has run.
std::vector<RGBA> skyColors(Timestamp moment, bool dark, double latitude, double longitude,
                            const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The same over the changes of phase already read (skyBoundaries of the
// moment), so that one sample reads the sun times once.
std::vector<RGBA> skyColors(Timestamp moment, bool dark, const std::vector<SkyPhaseBoundary>& boundaries);
// The same for the 13 samples of the phases' gradients.
std::vector<RGBA> skyGradient(Timestamp moment, bool dark, double latitude, double longitude,
                              const QTimeZone& calendar = QTimeZone::systemTimeZone());

// Text over a header's sky and sea: the strong and the soft ink.
struct HeaderInk {
    RGBA strong;
    RGBA soft;
    friend bool operator==(const HeaderInk&, const HeaderInk&) = default;
};
HeaderInk seaGradient(bool dark, bool increaseContrast, SkyPhase phase);
// The faint line between a header's sky and sea.
RGBA waterline(bool dark, bool increaseContrast, SkyPhase phase);

} // namespace brx::Paper
