/*
 * Turns an application id into a display name and an icon by finding and reading its desktop file.
 * appName and appIcon take the same path: each looks in its own table of kept answers, else
 * findDesktopEntry picks a file, readDesktopEntry takes the naming keys from it, and the result,
 * found or not, goes into the table. The tables are separate, so an id asked for both its name and
 * its icon is searched for twice.
 */
#include "platform/AppNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStandardPaths>

namespace brx {

namespace {

// The [Desktop Entry] keys of a desktop file that name the application.
struct DesktopEntry {
    QString name;
    QString icon;
    QString wmClass;
};

// The naming keys of the desktop file at `path`, the name in the user's
// language (Name[ll_CC], Name[ll]) where it has one; none when it cannot be
// read.
std::optional<DesktopEntry> readDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    const QString locale = QLocale().name(); // ll_CC
    const QString language = locale.section(u'_', 0, 0);
    DesktopEntry entry;
    // The best name wins whatever the order in the file: for de_AT, Name[de_AT] beats Name[de],
    // which beats Name. A repeated key has an equal rank and does not replace the first.
    int nameRank = 0; // 1 plain, 2 language, 3 language and country
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            // Other groups, such as desktop actions, can have Name and Icon keys of their own,
            // which must not replace the application's.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = line.first(eq).trimmed();
        const QString value = line.sliced(eq + 1).trimmed();
        const auto takeName = [&](int rank) {
            if (rank > nameRank) {
                nameRank = rank;
                entry.name = value;
            }
        };
        if (key == QLatin1String("Name")) takeName(1);
        else if (key == QStringLiteral("Name[%1]").arg(language)) takeName(2);
        else if (key == QStringLiteral("Name[%1]").arg(locale)) takeName(3);
        else if (key == QLatin1String("Icon")) entry.icon = value;
        else if (key == QLatin1String("StartupWMClass")) entry.wmClass = value;
    }
    return entry;
}

// The desktop entry of the application `appId`: by the file's name, else by
// its StartupWMClass.
std::optional<DesktopEntry> findDesktopEntry(const QString& appId) {
    if (appId.isEmpty() || appId.contains(u'/')) return std::nullopt;
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The id as spelled is tried in every folder before its lower-case form; a file that cannot be
    // read just moves the search on.
    for (const QString& name : {appId, appId.toLower()})
        for (const QString& folder : folders) {
            const QString path = folder + QLatin1Char('/') + name + QLatin1String(".desktop");
            if (QFileInfo(path).isFile())
                if (std::optional<DesktopEntry> entry = readDesktopEntry(path)) return entry;
        }
    // No file of that name gave an entry, so the desktop files are read one after another until a
    // StartupWMClass equals the id, case included. The kept answers spare repeating this slow
    // search.
    for (const QString& folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            std::optional<DesktopEntry> entry = readDesktopEntry(files.next());
            if (entry && entry->wmClass == appId) return entry;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> appName(const std::optional<QString>& appId) {
    if (!appId) return std::nullopt;
    static QHash<QString, std::optional<QString>> names;
    if (const auto known = names.constFind(*appId); known != names.cend()) return *known;
    std::optional<QString> name;
    if (std::optional<DesktopEntry> entry = findDesktopEntry(*appId); entry && !entry->name.isEmpty())
        name = entry->name;
    names.insert(*appId, name);
    return name;
}

std::optional<QIcon> appIcon(const std::optional<QString>& appId) {
    if (!appId) return std::nullopt;
    static QHash<QString, std::optional<QIcon>> icons;
    if (const auto known = icons.constFind(*appId); known != icons.cend()) return *known;
    std::optional<QIcon> icon;
    if (std::optional<DesktopEntry> entry = findDesktopEntry(*appId); entry && !entry->icon.isEmpty()) {
        const QFileInfo file(entry->icon);
        // The value is either an icon name for the theme or an absolute path; a path to no file
        // gives a null icon, which is kept as none.
        QIcon found = !file.isAbsolute() ? QIcon::fromTheme(entry->icon)
                      : file.isFile()    ? QIcon(entry->icon)
                                         : QIcon();
        if (!found.isNull()) icon = std::move(found);
    }
    icons.insert(*appId, icon);
    return icon;
}

} // namespace brx
