#include "platform/AtomicFile.h"

#include "platform/ErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

QString describe(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, qt_error_string(err));
}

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

} // namespace

bool makeFolders(const QString& path, QString* error) {
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Walk down from the root, making each missing folder.
    qsizetype from = 1;
    while (true) {
        const qsizetype slash = abs.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? abs : abs.left(slash);
        if (!part.isEmpty() && part != QLatin1String("/")) {
            const QByteArray native = QFile::encodeName(part);
            if (::mkdir(native.constData(), 0700) != 0) {
                const int err = errno;
                struct stat st {};
                if (err != EEXIST || ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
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
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty()) {
        setError(error, QStringLiteral("no file name in %1").arg(path));
        return false;
    }
    if (!makeFolders(folder, error)) return false;

    QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.brx-write-XXXXXX"));
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC); // made 0600
    if (fd < 0) {
        setError(error, describe(QStringLiteral("couldn't create a file in"), folder, errno));
        return false;
    }
    const QString tmpName = QFile::decodeName(tmp);
    auto failWith = [&](const QString& what, int err) {
        ::unlink(tmp.constData());
        setError(error, describe(what, tmpName, err));
        return false;
    };
    if (::fchmod(fd, modeOf(perms)) != 0 || !writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return failWith(QStringLiteral("couldn't write"), err);
    }
    if (::close(fd) != 0) return failWith(QStringLiteral("couldn't write"), errno);
    if (::rename(tmp.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return failWith(QStringLiteral("couldn't move into place"), errno);

    // The new file is in place; flushing the folder makes the rename survive a
    // crash. Some file systems refuse to flush folders, which loses nothing.
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<FileStamp> fileStamp(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.file = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modified = Timestamp{double(qint64(st.st_mtim.tv_sec) - qint64(Timestamp::kUnixOffset)) +
                           double(st.st_mtim.tv_nsec) / 1e9};
    return s;
}

} // namespace brx
