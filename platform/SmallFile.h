#pragma once

// Reading a small file of our own whole (the saved state and the other data
// files, the user defaults, the managed settings) without ever hanging on, or
// filling memory from, something that is not a plain file: a FIFO, a device, a
// link to /dev/zero or a file far larger than any we write.

#include <QByteArray>
#include <QString>
#include <expected>
#include <functional>

struct stat;

namespace brx {

// Why a file was not read.
struct SmallFileFailure {
    enum class Kind {
        missing,    // nothing at the path
        unreadable, // the system refused to open or read it
        refused,    // not a regular file, too large, or refused by the caller's check
    };
    Kind kind = Kind::missing;
    int error = 0;  // errno when the system refused (also for missing)
    QString reason; // the system's error text or why it was refused; empty when missing
};

// The whole file at `path`. It is opened without blocking and following
// symbolic links, and what was opened is looked at before a byte is read:
// anything but a regular file, a file larger than `maxSize` bytes, or one that
// `check` gives a reason against (an empty reason passes), is refused unread.
// A file that grows past `maxSize` while it is read is refused too.
std::expected<QByteArray, SmallFileFailure>
readSmallFile(const QString& path, qint64 maxSize, const std::function<QString(const struct stat&)>& check = {});

} // namespace brx
