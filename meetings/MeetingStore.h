#pragma once

// The stored meeting records, as the rest of the system asks for them. The
// records are read by the store's own worker thread, which alone touches
// them: it reads every record once, keeps an index of what is asked of them
// (id, title, start and attendees, without transcripts or notes) and
// answers every question from that index until the store is told that the
// records changed. The main thread only asks and takes the answer back
// through the event loop, so it never opens a meeting file. The index keeps
// each record's search text beside it, worked out once per record.

#include "model/records/MeetingRecord.h"
#include "model/records/Person.h"

#include <QObject>
#include <QStringList>
#include <QThread>
#include <expected>
#include <optional>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meetings {

class MeetingFiles;

// Where the records come from: the store's one way to what is on disk.
class MeetingRecordSource {
public:
    virtual ~MeetingRecordSource() = default;
    // Every stored record that can be read; one that cannot is skipped.
    // Called on the store's worker only.
    virtual std::vector<MeetingRecord> readAll() = 0;
    // Removes the record's file "<id>.json"; `id` is a record id (see
    // isRecordID). True when no such file is left. Called on the store's
    // worker only.
    virtual bool remove(const QString& id) { (void)id; return true; }
    // One record read whole, and one written whole (true when it was). Any
    // thread.
    virtual std::optional<MeetingRecord> load(const QString& id) { (void)id; return std::nullopt; }
    virtual bool save(const MeetingRecord& record) { (void)record; return false; }
    // Changes whenever the records on disk were changed through the source;
    // the store reads them again when it moved on. Any thread.
    virtual quint64 generation() const { return 0; }
};

// A record id is a UUID in its 36-character form without braces; only such
// an id is ever joined to the meetings folder to name a file.
bool isRecordID(const QString& id);
// A new record id.
QString newRecordID();

// The records that `person` attended (for a company, anyone at its domain),
// newest start first, at most `limit`. A person is known by address, or by
// name when they have none.
std::vector<MeetingRecord> recordsWith(const Person& person, const std::vector<MeetingRecord>& records,
                                       qsizetype limit);

class MeetingStore {
public:
    explicit MeetingStore(std::unique_ptr<MeetingRecordSource> source);
    // Stops the worker once its current work is done.
    ~MeetingStore();
    MeetingStore(const MeetingStore&) = delete;
    MeetingStore& operator=(const MeetingStore&) = delete;

    // recordsWith over every stored record, worked out on the worker. The
    // answer comes on the thread that asked.
    QCoro::Task<std::vector<MeetingRecord>> recordsWith(Person person, qsizetype limit);
    // The records whose search text holds every piece (lower case; every
    // record for none), later start first, at most `limit`; worked out on
    // the worker.
    QCoro::Task<std::vector<MeetingRecord>> recordsMatching(QStringList pieces, qsizetype limit);
    // Every stored record as the index keeps it (id, title, start, end and
    // attendees), newest start first, worked out on the worker.
    QCoro::Task<std::vector<MeetingRecord>> allRecords();
    // The records that `pick` chooses from the index, newest start first,
    // each read whole; of those, the ones `keep` accepts whole, at most
    // `limit`. All on the worker.
    QCoro::Task<std::vector<MeetingRecord>> wholeRecordsWhere(std::function<bool(const MeetingRecord&)> pick,
                                                              std::function<bool(const MeetingRecord&)> keep,
                                                              qsizetype limit);
    // The records changed: the next question reads them again.
    void recordsChanged();
    // Removes the record `id` on the worker and reads the records again on
    // the next question. An id that is not a record id is refused and
    // nothing is removed. Ends once the removal was tried: true when the
    // record is gone.
    QCoro::Task<bool> remove(QString id);
    // The record `id` read whole (with its transcript and notes), on the
    // worker; none when it cannot be read.
    QCoro::Task<std::optional<MeetingRecord>> record(QString id);
    // The record that `pick` chooses from the index (id, title, start, end
    // and attendees), read whole; both on the worker. None when it picks
    // none or the record cannot be read.
    QCoro::Task<std::optional<MeetingRecord>>
    wholeRecordOf(std::function<std::optional<QString>(const std::vector<MeetingRecord>&)> pick);
    // Reads the record `id` afresh, sets its notes and writes it back, on the
    // calling thread (so that it also runs as the program quits). None when
    // no readable record is left; the failure's sentence when the write
    // failed.
    std::expected<std::optional<MeetingRecord>, QString> saveNotes(const QString& id, std::optional<QString> notes);

    // A store that holds no record, for views shown without a meetings
    // folder.
    static std::unique_ptr<MeetingStore> withoutFiles();
    // A store over the sealed meeting files in `files`' folder, which the
    // recorder shares.
    static std::unique_ptr<MeetingStore> overFiles(std::shared_ptr<MeetingFiles> files);
    // overFiles on the app's meetings folder (appMeetingFiles); withoutFiles
    // when there is no app folder.
    static std::unique_ptr<MeetingStore> overAppFiles();

private:
    struct Worker;
    // Runs `question` over the index on the worker; its answer comes back on
    // the thread that asked, none when the store went away first.
    QCoro::Task<std::vector<MeetingRecord>>
    ask(std::function<std::vector<MeetingRecord>(Worker&)> question);
    QThread thread_;
    std::shared_ptr<Worker> worker_;
    QObject* context_ = nullptr; // lives on the worker thread
};

} // namespace brx::meetings
