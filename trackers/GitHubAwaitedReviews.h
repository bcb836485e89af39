#pragma once

// The user's own open pull requests that wait for a first review from named
// reviewers, and since when each has waited.

#include "foundation/APIError.h"
#include "model/records/AwaitedReview.h"
#include "trackers/ReviewCards.h"

#include <QByteArray>
#include <expected>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>

namespace brx {

class GitHubClient;

namespace trackers {

struct GitHubAwaitedReviews;

// The awaited review of the search item `item` from its pull request's body
// and its issue events' body: the reviewers asked (users' logins, then
// teams' names), asked since the latest "review_requested" or
// "ready_for_review" event, else since the pull request was opened, else
// since its last update. None when nobody is asked any more or the pull
// request's body is not JSON.
std::optional<AwaitedReview> awaitedReviewFromPull(const ReviewRequest& item, const QByteArray& pull,
                                                   const std::optional<QByteArray>& events);

// One search for the user's open pull requests that nobody reviewed yet;
// each not in `skipping` whose update time differs from `checked` is read
// (its pull request, then its events, one request at a time). A pull request
// whose reads fail is passed over and read again next time.
QCoro::Task<std::expected<GitHubAwaitedReviews, RequestError>>
awaitedReviews(const GitHubClient& client, std::set<qint64> skipping, std::map<qint64, Timestamp> checked);

} // namespace trackers

} // namespace brx
