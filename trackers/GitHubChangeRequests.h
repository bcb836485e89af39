#pragma once

// The user's own open pull requests on which a reviewer's request for
// changes still stands, and those on which none stands any more.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/records/ChangeRequest.h"
#include "trackers/ReviewCards.h"

#include <QByteArray>
#include <expected>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class GitHubClient;

namespace trackers {

// The standing change request of the search item `item`, from its pull
// request's body and the JSON array of its reviews. Per reviewer (never the
// author) the latest approval, change request or dismissal counts; a change
// request stands unless the reviewer was asked again or it was made on
// another commit than the head (when the head is known). Reviewers newest
// first; body and time of the newest. None when nothing stands or the pull
// request's body is not JSON.
std::optional<ChangeRequest> changeRequestFromReviews(const ReviewRequest& item, const QByteArray& pull,
                                                      const JSONValue& reviews);

// One search for the user's open pull requests with changes requested,
// drafts included; each whose update time differs from `checked` is read
// (its pull request, then up to 10 pages of its reviews, one request at a
// time). A pull request whose reads fail is only seen, and read again next
// time.
QCoro::Task<std::expected<ChangeRequestsResult, RequestError>> changeRequests(const GitHubClient& client,
                                                                              std::map<qint64, Timestamp> checked);

} // namespace trackers

} // namespace brx
