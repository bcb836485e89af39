/*
 * Signs the user in to GitHub with a device code and keeps the state the views follow in step with
 * it. connectGitHub runs the whole path: it asks for a code, shows it, waits for the token, saves
 * it and, given an install page, waits for an installation. The run's handle sits in the agents
 * state, where cancelConnectingGitHub and disconnectGitHub reach it. The model can go away during
 * a wait, so code that resumes tests its ModelPointer before it uses the model again.
 */
#include "trackers/GitHubConnect.h"

#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "service/GraphDevice.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "trackers/GitHubSignIn.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcConnect, "brenvix.github.connect")

const ErrorSource kGitHubSource{ErrorSource::Kind::github, {}};

HttpClient& httpOf(const AppModel& model) {
    return envOf(model).http ? *envOf(model).http : HttpClient::shared();
}

// An equal step is not set again: waitForGitHubInstallation passes the same chooseRepositories
// step on each round without an installation, and from the second round on nothing changes.
void setConnecting(AppModel& model, std::optional<GitHubConnecting> step) {
    if (agentsState(model).githubConnecting() != step)
        agentsState(model).setGithubConnecting(std::move(step));
}

void setNeedsRepositories(AppModel& model, std::optional<bool> needs) {
    if (agentsState(model).githubNeedsRepositories() != needs)
        agentsState(model).setGithubNeedsRepositories(needs);
}

// GitHub's prefix of the user tokens of a GitHub App.
bool isAppUserToken(const QString& token) { return token.startsWith(QLatin1StringView("ghu_")); }

} // namespace

std::optional<QString> trackers::gitHubSignInUnavailable(const AppModel& model) {
    // A client id of white space alone counts as none.
    if (envOf(model).endpoints.githubClientID.trimmed().isEmpty())
        return QStringLiteral("GitHub sign-in isn't set up in this build.");
    return std::nullopt;
}

QUrl trackers::gitHubInstallPage(const AppModel& model) {
    return GitHubSignIn::installURL(envOf(model).endpoints.githubWeb, QString(kGitHubAppSlug));
}

QUrl trackers::gitHubInstallationsPage(const AppModel& model) {
    QUrl page = envOf(model).endpoints.githubWeb;
    // The web address's own path stays in front: "/x" becomes "/x/settings/installations".
    page.setPath(page.path() + QStringLiteral("/settings/installations"));
    return page;
}

bool trackers::connectingGitHub(const AppModel& model) {
    const std::optional<TaskHandle>& running = agentsState(model).githubConnection;
    // A handle that is still stored but has finished counts as no connection.
    return running && running->isRunning();
}

QCoro::Task<void> trackers::connectGitHub(AppModel& model, QString clientID, std::optional<QUrl> installPage,
                                          double pause) {
    // One connection at a time: a second would overwrite the code on show.
    if (connectingGitHub(model)) {
        qCInfo(lcConnect) << "a GitHub connection is already under way; this one is refused";
        co_return;
    }
    ModelPointer self(&model);
    TaskHandle handle;
    // Stored before the first wait, so that a second call is refused and a cancel finds this run.
    agentsState(model).githubConnection = handle;
    const CancelToken cancel = handle.token();
    // Marks the handle done and empties the field, so each way out below has to call it. The field
    // is emptied only while it still holds this run's handle; another run's handle stays.
    const auto finished = [&] {
        handle.markFinished();
        if (self && agentsState(*self).githubConnection == handle)
            agentsState(*self).githubConnection.reset();
    };
    const auto fail = [&](const RequestError& error) {
        if (!self)
            return;
        // The step is cleared after a cancel too; just the problem and the usage event are left
        // out then.
        setConnecting(*self, std::nullopt);
        if (cancel.isCancelled())
            return;
        recordProblem(*self, describe(error), kGitHubSource);
        data::trackUsage(*self, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("github")},
                          {QStringLiteral("reason"), data::connectFailedReason(error)}});
    };

    setConnecting(model, GitHubConnecting::starting());
    const GitHubSignIn signIn(httpOf(model), *envOf(model).clock, envOf(model).endpoints.githubWeb, clientID);
    std::expected<GitHubSignIn::DeviceCode, RequestError> code = co_await signIn.requestDeviceCode(cancel);
    if (!self || !code) {
        if (!code)
            fail(code.error());
        finished();
        co_return;
    }
    setConnecting(model, GitHubConnecting::enterCode(code->userCode, Url(code->verificationURI.toString())));
    std::expected<QString, RequestError> token = co_await signIn.waitForToken(*code, cancel);
    if (!self || !token || cancel.isCancelled()) {
        // A token may arrive just as the connection is cancelled or the model goes away. There is
        // no error to pass on then, so a cancelled one is made up; fail reports nothing for it,
        // and the token is dropped unsaved.
        fail(token ? RequestError(HttpError{HttpError::Kind::cancelled, {}}) : token.error());
        finished();
        co_return;
    }
    if (coreState(model).prefs().demoMode) {
        if (const auto& setDemoMode = appWiring().setDemoMode)
            setDemoMode(model, false);
    }
    recordHealth(model, kGitHubSource, kDistantFuture);
    saveSecret(model, *token, QString(Keychain::githubToken));
    data::trackUsage(model, QStringLiteral("account_connected"), {{QStringLiteral("service"), QStringLiteral("github")}});
    // The token is already saved, so a failure or a cancel during this wait ends the connection
    // but leaves it stored. Without an install page the run ends here and githubNeedsRepositories
    // keeps its value.
    if (installPage) {
        std::expected<void, RequestError> installed =
            co_await waitForGitHubInstallation(model, *token, *installPage, pause, cancel);
        if (!installed) {
            fail(installed.error());
            finished();
            co_return;
        }
    }
    if (self)
        setConnecting(*self, std::nullopt);
    finished();
}

void trackers::cancelConnectingGitHub(AppModel& model) {
    // Only asks for the stop. The step and the handle are cleared by connectGitHub itself once it
    // resumes from its wait.
    if (std::optional<TaskHandle>& running = agentsState(model).githubConnection) running->cancel();
}

QCoro::Task<std::expected<void, RequestError>> trackers::waitForGitHubInstallation(AppModel& model, QString token,
                                                                                   QUrl installPage, double pause,
                                                                                   CancelToken cancel) {
    ModelPointer self(&model);
    const QUrl apiBase = envOf(model).endpoints.github;
    HttpClient& http = httpOf(model);
    Clock& clock = *envOf(model).clock;
    // The rounds have no limit: the loop ends with an installation, a failed check, a cancel or
    // the model's end.
    for (;;) {
        std::expected<qint64, RequestError> count = co_await GitHubSignIn::installationCount(http, apiBase, token);
        // Tested before the count is used, so an answer that comes in after a cancel changes no
        // state.
        if (!self || cancel.isCancelled())
            co_return std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, {}}));
        if (!count)
            co_return std::unexpected(count.error());
        if (*count > 0) {
            setNeedsRepositories(model, false);
            // The model may go away during this read, so nothing here touches it afterwards, and
            // connectGitHub tests its own pointer again.
            if (const auto& sync = appWiring().syncGitHub)
                co_await sync(model);
            co_return {};
        }
        setNeedsRepositories(model, true);
        setConnecting(model, GitHubConnecting::chooseRepositories(Url(installPage.toString())));
        if (!co_await sleepFor(clock, pause, cancel) || !self)
            co_return std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, {}}));
    }
}

QCoro::Task<void> trackers::checkGitHubInstallations(AppModel& model, QString token) {
    // An unknown value is not equal to false, so unknown and yes both go on to the check and a
    // known no ends it. disconnectGitHub sets the value back to unknown, which lets the check run
    // again.
    if (!isAppUserToken(token) || agentsState(model).githubNeedsRepositories() == false) co_return;
    ModelPointer self(&model);
    std::expected<qint64, RequestError> count =
        co_await GitHubSignIn::installationCount(httpOf(model), envOf(model).endpoints.github, token);
    if (!self || !count)
        co_return;
    setNeedsRepositories(model, *count == 0);
}

void trackers::disconnectGitHub(AppModel& model, bool tellVault) {
    // The cancel comes first: connectGitHub tests it after the wait for the token and before
    // saving, so a sign-in under way can't put a token back once it is cleared here.
    cancelConnectingGitHub(model);
    setNeedsRepositories(model, std::nullopt);
    recordHealth(model, kGitHubSource, kDistantFuture);
    saveSecret(model, QString(), QString(Keychain::githubToken));
    service::forgetAccount(model, QStringLiteral("github"));
    if (tellVault) noteConnectionRemoved(model, QStringLiteral("github"), QStringLiteral("github"));
}

} // namespace brx
