/*
 * Replaces whole files by way of a temporary file and a rename, and keeps the folders that hold
 * them private. A write first asks the shared, locked list of refused folders, then makes missing
 * folders, fills and flushes a temporary file, lets the caller veto, and renames.
 * tidyPrivateFolder walks a folder through open descriptors, fixing modes and removing temporary
 * files; the name prefix and the lock taken by the writer are what link it to the writing half.
 */
#include "platform/AtomicFile.h"
#include "platform/CheckedWrite.h"

#include "platform/ErrorText.h"
#include "platform/WriteRefusal.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcPrivateFiles, "brenvix.files")

// The name of a file being written, beside the file it will replace, is this
// and six random characters.
constexpr char kTemporaryPrefix[] = ".brx-write-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;

// Folders inside a private folder are looked at this many levels down.
constexpr int kMaxTidyDepth = 32;

QString describe(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, qt_error_string(err));
}

// Read, write and execute for owner, group and others, bit by bit; Qt's Owner and User flags both
// land on the owner's bits, so ReadOwner with WriteOwner gives 0600.
mode_t modeOf(QFile::Permissions p) {
    mode_t m = 0;
    if (p & (QFile::ReadOwner | QFile::ReadUser)) m |= S_IRUSR;
    if (p & (QFile::WriteOwner | QFile::WriteUser)) m |= S_IWUSR;
    if (p & (QFile::ExeOwner | QFile::ExeUser)) m |= S_IXUSR;
    if (p & QFile::ReadGroup) m |= S_IRGRP;
    if (p & QFile::WriteGroup) m |= S_IWGRP;
    if (p & QFile::ExeGroup) m |= S_IXGRP;
    if (p & QFile::ReadOther) m |= S_IROTH;
    if (p & QFile::WriteOther) m |= S_IWOTH;
    if (p & QFile::ExeOther) m |= S_IXOTH;
    return m;
}

// A write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the other 6.
// An interrupted call is tried again; on other errors errno is left for the caller.
bool writeAll(int fd, const char* p, qsizetype n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, p, size_t(n));
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += k;
        n -= k;
    }
    return true;
}

// Folders are only ever added, so a refusal lasts for the rest of the run. The lock guards the
// list for writers on other threads.
struct RefusedFolders {
    QMutex lock;
    std::vector<QString> folders;
};
RefusedFolders& refused() {
    static RefusedFolders r;
    return r;
}

bool refusedWithReason(const QString& path, QString* error) {
    if (!writesRefused(path)) return false;
    setError(error, QStringLiteral("Brenvix's data was deleted, so %1 is not written again").arg(path));
    return true;
}

} // namespace

void refuseWritesUnder(const std::vector<QString>& folders) {
    RefusedFolders& r = refused();
    const QMutexLocker hold(&r.lock);
    // Kept absolute and cleaned, the same form writesRefused gives the path it compares.
    for (const QString& folder : folders)
        if (!folder.isEmpty()) r.folders.push_back(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

bool writesRefused(const QString& path) {
    RefusedFolders& r = refused();
    const QMutexLocker hold(&r.lock);
    if (r.folders.empty()) return false;
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return std::any_of(r.folders.begin(), r.folders.end(), [&](const QString& folder) {
        // The added slash keeps the match to whole folder names: "/d/app" covers "/d/app/x" but
        // not "/d/apple".
        return abs == folder || abs.startsWith(folder + QLatin1Char('/'));
    });
}

bool makeFolders(const QString& path, QString* error) {
    if (refusedWithReason(path, error)) return false;
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Walk down from the root, making each missing folder.
    qsizetype from = 1;
    // For "/a/b" this makes "/a", then "/a/b"; when no slash is left, the part is the whole path
    // and the walk ends.
    while (true) {
        const qsizetype slash = abs.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? abs : abs.left(slash);
        if (!part.isEmpty() && part != QLatin1String("/")) {
            const QByteArray native = QFile::encodeName(part);
            // Making the folder without looking first leaves no gap for another process to make it
            // in between: that shows as EEXIST, which is fine if a folder stands there.
            if (::mkdir(native.constData(), 0700) != 0) {
                const int err = errno;
                struct stat st {};
                if (err != EEXIST || ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                    // When something other than a folder has the name, "not a directory" explains
                    // the failure better than "file exists".
                    setError(error, describe(QStringLiteral("couldn't create the folder"), part,
                                             err == EEXIST ? ENOTDIR : err));
                    return false;
                }
            }
        }
        if (slash < 0) return true;
        from = slash + 1;
    }
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QFile::Permissions perms,
                         QString* error) {
    return writeFileAtomicallyChecked(path, bytes, perms, error, {});
}

bool writeFileAtomicallyChecked(const QString& path, QByteArrayView bytes, QFile::Permissions perms, QString* error,
                                const std::function<QString()>& beforeRename) {
    // Asked before anything is made, so a refused write leaves neither a folder nor a temporary
    // file behind.
    if (refusedWithReason(path, error)) return false;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty()) {
        setError(error, QStringLiteral("no file name in %1").arg(path));
        return false;
    }
    if (!makeFolders(folder, error)) return false;

    // In the same folder as the target, since a rename cannot cross file systems.
    QByteArray tmp = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kTemporaryPrefix) +
                                       QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC); // made 0600
    if (fd < 0) {
        setError(error, describe(QStringLiteral("couldn't create a file in"), folder, errno));
        return false;
    }
    // Held until the file is closed, and let go by the system when the process
    // dies: tidyPrivateFolder tells a write under way from one that died by it.
    ::flock(fd, LOCK_EX);
    // Taken only now because mkostemp has put the real characters in place of the X's.
    const QString tmpName = QFile::decodeName(tmp);
    // The error number comes in as an argument because unlink may change errno.
    auto failWith = [&](const QString& what, int err) {
        ::unlink(tmp.constData());
        setError(error, describe(what, tmpName, err));
        return false;
    };
    // The mode is set on the open file, so the umask does not narrow it. The flush must come
    // before the rename, or a crash could leave the new name on incomplete contents.
    if (::fchmod(fd, modeOf(perms)) != 0 || !writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return failWith(QStringLiteral("couldn't write"), err);
    }
    if (::close(fd) != 0) return failWith(QStringLiteral("couldn't write"), errno);
    // The last point at which the old file is still untouched: the new bytes are complete on disk,
    // and a non-empty reason drops them and becomes the error.
    if (beforeRename) {
        if (QString why = beforeRename(); !why.isEmpty()) {
            ::unlink(tmp.constData());
            setError(error, why);
            return false;
        }
    }
    if (::rename(tmp.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return failWith(QStringLiteral("couldn't move into place"), errno);

    // The new file is in place; flushing the folder makes the rename survive a
    // crash. Some file systems refuse to flush folders, which loses nothing.
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing here does not fail the write, as readers already see the new file.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {

void logTidyFailure(const QString& what, const QString& path, int err) {
    qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Brenvix: %1").arg(describe(what, path, err));
}

// The prefix has 11 characters, so only names of exactly 17 match.
bool isTemporaryName(const char* name) {
    return std::strncmp(name, kTemporaryPrefix, kTemporaryPrefixLength) == 0 &&
           std::strlen(name) == kTemporaryPrefixLength + 6;
}

// Removes the temporary file `name` in the folder `dir` unless its write is
// still under way (its writer holds the lock).
void removeUnfinishedWrite(int dir, const char* name, const QString& path) {
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting should the
    // name now be a pipe.
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    // Does not wait: a lock held by a living writer fails at once and the file stays.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (::unlinkat(dir, name, 0) == 0)
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Brenvix: removed %1, left by a save that never finished").arg(path);
        else if (errno != ENOENT)
            logTidyFailure(QStringLiteral("couldn't remove"), path, errno);
    }
    ::close(fd);
}

// Tidies the open folder `fd` (closed here), named `path`, and the folders in
// it.
void tidyFolder(int fd, const QString& path, int depth) {
    struct stat st {};
    // The mask includes the set-id and sticky bits, so 02700 is also brought back to 0700.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        logTidyFailure(QStringLiteral("couldn't make private"), path, errno);
    // From here the stream owns `fd` and closedir closes it; only when this fails must it be
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        logTidyFailure(QStringLiteral("couldn't list"), path, errno);
        ::close(fd);
        return;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        const QString entryPath = path + QLatin1Char('/') + QFile::decodeName(name);
        struct stat es {};
        if (::fstatat(dirFd, name, &es, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(es.st_mode)) {
            // Each level keeps a descriptor open while the ones below are tidied, so the limit
            // bounds those too. The starting folder is level 0, and folders at level 32 are tidied
            // but not entered further.
            if (depth >= kMaxTidyDepth) continue;
            const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) tidyFolder(sub, entryPath, depth + 1);
        } else if (S_ISREG(es.st_mode)) {
            if (isTemporaryName(name))
                removeUnfinishedWrite(dirFd, name, entryPath);
            else if ((es.st_mode & 07777) != 0600 && ::fchmodat(dirFd, name, 0600, 0) != 0)
                logTidyFailure(QStringLiteral("couldn't make private"), entryPath, errno);
        }
    }
    ::closedir(dir);
}

} // namespace

void tidyPrivateFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that does not exist yet has nothing to tidy and is not worth a warning.
        if (errno != ENOENT) logTidyFailure(QStringLiteral("couldn't open"), folder, errno);
        return;
    }
    tidyFolder(fd, QDir::cleanPath(folder), 0);
}

void keepPrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat looks at the link itself, where stat would report its target as a regular file.
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600 &&
        ::chmod(native.constData(), 0600) != 0)
        logTidyFailure(QStringLiteral("couldn't make private"), path, errno);
}

std::optional<FileStamp> fileStamp(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so the stamp is that of the file a link leads to.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.file = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    // Whole seconds move from the Unix epoch to Timestamp's as integers, then the nanoseconds join
    // as a fraction: 500,000,000 adds 0.5.
    s.modified = Timestamp{double(qint64(st.st_mtim.tv_sec) - qint64(Timestamp::kUnixOffset)) +
                           double(st.st_mtim.tv_nsec) / 1e9};
    return s;
}

} // namespace brx
