// Connecting a Google account: the browser sign-in, learning which address
// signed in, then a new account or fresh tokens for the one already there,
// and what the user and the usage log are told.

#include "google/GoogleConnect.h"
#include "data/TrackUsage.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "google/GmailClient.h"
#include "google/MailReads.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/GoogleTexts.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "service/BrenvixSignIn.h"
#include "service/GoogleAuth.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Where someone the service's own Google client turned away asks for an
// invite.
const QString kInviteContact = QStringLiteral("invites@brenvix.app");

// Sorts a failed request into what the user is told and what is counted. `description` is filled
// for every error, while `text` and the two named kinds come only from an APIError. Another
// alternative of the variant, or an APIError of a different kind, leaves `kind` at its default.
SignInFailure signInFailureOf(const RequestError& error) {
    SignInFailure failure;
    failure.description = describe(error);
    if (const auto* api = std::get_if<APIError>(&error)) {
        failure.text = api->text;
        if (api->kind == APIError::Kind::signInDeclined)
            failure.kind = SignInFailure::Kind::signInDeclined;
        else if (api->kind == APIError::Kind::timedOut)
            failure.kind = SignInFailure::Kind::timedOut;
    }
    return failure;
}

// Only these fixed words go to the usage log as the reason, not the error's own text. The switch
// has no default, so a compiler that checks enum switches can point out a kind added later.
QString failureReason(SignInFailure::Kind kind) {
    switch (kind) {
    case SignInFailure::Kind::signInDeclined:
        return QStringLiteral("declined");
    case SignInFailure::Kind::timedOut:
        return QStringLiteral("timed_out");
    case SignInFailure::Kind::other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace

// A client ID typed in the preferences wins over the service's own client, and its secret comes
// from the keychain, empty when none is saved. The ID is trimmed first, so one made of blanks
// counts as not typed and the service's client is used. The result is none when that client is
// absent too.
std::optional<GoogleOAuthClient> google::googleOAuthClient(const AppModel& model) {
    const QString typed = coreState(model).prefs().googleClientID.trimmed();
    if (!typed.isEmpty()) {
        return GoogleOAuthClient{typed,
                                 secret(model, QString(Keychain::googleClientSecret)).value_or(QString())};
    }
    return sourcesState(model).brenvixClient;
}

// The model can go away while the browser is open, so `self` is checked after each co_await before
// `model` is touched again. The order is fixed: sign in, ask Gmail for the address, then update or
// add the account. A failure in either of the first two steps goes to `fail` and leaves the
// account list as it was.
QCoro::Task<void> google::connectGoogle(AppModel& model, std::optional<QString> loginHint,
                                        bool alsoSignInToService) {
    if (!data::dataSharingAgreed(model)) co_return;
    ModelPointer self(&model);
    // Comparing this number with the stored one later tells whether a newer sign-in has begun. If
    // attempt 4 is still waiting when attempt 5 starts, a failure of 4 finds 5 stored, records
    // nothing and leaves the signing-in flag on for 5. The service sign-in has a counter of its
    // own, raised only when that sign-in is asked for.
    const qint64 attempt = ++sourcesState(model).googleSignInAttempt;
    const qint64 serviceAttempt = alsoSignInToService ? ++sourcesState(model).brenvixSignInAttempt : 0;
    sourcesState(model).setSigningInToGoogle(true);

    const std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
    const std::optional<GoogleOAuthClient> client = google::googleOAuthClient(model);
    if (client) {
        auth->clientID = client->id;
        auth->clientSecret = client->secret;
    }
    // Decided by comparing IDs, not by where the client came from, so the service's ID typed by
    // hand counts too. It is fixed before the first wait, so the failure text, the service sign-in
    // and the logged route all go by the client this sign-in began with.
    const bool viaServiceClient = client && !client->id.isEmpty() && sourcesState(model).brenvixClient &&
                                  sourcesState(model).brenvixClient->id == client->id;

    const auto fail = [&](const RequestError& error) {
        // Only the latest sign-in speaks; one overtaken by another stays quiet.
        if (attempt != sourcesState(model).googleSignInAttempt) return;
        const SignInFailure failure = signInFailureOf(error);
        recordProblem(model, googleSignInFailureText(failure, viaServiceClient, kInviteContact),
                      ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        data::trackUsage(model, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("google")},
                          {QStringLiteral("reason"), failureReason(failure.kind)}});
        sourcesState(model).setSigningInToGoogle(false);
    };

    GoogleAuth::SignInResult signedIn;
    if (const auto seam = googleBrowserSignInForTesting(model)) {
        QCoro::Task<GoogleAuth::SignInResult> signingIn = seam(*auth, loginHint);
        signedIn = co_await std::move(signingIn);
    } else {
        QCoro::Task<GoogleAuth::SignInResult> signingIn = auth->signIn(loginHint, {}, false);
        signedIn = co_await std::move(signingIn);
    }
    if (!self) co_return;
    if (!signedIn) {
        fail(signedIn.error());
        co_return;
    }

    const std::optional<QString> idToken = *signedIn;
    const bool hasSession = hasSecret(model, Keychain::brenvixSession);
    // Started only with an ID token obtained through the service's own client, and only when no
    // session is saved. The call is queued, so this coroutine doesn't wait for it, and it goes
    // ahead even if reading the Gmail address below fails. Qt drops the queued call if the
    // receiving object is destroyed first.
    if (alsoSignInToService && idToken && viaServiceClient && !hasSession)
        QMetaObject::invokeMethod(
            modelObject(model),
            [&model, token = *idToken, serviceAttempt] {
                handOff(service::finishBrenvixSignIn(model, token, serviceAttempt), "service sign-in");
            },
            Qt::QueuedConnection);

    // The login hint is only a suggestion and the user may pick another account in the browser, so
    // the address is asked of Gmail with the new tokens.
    const GmailClient gmail(auth, envOf(model).endpoints.gmail);
    QCoro::Task<std::expected<QString, RequestError>> reading = gmail.profileAddress();
    const std::expected<QString, RequestError> profile = co_await std::move(reading);
    if (!self) co_return;
    if (!profile) {
        fail(profile.error());
        co_return;
    }
    const QString address = profile->toLower();

    // From here on a sign-in that another overtook still goes through; only
    // the flag is the latest one's to clear.
    if (const GoogleAccount* known = googleAccountNamed(sourcesState(model).googleAccounts(), address)) {
        // A new authorisation without tokens must not wipe the tokens of an
        // account that works.
        if (auth->tokens()) {
            // The account keeps its own auth object and takes over only the tokens. The pointer is
            // copied because `known` points into the account list; the copy keeps the object alive
            // should that list change.
            const std::shared_ptr<GoogleAuth> knownAuth = known->auth;
            knownAuth->setTokens(auth->tokens());
        }
    } else {
        QCoro::Task<void> adding = google::addGoogleAccount(model, auth, address);
        co_await std::move(adding);
        if (!self) co_return;
    }

    recordHealth(model, ErrorSource{ErrorSource::Kind::googleSignIn, {}}, kDistantFuture);
    recordHealth(model, ErrorSource::google(address), kDistantFuture);
    data::trackUsage(model, QStringLiteral("account_connected"),
                     {{QStringLiteral("service"), QStringLiteral("google")},
                      {QStringLiteral("route"),
                       viaServiceClient ? QStringLiteral("brenvix") : QStringLiteral("own_client")}});

    if (coreState(model).prefs().demoMode)
        google::setDemoMode(model, false); // which reads the new account at once itself
    else
        QMetaObject::invokeMethod(
            modelObject(model), [&model] { runStep(appWiring().startSyncPass, model); },
            Qt::QueuedConnection);
    if (attempt == sourcesState(model).googleSignInAttempt) sourcesState(model).setSigningInToGoogle(false);
}

// Appends without looking for the address, so the caller must have checked that the account isn't
// in the list yet, as connectGoogle does. Nothing in here waits, so the steps run in one go.
QCoro::Task<void> google::addGoogleAccount(AppModel& model, std::shared_ptr<GoogleAuth> auth, QString email) {
    // Has to come before the move below, which leaves `auth` null.
    auth->rekey(Keychain::googleTokensItem(email.toLower()));

    GoogleAccount account;
    account.auth = std::move(auth);
    account.email = email;
    if (const auto saved = sourcesState(model).savedReadThrough.find(email);
        saved != sourcesState(model).savedReadThrough.end())
        account.readThrough = saved->second;
    sourcesState(model).mutateGoogleAccounts(
        [&](std::vector<GoogleAccount>& all) { all.push_back(std::move(account)); });

    // What was read so far doesn't cover the new account, so the calendar counts as unread and the
    // last sync time is cleared.
    dayState(model).setCalendarRead(false);
    sourcesState(model).setGoogleSyncedAt(std::nullopt);

    // The saved list may name the address already; it is then left alone, so this step adds no
    // second entry and saves nothing.
    if (std::ranges::find(coreState(model).prefs().googleAccounts, email) ==
        coreState(model).prefs().googleAccounts.end()) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.googleAccounts.push_back(email); });
        savePrefs(model);
    }

    sourcesState(model).announceFirstRead.insert(email);
    sourcesState(model).setReadingFirstInbox(true);
    co_return;
}

} // namespace brx
