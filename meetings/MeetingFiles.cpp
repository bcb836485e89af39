#include "meetings/MeetingFiles.h"

#include "foundation/AppFolder.h"
#include "foundation/CodecImpl.h"
#include "foundation/LocalCipher.h"
#include "model/SaveJSONFile.h"
#include "state/JSONFileStore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace brx::meetings {

BRX_RECORD_IMPL(UnfinishedRecording, BRX_UNFINISHEDRECORDING_FIELDS)

namespace {

Q_LOGGING_CATEGORY(meetingsLog, "brenvix.meetings")

const QString kLabel = QStringLiteral("meeting");
const QString kRecordingPrefix = QStringLiteral("recording-");
const QString kRecordFile = QStringLiteral("meeting.json");

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The folder's direct entries, by name; none when it cannot be listed.
QStringList entries(const QString& folder, QDir::Filters filters) {
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
}

// How many loads of the local data key have ended. A listing made before
// one of them may lack the files that waited for the key, so each moves
// every folder's generation. Counted on the thread that loaded the key,
// which may be the keyring's own worker: nothing here asks for the key.
std::atomic<quint64>& keyLoads() {
    static std::atomic<quint64> count{0};
    static const QMetaObject::Connection counting =
        QObject::connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, [] { ++count; });
    (void)counting;
    return count;
}

} // namespace

MeetingFiles::MeetingFiles(QString folder) : folder_(std::move(folder)) { keyLoads(); }

quint64 MeetingFiles::generation() const { return generation_.load() + keyLoads().load(); }

QString MeetingFiles::recordPath(const QString& id) const { return folder_ + u'/' + id + QStringLiteral(".json"); }

QString MeetingFiles::recordingFolder(const QString& id) const { return folder_ + u'/' + kRecordingPrefix + id; }

void MeetingFiles::changed(const QString& id, std::optional<quint64> saved) {
    // The count moves once, under the listing's lock, before the listing is
    // emptied: a listing made before this change then finds the count moved
    // when it comes to be kept, and is not kept; one kept before the count
    // moved is emptied right after.
    {
        std::lock_guard held(listLock_);
        ++generation_;
        list_.reset();
    }
    // The id's text goes with the version it was made from; from now on only
    // a text of the version saved here is kept under the id.
    {
        std::lock_guard held(searchLock_);
        searchTexts_.remove(id);
        lastSaved_.insert(id, saved);
    }
}

std::vector<MeetingRecord> MeetingFiles::loadAll() {
    quint64 listed = 0;
    {
        std::lock_guard held(listLock_);
        if (list_) return *list_;
        listed = generation_.load();
    }
    std::vector<MeetingRecord> records;
    qsizetype total = 0, notRead = 0, leftInPlace = 0;
    for (const QString& name : entries(folder_, QDir::Files)) {
        // Set-aside files keep ".json" but are never records again.
        if (!name.endsWith(QStringLiteral(".json")) || name.contains(QStringLiteral("-unreadable-"))) continue;
        ++total;
        const QString path = folder_ + u'/' + name;
        if (std::optional<MeetingRecord> record = JSONFileStore::load<MeetingRecord>(path, kLabel)) {
            records.push_back(std::move(*record));
            continue;
        }
        ++notRead;
        // A file still in its place (its key unavailable, or it could not be
        // moved) will be tried again; one set aside or gone will not.
        if (exists(path)) ++leftInPlace;
    }
    if (notRead > 0) qCInfo(meetingsLog, "%lld of %lld meetings couldn't be read", qlonglong(notRead), qlonglong(total));
    if (beforeKeeping_) beforeKeeping_();
    if (leftInPlace == 0) {
        // Kept only when no save or delete ended while the folder was read:
        // a record saved meanwhile may be missing from the listing.
        std::lock_guard held(listLock_);
        if (generation_.load() == listed) list_ = records;
    }
    return records;
}

std::optional<MeetingRecord> MeetingFiles::load(const QString& id) {
    if (!isRecordID(id)) return std::nullopt;
    return JSONFileStore::load<MeetingRecord>(recordPath(id), kLabel);
}

bool MeetingFiles::save(const MeetingRecord& record) {
    bool saved = false;
    if (isRecordID(record.id)) saved = saveJSONFile(record, recordPath(record.id), kLabel);
    else qCWarning(meetingsLog) << "not saving a meeting whose id is not a record id";
    changed(record.id, hashOf(record));
    return saved;
}

bool MeetingFiles::deleteRecord(const QString& id) {
    if (!isRecordID(id)) return false;
    const QString path = recordPath(id);
    if (JSONFileStore::isHeldForKey(path)) {
        qCWarning(meetingsLog) << "not removing a meeting whose file waits for the keyring";
        return false;
    }
    const bool gone = QFile::remove(path) || !QFileInfo::exists(path);
    changed(id, std::nullopt);
    return gone;
}

QString MeetingFiles::searchText(const MeetingRecord& record) {
    {
        std::lock_guard held(searchLock_);
        const auto found = searchTexts_.constFind(record.id);
        if (found != searchTexts_.constEnd()) return *found;
    }
    QString text = MeetingRecord::searchText(record);
    const quint64 madeFrom = hashOf(record);
    if (beforeKeeping_) beforeKeeping_();
    // The record may have been listed before a save or delete that has
    // ended since (before this call or while the text was made): its text
    // is kept only when it is of the version last saved, so it can never
    // answer for a newer one. One entry per id, the saved version's.
    std::lock_guard held(searchLock_);
    const auto saved = lastSaved_.constFind(record.id);
    if (saved == lastSaved_.constEnd() || *saved == madeFrom) searchTexts_.insert(record.id, text);
    return text;
}

std::vector<UnfinishedRecording> MeetingFiles::unfinished() {
    std::vector<UnfinishedRecording> found;
    for (const QString& name : entries(folder_, QDir::Dirs | QDir::NoSymLinks)) {
        if (!name.startsWith(kRecordingPrefix)) continue;
        const QString id = name.mid(kRecordingPrefix.size());
        if (!isRecordID(id)) continue;
        const QString folder = folder_ + u'/' + name;
        const QString path = folder + u'/' + kRecordFile;
        std::optional<UnfinishedRecording> recording = JSONFileStore::load<UnfinishedRecording>(path, kLabel);
        if (recording && recording->id == id) {
            found.push_back(std::move(*recording));
            continue;
        }
        // Its record waits for the key: neither an orphan nor removable yet.
        if (!recording && JSONFileStore::isHeldForKey(path)) continue;
        // Its record is set aside (or names another recording): the sound
        // stays known, as a call starting when the folder was made.
        const QFileInfo info(folder);
        QDateTime made = info.birthTime();
        if (!made.isValid()) made = info.metadataChangeTime();
        UnfinishedRecording orphan;
        orphan.id = id;
        orphan.title = untitledRecording();
        orphan.start = Timestamp::fromUnixSeconds(double(made.toMSecsSinceEpoch()) / 1000.0);
        found.push_back(std::move(orphan));
    }
    return found;
}

QStringList MeetingFiles::recordingsWaitingForKey() const {
    QStringList waiting;
    for (const QString& name : entries(folder_, QDir::Dirs | QDir::NoSymLinks)) {
        const QString id = name.mid(kRecordingPrefix.size());
        if (name.startsWith(kRecordingPrefix) && isRecordID(id) &&
            JSONFileStore::isHeldForKey(folder_ + u'/' + name + u'/' + kRecordFile))
            waiting << id;
    }
    return waiting;
}

bool MeetingFiles::saveRecording(const UnfinishedRecording& recording) {
    if (!isRecordID(recording.id)) return false;
    const QString path = recordingFolder(recording.id) + u'/' + kRecordFile;
    if (!saveJSONFile(recording, path, kLabel)) return false;
    const std::optional<UnfinishedRecording> back = JSONFileStore::load<UnfinishedRecording>(path, kLabel);
    return back && *back == recording;
}

std::expected<RecordingTracks, QString> MeetingFiles::beginRecording(const UnfinishedRecording& recording) {
    if (!isRecordID(recording.id)) return std::unexpected(QStringLiteral("a recording's id is not a record id"));
    const QString folder = recordingFolder(recording.id);
    if (!QDir().mkpath(folder_)) return std::unexpected(QStringLiteral("couldn't make the meetings folder"));
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(QStringLiteral("couldn't make %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!saveRecording(recording)) return std::unexpected(QStringLiteral("the recording's record didn't read back"));
    auto you = PCMTrack::create(trackPath(recording.id, MeetingSpeaker::you));
    if (!you) return std::unexpected(you.error());
    auto them = PCMTrack::create(trackPath(recording.id, MeetingSpeaker::them));
    if (!them) return std::unexpected(them.error());
    return RecordingTracks{std::move(*you), std::move(*them)};
}

QString MeetingFiles::trackPath(const QString& id, MeetingSpeaker side) const {
    return recordingFolder(id) + (side == MeetingSpeaker::you ? QStringLiteral("/you.pcm") : QStringLiteral("/them.pcm"));
}

void MeetingFiles::removeRecording(const QString& id) {
    if (!isRecordID(id)) return;
    // A direct child of the meetings folder, never followed through a link.
    const QString folder = recordingFolder(id);
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir()) {
        if (info.isSymLink()) QFile::remove(folder);
        return;
    }
    QDir(folder).removeRecursively();
}

std::shared_ptr<MeetingFiles> appMeetingFiles() {
    static const std::shared_ptr<MeetingFiles> files = []() -> std::shared_ptr<MeetingFiles> {
        const std::optional<QString> app = appSupportFolder();
        if (!app) return nullptr;
        return std::make_shared<MeetingFiles>(*app + QStringLiteral("/meetings"));
    }();
    return files;
}

} // namespace brx::meetings
