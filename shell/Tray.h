#pragma once

// The app's item in the system tray: the pill as its icon and tool tip, a
// menu (the pill's text, then Open, Settings… and Quit) and the drop-down
// panel that a click on the icon opens.
//
// Without a tray on the desktop the app runs on without its icon and says so
// in its log; a tray that appears later shows the icon.

#include "shell/DropDownPanel.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// What the tray menu's commands do.
struct TrayActions {
    std::function<void()> open;
    std::function<void()> settings;
    std::function<void()> quit;
};

class Tray : public QObject {
    Q_OBJECT
  public:
    // Shows the icon for the model's pill and keeps it current.
    // The drop-down's views come from `engine` (its own without one).
    Tray(AppModel& model, TrayActions actions, QQmlEngine* engine = nullptr, QObject* parent = nullptr);
    ~Tray() override;

    const QSystemTrayIcon& icon() const { return icon_; }
    // The icon that shows the pill on the desktop's tray, or none while no
    // tray shows it.
    const QSystemTrayIcon* menuBarButton() const;
    // Whether the icon cannot be seen: the desktop has no system tray (stock
    // GNOME shows none), or its watcher held its calls as the program started
    // (no icon is made then).
    static bool menuBarIconHidden();
    QMenu& menu() { return menu_; }
    DropDownPanel& panel() { return panel_; }

    // What a click on the icon does: opens the panel beside the icon, or
    // closes it when it is open.
    void togglePanel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showPill();

    AppModel& model_;
    TrayActions actions_;
    QMenu menu_;
    QAction* pillLine_;
    DropDownPanel panel_;
    QSystemTrayIcon icon_;
    // Since the panel last went away: a click on the icon takes the focus
    // from the panel before it arrives, and must not open it again at once.
    QElapsedTimer sincePanelLeft_;
};

} // namespace brx::shell
