/*
 * Redeems the code of a sign-in link for a session, then adopts that session, parks it as the
 * pending hand-over, or gives it back to the service. receiveSignInLink picks the way by comparing
 * the session's account with the one signed in when the link came; answerHandoff settles a parked
 * one, and both adopt through adoptLinkSession. They share the pending hand-over and the counter
 * brenvixSignInAttempt in the sources state: a changed counter tells a waiting adoption that it
 * has been overtaken. The model may go away during a wait, so the ModelPointer is tested before
 * the model is used again.
 */
#include "service/PendingHandoff.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/BrenvixAccount.h"
#include "service/BrenvixServer.h"
#include "service/BrenvixSignIn.h"
#include "service/ServiceSession.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kCodeLength = 43;

// Compares against the ASCII ranges directly, because QChar's own letter and digit tests would
// also accept characters of other scripts.
bool isCodeCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_';
}

// Gives a session this computer does not keep back to the service, in a task of
// its own; the outcome is dropped, nothing is logged.
void revokeInBackground(AppModel& model, const QString& accessToken) {
    if (accessToken.isEmpty())
        return; // nothing to give back
    // The lambda captures nothing and takes the server and the token by value, so both live in the
    // coroutine's frame. Captures would die with the lambda when this function returns, while the
    // request is still running. The HTTP client is only referenced and has to outlive the task.
    const auto revoke = [](BrenvixServer server, HttpClient& http, QString token) -> QCoro::Task<> {
        co_await server.revokeSession(http, std::move(token));
    };
    handOff(revoke(sourcesState(model).brenvixServer, service::serviceHttp(model), accessToken),
            "revoking a session");
}

void recordSignInProblem(AppModel& model, const QString& text) {
    recordProblem(model, text, ErrorSource{ErrorSource::Kind::ai, {}});
}

// Records what a failed redemption means for the user.
void redemptionFailed(AppModel& model, const RequestError& error) {
    // Null when the error is not an APIError. Both special cases below also need the service name
    // to match, so a 401 or 503 from another party gets the general text instead of advice about
    // the link.
    const APIError* refusal = std::get_if<APIError>(&error);
    const bool fromService = refusal && refusal->kind == APIError::Kind::http && refusal->service == u"Brenvix";
    if (fromService && refusal->status == 401) {
        recordSignInProblem(model, QStringLiteral("That sign-in link was used or has run out. Get a new one at ") +
                                       brenvixWebsiteHost() + QStringLiteral("/download, or sign in with Google."));
        return;
    }
    if (fromService && refusal->status == 503 && refusal->body.contains(QLatin1String("not_set_up")))
        return; // the service has no sign-in links yet: the link is dropped
    recordSignInProblem(model, QStringLiteral("Couldn't sign in to Brenvix: ") + tryAgainByHand(describe(error)));
}

// The display names of this computer's connections that would be kept in the
// account: only while connections are kept there, with consent at version 3
// or later, outside demo mode.
QCoro::Task<TextList> connectionsKeptInAccount(AppModel& model) {
    // The preferences are read in full before the wait below, so this reference is not used after
    // it. A consent version that was never recorded counts as 0 and fails the test for 3, which
    // gives an empty list.
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.keepsConnections || !data::dataSharingAgreed(model) || prefs.dataSharingVersion.value_or(0) < 3 ||
        prefs.demoMode || !appWiring().connectionCredentials)
        co_return TextList{};
    const std::vector<ConnectionCredential> credentials = co_await appWiring().connectionCredentials(model);
    TextList providers;
    for (const ConnectionCredential& c : credentials)
        providers.push_back(c.provider);
    co_return service::connectionDisplayNames(providers);
}

} // namespace

std::optional<QString> service::signInLinkCode(const QUrl& url) {
    if (url.scheme() != u"brenvix" || url.host(QUrl::FullyEncoded) != u"signin" || !url.hasQuery())
        return std::nullopt;
    const QUrlQuery query(url);
    // Percent escapes are decoded before the length is checked: "%2D" in the link counts as the
    // one character "-", not as three.
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // Only the first "code" item counts. With "code=abc&code=" followed by 43 good characters, the
    // first has length 3 and the whole link is turned down.
    const auto code = std::ranges::find_if(items, [](const auto& item) { return item.first == u"code"; });
    if (code == items.end() || code->second.size() != kCodeLength || !std::ranges::all_of(code->second, isCodeCharacter))
        return std::nullopt;
    return code->second;
}

// An empty string still means signed in. Callers must test the optional and not the text, or a
// session of unknown account would pass for signed out and be replaced without a word.
std::optional<QString> service::signedInAccountID(const AppModel& model) {
    if (secret(model, Keychain::brenvixSession).value_or(QString()).isEmpty()) return std::nullopt;
    if (const std::optional<BrenvixSession::Renewal> renewal = BrenvixSession::Renewal::loadStored(model))
        return renewal->accountID;
    if (const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
        account && account->id)
        return *account->id;
    return QString();
}

// Keeps the order of first appearance: "slack", "google", "slack", "other" gives "Slack",
// "Google".
TextList service::connectionDisplayNames(const TextList& providers) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"google", "Google"}, {"slack", "Slack"}, {"github", "GitHub"}, {"linear", "Linear"}, {"cursor", "Cursor"}};
    TextList names;
    for (const QString& provider : providers) {
        const auto known = std::ranges::find_if(kNames, [&](const auto& n) { return provider == QLatin1String(n.first); });
        if (known == std::end(kNames))
            continue;
        const QString name = QString::fromLatin1(known->second);
        if (std::ranges::find(names, name) == names.end())
            names.push_back(name);
    }
    return names;
}

QCoro::Task<void> service::receiveSignInLink(AppModel& model, QString code) {
    // The account and the attempt number are read before the first wait, so the link is judged by
    // the state it arrived in. adoptLinkSession compares the number again later and gives the
    // session back if another sign-in has begun since.
    const std::optional<QString> current = signedInAccountID(model);
    const qint64 attempt = sourcesState(model).brenvixSignInAttempt;
    const BrenvixDevice device = thisDevice(model);
    ModelPointer self(&model);
    // A copy, since the request below runs on this object while it waits and the model that holds
    // the original may be gone by then.
    const BrenvixServer server = sourcesState(model).brenvixServer;
    BrenvixServer::Result<BrenvixSession> redeemed =
        co_await server.signInWithCode(serviceHttp(model), std::move(code), device);
    if (!self)
        co_return;
    if (!redeemed) {
        redemptionFailed(*self, redeemed.error());
        co_return;
    }
    BrenvixSession session = std::move(*redeemed);

    if (current) {
        if (session.accountID == *current) {
            // A link of the account this computer is signed in to: no question.
            co_await adoptLinkSession(*self, std::move(session), attempt);
            co_return;
        }
        revokeInBackground(*self, session.accessToken);
        recordSignInProblem(*self, QStringLiteral("This computer is signed in to another Brenvix account. Sign out in "
                                                  "Settings \u2192 Accounts first, then open the link again."));
        co_return;
    }

    // Signed out, the confirmation is the only guard: a session that does
    // not say whose account it is never gets that far.
    if (session.email.isEmpty()) {
        revokeInBackground(*self, session.accessToken);
        recordSignInProblem(*self, QStringLiteral("Couldn't sign in to Brenvix: the sign-in link doesn't name an "
                                                  "account. Sign in with Google instead."));
        co_return;
    }
    // Remembers the token revoked here, because the old hand-over stays in the state until the
    // connections are read. After that wait, a pending token equal to this one was already given
    // back; a different one belongs to a link parked meanwhile and is revoked then.
    QString older;
    if (const std::optional<PendingHandoff>& pending = sourcesState(*self).pendingHandoff()) {
        older = pending->session.accessToken;
        revokeInBackground(*self, older);
    }
    TextList connections = co_await connectionsKeptInAccount(*self);
    if (!self)
        co_return;
    // A link that came in meanwhile is replaced in turn.
    if (const std::optional<PendingHandoff>& meanwhile = sourcesState(*self).pendingHandoff();
        meanwhile && meanwhile->session.accessToken != older)
        revokeInBackground(*self, meanwhile->session.accessToken);
    sourcesState(*self).setPendingHandoff(PendingHandoff{std::move(session), std::move(connections)});
}

void service::answerHandoff(AppModel& model, const PendingHandoff& handoff, bool signIn) {
    // A copy, not a reference: the state is cleared below and the session is still needed after
    // that, whether it is adopted or revoked.
    const std::optional<PendingHandoff> pending = sourcesState(model).pendingHandoff();
    if (!pending || !(*pending == handoff))
        return;
    sourcesState(model).setPendingHandoff(std::nullopt);
    // Asked again here because the user may have signed in another way while the prompt stood
    // open; the session then goes back to the service even though the answer was yes.
    if (signIn && !signedInAccountID(model)) {
        // Raising the counter makes this the newest attempt, so an adoption still under way with a
        // lower number gives its own session back.
        const qint64 attempt = ++sourcesState(model).brenvixSignInAttempt;
        handOff(adoptLinkSession(model, pending->session, attempt), "taking over a handed-over sign-in");
        return;
    }
    revokeInBackground(model, pending->session.accessToken);
}

QCoro::Task<void> service::adoptLinkSession(AppModel& model, BrenvixSession session, qint64 attempt) {
    if (attempt != sourcesState(model).brenvixSignInAttempt) {
        revokeInBackground(model, session.accessToken);
        co_return;
    }
    // Read before the new session is stored, since storing replaces it. It is compared with the
    // new token later, so that a token equal to the one just kept is not revoked.
    const QString before = secret(model, Keychain::brenvixSession).value_or(QString());
    ModelPointer self(&model);
    // Stored first: a session that cannot be kept is given back, and the one
    // held before stays.
    QCoro::Task<bool> storing = adoptStoredBrenvixSession(model, session);
    const bool stored = co_await std::move(storing);
    if (!self)
        co_return;
    if (!stored) {
        revokeInBackground(*self, session.accessToken);
        // Unless a sign-out or another sign-in came while the keychain answered.
        if (attempt == sourcesState(*self).brenvixSignInAttempt)
            recordSignInProblem(*self, QStringLiteral("Couldn't sign in to Brenvix: the session couldn't be kept on "
                                                      "this computer."));
        co_return;
    }
    // The session held before is given back now that the new one is kept.
    if (!before.isEmpty() && before != session.accessToken)
        revokeInBackground(*self, before);
    co_await refreshBrenvixAccount(*self);
    if (!self)
        co_return;
    // Checked once more after the account was read: a sign-in or sign-out during that wait has its
    // own outcome, which this success must not cover.
    if (attempt == sourcesState(*self).brenvixSignInAttempt)
        recordHealth(*self, ErrorSource{ErrorSource::Kind::ai, {}}, kDistantFuture);
}

} // namespace brx
