#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Finders and closers (triage/LoopFinders.cpp).
QCoro::Task<void> findGoneQuiet(AppModel& model);
QCoro::Task<void> checkCandidates(AppModel& model);
void letGoQuietWaits(AppModel& model);
// Runs the invitation-clash check for the item `id`: what on the calendar
// the invitation's time clashes with goes into the model's clashes.
QCoro::Task<void> checkInviteClash(AppModel& model, QString id);

} // namespace brx::triage
