#pragma once

#include "model/PromiseRef.h"
#include "model/records/JoinedReport.h"

#include <QString>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// (computePill, declared with the derived lists, gives the pill for a
// needs-you list at `exactNow`.)

// ---- Changes of one card made by the customer-fix work, each through
// changeLoop (trackers/FixChanges.cpp).
// The reporters of the card's promise replaced by what `derive` makes of them
// (no reporters given, and taken back, as an empty list); nothing without a
// promise.
void setFixReporters(AppModel& model, const QString& id,
                     const std::function<FixReporterList(const FixReporterList&)>& derive);
// The note back to the reporters as the card's draft, when the card has no
// draft and is a fix card whose change is not merged yet.
void putFixNoteDraft(AppModel& model, const QString& id, const QString& text);
// The join `join` taken back out of its fix card: the reporter it added goes
// and the reporter whose words it replaced gets them back; an empty list of
// reporters becomes none. The report card itself is the caller's.
void unjoinReport(AppModel& model, const JoinedReport& join);

} // namespace brx::trackers
