#include "shell/ShellServices.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "ui/Notifier.h"
#include "shell/WidgetFeed.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcWidget, "brenvix.widget")

// Whether the widget's file waits for the start to be over.
bool g_widgetFileHeld = false;
} // namespace

std::shared_ptr<Notifier> shell::firstNotifier(AppModel&) { return std::make_shared<Notifier>(); }

void shell::publishWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou) {
    // Without a data folder there is no file for the widget to read.
    if (!model.env().folder || g_widgetFileHeld) return;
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

void shell::holdWidgetFileWhileStarting() { g_widgetFileHeld = true; }

void shell::writeWidgetFileOnceShown(AppModel& model, QWindow* window) {
    auto* gate = new QObject(&model);
    const auto write = [gate, &model] {
        if (!g_widgetFileHeld) return;
        g_widgetFileHeld = false;
        model.refreshPill();
        gate->deleteLater();
    };
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        QObject::connect(quick, &QQuickWindow::frameSwapped, gate, write, Qt::QueuedConnection);
    QTimer::singleShot(std::chrono::seconds(3), gate, write);
}

void shell::removeDeliveredNotifications(AppModel& model, const QString& id) {
    if (model.list().notifier) model.list().notifier->removeDelivered(id);
}

} // namespace brx
