/*
 * Weighs pulled facts against the model before they are applied. Local changes are found by
 * comparing digests: the graph's `pushed` map holds, per fact key, the digest the service is known
 * to have, and the caller hands in what this computer would push now. The tests and the settings
 * reader change nothing in the model. Only the meeting promise step writes, to the day state and
 * the sync state.
 */
#include "service/GraphPulled.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/AwaitsLinearDone.h"
#include "service/GraphCards.h"
#include "service/GraphKeys.h"
#include <optional>

namespace brx {

namespace {

// A closed card is restored while it closed less recently than this.
constexpr double kRestoredClosedFor = 172800; // two days

// A card without a body gives none, which equals no recorded digest, so hasUnpushedChange then
// reports a change.
std::optional<QString> digestOf(const Loop& card) {
    std::optional<GraphBodies::Body> body = service::factBody(card);
    if (!body)
        return std::nullopt;
    return body->digest;
}

} // namespace

bool service::hasUnpushedChange(const AppModel& model, const QString& key, const TextMap<QString>& local) {
    const GraphSyncState& graph = syncState(model).graph;
    const auto taken = graph.pushed.find(key);
    if (taken == graph.pushed.end())
        return false;
    if (const auto here = local.find(key); here != local.end() && here->second == taken->second)
        return false;
    // For other kinds a differing digest settles it. A card gets a second look, because the digest
    // taken may be of its shared or its trimmed form.
    static const QString kCardPrefix = QStringLiteral("loop|");
    if (!key.startsWith(kCardPrefix))
        return true;
    const QStringView id = QStringView(key).mid(kCardPrefix.size());
    for (const Loop& card : coreState(model).loops()) {
        if (card.id != id)
            continue;
        if (digestOf(sharedCard(model, card, kDistantPast)) == taken->second)
            return false;
        return digestOf(trimmedForGraph(card, kDistantPast, graph.accountID.value_or(QString()))) != taken->second;
    }
    return true;
}

bool service::keepsPulledCard(const Loop& card, Timestamp now, bool shared) {
    if (!shared && card.source == LoopSource::slack)
        return false;
    if (card.status == LoopStatus::open)
        return true;
    // Closed 47 hours ago is 169200 seconds and passes; exactly 48 hours does not. A closed card
    // without a time goes on to the Linear test.
    if (card.closedAt && now - *card.closedAt < kRestoredClosedFor)
        return true;
    return awaitsLinearDone(now, card);
}

std::optional<SyncedPreferences> service::preferencesFromFact(const GraphFact& fact) {
    if (fact.kind != u"preference" || fact.id != u"settings")
        return std::nullopt;
    return decodeFactBody<SyncedPreferences>(fact);
}

void service::notePulledMeetingPromise(AppModel& model, const Loop& card) {
    const std::optional<QString> meeting = meetingKeyOfPromiseID(card.id);
    if (!meeting)
        return;
    TextMap<PromiseCheck>& checks = dayState(model).promiseChecks;
    // A check already made here is kept. The meeting's end falls back to the card's arrival when
    // it carries no promise.
    if (!checks.contains(*meeting))
        checks.emplace(*meeting, PromiseCheck{coreState(model).exactNow, true,
                                              card.promise ? card.promise->meetingEnd : card.receivedAt});
    syncState(model).recapsRead.insert(*meeting);
}

} // namespace brx
