#pragma once

// The palette's rows made from one record each: what the user did (the
// activity log), the line the user may want to remember as owed, recorded
// meetings and put-off items; the meeting tests behind the join rows; and
// the order of recorded meetings.

#include "triage/OwedLines.h"
#include "capture/PaletteItem.h"
#include "model/records/MeetingRecord.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The history row of an activity entry: its sentence and its day.
PaletteItem activityRow(const Activity& activity, const AppModel& model);

// The row that puts an owed line on the list: "You owe Ann · due Friday,
// every week", or "For you" for a line owed to nobody.
PaletteItem owedRow(const Owed& owed);

// One row per recorded meeting, in the order given.
std::vector<PaletteItem> recordingRows(const std::vector<MeetingRecord>& records, const AppModel& model);

// One row per put-off item, in the order given: when each comes back.
std::vector<PaletteItem> laterRows(const std::vector<Loop>& loops, const AppModel& model);

// The meeting has a join link and starts after now, under 900 s from now.
bool joinsSoon(const Meeting& meeting, const AppModel& model);
// The meeting has a join link, has not ended and starts under 3600 s from
// now (one under way counts).
bool joinableNow(const Meeting& meeting, const AppModel& model);
// The row's command is exactly the join of that meeting.
bool offersJoin(const PaletteItem& row, const QString& meetingID);

// ---- Services of other areas these rows read, kept here until their areas
// have them.
// The main window pages' label of a moment and line of a recording
// (windows/pages/ProductHomes.h).
QString dayTimeLabel(Timestamp at, Timestamp now, const Calendar& calendar);
QString recordingLine(const MeetingRecord& record, Timestamp now, const Calendar& calendar);
// When a put-off item comes back: "when Ann next writes", "later", "at
// 3:00 PM" today, else the words of its snooze end.
QString backLabel(const Loop& loop, Timestamp now, const Calendar& calendar);

} // namespace brx::capture
