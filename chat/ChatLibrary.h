#pragma once

// The saved-chat library: every thread of the last 90 days, latest first,
// kept in the sealed file "chats.json" in the app's folder.
//
// Threads change on the main thread; each change hands the encoded list to
// the library's writer, which seals it and replaces the file atomically on a
// thread of its own, the latest list winning over one not yet written. A
// thread in the file that this version cannot read is never dropped: it is
// kept as it was written and written back unchanged, until its "updatedAt"
// (when that can be read) ages it out. A file read before the local data key
// came is not written over: it is read once the key comes, the threads saved
// meanwhile join it (theirs win by id), and the list is written then.

#include "chat/ChatThread.h"
#include "foundation/Timestamp.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brx::chat {

// A thread counts as recent while it changed in the last 90 days.
inline constexpr double kRecentChatSeconds = 7'776'000;

// The threads that changed after `now` less 90 days, in their order.
std::vector<ChatThread> recentChatThreads(const std::vector<ChatThread>& threads, Timestamp now);

// What a library file holds: the threads it could read, in file order, and
// the elements it could not, each as its JSON text.
struct ChatLibraryFile {
    std::vector<ChatThread> threads;
    struct Unread {
        QByteArray json;
        std::optional<Timestamp> updatedAt; // when the element has a readable one
    };
    std::vector<Unread> unread;
};

class ChatLibrary : public QObject {
    Q_OBJECT

  public:
    // The file's label in the store's log lines and set-aside names.
    static constexpr const char* kLabel = "chats";

    // Loads the threads of `file` (none: a library in memory only, which
    // never touches the disk). Loading writes nothing.
    ChatLibrary(std::optional<QString> file, std::function<Timestamp()> now, QObject* parent = nullptr);

    const std::vector<ChatThread>& threads() const { return threads_; }
    // Publishes only when the list differs; writes nothing.
    void setThreads(std::vector<ChatThread> threads);

    // The first thread with the id, or none.
    std::optional<ChatThread> thread(const QString& id) const;
    // The most recently updated thread of the scope, or none.
    std::optional<ChatThread> latestThread(const ChatScope& scope) const;

    // Stores the thread in place of any with its id, ahead of the others
    // with its updatedAt, and writes the file.
    void save(const ChatThread& thread);
    // Removes the threads with the id and writes the file (also when none
    // had it).
    void remove(const QString& id);
    // Drops what aged past 90 days and hands the list to the writer.
    void persist();

    // The threads of a file, latest first (ties in file order), with the
    // entries this version cannot read as a thread, kept as they are for the
    // next write; empty for a missing, unreadable or refused file. An
    // unreadable file or one whose top level is not a list is set aside by
    // the store.
    static ChatLibraryFile readThreads(const QString& file);

    // Removes the library's file, also after any list still waiting to be
    // written, which would bring it back; the threads it held that could
    // not be read go with it.
    void removeFile();

    // Removes the file, then the folder with what it holds, ignoring failures
    // and never following a link.
    static void removeFiles(const QString& file, const std::optional<QString>& folder);

    // Resolves once every list handed to the writer before the call is on
    // disk (or failed and was logged).
    static QFuture<void> flushWrites();

  signals:
    void threadsChanged();

  private:
    void encodeInto(const ChatThread& thread);
    bool dropAged();
    // The file waited for its key: read now, and joined with the list.
    void readWhenKeyCame();

    std::optional<QString> fileURL_;
    std::function<Timestamp()> now_;
    std::vector<ChatThread> threads_;
    std::vector<ChatLibraryFile::Unread> unread_;
    // Each thread's JSON as last encoded, by id: a change encodes only the
    // thread it changes.
    std::map<QString, QByteArray> encoded_;
    // The file's key had not come when it was read: nothing is written
    // until it has come and the file is read.
    bool waitsForKey_ = false;
};

} // namespace brx::chat
