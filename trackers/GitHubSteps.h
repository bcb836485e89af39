#pragma once

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/records/AwaitedReview.h"
#include "model/records/ChangeRequest.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubSearch.h"
#include "trackers/ReviewCards.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <map>
#include <set>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// The GitHub reads of the review step and their answers. A read of the
// review requests is complete when the search gave every match.
using GitHubReviewRequests = ReviewSearchResult;

// The GitHub client of the model's API base and HTTP client, under `token`.
GitHubClient gitHubClient(const AppModel& model, QString token);
// A read of the user's open pull requests that nobody reviewed yet:
// `reviews` those whose details were read this time, `stillOpen` the ids of
// every one the search found, `complete` whether the search gave every match,
// and `checked` each read one's update time.
struct GitHubAwaitedReviews {
    std::vector<AwaitedReview> reviews;
    std::set<qint64> stillOpen;
    bool complete = false;
    std::map<qint64, Timestamp> checked;
};
QCoro::Task<std::expected<GitHubReviewRequests, RequestError>> gitHubReviewRequests(AppModel& model,
                                                                                    QString token);
QCoro::Task<std::expected<GitHubAwaitedReviews, RequestError>>
gitHubAwaitedReviews(AppModel& model, std::set<qint64> known, std::map<qint64, Timestamp> checked,
                     QString token);
// The user's open pull requests with changes requested; the reviews are read
// again only for a pull request whose update time differs from `checked`.
QCoro::Task<std::expected<ChangeRequestsResult, RequestError>>
gitHubChangesRequested(AppModel& model, std::map<qint64, Timestamp> checked, QString token);

void applyReviewRequests(AppModel& model, const GitHubReviewRequests& requests);
// The pull requests the awaited-review read skips: the id of every
// "github-wait:" card whatever its status (an id that is not all digits is
// left out), and those held back until a day has passed.
std::set<qint64> awaitedReviewIDs(const AppModel& model);
// Takes an awaited-review read: keeps its checked marks, holds back the
// reviews asked under 14 days ago, raises a card for each asked a day ago or
// more and still unreviewed, and reopens the cards that closed on their own
// whose pull request is unreviewed again. Only after a complete read does it
// drop what the read no longer found, close those cards and remove the ones
// closed more than two days ago.
void updateAwaitedReviews(AppModel& model, const GitHubAwaitedReviews& read);
QCoro::Task<void> refreshPullDetails(AppModel& model, QString token);
// The pull requests of promised agent work (trackers/GitHubPromisedWork.h),
// under `token`.
QCoro::Task<void> refreshPullRequests(AppModel& model, QString token);
QCoro::Task<void> checkGitHubConnection(AppModel& model, QString token);

} // namespace brx::trackers
