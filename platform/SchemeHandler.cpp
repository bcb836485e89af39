#include "platform/SchemeHandler.h"

#include "platform/AtomicFile.h"
#include "platform/SmallFile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>

namespace brx {

Q_LOGGING_CATEGORY(lcSchemeHandler, "brenvix.scheme")

namespace {

// An entry is a few lines; one far larger is not read.
constexpr qint64 kMaxEntrySize = 64 << 10;

// The program's path as one argument of an Exec key: as it is when it holds
// none of the characters the desktop entry format reserves (simple launchers
// such as xdg-open read no quotes), else quoted with those escaped.
QString execArgument(const QString& path) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%");
    if (!path.isEmpty() && std::none_of(path.begin(), path.end(), [](QChar c) { return reserved.contains(c); }))
        return path;
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // The key's value is itself a string: its backslashes are escaped again;
    // a percent sign would be a field code.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

QString schemeHandlerEntry(const QString& executable) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brenvix\n"
                          "Comment=Personal work assistant\n"
                          "Exec=%1 %u\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=x-scheme-handler/brenvix;\n")
        .arg(execArgument(executable));
}

QString installSchemeHandler(const QString& executable) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        qCWarning(lcSchemeHandler) << "Brenvix: no applications folder for the link handler";
        return {};
    }
    const QString applications = folder + QStringLiteral("/applications");
    const QString path = applications + QStringLiteral("/brenvix.desktop");
    const QByteArray entry = schemeHandlerEntry(executable).toUtf8();
    // Read as a small file: a FIFO, a device or a huge file in the entry's
    // place is never waited on or read whole. It is not an entry of ours, and
    // the new one replaces it: the rename takes the name itself, so a link's
    // target is never written. A folder there cannot be replaced and stays.
    const auto existing = readSmallFile(path, kMaxEntrySize);
    if (existing && *existing == entry) return path;

    QString error;
    if (!QDir().mkpath(applications) ||
        !writeFileAtomically(path, entry,
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, &error)) {
        qCWarning(lcSchemeHandler).noquote() << "Brenvix: could not install the link handler:" << error;
        return {};
    }
    // Handlers are looked up in the folder's cache; refresh it when the tool
    // is there (desktops that scan the folder need nothing).
    const QString refresh = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!refresh.isEmpty()) QProcess::startDetached(refresh, {applications});
    return path;
}

void installSchemeHandlerInBackground(const QString& executable) {
    QThreadPool::globalInstance()->start([executable] { installSchemeHandler(executable); });
}

} // namespace brx
