#include "trackers/ReviewCards.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PillHold.h"
#include "trackers/AwaitedCards.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

namespace {

// What a request needs to know of the card stored under its id.
struct StoredCard {
    Loop::Status status = Loop::Status::open;
    bool settled = false;
    std::optional<Timestamp> closedAt;

    explicit StoredCard(const Loop& card)
        : status(card.status), settled(settledByUser(card)), closedAt(card.closedAt) {}

    // Nothing while the card is open, nor while the user settled it and the
    // pull request has not been updated since.
    bool keptAgainst(const trackers::ReviewRequest& request) const {
        if (status != Loop::Status::done)
            return true;
        return settled && closedAt && request.updatedAt.seconds <= closedAt->seconds;
    }
};

} // namespace

void trackers::takeReviewRequest(AppModel& model, const ReviewRequest& request) {
    if (const Loop* stored = findLoop(model, reviewCardId(request));
        stored && StoredCard(*stored).keptAgainst(request))
        return;
    takeIncomingLoop(model, reviewCard(request, coreState(model).exactNow));
}

void trackers::takeReviewRequests(AppModel& model, const std::vector<ReviewRequest>& requests, bool complete) {
    // Each card taken would refresh the pill over the whole list: it is
    // refreshed once, when the batch is over.
    PillHold pill(model);

    // The cards stored under the requests' ids, read in one walk of the list
    // rather than one walk a request. A card taken during the batch is looked
    // up again should its id come twice.
    std::vector<QString> ids;
    ids.reserve(requests.size());
    std::unordered_map<QString, StoredCard> stored;
    for (const ReviewRequest& request : requests)
        ids.push_back(reviewCardId(request));
    {
        const std::unordered_set<QString> wanted(ids.begin(), ids.end());
        for (const Loop& card : coreState(model).loops())
            if (hasIdPrefix(card.id, kReviewCardPrefix) && wanted.contains(card.id))
                stored.try_emplace(card.id, card);
    }
    std::unordered_set<QString> taken;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ReviewRequest& request = requests[i];
        const QString& id = ids[i];
        if (taken.contains(id)) {
            takeReviewRequest(model, request);
            continue;
        }
        if (const auto it = stored.find(id); it != stored.end() && it->second.keptAgainst(request))
            continue;
        taken.insert(id);
        takeIncomingLoop(model, reviewCard(request, coreState(model).exactNow));
    }
    if (!complete)
        return;

    const std::set<QString> listed(ids.begin(), ids.end());
    triage::closeAndPruneMissing(model, isReviewCard, listed, QLatin1String(kNoLongerRequested));
}

} // namespace brx
