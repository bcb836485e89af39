#pragma once

// The windows of the app, made from their QML files by identifier: "main"
// (the main window), "settings" and "welcome". Each is made once, on first
// opening, and kept; opening it again brings it back. Which of them opens at
// launch follows the stored settings.

#include "ui/ShowMainWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace brx {

class AppModel;
class NeedsYouList;
class UserDefaults;
class WindowScene;
struct Preferences;

namespace shell {

// The windows opened at launch for the stored settings: the main window once
// the user has been through the first run, the welcome window before it.
std::vector<QString> windowsAtLaunch(const Preferences& stored);

// The QML modules the views of those windows import, which the launch loads
// before their views.
QStringList modulesAtLaunch(const Preferences& stored);

class WindowRegistry : public QObject {
    Q_OBJECT

  public:
    // Makes no window yet. While the registry lives, showing the main window
    // (ui/ShowMainWindow.h) opens it through the registry.
    WindowRegistry(QQmlEngine& engine, AppModel& model, QObject* parent = nullptr);
    ~WindowRegistry() override;

    // Starts loading the views of the windows windowsAtLaunch opens for the
    // settings in `defaults`, on the engine's loading thread, so that they
    // load while the model is made; openAtLaunch then finds them loaded.
    // The modules they import come first: their plugin libraries, then
    // `whileModulesLoad` (which may start a long load of its own on another
    // thread: these loads are over), then their types.
    static void loadLaunchViewsAhead(QQmlEngine& engine, const UserDefaults& defaults,
                                     const std::function<void()>& whileModulesLoad = {});
    // Opens the windows of windowsAtLaunch for the settings stored in
    // `defaults`, read afresh; the last of them, none when none could be
    // made. `beforeItems` runs once, as the first window's items are about
    // to be made (its state is made by then).
    QQuickWindow* openAtLaunch(const UserDefaults& defaults, std::function<void()> beforeItems = {});
    // Makes the window `id` when it has not been made, shows it and brings it
    // forward; nullptr (and logged) for an unknown identifier or a window
    // that could not be made.
    QQuickWindow* open(const QString& id);
    // The window made for `id`, open or not; nullptr before it is made.
    QQuickWindow* window(const QString& id) const;

  private:
    QQuickWindow* make(const QString& id);

    QQmlEngine& engine_;
    AppModel& model_;
    NeedsYouList* needsYou_;
    std::map<QString, WindowScene*> scenes_;
    std::map<QString, std::unique_ptr<QQuickWindow>> windows_;
    // What runs before the first window's items are made, during openAtLaunch.
    std::function<void()> beforeItems_;
};

} // namespace shell
} // namespace brx
