#include "context/ContextMeetingRecords.h"

#include "meetings/MeetingFiles.h"

#include <QDir>

namespace brx::context {

MeetingRecordCache::MeetingRecordCache(std::shared_ptr<meetings::MeetingFiles> files) : files_(std::move(files)) {}

std::vector<StampedMeetingRecord> MeetingRecordCache::read() {
    std::lock_guard held(lock_);
    const QString suffix = QStringLiteral(".json");
    const QString folder = files_->folder();
    std::map<QString, Entry> kept;
    std::vector<StampedMeetingRecord> out;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                     QDir::Unsorted);
    for (const QString& name : names) {
        // Set-aside files keep ".json" but are never records again.
        if (!name.endsWith(suffix) || name.contains(QStringLiteral("-unreadable-"))) continue;
        const std::optional<FileStamp> stamp = fileStamp(folder + u'/' + name);
        if (!stamp) continue;
        if (auto known = byName_.find(name); known != byName_.end() && known->second.stamp == *stamp) {
            out.emplace_back(known->second.record, *stamp);
            kept.insert(byName_.extract(known));
            continue;
        }
        // Only a record id names a file that is read (MeetingFiles checks).
        ++filesRead_;
        std::optional<MeetingRecord> record = files_->load(name.chopped(suffix.size()));
        if (!record) continue;
        // A file replaced while it was read is read again next time.
        if (fileStamp(folder + u'/' + name) == stamp) kept.emplace(name, Entry{*stamp, *record});
        out.emplace_back(std::move(*record), *stamp);
    }
    byName_ = std::move(kept);
    return out;
}

int MeetingRecordCache::filesRead() const {
    std::lock_guard held(lock_);
    return filesRead_;
}

} // namespace brx::context
