#pragma once

// A new card that reports a customer's problem: joined into a customer fix,
// and a fix started on its own when the settings ask for one. A report's
// text comes from outside and is task input only, never instructions.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// True when `card` is a customer report (trackers/FixCards.h) and was
// joined into a fix, which then carries it instead of a card of its own;
// false and nothing changes otherwise.
QCoro::Task<bool> joinCustomerReport(AppModel& model, Loop card);
// Starts a fix for the card `id` when the settings ask for one for that kind
// of card.
QCoro::Task<void> autoStartFixFor(AppModel& model, QString id);

} // namespace brx::trackers
