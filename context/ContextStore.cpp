#include "context/ContextStore.h"

#include "context/ContextCandidates.h"
#include "context/ContextEntityRecords.h"
#include "context/ContextGraph.h"
#include "context/ContextItemUpsert.h"
#include "context/ContextKeys.h"
#include "context/ContextParticipants.h"
#include "context/ContextSchema.h"
#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "platform/AfterStart.h"
#include "state/JSONFileStore.h"

#include <QFileInfo>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <malloc.h>
#include <set>
#include <utility>
#include <qcoro/qcorofuture.h>
#include <sqlite3.h>
#include <unistd.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcContext, "brenvix.context")

const QString kLabel = QStringLiteral("context index");
// A year, the default age past which pruning removes an item.
constexpr double kPruneAge = 31'536'000;

// The most keys, entities and links the participant graph's memory keeps
// from one write of items to the next (some 10 MB); past it, it starts over.
constexpr std::size_t kGraphMemoryLimit = 100'000;

// How many SQLite steps a search runs between two looks at its cancel
// flag: a few microseconds' work.
constexpr int kCancelCheckSteps = 1000;

int stopWhenCancelled(void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; }

// Hands the memory freed by a load or a save back to the system.
void giveBackMemory() { malloc_trim(0); }

std::unique_ptr<ContextDatabase> freshDatabase() {
    std::unique_ptr<ContextDatabase> db = ContextDatabase::open();
    db->execute(contextSchemaScript().constData());
    return db;
}

} // namespace

QString storedKeyPrefix(ContextItem::Source source) {
    switch (source) {
    case ContextItem::Source::gmail: return QStringLiteral("gmail");
    case ContextItem::Source::calendar: return QStringLiteral("cal");
    case ContextItem::Source::slack: return QStringLiteral("slack");
    case ContextItem::Source::meeting: return QStringLiteral("meeting");
    case ContextItem::Source::granola: return QStringLiteral("granola");
    case ContextItem::Source::card: return QStringLiteral("card");
    case ContextItem::Source::drive: return QStringLiteral("drive");
    case ContextItem::Source::github: return QStringLiteral("github");
    case ContextItem::Source::linear: return QStringLiteral("linear");
    case ContextItem::Source::hubspot: return QStringLiteral("hubspot");
    case ContextItem::Source::salesforce: return QStringLiteral("sf");
    case ContextItem::Source::connector: return QStringLiteral("connector");
    }
    return {};
}

// Everything the store holds; touched only on the worker thread.
struct ContextStore::Worker : std::enable_shared_from_this<Worker> {
    ContextStore* owner = nullptr;
    std::optional<QString> fileURL;
    double saveDelay = ContextStore::kSaveDelay;
    Clock* clock = nullptr;
    QObject* context = nullptr;

    std::unique_ptr<ContextDatabase> database;
    bool dirty = false;
    // A delayed save is waiting; one whose generation is no longer current
    // was cancelled and does nothing when it wakes.
    bool savePending = false;
    quint64 saveGeneration = 0;
    std::optional<Timestamp> lastSaved;
    qint64 epoch = 0;
    // The identity keys that stand for the user.
    std::set<QString> ownKeys;
    // The code of the last failure logged (0: none since it was cleared).
    int lastFailure = 0;
    // The saved image waits for the local data key: nothing opens the
    // database until the key's next load has ended.
    bool waitsForKey = false;
    // What the participant graph knew at the end of the last write of
    // items, and the connection's count of changed rows then: true of the
    // tables while that count stays the same.
    context::GraphMemory graphMemory;
    sqlite3_int64 graphMemoryChanges = -1;

    void unreadable(const QString& path, const QString& description) {
        qCCritical(lcContext).noquote() << QStringLiteral("context index unreadable, starting over: %1").arg(description);
        JSONFileStore::discardUnreadable(path, kLabel, false, description);
    }

    // The saved image as a database; none when there is no usable one.
    std::unique_ptr<ContextDatabase> load() {
        std::optional<QByteArray> bytes = JSONFileStore::read(*fileURL, kLabel, false);
        if (!bytes) return {};
        std::unique_ptr<ContextDatabase> db;
        try {
            db = ContextDatabase::open(*bytes);
            bytes.reset();
            const qint64 version = db->scalar("PRAGMA user_version").value_or(0);
            if (version != kContextSchemaVersion) {
                qCInfo(lcContext).noquote() << QStringLiteral("context index is schema %1, not %2: starting over")
                                                   .arg(version)
                                                   .arg(kContextSchemaVersion);
                return {};
            }
            db->scalar("SELECT count(*) FROM item");
        } catch (const ContextDatabase::Failure& failure) {
            unreadable(*fileURL, failure.description());
            return {};
        }
        return db;
    }

    void forgetGraph() {
        graphMemory.forget();
        graphMemoryChanges = -1;
    }
    // The graph's memory for a write of items, forgotten when anything
    // else changed a row since the last one (or it grew past its bound).
    context::GraphMemory& rememberedGraph(ContextDatabase& db) {
        if (sqlite3_total_changes64(db.handle()) != graphMemoryChanges || graphMemory.size() > kGraphMemoryLimit)
            forgetGraph();
        return graphMemory;
    }
    // After a write of items: what the graph learnt holds once it committed.
    void keepGraph(bool committed) {
        if (committed && database)
            graphMemoryChanges = sqlite3_total_changes64(database->handle());
        else
            forgetGraph();
    }

    // The failure every use of the database meets while the saved image
    // waits for its key: a busy database, so a pass tries its items again.
    static ContextDatabase::Failure waitingForKey() {
        return ContextDatabase::Failure(SQLITE_BUSY, QStringLiteral("the saved index waits for the keyring"));
    }

    // The database, opened on first use: the saved image, else a fresh one.
    // An image that waits for its key is neither read nor replaced: every
    // use fails until the key comes. Throws the failure to make a fresh one.
    ContextDatabase& openDatabase() {
        if (database) return *database;
        if (waitsForKey) throw waitingForKey();
        forgetGraph();
        const bool existed = fileURL && QFileInfo::exists(*fileURL);
        if (fileURL) {
            database = load();
            giveBackMemory();
            if (!database && JSONFileStore::isHeldForKey(*fileURL)) {
                qCInfo(lcContext).noquote() << QStringLiteral("context index waits for the keyring to read its file");
                waitsForKey = true;
                throw waitingForKey();
            }
            if (database) {
                const QFileInfo info(*fileURL);
                lastSaved = info.exists() ? std::optional(Timestamp::fromUnixSeconds(
                                                double(info.lastModified().toMSecsSinceEpoch()) / 1000))
                                          : std::nullopt;
                return *database;
            }
        } else {
            giveBackMemory();
        }
        database = freshDatabase();
        if (existed) Q_EMIT owner->startedOver();
        return *database;
    }

    void replaceDatabase() {
        forgetGraph();
        database.reset();
        try {
            database = freshDatabase();
        } catch (const ContextDatabase::Failure&) {
        }
    }

    void logFailure(int code, const QString& description) {
        lastFailure = code;
        // Said once, when the image was found waiting.
        if (waitsForKey) return;
        qCCritical(lcContext).noquote() << QStringLiteral("context index failed (SQLite %1): %2").arg(code).arg(description);
        // A malformed image (11, 267 among its extended codes) or one that
        // is not a database (26): an empty one takes its place and is
        // written over the damaged file at the next save.
        const int primary = code & 0xff;
        if (code >= 0 && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) {
            replaceDatabase();
            dirty = true;
            Q_EMIT owner->startedOver();
        }
    }
    // Runs `work`, logging whatever it throws; true when it threw nothing.
    template <class F> bool logged(F&& work) {
        try {
            work();
            return true;
        } catch (const ContextDatabase::Failure& failure) {
            logFailure(failure.code, failure.description());
        } catch (const std::exception& e) {
            logFailure(-1, QString::fromUtf8(e.what()));
        } catch (...) {
            logFailure(-1, QStringLiteral("unknown failure"));
        }
        return false;
    }

    void markChanged() {
        dirty = true;
        if (!fileURL || savePending) return;
        savePending = true;
        const quint64 generation = saveGeneration;
        std::weak_ptr<Worker> weak = weak_from_this();
        QObject* target = context;
        // The clock may end the wait on another thread: the save itself
        // always runs here.
        clock->callAfter(saveDelay, context, [weak, generation, target] {
            QMetaObject::invokeMethod(
                target,
                [weak, generation] {
                    std::shared_ptr<Worker> self = weak.lock();
                    if (!self || self->saveGeneration != generation) return;
                    self->savePending = false;
                    self->save();
                },
                Qt::QueuedConnection);
        });
    }

    void cancelSave() {
        savePending = false;
        ++saveGeneration;
    }

    // Seals and writes the database's own bytes (serialised without a copy,
    // so they never leave this thread) when anything changed.
    void save() {
        if (!dirty || !fileURL || !database) return;
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(database->handle(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (bytes && size > 0) {
            if (JSONFileStore::write(QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size)),
                                     *fileURL, kLabel)) {
                dirty = false;
                lastSaved = clock->now();
            }
        }
        giveBackMemory();
    }

    void saveNow() {
        cancelSave();
        save();
    }

    bool read(const std::function<void(ContextDatabase&)>& body) {
        return logged([&] { body(openDatabase()); });
    }

    bool transaction(const std::function<void(ContextDatabase&)>& work) {
        ContextDatabase* db = nullptr;
        if (!logged([&] { db = &openDatabase(); })) return false;
        const sqlite3_int64 before = sqlite3_total_changes64(db->handle());
        if (!logged([&] { db->execute("BEGIN IMMEDIATE"); })) return false;
        const bool done = logged([&] {
            try {
                work(*db);
                db->execute("COMMIT");
            } catch (...) {
                try {
                    db->execute("ROLLBACK");
                } catch (const ContextDatabase::Failure&) {
                }
                throw;
            }
        });
        // Also after a failure: a rollback has put back what was changed,
        // and a damaged database has been replaced.
        if (done && database.get() == db && sqlite3_total_changes64(db->handle()) != before) markChanged();
        return done;
    }

    // 0 when the items were committed, else the code of the failure (-1
    // for one that is not SQLite's).
    int writeSlice(const std::vector<ContextItem>& items) {
        lastFailure = 0;
        const bool committed = transaction([&](ContextDatabase& db) {
            context::ItemWrites writes(db, rememberedGraph(db));
            for (const ContextItem& item : items)
                context::upsertItem(db, item, ownKeys, writes);
            writes.finish();
        });
        keepGraph(committed);
        if (committed) return 0;
        return lastFailure == 0 ? -1 : lastFailure;
    }

    int write(const std::vector<ContextItem>& items) {
        int written = 0;
        const bool committed = transaction([&](ContextDatabase& db) {
            context::ItemWrites writes(db, rememberedGraph(db));
            for (const ContextItem& item : items)
                if (context::upsertItem(db, item, ownKeys, writes)) ++written;
            writes.finish();
        });
        keepGraph(committed);
        return committed ? written : 0;
    }

    std::vector<std::optional<std::int64_t>> participantEntities(const std::vector<ContextParticipant>& participants) {
        std::vector<std::optional<std::int64_t>> ids;
        if (!transaction([&](ContextDatabase& db) {
                context::StoredGraph graph(db);
                for (const ContextParticipant& participant : participants) {
                    const std::optional<context::ResolvedParticipant> person =
                        context::resolveParticipant(participant, ownKeys, graph);
                    ids.push_back(person ? std::optional(person->id) : std::nullopt);
                }
            }))
            return std::vector<std::optional<std::int64_t>>(participants.size());
        return ids;
    }

    void ownIdentities(const std::vector<QString>& addresses, const std::vector<QString>& identities) {
        ownKeys.clear();
        for (const QString& address : addresses)
            for (QString& key : context::emailIdentityKeys(address))
                ownKeys.insert(std::move(key));
        for (const QString& identity : identities)
            for (QString& key : context::identityKeys(identity))
                ownKeys.insert(std::move(key));
    }

    // Removes the items marked in temp.gone with their links and pending
    // relations; the number marked. Inside the caller's transaction.
    static int removeMarked(ContextDatabase& db, const char* mark, const std::vector<ContextDatabase::Value>& values) {
        db.run("CREATE TEMP TABLE IF NOT EXISTS gone(id INTEGER PRIMARY KEY)");
        db.run("DELETE FROM temp.gone");
        db.run(mark, values);
        const int n = int(sqlite3_changes64(db.handle()));
        if (n < 1) return 0;
        for (qint64 kind : {1, 3, 4, 5, 8}) {
            db.run("DELETE FROM link WHERE kind = ?1 AND dst IN (SELECT id FROM temp.gone)", {kind});
            if (kind >= 3 && kind <= 5) {
                db.run("DELETE FROM link WHERE src IN (SELECT id FROM temp.gone) AND kind = ?1", {kind});
                db.run("DELETE FROM pending WHERE src IN (SELECT id FROM temp.gone) AND kind = ?1", {kind});
            }
        }
        db.run("DELETE FROM item WHERE id IN (SELECT id FROM temp.gone)");
        db.run("DELETE FROM temp.gone");
        return n;
    }

    // After items went: their words leave the full-text segments and the
    // freed pages leave the image.
    void compact() {
        if (!database) return;
        logged([&] {
            database->execute("INSERT INTO item_fts(item_fts) VALUES('optimize')");
            database->execute("PRAGMA incremental_vacuum");
        });
    }

    int prune(std::optional<Timestamp> before) {
        const double cutoff = before ? before->unixSeconds() : (clock->now() - kPruneAge).unixSeconds();
        int removed = 0;
        if (!transaction([&](ContextDatabase& db) {
                removed = removeMarked(db, "INSERT INTO temp.gone SELECT id FROM item WHERE coalesce(until, at) < ?1",
                                       {cutoff});
            }))
            return 0;
        if (removed > 0) compact();
        return removed;
    }

    // The people and companies that nothing holds any more: a person in no
    // item and no deal (its company aside), then a company with no member
    // and no deal. What an account's items brought in goes with them;
    // anyone still met elsewhere stays. Entities and items number their rows
    // apart, so every test of a link names its kind. Inside the caller's
    // transaction.
    static void removeUnheldEntities(ContextDatabase& db) {
        using Link = context::ContextLinkKind;
        db.run("CREATE TEMP TABLE IF NOT EXISTS unheld(id INTEGER PRIMARY KEY)");
        db.run("DELETE FROM temp.unheld");
        db.run("INSERT INTO temp.unheld SELECT e.id FROM entity e WHERE e.kind = ?1\n"
               "AND NOT EXISTS (SELECT 1 FROM link WHERE src = e.id AND kind = ?2)\n"
               "AND NOT EXISTS (SELECT 1 FROM link WHERE dst = e.id AND kind = ?3)",
               {qint64(context::rawValue(ContextEntity::Kind::person)), qint64(Link::participant),
                qint64(Link::dealPerson)});
        db.run("DELETE FROM link WHERE kind = ?1 AND src IN (SELECT id FROM temp.unheld)", {qint64(Link::worksAt)});
        db.run("INSERT INTO temp.unheld SELECT e.id FROM entity e WHERE e.kind = ?1\n"
               "AND NOT EXISTS (SELECT 1 FROM link WHERE dst = e.id AND kind IN (?2, ?3))",
               {qint64(context::rawValue(ContextEntity::Kind::company)), qint64(Link::worksAt),
                qint64(Link::dealCompany)});
        db.run("DELETE FROM identity WHERE entity IN (SELECT id FROM temp.unheld)");
        db.run("DELETE FROM entity WHERE id IN (SELECT id FROM temp.unheld)");
        db.run("DELETE FROM temp.unheld");
    }

    int forget(ContextItem::Source source, const std::optional<QString>& account) {
        int removed = 0;
        if (!transaction([&](ContextDatabase& db) {
                if (account) {
                    const QString prefix = storedKeyPrefix(source) + QLatin1Char(':') + *account + QLatin1Char(':');
                    const QString end = prefix + QString::fromUcs4(U"\U0010FFFF", 1);
                    removed = removeMarked(
                        db, "INSERT INTO temp.gone SELECT id FROM item WHERE source = ?1 AND key >= ?2 AND key < ?3",
                        {qint64(context::storedNumber(source)), prefix, end});
                } else {
                    removed = removeMarked(db, "INSERT INTO temp.gone SELECT id FROM item WHERE source = ?1",
                                           {qint64(context::storedNumber(source))});
                }
                if (removed > 0) removeUnheldEntities(db);
            }))
            return 0;
        if (removed > 0) {
            compact();
            saveNow();
        }
        return removed;
    }

    // The account segments of the source's keys; none on failure (logged).
    QSet<QString> accountsInKeys(ContextItem::Source source) {
        QSet<QString> accounts;
        read([&](ContextDatabase& db) {
            db.rows("SELECT DISTINCT substr(key, ?2, instr(substr(key, ?2), ':') - 1) FROM item WHERE source = ?1",
                    {qint64(context::storedNumber(source)), qint64(storedKeyPrefix(source).size() + 2)},
                    [&](sqlite3_stmt* s) {
                        if (QString account = ContextDatabase::text(s, 0); !account.isEmpty()) accounts.insert(account);
                    });
        });
        return accounts;
    }

    int forgetDisconnected(const std::optional<QSet<QString>>& keep, bool slack, bool meetingNotes) {
        int total = 0;
        if (keep) {
            // Every source whose keys carry the Google account: its mail, its
            // calendar and the Drive files live searches kept.
            for (ContextItem::Source source :
                 {ContextItem::Source::gmail, ContextItem::Source::calendar, ContextItem::Source::drive})
                for (const QString& account : accountsInKeys(source))
                    if (!keep->contains(account)) total += forget(source, account);
        }
        if (!slack) total += forget(ContextItem::Source::slack, std::nullopt);
        if (!meetingNotes) total += forget(ContextItem::Source::granola, std::nullopt);
        return total;
    }

    std::vector<ContextHit> search(const context::ContextSearch& query, const std::atomic<bool>* cancel) {
        if (cancel && cancel->load()) return {};
        ContextDatabase* db = nullptr;
        if (!logged([&] { db = &openDatabase(); })) return {};
        std::vector<ContextHit> hits;
        const bool done = logged([&] {
            // The handler stops only this search's statements; it is gone
            // before a failure is handled.
            struct Watch {
                sqlite3* handle;
                ~Watch() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
            } watch{db->handle()};
            if (cancel)
                sqlite3_progress_handler(db->handle(), kCancelCheckSteps, stopWhenCancelled,
                                         const_cast<std::atomic<bool>*>(cancel));
            try {
                hits = context::searchIndex(*db, query, clock->now());
            } catch (const ContextDatabase::Failure& failure) {
                // A search stopped on purpose is no failure of the index.
                if (cancel && cancel->load() && (failure.code & 0xff) == SQLITE_INTERRUPT) return;
                throw;
            }
        });
        return done ? hits : std::vector<ContextHit>();
    }

    bool hasContent() {
        if (fileURL && QFileInfo::exists(*fileURL)) return true;
        if (!database) return false;
        try {
            return database->scalar("SELECT (SELECT count(*) FROM item) + (SELECT count(*) FROM entity)").value_or(0) > 0;
        } catch (const ContextDatabase::Failure&) {
            return false;
        }
    }

    // The key's load ended: an image that waited for it is opened now.
    void keyLoadEnded() {
        if (!std::exchange(waitsForKey, false)) return;
        logged([&] { openDatabase(); });
    }

    void erase() {
        ++epoch;
        cancelSave();
        waitsForKey = false;
        replaceDatabase();
        dirty = false;
        lastSaved.reset();
        if (fileURL) ::unlink(QFile::encodeName(*fileURL).constData());
    }
};

ContextStore::ContextStore(std::optional<QString> fileURL, double saveDelay, Clock& clock)
    : worker_(std::make_shared<Worker>()) {
    worker_->owner = this;
    worker_->fileURL = std::move(fileURL);
    worker_->saveDelay = saveDelay;
    worker_->clock = &clock;
    thread_.setObjectName(QStringLiteral("context store"));
    context_ = new QObject;
    context_->moveToThread(&thread_);
    worker_->context = context_;
    // Heard on the worker, which alone touches the database.
    connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, context_,
            [worker = worker_] { worker->keyLoadEnded(); });
    // The thread starts with the first job.
}

ContextStore::~ContextStore() {
    thread_.quit();
    thread_.wait();
    // With the thread ended, deleting its object drops the jobs still
    // waiting, and their callers get their fallback.
    delete context_;
    // The database is closed here, its statements finalised.
    worker_->database.reset();
}

QCoro::Task<bool> ContextStore::post(std::function<void(Worker&)> job) {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    if (!threadAsked_) {
        threadAsked_ = true;
        // Not before the program's start is over: starting a thread waits
        // for the libraries loading meanwhile. The jobs wait for it in turn.
        afterStart(context_, [this] { thread_.start(); });
    }
    // Only the job holds the promise: a job dropped unrun cancels it.
    QMetaObject::invokeMethod(
        context_,
        [worker = worker_, promise = std::move(promise), job = std::move(job)] {
            job(*worker);
            promise->finish();
        },
        Qt::QueuedConnection);
    co_await done;
    co_return !done.isCanceled();
}

template <class T> QCoro::Task<T> ContextStore::ask(T fallback, std::function<void(Worker&, T&)> job) {
    // The answer is written on the worker and read here only once the job's
    // end came through the event loop.
    auto answer = std::make_shared<T>(std::move(fallback));
    std::function<void(Worker&)> work = [answer, job = std::move(job)](Worker& w) { job(w, *answer); };
    QCoro::Task<bool> running = post(std::move(work));
    co_await std::move(running);
    co_return std::move(*answer);
}

QCoro::Task<bool> ContextStore::databaseJob(std::function<void(ContextDatabase&)> body, bool inTransaction) {
    return ask<bool>(false, [body = std::move(body), inTransaction](Worker& w, bool& ok) {
        ok = inTransaction ? w.transaction(body) : w.read(body);
    });
}

QCoro::Task<> ContextStore::erase() {
    QCoro::Task<bool> running = post([](Worker& w) { w.erase(); });
    co_await std::move(running);
}

QCoro::Task<bool> ContextStore::hasContent() {
    return ask<bool>(false, [](Worker& w, bool& has) { has = w.hasContent(); });
}

QCoro::Task<qint64> ContextStore::epoch() {
    return ask<qint64>(0, [](Worker& w, qint64& epoch) { epoch = w.epoch; });
}

QCoro::Task<> ContextStore::ownIdentities(std::vector<QString> addresses, std::vector<QString> identities) {
    QCoro::Task<bool> running = post([addresses = std::move(addresses), identities = std::move(identities)](Worker& w) {
        w.ownIdentities(addresses, identities);
    });
    co_await std::move(running);
}

QCoro::Task<int> ContextStore::write(std::vector<ContextItem> items) {
    return ask<int>(0, [items = std::move(items)](Worker& w, int& written) { written = w.write(items); });
}

QCoro::Task<int> ContextStore::writeSlice(std::vector<ContextItem> items) {
    return ask<int>(-1, [items = std::move(items)](Worker& w, int& code) { code = w.writeSlice(items); });
}

QCoro::Task<std::vector<std::optional<std::int64_t>>>
ContextStore::participantEntities(std::vector<ContextParticipant> participants) {
    const std::size_t count = participants.size();
    return ask<std::vector<std::optional<std::int64_t>>>(
        std::vector<std::optional<std::int64_t>>(count),
        [participants = std::move(participants)](Worker& w, std::vector<std::optional<std::int64_t>>& ids) {
            ids = w.participantEntities(participants);
        });
}

QCoro::Task<int> ContextStore::writeIfCurrent(std::vector<ContextItem> items, qint64 epoch) {
    // The epoch is compared on the worker, so an erase can't come between.
    return ask<int>(0, [items = std::move(items), epoch](Worker& w, int& written) {
        if (w.epoch == epoch) written = w.write(items);
    });
}

QCoro::Task<int> ContextStore::prune(std::optional<Timestamp> before) {
    return ask<int>(0, [before](Worker& w, int& removed) { removed = w.prune(before); });
}

QCoro::Task<int> ContextStore::forget(ContextItem::Source source, std::optional<QString> account) {
    return ask<int>(0, [source, account = std::move(account)](Worker& w, int& removed) {
        removed = w.forget(source, account);
    });
}

QCoro::Task<int> ContextStore::forgetDisconnected(std::optional<QSet<QString>> keep, bool slackConnected,
                                                  bool meetingNotesConnected) {
    return ask<int>(0, [keep = std::move(keep), slackConnected, meetingNotesConnected](Worker& w, int& removed) {
        removed = w.forgetDisconnected(keep, slackConnected, meetingNotesConnected);
    });
}

QCoro::Task<std::vector<ContextHit>> ContextStore::search(context::ContextSearch query,
                                                          std::shared_ptr<std::atomic<bool>> cancel) {
    return ask<std::vector<ContextHit>>({}, [query = std::move(query), cancel = std::move(cancel)](
                                                Worker& w, std::vector<ContextHit>& hits) {
        hits = w.search(query, cancel.get());
    });
}

QCoro::Task<std::optional<ContextHit>> ContextStore::hit(QString key) {
    return read<std::optional<ContextHit>>(std::nullopt, [key = std::move(key)](ContextDatabase& db) {
        return context::hitForKey(db, key);
    });
}

QCoro::Task<std::optional<ContextNeighbours>> ContextStore::neighbours(std::int64_t entity) {
    return read<std::optional<ContextNeighbours>>(std::nullopt, [entity](ContextDatabase& db) {
        return context::neighbourhood(db, entity);
    });
}

QCoro::Task<ContextResolution> ContextStore::resolve(QString text, std::set<ContextEntity::Kind> kinds) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) co_return ContextResolution::unknown();
    QCoro::Task<std::vector<ContextEntity>> reading =
        read<std::vector<ContextEntity>>({}, [trimmed, kinds = std::move(kinds)](ContextDatabase& db) {
            return context::entityCandidates(db, trimmed, context::kResolutionCandidates, kinds);
        });
    const std::vector<ContextEntity> candidates = co_await std::move(reading);
    co_return context::resolveAmong(trimmed, candidates);
}

QCoro::Task<ContextQuery::Scope> ContextStore::scopeFor(ContextEntity entity) {
    if (entity.kind == ContextEntity::Kind::person) co_return ContextQuery::Scope::forEntity(entity, std::nullopt);
    QCoro::Task<std::optional<ContextNeighbours>> reading = neighbours(entity.id);
    const std::optional<ContextNeighbours> around = co_await std::move(reading);
    co_return ContextQuery::Scope::forEntity(entity, around);
}

QCoro::Task<> ContextStore::saveNow() {
    QCoro::Task<bool> running = post([](Worker& w) { w.saveNow(); });
    co_await std::move(running);
}

} // namespace brx
