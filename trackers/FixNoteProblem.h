#pragma once

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Why the note back to the customers who reported a fix is not ready to send;
// none when ready or when the item is no such note
// (trackers/FixNoteProblem.cpp).
std::optional<QString> fixNoteProblem(const AppModel& model, const Loop& item,
                                      const std::optional<QString>& accountID);

} // namespace brx::trackers
