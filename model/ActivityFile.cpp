/*
 * Reads and writes the activity log, with one background thread for the writes that need not be
 * waited for. saveLater leaves a snapshot in a map keyed by file, and the thread takes them out
 * and writes them one by one. load and save first wait until nothing is left for their file, then
 * do their own work on the calling thread. One mutex guards the map, the name of the file being
 * written and the stop flag.
 */
#include "model/ActivityFile.h"

#include "foundation/LossyList.h"
#include "state/JSONFileStore.h"
#include "model/SaveJSONFile.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace brx::ActivityFile {

namespace {
const QString& label() {
    static const QString text = QStringLiteral("activity");
    return text;
}

bool write(const std::vector<Activity>& entries, const QString& location) {
    return saveJSONFile(entries, location, label());
}

// The one thread that writes handed-in logs. It holds, per file, only the
// newest snapshot not yet begun, and starts when the first one comes.
class Writer {
  public:
    // Waits for the last write before it sets the stop flag, so a normal exit loses no snapshot;
    // the thread is then woken to see the flag and is joined.
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [&] { return pending_.empty() && !writing_; });
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void post(std::vector<Activity> entries, const QString& location) {
        {
            std::lock_guard lock(mutex_);
            // Replaces a snapshot of the same file that has not been begun. If A is being written
            // when B and then C arrive, C takes B's place and only A and C reach the disk.
            pending_[location] = std::move(entries);
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    // Until nothing handed in for `location` (any, for none) is left.
    void wait(const std::optional<QString>& location) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] {
            if (!location)
                return pending_.empty() && !writing_;
            // Both tests are needed: a snapshot leaves the map before its write starts, and from
            // then on only writing_ shows that the file is busy.
            return !pending_.contains(*location) && writing_ != location;
        });
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (pending_.empty())
                return;
            auto next = pending_.begin();
            const QString location = next->first;
            const std::vector<Activity> entries = std::move(next->second);
            pending_.erase(next);
            // Set under the same lock as the erase, so a waiter cannot see the file in neither
            // place. The lock is then let go, so post does not wait for the disk.
            writing_ = location;
            lock.unlock();
            write(entries, location);
            lock.lock();
            writing_.reset();
            // Sent after each write, failed ones too, because a waiter may need just this one
            // file.
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<QString, std::vector<Activity>> pending_;
    std::optional<QString> writing_;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer instance;
    return instance;
}

} // namespace

QString location(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kFileName); }

std::vector<Activity> load(const QString& location) {
    writer().wait(location);
    std::optional<LossyList<Activity>> entries = JSONFileStore::load<LossyList<Activity>>(location, label());
    if (!entries) return {};
    return std::move(static_cast<std::vector<Activity>&>(*entries));
}

bool save(const std::vector<Activity>& entries, const QString& location) {
    // A snapshot handed in earlier never lands over this one.
    writer().wait(location);
    return write(entries, location);
}

void saveLater(std::vector<Activity> entries, const QString& location) {
    writer().post(std::move(entries), location);
}

void waitForWrites() { writer().wait(std::nullopt); }

} // namespace brx::ActivityFile
