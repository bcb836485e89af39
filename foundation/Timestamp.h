#pragma once

#include <chrono>
#include <cmath>

namespace brx {

// An absolute moment as seconds since 2001-01-01T00:00:00Z, kept exactly.
struct Timestamp {
    double seconds = 0;

    static constexpr double kUnixOffset = 978307200.0; // 1970 -> 2001
    // Seconds in a day of 24 hours (a UTC day; local days can differ).
    static constexpr double kDaySeconds = 86400;

    static Timestamp fromUnixSeconds(double s) { return {s - kUnixOffset}; }
    // The system clock's time now, to the microsecond.
    static Timestamp now() {
        using namespace std::chrono;
        const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        return fromUnixSeconds(double(us) / 1e6);
    }
    double unixSeconds() const { return seconds + kUnixOffset; }

    // The start of the whole minute this moment falls in (the reference date
    // is itself a whole minute of Unix time).
    Timestamp flooredToMinute() const { return {std::floor(seconds / 60.0) * 60.0}; }

    Timestamp operator+(double s) const { return {seconds + s}; }
    Timestamp operator-(double s) const { return {seconds - s}; }
    double operator-(Timestamp o) const { return seconds - o.seconds; }
    friend bool operator==(Timestamp a, Timestamp b) { return a.seconds == b.seconds; }
    friend auto operator<=>(Timestamp a, Timestamp b) { return a.seconds <=> b.seconds; }
};

// A start and a length in seconds (never negative).
struct DateInterval {
    Timestamp start;
    double duration = 0;

    Timestamp end() const { return start + duration; }
    friend bool operator==(const DateInterval& a, const DateInterval& b) {
        return a.start == b.start && a.duration == b.duration;
    }
};

// The earliest moment the system stands for: a stamp that must never read
// as recent (an added item's arrival, what has no time of its own). Kept as
// a number; it is never shown as a date.
inline constexpr Timestamp kDistantPast{-63114076800.0};

} // namespace brx
