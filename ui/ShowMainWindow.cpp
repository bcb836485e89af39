#include "ui/ShowMainWindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <utility>

namespace brx {

namespace {

std::function<void()>& mainWindowShower() {
    static std::function<void()> shower;
    return shower;
}

std::function<void(const QString&)>& keptOpenWindow() {
    static std::function<void(const QString&)> open;
    return open;
}

bool minimised(const QWindow* window) { return window->windowStates().testFlag(Qt::WindowMinimized); }

} // namespace

QWindow* findMainWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName().startsWith(QLatin1String("main")) && (window->isVisible() || minimised(window)))
            return window;
    return nullptr;
}

void showMainWindow() {
    // A copy, so that a shower that installs another one runs to its end.
    if (const std::function<void()> shower = mainWindowShower()) {
        shower();
        return;
    }
    if (QWindow* window = findMainWindow()) {
        if (minimised(window))
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
    openKeptWindow(QStringLiteral("main"));
}

void openKeptWindow(const QString& id) {
    if (const std::function<void(const QString&)> open = keptOpenWindow())
        open(id);
}

void toggleMainWindow() {
    QWindow* window = findMainWindow();
    if (window && window->isActive() && QGuiApplication::applicationState() == Qt::ApplicationActive) {
        // Hiding the app: every window of it goes.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                w->hide();
        return;
    }
    showMainWindow();
}

void flyIntoMenuBarIcon(QWindow* window, const std::function<void()>& then) {
    (void)window;
    if (then)
        then();
}

void setKeptOpenWindow(std::function<void(const QString& id)> open) { keptOpenWindow() = std::move(open); }

void setMainWindowShower(std::function<void()> shower) { mainWindowShower() = std::move(shower); }

} // namespace brx
