/*
 * Gives a connected Google account access to Drive through a browser sign-in of its own, and takes
 * Drive away again without disconnecting the account. Both directions keep three things in step:
 * the saved `driveOff` list, the set of accounts with Drive in the sources state, and the cached
 * connector context. Addresses are compared lowercased throughout. Problems and health are
 * recorded under one Drive source shared by all accounts.
 */
#include "google/DriveConnection.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/DriveClient.h"
#include "google/DriveSearch.h"
#include "google/GmailClient.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "service/GoogleAuth.h"
#include "model/ProblemTexts.h"
#include "service/LoopbackSignIn.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

ErrorSource driveSource() { return ErrorSource::connector(QStringLiteral("drive")); }

// The connected account whose address, lowercased, is `lowered`.
const GoogleAccount* accountLowered(const AppModel& model, const QString& lowered) {
    // An account without an address is passed over. The pointer leads into the account list, so it
    // must not be kept across a co_await; reconnectDrive looks the account up afresh after its
    // waits.
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email && lowercased(*account.email) == lowered) return &account;
    return nullptr;
}

// Drive's remembered context and the files shown with meetings belong to
// Drive access that changed.
void forgetDriveContext(AppModel& model) {
    sourcesState(model).connectorContextCache.clear();
}

} // namespace

QCoro::Task<void> google::reconnectDrive(AppModel& model, QString address) {
    if (!accountLowered(model, lowercased(address))) co_return;
    data::agreeToDataSharing(model);

    // A sign-in of its own, kept nowhere: only its tokens go to the account.
    const std::shared_ptr<GoogleAuth> fresh = google::makeGoogleAuth(model);
    const std::optional<GoogleOAuthClient> client = google::googleOAuthClient(model);
    fresh->clientID = client ? client->id : QString();
    fresh->clientSecret = client ? client->secret : QString();

    ModelPointer self(&model);
    QCoro::Task<GoogleAuth::SignInResult> signingIn = fresh->signIn(address, {kDriveMetadataScope}, false);
    const GoogleAuth::SignInResult signedIn = co_await std::move(signingIn);
    if (!self) co_return;
    // A sign-in replaced by a newer one ends without a message, as the newer one will report for
    // itself.
    if (!signedIn && LoopbackSignIn::wasStartedAgain(signedIn.error())) co_return;
    if (!signedIn) {
        recordProblem(model, tryAgainByHand(describe(signedIn.error())), driveSource());
        co_return;
    }
    const GmailClient gmail(fresh, envOf(model).endpoints.gmail);
    QCoro::Task<std::expected<QString, RequestError>> reading = gmail.profileAddress();
    const std::expected<QString, RequestError> profile = co_await std::move(reading);
    if (!self) co_return;
    if (!profile) {
        recordProblem(model, tryAgainByHand(describe(profile.error())), driveSource());
        co_return;
    }
    // The account picked in the browser decides, not `address`. If Drive was to be reconnected for
    // one account and the user picks another connected one, that other account gets the tokens and
    // has Drive turned on.
    const QString signedInAs = lowercased(*profile);
    const GoogleAccount* account = accountLowered(model, signedInAs);
    if (!account || !fresh->tokens()) {
        recordProblem(model,
                      QStringLiteral("You signed in as ") + signedInAs +
                          QStringLiteral(", which isn't connected to Brenvix. Connect Google Drive again "
                                         "and pick ") +
                          address + u'.',
                      driveSource());
        co_return;
    }
    account->auth->store(*fresh->tokens());

    // Removes every copy of the address, which matters because turnOffDrive appends without
    // looking for an earlier entry. Both this list and `driveDisabled` are cleared before
    // refreshDriveAccounts runs, and the check after it reads the set as it stands then.
    coreState(model).mutatePrefs([&](Preferences& p) { std::erase(p.driveOff, signedInAs); });
    savePrefs(model);
    recordHealth(model, driveSource(), kDistantFuture);
    sourcesState(model).driveDisabled.erase(signedInAs);
    forgetDriveContext(model);
    google::refreshDriveAccounts(model);
    if (!sourcesState(model).driveAccounts().contains(signedInAs))
        recordProblem(
            model,
            QStringLiteral("Google Drive wasn't ticked when you signed in. Connect it again and tick it."),
            driveSource());
}

// The account's tokens are left alone; the saved preference records that Drive is off, and
// reconnectDrive takes the entry out again.
void google::turnOffDrive(AppModel& model, const QString& address) {
    const QString lowered = lowercased(address);
    coreState(model).mutatePrefs([&](Preferences& p) { p.driveOff.push_back(lowered); });
    savePrefs(model);
    sourcesState(model).mutateDriveAccounts([&](TextSet& accounts) { accounts.erase(lowered); });
    forgetDriveContext(model);
    dayState(model).setSharedForMeeting({});
    recordHealth(model, driveSource(), kDistantFuture);
}

} // namespace brx
