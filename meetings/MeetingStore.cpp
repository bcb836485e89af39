#include "meetings/MeetingStore.h"

#include "foundation/Text.h"
#include "meetings/MeetingFiles.h"

#include <QFuture>
#include <QPromise>
#include <QUuid>
#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <qcoro/qcorofuture.h>

namespace brx::meetings {

namespace {

bool attended(const Person& person, const MeetingPerson& attendee) {
    const QString address = keyFold(attendee.email.trimmed());
    if (person.domain) return address.endsWith(u'@' + keyFold(*person.domain));
    if (person.email) return !address.isEmpty() && address == keyFold(person.email->trimmed());
    // By name only someone invited without an address: one with an address
    // of their own is somebody else.
    return address.isEmpty() && !person.name.trimmed().isEmpty() &&
           keyFold(attendee.name.trimmed()) == keyFold(person.name.trimmed());
}

// What the index keeps of a record.
MeetingRecord indexed(const MeetingRecord& record) {
    MeetingRecord kept;
    kept.id = record.id;
    kept.title = record.title;
    kept.start = record.start;
    kept.end = record.end;
    kept.attendees = record.attendees;
    return kept;
}

} // namespace

std::vector<MeetingRecord> recordsWith(const Person& person, const std::vector<MeetingRecord>& records,
                                       qsizetype limit) {
    std::vector<MeetingRecord> found;
    for (const MeetingRecord& record : records)
        if (std::ranges::any_of(record.attendees, [&](const MeetingPerson& a) { return attended(person, a); }))
            found.push_back(record);
    std::ranges::stable_sort(found, recordingOrder);
    if (limit >= 0 && qsizetype(found.size()) > limit) found.resize(size_t(limit));
    return found;
}

// The worker's side: touched only on the worker thread, but the flag that
// the records changed, which any thread may raise.
struct MeetingStore::Worker {
    std::unique_ptr<MeetingRecordSource> source;
    std::optional<std::vector<MeetingRecord>> index;
    std::vector<QString> searchTexts; // one per record of the index
    // The places of the records matching the last pieces asked, newest
    // asked last, until the index is made again: a palette asks once per
    // keystroke, and a line typed on (or taken back to one asked before)
    // narrows down what an earlier answer found instead of reading every
    // transcript again.
    std::vector<std::pair<QStringList, std::vector<std::size_t>>> matches;
    std::mutex changedLock;
    bool changed = false;
    quint64 generation = 0; // of the source, when the index was made

    // The places of the records whose search text holds every piece, in
    // the index's order.
    std::vector<std::size_t> placesMatching(const QStringList& pieces) {
        const std::vector<MeetingRecord>& all = records();
        for (const auto& [asked, places] : matches)
            if (asked == pieces) return places;
        // Every record holding the pieces held each piece of an earlier
        // question whose pieces lie within these ones.
        const std::vector<std::size_t>* within = nullptr;
        for (const auto& [asked, places] : matches) {
            const bool narrows = std::ranges::all_of(asked, [&](const QString& earlier) {
                return std::ranges::any_of(pieces, [&](const QString& piece) { return piece.contains(earlier); });
            });
            if (narrows && (!within || places.size() < within->size())) within = &places;
        }
        const auto holds = [&](std::size_t i) {
            return std::ranges::all_of(pieces, [&](const QString& piece) { return searchTexts[i].contains(piece); });
        };
        std::vector<std::size_t> found;
        if (within) {
            for (std::size_t i : *within)
                if (holds(i)) found.push_back(i);
        } else {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (holds(i)) found.push_back(i);
        }
        constexpr std::size_t kKept = 32;
        if (matches.size() == kKept) matches.erase(matches.begin());
        matches.emplace_back(pieces, found);
        return found;
    }

    const std::vector<MeetingRecord>& records() {
        {
            std::lock_guard lock(changedLock);
            if (std::exchange(changed, false)) index.reset();
        }
        if (const quint64 now = source->generation(); now != generation) {
            generation = now;
            index.reset();
        }
        if (!index) {
            std::vector<MeetingRecord> all = source->readAll();
            index.emplace();
            index->reserve(all.size());
            searchTexts.clear();
            searchTexts.reserve(all.size());
            matches.clear();
            for (const MeetingRecord& record : all) {
                index->push_back(indexed(record));
                searchTexts.push_back(MeetingRecord::searchText(record));
            }
        }
        return *index;
    }
};

MeetingStore::MeetingStore(std::unique_ptr<MeetingRecordSource> source) : worker_(std::make_shared<Worker>()) {
    worker_->source = std::move(source);
    thread_.setObjectName(QStringLiteral("meeting store"));
    context_ = new QObject;
    context_->moveToThread(&thread_);
    // The thread starts with the first question. The main window makes its
    // store as it opens, while the display's driver may still be loading,
    // and a thread started then waits for that load to end.
}

MeetingStore::~MeetingStore() {
    thread_.quit();
    thread_.wait();
    // With the thread ended, deleting its object drops the questions still
    // waiting for it, and their askers are told there is no answer.
    delete context_;
}

QCoro::Task<std::vector<MeetingRecord>> MeetingStore::recordsWith(Person person, qsizetype limit) {
    return ask([person = std::move(person), limit](Worker& worker) {
        return meetings::recordsWith(person, worker.records(), limit);
    });
}

QCoro::Task<std::vector<MeetingRecord>> MeetingStore::recordsMatching(QStringList pieces, qsizetype limit) {
    return ask([pieces = std::move(pieces), limit](Worker& worker) {
        // The places of the matches first: only those kept are copied.
        std::vector<std::size_t> places = worker.placesMatching(pieces);
        const std::vector<MeetingRecord>& records = *worker.index;
        std::ranges::stable_sort(places,
                                 [&](std::size_t a, std::size_t b) { return recordingOrder(records[a], records[b]); });
        if (limit >= 0 && qsizetype(places.size()) > limit) places.resize(size_t(limit));
        std::vector<MeetingRecord> found;
        found.reserve(places.size());
        for (std::size_t i : places)
            found.push_back(records[i]);
        return found;
    });
}

QCoro::Task<std::vector<MeetingRecord>> MeetingStore::ask(std::function<std::vector<MeetingRecord>(Worker&)> question) {
    // The answer is written on the worker before the promise finishes, and
    // read here only once the finish has come through the event loop. A
    // store that goes away first drops the work unanswered: nothing found.
    auto answer = std::make_shared<std::vector<MeetingRecord>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    if (!thread_.isRunning())
        thread_.start();
    // Only the work holds the promise: work dropped unanswered cancels it.
    QMetaObject::invokeMethod(context_, [worker = worker_, promise = std::move(promise), answer,
                                         question = std::move(question)] {
        *answer = question(*worker);
        promise->finish();
    });
    co_await done;
    if (done.isCanceled()) co_return {};
    co_return std::move(*answer);
}

QCoro::Task<std::vector<MeetingRecord>> MeetingStore::allRecords() {
    return ask([](Worker& worker) {
        std::vector<MeetingRecord> all = worker.records();
        std::ranges::stable_sort(all, recordingOrder);
        return all;
    });
}

QCoro::Task<std::vector<MeetingRecord>>
MeetingStore::wholeRecordsWhere(std::function<bool(const MeetingRecord&)> pick,
                                std::function<bool(const MeetingRecord&)> keep, qsizetype limit) {
    return ask([pick = std::move(pick), keep = std::move(keep), limit](Worker& worker) {
        std::vector<MeetingRecord> picked;
        for (const MeetingRecord& record : worker.records())
            if (pick(record)) picked.push_back(record);
        std::ranges::stable_sort(picked, recordingOrder);
        std::vector<MeetingRecord> found;
        for (const MeetingRecord& record : picked) {
            if (limit >= 0 && qsizetype(found.size()) >= limit) break;
            std::optional<MeetingRecord> whole = worker.source->load(record.id);
            if (whole && keep(*whole)) found.push_back(std::move(*whole));
        }
        return found;
    });
}

bool isRecordID(const QString& id) {
    return id.size() == 36 && !QUuid::fromString(id).isNull() && QUuid::fromString(id).toString(QUuid::WithoutBraces) == id.toLower();
}

QString newRecordID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QCoro::Task<bool> MeetingStore::remove(QString id) {
    if (!isRecordID(id))
        co_return false;
    // The answer carries the outcome: one (empty) record when the removal
    // failed.
    std::function<std::vector<MeetingRecord>(Worker&)> removal = [id](Worker& worker) {
        const bool gone = worker.source->remove(id);
        worker.index.reset();
        return gone ? std::vector<MeetingRecord>{} : std::vector<MeetingRecord>(1);
    };
    QCoro::Task<std::vector<MeetingRecord>> asking = ask(std::move(removal));
    const std::vector<MeetingRecord> failed = co_await std::move(asking);
    co_return failed.empty();
}

QCoro::Task<std::optional<MeetingRecord>> MeetingStore::record(QString id) {
    std::function<std::vector<MeetingRecord>(Worker&)> reading = [id](Worker& worker) {
        std::optional<MeetingRecord> found = worker.source->load(id);
        return found ? std::vector<MeetingRecord>{std::move(*found)} : std::vector<MeetingRecord>{};
    };
    QCoro::Task<std::vector<MeetingRecord>> asking = ask(std::move(reading));
    std::vector<MeetingRecord> found = co_await std::move(asking);
    if (found.empty())
        co_return std::nullopt;
    co_return std::move(found.front());
}

QCoro::Task<std::optional<MeetingRecord>>
MeetingStore::wholeRecordOf(std::function<std::optional<QString>(const std::vector<MeetingRecord>&)> pick) {
    std::function<std::vector<MeetingRecord>(Worker&)> reading = [pick = std::move(pick)](Worker& worker) {
        const std::optional<QString> id = pick(worker.records());
        std::optional<MeetingRecord> found = id ? worker.source->load(*id) : std::nullopt;
        return found ? std::vector<MeetingRecord>{std::move(*found)} : std::vector<MeetingRecord>{};
    };
    QCoro::Task<std::vector<MeetingRecord>> asking = ask(std::move(reading));
    std::vector<MeetingRecord> found = co_await std::move(asking);
    if (found.empty())
        co_return std::nullopt;
    co_return std::move(found.front());
}

std::expected<std::optional<MeetingRecord>, QString> MeetingStore::saveNotes(const QString& id,
                                                                            std::optional<QString> notes) {
    std::optional<MeetingRecord> stored = worker_->source->load(id);
    if (!stored)
        return std::optional<MeetingRecord>();
    stored->notes = std::move(notes);
    if (!worker_->source->save(*stored))
        return std::unexpected(QStringLiteral("the meeting's file could not be written."));
    recordsChanged();
    return stored;
}

void MeetingStore::recordsChanged() {
    std::lock_guard lock(worker_->changedLock);
    worker_->changed = true;
}

namespace {

class NoMeetingFiles : public MeetingRecordSource {
public:
    std::vector<MeetingRecord> readAll() override { return {}; }
};

} // namespace

std::unique_ptr<MeetingStore> MeetingStore::withoutFiles() {
    return std::make_unique<MeetingStore>(std::make_unique<NoMeetingFiles>());
}

namespace {

// The store's own hold on files it shares with the recorder.
class SharedMeetingFiles : public MeetingRecordSource {
public:
    explicit SharedMeetingFiles(std::shared_ptr<MeetingFiles> files) : files_(std::move(files)) {}
    std::vector<MeetingRecord> readAll() override { return files_->readAll(); }
    bool remove(const QString& id) override { return files_->remove(id); }
    std::optional<MeetingRecord> load(const QString& id) override { return files_->load(id); }
    bool save(const MeetingRecord& record) override { return files_->save(record); }
    quint64 generation() const override { return files_->generation(); }

private:
    std::shared_ptr<MeetingFiles> files_;
};

} // namespace

std::unique_ptr<MeetingStore> MeetingStore::overAppFiles() {
    std::shared_ptr<MeetingFiles> files = appMeetingFiles();
    return files ? overFiles(std::move(files)) : withoutFiles();
}

std::unique_ptr<MeetingStore> MeetingStore::overFiles(std::shared_ptr<MeetingFiles> files) {
    return std::make_unique<MeetingStore>(std::make_unique<SharedMeetingFiles>(std::move(files)));
}

} // namespace brx::meetings
