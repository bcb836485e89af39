#pragma once

// Bringing an item to the front of the simple look from elsewhere (a
// notice, a link, a cited item, a key of the floating panel).

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// Brings the window home to today, closes the overlays and focuses the item,
// switching the list to where it is; the item then shows open.
void showItemFromSimpleLook(AppModel& model, const QString& id);

} // namespace brx::windows
