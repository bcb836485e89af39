#pragma once

// Reminders tied to a person: kept as hidden list items until the next
// meeting with that person is near or until that person writes, then shown.

#include "triage/Reminder.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// Adds the reminder as a waiting item ("added:" and a new id, hidden while
// it waits) and gives its id. Unless `quietly`, tells the user when it comes
// up ("Comes up when Ann next writes") with an undo. A reminder whose
// meeting is near comes up at once.
QString addReminder(AppModel& model, const Reminder& reminder, bool quietly);

// The meeting check of the one-second tick: a waiting meeting reminder comes
// up once the next meeting with its person starts within fifteen minutes
// (or has begun).
void bringUpMeetingReminders(AppModel& model);

// `writer` wrote at `date` by `via` ("email", "Slack"): the cards set aside
// until they write and the reminders waiting for them to write come up, and
// the user is told.
void personWrote(AppModel& model, const Person& writer, const QString& via, Timestamp date);

// The meeting with the person that ends after `date` and starts first (the
// earlier listed on a tie), matched by address, or by a name of two words or
// more.
std::optional<Meeting> nextMeeting(const AppModel& model, const Person& person, Timestamp date);

// "Comes up before Ann, tomorrow at 3:00 PM": the one guest's first name or
// else the meeting's title, and when it starts.
QString comesUpBeforeText(const AppModel& model, const Meeting& meeting);

} // namespace brx::capture
