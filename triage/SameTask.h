#pragma once

// Whether a new card is the same task as one already open.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// The id of the open card that `card` is the same task as; none when the
// setting is off or none is.
QCoro::Task<std::optional<QString>> findSameTask(AppModel& model, Loop card);

} // namespace brx::people
