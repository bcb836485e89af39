#include "model/AppModel.h"

namespace brx {

// Still missing: the widget feed writes widget.json for the desktop widget
// (skipping unchanged content) once the shell's widget writer exists.
void AppModel::publishWidgetSnapshot(const std::vector<Loop>&) {}

// Still missing: the notifier removes the delivered notifications of a card
// once the shell's notifications exist.
void AppModel::removeDeliveredNotifications(const QString&) {}

} // namespace brx
