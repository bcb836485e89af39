#pragma once

#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// The open cards preparing the meeting (or person) `id`, oldest received
// first (model/records/PrepItems.cpp).
std::vector<Loop> prepItems(const AppModel& model, const QString& id);

} // namespace brx::sending
