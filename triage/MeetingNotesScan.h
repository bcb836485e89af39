#pragma once

// The meeting-notes pass of the sync cycle: for the meetings of the last
// days on the connected Google accounts' calendars, the questions to the
// meeting-notes service and the cards their answers make.

#include "triage/PromiseCheckSchedule.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The meetings of the last 74 hours on each connected account's calendar,
// read afresh, each with the account's address: accounts one after another
// in their order as they stand at the start, those without an address or
// tokens passed over unread, a failed read passed over silently. Every
// meeting the calendar gives counts, a call with no one else invited too,
// the user's own addresses left out of its guests; a meeting given twice, in
// one calendar or in two, is taken once (mergeMeetings).
QCoro::Task<MeetingCandidates> recentMeetingsForPromiseChecks(AppModel& model);

// The promise checks of the candidates, in order, only with the user's
// consent to data sharing. A meeting due for a look (promiseCheckDue) whose
// own recap already made promise cards is recorded as found unasked; any
// other is asked what the user promised, then (consent still given) what is
// owed to the user. While the service stays connected, the answers go to the
// promise cards, the owed cards and their follow-through check (when the
// account reads Gmail here), the recap and, two hours or more after the end
// with no notes and nothing owed, the no-notes card; only once those are
// done, still connected, is the look recorded. Then comes the meeting's
// settled check when it is worth asking. The source is marked working (from
// the pass's start) once a question came back. A failed question is a problem
// of the meeting-notes source (while connected), leaves its meeting
// unrecorded and ends the pass, as does a pass that has run 120 seconds (the
// meetings left wait for the next one); a lost connection ends it at once
// with nothing more written. A pass that ends otherwise forgets the records
// of meetings that ended 98 hours ago or earlier and asks for a save.
QCoro::Task<void> checkMeetingPromises(AppModel& model, MeetingCandidates candidates);

// The promise step of the sync cycle: while the service is connected, the
// user agreed to share data, demo mode is off and no pass is running, and
// at most every 900 seconds (55 while a meeting just ended), the recent
// meetings' promise checks.
QCoro::Task<void> findPromisesInMeetings(AppModel& model);

// Forgets the promise checks, settled checks and findings of meetings that
// ended 98 hours before now or earlier.
void pruneMeetingChecks(AppModel& model);

} // namespace brx::triage
