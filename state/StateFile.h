#pragma once

// "state.json": the saved working state, read once at start and written after
// changes. A save is skipped when the state equals the one this process last
// wrote and the file on disk is still the file it wrote.

#include "state/Snapshot.h"
#include "platform/AtomicFile.h"

#include <QString>
#include <optional>

namespace brx {

// One per app model, used on the main thread only.
class StateFile {
  public:
    static constexpr const char* fileName = "state.json";

    // The file's number, size and modification time; equal when all three are.
    using Stamp = FileStamp;
    struct Written {
        Snapshot snapshot;
        Stamp stamp;
    };

    // Where the file lives; absent means saving does nothing.
    std::optional<QString> url;
    // The snapshot this process last wrote and the file's stamp right after;
    // absent before the first write, after a failed one, and once the app
    // model applied a loaded snapshot.
    std::optional<Written> written;
    // Successful writes since the process started.
    qint64 writes = 0;
    // The last write failed for want of the local data key (the keyring had
    // not given it yet): it is made again once the key comes.
    bool waitsForKey = false;

    // The saved state at `url`; the empty snapshot when there is no file or it
    // cannot be read, opened or decoded (such a file is moved aside). Never
    // fails.
    static Snapshot load(const QString& url);

    // Writes `snapshot` sealed to `url`, unless it equals the one last written
    // and the file is untouched since. Failures are logged; the next save
    // tries again.
    void save(Snapshot snapshot);

    // The stamp of the file at `url`, or none when it cannot be read.
    static std::optional<Stamp> currentStamp(const QString& url);
};

} // namespace brx
