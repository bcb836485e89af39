#include "trackers/ReviewCards.h"

#include "data/ActivityLog.h"
#include "google/MailReads.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"

#include <algorithm>
#include <array>
#include <set>

namespace brx {

namespace {

// How the user settles a review card; a card settled so stays done until the
// pull request changes.
constexpr std::array<const char*, 3> kSettlingResolutions = {"Marked done", "Dismissed", "Started in Claude Code"};

// 0001-01-01 00:00:00 UTC: earlier than anything that happened.
constexpr Timestamp kDistantPast{-63114076800.0};

// A closed review card leaves the list this long after it closed.
constexpr double kReviewCardKeptSeconds = 2 * Timestamp::kDaySeconds;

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

    // Close pass: the list may change under each close, so the ids are
    // gathered first. A card the user brought back stays open (no evidence
    // is newer than that).
    std::vector<QString> gone;
    for (const Loop& card : model.core().loops())
        if (isReviewCard(card) && card.status == Loop::Status::open && !listed.contains(card.id))
            gone.push_back(card.id);
    for (const QString& id : gone)
        google::closeOnItsOwn(model, id, QLatin1String(kNoLongerRequested), kDistantPast, std::nullopt);

    // Prune pass: one change of the list, which refreshes the pill and the
    // widget (unless held); it schedules no save of its own.
    const double cutoff = model.core().exactNow.seconds - kReviewCardKeptSeconds;
    const auto expired = [&](const Loop& card) {
        return isReviewCard(card) && card.status == Loop::Status::done && !listed.contains(card.id) &&
               card.closedAt.value_or(kDistantPast).seconds < cutoff;
    };
    if (std::ranges::any_of(model.core().loops(), expired))
        model.core().mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, expired); });
}

} // namespace brx
