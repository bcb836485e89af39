// The saved state: what goes from the model into state.json, what comes back
// from it at construction, and the save itself.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "state/Snapshot.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "model/InterruptedSends.h"
#include "model/SortOrders.h"
#include "model/records/AwaitsLinearDone.h"

namespace brx {

namespace {

constexpr double kDoneKept = 172800;    // a closed loop stays saved two days
constexpr double kLeftOutKept = 259200; // left-out mail stays saved three days

// Limits of the recent-id sets rebuilt from the file.
constexpr qint64 kProcessedLimit = 20000;
constexpr qint64 kSentLimit = 500;
constexpr qint64 kThreadsJoinedLimit = 1000;
constexpr qint64 kPromiseMailCheckedLimit = 1000;
constexpr qint64 kAnswerMailCheckedLimit = 1000;
constexpr qint64 kRecapsReadLimit = 500;
constexpr qint64 kSettledAskedLimit = 500;
constexpr qint64 kMailLookedBackLimit = 1000;

template <class T> std::vector<T> valuesOf(const TextMap<T>& map) {
    std::vector<T> out;
    out.reserve(map.size());
    for (const auto& [key, value] : map)
        out.push_back(value);
    return out;
}

// A collection as an optional field: absent when empty.
template <class C> std::optional<C> unlessEmpty(const C& c) {
    if (c.empty()) return std::nullopt;
    return c;
}

std::optional<TextList> keptIDs(const RecentIDs& ids) {
    return unlessEmpty(ids.savedList());
}

// Samples come back with demo mode; a coding agent's turn comes back from the
// agent itself. Neither is saved.
bool neverSaved(const Loop& loop) {
    return loop.isDemo || loop.isCodingAgentTurn();
}

// A send that was under way when the app stopped is not known to have gone:
// the loop opens again, marked interrupted when the send had begun (true).
bool resetInterruptedSend(Loop& loop) {
    if (loop.status != Loop::Status::sending) return false;
    loop.status = Loop::Status::open;
    loop.sendAt.reset();
    if (!loop.sendStartedAt) return false;
    loop.sendInterrupted = true;
    return true;
}

// A draft the user never touched, for a reply that could reach no one, is
// not kept.
void dropUntouchedNoReplyDraft(Loop& loop) {
    if (loop.status != Loop::Status::open || !loop.draft || loop.draftEditedAt || !loop.repliesToNoReply())
        return;
    loop.draft.reset();
    loop.timesOffered.reset();
    loop.offeredSlots.reset();
}

} // namespace

bool AppModel::keepsLoopInSnapshot(const Loop& loop, Timestamp doneCutoff) const {
    if (neverSaved(loop)) return false;
    if (!loop.closedAt || *loop.closedAt > doneCutoff) return true;
    if (loop.source == Loop::Source::github || loop.source == Loop::Source::linear ||
        loop.source == Loop::Source::calendar)
        return true;
    if (awaitsLinearDone(core().exactNow, loop)) return true;
    return bool(loop.connector);
}

std::vector<LeftOut> AppModel::recentLeftOut() const {
    const Timestamp since = core().exactNow - kLeftOutKept;
    std::vector<LeftOut> out;
    for (const LeftOut& entry : sources().leftOut())
        if (entry.at > since) out.push_back(entry);
    return out;
}

std::optional<ThreadBriefs> AppModel::threadBriefsToSave() const {
    TextSet open;
    for (const Loop& loop : core().loops())
        if (loop.status == Loop::Status::open && !loop.isDemo) open.insert(loop.id);
    const ThreadBriefs& all = sources().threadBriefs();
    ThreadBriefs out;
    out.day = all.day;
    out.written = all.written;
    for (const auto& [id, brief] : all.briefs)
        if (open.contains(id)) out.briefs.emplace(id, brief);
    if (out.briefs.empty() && out.day == 0 && out.written == 0) return std::nullopt;
    return out;
}

Snapshot AppModel::makeSnapshot() const {
    const Timestamp cutoff = core().exactNow - kDoneKept;
    Snapshot s;
    for (const Loop& loop : core().loops())
        if (keepsLoopInSnapshot(loop, cutoff)) s.loops.push_back(loop);

    LossyList<Loop> held;
    for (const auto& [id, loop] : core().deferredIncoming())
        if (!neverSaved(loop)) held.push_back(loop);
    if (!held.empty()) {
        sortStably(held, idOrder);
        s.heldLoops = std::move(held);
    }
    s.sentIDs = keptIDs(sync().sentByBrenvix);

    // The accounts' own read-through dates win over what was saved for them.
    TimestampMap readThrough = sources().savedReadThrough;
    for (const GoogleAccount& account : sources().googleAccounts()) {
        if (!account.email) continue;
        if (account.readThrough)
            readThrough[*account.email] = *account.readThrough;
        else
            readThrough.erase(*account.email);
    }
    s.readThrough = unlessEmpty(readThrough);

    s.processedMessageIDs = sources().processedIDs.savedList();
    if (!sources().readingNow.empty())
        s.readingNow =
            TextList(sources().readingNow.begin(), sources().readingNow.end()); // a set: already ascending
    // The one read-through date of the time before accounts had addresses is
    // kept while an account still has none.
    for (const GoogleAccount& account : sources().googleAccounts()) {
        if (!account.email) {
            s.inboxReadThrough = sources().legacyReadThrough;
            break;
        }
    }

    s.promiseChecks = unlessEmpty(day().promiseChecks);
    s.settledChecks = unlessEmpty(sync().settledChecks);
    s.meetingFindings = unlessEmpty(sync().meetingFindings);
    s.followUpWaits = unlessEmpty(sync().followUpWaits);
    s.aliasesRechecked = unlessEmpty(sources().aliasesRechecked);
    s.meetingStarts = unlessEmpty(day().meetingStarts);
    s.meetingMoves = unlessEmpty(day().meetingMoves());
    s.slackHeard = unlessEmpty(sources().slackHeard);
    s.slackCatchUp = unlessEmpty(sources().slackCatchUp);
    s.holdsToRelease = unlessEmpty(day().holdsToRelease());
    s.writtenPromisesLookedAt = unlessEmpty(day().writtenPromisesLookedAt);
    s.writtenPromisesReadAt = unlessEmpty(day().writtenPromisesReadAt);
    s.writtenPromiseFailures = unlessEmpty(day().writtenPromiseFailures);
    s.holdsMaybeWritten = unlessEmpty(day().holdsMaybeWritten);
    s.plansMaybeWritten = unlessEmpty(day().plansMaybeWritten);

    // Lists made from maps are sorted so that equal states give equal
    // snapshots (ties keep the maps' key order).
    if (!sources().slackQuestions.empty())
        s.slackQuestions = sortedStably(valuesOf(sources().slackQuestions), askedOrder);
    if (!sources().ruleJudged.empty())
        s.ruleJudged = sortedStably(valuesOf(sources().ruleJudged), receivedOrder);

    s.promiseMailChecked = keptIDs(sync().promiseMailChecked);
    s.answerMailChecked = keptIDs(sync().answerMailChecked);
    s.recapsRead = keptIDs(sync().recapsRead);
    s.settledAsked = keptIDs(sync().settledAsked);
    s.mailLookedBack = keptIDs(sync().mailLookedBack);
    s.slackThreadsJoined = keptIDs(sync().slackThreadsJoined);

    if (!(sync().graph == GraphSyncState{})) s.graph = sync().graph;
    if (!sync().connectionSync.versions.empty() || !sync().connectionSync.kept.empty() ||
        !sync().connectionSync.removals.empty())
        s.connectionSync = sync().connectionSync;

    s.leftOut = recentLeftOut();
    s.workstreams = list().workstreamMap();
    s.threadBriefs = threadBriefsToSave();
    return s;
}

void AppModel::saveNow() {
    saveIfScheduled();
}

void AppModel::applySnapshot(Snapshot snapshot) {
    // Whatever is on disk now, the first save of this run writes the file.
    core().stateFile.written.reset();
    sync().graphBodies.cards.clear();
    sync().graphBodies.endings.clear();

    std::vector<Loop> repaired = std::move(snapshot.loops);
    TextList interrupted;
    for (Loop& loop : repaired) {
        if (resetInterruptedSend(loop)) interrupted.push_back(loop.id);
        dropUntouchedNoReplyDraft(loop);
    }
    core().setLoops(std::move(repaired));
    noteInterruptedSends(*this, interrupted);

    // Mail that was being read when the state was saved is read again.
    sources().processedIDs = RecentIDs(snapshot.processedMessageIDs, kProcessedLimit);
    for (const QString& id : snapshot.readingNow.value_or(TextList{})) {
        sources().processedIDs.remove(id);
        sources().processedIDs.remove(QStringLiteral("star:") + id);
    }
    sync().sentByBrenvix = RecentIDs(snapshot.sentIDs.value_or(TextList{}), kSentLimit);

    sources().savedReadThrough = snapshot.readThrough.value_or(TimestampMap{});
    sources().aliasesRechecked = snapshot.aliasesRechecked.value_or(TextListMap{});
    day().meetingStarts = snapshot.meetingStarts.value_or(TimestampMap{});
    day().setMeetingMoves(snapshot.meetingMoves.value_or(MeetingMoveMap{}));
    sources().slackHeard = snapshot.slackHeard.value_or(TimestampMap{});
    sources().slackCatchUp = snapshot.slackCatchUp.value_or(SlackCatchUpMap{});
    sync().slackThreadsJoined =
        RecentIDs(snapshot.slackThreadsJoined.value_or(TextList{}), kThreadsJoinedLimit);
    sources().setLeftOut(std::vector<LeftOut>(snapshot.leftOut.begin(), snapshot.leftOut.end()));
    sources().legacyReadThrough = snapshot.inboxReadThrough;

    const std::size_t accounts = sources().googleAccounts().size();
    for (std::size_t i = 0; i < accounts; ++i) {
        const std::optional<QString> email = sources().googleAccounts()[i].email;
        if (!email) continue;
        std::optional<Timestamp> through;
        if (const auto it = sources().savedReadThrough.find(*email); it != sources().savedReadThrough.end())
            through = it->second;
        else if (accounts == 1)
            through = snapshot.inboxReadThrough;
        sources().mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& list) { list[i].readThrough = through; });
    }

    day().promiseChecks = snapshot.promiseChecks.value_or(PromiseCheckMap{});
    day().writtenPromisesLookedAt = snapshot.writtenPromisesLookedAt.value_or(TimestampMap{});
    day().writtenPromisesReadAt = snapshot.writtenPromisesReadAt.value_or(TimestampMap{});
    day().writtenPromiseFailures = snapshot.writtenPromiseFailures.value_or(CountMap{});
    day().holdsMaybeWritten = snapshot.holdsMaybeWritten.value_or(IntervalMap{});
    day().plansMaybeWritten = snapshot.plansMaybeWritten.value_or(PlanMaybeWrittenMap{});
    sources().slackQuestions.clear();
    for (SlackQuestion& q : snapshot.slackQuestions.value_or(SlackQuestionList{}))
        sources().slackQuestions.insert_or_assign(q.key(), std::move(q));
    sync().promiseMailChecked =
        RecentIDs(snapshot.promiseMailChecked.value_or(TextList{}), kPromiseMailCheckedLimit);
    sources().ruleJudged.clear();
    for (RuleJudged& r : snapshot.ruleJudged.value_or(RuleJudgedList{}))
        sources().ruleJudged.insert_or_assign(r.id, std::move(r));
    sync().answerMailChecked =
        RecentIDs(snapshot.answerMailChecked.value_or(TextList{}), kAnswerMailCheckedLimit);
    sync().recapsRead = RecentIDs(snapshot.recapsRead.value_or(TextList{}), kRecapsReadLimit);
    sync().settledAsked = RecentIDs(snapshot.settledAsked.value_or(TextList{}), kSettledAskedLimit);
    sync().settledChecks = snapshot.settledChecks.value_or(TimestampMap{});
    sync().meetingFindings = snapshot.meetingFindings.value_or(MeetingFindingsMap{});
    sync().mailLookedBack = RecentIDs(snapshot.mailLookedBack.value_or(TextList{}), kMailLookedBackLimit);
    sync().followUpWaits = snapshot.followUpWaits.value_or(FollowUpWaitMap{});
    sync().graph = snapshot.graph.value_or(GraphSyncState{});
    sync().connectionSync = snapshot.connectionSync.value_or(ConnectionSyncState{});
    this->list().setWorkstreamMap(std::move(snapshot.workstreams));
    sources().setThreadBriefs(snapshot.threadBriefs.value_or(ThreadBriefs{}));

    // Copies held back while their card was busy go through the usual intake
    // again, from an empty hold.
    core().setDeferredIncoming({});
    if (snapshot.heldLoops)
        for (Loop& loop : *snapshot.heldLoops)
            takeIncomingLoop(std::move(loop));
    day().setHoldsToRelease(snapshot.holdsToRelease.value_or(HoldStillOutList{}));
}

} // namespace brx
