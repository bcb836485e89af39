#pragma once

// Whether a pull request was merged, is open or was closed, and the newest
// pull request opened from a branch an agent pushed.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CodeRefs.h"

#include <QByteArray>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace brx {

class GitHubClient;

namespace trackers {

// A pull request's state; `mergedAt` is set for a merged one only.
struct PullState {
    enum class Kind { merged, open, closed };
    Kind kind = Kind::open;
    std::optional<Timestamp> mergedAt;

    static PullState merged(Timestamp at) { return {Kind::merged, at}; }
    static PullState open() { return {Kind::open, std::nullopt}; }
    static PullState closed() { return {Kind::closed, std::nullopt}; }
    friend bool operator==(const PullState&, const PullState&) = default;
};

// The state of a pull request's answer: merged at a readable "merged_at"
// whatever "state" says, else open for "state" "open" and closed for any
// other text. None when the body is not JSON or has no text "state".
std::optional<PullState> pullStateFromPull(const QByteArray& body);

// The newest pull request, in any state, whose head is `branch` of its
// repository's owner, with when it was opened. None when there is none yet
// or GitHub's answer lacks a pull request page or an opening time; the
// request's failure fails it.
QCoro::Task<std::expected<std::optional<std::pair<PullRequestRef, Timestamp>>, RequestError>>
pullRequestForBranch(const GitHubClient& client, PushedBranch branch);

// The same lookup with the name of the pull request's head branch as GitHub
// gave it ("head" "ref"; empty when missing), for callers that check the pull
// request really comes from the branch.
struct BranchPull {
    PullRequestRef pull;
    Timestamp createdAt;
    QString headRef;
};
QCoro::Task<std::expected<std::optional<BranchPull>, RequestError>> branchPull(const GitHubClient& client,
                                                                               PushedBranch branch);

} // namespace trackers

} // namespace brx
