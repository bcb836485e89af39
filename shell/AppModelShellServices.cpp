#include "shell/ShellServices.h"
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

std::shared_ptr<Notifier> shell::firstNotifier(AppModel&) { return std::make_shared<Notifier>(); }

void shell::publishWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou) {
    // Without a data folder there is no file for the widget to read.
    if (!model.env().folder) return;
    const WidgetSnapshot snapshot = shell::buildWidgetSnapshot(model, needsYou);
    const std::optional<WidgetSnapshot>& last = model.list().lastWidgetSnapshot;
    if (last && WidgetSnapshot::sameContent(snapshot, *last) &&
        model.core().exactNow - last->checkedAt < WidgetSnapshot::kRenewAfterSeconds)
        return;
    QString error;
    if (!WidgetSnapshot::write(snapshot, WidgetSnapshot::filePath(*model.env().folder), &error)) {
        // The next change tries again.
        qCDebug(lcWidget) << "widget.json not written:" << error;
        return;
    }
    // The widget watches the file: a new file is its reload.
    model.list().lastWidgetSnapshot = snapshot;
}

void shell::removeDeliveredNotifications(AppModel& model, const QString& id) {
    if (model.list().notifier) model.list().notifier->removeDelivered(id);
}

} // namespace brx
