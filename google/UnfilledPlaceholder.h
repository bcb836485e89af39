#pragma once

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// The first placeholder left in the text the item would send, with its
// brackets; none when there is none (google/UnfilledPlaceholder.cpp).
std::optional<QString> unfilledPlaceholder(const AppModel& model, const Loop& item);

} // namespace brx::google
