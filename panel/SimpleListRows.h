#pragma once

// The simple list's own rows besides the items: the fold of what can wait,
// the free stretch ahead and the meeting about to start; with the two model
// operations that open and close the fold.

#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// ---- The fold row.
// "3 can wait", and what the row says it does: "Hide the 3 that can wait"
// while open, "Show the 3 that can wait" while closed.
QString foldTitle(qint64 count);
QString foldLabel(qint64 count, bool open);
// Flips the fold. Closing it over a folded focus moves the focus, then the
// shown item, to the list's first item; opening never moves anything.
void toggleCanWait(AppModel& model);
// Opens the fold when the focused item is one of the folded ones.
void revealCanWaitFocus(AppModel& model);
// The same with the folded items already read.
void revealCanWaitFocus(AppModel& model, const std::vector<Loop>& canWait);

// ---- The free stretch row.
// "Free until <end>" once the stretch has begun, else "Free <start> to <end>".
QString freeStretchTitle(const AppModel& model, Timestamp start, Timestamp end);

// ---- The meeting row.
// Of the meeting's open items: the first reminder, else the first that is not
// a follow-up, else the first; none without items.
std::optional<Loop> bringUpItem(const AppModel& model, const Meeting& meeting);
struct MeetingItemLine {
    QString id;
    QString text; // "Bring up with Ana: the budget"
    QString tone; // "sea" for a reminder or a follow-up, else "coral"
};
std::optional<MeetingItemLine> meetingItemLine(const AppModel& model, const Meeting& meeting);

} // namespace brx::list
