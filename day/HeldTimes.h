#pragma once

// The app's own list of time held on the calendar: what each account holds,
// joined into the one list the views observe, kept right as holds and plan
// entries are written and taken off between calendar reads.

#include "model/MailRefs.h"
#include "model/records/HeldTime.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The model's held times become every account's held times joined, only the
// first entry of each id kept, earliest start first. An unchanged list
// notifies no one.
void rebuildHeldTimes(AppModel& model);

// A new entry the system wrote on the calendar of `account`: its time joins
// that account's cached busy times (when they were read; the fetch time
// stays) and the entry joins the account's held times. The joined list is
// not rebuilt: call `rebuildHeldTimes` once the writes are done.
void noteNewHeldTime(AppModel& model, const QString& account, HeldTime held);

// A hold leaves the app's lists: its exact time leaves the account's cached
// busy times and every held time with its event id leaves the account's
// list, then the joined list is rebuilt. The calendar is not touched.
void dropHeldTime(AppModel& model, const HoldRef& hold);

// Writes the saved state at once (nothing without a data folder), so that a
// record of a calendar write that may be made is on disk before the write
// leaves.
void saveBeforeCalendarWrite(AppModel& model);

} // namespace brx::day
