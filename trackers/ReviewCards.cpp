#include "trackers/ReviewCards.h"

#include "data/ActivityLog.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "trackers/AwaitedCards.h"

#include <algorithm>
#include <array>
#include <set>

namespace brx {

namespace {

// How the user settles a review card; a card settled so stays done until the
// pull request changes.
constexpr std::array<const char*, 3> kSettlingResolutions = {"Marked done", "Dismissed", "Started in Claude Code"};

bool settledByUser(const Loop& card) {
    return card.resolution && std::ranges::any_of(kSettlingResolutions, [&](const char* r) {
               return *card.resolution == QLatin1String(r);
           });
}

bool isReviewCard(const Loop& card) {
    return hasIdPrefix(card.id, trackers::kReviewCardPrefix) && card.kind == Loop::Kind::review && !card.isDemo;
}

} // namespace

QString trackers::reviewCardId(const ReviewRequest& request) {
    return QLatin1String(kReviewCardPrefix) + QString::number(request.id);
}

Loop trackers::reviewCard(const ReviewRequest& request, Timestamp now) {
    const double days = std::max(0.0, (now.seconds - request.updatedAt.seconds) / Timestamp::kDaySeconds);
    Loop card;
    card.id = reviewCardId(request);
    card.source = Loop::Source::github;
    card.kind = Loop::Kind::review;
    card.status = Loop::Status::open;
    card.title = request.title;
    card.counterpart = request.author;
    card.why = QStringLiteral("Review requested · #") + QString::number(request.number);
    card.photo = request.avatar;
    card.link = Url(request.url);
    card.receivedAt = request.updatedAt;
    card.rank = 1.5 + 0.3 * std::min(3.0, days);
    card.isDemo = false;
    return card;
}

void trackers::takeReviewRequest(AppModel& model, const ReviewRequest& request) {
    if (const Loop* stored = model.findLoop(reviewCardId(request))) {
        if (stored->status != Loop::Status::done)
            return;
        if (settledByUser(*stored) && stored->closedAt && request.updatedAt.seconds <= stored->closedAt->seconds)
            return;
    }
    model.takeIncomingLoop(reviewCard(request, model.core().exactNow));
}

void trackers::takeReviewRequests(AppModel& model, const std::vector<ReviewRequest>& requests, bool complete) {
    for (const ReviewRequest& request : requests)
        takeReviewRequest(model, request);
    if (!complete)
        return;

    std::set<QString> listed;
    for (const ReviewRequest& request : requests)
        listed.insert(reviewCardId(request));

    triage::closeAndPruneMissing(model, isReviewCard, listed, QLatin1String(kNoLongerRequested));
}

} // namespace brx
