#pragma once

// Connecting GitHub: the device sign-in while the views follow its progress
// (`githubConnecting`), keeping the token, waiting until the system's GitHub
// App is installed somewhere (`githubNeedsRepositories`), and forgetting it
// all again on disconnecting. One connection runs at a time; its handle is
// `githubConnection`, and cancelling it is the only way to stop it.

#include "foundation/APIError.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// The App's name in GitHub's web addresses.
inline constexpr QLatin1StringView kGitHubAppSlug{"brenvixai"};
// The pause between installation checks while the sheet waits.
inline constexpr double kInstallationCheckPause = 3;

// Why GitHub can't be connected with a code in this build (it has no client
// id for the App); none when it can.
std::optional<QString> gitHubSignInUnavailable(const AppModel& model);
// The App's installation page on the model's GitHub web host.
QUrl gitHubInstallPage(const AppModel& model);
// The user's GitHub installations, where the app's permissions are approved.
QUrl gitHubInstallationsPage(const AppModel& model);

// True while a connection runs.
bool connectingGitHub(const AppModel& model);
// Connects GitHub with the App `clientID`: asks for a code, shows it, waits
// for the token, stores it, then (with an `installPage`) waits for an
// installation of the App, checking every `pause` seconds. Never fails:
// a failure becomes the GitHub problem and a usage event, unless the
// connection was cancelled. Refused (returns at once, changing nothing)
// while another connection runs.
QCoro::Task<void> connectGitHub(AppModel& model, QString clientID, std::optional<QUrl> installPage, double pause);
// Stops the running connection, if any; a stored token stays.
void cancelConnectingGitHub(AppModel& model);

// Checks until the App has an installation: then `githubNeedsRepositories`
// is no and one GitHub read runs to its end. While there is none, the step
// shows the installation page and the check repeats after `pause`.
QCoro::Task<std::expected<void, RequestError>> waitForGitHubInstallation(AppModel& model, QString token,
                                                                         QUrl installPage, double pause,
                                                                         CancelToken cancel);
// After a GitHub read: for an App user token, while unknown or yes, whether
// the App still has no installation. A failed check changes nothing.
QCoro::Task<void> checkGitHubInstallations(AppModel& model, QString token);

// Forgets the GitHub connection on this computer (a running connection is
// stopped first) and has the Brenvix service forget what was pushed for it;
// `tellVault` lets the user's other computers know.
void disconnectGitHub(AppModel& model, bool tellVault);

} // namespace brx::trackers
