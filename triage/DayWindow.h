#pragma once

// The stretch of the day the left-out line and the day's summary talk
// about, and what the clear list says about it: the count of what needed
// the user in it, the "Checked …" line and whether the list shows as all
// clear. Reading them reads now (views redraw when the shown time moves).

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Once the day has wound down (by the user's word for today, else by the
// wind-down time), the start of today; before, yesterday at the wind-down
// time.
Timestamp dayWindowStart(const AppModel& model);
// "today" once the day has wound down, else "since last night".
QString dayWindowWords(const AppModel& model);
// The entries of the window that asked something of the user: any status,
// samples only in demo mode, none the user added, only kinds that ask for
// something (no follow-ups or waits), received from the window's start up
// to now.
qint64 neededYouCount(const AppModel& model);
// "3 needed you since last night", or "Nothing needed you today", with
// "Checked " + day + time + " · " in front when the sources were checked
// and no sync problem shows.
QString checkedText(const AppModel& model);
// Whether the list shows all clear: nothing needs the user, some source is
// connected (or demo mode is on), and the first inbox read is over.
bool isAllClear(AppModel& model);

} // namespace brx::triage
