#include "foundation/AppFolder.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <mutex>
#include <sys/stat.h>

namespace brx {

Q_LOGGING_CATEGORY(lcAppFolder, "brenvix.files")

namespace {

std::mutex folderLock;
bool folderKnown = false;
std::optional<QString> folder;

std::optional<QString> findFolder() {
    // Without HOME and XDG_DATA_HOME Qt falls back to a folder under "/",
    // which is not the user's.
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        return std::nullopt;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) return std::nullopt;
    QString path = QDir::cleanPath(base + QStringLiteral("/Brenvix"));
    // Made here so that it is private from the start; a failure shows later,
    // when a write to it fails and is logged.
    QDir().mkpath(base);
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return path;
}

} // namespace

std::optional<QString> appSupportFolder() {
    std::lock_guard lock(folderLock);
    if (!folderKnown) {
        folder = findFolder();
        folderKnown = true;
        if (!folder)
            qCWarning(lcAppFolder).noquote() << QStringLiteral("Brenvix: no data folder; not saving");
    }
    return folder;
}

QString noAppFolderLine(const QString& what) {
    return what + QStringLiteral(" needs Brenvix's data folder, and this start has none: neither HOME nor "
                                 "XDG_DATA_HOME is set. Start Brenvix from your desktop session.");
}

void resetAppSupportFolderForTests() {
    std::lock_guard lock(folderLock);
    folderKnown = false;
    folder.reset();
}

} // namespace brx
