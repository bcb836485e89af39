/*
 * Drives one attempt-counted GitHub sign-in for a sheet and turns its progress into what the view
 * shows. The start call begins a coroutine run; while it waits, changes of the model's connecting
 * step arrive through react, which copies the code, opens pages and tells the view to read again.
 * Text and state are worked out on each read from the failure and the model's current step, so
 * little is stored here. When the run ends, a stored token closes the sheet and its absence
 * becomes a failure. The closed, token and attempt marks are set before a cancel, so that whatever
 * the cancel sets off finds them in place.
 */
#include "windows/GitHubConnectSheet.h"

#include "day/ConnectionTrouble.h"
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "platform/LinkOpener.h"
#include "trackers/GitHubConnect.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::windows {

namespace {

QCoro::Task<void> connectThisBuild(AppModel& model) {
    return trackers::connectGitHub(model, envOf(model).endpoints.githubClientID.trimmed(),
                                   trackers::gitHubInstallPage(model), trackers::kInstallationCheckPause);
}

void open(const QUrl& page) { (void)openLink(Url(page.toString(QUrl::FullyEncoded))); }

} // namespace

// An empty function falls back to the built-in connection. The step is followed from construction,
// but until start is called react only passes the change on to the view.
GitHubSheetModel::GitHubSheetModel(AppModel& model, SignIn signIn, QObject* parent)
    : QObject(parent), model_(&model), signIn_(signIn ? std::move(signIn) : SignIn(connectThisBuild)) {
    connect(&agentsState(model), &AgentsState::githubConnectingChanged, this, &GitHubSheetModel::react);
}

// The mark comes first because the connection to react still stands while this body runs: a step
// change caused by the cancel must not open a page.
GitHubSheetModel::~GitHubSheetModel() {
    closed_ = true;
    cancelRun();
}

void GitHubSheetModel::start() {
    if (started_ || closed_ || !model_)
        return;
    started_ = true;
    // Only changes from here on are reacted to.
    seen_ = agentsState(*model_).githubConnecting();
    // Comes after the snapshot, since the run may change the step before it first suspends and
    // that change needs its reaction.
    handOff(run(attempt_), "GitHub sign-in sheet");
}

// A failure outranks the model's step, so a step left over from the failed run doesn't hide the
// message.
GitHubSheetModel::Shows GitHubSheetModel::shows() const {
    if (failed_)
        return Shows::failed;
    const std::optional<GitHubConnecting> step =
        model_ ? agentsState(*model_).githubConnecting() : std::nullopt;
    if (step && step->kind() == GitHubConnecting::Case::enterCode)
        return Shows::code;
    if (step && step->kind() == GitHubConnecting::Case::chooseRepositories)
        return Shows::repositories;
    return Shows::asking;
}

QString GitHubSheetModel::state() const {
    switch (shows()) {
    case Shows::failed: return QStringLiteral("failed");
    case Shows::asking: return QStringLiteral("asking");
    case Shows::code: return QStringLiteral("code");
    case Shows::repositories: return QStringLiteral("repositories");
    }
    return {};
}

QString GitHubSheetModel::statusLine() const {
    switch (shows()) {
    case Shows::failed: return failedText();
    case Shows::asking: return askingText();
    case Shows::code: return codeHeading();
    case Shows::repositories: return repositoriesHeading();
    }
    return {};
}

QString GitHubSheetModel::code() const {
    if (!model_)
        return {};
    const std::optional<GitHubConnecting>& step = agentsState(*model_).githubConnecting();
    const auto* entering = step ? step->as<GitHubConnecting::EnterCode>() : nullptr;
    return entering ? entering->userCode : QString();
}

// For "AB-12" the five characters are joined by four spaces, giving "Code A B - 1 2".
QString GitHubSheetModel::codeLabelFor(const QString& code) {
    QStringList characters;
    for (const QChar c : code)
        characters.append(QString(c));
    return QStringLiteral("Code ") + characters.join(QLatin1Char(' '));
}

bool GitHubSheetModel::offersTryAgain() const {
    return failed_.has_value() && model_ && !trackers::gitHubSignInUnavailable(*model_);
}

QString GitHubSheetModel::closeTitle() const {
    const std::optional<GitHubConnecting> step =
        model_ ? agentsState(*model_).githubConnecting() : std::nullopt;
    return step && step->kind() == GitHubConnecting::Case::chooseRepositories ? QStringLiteral("Later")
                                                                              : QStringLiteral("Cancel");
}

QString GitHubSheetModel::closeHelp() const {
    // Keyed on the title's wording: a new word for "Later" in closeTitle must be changed here too.
    return closeTitle() == u"Later" ? QStringLiteral("Close and choose repositories later in Settings (esc)")
                                    : QStringLiteral("Stop connecting GitHub (esc)");
}

std::optional<QUrl> GitHubSheetModel::verificationPage() const {
    if (!model_)
        return std::nullopt;
    const std::optional<GitHubConnecting>& step = agentsState(*model_).githubConnecting();
    const auto* entering = step ? step->as<GitHubConnecting::EnterCode>() : nullptr;
    if (!entering)
        return std::nullopt;
    // The page comes from GitHub's answer: only GitHub's own https pages
    // reach the browser.
    const QUrl page(entering->verificationPage.text, QUrl::StrictMode);
    const QString host = envOf(*model_).endpoints.githubWeb.host();
    // The whole host must match, so a longer name that merely begins with GitHub's is refused, as
    // is plain http. With no host configured, no page passes.
    if (!page.isValid() || page.scheme() != u"https" || host.isEmpty() ||
        page.host().compare(host, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return page;
}

QCoro::Task<> GitHubSheetModel::run(int attempt) {
    // The sheet and the model can both go away while the run is suspended, so both are held weakly
    // and tested after the wait.
    QPointer<GitHubSheetModel> self(this);
    ModelPointer model = model_;
    if (!model)
        co_return;
    if (const std::optional<QString> off = trackers::gitHubSignInUnavailable(*model)) {
        failed_ = *off;
        emit changed();
        co_return;
    }
    running_ = true;
    // A copy in the coroutine's own frame keeps the function alive through the wait even if the
    // sheet is destroyed.
    const SignIn signIn = signIn_;
    co_await signIn(*model);
    // The attempt is compared before running_ is cleared: if run 0 ends after run 1 has begun, it
    // must not mark run 1 as finished.
    if (!self || !model || self->attempt_ != attempt)
        co_return;
    running_ = false;
    if (closed_ || usingToken_)
        co_return;
    // Success is judged by the stored token, as the run itself returns nothing.
    if (!secret(*model, QString(Keychain::githubToken)).value_or(QString()).isEmpty()) {
        close();
        co_return;
    }
    const std::map<ErrorSource, Problem> failing = day::failingSources(*model);
    const auto found = failing.find(ErrorSource{ErrorSource::Kind::github, {}});
    failed_ = found != failing.end() && !found->second.text.isEmpty()
                  ? found->second.text
                  : QStringLiteral("GitHub sign-in didn't finish. Try again when you're ready.");
    emit changed();
}

void GitHubSheetModel::react() {
    if (!model_)
        return;
    const std::optional<GitHubConnecting> now = agentsState(*model_).githubConnecting();
    // An unchanged step gets no second reaction, otherwise a repeated signal would overwrite the
    // clipboard and open the browser again.
    if (!started_ || closed_ || usingToken_ || now == seen_) {
        emit changed();
        return;
    }
    seen_ = now;
    if (now && now->kind() == GitHubConnecting::Case::enterCode) {
        // Cleared first, so that only the code is offered.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(now->as<GitHubConnecting::EnterCode>()->userCode);
        }
        if (const std::optional<QUrl> page = verificationPage())
            open(*page);
    } else if (now && now->kind() == GitHubConnecting::Case::chooseRepositories && !openedInstall_) {
        // Opened by itself once per sheet, even across new attempts; later openings come from the
        // user's button.
        openedInstall_ = true;
        openInstallPage();
    }
    emit changed();
}

void GitHubSheetModel::cancelRun() {
    // Only a run this sheet has in flight is cancelled, so calling this after the run ended, or
    // twice, does nothing.
    if (running_ && model_)
        trackers::cancelConnectingGitHub(*model_);
    running_ = false;
}

void GitHubSheetModel::openInstallPage() {
    if (!model_)
        return;
    const std::optional<GitHubConnecting>& step = agentsState(*model_).githubConnecting();
    if (const auto* choosing = step ? step->as<GitHubConnecting::ChooseRepositories>() : nullptr)
        (void)openLink(choosing->installationPage);
}

void GitHubSheetModel::useToken() {
    if (closed_ || usingToken_)
        return;
    usingToken_ = true;
    cancelRun();
    emit changed();
    emit tokenChosen();
}

void GitHubSheetModel::tryAgain() {
    if (closed_ || usingToken_ || !offersTryAgain())
        return;
    failed_.reset();
    // Raised before the cancel so the old run's ending is seen as stale. The cancel in turn
    // precedes the new run, which it would otherwise stop.
    ++attempt_;
    cancelRun();
    emit changed();
    handOff(run(attempt_), "GitHub sign-in sheet");
}

void GitHubSheetModel::close() {
    if (closed_)
        return;
    closed_ = true;
    cancelRun();
    emit changed();
    emit dismissed();
}

void GitHubSheetModel::openVerificationAgain() {
    if (const std::optional<QUrl> page = verificationPage(); page && !closed_)
        open(*page);
}

void GitHubSheetModel::chooseRepositories() {
    if (!closed_ && shows() == Shows::repositories)
        openInstallPage();
}

} // namespace brx::windows
