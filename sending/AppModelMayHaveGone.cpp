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

// The card's entry recorded under seven days ago whose `what` `matches`.
// Who is signed in to the service now plays no part: an entry speaks of the
// card and of what may have gone, and a sign-in, a sign-out or a renewal
// lost between two presses must not hide it, or the next press would send
// a second copy without looking.
std::optional<MayHaveGone> entryOf(AppModel& model, const QString& cardId,
                                   const std::function<bool(const std::optional<QString>&)>& matches) {
    for (const MayHaveGone& entry : sending::loadedSendReports(model).mayHaveGone) {
        if (textEquals(entry.card, cardId) && matches(entry.what) &&
            coreState(model).exactNow.seconds - entry.since.seconds < kMayHaveGoneSeconds)
            return entry;
    }
    return std::nullopt;
}

// `later` with what `earlier` (of the same card and `what`) knew and `later`
// does not say: the claim's op and name with the account that holds them,
// the mail's Message-ID with its recipients, and the post with its time (the
// read-back starts there).
MayHaveGone mergedEntry(const MayHaveGone& earlier, MayHaveGone later) {
    if (!later.op && !later.name && (earlier.op || earlier.name)) {
        later.op = earlier.op;
        later.name = earlier.name;
        later.account = earlier.account;
    }
    if (!later.account)
        later.account = earlier.account;
    if (!later.rfcMessageId && earlier.rfcMessageId) {
        later.rfcMessageId = earlier.rfcMessageId;
        later.to = earlier.to;
    }
    if (!later.post && earlier.post) {
        later.post = earlier.post;
        later.since = Timestamp{std::min(earlier.since.seconds, later.since.seconds)};
    }
    return later;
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
    const auto stale = [&](const MayHaveGone& e) { return now - e.since.seconds >= kMayHaveGoneSeconds; };
    const auto sameSend = [&](const MayHaveGone& e) {
        return textEquals(e.card, entry.card) && sameOptionalText(e.what, entry.what);
    };
    for (const MayHaveGone& earlier : file.mayHaveGone)
        if (sameSend(earlier) && !stale(earlier))
            entry = mergedEntry(earlier, std::move(entry));
    std::erase_if(file.mayHaveGone, [&](const MayHaveGone& e) { return sameSend(e) || stale(e); });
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
        // A Gmail send made its entry, with the message's id, before it went,
        // and a Slack post with its text: such an entry stays as it is, also
        // while the keyring has not yet said who is signed in. Any other
        // send gets one now.
        if (!sending::mayHaveGone(model, id, std::nullopt))
            sending::recordMayHaveGone(
                model, sending::sendEntry(model, id, std::nullopt, std::nullopt,
                                          card->sendStartedAt.value_or(coreState(model).exactNow)));
        recordProblem(model, sending::mayHaveGoneMessage(*card, bool(card->slack), false),
                      ErrorSource{ErrorSource::Kind::sending, QString()});
    }
}

} // namespace brx
