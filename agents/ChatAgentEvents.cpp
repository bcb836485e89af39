#include "agents/ChatAgentEvents.h"

#include <QDir>
#include <QFileInfo>

namespace brx::agents {

// The folder's path with links resolved; a folder that is not there (or no
// longer) keeps its cleaned absolute path.
static QString comparablePath(const QString& folder) {
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
    if (path.startsWith(QStringLiteral("/private/"))) path = path.mid(8);
    return path;
}

bool isChatAgentEvent(const QString& sessionID, const std::optional<QString>& cwd,
                      const std::set<QString>& cliSessions, const QString& chatFolder) {
    if (!sessionID.isEmpty() && cliSessions.contains(sessionID)) return true;
    if (!cwd || cwd->isEmpty() || chatFolder.isEmpty()) return false;
    const QString event = comparablePath(*cwd);
    const QString chat = comparablePath(chatFolder);
    if (event.isEmpty() || chat.isEmpty()) return false;
    return event == chat || event.startsWith(chat + QLatin1Char('/'));
}

} // namespace brx::agents
