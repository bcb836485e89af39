#pragma once

// The surprise of a sky's showing: birds in the sky, or a fish, a dolphin
// or a whale visiting the still sea; and the season's visitor on the beach.
// A surprise is drawn from one random number; none comes at night or
// within 30 seconds of the last one handed out, a whale at most once in 30
// days ("whaleDay") and a dolphin once in 7 ("dolphinDay").

#include "ui/DayPhase.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "ui/ShoreKit.h"

#include <functional>
#include <optional>

namespace brx {

class UserDefaults;

// When the last surprise was handed out (one for the run).
struct SurpriseMemory {
    std::optional<Timestamp> last;
    static SurpriseMemory& shared();
};

struct SurpriseDraw {
    Timestamp now;
    DayPhase phase = DayPhase::day;
    bool stillWater = false;
    bool seaOnly = false;
};

// The surprise for random number `x` in [0, 1): with still water a whale
// below 0.02, a dolphin below 0.07, a fish below 0.195; then, unless sea
// only, birds below 0.495. Records the time, and for a whale or a dolphin
// today's day number under its key (nothing is kept without defaults).
std::optional<Surprise> pickSurprise(const SurpriseDraw& draw, double x, SurpriseMemory& memory,
                                     UserDefaults* defaults, const Calendar& calendar = Calendar::current());
// Uniform numbers in [0, 1): the system's source is a std::mt19937_64
// seeded from std::random_device; tests script their own.
using RandomSource = std::function<double()>;
RandomSource systemRandomSource();
// The same with a number drawn from `random` (always drawn, even when the
// moment gives nothing).
std::optional<Surprise> pickSurprise(const SurpriseDraw& draw, UserDefaults* defaults, const RandomSource& random,
                                     SurpriseMemory& memory = SurpriseMemory::shared(),
                                     const Calendar& calendar = Calendar::current());
// The same with the system's source.
std::optional<Surprise> pickSurprise(const SurpriseDraw& draw, UserDefaults* defaults);

// Halloween on 31 October, winter all December, else none.
std::optional<Season> seasonAt(Timestamp date, const Calendar& calendar = Calendar::current());

} // namespace brx
