#pragma once

// The state of the context indexer: the store it writes to, whether a run is
// under way, what it has written (so unchanged items are not written again),
// its one queue of writes, its timers, and the Gmail backfill's cursors and
// tasks. It lives on the main thread; only the store works elsewhere.

#include "context/ContextMeetingRecords.h"
#include "context/ContextRecords.h"
#include "foundation/Codec.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class ContextStore;
class SleepDelays;
struct ContextPass;
struct GmailBackfillCursor;
class ContextMailReader;

class ContextIndexState : public QObject {
    Q_OBJECT

  public:
    explicit ContextIndexState(std::shared_ptr<ContextStore> store = nullptr);
    ~ContextIndexState() override;
    ContextIndexState(const ContextIndexState&) = delete;
    ContextIndexState& operator=(const ContextIndexState&) = delete;

    // The store every write goes to; none: indexing never runs.
    std::shared_ptr<ContextStore> store;
    // Replaces the Gmail client as the backfill's reader of an account.
    std::function<std::shared_ptr<ContextMailReader>(const QString& account)> mailReader;
    // The recorded meetings a pass indexes, read off the main thread (none:
    // the model's meetings folder).
    std::function<QCoro::Task<std::vector<StampedMeetingRecord>>()> meetingRecords;
    // Demo and sample content is indexed too.
    bool includeSamples = false;
    // When set, replaces the computed gate.
    std::optional<bool> gateOverride;
    // The backfill's wait (none: the model's clock).
    std::function<QCoro::Task<>(double seconds)> pause;
    int batchSize = 20;
    int cap = 5000;
    // The backfill cursors' file (none: the cursors live in memory only).
    std::optional<QString> cursorsPath;
    // Lower-cased account address -> cursor; none until the file was read.
    std::shared_ptr<std::map<QString, GmailBackfillCursor>> cursors;
    bool running = false;
    // The gate as last applied.
    std::optional<bool> gateWasOn;
    // The withdrawal under way after the gate went off.
    std::optional<TaskHandle> withdrawal;
    int listingLimit = 39;
    // Raised by one at every erase; writes of an older one are dropped.
    qint64 generation = 0;

    // One queued write: it runs after every write queued before it.
    struct Write {
        bool unconditional = false;
        qint64 generation = 0;
        std::function<QCoro::Task<>(std::shared_ptr<ContextStore>)> body;
        TaskHandle done;
    };
    std::deque<Write> queue;
    // The write that runs now, and the newest queued.
    bool draining = false;
    std::optional<TaskHandle> writes;

    std::vector<ContextItem> pendingMail;
    std::optional<TaskHandle> mailFlush;
    std::optional<TaskHandle> refreshSoon;
    // Item key -> the hash of the item last handed to the store.
    std::map<QString, std::uint64_t> indexed;
    std::shared_ptr<ContextPass> lastPass;
    int passesMade = 0;
    // Meeting key -> the keys of the items of the same meeting.
    std::map<QString, TextList> meetingLinks;
    // Keys of people and Slack members already made entities.
    std::set<QString> learned;
    // Lower-cased account address -> its running backfill.
    std::map<QString, TaskHandle> backfills;
    std::optional<TaskHandle> watch;
    std::optional<Timestamp> lastPrune;
    std::optional<Timestamp> lastFlush;
    // Leaving the application, sleep and the store starting over.
    std::vector<QMetaObject::Connection> observers;
    // Where the sleep delay is taken (none: sleep is not waited for), and
    // the delay held while a run is under way; `sleeping`: the sleep has
    // been announced and not yet ended.
    SleepDelays* sleepDelays = nullptr;
    std::optional<quint32> sleepLock;
    bool sleeping = false;
    std::optional<QString> askAsked;
    // The cancel flag of the palette's search under way; none when none runs.
    std::shared_ptr<std::atomic<bool>> askCancel;
    // How many palette searches were sent to the store.
    int askSearches = 0;

    const QString& askQuery() const { return askQuery_; }
    void setAskQuery(QString query);
    const std::vector<ContextHit>& askHits() const { return askHits_; }
    void setAskHits(std::vector<ContextHit> hits);

    // Drops the record of what was written for keys that begin with any of
    // the prefixes.
    void forgetIndexed(const std::vector<QString>& prefixes);
    // Drops the Slack members learned.
    void forgetLearnedSlack();

  Q_SIGNALS:
    void askQueryChanged();
    void askHitsChanged();

  private:
    QString askQuery_;
    std::vector<ContextHit> askHits_;
};

} // namespace brx
