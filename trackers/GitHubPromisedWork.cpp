#include "trackers/GitHubPromisedWork.h"

#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AppWiring.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/records/FirstName.h"
#include "trackers/FixNotes.h"

#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace {

bool isOpenPromise(const Loop& card) {
    return card.kind == Loop::Kind::promise && card.status == Loop::Status::open && card.promise;
}

// An open promise card, not a sample, with a pushed branch and no pull
// request yet.
bool waitsForPullRequest(const Loop& card) {
    return isOpenPromise(card) && !card.isDemo && card.promise->pushedBranch && !card.promise->pullRequest;
}

// An open promise card, not a sample, with a pull request not yet merged.
bool waitsForMerge(const Loop& card) {
    return isOpenPromise(card) && !card.isDemo && card.promise->pullRequest && !card.promise->mergedAt;
}

// Copies of the first cards of the list that `keep` takes.
template <class Keep> std::vector<Loop> firstCards(const AppModel& model, Keep keep) {
    std::vector<Loop> cards;
    for (const Loop& card : coreState(model).loops()) {
        if (cards.size() >= trackers::kPromisedWorkPerPass)
            break;
        if (keep(card))
            cards.push_back(card);
    }
    return cards;
}

bool sameBranch(const PushedBranch& a, const PushedBranch& b) { return a.repo == b.repo && a.branch == b.branch; }

// The first open promise card bound to the agent session `session`.
const Loop* sessionCard(const AppModel& model, const QString& session) {
    for (const Loop& card : coreState(model).loops())
        if (isOpenPromise(card) && card.promise->agentSession && card.promise->agentSession->sessionId == session)
            return &card;
    return nullptr;
}

// A pull request that comes from the card's pushed branch, or any when the
// card has none: the branch's repository, and a head of that name.
bool comesFromBranch(const std::optional<PushedBranch>& branch, const PullRequestRef& pull, const QString& headRef) {
    return !branch || (pull.repo == branch->repo && headRef == branch->branch);
}

// The reporters not told yet lose their drafts; no list stays no list.
void resetUntoldReporters(std::optional<FixReporterList>& reporters) {
    if (!reporters)
        return;
    for (FixReporter& reporter : *reporters)
        if (!reporter.toldAt) {
            reporter.draft.reset();
            reporter.modelDraft.reset();
        }
}

void markMerged(Loop& card, Timestamp mergedAt, Timestamp now) {
    card.draft.reset();
    card.originalDraft.reset();
    card.modelDraft.reset();
    card.draftEditedAt.reset();
    card.snoozedUntil.reset();
    card.setAsideForThem.reset();
    card.addedAt = now;
    if (!card.promise)
        return;
    PromiseRef& promise = *card.promise;
    promise.mergedAt = mergedAt;
    promise.dueDate.reset();
    promise.writingSince.reset();
    resetUntoldReporters(promise.reporters);
}

// The head branch's name in a pull request's answer; empty when missing.
QString headRefOf(const QByteArray& body) {
    const auto value = JSONValue::parse(body);
    const JSONValue* head = value ? github::objectMember(*value, QStringLiteral("head")) : nullptr;
    return head ? github::stringMember(*head, QStringLiteral("ref")).value_or(QString()) : QString();
}

} // namespace

Notifier::Text trackers::mergedNotice(const Loop& card, bool simpleLook) {
    QString name = firstName(card.counterpart, QString());
    if (card.promise && card.promise->reporters && !card.promise->reporters->empty()) {
        const std::size_t others = card.promise->reporters->size();
        name += QStringLiteral(" and ") + QString::number(others) + QStringLiteral(" other") +
                (others == 1 ? QString() : QStringLiteral("s"));
    }
    const bool forMe = card.kind == Loop::Kind::promise && card.promise && card.promise->forMe == true;
    const QString title = simpleLook ? Notifier::loopText(card) : QStringLiteral("Merged: ") + card.title;
    if (forMe || name.isEmpty())
        return {title, simpleLook ? QStringLiteral("Merged") : QStringLiteral("It's done.")};
    const QString tell = QStringLiteral("Tell ") + name + QStringLiteral(" it's done?");
    return {title, simpleLook ? QStringLiteral("Merged. ") + tell : tell};
}

// Every change finds its card again by id after each request and tests it
// again: the bridge and the user may change the list while a request is out.
QCoro::Task<void> trackers::followAgentPullRequests(AppModel& model, GitHubClient github) {
    ModelPointer self(&model);

    for (const Loop& card : firstCards(model, waitsForPullRequest)) {
        const std::optional<PushedBranch>& branch = card.promise->pushedBranch;
        if (!branch)
            continue;
        const Timestamp now = coreState(model).exactNow;
        if (branch->pushedAt && now.seconds - branch->pushedAt->seconds > kBranchGiveUpSeconds) {
            list::markRunUnopened(model, card.id);
            refreshContextSoon(model);
            scheduleSave(model);
            continue;
        }
        std::expected<std::optional<BranchPull>, RequestError> found = co_await branchPull(github, *branch);
        if (!self)
            co_return;
        if (!found || !*found)
            continue;
        const BranchPull& pull = **found;
        if (!comesFromBranch(branch, pull.pull, pull.headRef))
            continue;
        if (branch->pushedAt && pull.createdAt.seconds < branch->pushedAt->seconds - kPullOpenedSlackSeconds)
            continue;
        const Loop* current = findLoop(model, card.id);
        if (!current || !current->promise || current->promise->pullRequest)
            continue;
        changeLoop(model, card.id, [&](Loop& l) {
            if (!l.promise)
                return;
            l.promise->pullRequest = pull.pull;
            l.promise->pushedBranch.reset();
        });
        announceFixReady(model, card.id);
        scheduleSave(model);
    }

    for (const Loop& card : firstCards(model, waitsForMerge)) {
        const PullRequestRef pull = *card.promise->pullRequest;
        const std::optional<QUrl> address =
            github.repoAddress(pull.repo, {QStringLiteral("pulls"), QString::number(pull.number)});
        if (!address)
            continue;
        std::expected<HttpResponse, RequestError> answer = co_await github.send(*address);
        if (!self)
            co_return;
        if (!answer)
            continue;
        const std::optional<PullState> state = pullStateFromPull(answer->body);
        if (!state)
            continue;
        // A pull request reported beside a pushed branch counts only when it
        // comes from that branch.
        const Loop* current = findLoop(model, card.id);
        const std::optional<PushedBranch> branch =
            current && current->promise ? current->promise->pushedBranch : std::nullopt;
        if (!comesFromBranch(branch, pull, headRefOf(answer->body)))
            continue;
        co_await applyPullState(model, *state, pull, card.id);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> trackers::applyPullState(AppModel& model, PullState state, PullRequestRef pull, QString loopId) {
    const Loop* found = findLoop(model, loopId);
    if (!found || found->status != Loop::Status::open || !found->promise || found->promise->pullRequest != pull ||
        found->promise->mergedAt)
        co_return;
    const Loop card = *found;

    if (state.kind == PullState::Kind::open)
        co_return;
    if (state.kind == PullState::Kind::closed) {
        list::dropPullRequest(model, loopId);
        scheduleSave(model);
        co_return;
    }
    if (!state.mergedAt)
        co_return;

    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, loopId, [&](Loop& l) { markMerged(l, *state.mergedAt, now); });
    scheduleSave(model);
    const bool fix = card.promise->fixes.has_value();
    if (fix && !card.isDemo)
        data::trackUsage(model, QStringLiteral("fix_merged"));

    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier) {
        const Preferences& prefs = coreState(model).prefs();
        const Notifier::Text text = mergedNotice(card, prefs.simpleWindow && !prefs.classicLook);
        notifier->post(card.id, {}, text.title, text.body, Notifier::Weight::needsYou, NotifierKind::fromMeetings,
                       std::nullopt);
    }

    // The notes not yet sent were cleared with the merge: a fix's are drafted
    // again for the merged state.
    if (const auto& draft = fix ? appWiring().redraftFixNotes : appWiring().draftMergedPromiseNote)
        co_await draft(model, loopId);
}

void trackers::agentOpenedPullRequest(AppModel& model, const Url& page, const QString& session) {
    const std::optional<PullRequestRef> pull = PullRequestRef::fromURL(page);
    if (!pull)
        return;
    const Loop* card = sessionCard(model, session);
    if (!card || card->promise->pullRequest || card->promise->mergedAt)
        return;
    // A page printed in a repository's own output may name any pull request:
    // beside a pushed branch only one in the branch's repository is taken.
    if (card->promise->pushedBranch && card->promise->pushedBranch->repo != pull->repo)
        return;
    const QString id = card->id;
    changeLoop(model, id, [&](Loop& l) {
        if (l.promise)
            l.promise->pullRequest = *pull;
    });
    announceFixReady(model, id);
    scheduleSave(model);
}

void trackers::agentPushedBranch(AppModel& model, PushedBranch branch, const QString& session) {
    const Loop* card = sessionCard(model, session);
    if (!card || card->promise->pullRequest || card->promise->mergedAt)
        return;
    if (card->promise->pushedBranch && sameBranch(*card->promise->pushedBranch, branch))
        return;
    branch.pushedAt = coreState(model).exactNow;
    const QString id = card->id;
    changeLoop(model, id, [&](Loop& l) {
        if (l.promise)
            l.promise->pushedBranch = branch;
    });
    scheduleSave(model);
}

} // namespace brx
