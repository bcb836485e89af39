// The sends that may have gone: recorded, looked up and cleared in the
// send-reports file.

#include "sending/SendReports.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/SyncState.h"
#include "model/records/MayHaveGone.h"
#include "model/records/SendReportsFile.h"

#include "foundation/Text.h"
#include "model/Problems.h"
#include "sending/SendInterrupted.h"
#include "sending/ServerSend.h"
#include "model/records/BrenvixSession.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace brx {

namespace {

// How long an entry is matched and kept, in seconds.
constexpr double kMayHaveGoneSeconds = 604800;

// Two optional texts are equal when both are absent or both hold equal text.
bool sameOptionalText(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return !a && !b;
    return textEquals(*a, *b);
}

// Removes the card's entries that `matches` picks and saves; nothing is
// written when there is none.
void clearEntries(AppModel& model, const QString& cardId, const std::function<bool(const MayHaveGone&)>& matches) {
    const auto picked = [&](const MayHaveGone& e) { return textEquals(e.card, cardId) && matches(e); };
    if (std::ranges::none_of(sending::loadedSendReports(model).mayHaveGone, picked))
        return;
    SendReportsFile file = sending::loadedSendReports(model);
    std::erase_if(file.mayHaveGone, picked);
    sending::saveSendReports(model, std::move(file));
}

// The card's entry recorded under seven days ago whose `what` `matches`:
// while signed in to the service, one recorded under the signed-in account;
// while signed out, one recorded with no account.
std::optional<MayHaveGone> entryOf(AppModel& model, const QString& cardId,
                                   const std::function<bool(const std::optional<QString>&)>& matches) {
    // Signed out, only an entry made while signed out can match: otherwise a
    // send that may have gone while signed out would never be checked, and
    // pressing Send again would send a second copy.
    const std::optional<BrenvixSession::Renewal> renewal =
        BrenvixSession::Renewal::loadStored(model);
    const std::optional<QString> account =
        renewal ? std::optional<QString>(renewal->accountID) : std::optional<QString>();
    for (const MayHaveGone& entry : sending::loadedSendReports(model).mayHaveGone) {
        if (textEquals(entry.card, cardId) && matches(entry.what) && sameOptionalText(entry.account, account) &&
            coreState(model).exactNow.seconds - entry.since.seconds < kMayHaveGoneSeconds)
            return entry;
    }
    return std::nullopt;
}

} // namespace

std::optional<MayHaveGone> sending::mayHaveGone(AppModel& model, const QString& cardId,
                                                const std::optional<QString>& what) {
    return entryOf(model, cardId, [&](const std::optional<QString>& each) { return sameOptionalText(each, what); });
}

std::optional<QString> sending::mayHaveGoneKeyOfKind(AppModel& model, const QString& cardId, const QString& prefix) {
    const std::optional<MayHaveGone> entry = entryOf(
        model, cardId, [&](const std::optional<QString>& each) { return each && each->startsWith(prefix); });
    return entry ? entry->what : std::nullopt;
}

void sending::recordMayHaveGone(AppModel& model, MayHaveGone entry) {
    SendReportsFile file = sending::loadedSendReports(model);
    const double now = coreState(model).exactNow.seconds;
    std::erase_if(file.mayHaveGone, [&](const MayHaveGone& e) {
        return (textEquals(e.card, entry.card) && sameOptionalText(e.what, entry.what)) ||
               now - e.since.seconds >= kMayHaveGoneSeconds;
    });
    file.mayHaveGone.push_back(std::move(entry));
    sending::saveSendReports(model, std::move(file));
}

void sending::clearMayHaveGone(AppModel& model, const QString& cardId) {
    clearEntries(model, cardId, [](const MayHaveGone&) { return true; });
}

void sending::clearGuardedMayHaveGone(AppModel& model, const QString& cardId, const QString& what) {
    clearEntries(model, cardId, [&](const MayHaveGone& e) { return e.what && textEquals(*e.what, what); });
}

void sending::clearSendMayHaveGone(AppModel& model, const QString& cardId, const std::optional<QString>& what) {
    clearEntries(model, cardId, [&](const MayHaveGone& e) { return sameOptionalText(e.what, what); });
}

void sending::clearHandOffMayHaveGone(AppModel& model, const QString& cardId) {
    clearEntries(model, cardId,
                 [](const MayHaveGone& e) { return e.what && e.what->startsWith(QLatin1String("handoff:")); });
}

void sending::noteInterruptedSends(AppModel& model, const TextList& cardIds) {
    for (const QString& id : cardIds) {
        const Loop* card = findLoop(model, id);
        if (!card) continue;
        // A Gmail send made its entry, with the message's id, before it went;
        // any other send gets one now.
        if (!sending::mayHaveGone(model, id, std::nullopt))
            sending::recordMayHaveGone(
                model, sending::sendEntry(model, id, std::nullopt, std::nullopt,
                                          card->sendStartedAt.value_or(coreState(model).exactNow)));
        recordProblem(model, sending::mayHaveGoneMessage(*card, bool(card->slack), false),
                      ErrorSource{ErrorSource::Kind::sending, QString()});
    }
}

} // namespace brx
