#pragma once

// The gear menu at the right end of the panel's footer bar: the app-wide
// commands of the panel. In order: "Settings…", "Keyboard Shortcuts",
// "Check for Updates…" (only with an updater, and disabled while it cannot
// check), a divider and "Quit Brenvix". The entries are built afresh each
// time the menu opens.
//   SettingsMenu { menu: <SettingsMenuModel> }   // panel/qml/SettingsMenu.qml

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace brx {

class AppModel;
class AppUpdater;

namespace list {

struct SettingsMenuEntry {
    enum class Kind { settings, shortcuts, checkForUpdates, divider, quit };
    Kind kind;
    QString title;
    QString help;
    bool enabled = true;
    friend bool operator==(const SettingsMenuEntry&, const SettingsMenuEntry&) = default;
};

// The entries for an updater that is there (`hasUpdater`) and can check
// now (`canCheck`).
std::vector<SettingsMenuEntry> settingsMenuEntries(bool hasUpdater, bool canCheck);

// Opens the keyboard shortcuts over the list; already open, they stay so
// and nothing changes.
void showShortcuts(AppModel& model);

// Asks the application to quit: its quit event, which the one ordered quit
// (shell/Quit.h) takes over.
void requestQuit();

} // namespace list

class SettingsMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's footer")
    // Maps with "title", "help", "enabled" and "divider".
    Q_PROPERTY(QVariantList entries READ entryMaps NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

  public:
    SettingsMenuModel(AppModel& model, AppUpdater& updater, QObject* parent = nullptr);

    std::vector<list::SettingsMenuEntry> entries() const;
    QVariantList entryMaps() const;
    QString symbol() const { return QStringLiteral("gearshape"); }
    QString help() const { return QStringLiteral("Settings and Quit"); }

    // What "Settings…" does (the settings window unless told otherwise).
    void setOpenSettings(std::function<void()> open) { openSettings_ = std::move(open); }

    // The menu is about to open: its entries are read afresh.
    Q_INVOKABLE void opening() { emit changed(); }
    // Runs the entry at `index` of `entries` (a disabled one does nothing).
    Q_INVOKABLE void choose(int index);

  signals:
    void changed();

  private:
    AppModel& model_;
    AppUpdater& updater_;
    std::function<void()> openSettings_;
    std::function<void()> quit_;
};

} // namespace brx
