#pragma once

// Whole-file writes that a reader sees either complete or not at all, the
// identity of a file on disk (which such a write always changes), and keeping
// the folders these files live in private.

#include "foundation/Timestamp.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <optional>

namespace brx {

// Writes `bytes` to a new file beside `path` with the given permissions,
// flushes it to disk, renames it over `path` and flushes the folder. Missing
// parent folders are made (0700). On failure the old file at `path` is left as
// it was, the temporary file is removed, and `error` (when given) says why.
bool writeFileAtomically(const QString& path, QByteArrayView bytes,
                         QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner,
                         QString* error = nullptr);

// Makes a folder and every missing parent, each new one with mode 0700;
// folders that exist are left as they are. False (with `error`) on failure.
bool makeFolders(const QString& path, QString* error = nullptr);

// Makes a private folder private again, for start-up, before anything is read
// or written there: the folder and every folder inside it become 0700, every
// file 0600, and the temporary files of writes that never finished (a process
// killed while saving) are removed, while those of writes still under way are
// kept. Symbolic links are neither followed nor changed. Failures are logged.
void tidyPrivateFolder(const QString& folder);

// Makes the regular file at `path` 0600; anything else there (a symbolic
// link, a folder) is left as it is.
void keepPrivate(const QString& path);

// What tells one file on disk from another: its file number (inode), size and
// modification time (to the nanosecond).
struct FileStamp {
    qint64 file = 0;
    qint64 size = 0;
    Timestamp modified;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path`, or none when it cannot be read.
std::optional<FileStamp> fileStamp(const QString& path);

} // namespace brx
