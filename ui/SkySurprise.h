#pragma once

// The rare moments of the scenes: the surprise of a sky's showing (birds in
// the sky, or a fish, a dolphin or a whale visiting the still sea), the
// season's visitor on the beach, and the New Year's minutes. A surprise is
// drawn from one random number; none comes at night or within 30 seconds of
// the last one handed out, a whale at most once in 30 days ("whaleDay") and
// a dolphin once in 7 ("dolphinDay").

#include "ui/DayPhase.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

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
    bool noBirds = false;
};

// Uniform numbers in [0, 1): the system's source is a std::mt19937_64
// seeded from std::random_device; tests script their own.
using RandomSource = std::function<double()>;
RandomSource systemRandomSource();

class Surprise {
public:
    enum Value { birds, fish, dolphin, whale };
    constexpr Surprise(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The surprise for random number `x` in [0, 1): with still water a
    // whale below 0.02, a dolphin below 0.07, a fish below 0.195; then,
    // unless no birds, birds below 0.495. Records the time, and for a whale
    // or a dolphin today's day number under its key (nothing is kept
    // without defaults).
    static std::optional<Surprise> roll(const SurpriseDraw& draw, double x, SurpriseMemory& memory,
                                        UserDefaults* defaults, const Calendar& calendar = Calendar::current());
    // The same with a number drawn from `random` (always drawn, even when
    // the moment gives nothing).
    static std::optional<Surprise> roll(const SurpriseDraw& draw, UserDefaults* defaults, const RandomSource& random,
                                        SurpriseMemory& memory = SurpriseMemory::shared(),
                                        const Calendar& calendar = Calendar::current());
    // The same with the system's source.
    static std::optional<Surprise> roll(const SurpriseDraw& draw, UserDefaults* defaults);

private:
    Value value_;
};

class Season {
public:
    enum Value { halloween, winter };
    constexpr Season(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Halloween on 31 October, winter all December, else none.
    static std::optional<Season> of(Timestamp date, const Calendar& calendar = Calendar::current());

private:
    Value value_;
};

// From 23:50 to 23:59 on 31 December and from 00:00 to 00:29 on 1 January
// in the calendar's time zone.
bool isNewYearMoment(Timestamp date, const Calendar& calendar = Calendar::current());

} // namespace brx
