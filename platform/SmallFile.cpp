#include "platform/SmallFile.h"

#include "foundation/LargeBuffer.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

SmallFileFailure refused(QString reason) {
    return {SmallFileFailure::Kind::refused, 0, std::move(reason)};
}

SmallFileFailure unreadable(int err) {
    return {SmallFileFailure::Kind::unreadable, err, qt_error_string(err)};
}

QString tooLarge(qint64 maxSize) {
    return QStringLiteral("larger than %1 bytes").arg(maxSize);
}

} // namespace

std::expected<QByteArray, SmallFileFailure>
readSmallFile(const QString& path, qint64 maxSize, const std::function<QString(const struct stat&)>& check) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return std::unexpected(SmallFileFailure{SmallFileFailure::Kind::missing, err, {}});
        return std::unexpected(unreadable(err));
    }
    // The checks are made on the file opened, so it cannot be swapped after.
    struct stat st {};
    std::optional<SmallFileFailure> failure;
    if (::fstat(fd, &st) != 0)
        failure = unreadable(errno);
    else if (!S_ISREG(st.st_mode))
        failure = refused(QStringLiteral("not a regular file"));
    else if (st.st_size > maxSize)
        failure = refused(tooLarge(maxSize));
    else if (check)
        if (QString why = check(st); !why.isEmpty()) failure = refused(std::move(why));
    QByteArray bytes;
    if (!failure) {
        // The file's size as stat gave it is read straight into the buffer;
        // what a file that grew since holds beyond it comes in chunks.
        const qsizetype expected = qsizetype(st.st_size);
        bytes = QByteArray(expected, Qt::Uninitialized);
        preferHugePages(bytes.data(), size_t(expected));
        qsizetype filled = 0;
        char buf[65536];
        while (filled <= maxSize) {
            const bool inPlace = filled < expected;
            char* into = inPlace ? bytes.data() + filled : buf;
            const size_t room = inPlace ? size_t(expected - filled) : sizeof buf;
            const ssize_t k = ::read(fd, into, room);
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) {
                failure = unreadable(errno);
                break;
            }
            if (k == 0) break;
            if (!inPlace) bytes.append(buf, qsizetype(k));
            filled += qsizetype(k);
        }
        if (filled < expected) bytes.truncate(filled);
        if (!failure && filled > maxSize) failure = refused(tooLarge(maxSize));
    }
    ::close(fd);
    if (failure) return std::unexpected(std::move(*failure));
    return bytes;
}

} // namespace brx
