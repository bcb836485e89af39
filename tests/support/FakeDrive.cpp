/*
 * Serves Drive listings from two maps keyed by the address in the search query: answers_ picks how
 * to reply and shared_ holds the ready JSON of the files. The constructor sets the route, then
 * puts an account with tokens into the model and refreshes the Drive accounts. Both maps are read
 * at each request, so a test may change them between searches.
 */
#include "tests/support/FakeDrive.h"
#include "model/ModelParts.h"
#include "model/SourcesTypes.h"
#include "model/records/Meeting.h"
#include <QUrl>
#include <vector>

#include "google/DriveClient.h"
#include "google/DriveSearch.h"
#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/SourcesState.h"

namespace brx::test {

namespace {

const QString kListingPath = QStringLiteral("/drive/v3/files");

// The address a "shared with" query names: the quoted value before
// " in readers".
QString addressOf(const QString& query) {
    // For "'ann' in readers" the closing quote is at 4 and the search back from 3 finds the
    // opening one at 0, so the result is ann; a query without the clause gives an empty string.
    const qsizetype readers = query.indexOf(QStringLiteral("' in readers"));
    const qsizetype from = readers < 0 ? -1 : query.lastIndexOf(u'\'', readers - 1);
    return from < 0 ? QString() : query.mid(from + 1, readers - from - 1);
}

} // namespace

FakeDrive::FakeDrive() {
    sourcesState(*model).brenvixClient =
        GoogleOAuthClient{QStringLiteral("service.apps"), QStringLiteral("service-secret")};
    server.on("GET", kListingPath, [this](const FakeHttpServer::Request& r) {
        const QString address = addressOf(r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
        const auto answer = answers_.find(address);
        if (answer != answers_.end() && answer->second == Answer::hang) return FakeHttpServer::Reply::hang();
        if (answer != answers_.end() && answer->second == Answer::fail)
            return FakeHttpServer::Reply::json(400, "{}");
        const auto files = shared_.find(address);
        return FakeHttpServer::Reply::json(200, "{\"files\":[" + (files == shared_.end() ? QByteArray() : files->second) +
                                                    "]}");
    });
    GoogleAccount account;
    account.email = QStringLiteral("me@drive.example");
    account.auth = google::makeGoogleAuth(*model);
    GoogleAuth::Tokens tokens{QStringLiteral("me-access"), QStringLiteral("refresh")};
    tokens.scopes = QStringLiteral("openid ") + kDriveMetadataScope;
    account.auth->setTokens(tokens);
    sourcesState(*model).mutateGoogleAccounts(
        [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    // Comes last because it is given only the model, which must hold the account by then.
    google::refreshDriveAccounts(*model);
}

void FakeDrive::share(const QString& address, const QString& prefix, int count) {
    QByteArrayList files;
    for (int i = 1; i <= count; ++i) {
        // The day is 28 - i: file 1 gets the 27th, file 3 the 25th, and a count up to 27 keeps the
        // day at 01 or later. The id goes into the JSON unescaped, so a prefix must not hold
        // quotes or backslashes.
        const QByteArray id = (prefix + QString::number(i)).toUtf8();
        // Newest first: the first file changed last.
        const QByteArray modified = "2026-01-" + QByteArray::number(28 - i).rightJustified(2, '0') + "T10:00:00Z";
        files.append(R"({"id":")" + id + R"(","name":")" + id +
                     R"(","mimeType":"application/pdf","webViewLink":"https://drive.google.com/file/d/)" + id +
                     R"(","modifiedTime":")" + modified + "\"}");
    }
    shared_[address] = files.join(',');
    // Sharing also ends an earlier hang or fail for the address.
    answers_[address] = Answer::files;
}

// The shared files stay stored, so Answer::files brings them back after a hang or fail.
void FakeDrive::answerWith(const QString& address, Answer answer) { answers_[address] = answer; }

int FakeDrive::listings() const { return server.count(kListingPath); }

int FakeDrive::listingsFor(const QString& address) const {
    int n = 0;
    for (const FakeHttpServer::Request& r : server.requests())
        n += r.path == kListingPath && addressOf(r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded)) == address;
    return n;
}

QStringList FakeDrive::idsOf(const std::vector<DriveFile>& files) {
    QStringList ids;
    for (const DriveFile& f : files)
        ids.append(f.id);
    return ids;
}

} // namespace brx::test
