#pragma once

// What a meeting's brief reads ahead: the meeting's notes, and the last mail
// with the meeting's people.

#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Starts reading the notes of `meeting` under `key` ("meeting:" and its id)
// unless they are fresh or already being read, and returns at once
// (meetings/MeetingNotesRead.h).
void readMeetingNotes(AppModel& model, const QString& key, const Meeting& meeting);

// Looks up the last mail with the meeting's outside attendees and the Drive
// files shared with them, one person after the other, so that the brief has
// them at hand (meetings/BriefLookups.h). Nothing for samples.
QCoro::Task<> lastEmail(AppModel& model, Meeting meeting);

} // namespace brx::meetings
