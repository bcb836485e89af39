/*
 * Runs a callback when the application's state turns to active; the signal also reports other
 * states, hence the test, and `context` as receiver ends the connection with it.
 */
#include "platform/ApplicationActive.h"

#include <QGuiApplication>

namespace brx {

void whenApplicationBecomesActive(QObject* context, std::function<void()> became) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !context) return;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, context,
                     [became = std::move(became)](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive && became) became();
                     });
}

} // namespace brx
