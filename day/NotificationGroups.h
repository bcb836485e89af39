#pragma once

// Grouped notifications (day/AppModelNotificationGroups.cpp).

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The first card of a grouped notification that is still open.
std::optional<QString> firstOpenCardOfGroup(const AppModel& model, const QString& groupId);

} // namespace brx::day
