// Sign-in identities of the account, and signing out the other computers.

#include "service/SignInIdentities.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixServer.h"
#include "service/BrenvixSignIn.h"
#include "service/PendingAccountChanges.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// Every outcome here is told through this one text, so each call replaces the sentence before it;
// nullopt clears it, which adding and removing do first so that an old sentence doesn't stand
// during a new attempt.
void note(AppModel& model, std::optional<QString> text) {
    sourcesState(model).setBrenvixSignInNote(std::move(text));
}

// Whether `address` signs in to the account as last read.
bool signsIn(const AppModel& model, const QString& address) {
    // An account not read yet, or read without its list of sign-ins, gives false. That makes "not
    // listed" and "not known" look alike here, so noteUnansweredChange asks only after a read that
    // returned true.
    const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
    if (!account || !account->signIns)
        return false;
    const QString wanted = lowercased(address);
    return std::ranges::any_of(*account->signIns,
                               [&](const BrenvixAccount::SignIn& s) { return lowercased(s.email) == wanted; });
}

// After a change of `address` whose answer never came, the account is read
// back and the note says what it shows: `done` when `address` signs in (or
// not) as the change wanted, `notDone` when it doesn't, and that the change
// may have been made when the account can't be read.
QCoro::Task<void> noteUnansweredChange(AppModel& model, QString address, bool signsInWhenDone, QString done,
                                       QString notDone, QString mayHave) {
    // The model can go away while the coroutine is suspended, and the reference `model` would then
    // dangle; after the wait only `self` is used.
    ModelPointer self(&model);
    const std::optional<bool> read = co_await service::refreshBrenvixAccount(model);
    if (!self) co_return;
    // Both an empty result and false count as not read. After a good read the two flags are
    // compared: for a removal `signsInWhenDone` is false, so an address gone from the list gives
    // false == false and the note says `done`.
    if (read != true)
        note(*self, QStringLiteral("Brenvix's server didn't answer, so ") + address + u' ' + mayHave +
                        QStringLiteral(" Check again in a moment."));
    else
        note(*self, signsIn(*self, address) == signsInWhenDone ? done : notDone);
}

} // namespace

// Collects the lower-cased addresses that sign in already, then walks this computer's accounts and
// keeps those not in the set. With no account read yet the set is empty, so every Google account
// with a known address is offered.
TextList service::addableSignInIdentities(const AppModel& model) {
    TextSet signingIn;
    if (const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
        account && account->signIns)
        for (const BrenvixAccount::SignIn& s : *account->signIns)
            signingIn.insert(lowercased(s.email));
    TextList addable;
    for (const GoogleAccount& google : sourcesState(model).googleAccounts()) {
        if (!google.email) continue;
        const QString address = lowercased(*google.email);
        if (!signingIn.contains(address)) addable.push_back(address);
    }
    return addable;
}

// Gathers what the request needs before sending it: a stored session, a Google ID token for
// `address`, then a renewed session. Failing either of the first two ends with the same reconnect
// sentence and nothing sent to add the identity. `address` is taken by value so that it outlives
// the suspensions.
QCoro::Task<void> service::addSignInIdentity(AppModel& model, QString address) {
    note(model, std::nullopt);
    const QString reconnect =
        QStringLiteral("Couldn't add ") + address + QStringLiteral(". Reconnect it, then try again.");
    if (!BrenvixSession::Renewal::loadStored(model)) {
        note(model, reconnect);
        co_return;
    }
    ModelPointer self(&model);
    QCoro::Task<std::optional<QString>> asking = service::googleIDToken(model, address);
    const std::optional<QString> idToken = co_await std::move(asking);
    if (!self) co_return;
    if (!idToken) {
        note(*self, reconnect);
        co_return;
    }
    // Renewed before storedSessionToken is read below, so the request carries the token as the
    // renewal left it.
    co_await service::renewBrenvixSession(*self);
    if (!self) co_return;
    // A copy kept in the coroutine, so the server object lasts through the request even when the
    // model doesn't.
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    QCoro::Task<BrenvixServer::Result<bool>> adding =
        server.addIdentity(service::serviceHttp(*self), *idToken, service::storedSessionToken(*self));
    const BrenvixServer::Result<bool> taken = co_await std::move(adding);
    if (!self) co_return;
    // Without an answer the service may or may not have made the change, so claiming either would
    // be a guess; the account is read back to decide. Other errors go on to the plain failure
    // below.
    if (!taken && answerNeverCame(taken.error())) {
        co_await noteUnansweredChange(*self, address, true,
                                      address + QStringLiteral(" signs in to your Brenvix account now."),
                                      QStringLiteral("Couldn't add ") + address +
                                          QStringLiteral(". Try again in a moment."),
                                      QStringLiteral("may already sign in to your Brenvix account."));
        co_return;
    }
    if (!taken) {
        const QString host = QUrl(BrenvixServer::builtInAddress()).host();
        note(*self,
             QStringLiteral("Couldn't reach ") + host + QStringLiteral(". Try again when you're online."));
        co_return;
    }
    // The call succeeded, but true means that the address belongs to a different account and was
    // not added; only false goes on to the success sentence.
    if (*taken) {
        note(*self, address + QStringLiteral(" already signs in to another Brenvix account."));
        co_return;
    }
    // Read before the note is set, so the list can already show the new identity when the sentence
    // appears. The result is ignored: the service has confirmed the change, whether or not this
    // read works.
    co_await service::refreshBrenvixAccount(*self);
    if (self) note(*self, address + QStringLiteral(" signs in to your Brenvix account now."));
}

// Follows the same path as adding, but needs no ID token: the address and the session token are
// enough for the request.
QCoro::Task<void> service::removeSignInIdentity(AppModel& model, QString address) {
    note(model, std::nullopt);
    // An unread account or list stops here as well, since the count is then unknown: one entry
    // returns, two go on. The reference isn't used after the first co_await, because the account
    // may be replaced meanwhile.
    const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
    // The last identity is never removed.
    if (!account || !account->signIns || account->signIns->size() < 2) co_return;
    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self) co_return;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    QCoro::Task<BrenvixServer::Result<void>> removing =
        server.removeIdentity(service::serviceHttp(*self), address, service::storedSessionToken(*self));
    const BrenvixServer::Result<void> removed = co_await std::move(removing);
    if (!self) co_return;
    // Passes false for `signsInWhenDone`: the removal is done when the address is missing from the
    // account read back.
    if (!removed && answerNeverCame(removed.error())) {
        co_await noteUnansweredChange(*self, address, false,
                                      address + QStringLiteral(" no longer signs in to your Brenvix account."),
                                      QStringLiteral("Couldn't change that. Try again in a moment."),
                                      QStringLiteral("may no longer sign in to your Brenvix account."));
        co_return;
    }
    if (!removed) {
        note(*self, QStringLiteral("Couldn't change that. Try again when you're online."));
        co_return;
    }
    co_await service::refreshBrenvixAccount(*self);
    if (self) note(*self, address + QStringLiteral(" no longer signs in to your Brenvix account."));
}

// Leaves the sign-in note alone; the outcome goes into the pending change `signOutOthers`, which
// is cleared on success and otherwise handed to changeFailed with the error.
QCoro::Task<void> service::signOutOtherMacs(AppModel& model) {
    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self) co_return;
    const QString token = service::storedSessionToken(*self);
    // Tested after the renewal, which may leave no session. Without a token the request can't be
    // made, and the pending change stays as it was.
    if (token.isEmpty()) co_return;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    QCoro::Task<BrenvixServer::Result<void>> signingOut =
        server.signOutOthers(service::serviceHttp(*self), token);
    const BrenvixServer::Result<void> signedOut = co_await std::move(signingOut);
    if (!self) co_return;
    // A computer that may be lost stays signed in until the service takes it: the
    // user is told, and the sync cycle sends it again. When no answer came,
    // the account read again says whether it was taken.
    if (signedOut) {
        setPending(*self, PendingAccountChange::signOutOthers, false);
    } else if (!answerNeverCame(signedOut.error())) {
        changeFailed(*self, PendingAccountChange::signOutOthers, signedOut.error());
    } else {
        const std::optional<bool> read = co_await service::refreshBrenvixAccount(*self);
        if (!self) co_return;
        const std::optional<BrenvixAccount>& account = sourcesState(*self).brenvixAccount();
        // Clearing needs all three: a read that worked, an account, and no other computer signed
        // in. Otherwise the error of the sign-out itself is recorded, not that of the read.
        if (read == true && account && !othersSignedIn(*account))
            setPending(*self, PendingAccountChange::signOutOthers, false);
        else
            changeFailed(*self, PendingAccountChange::signOutOthers, signedOut.error());
        // The account was read just above, so this branch skips the read that the other two share
        // below.
        co_return;
    }
    co_await service::refreshBrenvixAccount(*self);
}

// An account without a device list gives false. With this computer signed in and a second one
// listed as signed out the answer is also false; one other device with `signedIn` set makes it
// true.
bool service::othersSignedIn(const BrenvixAccount& account) {
    return account.devices && std::ranges::any_of(*account.devices, [](const BrenvixAccount::Device& d) {
               return !d.current && d.signedIn;
           });
}

} // namespace brx
