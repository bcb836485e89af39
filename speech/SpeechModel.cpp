/*
 * Finds the speech model's files on disk and fetches the language model that a build names.
 * `installedSpeechModel` prefers a checked download and falls back to the package; it gives back
 * paths and loads nothing. `downloadModel` streams the body into a ".part" file, checks length and
 * digest, renames it into place and then writes a marker that holds the digest. The marker joins
 * the two halves: a lookup counts a download only when its size and marker agree with the build's
 * values, so the marker has to be written last.
 */
#include "speech/SpeechModel.h"

#include "BuildConfig.h"
#include "foundation/AppFolder.h"
#include "foundation/HttpStreaming.h"
#include "platform/AtomicFile.h"
#include "foundation/OnWorker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::speech {

namespace {

constexpr const char* kPackageRoot = "/usr/share/pocketsphinx/model/en-us";
constexpr qint64 kDigestPiece = 1048576;
// A model is large: the whole exchange may take this long.
constexpr double kDownloadSeconds = 4 * 3600;

// Both the lookup and the download build the path here, so they agree on it. The whole file name
// is kept: "a.bin" has its marker in "a.bin.sha256".
QString markerPath(const QString& folder, const ModelDownload& download) {
    return folder + QLatin1Char('/') + download.name() + QStringLiteral(".sha256");
}

// `flags` must suit what `path` is, such as O_RDONLY | O_DIRECTORY for a folder. False means that
// either the open or the flush failed.
bool fsyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Reads `errno`, so it must be called before anything else can change it. Callers pass its text as
// an argument to `dropPart`, which means it is made before the close and unlink in there.
QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

ModelDownloadProblem problem(ModelDownloadProblem::Kind kind, QString description) {
    return {kind, std::move(description)};
}

} // namespace

SpeechModelFiles packageModel(const QString& root) {
    // An empty root means the package's own folder. With the root "/m" the acoustic model is
    // "/m/en-us" and the dictionary "/m/cmudict-en-us.dict". The grammar stays empty.
    const QString at = root.isEmpty() ? QString::fromLatin1(kPackageRoot) : root;
    return {at + QStringLiteral("/en-us"), at + QStringLiteral("/en-us.lm.bin"),
            at + QStringLiteral("/cmudict-en-us.dict"), QString()};
}

bool packageModelIsPresent(const QString& root) {
    const SpeechModelFiles files = packageModel(root);
    const QFileInfo acoustic(files.acoustic);
    if (!acoustic.isDir())
        return false;
    // The acoustic model is a folder, so its existence alone says little: one of these files
    // missing makes the whole package count as absent.
    for (const char* part : {"mdef", "means", "variances", "transition_matrices", "sendump", "feat.params"})
        if (!QFileInfo(files.acoustic + QLatin1Char('/') + QLatin1String(part)).isFile())
            return false;
    return QFileInfo(files.languageModel).isFile() && QFileInfo(files.dictionary).isFile();
}

QString ModelDownload::name() const { return url.fileName(); }

bool ModelDownload::isConfigured() const {
    // Capitals are refused as well as a wrong length, because the digest is later compared as
    // exact text with the lower-case output of `fileDigest`.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QString file = name();
    // The name becomes part of paths in the models folder, hence no empty name, "." or "..". The
    // size must be above zero, which also keeps the progress division in `downloadModel` defined.
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !file.isEmpty() &&
           file != u"." && file != u".." && size > 0 && hex.match(digest).hasMatch();
}

ModelDownload configuredDownload() {
    ModelDownload download;
    download.url = QUrl(QStringLiteral(BRENVIX_SPEECH_MODEL_URL), QUrl::StrictMode);
    // Text that is empty or not a number gives 0 here, which `isConfigured` then refuses.
    download.size = QByteArrayLiteral(BRENVIX_SPEECH_MODEL_SIZE).toLongLong();
    download.digest = QStringLiteral(BRENVIX_SPEECH_MODEL_SHA256);
    return download;
}

std::optional<QString> modelsFolder() {
    const std::optional<QString> app = appSupportFolder();
    if (!app)
        return std::nullopt;
    return *app + QStringLiteral("/models");
}

bool downloadedModelIsPresent(const QString& folder, const ModelDownload& download) {
    if (!download.isConfigured())
        return false;
    const QFileInfo model(folder + QLatin1Char('/') + download.name());
    // The model's bytes are not hashed here, which keeps the check quick; the digest was computed
    // when the file was fetched. A link under the model's name does not count, even if it leads to
    // a file of the right size.
    if (!model.isFile() || model.isSymLink() || model.size() != download.size)
        return false;
    QFile marker(markerPath(folder, download));
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    // The marker is the digest and a line break, so the text is trimmed before comparing. A build
    // that names another digest no longer matches an old marker, and the old file stops counting.
    return QString::fromLatin1(marker.read(200)).trimmed() == download.digest;
}

bool speechModelIsPresent() {
    if (packageModelIsPresent())
        return true;
    const std::optional<QString> folder = modelsFolder();
    return folder && downloadedModelIsPresent(*folder, configuredDownload());
}

std::optional<SpeechModelFiles> installedSpeechModel() {
    return installedSpeechModel(modelsFolder(), configuredDownload(), QString());
}

std::optional<SpeechModelFiles> installedSpeechModel(const std::optional<QString>& folder,
                                                     const ModelDownload& download, const QString& packageRoot) {
    // The download comes first, so it wins when the package is there too. It replaces the language
    // model alone: the acoustic model and the dictionary still point into the package's folder.
    if (folder && downloadedModelIsPresent(*folder, download)) {
        SpeechModelFiles files = packageModel(packageRoot);
        files.languageModel = *folder + QLatin1Char('/') + download.name();
        return files;
    }
    if (packageModelIsPresent(packageRoot))
        return packageModel(packageRoot);
    return std::nullopt;
}

std::optional<QString> fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(kDigestPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), kDigestPiece);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        // Only the bytes just read are hashed, since the buffer is reused and its tail may hold
        // older data. A file of 2.5 MiB goes in as two full pieces and one of 524,288 bytes.
        hash.addData(QByteArrayView(piece.constData(), read));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<std::expected<void, ModelDownloadProblem>> downloadModel(HttpClient& client, QString folder,
                                                                    ModelDownload download,
                                                                    std::function<void(double)> progress,
                                                                    CancelToken cancel) {
    using Kind = ModelDownloadProblem::Kind;
    if (!download.isConfigured())
        co_return std::unexpected(problem(Kind::notConfigured, QStringLiteral("no speech model to download")));
    QString error;
    if (!makeFolders(folder, &error))
        co_return std::unexpected(problem(Kind::fileSystem, error));
    const QString target = folder + QLatin1Char('/') + download.name();
    const QString part = target + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    // A part left by a download that never ended goes first; the new one is
    // made afresh, so nothing at that name (a link) is written through.
    ::unlink(partName.constData());
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        co_return std::unexpected(problem(Kind::fileSystem, systemError("couldn't make the model's file")));
    // The descriptor is shared with the reader, which the client may keep
    // for a while after the exchange: the last copy closes it.
    struct Part {
        int fd = -1;
        ~Part() {
            if (fd >= 0)
                ::close(fd);
        }
    };
    auto file = std::make_shared<Part>();
    file->fd = fd;

    // Shared for the same reason as the descriptor: a reader that the client still holds must not
    // point into a coroutine frame that is gone.
    auto written = std::make_shared<qint64>(0);
    auto writeFailed = std::make_shared<QString>();
    HttpRequest request;
    request.url = download.url;
    request.timeoutSeconds = kDownloadSeconds;
    const qint64 expected = download.size;
    // A named reader: a lambda made inside the awaited expression would have
    // its captures destroyed twice by GCC 12's coroutines.
    const HttpBodyReader reader = [file, written, writeFailed, progress, expected](const HttpResponse& head, QByteArrayView piece) {
        // The body of a failed answer, such as an error page, is not written to the part. The
        // status is judged after the exchange.
        if (!head.isSuccess())
            return true;
        const char* at = piece.data();
        qsizetype left = piece.size();
        // A write may take fewer bytes than asked: of 16,384 it may take 10,000, and the next
        // round writes the other 6,384. An interrupted call took nothing and is repeated.
        while (left > 0) {
            const ssize_t n = ::write(file->fd, at, std::size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                *writeFailed = systemError("couldn't write the model's file");
                return true;
            }
            at += n;
            left -= n;
            *written += n;
        }
        // With 250 of 1,000 expected bytes written this reports 0.25. The size is checked only
        // after the exchange, so a body that is too long reports more than 1.
        if (progress)
            progress(double(*written) / double(expected));
        return false;
    };
    HttpResult result = co_await sendReadingBody(client, request, reader, cancel);
    // The reader may outlive the exchange inside the client: the part is
    // removed here, not when the last copy of the reader goes.
    const auto dropPart = [&](ModelDownloadProblem why) {
        if (file->fd >= 0)
            ::close(file->fd);
        // Tells the destructor of `Part` that the descriptor is closed. A second close could hit
        // another file that was given the same number meanwhile.
        file->fd = -1;
        ::unlink(partName.constData());
        return std::unexpected(std::move(why));
    };
    const auto stopped = [&] { return problem(Kind::cancelled, QStringLiteral("the download was stopped")); };
    // Asked first, so that a stop by the app is reported as cancelled whatever else went wrong. A
    // failed write comes next and is named ahead of the outcome of the exchange.
    if (cancel.isCancelled())
        co_return dropPart(stopped());
    if (!writeFailed->isEmpty())
        co_return dropPart(problem(Kind::fileSystem, *writeFailed));
    if (!result)
        co_return dropPart(problem(Kind::transport, result.error().description));
    if (!result->isSuccess())
        co_return dropPart(
            problem(Kind::badServerResponse, QStringLiteral("the server answered %1").arg(result->status)));
    // An answer that ends before the length it gave was cut on the way, even
    // when the network layer lets it end as if whole.
    bool lengthGiven = false;
    const qint64 announced = result->header("Content-Length").trimmed().toLongLong(&lengthGiven);
    if (lengthGiven && *written < announced)
        co_return dropPart(problem(Kind::transport, QStringLiteral("the connection ended after %1 of %2 bytes")
                                                        .arg(*written)
                                                        .arg(announced)));
    // Reached also when the answer gave no usable length. A complete answer of the wrong size is a
    // wrong file, not a broken connection: 900 bytes announced and received, with 1,000 expected,
    // end here.
    if (*written != download.size)
        co_return dropPart(problem(
            Kind::notTheRightFile,
            QStringLiteral("the model has %1 bytes, not %2").arg(*written).arg(download.size)));
    // The data must be on disk before the rename; otherwise a power loss could leave the final
    // name on a file with missing contents.
    if (::fsync(file->fd) != 0)
        co_return dropPart(problem(Kind::fileSystem, systemError("couldn't flush the model's file")));
    ::close(file->fd);
    file->fd = -1;
    // On a worker: a model's hundreds of megabytes never hold up this thread.
    // (A named job: see the reader above.)
    const std::function<std::optional<QString>()> hashing = [part] { return fileDigest(part); };
    const std::optional<QString> digest = co_await onWorker(hashing);
    // Hashing takes a while, so a cancel may have come in meanwhile. This is the last place that
    // heeds one; from here on the model is put in place.
    if (cancel.isCancelled())
        co_return dropPart(stopped());
    if (!digest)
        co_return dropPart(problem(Kind::fileSystem, QStringLiteral("couldn't read the model's file back")));
    if (*digest != download.digest)
        co_return dropPart(problem(Kind::notTheRightFile, QStringLiteral("the model's digest differs")));
    // An older marker would vouch for the file about to replace the model.
    QFile::remove(markerPath(folder, download));
    // Both names are in one folder, so the rename swaps the file in one step: a reader finds the
    // old model or the new one, never half of one.
    if (::rename(partName.constData(), QFile::encodeName(target).constData()) != 0)
        co_return dropPart(problem(Kind::fileSystem, systemError("couldn't move the model into place")));
    fsyncPath(folder, O_RDONLY | O_DIRECTORY);
    // The last step. Until the marker exists `downloadedModelIsPresent` says no, so an end of the
    // program before this point leaves no model that counts as checked.
    if (!writeFileAtomically(markerPath(folder, download), download.digest.toLatin1() + '\n',
                             QFile::ReadOwner | QFile::WriteOwner, &error))
        co_return std::unexpected(problem(Kind::fileSystem, error));
    co_return {};
}

} // namespace brx::speech
