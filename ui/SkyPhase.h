#pragma once

// The sky's phase of the day (morning, afternoon, dusk, night) from the sun
// times at a place, when it changes, and each phase's sky colours: three for
// a small sky and gradient stops for a tall one. Around each change the
// colours blend over an hour (Paper's sky colours, ui/PaperSky.h).

#include "foundation/Timestamp.h"
#include "ui/Paper.h"

#include <QTimeZone>
#include <array>
#include <vector>

namespace brx {

enum class SkyPhase { morning, afternoon, dusk, night };
inline constexpr std::array<SkyPhase, 4> kSkyPhases{SkyPhase::morning, SkyPhase::afternoon, SkyPhase::dusk,
                                                    SkyPhase::night};

struct SkyPhaseBoundary {
    Timestamp at;
    SkyPhase from;
    SkyPhase to;
    friend bool operator==(const SkyPhaseBoundary&, const SkyPhaseBoundary&) = default;
};

struct SkyStop {
    Paper::RGBA color;
    double location = 0; // 0 top, 1 bottom
};

// The changes of phase of the calendar day of `date`: morning at dawn,
// afternoon at 12:00 only when that lies strictly between dawn and the start
// of dusk, dusk, night; the first comes from night.
std::vector<SkyPhaseBoundary> skyDayBoundaries(Timestamp date, double latitude, double longitude,
                                               const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The changes of yesterday and of the day of `moment`, by time.
std::vector<SkyPhaseBoundary> skyBoundaries(Timestamp moment, double latitude, double longitude,
                                            const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The phase at `moment`: that of the last change at or before it; night
// when there is none.
SkyPhase skyPhaseAt(Timestamp moment, double latitude, double longitude,
                    const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The same over changes already read (skyBoundaries of the moment).
SkyPhase skyPhaseAt(Timestamp moment, const std::vector<SkyPhaseBoundary>& boundaries);

// A phase's three sky colours, first to last.
std::array<Paper::RGBA, 3> skyColors(SkyPhase phase, bool dark);
// A phase's gradient stops, top to bottom.
const std::vector<SkyStop>& skyStops(SkyPhase phase, bool dark);

} // namespace brx
