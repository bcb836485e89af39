#pragma once

// Showing an item from a notice (windows/StandIns.cpp).

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// Brings the window home to today, closes the overlays and opens the item.
void showItemFromSimpleLook(AppModel& model, const QString& id);

} // namespace brx::windows
