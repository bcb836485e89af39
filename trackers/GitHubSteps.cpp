// The reads and updates of the GitHub step of the 120-second cycle.

#include "trackers/GitHubSteps.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: GitHub's client (its requests under the token). Until it
// exists its reads find nothing and are not complete, so no card is closed
// or removed because of them.
QCoro::Task<std::expected<trackers::GitHubReviewRequests, RequestError>>
trackers::gitHubReviewRequests(AppModel&, QString token) {
    Q_UNUSED(token);
    co_return trackers::GitHubReviewRequests{};
}

QCoro::Task<std::expected<trackers::GitHubAwaitedReviews, RequestError>>
trackers::gitHubAwaitedReviews(AppModel&, std::vector<AwaitedReview> awaited,
                            std::map<qint64, Timestamp> checked, QString token) {
    Q_UNUSED(awaited);
    Q_UNUSED(checked);
    Q_UNUSED(token);
    co_return trackers::GitHubAwaitedReviews{};
}

QCoro::Task<std::expected<trackers::GitHubChangesRequested, RequestError>>
trackers::gitHubChangesRequested(AppModel&, std::map<qint64, Timestamp> checked, QString token) {
    Q_UNUSED(checked);
    Q_UNUSED(token);
    co_return trackers::GitHubChangesRequested{};
}

void trackers::applyReviewRequests(AppModel& model, const trackers::GitHubReviewRequests& requests) {
    takeReviewRequests(model, requests.requests, requests.complete);
}

// Still missing: the pull requests of the open "github-wait:" cards besides
// those not yet reviewed.
std::vector<AwaitedReview> trackers::awaitedReviewKeys(const AppModel& model) {
    std::vector<AwaitedReview> keys;
    for (const auto& [id, review] : model.agents().awaitedNotYet)
        keys.push_back(review);
    return keys;
}

// Still missing: applying the review events to the "github-wait:" cards and
// `awaitedChecked`.
void trackers::applyAwaitedReviews(AppModel&, const trackers::GitHubAwaitedReviews& reviews) {
    Q_UNUSED(reviews);
}

// Still missing: applying the change requests to the "github-changes:" cards
// and `changesChecked`.
void trackers::applyChangesRequested(AppModel&, const trackers::GitHubChangesRequested& changes) {
    Q_UNUSED(changes);
}

// Still missing: refreshing the pull-request details of the GitHub cards.
QCoro::Task<void> trackers::refreshPullDetails(AppModel&, QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: refreshing the pull requests of the list.
QCoro::Task<void> trackers::refreshPullRequests(AppModel&, QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: checking the cloud agent runs of fixes.
QCoro::Task<void> trackers::checkFixRuns(AppModel&, QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: checking the connection's repositories
// (`githubNeedsRepositories`).
QCoro::Task<void> trackers::checkGitHubConnection(AppModel&, QString token) {
    Q_UNUSED(token);
    co_return;
}

} // namespace brx
