#pragma once

// Moving a hold of the user's Google calendar to a new time, and bringing the
// app model's copies of the calendar up to date after an event moved.

#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/MovedHold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Moves the calendar event `eventID` of the Google account `account` (the
// first connected account with that address) to `span`, guests not told;
// on success notes the move (noteEventMoved). True when the calendar took
// the move; false, with nothing changed, when no connected account has that
// address, the calendar refused or could not be reached, or its answer was
// lost and reading the event back did not show the move.
QCoro::Task<bool> moveHold(ModelPointer model, QString eventID, QString account, DateInterval span);

// The app model's copies show the event `eventID` of `account` at `to`: the
// account's first held time and first busy block with that id (and the
// account's kept busy intervals, when there are any), and the hold of every
// card naming that event. Parts whose entry is missing are left alone.
void noteEventMoved(AppModel& model, const QString& eventID, const QString& account, const DateInterval& to);

// The words for the start of a new time: the short time alone on now's day,
// else "tomorrow at" or the weekday's full name and "at" before it, such as
// "tomorrow at 3:00 PM".
QString moveTimeWords(const DateInterval& interval, Timestamp now, const Calendar& calendar);

// Reports moves that took place: a toast with Undo of them all and, with
// `notify`, a held-time notification under "moved:" and the first hold's id.
// Nothing when there are none or the first is no longer among the held times.
void tellHoldsMoved(AppModel& model, const std::vector<MovedHold>& moves, bool notify);

} // namespace brx::day
