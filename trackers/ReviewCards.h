#pragma once

// The review cards: pull requests on which the user's review is requested,
// raised, raised again after an update, closed when no longer requested, and
// dropped from the list two days after they closed.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::trackers {

// One pull request awaiting the user's review, as GitHub lists it.
struct ReviewRequest {
    qint64 id = 0;
    qint64 number = 0;
    QString title;
    QString url;
    QString author;
    QString repo;
    Timestamp updatedAt;
    bool isDraft = false;
    std::optional<Url> avatar;
    friend bool operator==(const ReviewRequest&, const ReviewRequest&) = default;
};

// The text that starts the id of every review card.
inline constexpr char kReviewCardPrefix[] = "github:";
// The resolution of a card closed because its review is no longer asked for.
inline constexpr char kNoLongerRequested[] = "No longer requested";

// "github:" and the request's own id (not its pull request's number).
QString reviewCardId(const ReviewRequest& request);

// A fresh open review card for the request, ranked by how long ago it was
// updated at `now` (1.5, plus 0.3 a day for up to three days).
Loop reviewCard(const ReviewRequest& request, Timestamp now);

// Raises the request's card, or raises it again: nothing while its card is
// open, nor while the user settled it (marked done, dismissed, started in
// Claude Code) and the pull request has not been updated since.
void takeReviewRequest(AppModel& model, const ReviewRequest& request);

// Takes each request of one read in turn. After a complete read it also
// closes the open review cards no longer requested (unless the user brought
// them back) and removes the done ones not listed that closed more than two
// days ago.
void takeReviewRequests(AppModel& model, const std::vector<ReviewRequest>& requests, bool complete);

} // namespace brx::trackers
