#pragma once

// The local context index: one SQLite database held wholly in memory, loaded
// from one sealed image file when first needed and written back whole a fixed
// time after it changed. One worker thread owns the connection: every
// operation is a job posted to it, and only values cross between threads.
// Failures of the index are logged and end in a fallback; a damaged database
// is replaced by an empty one. An image read before the local data key came
// is neither replaced nor written over: until the key's next load has ended
// every job fails as with a busy database (a pass tries its items again),
// and then the image is opened.

#include "context/ContextDatabase.h"
#include "context/ContextEntities.h"
#include "context/ContextIndexSearch.h"
#include "context/ContextQuery.h"
#include "context/ContextRecords.h"
#include "context/ContextResolution.h"
#include "foundation/Timestamp.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class Clock;

// What every item key of the source begins with, before its colon ("cal",
// "sf", …).
QString storedKeyPrefix(ContextItem::Source source);

class ContextStore : public QObject {
    Q_OBJECT

  public:
    // How long after a change the shared store saves.
    static constexpr double kSaveDelay = 300;
    // The image's name in the app folder.
    static constexpr const char* kFileName = "context-index";

    // A store saved at `fileURL` (none: kept only in memory, never saved)
    // `saveDelay` seconds after it changed, on `clock`. Opens nothing.
    ContextStore(std::optional<QString> fileURL, double saveDelay, Clock& clock);
    // Stops the worker once its current job is done; jobs still waiting end
    // with their fallback.
    ~ContextStore() override;
    ContextStore(const ContextStore&) = delete;
    ContextStore& operator=(const ContextStore&) = delete;

    // Empties the index and deletes its file; raises the epoch.
    QCoro::Task<> erase();
    // True when the image file exists, or an open database holds an item or
    // an entity. Never opens the database.
    QCoro::Task<bool> hasContent();
    // Raised by one on every erase: writers read it before they start and
    // hand it back to writeIfCurrent.
    QCoro::Task<qint64> epoch();
    // Makes the keys of the user's addresses and further identities the
    // user's own: participants holding one of them get no person.
    QCoro::Task<> ownIdentities(std::vector<QString> addresses, std::vector<QString> identities);
    // Stores the items with their people and relations in one transaction;
    // the number written or found unchanged, 0 on failure.
    QCoro::Task<int> write(std::vector<ContextItem> items);
    // As write; 0 once committed, else the SQLite code of the failure that
    // rolled it back (-1 when the store went away or for a failure of
    // another kind).
    QCoro::Task<int> writeSlice(std::vector<ContextItem> items);
    // The person of each participant, in order, found or made in one
    // transaction: none for the user themself and for one without a key or a
    // name. On failure nothing is kept and every entry is none (logged).
    QCoro::Task<std::vector<std::optional<std::int64_t>>> participantEntities(std::vector<ContextParticipant> participants);
    // As write, but only while the epoch is still `epoch`; else 0.
    QCoro::Task<int> writeIfCurrent(std::vector<ContextItem> items, qint64 epoch);
    // Removes every item that ended before `before` (default: a year before
    // now) with its links and pending relations; the number removed.
    QCoro::Task<int> prune(std::optional<Timestamp> before = std::nullopt);
    // Removes every item of `source`, or of one account of it (keys that
    // begin with the prefix, ":", the account and ":"), with their links and
    // pending relations; when any went, the freed pages and words leave the
    // saved file at once. The number removed.
    QCoro::Task<int> forget(ContextItem::Source source, std::optional<QString> account = std::nullopt);
    // Forgets the Gmail, calendar and Drive accounts not in `keep` (none: leaves
    // them), Slack when it is not connected and the meeting notes when they
    // are not connected. The total removed.
    QCoro::Task<int> forgetDisconnected(std::optional<QSet<QString>> keep, bool slackConnected,
                                        bool meetingNotesConnected);
    // The hits of a search of the index, best first; none on failure
    // (logged). Setting `cancel` stops the search where it is, within
    // milliseconds, and it gives none; nothing else on the worker is
    // stopped by it.
    QCoro::Task<std::vector<ContextHit>> search(context::ContextSearch query,
                                                std::shared_ptr<std::atomic<bool>> cancel = nullptr);
    // The indexed item of exactly that key, with score 0; none when there
    // is none or on failure (logged).
    QCoro::Task<std::optional<ContextHit>> hit(QString key);
    // The entity with its linked companies, people and deals and its
    // latest item of each source; none without it or on failure (logged).
    QCoro::Task<std::optional<ContextNeighbours>> neighbours(std::int64_t entity);
    // What a typed name, address, domain or key stands for among the
    // entities of `kinds`: one, up to six alike, or none (also on failure,
    // logged). A blank text is unknown without asking the index.
    QCoro::Task<ContextResolution> resolve(QString text, std::set<ContextEntity::Kind> kinds);
    // The scope of a search about the entity (a company's or deal's read
    // from its neighbourhood; without it when that fails, logged).
    QCoro::Task<ContextQuery::Scope> scopeFor(ContextEntity entity);
    // Cancels the delayed save and saves now when anything changed.
    QCoro::Task<> saveNow();

    // Runs `body` on the worker with the open database; its result, or
    // `fallback` when opening or the body failed (logged).
    template <class T> QCoro::Task<T> read(T fallback, std::function<T(ContextDatabase&)> body) {
        return withDatabase(std::move(fallback), std::move(body), false);
    }
    // As read, inside "BEGIN IMMEDIATE" … "COMMIT" (rolled back on failure);
    // a change schedules the delayed save.
    template <class T> QCoro::Task<T> transaction(T fallback, std::function<T(ContextDatabase&)> body) {
        return withDatabase(std::move(fallback), std::move(body), true);
    }

  Q_SIGNALS:
    // The index started over empty although a file was there (unreadable,
    // of another version, or damaged while working): what was indexed
    // before is gone.
    void startedOver();

  private:
    struct Worker;
    // Runs `job` on the worker; ends once it ran, false when it was dropped
    // (the store went away first).
    QCoro::Task<bool> post(std::function<void(Worker&)> job);
    // True when the body ran to its end (and its transaction committed).
    QCoro::Task<bool> databaseJob(std::function<void(ContextDatabase&)> body, bool inTransaction);
    template <class T>
    QCoro::Task<T> withDatabase(T fallback, std::function<T(ContextDatabase&)> body, bool inTransaction) {
        auto out = std::make_shared<std::optional<T>>();
        std::function<void(ContextDatabase&)> job = [out, body = std::move(body)](ContextDatabase& db) {
            *out = body(db);
        };
        QCoro::Task<bool> running = databaseJob(std::move(job), inTransaction);
        const bool done = co_await std::move(running);
        co_return done && *out ? std::move(**out) : std::move(fallback);
    }
    // Runs `job` on the worker and gives what it left in its answer
    // (`fallback` when it was dropped).
    template <class T> QCoro::Task<T> ask(T fallback, std::function<void(Worker&, T&)> job);

    QThread thread_;
    bool threadAsked_ = false;
    std::shared_ptr<Worker> worker_;
    QObject* context_ = nullptr; // lives on the worker thread
};

} // namespace brx
