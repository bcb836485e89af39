/*
 * Keeps the chat threads in memory, sorted by last update, and saves them as one JSON list through
 * a single background writer. Each thread's JSON is cached by id, so a save encodes the changed
 * thread and persist() joins the cached pieces with the entries that could not be decoded. The
 * writer keeps at most one waiting snapshot per file and numbers the posts, which is how
 * flushWrites() knows when earlier ones are done. While the file waits for its key, changes stay
 * in memory until readWhenKeyCame() has merged the two lists.
 */
#include "chat/ChatLibrary.h"

#include "foundation/JsonReader.h"
#include "foundation/LocalCipher.h"
#include "state/JSONFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPromise>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace brx::chat {

Q_LOGGING_CATEGORY(lcChatLibrary, "brenvix.chat")

std::vector<ChatThread> recentChatThreads(const std::vector<ChatThread>& threads, Timestamp now) {
    // The bound is exclusive: a thread exactly 7,776,000 seconds old is left out, matching the
    // `<=` in dropAged().
    const Timestamp since = now - kRecentChatSeconds;
    std::vector<ChatThread> out;
    std::ranges::copy_if(threads, std::back_inserter(out),
                         [since](const ChatThread& thread) { return thread.updatedAt > since; });
    return out;
}

namespace {

// One list to write: the threads' JSON in order, then the unread elements.
struct Snapshot {
    QString path;
    std::vector<QByteArray> elements;
    std::uint64_t sequence = 0;
    // The earliest sequence this snapshot stands for: the ones it replaced
    // before they were written are done only when it is.
    std::uint64_t covers = 0;
    // The file goes instead of being written.
    bool remove = false;
};

// The one writer of every library file: a thread of its own that seals and
// writes the latest snapshot of each file. It lives as long as the process.
class Writer {
  public:
    // The first call creates the writer and so starts its thread.
    static Writer& shared() {
        static Writer* writer = new Writer; // never destroyed: its thread may outlive static destruction
        return *writer;
    }

    // Replaces a waiting snapshot of the same path in its place in the queue, so a burst of saves
    // costs one write.
    void post(Snapshot snapshot) {
        {
            std::lock_guard lock(mutex_);
            snapshot.sequence = snapshot.covers = ++posted_;
            auto same = std::ranges::find(pending_, snapshot.path, &Snapshot::path);
            if (same != pending_.end()) {
                // If posts 1 and 2 are for one file and 1 is still waiting, the merged entry
                // covers from 1. Without this, lowestPending() would give 2 and a flush waiting
                // for 1 would finish with neither list on disk.
                snapshot.covers = same->covers;
                *same = std::move(snapshot); // the latest list wins
            } else {
                pending_.push_back(std::move(snapshot));
            }
        }
        wake_.notify_one();
    }

    // Waits for the posts made up to now. The future is already finished when nothing is
    // outstanding, and otherwise the writer thread finishes it.
    QFuture<void> flush() {
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> done = promise->future();
        promise->start();
        std::lock_guard lock(mutex_);
        if (written_ >= posted_) {
            promise->finish();
            return done;
        }
        waiters_.push_back({posted_, std::move(promise)});
        return done;
    }

  private:
    struct Waiter {
        std::uint64_t sequence;
        std::shared_ptr<QPromise<void>> promise;
    };

    // The members have their initial values before this body runs, so the thread can use them at
    // once. Detaching it is possible because the object it captures is not destroyed.
    Writer() { std::thread([this] { run(); }).detach(); }

    void run() {
        for (;;) {
            Snapshot snapshot;
            {
                // The lock covers taking the snapshot but not writing it, so post() does not wait
                // for the disk.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !pending_.empty(); });
                snapshot = std::move(pending_.front());
                pending_.pop_front();
            }
            write(snapshot);
            std::vector<Waiter> ready;
            {
                std::lock_guard lock(mutex_);
                // Every sequence up to this one is on disk or replaced by a
                // later one of its file that is still pending.
                written_ = pending_.empty() ? posted_ : std::max(written_, lowestPending() - 1);
                // Waiters whose number is still above `written_` stay in front in their order; the
                // rest are moved out to be finished.
                auto keep = std::stable_partition(waiters_.begin(), waiters_.end(),
                                                  [this](const Waiter& w) { return w.sequence > written_; });
                std::move(keep, waiters_.end(), std::back_inserter(ready));
                waiters_.erase(keep, waiters_.end());
            }
            // Finished outside the lock, because a continuation may run right here and call post()
            // or flush(), which take the same mutex.
            for (Waiter& waiter : ready) waiter.promise->finish();
        }
    }

    // The lowest number not yet settled, or one past the last post when nothing waits. With
    // entries covering from 3 and from 5 it gives 3, so everything up to 2 counts as written.
    std::uint64_t lowestPending() const {
        std::uint64_t lowest = posted_ + 1;
        for (const Snapshot& s : pending_) lowest = std::min(lowest, s.covers);
        return lowest;
    }

    // Joins the elements as text without parsing them, so entries that could not be decoded go
    // back byte for byte. An empty list writes "[]".
    static void write(const Snapshot& snapshot) {
        if (snapshot.remove) {
            ChatLibrary::removeFiles(snapshot.path, std::nullopt);
            return;
        }
        // Two brackets, plus a comma for each element, which is one more than needed: elements of
        // 10 and 20 bytes reserve 34 for 33 used.
        qsizetype size = 2;
        for (const QByteArray& e : snapshot.elements) size += e.size() + 1;
        QByteArray json;
        json.reserve(size);
        json.append('[');
        for (std::size_t i = 0; i < snapshot.elements.size(); ++i) {
            if (i) json.append(',');
            json.append(snapshot.elements[i]);
        }
        json.append(']');
        JSONFileStore::write(json, snapshot.path, QString::fromLatin1(ChatLibrary::kLabel));
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Snapshot> pending_;
    std::vector<Waiter> waiters_;
    std::uint64_t posted_ = 0;
    std::uint64_t written_ = 0;
};

// None when the text is not an object or the value is not a number; dropAged() then keeps the
// entry whatever its age.
std::optional<Timestamp> readableUpdatedAt(const QByteArray& json) {
    const QJsonValue value = QJsonDocument::fromJson(json).object().value(QStringLiteral("updatedAt"));
    if (!value.isDouble()) return std::nullopt;
    return Timestamp{value.toDouble()};
}

void stableSortByUpdate(std::vector<ChatThread>& threads) {
    std::ranges::stable_sort(threads, [](const ChatThread& a, const ChatThread& b) {
        return a.updatedAt.seconds > b.updatedAt.seconds;
    });
}

} // namespace

// Splits the list into raw elements before decoding them, so one undecodable thread does not cost
// the others.
ChatLibraryFile ChatLibrary::readThreads(const QString& file) {
    const QString label = QString::fromLatin1(kLabel);
    const std::optional<QByteArray> bytes = JSONFileStore::read(file, label, true);
    if (!bytes) return {};
    ChatLibraryFile read;
    JsonReader reader(*bytes);
    DecodeContext ctx;
    bool ok = reader.beginArray(ctx);
    while (ok && reader.nextElement(ctx)) {
        // The offsets around the skipped value mark out the element's exact text, which is both
        // decoded and, if that fails, kept.
        const qsizetype start = reader.offset();
        if (!reader.skipValue(ctx)) {
            ok = false;
            break;
        }
        const QByteArray element = bytes->mid(start, reader.offset() - start).trimmed();
        if (auto thread = decodeChatThread(element))
            read.threads.push_back(std::move(*thread));
        else
            read.unread.push_back({element, readableUpdatedAt(element)});
    }
    // A broken list or trailing content rejects the whole file, including threads already decoded
    // from it.
    ok = ok && !ctx.failed() && reader.atEnd(ctx);
    if (!ok) {
        JSONFileStore::unreadableSetAside(file, label, ctx.error().message());
        return {};
    }
    if (!read.unread.empty())
        qCWarning(lcChatLibrary).noquote() << "Brenvix: chats file:" << read.unread.size()
                                           << "chats couldn't be read by this version; keeping them as they are";
    stableSortByUpdate(read.threads);
    return read;
}

ChatLibrary::ChatLibrary(std::optional<QString> file, std::function<Timestamp()> now, QObject* parent)
    : QObject(parent), fileURL_(std::move(file)), now_(std::move(now)) {
    if (!fileURL_) return;
    ChatLibraryFile read = readThreads(*fileURL_);
    threads_ = recentChatThreads(read.threads, now_());
    unread_ = std::move(read.unread);
    // Fills the cache, since persist() writes nothing while any thread lacks its JSON.
    for (const ChatThread& thread : threads_) encodeInto(thread);
    // Asked after the read above, which came back without the threads if the file is held for its
    // key.
    if (JSONFileStore::isHeldForKey(*fileURL_)) {
        waitsForKey_ = true;
        connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, this, &ChatLibrary::readWhenKeyCame);
    }
}

// Returning early leaves the flag and the connection in place, so a later key event tries again.
void ChatLibrary::readWhenKeyCame() {
    if (!waitsForKey_ || LocalCipher::keyState() != LocalCipher::KeyState::had) return;
    ChatLibraryFile read = readThreads(*fileURL_);
    if (JSONFileStore::isHeldForKey(*fileURL_)) return;
    waitsForKey_ = false;
    disconnect(&LocalCipher::keyEvents(), nullptr, this, nullptr);
    // Taken before the merge, which would make the list non-empty in any case. If nothing was in
    // memory, there is no newer thread to write back.
    const bool meanwhile = !threads_.empty();
    // A thread saved meanwhile is newer than the file's copy of it.
    for (ChatThread& thread : recentChatThreads(read.threads, now_())) {
        if (std::ranges::find(threads_, thread.id, &ChatThread::id) != threads_.end()) continue;
        encodeInto(thread);
        threads_.push_back(std::move(thread));
    }
    // The file's threads were appended at the end, so the order by update has to be restored.
    stableSortByUpdate(threads_);
    unread_.insert(unread_.end(), std::make_move_iterator(read.unread.begin()),
                   std::make_move_iterator(read.unread.end()));
    if (!read.threads.empty()) emit threadsChanged();
    if (meanwhile) persist();
}

// The order is taken as given and not sorted, so the caller must pass the latest first for
// latestThread() to hold.
void ChatLibrary::setThreads(std::vector<ChatThread> threads) {
    if (threads == threads_) return;
    threads_ = std::move(threads);
    // Clearing first keeps no JSON for ids that left the list.
    encoded_.clear();
    for (const ChatThread& thread : threads_) encodeInto(thread);
    emit threadsChanged();
}

std::optional<ChatThread> ChatLibrary::thread(const QString& id) const {
    const auto found = std::ranges::find(threads_, id, &ChatThread::id);
    if (found == threads_.end()) return std::nullopt;
    return *found;
}

std::optional<ChatThread> ChatLibrary::latestThread(const ChatScope& scope) const {
    // The first match is the latest one because the list is kept latest first.
    const auto found = std::ranges::find(threads_, scope, &ChatThread::scope);
    if (found == threads_.end()) return std::nullopt;
    return *found;
}

void ChatLibrary::encodeInto(const ChatThread& thread) {
    if (!fileURL_) return;
    auto bytes = encodeChatThread(thread);
    if (bytes)
        encoded_[thread.id] = std::move(*bytes);
    else {
        // Dropping the earlier JSON makes persist() stop at this thread; otherwise an outdated
        // copy would be written as if it were current.
        encoded_.erase(thread.id);
        JSONFileStore::logEncodeFailure(QString::fromLatin1(kLabel), bytes.error());
    }
}

void ChatLibrary::save(const ChatThread& thread) {
    std::erase_if(threads_, [&](const ChatThread& t) { return t.id == thread.id; });
    // Put in front before the stable sort, so among threads with the same update time the saved
    // one comes first.
    threads_.insert(threads_.begin(), thread);
    stableSortByUpdate(threads_);
    encodeInto(thread);
    emit threadsChanged();
    persist();
}

void ChatLibrary::remove(const QString& id) {
    std::erase_if(threads_, [&](const ChatThread& t) { return t.id == id; });
    encoded_.erase(id);
    emit threadsChanged();
    persist();
}

// Returns true when threads were dropped, so that the caller publishes; undecoded entries go
// without notice, and those with no readable time stay.
bool ChatLibrary::dropAged() {
    const Timestamp since = now_() - kRecentChatSeconds;
    std::erase_if(unread_, [since](const ChatLibraryFile::Unread& u) { return u.updatedAt && *u.updatedAt <= since; });
    const auto aged = std::ranges::remove_if(threads_, [since](const ChatThread& t) { return t.updatedAt <= since; });
    if (aged.begin() == aged.end()) return false;
    for (auto it = aged.begin(); it != aged.end(); ++it) encoded_.erase(it->id);
    threads_.erase(aged.begin(), aged.end());
    return true;
}

void ChatLibrary::persist() {
    if (dropAged()) emit threadsChanged();
    // A file that waits for its key is written once it is read and joined.
    if (!fileURL_ || waitsForKey_) return;
    Snapshot snapshot;
    snapshot.path = *fileURL_;
    snapshot.elements.reserve(threads_.size() + unread_.size());
    for (const ChatThread& thread : threads_) {
        // Stopping at a missing entry leaves the file as it was, where skipping the thread would
        // lose its last written copy.
        const auto found = encoded_.find(thread.id);
        if (found == encoded_.end()) {
            // A thread that could not be encoded: nothing is written, as
            // the store's own save would do.
            return;
        }
        snapshot.elements.push_back(found->second);
    }
    // Appended after the threads, so they are found and kept again at the next read.
    for (const ChatLibraryFile::Unread& u : unread_) snapshot.elements.push_back(u.json);
    Writer::shared().post(std::move(snapshot));
}

void ChatLibrary::removeFile() {
    unread_.clear(); // what the file held goes with it
    if (!fileURL_) return;
    // Removes the file at once; the removal posted below replaces a list still waiting, or runs
    // after one being written just now. The threads in memory stay, so a later save writes the
    // file again.
    removeFiles(*fileURL_, std::nullopt);
    Snapshot removal;
    removal.path = *fileURL_;
    removal.remove = true;
    Writer::shared().post(std::move(removal));
}

void ChatLibrary::removeFiles(const QString& file, const std::optional<QString>& folder) {
    const QFileInfo info(file);
    // The link test also catches a link whose target is gone, for which isFile() is false.
    // Removing a link leaves its target alone.
    if (info.isSymLink() || info.isFile()) QFile::remove(file);
    if (folder) {
        // removeChatFiles removes "Chat" under a folder; a folder given
        // whole is removed the same careful way.
        const QFileInfo dir(*folder);
        // Must come before the directory test, which follows links: a linked folder would
        // otherwise have its target's contents deleted.
        if (dir.isSymLink()) QFile::remove(*folder);
        else if (dir.isDir()) QDir(*folder).removeRecursively();
    }
}

// The writer is shared by all libraries, so this waits for the posts of each of them.
QFuture<void> ChatLibrary::flushWrites() { return Writer::shared().flush(); }

} // namespace brx::chat
