#pragma once

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/records/AwaitedReview.h"
#include "trackers/ReviewCards.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <map>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// The GitHub reads of the review step and their answers. A read of the
// review requests is complete when every page of them was read.
struct GitHubReviewRequests {
    std::vector<ReviewRequest> requests;
    bool complete = false;
};
// Still missing: the contents of the two other answers.
struct GitHubAwaitedReviews {};
struct GitHubChangesRequested {};
QCoro::Task<std::expected<GitHubReviewRequests, RequestError>> gitHubReviewRequests(AppModel& model,
                                                                                    QString token);
QCoro::Task<std::expected<GitHubAwaitedReviews, RequestError>>
gitHubAwaitedReviews(AppModel& model, std::vector<AwaitedReview> awaited, std::map<qint64, Timestamp> checked,
                     QString token);
QCoro::Task<std::expected<GitHubChangesRequested, RequestError>>
gitHubChangesRequested(AppModel& model, std::map<qint64, Timestamp> checked, QString token);

void applyReviewRequests(AppModel& model, const GitHubReviewRequests& requests);
std::vector<AwaitedReview> awaitedReviewKeys(const AppModel& model);
void applyAwaitedReviews(AppModel& model, const GitHubAwaitedReviews& reviews);
void applyChangesRequested(AppModel& model, const GitHubChangesRequested& changes);
QCoro::Task<void> refreshPullDetails(AppModel& model, QString token);
QCoro::Task<void> refreshPullRequests(AppModel& model, QString token);
QCoro::Task<void> checkFixRuns(AppModel& model, QString token);
QCoro::Task<void> checkGitHubConnection(AppModel& model, QString token);

} // namespace brx::trackers
