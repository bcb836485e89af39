/*
 * Deletes chat files by fixed names and patterns below a given folder, ignoring failures and
 * taking care not to delete through symbolic links.
 */
#include "context/ChatFiles.h"

#include "foundation/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brx {

void removeChatFiles(const QString& folder) {
    // An empty path would make QDir mean the current directory, and the files would be removed
    // there.
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    QFile::remove(dir.filePath(QStringLiteral("chats.json")));
    const QString chat = dir.filePath(QStringLiteral("Chat"));
    const QFileInfo info(chat);
    if (info.isSymLink())
        QFile::remove(chat); // the link, never what it points at
    else if (info.isDir())
        QDir(chat).removeRecursively();
}

void removeLeftoverTurnFiles() {
    if (const auto folder = appSupportFolder()) removeLeftoverTurnFilesIn(*folder);
}

void removeLeftoverTurnFilesIn(const QString& folder) {
    if (folder.isEmpty()) return;
    const QString chat = QDir(folder).filePath(QStringLiteral("Chat"));
    // Listing through a link would find, and then remove, entries of the folder it points at.
    if (QFileInfo(chat).isSymLink()) return;
    const QDir dir(chat);
    // Hidden entries count too, and System also brings in broken links on Unix.
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("turn-*")},
                                                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath()); // a link goes, not what it points at
    }
}

} // namespace brx
