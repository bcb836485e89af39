// The reads and updates of the GitHub step of the 120-second cycle.

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: GitHub's client (its requests under the token). Until it
// exists its reads find nothing, and nothing is changed from them.
QCoro::Task<std::expected<AppModel::GitHubReviewRequests, RequestError>>
AppModel::gitHubReviewRequests(QString token) {
    Q_UNUSED(token);
    co_return GitHubReviewRequests{};
}

QCoro::Task<std::expected<AppModel::GitHubAwaitedReviews, RequestError>>
AppModel::gitHubAwaitedReviews(std::vector<AwaitedReview> awaited, std::map<qint64, Timestamp> checked,
                               QString token) {
    Q_UNUSED(awaited);
    Q_UNUSED(checked);
    Q_UNUSED(token);
    co_return GitHubAwaitedReviews{};
}

QCoro::Task<std::expected<AppModel::GitHubChangesRequested, RequestError>>
AppModel::gitHubChangesRequested(std::map<qint64, Timestamp> checked, QString token) {
    Q_UNUSED(checked);
    Q_UNUSED(token);
    co_return GitHubChangesRequested{};
}

// Still missing: adding, updating and closing the "github:" review cards.
void AppModel::applyReviewRequests(const GitHubReviewRequests& requests) { Q_UNUSED(requests); }

// Still missing: the pull requests of the open "github-wait:" cards besides
// those not yet reviewed.
std::vector<AwaitedReview> AppModel::awaitedReviewKeys() const {
    std::vector<AwaitedReview> keys;
    for (const auto& [id, review] : agents().awaitedNotYet)
        keys.push_back(review);
    return keys;
}

// Still missing: applying the review events to the "github-wait:" cards and
// `awaitedChecked`.
void AppModel::applyAwaitedReviews(const GitHubAwaitedReviews& reviews) { Q_UNUSED(reviews); }

// Still missing: applying the change requests to the "github-changes:" cards
// and `changesChecked`.
void AppModel::applyChangesRequested(const GitHubChangesRequested& changes) { Q_UNUSED(changes); }

// Still missing: refreshing the pull-request details of the GitHub cards.
QCoro::Task<void> AppModel::refreshPullDetails(QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: refreshing the pull requests of the list.
QCoro::Task<void> AppModel::refreshPullRequests(QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: checking the cloud agent runs of fixes.
QCoro::Task<void> AppModel::checkFixRuns(QString token) {
    Q_UNUSED(token);
    co_return;
}

// Still missing: checking the connection's repositories
// (`githubNeedsRepositories`).
QCoro::Task<void> AppModel::checkGitHubConnection(QString token) {
    Q_UNUSED(token);
    co_return;
}

} // namespace brx
