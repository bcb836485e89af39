#include "widget/SnapshotWatch.h"

#include "model/records/WidgetSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brx {

namespace {

// What tells one state of the file from another without reading it.
QByteArray fileMark(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' +
           QByteArray::number(info.size()) + ':' + QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
}

} // namespace

widget::SnapshotWatch::SnapshotWatch(QString folder, std::function<Timestamp()> now, QObject* parent)
    : QObject(parent), folder_(QDir::cleanPath(folder)), file_(WidgetSnapshot::filePath(folder_)),
      now_(std::move(now)), reloadAt_(now_() + 1800) {
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(kCoalesceMs);
    connect(&coalesce_, &QTimer::timeout, this, [this] {
        watch();
        emit reload();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { folderChanged(); });
    wall_.setInterval(kWallCheckMs);
    connect(&wall_, &QTimer::timeout, this, [this] { checkTime(); });
    wall_.start();
    lastSeen_ = fileMark(file_);
    watch();
}

void widget::SnapshotWatch::watch() {
    // A removed path leaves the watcher by itself; watching it again is
    // harmless when it is still there.
    const QStringList watched = watcher_.directories();
    if (QFileInfo(folder_).isDir()) {
        for (const QString& d : watched)
            if (d != folder_)
                watcher_.removePath(d);
        if (!watcher_.directories().contains(folder_))
            watcher_.addPath(folder_);
        return;
    }
    // The folder is gone: wait for it on the nearest folder above that is there.
    QString above = QFileInfo(folder_).absolutePath();
    while (!QFileInfo(above).isDir() && above != QFileInfo(above).absolutePath())
        above = QFileInfo(above).absolutePath();
    for (const QString& d : watched)
        if (d != above)
            watcher_.removePath(d);
    if (!watcher_.directories().contains(above))
        watcher_.addPath(above);
}

void widget::SnapshotWatch::folderChanged() {
    // Another file of the folder (the app's temporary one) changes nothing
    // until it is renamed over widget.json.
    const QByteArray mark = fileMark(file_);
    const bool folderBack = QFileInfo(folder_).isDir() && !watcher_.directories().contains(folder_);
    if (mark == lastSeen_ && !folderBack) {
        watch();
        return;
    }
    lastSeen_ = mark;
    coalesce_.start();
}

void widget::SnapshotWatch::checkTime() {
    if (now_() < reloadAt_)
        return;
    reloadAt_ = now_() + 1800;
    emit reload();
}

} // namespace brx
