#pragma once

// A plan read from one short line of text that asks for calendar time: a
// fixed-time entry ("team lunch tomorrow at 1pm") or working time the app
// places itself ("block 2 hours 3 times next week for writing"). Plans are
// never stored; one lives from parsing to placing.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <variant>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

struct CalendarPlan {
    // The part of the day a hold falls in; `any` is anywhere in the working day.
    enum class Part { any, morning, afternoon, evening };

    // A fixed time; `held` when the text began with a hold verb ("block",
    // "hold", ...): such an entry goes on the calendar as a hold.
    struct Event {
        DateInterval interval;
        bool held = false;
        friend bool operator==(const Event&, const Event&) = default;
    };

    // `times` stretches of `length` seconds, at most one a day, on `days`
    // (start-of-day moments, ascending, at least one), in `part` of the day.
    struct Hold {
        qint64 times = 1;
        double length = 3600;
        std::vector<Timestamp> days;
        Part part = Part::any;
        friend bool operator==(const Hold&, const Hold&) = default;
    };

    using Kind = std::variant<Event, Hold>;

    QString title; // never empty, first letter in capitals
    Kind kind;

    friend bool operator==(const CalendarPlan&, const CalendarPlan&) = default;

    // The plan the text asks for, or none when it is not a plan. Weekends are
    // those of the user's locale; days and times are those of the calendar's
    // zone. A pure function of its arguments.
    static std::optional<CalendarPlan> parse(QStringView text, Timestamp now,
                                             const Calendar& calendar = Calendar::current());

    // The words left after the parser's takes made into a title: filler words
    // trimmed from both ends, the first character upper-cased; none when
    // fewer than two letters are left.
    static std::optional<QString> cleanTitle(QStringView text);

    // "Today", "Tomorrow" or the date's full weekday name in the user's locale.
    static QString dayWord(Timestamp date, Timestamp now, const Calendar& calendar = Calendar::current());

    // The part named exactly "any", "morning", "afternoon" or "evening".
    static std::optional<Part> partNamed(QStringView name);
    static QString partName(Part part);
};

// The one-line description of a plan, as the command palette shows it
// ("Hold 1 h, 3 times next week (mornings)", "Add to your calendar ·
// Tomorrow, 1:00 PM – 2:00 PM").
QString planLine(const CalendarPlan& plan, Timestamp now, const Calendar& calendar = Calendar::current());
// The same at the model's current time.
QString planLine(const AppModel& model, const CalendarPlan& plan);

} // namespace brx::day
