// The speech model on disk: the package's parts, and a model fetched from a
// fake server, kept only when its size and digest match and counted present
// only beside its marker.

#include "speech/SpeechModel.h"
#include "speech/SpeechWording.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::speech::model_test {

using test::FakeHttpServer;

// The same 300000 bytes on every call, so a digest taken from one copy holds for another. The
// index is unsigned because 299999 * 7919 = 2375692081 passes the range of a signed 32-bit int but
// fits an unsigned one. Bytes run 0, 138, 25 and so on, all below 251.
QByteArray modelBytes() {
    QByteArray bytes;
    bytes.reserve(300000);
    for (unsigned i = 0; i < 300000; ++i)
        bytes.append(char((i * 7919u) % 251u));
    return bytes;
}

// SHA-256 as 64 lowercase hex digits, the form in which a ModelDownload carries its digest here.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// True only when the file opened and took every byte. An existing file is emptied first, and the
// file is closed on return, so the code under test can read it at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each row has one server reply and what must be on disk afterwards. The size and digest asked for
// stay those of the right file, whatever the server sends.
TEST(SpeechModelDownload, OnlyTheRightFileIsKept) {
    using Kind = ModelDownloadProblem::Kind;
    const QByteArray right = modelBytes();
    QByteArray sameSizeWrong = right;
    // XOR with a nonzero value must change the byte (201 becomes 156 here) while the length stays,
    // so only the digest can tell this file from the right one.
    sameSizeWrong[1000] = char(sameSizeWrong[1000] ^ 0x55);
    FakeHttpServer server;
    FakeHttpServer other;
    // A second server listens on its own port, so the redirect row has to leave the first one to
    // get the bytes.
    other.on("GET", QStringLiteral("/elsewhere/model.lm.bin"), FakeHttpServer::Reply{200, right, {}});
    // No failure means the download must succeed. A lastProgressAtLeast of 0 skips the progress
    // checks, for rows where no amount is promised before the failure.
    struct Row {
        const char* name;
        FakeHttpServer::Reply reply;
        bool makeFolder;
        std::optional<Kind> failure;
        double lastProgressAtLeast;
    };
    // Progress is the bytes received over the size expected: one byte short ends at 299999 /
    // 300000, above 0.99, and four bytes too many end at 300004 / 300000, about 1.000013, above
    // 1.00001.
    const Row rows[] = {
        {"the right file", FakeHttpServer::Reply{200, right, {}}, true, std::nullopt, 1.0},
        {"404 with a body", FakeHttpServer::Reply{404, "not here", {}}, true, Kind::badServerResponse, 0},
        {"one byte short", FakeHttpServer::Reply{200, right.left(right.size() - 1), {}}, true, Kind::notTheRightFile,
         0.99},
        {"the same size, another digest", FakeHttpServer::Reply{200, sameSizeWrong, {}}, true, Kind::notTheRightFile,
         1.0},
        {"too long: progress passes 1", FakeHttpServer::Reply{200, right + "more", {}}, true, Kind::notTheRightFile,
         1.00001},
        {"a redirect to another port", FakeHttpServer::Reply::redirect(302, other.url(QStringLiteral("/elsewhere/model.lm.bin")).toEncoded()),
         true, std::nullopt, 1.0},
        {"the connection cut in the middle", FakeHttpServer::Reply::cutShort(FakeHttpServer::Reply{200, right, {}}),
         true, Kind::transport, 0},
        {"no models folder yet", FakeHttpServer::Reply{200, right, {}}, false, std::nullopt, 1.0},
    };
    for (const Row& row : rows) {
        // A new folder for each row, so a model or marker kept by an earlier row cannot make a
        // later one pass.
        QTemporaryDir app;
        const QString folder = app.filePath(QStringLiteral("models"));
        // Left unmade in the last row, which still expects success: downloadModel has to create
        // the folder itself.
        if (row.makeFolder) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        server.on("GET", QStringLiteral("/pinned/model.lm.bin"), row.reply);
        const ModelDownload download{server.url(QStringLiteral("/pinned/model.lm.bin")), right.size(), digestOf(right)};
        ASSERT_TRUE(download.isConfigured());
        std::vector<double> progress;
        HttpClient client;
        const std::expected<void, ModelDownloadProblem> result = test::finish(
            downloadModel(client, folder, download, [&](double p) { progress.push_back(p); }));
        const QString model = folder + QStringLiteral("/model.lm.bin");
        // No part is ever left behind.
        EXPECT_FALSE(QFile::exists(model + QStringLiteral(".part"))) << row.name;
        if (row.failure) {
            EXPECT_FALSE(result) << row.name;
            // EXPECT_FALSE goes on after a failure, and error() may only be read when there is no
            // value.
            if (!result) {
                EXPECT_EQ(result.error().kind, *row.failure) << row.name << ": " << result.error().description.toStdString();
            }
            EXPECT_FALSE(QFile::exists(model)) << row.name;
            EXPECT_FALSE(downloadedModelIsPresent(folder, download)) << row.name;
        } else {
            EXPECT_TRUE(result) << row.name << ": " << (result ? std::string() : result.error().description.toStdString());
            QFile file(model);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.name;
            EXPECT_EQ(file.readAll(), right) << row.name;
            // The kept model must not be readable by group or others; the mask leaves the owner's
            // bits out of the comparison.
            EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions()) << row.name;
            EXPECT_TRUE(downloadedModelIsPresent(folder, download)) << row.name;
        }
        if (row.lastProgressAtLeast > 0) {
            ASSERT_FALSE(progress.empty()) << row.name;
            // With the order check below, the last value is also the largest, so progress never
            // steps back.
            EXPECT_GE(progress.back(), row.lastProgressAtLeast) << row.name;
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << row.name;
        }
    }
}

// Two passes: the token is cancelled before the download starts, or by the first progress call
// while it runs.
TEST(SpeechModelDownload, ACancelledDownloadLeavesNothingBehind) {
    const QByteArray right = modelBytes();
    FakeHttpServer server;
    server.on("GET", QStringLiteral("/pinned/model.lm.bin"), FakeHttpServer::Reply{200, right, {}});
    const ModelDownload download{server.url(QStringLiteral("/pinned/model.lm.bin")), right.size(), digestOf(right)};
    for (const bool before : {true, false}) {
        QTemporaryDir app;
        const QString folder = app.filePath(QStringLiteral("models"));
        // A token of its own for each pass, so the cancel of the first does not reach the second.
        CancelToken cancel;
        if (before)
            cancel.cancel();
        HttpClient client;
        // Cancelled at the first piece: the rest may already be on its way.
        const std::expected<void, ModelDownloadProblem> result =
            test::finish(downloadModel(client, folder, download, [&](double) { cancel.cancel(); }, cancel));
        ASSERT_FALSE(result) << before;
        EXPECT_EQ(result.error().kind, ModelDownloadProblem::Kind::cancelled) << before;
        // Covers the model, its part and its marker at once, hidden files too. The list is also
        // empty when the folder was never made, which is just as good here.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << before;
        EXPECT_FALSE(downloadedModelIsPresent(folder, download)) << before;
    }
}

TEST(SpeechModelDownload, ADamagedFileOfTheRightSizeIsNeverTakenForTheModel) {
    const QByteArray right = modelBytes();
    QByteArray damaged = right;
    damaged[5] = char(damaged[5] ^ 1);
    QTemporaryDir app;
    // An empty folder given as the package's root, so a model package installed on this machine
    // cannot change the answers.
    QTemporaryDir noPackage;
    const QString folder = app.filePath(QStringLiteral("models"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // This address is never fetched: the value serves the checks on disk, and the copy named
    // served, with the fake server's address, does the downloads.
    const ModelDownload download{QUrl(QStringLiteral("https://models.example/pinned/model.lm.bin")), right.size(),
                                 digestOf(right)};
    const QString model = folder + QStringLiteral("/model.lm.bin");

    // The damaged file in place, of the right size, without the marker a
    // checked download writes: not present, and nothing would load it.
    ASSERT_TRUE(writeFile(model, damaged));
    EXPECT_FALSE(downloadedModelIsPresent(folder, download));
    EXPECT_FALSE(installedSpeechModel(folder, download, noPackage.path()));
    // A marker for another digest vouches for nothing either.
    ASSERT_TRUE(writeFile(model + QStringLiteral(".sha256"), QByteArray(64, 'a') + '\n'));
    EXPECT_FALSE(downloadedModelIsPresent(folder, download));
    // Fetched again from a server that sends the same damage: refused, the
    // file that was there is left alone and still not the model.
    FakeHttpServer server;
    server.on("GET", QStringLiteral("/pinned/model.lm.bin"), FakeHttpServer::Reply{200, damaged, {}});
    // Same size and digest, other address: the checks below still ask for the right file.
    ModelDownload served = download;
    served.url = server.url(QStringLiteral("/pinned/model.lm.bin"));
    HttpClient client;
    const std::expected<void, ModelDownloadProblem> result = test::finish(downloadModel(client, folder, served, {}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, ModelDownloadProblem::Kind::notTheRightFile);
    EXPECT_FALSE(downloadedModelIsPresent(folder, served));
    EXPECT_FALSE(installedSpeechModel(folder, served, noPackage.path()));

    // The right file from the server: present, and its language model is
    // the one loaded.
    server.on("GET", QStringLiteral("/pinned/model.lm.bin"), FakeHttpServer::Reply{200, right, {}});
    // The damaged file and the wrong marker are still in place here, so a good download has to
    // replace both to count as present.
    ASSERT_TRUE(test::finish(downloadModel(client, folder, served, {})));
    const std::optional<SpeechModelFiles> files = installedSpeechModel(folder, served, noPackage.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->languageModel, model);
}

// Parts are added until the package is whole, then one is taken away again.
TEST(SpeechModel, ThePackageCountsOnlyWithEveryPart) {
    QTemporaryDir root;
    EXPECT_FALSE(packageModelIsPresent(root.path()));
    const SpeechModelFiles files = packageModel(root.path());
    // Makes the parent folders too; the language model and dictionary are written below without
    // any mkpath of their own.
    ASSERT_TRUE(QDir().mkpath(files.acoustic));
    // Each part holds just "x": presence goes by the files being there, not by what is in them.
    const char* parts[] = {"mdef", "means", "variances", "transition_matrices", "sendump", "feat.params"};
    for (const char* part : parts)
        ASSERT_TRUE(writeFile(files.acoustic + QLatin1Char('/') + QLatin1String(part), "x"));
    ASSERT_TRUE(writeFile(files.languageModel, "x"));
    EXPECT_FALSE(packageModelIsPresent(root.path())) << "no dictionary";
    ASSERT_TRUE(writeFile(files.dictionary, "x"));
    EXPECT_TRUE(packageModelIsPresent(root.path()));
    // One missing part is enough to undo it, and the answer is worked out afresh after the earlier
    // true.
    QFile::remove(files.acoustic + QStringLiteral("/means"));
    EXPECT_FALSE(packageModelIsPresent(root.path())) << "no means";
    // A download the build does not name is never configured.
    EXPECT_FALSE((ModelDownload{QUrl(QStringLiteral("https://x.example/m.bin")), 10, QStringLiteral("ABC")}).isConfigured());
    // The digest has a valid form here, 64 hex digits, so it is the address without a file name
    // that is refused.
    EXPECT_FALSE((ModelDownload{QUrl(QStringLiteral("https://x.example/")), 10, QString(64, u'a')}).isConfigured());
    EXPECT_FALSE(configuredDownload().isConfigured());
}

// "Mac" changes as a word of its own, each time it occurs, but not inside "Macro" nor in the
// product name "Mac mini". A text with nothing to change comes back as it was.
TEST(SpeechWording, TextsNameThisSystemsPlaces) {
    const struct {
        const char* text;
        const char* here;
    } rows[] = {
        {"Getting speech ready on this Mac\u2026", "Getting speech ready on this computer\u2026"},
        {"Allow Brenvix under Accessibility in System Settings, so it can type for you.",
         "Allow Brenvix under Accessibility in Settings, so it can type for you."},
        {"Downloads a 700 MB speech model once.", "Downloads the English speech model once."},
        {"Speech stays on this Mac; this Mac never sends it.",
         "Speech stays on this computer; this computer never sends it."},
        {"Nothing to change here.", "Nothing to change here."},
        {"Mac", "computer"},
        {"Macro on a Mac mini", "Macro on a Mac mini"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(inLinuxWords(QString::fromUtf8(row.text)).toStdString(), row.here) << row.text;
    EXPECT_TRUE(speechModelMissingNote().contains(QStringLiteral("pocketsphinx-en-us")));
}

} // namespace brx::speech::model_test
