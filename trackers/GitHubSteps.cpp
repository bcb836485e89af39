// The reads and updates of the GitHub step of the 120-second cycle.

#include "trackers/GitHubSteps.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/AwaitedReview.h"
#include "model/records/PullDetails.h"
#include "trackers/AwaitedCards.h"
#include "trackers/GitHubAwaitedReviews.h"
#include "trackers/GitHubChangeRequests.h"
#include "trackers/GitHubConnect.h"
#include "trackers/GitHubPromisedWork.h"
#include "trackers/GitHubPullDetails.h"
#include "trackers/GitHubRepositories.h"

#include <QPointer>
#include <algorithm>
#include <cstring>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// A model without an HTTP client of its own uses the shared one.
GitHubClient trackers::gitHubClient(const AppModel& model, QString token) {
    return GitHubClient(envOf(model).http ? *envOf(model).http : HttpClient::shared(),
                        envOf(model).endpoints.github, std::move(token));
}

QCoro::Task<std::expected<trackers::GitHubReviewRequests, RequestError>>
trackers::gitHubReviewRequests(AppModel& model, QString token) {
    const GitHubClient client = gitHubClient(model, std::move(token));
    // Awaits here instead of handing the task back: `client` is a local that the read refers to,
    // and it would be gone before the read ended. The two reads below do the same.
    co_return co_await reviewRequests(client);
}

QCoro::Task<std::expected<trackers::GitHubAwaitedReviews, RequestError>>
trackers::gitHubAwaitedReviews(AppModel& model, std::set<qint64> known, std::map<qint64, Timestamp> checked,
                               QString token) {
    const GitHubClient client = gitHubClient(model, std::move(token));
    co_return co_await awaitedReviews(client, std::move(known), std::move(checked));
}

QCoro::Task<std::expected<ChangeRequestsResult, RequestError>>
trackers::gitHubChangesRequested(AppModel& model, std::map<qint64, Timestamp> checked, QString token) {
    const GitHubClient client = gitHubClient(model, std::move(token));
    co_return co_await changeRequests(client, std::move(checked));
}

void trackers::applyReviewRequests(AppModel& model, const trackers::GitHubReviewRequests& requests) {
    takeReviewRequests(model, requests.requests, requests.complete);
}

namespace {

// A card closed with this reopens when its pull request is unreviewed again.
constexpr char kReviewedOrClosed[] = "Reviewed, or closed";

// A review asked this long ago or more is not watched.
constexpr double kWatchedFor = 14 * Timestamp::kDaySeconds;

// The pull request id after "github-wait:": all decimal digits, no sign,
// within 64 bits; none for anything else.
std::optional<qint64> awaitedReviewID(const QString& cardId) {
    if (!hasIdPrefix(cardId, LoopIdPrefix::githubWait))
        return std::nullopt;
    const QStringView rest = QStringView(cardId).mid(qsizetype(std::strlen(LoopIdPrefix::githubWait)));
    // Checked by hand because toLongLong would also take a sign or surrounding spaces, and two
    // different card ids could then name the same pull request.
    if (rest.isEmpty() || !std::ranges::all_of(rest, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // Digits alone can still overflow: 9223372036854775808 is one too many for 64 bits and gives
    // none.
    bool ok = false;
    const qint64 id = rest.toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

// Must spell the id the way awaitedReviewID reads it, since raising, closing and reopening a card
// all depend on the two agreeing.
QString awaitedReviewCardID(qint64 id) { return triage::pullRequestCardID(LoopIdPrefix::githubWait, id); }

// The card is dated by when the review was asked for, not by when the card is raised, so it is
// already at least a day old when it appears.
Loop awaitedReviewCard(const AwaitedReview& review) {
    Loop card;
    card.id = awaitedReviewCardID(review.id);
    card.source = Loop::Source::github;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Review of #") + QString::number(review.number) + QStringLiteral(": ") + review.title;
    card.counterpart = triage::awaitedNames(review.reviewers);
    card.why = QStringLiteral("Review requested · #") + QString::number(review.number);
    card.rank = 1;
    card.receivedAt = review.askedAt;
    card.link = triage::httpsPage(review.url);
    card.isDemo = false;
    return card;
}

} // namespace

std::set<qint64> trackers::awaitedReviewIDs(const AppModel& model) {
    std::set<qint64> ids;
    for (const Loop& card : coreState(model).loops())
        if (const std::optional<qint64> id = awaitedReviewID(card.id))
            ids.insert(*id);
    // Reviews held back have no card yet, so the loop above can't find them; without their ids the
    // next read would fetch them again.
    for (const auto& [id, review] : agentsState(model).awaitedNotYet)
        ids.insert(id);
    return ids;
}

// The order matters: new reviews are held back first and the due ones taken out after that, so a
// review asked three days ago and read for the first time gets its card in this same call.
void trackers::updateAwaitedReviews(AppModel& model, const trackers::GitHubAwaitedReviews& read) {
    AgentsState& agents = agentsState(model);
    const double now = coreState(model).exactNow.seconds;
    // Not being in `stillOpen` proves that a pull request is gone only when the read was complete.
    // After an incomplete read this may delay a card, but nothing is dropped or closed on its
    // word.
    const auto gone = [&](qint64 id) { return !read.stillOpen.contains(id); };

    for (const auto& [id, at] : read.checked)
        agents.awaitedChecked[id] = at;
    if (read.complete)
        std::erase_if(agents.awaitedChecked, [&](const auto& entry) { return gone(entry.first); });

    // The 14 days limit only what enters the map; a review already held isn't dropped for its age.
    for (const AwaitedReview& review : read.reviews)
        if (now - review.askedAt.seconds < kWatchedFor)
            agents.awaitedNotYet[review.id] = review;
    if (read.complete)
        std::erase_if(agents.awaitedNotYet, [&](const auto& entry) { return gone(entry.first); });

    // Copied out because the loop below erases from the map. A review asked 25 hours ago is due,
    // one asked 23 hours ago waits, and a due one that this read didn't find stays held for a
    // later read.
    std::vector<AwaitedReview> due;
    for (const auto& [id, review] : agents.awaitedNotYet)
        if (now - review.askedAt.seconds >= Timestamp::kDaySeconds && !gone(id))
            due.push_back(review);
    std::ranges::stable_sort(due, {}, [](const AwaitedReview& r) { return r.askedAt.seconds; });
    bool added = false;
    for (const AwaitedReview& review : due) {
        // Erased even when a card exists already, so the review neither stays held nor gets a
        // second card.
        agents.awaitedNotYet.erase(review.id);
        if (findLoop(model, awaitedReviewCardID(review.id))) continue;
        addLoop(model, awaitedReviewCard(review));
        added = true;
    }
    if (added) scheduleSave(model);

    // The ids are collected first because reopening changes the loops being walked. Only cards
    // closed with the automatic resolution qualify; a card closed with another one stays closed.
    // This is sound after an incomplete read too, since being found is proof enough.
    std::vector<QString> back;
    for (const Loop& card : coreState(model).loops())
        if (card.status == Loop::Status::done && card.resolution == QLatin1String(kReviewedOrClosed))
            if (const std::optional<qint64> id = awaitedReviewID(card.id); id && !gone(*id))
                back.push_back(card.id);
    for (const QString& id : back)
        list::reopenLoop(model, id);

    // Everything below acts on absence, which an incomplete read can't show.
    if (!read.complete)
        return;
    std::set<QString> current;
    for (const qint64 id : read.stillOpen)
        current.insert(awaitedReviewCardID(id));
    // Limited to the awaited-review cards, so other GitHub cards aren't judged by this search. The
    // resolution must stay the text that the reopening above compares with, or these cards would
    // never come back.
    triage::closeAndPruneMissing(
        model, [](const Loop& card) { return hasIdPrefix(card.id, LoopIdPrefix::githubWait); }, current,
        QLatin1String(kReviewedOrClosed));
}

namespace {

// At most this many review cards have their pull request read per pass.
constexpr std::size_t kPullDetailsPerPass = 10;

// Details are tied to the `receivedAt` they were read for: once the card's time changes they count
// as stale and are read again.
bool needsPullDetails(const Loop& card) {
    return card.source == Loop::Source::github && card.kind == Loop::Kind::review &&
           card.status == Loop::Status::open && !card.isDemo &&
           (!card.pullDetails || card.pullDetails->readFor != card.receivedAt);
}

} // namespace

// The details are applied by id to the card as it is once the read is back,
// and only while it is still open; a failed read leaves the card to the next
// pass.
QCoro::Task<void> trackers::refreshPullDetails(AppModel& model, QString token) {
    // Ids are kept instead of pointers, since the loops can change during each await below. With
    // 25 cards in need, the first 10 in card order are taken now, and the ones that get their
    // details make room for others in the next pass.
    std::vector<QString> candidates;
    for (const Loop& card : coreState(model).loops())
        if (candidates.size() < kPullDetailsPerPass && needsPullDetails(card))
            candidates.push_back(card.id);
    const GitHubClient client = gitHubClient(model, std::move(token));
    // The model can be destroyed while a read is running, so this is tested after each await,
    // before the model is touched.
    ModelPointer self(&model);
    for (const QString& id : candidates) {
        // Looked up afresh, since the card may have gone while an earlier one was being read.
        const Loop* card = findLoop(model, id);
        if (!card || !card->link)
            continue;
        const std::optional<PullRequestRef> pull = PullRequestRef::fromURL(*card->link);
        if (!pull)
            continue;
        // `card` must not be used after this await, as the loops may have changed; the card is
        // looked up again below.
        std::expected<PullDetails, RequestError> details = co_await pullDetails(client, *pull, card->receivedAt);
        if (!self)
            co_return;
        const Loop* now = findLoop(model, id);
        if (!details || !now || now->status != Loop::Status::open)
            continue;
        changeLoop(model, id, [&](Loop& l) { l.pullDetails = *details; });
    }
}

QCoro::Task<void> trackers::refreshPullRequests(AppModel& model, QString token) {
    // The temporary client lives until the whole await expression ends, so it outlasts the task
    // that uses it.
    co_await followAgentPullRequests(model, gitHubClient(model, std::move(token)));
}

// Whether the App still waits for the user to choose repositories
// (`githubNeedsRepositories`), then the repositories a fix can be filed in:
// read while they are unknown, and again once the user has just chosen
// repositories for the App.
QCoro::Task<void> trackers::checkGitHubConnection(AppModel& model, QString token) {
    ModelPointer self(&model);
    // Read before the check, which may change it; comparing the two values is how a fresh choice
    // is noticed.
    const std::optional<bool> needed = agentsState(model).githubNeedsRepositories();
    // The token is copied here because it is needed again for the repositories below.
    co_await checkGitHubInstallations(model, token);
    if (!self)
        co_return;
    // Only a change from true to false counts. From unknown to false isn't a fresh choice, and
    // then the repositories are read only if they are still unknown.
    const bool justChosen = needed == true && agentsState(model).githubNeedsRepositories() == false;
    if (!agentsState(model).fixRepositories() || justChosen)
        co_await loadFixRepositories(model, std::move(token));
}

} // namespace brx
