/*
 * Turns the model's sign-in facts into the texts and choices of one account row. Nothing is kept
 * between calls: the state and the controls are worked out afresh from the model, so a caller has
 * to ask again after a change. Both look at the Brenvix account first. With one, the state is
 * working and the control is signing out; without one, both fall back through the reasons why
 * there is none, and the order of those tests decides which text wins.
 */
#include "windows/ServiceAccountRow.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/GoogleAccount.h"
#include "service/HostedAI.h"
#include "service/ServiceSession.h"

#include <QUrl>
#include <optional>

namespace brx {

// Port and path are dropped. An address without a scheme has no host for QUrl, so the result is
// then empty.
QString windows::serviceHostName(const AppModel& model) {
    return QUrl(sourcesState(model).brenvixServer.base.text).host();
}

windows::ConnectionState windows::serviceAccountState(const AppModel& model) {
    using Kind = ConnectionState::Kind;
    const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
    if (!account) {
        // Tested before the signed-out cases, as a user whose session is stored would otherwise be
        // told to sign in again.
        if (service::brenvixSignedInWithoutAccount(model))
            return connectionState(Kind::waiting,
                                   QStringLiteral("Signed in · can't reach ") + serviceHostName(model));
        if (!sourcesState(model).googleAccounts().empty())
            return connectionState(Kind::off, QStringLiteral("Signed out · sign in to keep your list on every computer"));
        return connectionState(Kind::off, QStringLiteral("Your list on every computer, once Google is connected"));
    }
    // Only an explicit false from the organisation turns the service's AI off.
    if (listState(model).managed &&
        listState(model).managed(QStringLiteral("HostedAI")) == std::optional<bool>(false) &&
        !hasSecret(model, Keychain::openaiApiKey))
        return connectionState(Kind::working,
                               account->email + QStringLiteral(" · Brenvix's AI is off here, set by your organization"));
    // Also reached when the organisation said false but the user has an OpenAI key stored, since
    // that key keeps AI working here.
    if (service::hostedAISessionToken(model))
        return connectionState(Kind::working, account->email + QStringLiteral(" · ") + account->usageLine());
    return connectionState(Kind::working, account->email + QStringLiteral(" · using your own AI key instead"));
}

windows::ServiceAccountControls windows::serviceAccountControls(const AppModel& model) {
    using Kind = ServiceAccountControls::Kind;
    ServiceAccountControls controls;
    if (sourcesState(model).brenvixAccount()) {
        controls.kind = Kind::signOut;
        controls.title = QStringLiteral("Sign out");
        controls.help = QStringLiteral("Sign this computer out of your Brenvix account, here and at ") + serviceHostName(model);
        return controls;
    }
    // Comes before the general sign-in test so that a build without a client explains itself
    // instead of showing an empty end.
    if (!sourcesState(model).brenvixClient) {
        controls.kind = Kind::missingConfiguration;
        controls.caption = QStringLiteral(
            "This build is missing Brenvix sign-in configuration. Install a configured build to sign in.");
        return controls;
    }
    // Leaves `kind` at none, so the row offers nothing.
    if (!service::canSignInToBrenvix(model))
        return controls;
    const auto& accounts = sourcesState(model).googleAccounts();
    if (accounts.empty()) {
        controls.kind = Kind::signInWithGoogle;
        controls.title = QStringLiteral("Sign in with Google");
        return controls;
    }
    controls.kind = Kind::signInMenu;
    controls.title = QStringLiteral("Sign in");
    controls.help = QStringLiteral("Sign in to your Brenvix account with your own Google account, not a shared one");
    controls.heading = QStringLiteral("Your own Google account, not a shared one");
    // Accounts without an address are skipped, so a position in `addresses` need not be the same
    // position in `accounts`.
    for (const GoogleAccount& account : accounts)
        if (account.email)
            controls.addresses.push_back(*account.email);
    controls.anotherAccount = QStringLiteral("Another Google Account…");
    return controls;
}

} // namespace brx
