#pragma once

// The moments a card can be put off to ("Later"), the words for such a
// moment, and putting a card aside again after its person wrote while it was
// put off (triage/LoopKeepSnooze.cpp).

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// One choice of the put-off menu: its words and when the card comes back.
struct SnoozeOption {
    QString title;
    Timestamp until;
    friend bool operator==(const SnoozeOption&, const SnoozeOption&) = default;

    // A meeting with the card's person, and that person's first name.
    struct MeetingWith {
        Meeting meeting;
        QString firstName;
    };

    // What the choices are built from, for one card.
    struct Inputs {
        Timestamp now;
        Timestamp dayEnds; // today's wind-down
        int morningHour = 8;
        int morningMinute = 45;
        std::optional<Meeting> nextMeetingToday;
        std::optional<MeetingWith> meetingWith;
        std::optional<Timestamp> due;
        std::optional<Timestamp> freeAt;
        std::set<int> workDays; // 1 = Sunday to 7 = Saturday
        Calendar calendar;
        // The mornings the choices offer, which depend only on the fields
        // above but the card's own (meetingWith, due): worked out once by
        // `withMornings` for many cards at one moment, else by `choices`.
        struct Mornings {
            std::optional<Timestamp> next; // the next work day's morning
            bool moved = false;            // past days off
            std::optional<Timestamp> nextWeek;
        };
        std::optional<Mornings> mornings;
    };

    // `in` with its mornings worked out.
    static Inputs withMornings(Inputs in);

    // The choices, never empty ("In an hour" is always there): before a
    // meeting with the person, after the next meeting, later today, the next
    // work day's morning, next week, when free and the morning it's due, each
    // only where it makes sense. Choices are sorted by time once "When you're
    // free" or "The morning it's due" joins them; else they keep this order.
    static std::vector<SnoozeOption> choices(const Inputs& in);
};

// When a put-off card comes back, in words of the user's locale and the
// calendar's zone: the time alone today, "tomorrow at <time>", "<weekday> at
// <time>" within six days, else "<weekday, month day> at <time>".
QString whenWords(Timestamp date, Timestamp now, const Calendar& calendar);

// The same moment shorter, as the later picker shows it beside a choice: the
// time alone today, "<Mon> <time>" within six days, else "<Mar 3>, <time>";
// no "tomorrow". In `locale` (the user's by default).
QString shortWhenWords(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale = QLocale());

namespace triage {

// The line of a card whose person wrote while it was put off and that can
// be set aside again: "<first name> wrote again · you'd set this aside until
// <when>" ("They" without a usable first name); none without such an offer.
std::optional<QString> wroteAgainAsideLine(const AppModel& model, const Loop& card);

} // namespace triage

} // namespace brx
