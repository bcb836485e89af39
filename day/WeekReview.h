#pragma once

// The look back on the week, offered at the end of its last work day: the
// replies sent and to whom, the promises kept and for whom, what the user
// heard back on, the invitations answered, what the system closed on its own
// and what of that came back, how fast the user usually replied, who has
// waited longest, and one entry per work day for the week strip. Computed
// afresh on every read; nothing is stored.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The user's calendar with the locale's weeks: the weekday a week begins on
// (1 = Sunday to 7 = Saturday), as ICU gives it for the locale (US English
// weeks begin on Sunday, British ones on Monday).
struct WeekCalendar {
    Calendar calendar;
    int firstWeekday = 1;

    // The current calendar with the weeks of the default locale.
    static WeekCalendar current();
    static int firstWeekdayOf(const QLocale& locale);

    // The week holding `t`: from the start of its first day to the start of
    // the day after its last; none when the day cannot be formed.
    std::optional<DateInterval> weekOf(Timestamp t) const;
};

// Whether `date` is the last work day of its week: a work day after which no
// work day follows before the week ends. False when the week cannot be
// formed.
bool isLastWorkDayOfWeek(Timestamp date, const std::set<int>& workDays, const WeekCalendar& calendar);

struct WeekReview {
    // One work day of the week for the strip.
    struct VeskDay {
        Timestamp day;      // the start of the day
        qint64 wentOut = 0; // the week's interactions closed that day, answered by either side
        bool brenvix = false; // the day ended all clear
        friend bool operator==(const VeskDay&, const VeskDay&) = default;
    };
    struct Waiting {
        QString name;
        Timestamp since;
        friend bool operator==(const Waiting&, const Waiting&) = default;
    };

    qint64 replies = 0;
    qint64 promisesKept = 0;
    qint64 heardBack = 0;
    std::optional<double> typicalReply; // seconds, the upper median
    std::optional<Waiting> longestWaiting;
    TextList repliedTo;
    TextList keptFor;
    qint64 invitations = 0;
    std::vector<VeskDay> vesk;
    qint64 caught = 0;
    qint64 broughtBack = 0;

    friend bool operator==(const WeekReview&, const WeekReview&) = default;

    // The review of the week holding `now`, from its first moment to `now`
    // (both included); the week is the 7 days before `now` when it cannot be
    // formed. `active` are the open items of the list, `broughtBackDates`
    // when each item was brought back (by id).
    static WeekReview compute(const std::vector<Interaction>& interactions, const std::vector<Activity>& activity,
                              const std::vector<Loop>& active, const std::vector<qint64>& allClearDays,
                              const std::set<int>& workDays, const QHash<QString, Timestamp>& broughtBackDates,
                              Timestamp now, const WeekCalendar& calendar);
    // The display names of the people of `interactions`, one per person key:
    // the most interactions first, then the latest closing, then the key.
    static TextList peopleNames(const std::vector<Interaction>& interactions);

    // "3 caught for you this week · 1 brought back"; none when nothing was
    // caught.
    std::optional<QString> caughtLine() const;
    // How soon the user usually replied and who has waited longest, as up to
    // two sentences; none with neither.
    std::optional<QString> habitsLine(Timestamp now) const;
    // The plain text the user copies: "What I closed this week:" and a
    // "• " line per count above zero.
    QString copyText() const;
};

// When each item was brought back after it closed, by id (the later date
// when two items share an id). Main thread.
QHash<QString, Timestamp> broughtBackDates(const AppModel& model);

// The week's review at the end of its last work day once the work day is
// over (the override for today, else the wind-down time), when it counts a
// reply, a promise kept, a heard-back, an invitation or a caught item; none
// otherwise. Main thread.
std::optional<WeekReview> weekReview(AppModel& model);

} // namespace brx::day
