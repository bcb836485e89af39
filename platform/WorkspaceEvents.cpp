/*
 * Builds one shared WorkspaceEvents on first use and wires its signals to their sources: a
 * FrontAppWatch for the front application and its title, QGuiApplication and its screens for
 * layout changes. Connections use the shared object as receiver or context, so they end with it.
 */
#include "platform/WorkspaceEvents.h"

#include "platform/FrontmostWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace brx {

namespace {

void watchScreen(WorkspaceEvents* events, QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, events, [events] { emit events->screensChanged(); });
}

} // namespace

WorkspaceEvents& WorkspaceEvents::desktop() {
    // Turns null when the application deletes the object, so a later call builds a new one instead
    // of returning a dangling reference.
    static QPointer<WorkspaceEvents> shared;
    if (shared) return *shared;
    // Owned by the application object, so it goes before the display does.
    shared = new WorkspaceEvents(QCoreApplication::instance());
    WorkspaceEvents* events = shared.data();

    auto* front = new FrontAppWatch(events);
    connect(front, &FrontAppWatch::frontAppChanged, events, &WorkspaceEvents::frontAppChanged);
    connect(front, &FrontAppWatch::frontTitleChanged, events, &WorkspaceEvents::frontTitleChanged);
    if (front->start()) {
        const QPointer<FrontAppWatch> watch(front);
        events->frontTitleReader = [watch]() -> std::optional<QString> {
            return watch ? watch->frontTitle() : std::nullopt;
        };
    } else {
        // With no reader set, frontTitle() gives none.
        delete front;
    }

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, events, [events](QScreen* screen) {
            watchScreen(events, screen);
            emit events->screensChanged();
        });
        connect(app, &QGuiApplication::screenRemoved, events, [events] { emit events->screensChanged(); });
        // screenAdded tells only of screens connected later, so those already present are hooked
        // up here.
        for (QScreen* screen : QGuiApplication::screens())
            watchScreen(events, screen);
    }
    return *events;
}

} // namespace brx
