#pragma once

// The recorded meetings an indexing pass reads, each with the stamp of the
// file it came from. Unsealing a record is dear, so the files are read
// through a cache keyed by file name and stamp: a refresh after one record
// was saved unseals only that one.

#include "model/records/MeetingRecord.h"
#include "platform/AtomicFile.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brx {

namespace meetings {
class MeetingFiles;
}

// A recorded meeting as a pass sees it. Two read from files are the same
// when their id and file stamp are; one not read from a file (no stamp) is
// compared whole.
struct StampedMeetingRecord {
    StampedMeetingRecord(MeetingRecord r, std::optional<FileStamp> s = std::nullopt)
        : record(std::move(r)), stamp(s) {}
    MeetingRecord record;
    std::optional<FileStamp> stamp;

    bool operator==(const StampedMeetingRecord& other) const {
        if (record.id != other.record.id || stamp != other.stamp) return false;
        return stamp || record == other.record;
    }
};

namespace context {

// The finished records of a meetings folder. Any thread; callers are served
// one at a time.
class MeetingRecordCache {
  public:
    explicit MeetingRecordCache(std::shared_ptr<meetings::MeetingFiles> files);

    // Every finished record that reads, in the folder's listing order. A
    // file whose name and stamp are unchanged since it last read is not
    // read again; one that did not read is tried again next time.
    std::vector<StampedMeetingRecord> read();
    // How many record files were read (unsealed) so far (for tests).
    int filesRead() const;

  private:
    struct Entry {
        FileStamp stamp;
        MeetingRecord record;
    };
    const std::shared_ptr<meetings::MeetingFiles> files_;
    mutable std::mutex lock_;
    std::map<QString, Entry> byName_;
    int filesRead_ = 0;
};

} // namespace context
} // namespace brx
