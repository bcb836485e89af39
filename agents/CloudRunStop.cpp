
#include "agents/CloudRunStop.h"

#include "agents/AgentLaunch.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ModelLoopChanges.h"
#include "model/Toast.h"
#include "trackers/GitHubIssues.h"
#include "trackers/GitHubSteps.h"
#include "trackers/GitHubWorkflows.h"

#include <QUrl>

namespace brx {

namespace {

// What a stop took care of and what the user has to close by hand.
struct StopOutcome {
    QStringList closed;
    QStringList left;
};

QString stopSummary(const StopOutcome& outcome, const QString& agent) {
    QString text = QStringLiteral("Stopped ") + agent;
    if (!outcome.closed.isEmpty())
        text += QStringLiteral(": closed ") + localeAndList(outcome.closed);
    text += QLatin1Char('.');
    if (!outcome.left.isEmpty())
        text += QStringLiteral(" Close ") + localeAndList(outcome.left) + QStringLiteral(" yourself; Brenvix couldn't.");
    return text;
}

// The toast's way to what is left open: GitHub Actions, the pull request,
// or the issue.
std::optional<ToastOffer> stopOffer(const Loop& card, const StopOutcome& outcome, const QString& leftRun) {
    const CloudRun& run = *card.promise->cloudRun;
    if (outcome.left.contains(leftRun) && run.repo) {
        const QString actions = QStringLiteral("https://") + QLatin1String(kGitHubWebHost) + QLatin1Char('/') +
                                *run.repo + QStringLiteral("/actions");
        if (Url::isValidText(actions))
            return ToastOffer::open(QStringLiteral("Open GitHub Actions"), Url(actions));
    }
    if (const std::optional<PullRequestRef>& pull = card.promise->pullRequest;
        pull && outcome.left.contains(QStringLiteral("pull request #") + QString::number(pull->number)))
        return ToastOffer::open(QStringLiteral("Open #") + QString::number(pull->number), pull->url);
    if (const std::optional<FiledIssue>& issue = card.promise->issue)
        for (const QString& phrase : outcome.left)
            if (phrase.startsWith(issue->identifier))
                return ToastOffer::open(QStringLiteral("Open ") + issue->identifier, issue->url);
    return std::nullopt;
}

} // namespace

// Still missing: stopping a Cursor run at Cursor and taking a delegated
// agent off its Linear issue; until they exist those are left to the user,
// and the stop is not written to the card's history.
QCoro::Task<> agents::stopCloudRun(QPointer<AppModel> model, QString id) {
    if (!model)
        co_return;
    const Loop* found = model->findLoop(id);
    if (!found || !found->promise || !found->promise->cloudRun || found->promise->cloudRun->stoppedAt ||
        model->agents().stoppingFixes().contains(id) || found->isDemo)
        co_return;
    // The decisions below rest on the card as it is now.
    const Loop card = *found;
    const CloudRun& run = *card.promise->cloudRun;
    model->agents().mutateStoppingFixes([&](TextSet& ids) { ids.insert(id); });

    const std::optional<QString> token = model->secret(QString(Keychain::githubToken));
    const std::optional<GitHubClient> client =
        token && !token->isEmpty() ? std::optional(trackers::gitHubClient(*model, *token)) : std::nullopt;
    StopOutcome outcome;
    const QString leftRun = QStringLiteral("Claude's run, in GitHub Actions");
    const std::optional<FiledIssue>& issue = card.promise->issue;
    switch (run.lane) {
    case CloudLane::githubAction:
        if (!run.repo)
            break;
        if (!client) {
            outcome.left << leftRun;
            break;
        }
        if (auto ended = co_await trackers::cancelIssueRun(*client, *run.repo, run.title, run.startedAt);
            ended && *ended && !**ended)
            outcome.closed << QStringLiteral("Claude's run");
        else if (!ended || !*ended)
            outcome.left << leftRun;
        break;
    case CloudLane::cursorAPI:
        outcome.left << QStringLiteral("Cursor's run, in Cursor");
        break;
    case CloudLane::linearDelegation:
        if (issue && issue->id)
            outcome.left << run.agentName + QStringLiteral("'s work on ") + issue->identifier + QStringLiteral(", in Linear");
        break;
    }
    if (!model)
        co_return;

    const std::optional<qint64> number = issue ? issue->number() : std::nullopt;
    if (run.lane != CloudLane::linearDelegation && number && run.repo) {
        if (client && co_await trackers::closeIssue(*client, *run.repo, *number))
            outcome.closed << issue->identifier;
        else
            outcome.left << issue->identifier;
        if (!model)
            co_return;
    }
    if (const std::optional<PullRequestRef>& pull = card.promise->pullRequest) {
        const QString phrase = QStringLiteral("pull request #") + QString::number(pull->number);
        if (client && co_await trackers::closePullRequest(*client, *pull))
            outcome.closed << phrase;
        else
            outcome.left << phrase;
        if (!model)
            co_return;
    } else if (const std::optional<PushedBranch>& branch = card.promise->pushedBranch) {
        outcome.left << QStringLiteral("branch ") + branch->branch + QStringLiteral(", if you don't want it");
    }

    list::stopCloudRun(*model, id);
    model->scheduleSave();
    Toast toast = Toast::plain(stopSummary(outcome, run.agentName), model->core().exactNow);
    toast.needsAttention = !outcome.left.isEmpty();
    toast.offer = stopOffer(card, outcome, leftRun);
    model->showToast(std::move(toast));
    model->agents().mutateStoppingFixes([&](TextSet& ids) { ids.erase(id); });
}

QString agents::runAgentName(const CardWork::Run& run) {
    if (const std::optional<CodingAgent> agent = enumFromText<CodingAgent>(run.agent))
        return codingAgentButtonName(*agent);
    return run.agent;
}

QString agents::cloudLine(const CardWork::Run& run) {
    const QString name = runAgentName(run);
    switch (run.state) {
    case CardWork::State::needsYou: return name + QStringLiteral(" needs you, in the cloud");
    case CardWork::State::ready: return QStringLiteral("Ready for review, from ") + name;
    case CardWork::State::stopped: return QStringLiteral("Stopped");
    case CardWork::State::failed: return name + QStringLiteral("'s cloud run failed");
    case CardWork::State::running:
    case CardWork::State::started: break;
    }
    return name + QStringLiteral(" on it, in the cloud");
}

std::optional<QString> agents::pageLabel(const CardWork::Run& run) {
    const std::optional<Url> page = runLinkURL(run);
    if (!page)
        return std::nullopt;
    const QString host = QUrl(page->text).host().toLower();
    // The site itself or one of its subdomains; "notgithub.com" is neither.
    const auto on = [&](QLatin1StringView domain) {
        return host == domain || host.endsWith(QLatin1Char('.') + domain);
    };
    if (on(QLatin1StringView("github.com")))
        return QStringLiteral("Open on GitHub");
    if (on(QLatin1StringView("cursor.com")))
        return QStringLiteral("Open in Cursor");
    if (on(QLatin1StringView("linear.app")))
        return QStringLiteral("Open in Linear");
    return QStringLiteral("Open");
}

void agents::openRunPage(AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card)
        return;
    const std::optional<CardWork::Run> run = shownRun(*card);
    if (!run)
        return;
    if (const std::optional<Url> page = runLinkURL(*run))
        model.agents().openServerRunPage(*page);
}

} // namespace brx
