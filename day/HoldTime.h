#pragma once

// Holding time on the calendar for a card.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card may be given a calendar hold: an open card of the user's
// own work (not a demo card, not held yet) while a Google account with an
// address is connected.
bool canHold(const AppModel& model, const Loop& loop);

// Whether the card and the panel offer "Hold time" for the card.
bool canHoldTime(const AppModel& model, const Loop& loop);

// Holds time on the calendar for the card `id`, at `at` or, without it, at a
// free time it finds; the notice says "Added to your calendar: " and when.
QCoro::Task<> holdTime(QPointer<AppModel> model, QString id, std::optional<Timestamp> at);

} // namespace brx::day
