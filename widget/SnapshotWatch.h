#pragma once

// Tells the widget program when to read widget.json again: when the app
// replaces the file, and when the reload time has passed on the wall clock.
//
// The app replaces the file by renaming a new one over it, and a watch on
// the file itself ends at the first replacement, so the folder is watched
// and its changes are filtered for the file. Changes coming close together
// give one reload. When the folder goes (everything deleted), its parent is
// watched until the folder is back. The reload time is checked against the
// wall clock every minute, so a night in suspend does not keep yesterday's
// entry on screen.

#include "foundation/Timestamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace brx::widget {

class SnapshotWatch : public QObject {
    Q_OBJECT
public:
    // Watches `folder` for its widget.json; `now` is the wall clock.
    SnapshotWatch(QString folder, std::function<Timestamp()> now, QObject* parent = nullptr);

    // The next reload at the latest.
    void setReloadAt(Timestamp at) { reloadAt_ = at; }
    // Checks the reload time now (the minute's check, also after a resume).
    void checkTime();

    static constexpr int kCoalesceMs = 200;
    static constexpr int kWallCheckMs = 60000;

signals:
    // The file may have changed, or the reload time has come.
    void reload();

private:
    void watch();
    void folderChanged();

    QString folder_;
    QString file_;
    std::function<Timestamp()> now_;
    Timestamp reloadAt_;
    QFileSystemWatcher watcher_;
    QTimer coalesce_;
    QTimer wall_;
    QByteArray lastSeen_;
};

} // namespace brx::widget
