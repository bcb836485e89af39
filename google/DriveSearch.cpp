/*
 * Searches the Drive of several accounts side by side and merges the results into one newest-first
 * list. refreshDriveAccounts works out which addresses are searchable and stores that set in the
 * sources state; driveSearchAccounts reads it back without the paused addresses, so a changed
 * account, scope or setting shows in searches once the refresh has run. findDriveFiles does the
 * asking and turns failures into a recorded problem or a pause, and driveFilesForLoop chooses the
 * query for a card.
 */
#include "google/DriveSearch.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/TaskGroup.h"
#include "foundation/Text.h"
#include "google/DriveClient.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "service/GoogleAuth.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using Listing = std::expected<std::vector<DriveFile>, RequestError>;

// What one account gave a search: its files, nothing (out of time) or its
// failure.
struct AccountOutcome {
    QString address;
    // Two layers, tested in this order: the optional is empty when time ran out, and the expected
    // inside holds the files or the error.
    std::optional<Listing> listing;
};

// `client` and `query` are taken by value because the lambda below refers to them while this
// coroutine is suspended. `clock` is a reference and has to outlive the task.
QCoro::Task<AccountOutcome> listForAccount(Clock& clock, DriveClient client, QString address, QString query,
                                           qint64 limit) {
    QCoro::Task<std::optional<Listing>> limited = withTimeLimit<Listing>(
        clock, google::kDriveSearchSeconds,
        [&client, &query, limit](CancelToken token) { return client.listFiles(query, limit, token); });
    std::optional<Listing> listing = co_await std::move(limited);
    co_return AccountOutcome{std::move(address), std::move(listing)};
}

// Drive's API is switched off for the account's project.
bool isDriveSwitchedOff(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    // Google answers 403 for other refusals too, such as a missing permission, so the body must
    // also name the reason.
    return api && api->kind == APIError::Kind::http && api->status == 403 &&
           (api->body.contains(u"SERVICE_DISABLED") || api->body.contains(u"accessNotConfigured"));
}

QString switchedOffMessage(const AppModel& model) {
    const std::optional<GoogleOAuthClient> client = google::googleOAuthClient(model);
    const std::optional<GoogleOAuthClient>& builtIn = sourcesState(model).brenvixClient;
    // Matching ids mean the built-in client is in use, whose project the user can't change. With
    // either client absent the second text is given.
    if (client && builtIn && client->id == builtIn->id)
        return QStringLiteral(
            "Google Drive isn't available right now. Brenvix will try again after you connect it again.");
    return QStringLiteral(
        "The Google Drive API is turned off in your Google Cloud project. Turn it on, then connect Google Drive "
        "again.");
}

} // namespace

void google::refreshDriveAccounts(AppModel& model) {
    TextSet accounts;
    const TextList& off = coreState(model).prefs().driveOff;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email) continue;
        const QString address = lowercased(*account.email);
        // An exact comparison, so an entry in driveOff takes effect when it is in lower case.
        if (std::ranges::find(off, address) != off.end()) continue;
        if (account.auth && account.auth->hasScope(kDriveMetadataScope)) accounts.insert(address);
    }
    // Replaces the whole set, so an account that is gone or has lost the scope drops out.
    sourcesState(model).setDriveAccounts(std::move(accounts));
}

std::vector<std::pair<QString, std::shared_ptr<GoogleAuth>>> google::driveSearchAccounts(const AppModel& model) {
    std::vector<std::pair<QString, std::shared_ptr<GoogleAuth>>> found;
    const TextSet& searchable = sourcesState(model).driveAccounts();
    // Pauses live in a set of their own, which is why refreshing driveAccounts does not lift them.
    const TextSet& paused = sourcesState(model).driveDisabled;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email) continue;
        const QString address = lowercased(*account.email);
        if (searchable.contains(address) && !paused.contains(address)) found.emplace_back(address, account.auth);
    }
    return found;
}

QCoro::Task<std::vector<DriveFile>> google::findDriveFiles(AppModel& model, QString query, qint64 limit) {
    const auto accounts = driveSearchAccounts(model);
    if (accounts.empty()) co_return {};
    // Watches for the model going away during the wait; it is tested before the model is used
    // again.
    ModelPointer self(&model);
    Clock& clock = *envOf(model).clock;
    std::vector<QCoro::Task<AccountOutcome>> asks;
    for (const auto& [address, auth] : accounts)
        asks.push_back(
            listForAccount(clock, DriveClient{GoogleAPI{auth}}, address, query, limit));
    QCoro::Task<std::vector<AccountOutcome>> gathering = inFinishingOrder(std::move(asks));
    const std::vector<AccountOutcome> outcomes = co_await std::move(gathering);
    if (!self) co_return {};

    std::vector<DriveFile> files;
    // One text for the whole search: when two accounts fail, the later outcome in the list
    // overwrites the earlier.
    std::optional<QString> message;
    bool answered = false;
    for (const AccountOutcome& outcome : outcomes) {
        if (!outcome.listing) continue;
        if (*outcome.listing) {
            files.insert(files.end(), (*outcome.listing)->begin(), (*outcome.listing)->end());
            answered = true;
        } else if (isDriveSwitchedOff(outcome.listing->error())) {
            sourcesState(model).driveDisabled.insert(outcome.address);
            message = switchedOffMessage(model);
        } else {
            message = QStringLiteral("Google Drive: ") + describe(outcome.listing->error());
        }
    }
    const ErrorSource drive = ErrorSource::connector(QStringLiteral("drive"));
    // A failure outweighs another account's success: if one account gives 2 files and the other an
    // error, the 2 files are returned and the problem is recorded. If they all run out of time,
    // neither call is made and Drive's recorded state stays.
    if (message)
        recordProblem(model, *message, drive);
    else if (answered)
        recordHealth(model, drive, kDistantFuture);

    std::ranges::stable_sort(files, DriveFile::newestFirst);
    // Cut after sorting, since the limit was first applied per account: with a limit of 3, two
    // accounts giving 3 files each make 6, and the newest 3 stay. A negative limit cuts nothing.
    if (limit >= 0 && qsizetype(files.size()) > limit) files.resize(size_t(limit));
    co_return files;
}

QCoro::Task<std::vector<DriveFile>> google::driveFilesForLoop(AppModel& model, Loop loop) {
    if (loop.isDemo) co_return {};
    QString query;
    if (const std::optional<QStringList> words = DriveClient::titleSearchWords(loop.title, loop.counterpart)) {
        query = DriveClient::nameContainsQuery(*words);
    } else {
        const std::optional<TextSet> types = DriveClient::mimeTypesForTitle(loop.title);
        // The fallback needs both a kind of file and the person's address; a query with one of
        // them missing is not sent.
        if (!types || !loop.counterpartEmail) co_return {};
        query = DriveClient::sharedWithTypesQuery(lowercased(*loop.counterpartEmail), *types);
    }
    QCoro::Task<std::vector<DriveFile>> finding = findDriveFiles(model, std::move(query), 3);
    co_return co_await std::move(finding);
}

} // namespace brx
