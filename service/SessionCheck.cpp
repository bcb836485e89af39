// The session check and signing in again after a lapse.

#include "service/SessionCheck.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixSignIn.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// Runs renewal, a new sign-in after a lapse, and the account read in that order. While one check
// runs, the flag makes another call return at once instead of waiting for it.
QCoro::Task<void> service::checkBrenvixSession(AppModel& model) {
    if (!hasSecret(model, Keychain::brenvixSession) || sourcesState(model).renewingBrenvix) co_return;
    ModelPointer self(&model);
    sourcesState(model).renewingBrenvix = true;
    // Down again on every way out.
    const auto done = qScopeGuard([self] {
        if (self) sourcesState(*self).renewingBrenvix = false;
    });
    co_await service::renewBrenvixSession(model);
    if (!self) co_return;
    // Dealt with before the account is read, as the read would otherwise start from the session
    // the service refused to renew.
    if (sourcesState(*self).brenvixLapsed) {
        co_await service::signInAgainAfterLapse(*self);
        if (!self) co_return;
    }
    QCoro::Task<std::optional<bool>> reading = service::refreshBrenvixAccount(*self);
    const std::optional<bool> read = co_await std::move(reading);
    // Only a definite false leads to a new sign-in: an empty optional compares unequal to false,
    // so a read that gave no answer leaves the session alone.
    if (self && read == false) co_await service::signInAgainAfterLapse(*self);
}

QCoro::Task<void> service::signInAgainAfterLapse(AppModel& model) {
    // A keychain that could not say what is stored leaves the session as it
    // is: nothing is forgotten and nobody is told they were signed out.
    if (secretUnavailable(model, Keychain::brenvixSession) ||
        secretUnavailable(model, Keychain::brenvixRenewal))
        co_return;
    // Both are taken before the forgetting below, which erases them and with them the addresses
    // that say which Google accounts may sign in.
    const std::optional<BrenvixAccount> account = sourcesState(model).brenvixAccount();
    const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(model);
    TextSet known;
    if (account) {
        known.insert(lowercased(account->email));
        for (const BrenvixAccount::SignIn& signIn :
             account->signIns.value_or(std::vector<BrenvixAccount::SignIn>{}))
            known.insert(lowercased(signIn.email));
    }
    if (record)
        for (const QString& email : record->signInEmails)
            known.insert(lowercased(email));
    // Read before the flag is reset. When an earlier call has cleared all three, a second one in
    // the same check stays quiet, so the notice isn't repeated.
    const bool wasSignedIn = account || record || sourcesState(model).brenvixLapsed;
    const qint64 attempt = sourcesState(model).brenvixSignInAttempt;

    service::forgetBrenvixSession(model);
    sourcesState(model).setBrenvixAccount(std::nullopt);
    sourcesState(model).brenvixLapsed = false;

    ModelPointer self(&model);
    // A list of its own, since the model's accounts may change while a token is awaited. With A, B
    // and C connected and B and C known, B is asked first, and C only if B gives no token.
    TextList addresses;
    for (const GoogleAccount& google : sourcesState(model).googleAccounts())
        if (google.email && known.contains(lowercased(*google.email)))
            addresses.push_back(lowercased(*google.email));
    for (const QString& address : addresses) {
        QCoro::Task<std::optional<QString>> asking = service::googleIDToken(*self, address);
        const std::optional<QString> idToken = co_await std::move(asking);
        if (!self) co_return;
        if (idToken) {
            // The first address with a token ends the search, however the sign-in goes; the notice
            // below is for when none gave one.
            co_await service::finishBrenvixSignIn(*self, *idToken, attempt);
            co_return;
        }
    }
    if (wasSignedIn)
        recordProblem(*self,
                      QStringLiteral("You were signed out of Brenvix. Sign in again in Settings → Accounts."),
                      ErrorSource{ErrorSource::Kind::ai, {}});
}

} // namespace brx
