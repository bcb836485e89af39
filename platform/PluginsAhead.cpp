#include "platform/PluginsAhead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QSet>

namespace brx {

namespace {

// The folder of `module` under the first of `importPaths` that has its
// "qmldir", or nothing.
QString moduleFolder(const QStringList& importPaths, const QString& module) {
    const QString relative = QString(module).replace(QLatin1Char('.'), QLatin1Char('/'));
    for (const QString& path : importPaths) {
        if (path.startsWith(QLatin1Char(':')) || path.contains(QLatin1String(":/")))
            continue;
        const QString folder = QDir(path).filePath(relative);
        if (QFileInfo::exists(folder + QLatin1String("/qmldir")))
            return folder;
    }
    return {};
}

// The library file of the plugin `name`, in `folder` or in the folder the
// "qmldir" line names (relative to the module's own).
QString pluginFile(const QString& folder, const QString& name, const QString& at) {
    const QDir dir(at.isEmpty() ? folder : QDir(folder).absoluteFilePath(at));
    for (const QString& file : {QLatin1String("lib") + name + QLatin1String(".so"), name + QLatin1String(".so")})
        if (QFileInfo::exists(dir.filePath(file)))
            return dir.filePath(file);
    return {};
}

} // namespace

QStringList qmlPluginFiles(const QStringList& importPaths, const QStringList& modules) {
    QStringList files;
    QStringList pending = modules;
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const QString module = pending.takeFirst();
        if (seen.contains(module))
            continue;
        seen.insert(module);
        const QString folder = moduleFolder(importPaths, module);
        if (folder.isEmpty())
            continue;
        QFile qmldir(folder + QLatin1String("/qmldir"));
        if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!qmldir.atEnd()) {
            QStringList words = QString::fromUtf8(qmldir.readLine()).simplified().split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("optional"))
                words.removeFirst();
            const QString& what = words.value(0);
            if (what == QLatin1String("plugin") && words.size() >= 2) {
                const QString file = pluginFile(folder, words.at(1), words.value(2));
                if (!file.isEmpty() && !files.contains(file))
                    files.append(file);
            } else if (what == QLatin1String("import") && words.size() >= 2) {
                pending.append(words.at(1));
            }
        }
    }
    return files;
}

int loadPluginsAhead(const QStringList& files) {
    int loaded = 0;
    // Qt keeps a loaded plugin's library, and its record of it, after the
    // loader goes.
    for (const QString& file : files)
        if (QPluginLoader(file).load())
            ++loaded;
    return loaded;
}

} // namespace brx
