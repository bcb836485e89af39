#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "shell/ShellServices.h"
#include "shell/WidgetFeed.h"
#include "ui/Notifier.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcWidget, "brenvix.widget")

// Whether the widget's file waits for the start to be over.
bool g_widgetFileHeld = false;
} // namespace

std::shared_ptr<Notifier> shell::firstNotifier(AppModel&) { return std::make_shared<Notifier>(); }

void shell::publishWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou) {
    // Without a data folder there is no file for the widget to read.
    if (!envOf(model).folder || g_widgetFileHeld) return;
    const WidgetSnapshot snapshot = shell::buildWidgetSnapshot(model, needsYou);
    const std::optional<WidgetSnapshot>& last = listState(model).lastWidgetSnapshot;
    if (last && WidgetSnapshot::sameContent(snapshot, *last) &&
        coreState(model).exactNow - last->checkedAt < WidgetSnapshot::kRenewAfterSeconds)
        return;
    QString error;
    if (!WidgetSnapshot::write(snapshot, WidgetSnapshot::filePath(*envOf(model).folder), &error)) {
        // The next change tries again.
        qCDebug(lcWidget) << "widget.json not written:" << error;
        return;
    }
    // The widget watches the file: a new file is its reload.
    listState(model).lastWidgetSnapshot = snapshot;
}

void shell::holdWidgetFileWhileStarting() { g_widgetFileHeld = true; }

void shell::writeWidgetFileOnceShown(AppModel& model, QWindow* window) {
    auto* gate = new QObject(modelObject(model));
    const auto write = [gate, &model] {
        if (!g_widgetFileHeld) return;
        g_widgetFileHeld = false;
        refreshPill(model);
        gate->deleteLater();
    };
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        QObject::connect(quick, &QQuickWindow::frameSwapped, gate, write, Qt::QueuedConnection);
    QTimer::singleShot(std::chrono::seconds(3), gate, write);
}

void shell::removeDeliveredNotifications(AppModel& model, const QString& id) {
    if (listState(model).notifier) listState(model).notifier->removeDelivered(id);
}

} // namespace brx
