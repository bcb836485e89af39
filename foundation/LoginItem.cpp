#include "foundation/LoginItem.h"

#include "platform/AtomicFile.h"
#include "platform/SmallFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace brx::LoginItem {

QString autostartFilePath() {
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return {};
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/autostart/brenvix.desktop"));
}

QString execArgument(const QString& path) {
    QString arg;
    arg.reserve(path.size() + 8);
    arg += QLatin1Char('"');
    for (const QChar c : path) {
        switch (c.unicode()) {
        case u'"':
        case u'`':
        case u'$':
            arg += QLatin1Char('\\');
            arg += c;
            break;
        case u'\\':
            // Escaped for the quoting, then again for the value's own escapes.
            arg += QStringLiteral("\\\\\\\\");
            break;
        case u'%':
            arg += QStringLiteral("%%");
            break;
        case u'\n':
            arg += QStringLiteral("\\n");
            break;
        case u'\t':
            arg += QStringLiteral("\\t");
            break;
        case u'\r':
            arg += QStringLiteral("\\r");
            break;
        default:
            arg += c;
        }
    }
    arg += QLatin1Char('"');
    return arg;
}

QByteArray desktopEntry(const QString& programPath) {
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Brenvix\n"
                      "Exec=";
    text += execArgument(programPath).toUtf8();
    text += "\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

namespace {

// An entry is a few lines; one far larger is not read.
constexpr qint64 kMaxEntrySize = 64 << 10;

// True when the entry's main group holds Hidden=true (spaces around "="
// ignored, as entry files allow).
bool saysHidden(const QByteArray& text) {
    bool inMainGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (line.first(eq).trimmed() == "Hidden" && line.sliced(eq + 1).trimmed() == "true")
            return true;
    }
    return false;
}

QString programPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

bool opensAtLogin() {
    const QString path = autostartFilePath();
    if (path.isEmpty())
        return false;
    // Read as a small file: a FIFO, a device or a huge file in the entry's
    // place is never waited on or read whole.
    const auto text = readSmallFile(path, kMaxEntrySize);
    if (text)
        return !saysHidden(*text);
    // A link whose target is gone, or a file where the folder should be, is
    // no entry; anything else at the path is there, and nothing in it that we
    // can see says hidden.
    return text.error().kind != SmallFileFailure::Kind::missing && text.error().error != ENOTDIR;
}

std::expected<void, QString> setOpensAtLogin(bool on) {
    const QString path = autostartFilePath();
    if (path.isEmpty())
        return std::unexpected(QStringLiteral("no configuration folder (HOME is not set)"));
    if (on) {
        const QString program = programPath();
        if (program.isEmpty())
            return std::unexpected(QStringLiteral("the program's own path is unknown"));
        QString error;
        if (!writeFileAtomically(path, desktopEntry(program),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, &error))
            return std::unexpected(error);
        return {};
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        if (err != ENOENT)
            return std::unexpected(QStringLiteral("couldn't remove %1: %2").arg(path, qt_error_string(err)));
    }
    return {};
}

} // namespace brx::LoginItem
