
/*
 * Stops the cloud agent run behind a fix card, and words a run's state and page button for
 * display. A stop goes to the service of the run's lane, then to the GitHub issue, then to the
 * pull request, filing short phrases in one StopOutcome as closed or left. The toast's sentence,
 * the history entry and the toast's button are all made from that record. The work suspends at
 * keyring and network calls, so the model is tested again before it is next used.
 */
#include "agents/CloudRunStop.h"

#include "agents/AgentLaunch.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/FixRecords.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "trackers/CursorClient.h"
#include "trackers/GitHubIssues.h"
#include "trackers/GitHubSteps.h"
#include "trackers/GitHubWorkflows.h"
#include "trackers/LinearClient.h"
#include "trackers/LinearSync.h"
#include "model/ProblemTexts.h"

#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// What a stop took care of and what the user has to close by hand.
struct StopOutcome {
    QStringList closed;
    // Searched again by stopOffer, so a phrase reworded in stopFix must be reworded there too.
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
    // Both dereferences rely on stopFix having checked the promise and its cloud run before
    // copying the card.
    const CloudRun& run = *card.promise->cloudRun;
    // The toast takes one offer, so the first match wins: run, pull request, issue. Only the
    // GitHub lane files leftRun, and it must match as a whole.
    if (outcome.left.contains(leftRun) && run.repo) {
        const QString actions = QStringLiteral("https://") + QLatin1String(kGitHubWebHost) + QLatin1Char('/') +
                                *run.repo + QStringLiteral("/actions");
        if (Url::isValidText(actions))
            return ToastOffer::open(QStringLiteral("Open GitHub Actions"), Url(actions));
    }
    if (const std::optional<PullRequestRef>& pull = card.promise->pullRequest;
        pull && outcome.left.contains(QStringLiteral("pull request #") + QString::number(pull->number)))
        return ToastOffer::open(QStringLiteral("Open #") + QString::number(pull->number), pull->url);
    // A prefix is enough because the Linear lane files the identifier with ", in Linear" after it,
    // while the GitHub step files it bare.
    if (const std::optional<FiledIssue>& issue = card.promise->issue)
        for (const QString& phrase : outcome.left)
            if (phrase.startsWith(issue->identifier))
                return ToastOffer::open(QStringLiteral("Open ") + issue->identifier, issue->url);
    return std::nullopt;
}

} // namespace

// Every decision rests on the copy of the card taken before the first
// request; the card is looked up again by id only to mark the run stopped
// and to write the history entry. A second stop of the same card while one
// is under way finds its id in stoppingFixes and does nothing.
QCoro::Task<> agents::stopFix(ModelPointer model, QString id) {
    if (!model)
        co_return;
    // The keyring is asked again for a key it could not give before.
    co_await readOwedSecrets(*model);
    if (!model)
        co_return;
    // Looked up only after the wait, since an earlier pointer to the card could be stale by now.
    // Nothing suspends between this test and the insertion into stoppingFixes, so two stops of one
    // card can't both get through.
    const Loop* found = findLoop(*model, id);
    if (!found || !found->promise || !found->promise->cloudRun || found->promise->cloudRun->stoppedAt ||
        agentsState(*model).stoppingFixes().contains(id) || found->isDemo)
        co_return;
    // run and issue refer into this copy, which lives as long as the coroutine, so they stay valid
    // across the requests.
    const Loop card = *found;
    const CloudRun& run = *card.promise->cloudRun;
    if (isPlanDue(*model)) markPlanStarted(*model);
    // The id comes out again in the last line; the early exits in between are taken only when the
    // model itself is gone.
    agentsState(*model).mutateStoppingFixes([&](TextSet& ids) { ids.insert(id); });

    const std::optional<QString> token = secret(*model, QString(Keychain::githubToken));
    // Without a non-empty token there is no client, and the GitHub steps file their items as left
    // without a request.
    const std::optional<GitHubClient> client =
        token && !token->isEmpty() ? std::optional(trackers::gitHubClient(*model, *token)) : std::nullopt;
    HttpClient& http = envOf(*model).http ? *envOf(*model).http : HttpClient::shared();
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
        // Three results are told apart: an inner false files the run as closed, a failure or an
        // empty value files it as left, and an inner true adds no phrase.
        if (auto ended = co_await trackers::cancelIssueRun(*client, *run.repo, run.title, run.startedAt);
            ended && *ended && !**ended)
            outcome.closed << QStringLiteral("Claude's run");
        else if (!ended || !*ended)
            outcome.left << leftRun;
        break;
    case CloudLane::cursorAPI: {
        QCoro::Task<std::optional<QString>> readingKey = trackers::cursorAPIKeyLater(*model);
        const std::optional<QString> key = co_await std::move(readingKey);
        if (!model)
            co_return;
        if (!run.cursorAgent || !run.cursorRun || !key || key->isEmpty()) {
            outcome.left << QStringLiteral("Cursor's run, in Cursor");
            break;
        }
        const CursorClient cursor(http, trackers::cursorAPIBase(), *key);
        if (auto cancelled = co_await cursor.cancel(*run.cursorAgent, *run.cursorRun))
            outcome.closed << QStringLiteral("Cursor's run");
        else
            outcome.left << QStringLiteral("Cursor's run (") + withoutRetryPromise(describe(cancelled.error())) + QLatin1Char(')');
        break;
    }
    case CloudLane::linearDelegation: {
        if (!issue || !issue->id)
            break;
        const QString work = run.agentName + QStringLiteral("'s work on ") + issue->identifier;
        const std::optional<QString> key = secret(*model, QString(Keychain::linearApiKey));
        if (!key || key->isEmpty()) {
            outcome.left << work + QStringLiteral(", in Linear");
            break;
        }
        // Also three results. For Codex on ABC-12, a failure leaves "Codex's work on ABC-12, in
        // Linear", true closes "ABC-12, with Codex taken off it", and false closes the work but
        // leaves "ABC-12, in Linear" to the user.
        const auto stopped = co_await trackers::linearClient(*model, *key).stop(*issue->id);
        if (!stopped) {
            outcome.left << work + QStringLiteral(", in Linear");
        } else if (*stopped) {
            outcome.closed << issue->identifier + QStringLiteral(", with ") + run.agentName +
                                  QStringLiteral(" taken off it");
        } else {
            outcome.closed << work;
            outcome.left << issue->identifier + QStringLiteral(", in Linear");
        }
        break;
    }
    }
    if (!model)
        co_return;

    const std::optional<qint64> number = issue ? issue->number() : std::nullopt;
    // The Linear lane has already dealt with its issue above, so only numbered issues of the other
    // lanes are closed here.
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
        // Only a pull request of the run's own repository is closed.
        const bool runs = run.repo && run.repo->compare(pull->repo, Qt::CaseInsensitive) == 0;
        // "Acme/App" and "acme/app" count as one repository, as on GitHub. For another repository,
        // or without a client, the condition ends before the request and the phrase goes to left.
        if (runs && client && co_await trackers::closePullRequest(*client, *pull))
            outcome.closed << phrase;
        else
            outcome.left << phrase;
        if (!model)
            co_return;
    } else if (const std::optional<PushedBranch>& branch = card.promise->pushedBranch) {
        // Named only when there is no pull request; the branch is not deleted, the user decides.
        outcome.left << QStringLiteral("branch ") + branch->branch + QStringLiteral(", if you don't want it");
    }

    list::stopCloudRun(*model, id);
    scheduleSave(*model);
    const QString summary = stopSummary(outcome, run.agentName);
    // The card may have gone during the requests. Then no history entry is written, but the toast
    // still appears, built from the copy.
    if (const Loop* now = findLoop(*model, id)) {
        const Loop stopped = *now;
        data::recordActivity(*model, Activity::Kind::fixStopped, stopped, summary);
    }
    Toast toast = Toast::plain(summary, coreState(*model).exactNow);
    toast.needsAttention = !outcome.left.isEmpty();
    toast.offer = stopOffer(card, outcome, leftRun);
    showToast(*model, std::move(toast));
    agentsState(*model).mutateStoppingFixes([&](TextSet& ids) { ids.erase(id); });
}

QString agents::runAgentName(const CardWork::Run& run) {
    if (const std::optional<CodingAgent> agent = enumFromText<CodingAgent>(run.agent))
        return codingAgentButtonName(*agent);
    return run.agent;
}

// Started and running leave the switch by break and share the last line.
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
    // Lower-cased because the comparisons below are case-sensitive and host names are not.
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

// Takes the page from runLinkURL as pageLabel does, so a run that gets no label opens nothing here
// either.
void agents::openRunPage(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card)
        return;
    const std::optional<CardWork::Run> run = shownRun(*card);
    if (!run)
        return;
    if (const std::optional<Url> page = runLinkURL(*run)) agentsState(model).openServerRunPage(*page);
}

} // namespace brx
