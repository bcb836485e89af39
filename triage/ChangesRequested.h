#pragma once

// The review cards of the user's own open pull requests on which a reviewer
// asked for changes: raised while the request stands, closed on their own
// once the user pushed or asked again, or once the pull request is no longer
// listed, and removed two days after closing.

#include "foundation/Codec.h"
#include "model/records/ChangeRequest.h"
#include "trackers/AwaitedCards.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <set>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The closing reasons, which also go into the history.
inline constexpr char kPushedOrAskedAgain[] = "Pushed changes, or asked again";
inline constexpr char kApprovedMergedOrClosed[] = "Approved, merged or closed";

// "github-changes:" and the id in decimal, for each id.
std::vector<QString> changeRequestCardIDs(const std::set<qint64>& ids);

// Who asked for the changes: "ana", "ana and ben", "ana and ben and 2 more".
inline QString changeRequestReviewersText(const TextList& reviewers) {
    return awaitedNames(reviewers);
}

// The review's text without invisible characters, trimmed, and cut to 3000
// user-perceived characters (trimmed again, then "…"); none when empty.
std::optional<QString> changeRequestMessage(QStringView body);

// Raises the card of one pull request, refreshes it when the request is newer
// than the open card, or raises a closed one again when the request came
// after it closed.
void raiseChangeRequest(AppModel& model, const ChangeRequest& request);

// Takes one read: keeps its checked dates (dropping the unlisted ones only
// after a complete read), raises its cards, closes those settled, and after a
// complete read closes the cards no longer listed and removes the ones
// closed two days ago.
void applyChangeRequests(AppModel& model, const ChangeRequestsResult& result);

} // namespace brx::triage
