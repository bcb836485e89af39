#pragma once

// The widget program: one small frameless window kept below the other
// windows and on every desktop, showing "Up next" from the widget.json the
// app writes. It reads the file again when the app replaces it and when the
// entry's reload time has come, draws the entry in its size (chosen from the
// window's right-click menu and kept, with the window's place, in a small
// settings file of its own), and opens the app's links. It never writes the
// data folder, and never brings back a settings file that was taken away
// (everything of Brenvix's deleted while it runs).

#include "foundation/Timestamp.h"
#include "widget/UpNextLines.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace brx::widget {

class SnapshotWatch;

// The size and place the window was left at.
struct WindowSettings {
    Family family = Family::medium;
    std::optional<QPoint> position;
};
// Read from `path`; the defaults when it is missing or unreadable.
WindowSettings readWindowSettings(const QString& path);
// Written whole; false when it could not be.
bool writeWindowSettings(const QString& path, const WindowSettings& settings);

// Where the program's files are, worked out without making any folder.
QString defaultDataFolder();     // $XDG_DATA_HOME/Brenvix
QString windowSettingsPath();    // $XDG_CONFIG_HOME/Brenvix/widget-window.json
QString autostartEntryPath();    // $XDG_CONFIG_HOME/autostart/brenvix-widget.desktop
QString menuEntryPath();         // $XDG_DATA_HOME/applications/brenvix-widget.desktop
// The desktop entry that starts `program`: in the application menu, or
// (hidden from the menu) at login.
QByteArray desktopEntry(const QString& program, bool atLogin);

struct WidgetOptions {
    QString dataFolder = {};                // where widget.json is
    QString settingsPath = {};              // empty: sizes and places are not kept
                                            // (nor once a file there has gone)
    std::optional<Family> family = {};      // given on the command line: wins over the settings
    bool preview = false;                   // the example, never the file
    std::function<Timestamp()> now = {};    // the wall clock
};

class WidgetProgram : public QObject {
    Q_OBJECT
public:
    WidgetProgram(QQmlEngine& engine, WidgetOptions options, QObject* parent = nullptr);
    ~WidgetProgram() override;

    // Makes the window and shows it; false (with the reason logged) when
    // its view could not be made.
    bool show();
    QQuickWindow* window() const { return window_.get(); }
    Family family() const { return family_; }
    void setFamily(Family family);
    // Reads the file (or takes the example) and draws the entry anew.
    void reload();

    // The entry the view draws now.
    const QVariantMap& entry() const { return entry_; }
    // How many entries have been drawn.
    int entries() const { return entries_; }

signals:
    void redrawn();

private slots:
    void open(const QString& link);
    void chooseFamily(const QString& name);

private:
    void saveSettings();

    QQmlEngine& engine_;
    WidgetOptions options_;
    Family family_ = Family::medium;
    std::optional<QPoint> position_;
    // The settings file is there, made at the first start or by this
    // program: from then on its going is for good.
    bool settingsMade_ = false;
    std::unique_ptr<SnapshotWatch> watch_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQuickItem> root_;
    QTimer reloadTimer_;
    QTimer saveTimer_;
    QVariantMap entry_;
    Timestamp reloadAt_;
    int entries_ = 0;
};

} // namespace brx::widget
