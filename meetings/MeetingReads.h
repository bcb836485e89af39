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
// unless they are held or already being read, and returns at once.
void readMeetingNotes(AppModel& model, const QString& key, const Meeting& meeting);

// Looks up the last mail with the meeting's attendees, so that the brief has
// it at hand.
QCoro::Task<> lastEmail(AppModel& model, Meeting meeting);

} // namespace brx::meetings
