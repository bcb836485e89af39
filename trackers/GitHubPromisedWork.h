#pragma once

// The work a coding agent does on GitHub for a promise card: the branch it
// pushed, the pull request it opened and the moment that pull request was
// merged. The bridge reports pushes and pull requests; each GitHub pass looks
// up the pull request of every waiting branch and follows every known pull
// request until it is merged or closed, and a merge tells the user the work
// is done.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubPullState.h"
#include "ui/Notifier.h"

#include <QString>
#include <cstddef>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::trackers {

// Only the first this many cards of each set, in list order, are handled in
// one pass: the branches waiting for their pull request, and the pull
// requests waiting for their merge.
inline constexpr std::size_t kPromisedWorkPerPass = 20;
// A branch pushed longer ago than this gets no more lookups.
inline constexpr double kBranchGiveUpSeconds = 7 * Timestamp::kDaySeconds;
// A pull request found for a branch counts only when it was opened no
// earlier than this before the push was noted.
inline constexpr double kPullOpenedSlackSeconds = 120;

// One GitHub pass over the promised work: first the waiting branches (given
// up after a week, else their pull request looked up), then the known pull
// requests read and acted on. Requests go out one at a time; every failure is
// silent and leaves the card to the next pass. A pull request counts for a
// card only when it is in the pushed branch's repository and its head is that
// branch.
QCoro::Task<void> followAgentPullRequests(AppModel& model, GitHubClient github);

// Acts on the state read for the pull request `pull` of the card `loopId`,
// while the card is still open, still holds that pull request and is not
// merged: nothing while it is open, the pull request dropped when it was
// closed unmerged, and on a merge the card brought back as new, its drafts
// and snoozes cleared, a notification posted and the note back to the person
// asked for.
QCoro::Task<void> applyPullState(AppModel& model, PullState state, PullRequestRef pull, QString loopId);

// The title and body of the notification of a merge, in the simple look or
// the full one.
Notifier::Text mergedNotice(const Loop& card, bool simpleLook);

// A turn of the agent session `session` opened the pull request at `page`:
// recorded on the open promise card bound to that session while it has no
// pull request and is not merged. A page that is no pull request, or one in
// another repository than the card's pushed branch, is ignored.
void agentOpenedPullRequest(AppModel& model, const Url& page, const QString& session);
// A turn of the agent session `session` pushed `branch`: recorded on the
// card as above, noted now; the same branch reported again keeps its first
// time.
void agentPushedBranch(AppModel& model, PushedBranch branch, const QString& session);

} // namespace brx::trackers
