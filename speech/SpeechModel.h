#pragma once

// The speech model on disk: where its parts are, whether they are there, and
// fetching a model once when the build names one.
//
// The model is Debian's English model for pocketsphinx (the package
// pocketsphinx-en-us): an acoustic model folder, a language model and a
// pronouncing dictionary under /usr/share/pocketsphinx/model/en-us. A build
// may also name a model to download (its address, size and SHA-256 digest
// are cache values of the build, empty by default): a language model that is
// fetched into the "models" folder of the app's folder, kept only after its
// size and digest matched, and counted present only beside the
// "<name>.sha256" marker written once it was checked, so a file damaged on
// disk (of the same size) is never taken for the model.

#include "foundation/Clock.h"
#include "foundation/HttpClient.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::speech {

// What the decoder is made of. `grammar`, when set, is a JSGF grammar used
// in place of the language model (tests).
struct SpeechModelFiles {
    QString acoustic;
    QString languageModel;
    QString dictionary;
    QString grammar;
};

// The package's model parts under `root` (its folder by default).
SpeechModelFiles packageModel(const QString& root = QString());
// Every part of the package's model is in place.
bool packageModelIsPresent(const QString& root = QString());

// A model to download, as the build names it.
struct ModelDownload {
    QUrl url;
    qint64 size = 0;
    QString digest; // 64 lower-case hexadecimal characters
    // The file's name in the models folder: the address's last segment.
    QString name() const;
    // All three are set and well formed.
    bool isConfigured() const;
};
// The build's download (not configured unless the build set all three).
ModelDownload configuredDownload();

// "<app folder>/models", or none without an app folder.
std::optional<QString> modelsFolder();

// The downloaded model in `folder` is in place with its marker, which holds
// the digest it was checked against.
bool downloadedModelIsPresent(const QString& folder, const ModelDownload& download);

// The package's model or a checked download of the build's: speech can run.
bool speechModelIsPresent();
// The parts to load: the package's, with a checked download's language
// model in place of its own; none when neither is present.
std::optional<SpeechModelFiles> installedSpeechModel();
// The same for a given models folder, download and package folder.
std::optional<SpeechModelFiles> installedSpeechModel(const std::optional<QString>& folder,
                                                     const ModelDownload& download, const QString& packageRoot);

// SHA-256 of the file, 64 lower-case hexadecimal characters, read in
// 1 MiB pieces; none when it cannot be read.
std::optional<QString> fileDigest(const QString& path);

struct ModelDownloadProblem {
    enum class Kind {
        notConfigured,   // the build names no model to download
        transport,       // the exchange failed (see `http`)
        badServerResponse, // an answer outside 200-299
        notTheRightFile, // wrong size or digest
        fileSystem,      // the file could not be written or moved
        cancelled,       // stopped by the app
    };
    Kind kind = Kind::notConfigured;
    QString description;
};

// Fetches `download` into `folder` (made when missing): written as
// "<name>.part" (created exclusively, so no link there is followed), its
// size then its digest checked, flushed, renamed to "<name>" in the same
// folder, the folder flushed, and the marker written. `progress` takes the
// bytes written divided by the expected size, on the calling thread.
// Cancelling `cancel` ends the download at once, also after the last byte
// came in, as long as the model is not in place yet. A failure or a cancel
// leaves neither the part nor the model behind.
QCoro::Task<std::expected<void, ModelDownloadProblem>> downloadModel(HttpClient& client, QString folder,
                                                                    ModelDownload download,
                                                                    std::function<void(double)> progress,
                                                                    CancelToken cancel = CancelToken());

} // namespace brx::speech
