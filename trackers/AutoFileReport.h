#pragma once

// A customer report that has just come in files its own fix and hands it to
// the coding agent, when the fix tracker's settings start fixes on their own
// and the start decision lets this one start.

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// For the card `id` just taken into the list: when it is a customer report
// this computer acts for, no sample and no agent at work on it, whose fix
// card is new, can be filed and may start on its own, adds the fix card,
// files it on its own and closes the report with "Fixing in " and the
// agent's name when a run was recorded, else "Moved to its fix card". Any
// other card is left as it is.
QCoro::Task<> autoFileReport(AppModel& model, QString id);

} // namespace brx::trackers
