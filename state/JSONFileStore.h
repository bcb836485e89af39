#pragma once

// The one way the app reads and writes its private data files. Every file is
// sealed with the local cipher and replaced atomically; every file read is
// opened with the same cipher (plain files still load and are sealed at their
// next save).
//
// A file that cannot be read is moved aside in its folder as
// "<label>-unreadable-<seconds since 1970>.json" (or, for a file that can be
// made again, deleted). When it can be neither read nor moved, its path joins
// a process-wide no-save set and every later write to it is refused for the
// rest of the run, so data the app cannot read is never destroyed by an
// empty save. A sealed file whose key is not had yet (the keyring has not
// answered, or is locked) is left as it is and held: writes to it are
// refused until it has been read, which it is once the key comes. Failures
// are log lines naming the file by its label ("state", "activity", "send
// reports", ...); callers get none or false. All operations may be called
// from any thread.

#include "foundation/Codec.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace brx::JSONFileStore {

// The largest file, sealed, that the store writes, and so the largest it
// reads back. Each file is read whole, opened and decoded at start, which
// takes about four times its size in memory. The saved state, the largest
// of these files, holds the open cards and those closed in the last two
// days: 5,000 cards with every field filled come to about 70 MB.
inline constexpr qint64 kMaxFileSize = qint64(256) << 20;

// The limit in force: kMaxFileSize, unless a test set a smaller one.
qint64 maxFileSize();
// `bytes` in place of kMaxFileSize for both writing and reading; zero puts
// kMaxFileSize back. For tests.
void setMaxFileSizeForTesting(qint64 bytes);

// Who tells the user when a file could not be saved because it would pass
// the limit: called with the sentence to show, once per file and run, on the
// thread that saved. None set: the log alone says it.
void setTooLargeNotice(std::function<void(const QString& sentence)> notice);

// The file's plain bytes; none when it is missing (silently), unreadable or
// cannot be opened. What is not a regular file, or is larger than the limit,
// counts as unreadable and is never read. An unreadable file is moved aside
// (and made 0600) when `setAside` is true, else deleted. With the cipher key
// not had the file is left as it is and held until a later read opens it; a
// read that opens it (or finds it gone) lets it be written again.
std::optional<QByteArray> read(const QString& path, const QString& label, bool setAside);

// Whether a file at `path` is sealed (begins with the cipher's header), read
// without blocking and without following a symbolic link; false for no file
// and for anything but a regular file.
bool isSealedFile(const QString& path);

// Holds `path` as a read that found the key unavailable does: writes to it
// are refused until it is read. For a reader that knows it will read the
// file only once the key comes.
void holdUntilRead(const QString& path);

// True while `path` is held for its key.
bool isHeldForKey(const QString& path);

// Seals `plain` and writes it in place of the file, making missing folders.
// True only when the sealed bytes are on disk; false (and logged) when the
// path is refused or anything fails, and the old file is then untouched.
// Sealed bytes past the limit are not written at all: the file saved before
// stays, since one past it would not be read back.
bool write(QByteArrayView plain, const QString& path, const QString& label);

// Moves an unreadable file aside and logs `failure` (why it was unreadable).
// The moved file never takes the place of an earlier one: a name already
// taken gets "-2", "-3", ... before ".json". When the move fails the path is
// refused for the run.
void unreadableSetAside(const QString& path, const QString& label, const QString& failure);

// unreadableSetAside when `setAside` is true; otherwise deletes the file and
// logs, refusing the path when it cannot be deleted.
void discardUnreadable(const QString& path, const QString& label, bool setAside, const QString& failure);

// Keeps a copy of a file some of whose list elements could not be read and
// were left out, before anything is saved over it: the file stays as it was
// under "<label>-unreadable-<seconds since 1970>.json" beside it, and the
// number left out is logged (never what they held). When no copy can be
// made, the path is refused for the run.
void keepCopyOfDropped(const QString& path, const QString& label, qsizetype dropped);

// True when writes to `path` are refused: for the rest of the run, or until
// it is read once its key comes.
bool isRefused(const QString& path);

// Logs the "failed to save" line for a value that could not be encoded.
void logEncodeFailure(const QString& label, const QString& description);

// read (moving an unreadable file aside), then decode; a file that does not
// decode is moved aside too, and one whose lossy lists left elements out is
// copied aside. None when anything failed.
template <class T> std::optional<T> load(const QString& path, const QString& label) {
    std::optional<QByteArray> bytes = read(path, label, true);
    if (!bytes) return std::nullopt;
    qsizetype dropped = 0;
    auto value = decodeJson<T>(*bytes, &dropped);
    if (!value) {
        unreadableSetAside(path, label, value.error().message());
        return std::nullopt;
    }
    if (dropped > 0) keepCopyOfDropped(path, label, dropped);
    return std::move(*value);
}

// Encodes and writes; failures are logged.
template <class T> void save(const T& value, const QString& path, const QString& label) {
    auto bytes = encodeJson(value);
    if (!bytes) {
        logEncodeFailure(label, bytes.error().message);
        return;
    }
    write(*bytes, path, label);
}

} // namespace brx::JSONFileStore
