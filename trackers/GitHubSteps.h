#pragma once

#include "shell/SyncCycles.h"
#include "trackers/AwaitedReview.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

void applyReviewRequests(AppModel& model, const shell::GitHubReviewRequests& requests);
std::vector<AwaitedReview> awaitedReviewKeys(const AppModel& model);
void applyAwaitedReviews(AppModel& model, const shell::GitHubAwaitedReviews& reviews);
void applyChangesRequested(AppModel& model, const shell::GitHubChangesRequested& changes);
QCoro::Task<void> refreshPullDetails(AppModel& model, QString token);
QCoro::Task<void> refreshPullRequests(AppModel& model, QString token);
QCoro::Task<void> checkFixRuns(AppModel& model, QString token);
QCoro::Task<void> checkGitHubConnection(AppModel& model, QString token);

} // namespace brx::trackers
