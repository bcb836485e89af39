#include "state/JSONFileStore.h"

#include "foundation/LocalCipher.h"
#include "platform/AtomicFile.h"
#include "platform/SmallFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::JSONFileStore {

Q_LOGGING_CATEGORY(lcStore, "brenvix.store")

namespace {

void log(const QString& line) {
    qCWarning(lcStore).noquote() << line;
}

// The no-save set: paths only join it, for the rest of the run.
std::mutex refusedLock;
QSet<QString>& refusedPaths() {
    static QSet<QString> paths;
    return paths;
}

QString keyOf(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void refuse(const QString& path) {
    const QString key = keyOf(path);
    std::lock_guard lock(refusedLock);
    refusedPaths().insert(key);
}

// The files held for their key: a path leaves the set once a read opens it.
QSet<QString>& heldPaths() {
    static QSet<QString> paths;
    return paths;
}

void release(const QString& path) {
    const QString key = keyOf(path);
    std::lock_guard lock(refusedLock);
    heldPaths().remove(key);
}

QString systemError(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, qt_error_string(err));
}

std::atomic<qint64> sizeLimit{kMaxFileSize};

// Who tells the user of a file too large to save, and the files told of.
std::mutex noticeLock;
std::function<void(const QString&)>& tooLargeNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}
QSet<QString>& toldTooLarge() {
    static QSet<QString> paths;
    return paths;
}

// Logs why a save of `bytes` sealed bytes is refused and, the first time for
// this file, tells the user.
void refuseTooLarge(const QString& path, const QString& label, qint64 bytes, qint64 limit) {
    log(QStringLiteral("Brenvix: failed to save %1: %2 bytes sealed, more than the %3 bytes it reads back; "
                       "the file saved before is kept")
            .arg(label, QString::number(bytes), QString::number(limit)));
    std::function<void(const QString&)> notice;
    {
        std::lock_guard lock(noticeLock);
        if (!tooLargeNotice() || toldTooLarge().contains(keyOf(path))) return;
        toldTooLarge().insert(keyOf(path));
        notice = tooLargeNotice();
    }
    const QString size = QLocale().formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat);
    notice(QStringLiteral("Brenvix can't save %1 any more: it would be larger than %2, more than Brenvix reads "
                          "back. The copy saved before is kept; changes since then aren't saved.")
               .arg(QFileInfo(path).fileName(), size));
}

// Renames `from` to `to` unless something already has that name (EEXIST).
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a new link fails when the
    // name is taken, then the old name goes.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    if (::unlink(from.constData()) != 0) {
        const int err = errno;
        ::unlink(to.constData());
        return err;
    }
    return 0;
}

} // namespace

qint64 maxFileSize() { return sizeLimit.load(); }

void setMaxFileSizeForTesting(qint64 bytes) { sizeLimit = bytes > 0 ? bytes : kMaxFileSize; }

void setTooLargeNotice(std::function<void(const QString& sentence)> notice) {
    std::lock_guard lock(noticeLock);
    tooLargeNotice() = std::move(notice);
}

bool isRefused(const QString& path) {
    const QString key = keyOf(path);
    std::lock_guard lock(refusedLock);
    return refusedPaths().contains(key) || heldPaths().contains(key);
}

bool isHeldForKey(const QString& path) {
    const QString key = keyOf(path);
    std::lock_guard lock(refusedLock);
    return heldPaths().contains(key);
}

void holdUntilRead(const QString& path) {
    const QString key = keyOf(path);
    std::lock_guard lock(refusedLock);
    heldPaths().insert(key);
}

bool isSealedFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    char head[4] = {};
    bool sealed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= qint64(sizeof head)) {
        ssize_t n = -1;
        do n = ::read(fd, head, sizeof head);
        while (n < 0 && errno == EINTR);
        sealed = n == ssize_t(sizeof head) && LocalCipher::isSealed(QByteArrayView(head, sizeof head));
    }
    ::close(fd);
    return sealed;
}

void logEncodeFailure(const QString& label, const QString& description) {
    log(QStringLiteral("Brenvix: failed to save %1: %2").arg(label, description));
}

std::optional<QByteArray> read(const QString& path, const QString& label, bool setAside) {
    auto bytes = readSmallFile(path, maxFileSize());
    if (!bytes) {
        if (bytes.error().kind == SmallFileFailure::Kind::missing)
            release(path);
        else
            discardUnreadable(path, label, setAside,
                              QStringLiteral("couldn't read %1: %2").arg(path, bytes.error().reason));
        return std::nullopt;
    }
    auto plain = LocalCipher::openInPlace(std::move(*bytes));
    if (plain) {
        release(path);
        return std::move(*plain);
    }
    if (plain.error().is(LocalCipher::Problem::keyUnavailable)) {
        // The key comes later (or the keyring is locked for now): the file
        // stays as it is, and nothing is saved over it before it is read.
        holdUntilRead(path);
        log(QStringLiteral("Brenvix: %1 file's key unavailable; not saving over it until the keyring gives it")
                .arg(label));
        return std::nullopt;
    }
    discardUnreadable(path, label, setAside, plain.error().description());
    return std::nullopt;
}

bool write(QByteArrayView plain, const QString& path, const QString& label) {
    if (isHeldForKey(path)) {
        log(QStringLiteral("Brenvix: not saving %1: the file there waits for the keyring to be read").arg(label));
        return false;
    }
    if (isRefused(path)) {
        log(QStringLiteral("Brenvix: not saving %1: the file there couldn't be read or set aside")
                .arg(label));
        return false;
    }
    // Refused before sealing: what would be on disk is known from the plain
    // size, and a file too large to read back must not replace a good one.
    const qint64 sealedSize =
        plain.size() + LocalCipher::header.size() + LocalCipher::nonceSize + LocalCipher::tagSize;
    if (const qint64 limit = maxFileSize(); sealedSize > limit) {
        refuseTooLarge(path, label, sealedSize, limit);
        return false;
    }
    auto fail = [&](const QString& description) {
        log(QStringLiteral("Brenvix: failed to save %1: %2").arg(label, description));
        return false;
    };
    auto key = LocalCipher::key();
    if (!key) return fail(key.error().description());
    auto sealed = LocalCipher::seal(plain, *key);
    if (!sealed) return fail(sealed.error().description());
    QString error;
    if (!writeFileAtomically(path, *sealed, QFile::ReadOwner | QFile::WriteOwner, &error)) return fail(error);
    return true;
}

namespace {

// Puts the file at `path` under the first free name
// "<label>-unreadable-<seconds>[-n].json" beside it with `place` (which gives
// 0 or errno, EEXIST when the name is taken); gives the name and the outcome.
template <class Place> std::pair<QString, int> placeAside(const QString& path, const QString& label, Place place) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString stem =
        QStringLiteral("%1-unreadable-%2").arg(label, QString::number(QDateTime::currentSecsSinceEpoch()));
    const QByteArray from = QFile::encodeName(info.absoluteFilePath());
    int err = 0;
    QString name;
    // A second file set aside in the same second must not replace the first.
    for (int n = 1; n <= 1000; ++n) {
        name = n == 1 ? stem + QStringLiteral(".json")
                      : QStringLiteral("%1-%2.json").arg(stem, QString::number(n));
        err = place(from, QFile::encodeName(folder + QLatin1Char('/') + name));
        if (err != EEXIST) break;
    }
    return {name, err};
}

// A second name for the file (its bytes stay under it when the file is
// replaced), else a copy of its bytes; never replacing anything.
int copyWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::link(from.constData(), to.constData()) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    char buffer[65536];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += w;
        }
        if (err) break;
    }
    if (!err && ::fsync(out) != 0) err = errno;
    ::close(in);
    ::close(out);
    if (err) ::unlink(to.constData());
    return err == EEXIST ? EIO : err;
}

} // namespace

void keepCopyOfDropped(const QString& path, const QString& label, qsizetype dropped) {
    const auto [name, err] = placeAside(path, label, copyWithoutReplacing);
    if (err == 0) {
        keepPrivate(QFileInfo(path).absolutePath() + QLatin1Char('/') + name);
        log(QStringLiteral("Brenvix: %1 file held %2 entries that couldn't be read and were left out; the file as "
                           "it was is kept as %3")
                .arg(label, QString::number(dropped), name));
        return;
    }
    refuse(path);
    log(QStringLiteral("Brenvix: %1 file held %2 entries that couldn't be read, and no copy could be kept; not "
                       "saving over it: %3")
            .arg(label, QString::number(dropped),
                 systemError(QStringLiteral("couldn't copy"), QFileInfo(path).absoluteFilePath(), err)));
}

void unreadableSetAside(const QString& path, const QString& label, const QString& failure) {
    const QFileInfo info(path);
    const auto [name, err] = placeAside(path, label, moveWithoutReplacing);
    const QString folder = info.absolutePath();
    if (err == 0) {
        keepPrivate(folder + QLatin1Char('/') + name);
        log(QStringLiteral("Brenvix: %1 file unreadable, moved to %2: %3").arg(label, name, failure));
        return;
    }
    refuse(path);
    log(QStringLiteral(
            "Brenvix: %1 file unreadable and couldn't be moved aside; leaving it and not saving over it: %2")
            .arg(label, systemError(QStringLiteral("couldn't move"), info.absoluteFilePath(), err)));
}

void discardUnreadable(const QString& path, const QString& label, bool setAside, const QString& failure) {
    if (setAside) {
        unreadableSetAside(path, label, failure);
        return;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) {
        log(QStringLiteral("Brenvix: %1 file unreadable, deleted to be made again: %2").arg(label, failure));
        return;
    }
    const int err = errno;
    refuse(path);
    log(QStringLiteral("Brenvix: %1 file unreadable and couldn't be deleted; not saving over it: %2")
            .arg(label, systemError(QStringLiteral("couldn't delete"), path, err)));
}

} // namespace brx::JSONFileStore
