#pragma once

// Closing the day: what a close would do now, the offer that raises the
// "Done for today?" sheet once a work day after the wind-down time, and the
// close itself, which puts what is open off to the next morning, parks each
// wait on another person until its nudge is due with a bump draft ready, and
// keeps one Undo for all of it. Nothing is sent and no calendar is touched.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/AgentWork.h"
#include "model/records/DayClosed.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// What closing the day would do now. Equal when all fields are equal.
struct DayClosePlan {
    // A wait on another person that gets a drafted nudge: the card as it was
    // when the plan was made, and the morning it comes back with its nudge.
    struct Nudge {
        Loop loop;
        Timestamp at;
        friend bool operator==(const Nudge&, const Nudge&) = default;
    };

    // Items closed today.
    int closed = 0;
    // Cards that move to the next morning.
    std::vector<Loop> moves;
    std::vector<Nudge> nudges;
    // Coding agents still at work.
    std::vector<AgentWork> overnight;
    // When moved cards come back and the closed-day line ends.
    Timestamp morning;
    // The next work-day morning: the user's return, and when agents ask next.
    Timestamp asksAt;
    // What tomorrow starts with: a card's title, or a meeting and its time.
    std::optional<QString> tomorrow;

    // "Nothing closed today", or "Closed 3 today".
    QString headline() const;
    // What the close does, in one sentence ("Moves 3 to tomorrow and drafts
    // 1 nudge.").
    QString summary() const;

    friend bool operator==(const DayClosePlan&, const DayClosePlan&) = default;
};

// The user-defaults key of the last day the sheet was offered by itself.
inline constexpr char16_t kDoneForTodayOfferedDayKey[] = u"doneForTodayOfferedDay";

// The first morning time (the settings' morning hour and minute) of a work day
// strictly later than `after`, looking at 14 days from the day of `after`;
// none when none of them has one.
std::optional<Timestamp> nextWorkMorningAfter(const AppModel& model, Timestamp after);

// What closing would do now; no side effects.
DayClosePlan dayClosePlan(AppModel& model);

// Raises the sheet when a work day has wound down less than three hours ago,
// the day is not closed yet, the sheet has not been offered by itself today
// (across restarts) and there is something to move or nudge. Called when the
// sheet's host comes up and on every new minute.
void offerDoneForToday(AppModel& model);

// Closes the day under one undoable toast "Done for today" and records it in
// `dayClosed`.
void closeDay(AppModel& model);

// Puts the sheet away ("Not yet").
void putOffDoneForToday(AppModel& model);

} // namespace brx::day
