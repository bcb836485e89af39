/*
 * Builds the rows of earlier chats from the hub's library and makes and empties the hub that holds
 * that library. Making goes in two steps: the hub is first built over a folder, then given
 * callbacks that reach the model through weak pointers, so a callback that outlives the model
 * gives an empty answer or does nothing. Deleting works on the library, the hub's sessions and the
 * files together, and its order matters: ids are noted, turns stopped, and only then are sessions
 * and files dropped.
 */
#include "chat/ChatThreadList.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/CitedItems.h"
#include "context/ChatFiles.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentsState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <sys/stat.h>
#include <vector>

namespace brx::chat {

// The calendar day depends on the zone: 23:30 UTC is already the next day at UTC+1. Both sides of
// a comparison must therefore use the same zone.
static QDate localDay(Timestamp at, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000.0), zone).date();
}

std::vector<ChatThreadRow> chatThreadRows(const ChatHub& hub, Timestamp now, const QTimeZone& zone,
                                          const std::function<QString(const ChatScope&)>& scopeTitle,
                                          const std::function<QString(Timestamp)>& dayLabel) {
    // Sorting pointers avoids copying threads with all their messages. They point into the
    // library, so its threads must stay in place until the rows are built, the two callbacks
    // included.
    std::vector<const ChatThread*> threads;
    for (const ChatThread& thread : hub.library().threads()) threads.push_back(&thread);
    // Threads updated at 50, 90 and 50 come out as 90, then the two 50s in library order; an
    // unstable sort could swap those two between calls.
    std::ranges::stable_sort(threads, [](const ChatThread* a, const ChatThread* b) {
        return a->updatedAt.seconds > b->updatedAt.seconds;
    });
    const QDate today = localDay(now, zone);
    std::vector<ChatThreadRow> rows;
    rows.reserve(threads.size());
    for (const ChatThread* thread : threads) {
        const QString when = localDay(thread->updatedAt, zone) == today
                                 ? timeOfDayText(thread->updatedAt, QLocale(), zone)
                                 : dayLabel(thread->updatedAt);
        rows.push_back({thread->id, thread->title.isEmpty() ? QStringLiteral("Untitled chat") : thread->title,
                        scopeTitle(thread->scope), when});
    }
    return rows;
}

std::unique_ptr<ChatHub> makeChatHubIn(const std::optional<QString>& folder, std::function<Timestamp()> now) {
    std::optional<QString> file;
    if (folder) {
        // Runs before the hub exists, so no turn of this hub can have files there yet.
        removeLeftoverTurnFilesIn(*folder);
        // The turns' folder is there from the start, so that a path inside
        // it is always told apart from one outside.
        const QByteArray chat = QFile::encodeName(QDir(*folder).filePath(QStringLiteral("Chat")));
        ::mkdir(chat.constData(), 0700);
        // Without a folder this stays empty, and the library is made without a file.
        file = QDir(*folder).filePath(QStringLiteral("chats.json"));
    }
    return std::make_unique<ChatHub>(std::make_unique<ChatLibrary>(file, std::move(now)));
}

// The callbacks are plain lambdas that return a task from a named coroutine. A lambda that was
// itself a coroutine would read its captures from the lambda object, which may be gone when it
// resumes.
static QCoro::Task<std::optional<QString>> noTitle() { co_return std::nullopt; }
static QCoro::Task<bool> notOpened() { co_return false; }

std::shared_ptr<ChatHub> makeChatHub(AppModel& model) {
    // The clock is captured itself, not through the model, so the library can ask for the time
    // without a check that the model lives.
    std::shared_ptr<ChatHub> hub =
        makeChatHubIn(envOf(model).folder, [clock = envOf(model).clock] { return clock->now(); });
    hub->itemTitle = [weak =
                          ModelPointer(&model)](const QString& key) -> QCoro::Task<std::optional<QString>> {
        if (!weak) return noTitle();
        return chatItemTitle(*weak, key);
    };
    hub->openItem = [weak = ModelPointer(&model)](const QString& key) -> QCoro::Task<bool> {
        if (!weak) return notOpened();
        return openChatItem(*weak, key);
    };
    hub->makeSession =
        [weak = ModelPointer(&model)](const ChatThread& thread) -> std::shared_ptr<ChatSessionHandle> {
        if (!weak) return nullptr;
        return makeChatSession(*weak, thread);
    };
    hub->startNewChat = [weak = ModelPointer(&model)](const ChatScope& scope) {
        if (weak) startNewChat(*weak, scope);
    };
    hub->openLink = [](const QString& url) { return openOutsideLink(Url{url}); };
    hub->copy = [](const QString& text) { copyTextToClipboard(text); };
    return hub;
}

void deleteAllChats(ChatHub& hub, const std::optional<QString>& folder) {
    // These shared pointers keep the live sessions alive through the steps below, even after the
    // hub's own maps are cleared.
    const std::vector<std::shared_ptr<ChatSessionHandle>> live = hub.liveSessions();
    // Ids come from the library and from the sessions, since a session may hold a thread the
    // library lacks. All are noted before the first stopTurn, so code that runs during a stop
    // already finds them in deleted.
    for (const ChatThread& thread : hub.library().threads()) hub.deleted.insert(thread.id);
    for (const auto& [scope, session] : hub.sessions) hub.deleted.insert(session->chatThread().id);
    for (const auto& session : live) hub.deleted.insert(session->chatThread().id);
    for (const auto& session : live)
        if (session->isRunning()) session->stopTurn();
    for (const auto& [scope, session] : hub.sessions)
        if (session->isRunning()) session->stopTurn();
    hub.sessions.clear();
    hub.made.clear();
    hub.library().setThreads({});
    // The file goes after the threads are emptied, so a write caused by the emptying would not
    // leave it behind.
    hub.library().removeFile();
    if (folder) removeChatFiles(*folder);
    // Comes last, so whoever reacts to the new generation finds the chats already gone.
    hub.bumpGeneration();
}

void deleteAllChats(AppModel& model) {
    deleteAllChats(agentsState(model).chats(), envOf(model).folder);
}

void clearChats(AppModel& model) {
    ChatHub& hub = agentsState(model).chats();
    // Places are closed and a chat page is turned away from even when the check below finds
    // nothing to delete.
    hub.closePlaces();
    if (const auto& page = listState(model).bookTurnedTo(); page && page->kind == Book::Page::Kind::chat)
        listState(model).setBookTurnedTo(std::nullopt);
    const std::optional<QString>& folder = envOf(model).folder;
    // The file is looked for on disk because the library can be empty while a file exists, and
    // that file must go too.
    const bool stored = folder && QFileInfo::exists(QDir(*folder).filePath(QStringLiteral("chats.json")));
    if (!stored && hub.library().threads().empty() && hub.sessions.empty() && hub.liveSessions().empty()) return;
    deleteAllChats(hub, folder);
}

} // namespace brx::chat
