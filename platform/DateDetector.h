#pragma once

// Dates named in free text ("next Friday", "March 3rd", "3/4", "2024-03-03",
// "in 3 days"), read in English words and in the locale's numeric day and
// month order, against a reference moment in a time zone. `detectDates`
// reads dates only; `detectDateTimes` also reads times of day and spans.

#include "foundation/Timestamp.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {

struct DetectedDate {
    qsizetype start = 0;  // UTF-16 position of the first unit
    qsizetype length = 0; // in UTF-16 units
    Timestamp date;       // the start of the named day in the zone, or the named time of it
    double duration = 0;  // seconds the phrase spans ("3 to 4pm"); 0 when it names no span
    friend bool operator==(const DetectedDate&, const DetectedDate&) = default;
};

// The dates in the text in text order, none overlapping another. What the
// text reads as a date relative to today counts from the day of `now` in
// `zone`; a day and month without a year are in the year of `now`. Words
// read: today, tonight, tomorrow; weekday names, alone or after "this" (the
// next such day, today counting) or "next" (a week after that); "in N days",
// "in N weeks", "next week", "next month"; month names in full or short with
// a day, ordinals and an optional year ("March 3rd, 2027", "3rd of March").
// Numbers read: "2024-03-03", and day and month with "/" (or the locale's
// own separator when a year follows) in the order of the locale's short date
// format, with an optional year of 2 or 4 digits. A day that does not exist
// (31/04) is no date.
std::vector<DetectedDate> detectDates(QStringView text, Timestamp now, const QTimeZone& zone,
                                      const QLocale& locale);

// The same, with times of day read too, each joined with a date beside it
// into one phrase ("tomorrow at 3pm", "3pm on friday"); a time without a date
// is on the day of `now`. Times read: "3pm", "3 pm", "3:30 pm", "15:00",
// "noon", "at 3" (03:00: a bare hour is taken as written), each with an "at"
// before it kept in the phrase; spans "3 to 4pm", "3-4pm", "10:00-11:30" and
// "3pm to 4:30pm", the start taking the end's am or pm when it has none and
// that keeps it before the end. A span's phrase carries its length.
std::vector<DetectedDate> detectDateTimes(QStringView text, Timestamp now, const QTimeZone& zone,
                                          const QLocale& locale);

// The date of the first detected date, words without a digit ("next
// month", "in a week") as well; none when nothing in the text reads as a
// date.
std::optional<Timestamp> firstDetectedDate(QStringView text, Timestamp now, const QTimeZone& zone,
                                           const QLocale& locale);

} // namespace brx
