#pragma once

#include <cmath>

namespace brx {

// An absolute moment as seconds since 2001-01-01T00:00:00Z, kept exactly.
struct Timestamp {
    double seconds = 0;

    static constexpr double kUnixOffset = 978307200.0; // 1970 -> 2001

    static Timestamp fromUnixSeconds(double s) { return {s - kUnixOffset}; }
    double unixSeconds() const { return seconds + kUnixOffset; }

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

} // namespace brx
