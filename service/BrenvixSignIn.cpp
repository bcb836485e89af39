// Signing in to the service, reading the account after it, and signing out.

#include "service/BrenvixSignIn.h"

#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/AppWiring.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/TickGate.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixServer.h"
#include "service/BundleValues.h"
#include "service/CrossMacSync.h"
#include "service/GoogleAuth.h"
#include "service/ServerMailboxes.h"
#include "service/ServiceSession.h"
#include "model/ProblemTexts.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSignIn, "brenvix.service")

const ErrorSource kSignInSource{ErrorSource::Kind::ai, {}};

QString signInFailure(const RequestError& error) {
    return QStringLiteral("Couldn't sign in to Brenvix: ") + tryAgainByHand(describe(error));
}

// This reads the model, so code that has waited must first check that the model still exists.
// Example: attempt 4 is waiting when a sign-out moves the counter to 5; 4 no longer equals 5, and
// attempt 4 stops at its next check.
bool isCurrent(const AppModel& model, qint64 attempt) {
    return attempt == sourcesState(model).brenvixSignInAttempt;
}

// The account has been read and kept, or the session is stored bare: the
// account is read, and the sign-in reports itself healthy while it is still
// the newest.
QCoro::Task<void> afterStoring(ModelPointer self, qint64 attempt) {
    QCoro::Task<std::optional<bool>> reading = service::refreshBrenvixAccount(*self);
    co_await std::move(reading);
    if (self && isCurrent(*self, attempt)) recordHealth(*self, kSignInSource, kDistantFuture);
}

} // namespace

std::optional<GoogleOAuthClient> service::builtInGoogleClient() {
    const std::optional<QString> id = infoString(QStringLiteral("BrenvixGoogleClientID"));
    const std::optional<QString> secret = infoString(QStringLiteral("BrenvixGoogleClientSecret"));
    if (!id || !secret) return std::nullopt;
    return GoogleOAuthClient{*id, *secret};
}

bool service::isServerNotSetUp(const RequestError& error) {
    const APIError* refusal = std::get_if<APIError>(&error);
    return isHttpError(error, QStringLiteral("Brenvix"), 503) && refusal &&
           refusal->body.contains(QStringLiteral("not_set_up"));
}

QCoro::Task<void> service::signInToBrenvix(AppModel& model, QString email) {
    recordHealth(model, kSignInSource, kDistantFuture);
    const qint64 attempt = ++sourcesState(model).brenvixSignInAttempt;
    ModelPointer self(&model);
    QCoro::Task<std::optional<QString>> asking = service::googleIDToken(model, email);
    const std::optional<QString> idToken = co_await std::move(asking);
    if (!self) co_return;
    if (idToken) {
        co_await service::finishBrenvixSignIn(*self, *idToken, attempt);
        co_return;
    }
    // The browser flow takes a number of its own, so this check has to come first. If attempt 3
    // was ended by a sign-out (counter 4), going on would take number 5 and make an abandoned
    // sign-in the newest again.
    if (isCurrent(*self, attempt)) co_await service::signInToBrenvixInBrowser(*self, email);
}

QCoro::Task<void> service::signInToBrenvixInBrowser(AppModel& model, std::optional<QString> loginHint) {
    // The client is looked up before a number is taken, so a build without one reports the problem
    // and leaves the counter alone; a sign-in under way stays current.
    const std::optional<GoogleOAuthClient> client = sourcesState(model).brenvixClient;
    if (!client) {
        recordProblem(model,
                      QStringLiteral("This build is missing Brenvix sign-in configuration. Install a "
                                     "configured build to sign in."),
                      kSignInSource);
        co_return;
    }
    const qint64 attempt = ++sourcesState(model).brenvixSignInAttempt;
    ModelPointer self(&model);
    // Its tokens are not kept: it lives for this sign-in alone.
    const std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
    auth->clientID = client->id;
    auth->clientSecret = client->secret;
    QCoro::Task<GoogleAuth::SignInResult> signingIn = auth->signIn(loginHint, {}, true);
    const GoogleAuth::SignInResult signedIn = co_await std::move(signingIn);
    // A sign-in that was overtaken (or a sign-out) ends quietly.
    if (!self || !isCurrent(*self, attempt)) co_return;
    if (!signedIn) {
        recordProblem(*self, signInFailure(signedIn.error()), kSignInSource);
        co_return;
    }
    if (!*signedIn) {
        recordProblem(*self,
                      signInFailure(APIError::of(APIError::Kind::badResponse,
                                                 QStringLiteral("Google didn't return a sign-in token"))),
                      kSignInSource);
        co_return;
    }
    co_await service::finishBrenvixSignIn(*self, **signedIn, attempt);
}

// Tries for a full session first and falls back to the bare token only when the service answers
// that sessions are not set up. After each exchange the model is checked before the attempt,
// because the attempt number is read from the model.
QCoro::Task<void> service::finishBrenvixSignIn(AppModel& model, QString idToken, qint64 attempt) {
    if (!isCurrent(model, attempt)) co_return;
    ModelPointer self(&model);
    // A copy of its own keeps both exchanges on the same server, even if the one in the model is
    // replaced during a wait.
    const BrenvixServer server = sourcesState(model).brenvixServer;
    HttpClient& http = service::serviceHttp(model);
    QCoro::Task<BrenvixServer::Result<BrenvixSession>> signingIn =
        server.signIn(http, idToken, service::thisDevice(model));
    const BrenvixServer::Result<BrenvixSession> session = co_await std::move(signingIn);
    if (!self) co_return;
    if (session) {
        // The service has already opened this session, but nothing here will store it, so it is
        // revoked rather than left open with no one holding its token.
        if (!isCurrent(*self, attempt)) {
            service::revokeUnkeptSession(*self, session->accessToken);
            co_return;
        }
        service::adoptBrenvixSession(*self, *session);
        co_await afterStoring(self, attempt);
        co_return;
    }
    if (!isServerNotSetUp(session.error())) {
        // An overtaken attempt stays silent even on failure, so it can't clear the account a newer
        // sign-in has set.
        if (isCurrent(*self, attempt)) {
            sourcesState(*self).setBrenvixAccount(std::nullopt);
            recordProblem(*self, signInFailure(session.error()), kSignInSource);
        }
        co_return;
    }
    // A service whose sessions are not set up still gives the older bare token.
    QCoro::Task<BrenvixServer::Result<QString>> exchanging = server.sessionToken(http, idToken);
    const BrenvixServer::Result<QString> token = co_await std::move(exchanging);
    if (!self) co_return;
    if (token) {
        if (!isCurrent(*self, attempt)) {
            service::revokeUnkeptSession(*self, *token);
            co_return;
        }
        // Both entries are written with no wait between them, so the renewal record of an earlier
        // session does not stay beside a token it was not issued with.
        saveSecret(*self, *token, Keychain::brenvixSession);
        saveSecret(*self, QString(), Keychain::brenvixRenewal);
        co_await afterStoring(self, attempt);
        co_return;
    }
    if (!isCurrent(*self, attempt)) co_return;
    sourcesState(*self).setBrenvixAccount(std::nullopt);
    // When this call too answers that it is not set up, the account is cleared but no problem is
    // recorded.
    if (!isServerNotSetUp(token.error())) recordProblem(*self, signInFailure(token.error()), kSignInSource);
}

// Tells whether an answer that was asked for with `token` may still be applied. Say token T1 of
// account A is sent and a renewal stores T2 meanwhile: the tokens differ, but the renewal record
// still names A, so the answer counts. If account B signed in instead, it does not.
bool service::isCurrentBrenvixSession(const AppModel& model, const QString& token,
                                      const std::optional<QString>& accountID) {
    const QString stored = service::storedSessionToken(model);
    if (stored.isEmpty()) return false;
    if (stored == token) return true;
    if (!accountID) return false;
    const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(model);
    return record && record->accountID == *accountID;
}

QCoro::Task<std::optional<bool>> service::refreshBrenvixAccount(AppModel& model) {
    const QString token = service::storedSessionToken(model);
    if (token.isEmpty()) co_return std::nullopt;
    // The account is noted before the wait; read afterwards, it could already be that of another
    // sign-in.
    std::optional<QString> accountID;
    if (const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(model))
        accountID = record->accountID;
    ModelPointer self(&model);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    QCoro::Task<BrenvixServer::Result<BrenvixAccount>> reading =
        server.account(service::serviceHttp(model), token);
    const BrenvixServer::Result<BrenvixAccount> account = co_await std::move(reading);
    if (!self) co_return std::nullopt;
    const bool current = isCurrentBrenvixSession(*self, token, accountID);
    if (!account) {
        // Only a 401 counts as a refusal, and only against the session still stored: a 401 for a
        // token replaced meanwhile says nothing about its successor. Other failures are logged and
        // leave the account as it was.
        if (isHttpError(account.error(), QStringLiteral("Brenvix"), 401))
            co_return current ? std::optional<bool>(false) : std::nullopt;
        qCInfo(lcSignIn).noquote() << "couldn't read the service account:" << describeForLog(account.error());
        co_return std::nullopt;
    }
    if (!current) co_return std::nullopt;
    sourcesState(*self).setBrenvixAccount(*account);
    // Loaded again rather than reused, since a renewal during the wait may have written a new
    // record.
    if (std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(*self)) {
        std::vector<QString> emails{account->email.toLower()};
        for (const BrenvixAccount::SignIn& signIn :
             account->signIns.value_or(std::vector<BrenvixAccount::SignIn>{}))
            emails.push_back(signIn.email.toLower());
        // std::unique removes only equal neighbours, so sorting has to come first. The fixed order
        // also lets the comparison below see real changes alone: B, a, b becomes a, b however the
        // service orders them.
        std::sort(emails.begin(), emails.end());
        emails.erase(std::unique(emails.begin(), emails.end()), emails.end());
        if (record->signInEmails != emails) {
            record->signInEmails = std::move(emails);
            service::saveBrenvixRenewal(*self, *record);
        }
    }
    if (account->id) service::useBrenvixAccountID(*self, *account->id);
    co_await service::takeServerGmail(*self, *account);
    co_return true;
}

std::optional<TaskHandle> service::signOutOfBrenvix(AppModel& model) {
    ++sourcesState(model).brenvixSignInAttempt;
    // Token, account ID and sharing state are read before forgetBrenvixSession, because the work
    // handed off below still needs them.
    const QString token = service::storedSessionToken(model);
    const std::optional<BrenvixSession::Renewal> renewal = BrenvixSession::Renewal::loadStored(model);
    const std::optional<QString> accountID = renewal ? std::optional(renewal->accountID) : std::nullopt;
    const bool shared = service::sharesListWithService(model);
    service::forgetBrenvixSession(model);
    sourcesState(model).setBrenvixAccount(std::nullopt);
    if (const std::shared_ptr<UsageReporter>& usage = listState(model).usage) usage->forgetAccount();
    // The local clearing above has run by now even when no session was stored; only the service
    // has nothing to be told.
    if (token.isEmpty()) return std::nullopt;
    const TaskHandle handle;
    // The send reports still pending, and the accounts disconnected here that
    // the service has yet to forget, go to the service with the old token
    // before it ends: signing in to another account later drops them here.
    const auto telling = [](ModelPointer model, BrenvixServer server, HttpClient& http, QString token,
                            std::optional<QString> accountID, bool shared, TaskHandle handle) -> QCoro::Task<> {
        if (model && appWiring().deliverSendReportsBeforeSignOut)
            co_await appWiring().deliverSendReportsBeforeSignOut(*model, token, std::move(accountID));
        if (model)
            co_await service::forgetAccountsBeforeSignOut(*model, token, shared);
        // Revoking comes last because the two steps above still use the token, and it runs even if
        // the model is gone.
        co_await server.revokeSession(http, token);
        handle.markFinished();
    };
    // The lambda captures nothing and gets its values as parameters, which live in the coroutine's
    // frame; captures would be lost once `telling` goes out of scope.
    handOff(telling(ModelPointer(&model), sourcesState(model).brenvixServer, service::serviceHttp(model),
                    token, accountID, shared, handle),
            "signing out");
    return handle;
}

} // namespace brx
