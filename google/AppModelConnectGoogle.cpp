// Connecting a Google account: the browser sign-in, learning which address
// signed in, then a new account or fresh tokens for the one already there,
// and what the user and the usage log are told.

#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "google/GmailClient.h"
#include "google/GoogleAuth.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/GoogleTexts.h"
#include "model/SourcesState.h"
#include "platform/UserDefaults.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// Where someone the service's own Google client turned away asks for an
// invite.
const QString kInviteContact = QStringLiteral("invites@brenvix.app");

// The description is filled for every error, but the text and a specific kind come only from an
// APIError; other errors keep the default kind.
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

// A client ID typed in the settings wins over the service's own client, and one of spaces only
// counts as not typed. A missing secret becomes an empty string, so the typed client is still
// used.
std::optional<GoogleOAuthClient> AppModel::googleOAuthClient() const {
    const QString typed = core().prefs().googleClientID.trimmed();
    if (!typed.isEmpty()) {
        return GoogleOAuthClient{typed, secret(QString(Keychain::googleClientSecret)).value_or(QString())};
    }
    return sources().brenvixClient;
}

// Gives a fresh object on each call, so a sign-in under way never touches the tokens of an account
// in use. The caller still has to set the client, and addGoogleAccount the keychain item.
std::shared_ptr<GoogleAuth> AppModel::makeGoogleAuth() const {
    GoogleAuth::Services services;
    services.http = env().http;
    services.clock = env().clock;
    services.authorizationPage = env().endpoints.googleAuthorization;
    services.tokenEndpoint = env().endpoints.googleToken;
    services.revokeEndpoint = env().endpoints.googleRevoke;
    services.keychain = env().secrets;
    return std::make_shared<GoogleAuth>(std::move(services));
}

QCoro::Task<void> AppModel::connectGoogle(std::optional<QString> loginHint, bool alsoSignInToService) {
    if (!dataSharingAgreed()) co_return;
    // The model can be destroyed while a step is awaited, so self is tested after each wait before
    // any member is used.
    QPointer<AppModel> self(this);
    // Numbers this sign-in: if a second one starts while attempt 1 waits, the counter reads 2, and
    // attempt 1 then neither reports a failure nor clears the flag.
    const qint64 attempt = ++sources().googleSignInAttempt;
    const qint64 serviceAttempt = alsoSignInToService ? ++sources().brenvixSignInAttempt : 0;
    sources().setSigningInToGoogle(true);

    const std::shared_ptr<GoogleAuth> auth = makeGoogleAuth();
    const std::optional<GoogleOAuthClient> client = googleOAuthClient();
    if (client) {
        auth->clientID = client->id;
        auth->clientSecret = client->secret;
    }
    // Compared by ID, so the service's ID typed by hand counts too. Worked out once, before the
    // waits, so the failure text and the logged route describe the client this attempt used.
    const bool viaServiceClient = client && !client->id.isEmpty() && sources().brenvixClient &&
                                  sources().brenvixClient->id == client->id;

    // Uses the model and this coroutine's locals by reference, so it may be called only after self
    // has been tested.
    const auto fail = [&](const RequestError& error) {
        // Only the latest sign-in speaks; one overtaken by another stays quiet.
        if (attempt != sources().googleSignInAttempt) return;
        const SignInFailure failure = signInFailureOf(error);
        recordProblem(googleSignInFailureText(failure, viaServiceClient, kInviteContact),
                      ErrorSource{ErrorSource::Kind::googleSignIn, {}});
        trackUsage(QStringLiteral("account_connect_failed"),
                   {{QStringLiteral("service"), QStringLiteral("google")},
                    {QStringLiteral("reason"), failureReason(failure.kind)}});
        sources().setSigningInToGoogle(false);
    };

    GoogleAuth::SignInResult signedIn;
    if (const auto seam = googleBrowserSignInForTesting) {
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
    const bool hasSession = hasSecret(Keychain::brenvixSession);
    // The service sign-in needs an ID token issued to the service's own client, and is skipped
    // when a session is already stored. Being queued with the model as context, it runs from the
    // event loop and is dropped if the model goes first. It does not wait for the Gmail read
    // below.
    if (alsoSignInToService && idToken && viaServiceClient && !hasSession)
        QMetaObject::invokeMethod(
            this, [this, token = *idToken, serviceAttempt] { signInWithGoogleToken(token, serviceAttempt); },
            Qt::QueuedConnection);

    const GmailClient gmail(*env().http, env().endpoints.gmail);
    QCoro::Task<std::expected<QString, RequestError>> reading = gmail.profileEmail(*auth);
    const std::expected<QString, RequestError> profile = co_await std::move(reading);
    if (!self) co_return;
    if (!profile) {
        fail(profile.error());
        co_return;
    }
    // Lowered once, so the account lookup, the new account and the health record share one
    // spelling.
    const QString address = profile->toLower();

    // From here on a sign-in that another overtook still goes through; only
    // the flag is the latest one's to clear.
    if (const GoogleAccount* known = googleAccountNamed(sources().googleAccounts(), address)) {
        // A new authorisation without tokens must not wipe the tokens of an
        // account that works.
        if (auth->tokens()) {
            // Holds its own reference, so the object outlives the call even if the account list
            // changes and known no longer points at a valid entry.
            const std::shared_ptr<GoogleAuth> knownAuth = known->auth;
            knownAuth->setTokens(auth->tokens());
        }
    } else {
        QCoro::Task<void> adding = addGoogleAccount(auth, address);
        co_await std::move(adding);
        if (!self) co_return;
    }

    // Failures above are recorded under the sign-in source, which carries no address, so success
    // has to update that one as well as the account's own.
    recordHealth(ErrorSource{ErrorSource::Kind::googleSignIn, {}}, kDistantFuture);
    recordHealth(ErrorSource::google(address), kDistantFuture);
    trackUsage(QStringLiteral("account_connected"),
               {{QStringLiteral("service"), QStringLiteral("google")},
                {QStringLiteral("route"),
                 viaServiceClient ? QStringLiteral("brenvix") : QStringLiteral("own_client")}});

    // Only one branch starts a read, so the new account is not read twice. The queued pass begins
    // after this coroutine has run to its end, with the flag below already settled.
    if (core().prefs().demoMode)
        setDemoMode(false); // which reads the new account at once itself
    else
        QMetaObject::invokeMethod(
            this, [this] { startSyncPass(); }, Qt::QueuedConnection);
    if (attempt == sources().googleSignInAttempt) sources().setSigningInToGoogle(false);
}

// Expects the address in lower case, as connectGoogle passes it: the saved marks and the
// preferences are searched by exact spelling.
QCoro::Task<void> AppModel::addGoogleAccount(std::shared_ptr<GoogleAuth> auth, QString email) {
    auth->setSecretKey(Keychain::googleTokensItem(email.toLower()));

    GoogleAccount account;
    account.auth = std::move(auth);
    account.email = email;
    // An address with a saved mark takes up from there; any other keeps the default.
    if (const auto saved = sources().savedReadThrough.find(email); saved != sources().savedReadThrough.end())
        account.readThrough = saved->second;
    sources().mutateGoogleAccounts(
        [&](std::vector<GoogleAccount>& all) { all.push_back(std::move(account)); });

    // The calendar state and the sync time were reached without this account, so both are reset.
    day().setCalendarRead(false);
    sources().setGoogleSyncedAt(std::nullopt);

    // An address already in the preferences is not listed twice, and nothing is saved then.
    if (std::ranges::find(core().prefs().googleAccounts, email) == core().prefs().googleAccounts.end()) {
        core().mutatePrefs([&](Preferences& p) { p.googleAccounts.push_back(email); });
        savePrefs();
    }

    sources().announceFirstRead.insert(email);
    sources().setReadingFirstInbox(true);
    co_return;
}

} // namespace brx
