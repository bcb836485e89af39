#pragma once

// Plugin libraries loaded ahead, on the calling thread, so that their later
// loads find them loaded. A program loads one library at a time, and
// starting a thread waits for the library being loaded too: loading these
// first lets a long load on another thread (the display's driver) overlap
// with work that loads nothing.

#include <QString>
#include <QStringList>

namespace brx {

// The plugin files of the QML modules `modules` and of the modules they
// import in turn, found as the engine finds them: the first of
// `importPaths` (local folders only) that holds the module's "qmldir". A
// module found in none, or one of the program's own resources, is skipped.
QStringList qmlPluginFiles(const QStringList& importPaths, const QStringList& modules);

// Loads each of `files` as a Qt plugin, as Qt loads its own: Qt's later
// load of the same file finds it loaded. Returns how many loaded; a file
// that does not load is left for Qt to try, and to report, when it needs it.
int loadPluginsAhead(const QStringList& files);

} // namespace brx
