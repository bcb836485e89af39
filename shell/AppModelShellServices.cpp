#include "model/AppModel.h"
#include "model/ListState.h"

namespace brx {

// Still missing: the widget feed writes widget.json for the desktop widget
// (skipping unchanged content) once the shell's widget writer exists.
void AppModel::publishWidgetSnapshot(const std::vector<Loop>&) {}

void AppModel::removeDeliveredNotifications(const QString& id) {
    if (list().notifier) list().notifier->removeDelivered(id);
}

} // namespace brx
