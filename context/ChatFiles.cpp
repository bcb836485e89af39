#include "context/ChatFiles.h"

#include "foundation/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brx {

void removeChatFiles() {
    if (const auto folder = appSupportFolder()) removeChatFilesIn(*folder);
}

void removeChatFilesIn(const QString& folder) {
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

} // namespace brx
