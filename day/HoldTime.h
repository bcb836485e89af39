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

// Looks for a free time for the card's hold, not before `after` (the end of
// the slot shown, when the user wants another time), and leaves the outcome
// in the model's hold preview.
QCoro::Task<> previewHold(QPointer<AppModel> model, QString id, std::optional<Timestamp> after);
// Writes the hold the preview offers.
QCoro::Task<> confirmHold(QPointer<AppModel> model);

} // namespace brx::day
