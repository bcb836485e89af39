#pragma once

// The meeting-notes pass of the sync cycle: for the meetings of the last
// days on the connected Google accounts' calendars, the questions to the
// meeting-notes service and what their answers settle.

#include "model/records/Meeting.h"
#include "triage/Candidates.h"
#include "triage/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The pass, while the meeting-notes service is connected, the user agreed
// to share data and demo mode is off, never two at once: the meetings that
// ended in the last 74 hours on each account's calendar (a failed read is
// passed over; a meeting on two calendars is taken once, by its check key),
// each asked what it settled when that is worth asking, the answer handed on
// while the service is still connected. A failed question is a problem of
// the meeting-notes source (while connected) and ends the pass, as do 120
// seconds gone (the meetings left wait for the next pass). Every pass
// ends by forgetting the checks and findings of meetings 98 hours old or
// older and asking for a save.
QCoro::Task<void> scanMeetingNotes(AppModel& model);
// The same with the calendar read given.
QCoro::Task<void> scanMeetingNotes(AppModel& model, EndedMeetingsRead readEnded);

// Forgets the promise and settled checks dated 98 hours before now or
// earlier and the findings of meetings that ended then.
void pruneMeetingChecks(AppModel& model);

} // namespace brx::triage
