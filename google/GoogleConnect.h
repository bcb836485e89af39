#pragma once

#include "service/GoogleAuth.h"
#include "model/SourcesTypes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Connects a Google account through the browser sign-in, once the user has
// agreed to data sharing: the address that signed in is added as a new
// account, or the account already connected under it gets the fresh tokens.
// `loginHint` is the address suggested on Google's page. With
// `alsoSignInToService`, a sign-in through the service's own client also
// signs in to the service (unless a session is stored). Never fails: the
// outcome shows in `googleAccounts`, `signingInToGoogle`, the recorded
// problem and the usage events. Sign-ins are numbered; one that a later one
// overtook changes `signingInToGoogle` and reports a failure no more.
QCoro::Task<void> connectGoogle(AppModel& model, std::optional<QString> loginHint, bool alsoSignInToService);
// Adds the account `email` (used as given) with `auth`, which holds or will
// hold its tokens: names its keychain item, starts it from the address's
// saved read-through, puts the address into the settings and has the next
// Google read announce the first read of the inbox.
QCoro::Task<void> addGoogleAccount(AppModel& model, std::shared_ptr<GoogleAuth> auth, QString email);
// The Google OAuth client to sign in with: the identifier typed into the
// settings (trimmed) with the "google_client_secret" secret, else the
// service's own client; none when neither exists.
std::optional<GoogleOAuthClient> googleOAuthClient(const AppModel& model);
// A new authorisation with no tokens: makeGoogleAuth (service/GoogleAuth.h).

} // namespace brx::google
