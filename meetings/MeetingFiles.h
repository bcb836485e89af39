#pragma once

// The meetings folder on disk: one sealed "<id>.json" per finished meeting
// and one "recording-<id>" folder (owner only) per recording not yet written
// up, holding its sealed "meeting.json" and the raw tracks "you.pcm" and
// "them.pcm". This is the only reader and writer of those files.
//
// Only a record id (isRecordID: a UUID) is ever joined to the folder to name
// a file, and only direct children of the folder are removed. Files that do
// not read are set aside by the file store under the label "meeting" (their
// names hold "-unreadable-" and are never read as records again). A file
// read before the local data key came stays as it is, is never written over
// or removed, and is read once the key comes: the listing is made again
// then (generation moves). Every operation may be called from any thread.

#include "meetings/MeetingStore.h"
#include "meetings/TrackWriter.h"
#include "model/records/MeetingRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brx::meetings {

// The record of a recording not yet written up, its folder's "meeting.json".
// `attempts`: how often writing it up was tried; absent before the first.
struct UnfinishedRecording {
#define BRX_UNFINISHEDRECORDING_FIELDS(F)                                                                    \
    F(QString, id)                                                                                           \
    F(QString, title)                                                                                        \
    F(Timestamp, start)                                                                                      \
    F(MeetingPeople, attendees)                                                                              \
    F(std::optional<int>, attempts)                                                                          \
    F(std::optional<bool>, confirmedByMe)
    BRX_FIELDS(BRX_UNFINISHEDRECORDING_FIELDS)
};
BRX_RECORD(UnfinishedRecording)

// The two tracks of a recording, the microphone's first.
struct RecordingTracks {
    std::shared_ptr<PCMTrack> you;
    std::shared_ptr<PCMTrack> them;
};

class MeetingFiles : public MeetingRecordSource {
public:
    // The title of a left-behind recording whose own record does not read.
    static QString untitledRecording() { return QStringLiteral("Call"); }

    explicit MeetingFiles(QString folder);
    const QString& folder() const { return folder_; }

    // Every finished record that reads, in the folder's listing order. The
    // list is kept until a save or delete, once every file read or was set
    // aside and no save or delete ended while the folder was read; otherwise
    // the next call reads the folder again.
    std::vector<MeetingRecord> loadAll();
    // The one record, read from disk; none for an id that is not a record id.
    std::optional<MeetingRecord> load(const QString& id);
    // Writes the record sealed; true only when it is on disk.
    bool save(const MeetingRecord& record);
    // Removes the record's file; a recording folder of that id stays. True
    // when no file of the record is left. A file that waits for the key is
    // not removed (false): what it holds is not known yet.
    bool deleteRecord(const QString& id);
    // The record's search text (MeetingRecord::searchText), kept per id until
    // the record is saved or deleted. Once a record was saved in this run, a
    // text is kept only when made from the version last saved (and none once
    // it was deleted): a record listed before a save ended, or one edited and
    // not yet saved, never leaves its text to answer for the saved one.
    QString searchText(const MeetingRecord& record);

    // Every "recording-<id>" folder with a record id. One whose
    // "meeting.json" does not read (it is set aside) is listed as
    // untitledRecording() starting at the folder's time, so that its sound
    // is written up or removed like any other. One whose "meeting.json"
    // waits for the local data key is left out until the key comes: its
    // title, start and people are in that file.
    std::vector<UnfinishedRecording> unfinished();
    // The recordings whose "meeting.json" waits for the local data key.
    QStringList recordingsWaitingForKey() const;
    // Makes the recording's folder (0700; an existing one is kept), writes
    // and reads back its "meeting.json", and opens both tracks empty.
    std::expected<RecordingTracks, QString> beginRecording(const UnfinishedRecording& recording);
    // Writes a recording's "meeting.json" again (its attempts counted);
    // true only when it reads back equal.
    bool saveRecording(const UnfinishedRecording& recording);
    // The path of one side's track of the recording `id` (a record id).
    QString trackPath(const QString& id, MeetingSpeaker side) const;
    // Removes the recording's folder with all it holds; nothing for an id
    // that is not a record id.
    void removeRecording(const QString& id);

    // Called by loadAll once the folder is read and by searchText once the
    // text is made, each before what it made is kept, on the caller's
    // thread. For tests: a save made then is one that ended meanwhile.
    void setBeforeKeepingForTesting(std::function<void()> hook) { beforeKeeping_ = std::move(hook); }

    // MeetingRecordSource.
    std::vector<MeetingRecord> readAll() override { return loadAll(); }
    bool remove(const QString& id) override { return deleteRecord(id); }
    // Also moves each time the local data key comes, so that a listing made
    // without the files that waited for it is made again.
    quint64 generation() const override;

private:
    QString recordPath(const QString& id) const;
    QString recordingFolder(const QString& id) const;
    // `saved`: the digest (hashOf) of the record just saved; none for a
    // delete.
    void changed(const QString& id, std::optional<quint64> saved);

    const QString folder_;
    std::atomic<quint64> generation_ = 0;
    std::mutex listLock_;
    std::optional<std::vector<MeetingRecord>> list_;
    std::mutex searchLock_;
    QHash<QString, QString> searchTexts_;
    // Per id saved or deleted in this run: the digest of the version last
    // saved, none once deleted. Ids not in it hold what was on disk at start.
    QHash<QString, std::optional<quint64>> lastSaved_;
    std::function<void()> beforeKeeping_;
};

// The process's one MeetingFiles over "meetings" in the app's folder; none
// when there is no app folder.
std::shared_ptr<MeetingFiles> appMeetingFiles();

} // namespace brx::meetings
