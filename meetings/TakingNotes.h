#pragma once

// Taking notes as the app model runs it: the notices that tell the user how
// a start or a write-up went (each a system notification of the kind
// "fromMeetings", under an id of its own, so that a later one of the same id
// replaces it), and the recorder's callbacks that hand every written-up
// record on to the reading of its commitments.

#include "meetings/MeetingRecorder.h"
#include "model/records/MeetingRecord.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

struct NotesNotice {
    QString id;
    QString title;
    QString body;
    friend bool operator==(const NotesNotice&, const NotesNotice&) = default;
};

// The notice of a refused start (all share the id "notes-setup").
NotesNotice startProblemNotice(MeetingRecorder::StartProblem problem);
// The notice a written-up record asks for: "Nothing to write up" without
// turns, "Only your side was heard" without the call's; none otherwise.
std::optional<NotesNotice> finishedNotice(const MeetingRecord& record);
// The notice of a write-up that failed (the sound kept) or of a recording
// given up (the sound deleted).
NotesNotice failedNotice(const QString& title, bool gaveUp);

// Posts the notice through the model's notifier: passively while the user
// is in a meeting, with its sound otherwise; nothing when the user muted
// these notices. The notifier escapes the body for servers that read
// markup.
void postNotesNotice(AppModel& model, const NotesNotice& notice);

// Installs the recorder's callbacks for `model` (held weakly), replacing
// those set before: each record is told (recordingFinished), each failure
// posted.
void listenToRecorder(AppModel& model, MeetingRecorder& recorder);
// A written-up record: its notice, then (unless nobody was heard) the
// reading of its summary and commitments; while the saved files wait for
// their key, that reading waits for them without holding the recorder.
QCoro::Task<> recordingFinished(AppModel& model, MeetingRecord record);

// The summary and the commitments of a recorded call, read by the AI and
// raised as cards (capture/CallCommitments.h, handed in at composition).
QCoro::Task<> readPromises(AppModel& model, MeetingRecord record);

} // namespace brx::meetings
