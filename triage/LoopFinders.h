#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Finders and closers (triage/LoopFinders.cpp).
QCoro::Task<void> findGoneQuiet(AppModel& model);
QCoro::Task<void> checkCandidates(AppModel& model);
void letGoQuietWaits(AppModel& model);

} // namespace brx::triage
