#pragma once

// The size of a pull request and how the check runs on its newest commit
// stand, as kept on a review card.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CodeRefs.h"
#include "model/records/PullDetails.h"

#include <QByteArray>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace brx {

class GitHubClient;

namespace trackers {

// The state of the check runs of one answer (none when it lists none or is
// not JSON) and how many failed. Any failed run makes it failed; else every
// run completed makes it passed; else it is running.
std::pair<std::optional<PullDetails::Checks>, qint64> summarizeChecks(const QByteArray& checkRuns);

// Reads the pull request `pull` (its size) and, when its head commit is
// named, the first 100 check runs of that commit. A check-run read refused
// with 403 or 404 gives the details without checks; any other failure fails.
QCoro::Task<std::expected<PullDetails, RequestError>> pullDetails(const GitHubClient& client, PullRequestRef pull,
                                                                 Timestamp readFor);

} // namespace trackers

} // namespace brx
