#pragma once

// The free time a reply may offer, and drafting a reply again with it.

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

// A time the user is free that a reply to the card can offer; none when
// there is none.
std::optional<Timestamp> openSlots(const AppModel& model, const Loop& loop);

// Rewrites the draft of the card `id` with times the user is free now.
QCoro::Task<> redraftWithOpenTimes(QPointer<AppModel> model, QString id);

} // namespace brx::day
