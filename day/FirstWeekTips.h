#pragma once

// The first week's tips (day/FirstWeekTips.cpp): one short tip a day, on days
// 2 to 7 after `Preferences::firstDay`, each shown only while the user has
// not yet used what it points at. Worked out afresh on every read; nothing
// records that a tip was shown.

#include "foundation/Codec.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// A tip: its sentence, the name of the symbol shown beside it ("star",
// "plus.circle", "hourglass", "iphone", "sunrise", "sparkles"), and the
// people shown with it (only for the day-2 tip that names people).
struct Tip {
    QString text;
    QString symbol;
    std::vector<Person> people;
    friend bool operator==(const Tip&, const Tip&) = default;
};

// Which day of the first week today is, 1 to 7; none outside the first week
// or when the first day is not set.
std::optional<int> firstWeekDay(const AppModel& model);
// Today's tip, or none (always none in demo mode and on the first day).
std::optional<Tip> firstWeekTip(const AppModel& model);
// The people the user deals with most this week, from the active cards and
// then the week's meetings: two or three of them, or none.
std::vector<Person> firstWeekPeople(const AppModel& model);
// "This week, Brenvix caught 4 things for you: 3 replies sent, 1 closed on
// its own." over the last 7 days' history; none when nothing was caught.
std::optional<QString> weekCaughtLine(const AppModel& model);

} // namespace brx::day
