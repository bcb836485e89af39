/*
 * Turns one read of pull requests with requested changes into review cards and keeps those cards
 * in step with later reads. applyChangeRequests drives it: it stores the checked dates, raises or
 * refreshes cards, closes the settled ones and, after a complete read, sweeps out the unlisted. A
 * card's id comes from the pull request's id alone, so a later request meets the earlier card, and
 * the times of the two decide what happens.
 */
#include "triage/ChangesRequested.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Longest review text a card shows, in user-perceived characters.
constexpr qsizetype kMessageLimit = 3000;

QString cardID(qint64 id) {
    return triage::pullRequestCardID(LoopIdPrefix::githubChanges, id);
}

Loop changeRequestCard(const ChangeRequest& request) {
    Loop card;
    card.id = cardID(request.id);
    card.source = Loop::Source::github;
    card.kind = Loop::Kind::review;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Changes requested: ") + request.title;
    card.message = triage::changeRequestMessage(request.body);
    card.counterpart = triage::changeRequestReviewersText(request.reviewers);
    card.why = QStringLiteral("Your pull request · #") + QString::number(request.number);
    card.rank = 1.8;
    // The request's own time, not the time of the read: raiseChangeRequest compares later requests
    // against it.
    card.receivedAt = request.at;
    // Only an https page: the address comes from outside.
    card.link = triage::httpsPage(request.url);
    card.isDemo = false;
    return card;
}

} // namespace

std::vector<QString> triage::changeRequestCardIDs(const std::set<qint64>& ids) {
    std::vector<QString> out;
    out.reserve(ids.size());
    for (const qint64 id : ids)
        out.push_back(cardID(id));
    return out;
}

std::optional<QString> triage::changeRequestMessage(QStringView body) {
    // Invisible characters go before the trim, so a body made only of them and spaces counts as
    // empty.
    const QString text = trimmedText(strippingInvisibles(body));
    if (text.isEmpty())
        return std::nullopt;
    return cutText(text, kMessageLimit);
}

void triage::raiseChangeRequest(AppModel& model, const ChangeRequest& request) {
    const QString id = cardID(request.id);
    const Loop* stored = findLoop(model, id);
    // Any card that is not done is updated in place and never added again, so its status, title
    // and link stay as they are.
    if (stored && stored->status != Loop::Status::done) {
        // Strictly newer: reading the same request again changes nothing. A newer one without text
        // clears the old message.
        if (request.at > stored->receivedAt) {
            const std::optional<QString> message = changeRequestMessage(request.body);
            const QString reviewers = changeRequestReviewersText(request.reviewers);
            changeLoop(model, id, [&](Loop& card) {
                card.message = message;
                card.counterpart = reviewers;
                card.receivedAt = request.at;
            });
        }
        return;
    }
    // Seen before the card closed: it stays closed.
    if (stored && stored->closedAt && !(request.at > *stored->closedAt))
        return;
    // Reached with no stored card, a done one without a closing time, or a request after the
    // closing: closed at 10:00, a request of 10:00 stays closed and one of 10:01 comes up again.
    takeIncomingLoop(model, changeRequestCard(request));
}

void triage::applyChangeRequests(AppModel& model, const ChangeRequestsResult& result) {
    std::map<qint64, Timestamp>& checked = agentsState(model).changesChecked;
    for (const auto& [id, at] : result.checked)
        checked[id] = at;
    // With dates for 1, 2 and 3 and only 1 and 3 still open, 2 is dropped.
    if (result.complete)
        std::erase_if(checked, [&](const auto& entry) { return !result.stillOpen.contains(entry.first); });

    for (const ChangeRequest& request : result.changes)
        raiseChangeRequest(model, request);

    // With no evidence newer than the distant past, a card the user brought
    // back stays open.
    for (const qint64 pull : result.settled) {
        const QString id = cardID(pull);
        // Looked up only now, after the raising above, which may have added or changed cards.
        if (const Loop* card = findLoop(model, id); card && card->status == Loop::Status::open)
            google::closeOnItsOwn(model, id, QLatin1String(kPushedOrAskedAgain), google::kDistantPast,
                                  std::nullopt);
    }

    // Only a complete read says which pull requests are gone.
    if (!result.complete)
        return;
    const std::vector<QString> listed = changeRequestCardIDs(result.stillOpen);
    // The prefix test keeps cards of other kinds out of the sweep, since none of their ids are in
    // the list.
    triage::closeAndPruneMissing(
        model, [](const Loop& card) { return hasIdPrefix(card.id, LoopIdPrefix::githubChanges); },
        std::set<QString>(listed.begin(), listed.end()), QLatin1String(kApprovedMergedOrClosed));
}

} // namespace brx
