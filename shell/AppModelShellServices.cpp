#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "ui/Notifier.h"
#include "shell/WidgetFeed.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcWidget, "brenvix.widget")
} // namespace

std::shared_ptr<Notifier> AppModel::firstNotifier() { return std::make_shared<Notifier>(); }

void AppModel::publishWidgetSnapshot(const std::vector<const Loop*>& needsYou) {
    // Without a data folder there is no file for the widget to read.
    if (!env().folder) return;
    const WidgetSnapshot snapshot = shell::buildWidgetSnapshot(*this, needsYou);
    const std::optional<WidgetSnapshot>& last = list().lastWidgetSnapshot;
    if (last && WidgetSnapshot::sameContent(snapshot, *last) &&
        core().exactNow - last->checkedAt < WidgetSnapshot::kRenewAfterSeconds)
        return;
    QString error;
    if (!WidgetSnapshot::write(snapshot, WidgetSnapshot::filePath(*env().folder), &error)) {
        // The next change tries again.
        qCDebug(lcWidget) << "widget.json not written:" << error;
        return;
    }
    // The widget watches the file: a new file is its reload.
    list().lastWidgetSnapshot = snapshot;
}

void AppModel::removeDeliveredNotifications(const QString& id) {
    if (list().notifier) list().notifier->removeDelivered(id);
}

} // namespace brx
