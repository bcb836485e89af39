#pragma once

// The reading of a recorded call by the AI: its summary when it has none,
// then the commitments made in it, from which the user's promise cards, the
// owed cards and the meeting's recap card are raised; and the catch-up pass
// that reads the calls a reading missed.
//
// The commitments answer is kept on the record before any card is raised
// from it: a reading cut short (a quit, a failed save) reads the kept answer
// again on the next pass instead of asking anew, so the cards it numbers
// stay the same.

#include "ai/Drafter.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecord.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
namespace meetings {
class MeetingFiles;
} // namespace meetings
} // namespace brx

namespace brx::capture {

// What a reading works with: the meetings folder, and the drafter (asked
// afresh for each reading).
struct CallReading {
    std::shared_ptr<meetings::MeetingFiles> files;
    std::function<std::optional<Drafter>()> drafter;
};
// The app's meetings folder and the model's drafter.
CallReading appCallReading(const AppModel& model);

// The calendar meeting of a recorded call: id "notes-" + the record's id,
// its title and times, its people with their answers.
Meeting meetingOfRecord(const MeetingRecord& record);

// Reads one written-up record. Stops early, the record left unread, while AI
// requests are paused, without a drafter or a Google account address,
// without turns, or when a request fails (the failure noted). Never fails.
QCoro::Task<> readCallPromises(AppModel& model, MeetingRecord record, CallReading reading);

// The catch-up pass: at most once per 900 s, while meeting notes are on, the
// recorder idle and AI not paused, reads every unread record that ended
// within the last 74 hours, one after another.
QCoro::Task<> readPendingNotes(AppModel& model, CallReading reading, bool recorderIdle);

} // namespace brx::capture
