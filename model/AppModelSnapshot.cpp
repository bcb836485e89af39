// The saved state: what goes from the model into state.json, what comes back
// from it at construction, and the save itself.

#include "model/AppModel.h"

#include "model/SortOrders.h"
#include "trackers/AwaitsLinearDone.h"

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
// the loop opens again, marked interrupted when the send had begun.
void resetInterruptedSend(Loop& loop) {
    if (loop.status != Loop::Status::sending) return;
    loop.status = Loop::Status::open;
    loop.sendAt.reset();
    if (loop.sendStartedAt) loop.sendInterrupted = true;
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

QString questionKey(const SlackQuestion& q) {
    return q.thread ? q.channel + QLatin1Char(':') + *q.thread : q.channel;
}

} // namespace

bool AppModel::keepsLoopInSnapshot(const Loop& loop, Timestamp doneCutoff) const {
    if (neverSaved(loop)) return false;
    if (!loop.closedAt || *loop.closedAt > doneCutoff) return true;
    if (loop.source == Loop::Source::github || loop.source == Loop::Source::linear ||
        loop.source == Loop::Source::calendar)
        return true;
    if (awaitsLinearDone(exactNow, loop)) return true;
    return bool(loop.connector);
}

std::vector<LeftOut> AppModel::recentLeftOut() const {
    const Timestamp since = exactNow - kLeftOutKept;
    std::vector<LeftOut> out;
    for (const LeftOut& entry : leftOut())
        if (entry.at > since) out.push_back(entry);
    return out;
}

std::optional<ThreadBriefs> AppModel::threadBriefsToSave() const {
    TextSet open;
    for (const Loop& loop : loops())
        if (loop.status == Loop::Status::open && !loop.isDemo) open.insert(loop.id);
    const ThreadBriefs& all = threadBriefs();
    ThreadBriefs out;
    out.day = all.day;
    out.written = all.written;
    for (const auto& [id, brief] : all.briefs)
        if (open.contains(id)) out.briefs.emplace(id, brief);
    if (out.briefs.empty() && out.day == 0 && out.written == 0) return std::nullopt;
    return out;
}

Snapshot AppModel::makeSnapshot() const {
    const Timestamp cutoff = exactNow - kDoneKept;
    Snapshot s;
    for (const Loop& loop : loops())
        if (keepsLoopInSnapshot(loop, cutoff)) s.loops.push_back(loop);

    LossyList<Loop> held;
    for (const auto& [id, loop] : deferredIncoming())
        if (!neverSaved(loop)) held.push_back(loop);
    if (!held.empty()) {
        sortStably(held, idOrder);
        s.heldLoops = std::move(held);
    }
    s.sentIDs = keptIDs(sentByBrenvix);

    // The accounts' own read-through dates win over what was saved for them.
    TimestampMap readThrough = savedReadThrough;
    for (const GoogleAccount& account : googleAccounts()) {
        if (!account.email) continue;
        if (account.readThrough)
            readThrough[*account.email] = *account.readThrough;
        else
            readThrough.erase(*account.email);
    }
    s.readThrough = unlessEmpty(readThrough);

    s.processedMessageIDs = processedIDs.savedList();
    if (!readingNow.empty())
        s.readingNow = TextList(readingNow.begin(), readingNow.end()); // a set: already ascending
    // The one read-through date of the time before accounts had addresses is
    // kept while an account still has none.
    for (const GoogleAccount& account : googleAccounts()) {
        if (!account.email) {
            s.inboxReadThrough = legacyReadThrough;
            break;
        }
    }

    s.promiseChecks = unlessEmpty(promiseChecks);
    s.settledChecks = unlessEmpty(settledChecks);
    s.meetingFindings = unlessEmpty(meetingFindings);
    s.followUpWaits = unlessEmpty(followUpWaits);
    s.aliasesRechecked = unlessEmpty(aliasesRechecked);
    s.meetingStarts = unlessEmpty(meetingStarts);
    s.meetingMoves = unlessEmpty(meetingMoves());
    s.slackHeard = unlessEmpty(slackHeard);
    s.slackCatchUp = unlessEmpty(slackCatchUp);
    s.holdsToRelease = unlessEmpty(holdsToRelease());

    // Lists made from maps are sorted so that equal states give equal
    // snapshots (ties keep the maps' key order).
    if (!slackQuestions.empty()) s.slackQuestions = sortedStably(valuesOf(slackQuestions), askedOrder);
    if (!ruleJudged.empty()) s.ruleJudged = sortedStably(valuesOf(ruleJudged), receivedOrder);

    s.promiseMailChecked = keptIDs(promiseMailChecked);
    s.answerMailChecked = keptIDs(answerMailChecked);
    s.recapsRead = keptIDs(recapsRead);
    s.settledAsked = keptIDs(settledAsked);
    s.mailLookedBack = keptIDs(mailLookedBack);
    s.slackThreadsJoined = keptIDs(slackThreadsJoined);

    if (!(graph == GraphSyncState{})) s.graph = graph;
    if (!connectionSync.versions.empty() || !connectionSync.kept.empty() || !connectionSync.removals.empty())
        s.connectionSync = connectionSync;

    s.leftOut = recentLeftOut();
    s.workstreams = workstreamMap();
    s.threadBriefs = threadBriefsToSave();
    return s;
}

void AppModel::saveNow() {
    saveIfScheduled();
}

void AppModel::applySnapshot(Snapshot snapshot) {
    // Whatever is on disk now, the first save of this run writes the file.
    stateFile.written.reset();
    graphBodies.cards.clear();
    graphBodies.endings.clear();

    std::vector<Loop> repaired(std::make_move_iterator(snapshot.loops.begin()),
                               std::make_move_iterator(snapshot.loops.end()));
    for (Loop& loop : repaired) {
        resetInterruptedSend(loop);
        dropUntouchedNoReplyDraft(loop);
    }
    setLoops(std::move(repaired));

    // Mail that was being read when the state was saved is read again.
    processedIDs = RecentIDs(snapshot.processedMessageIDs, kProcessedLimit);
    for (const QString& id : snapshot.readingNow.value_or(TextList{})) {
        processedIDs.remove(id);
        processedIDs.remove(QStringLiteral("star:") + id);
    }
    sentByBrenvix = RecentIDs(snapshot.sentIDs.value_or(TextList{}), kSentLimit);

    savedReadThrough = snapshot.readThrough.value_or(TimestampMap{});
    aliasesRechecked = snapshot.aliasesRechecked.value_or(TextListMap{});
    meetingStarts = snapshot.meetingStarts.value_or(TimestampMap{});
    setMeetingMoves(snapshot.meetingMoves.value_or(MeetingMoveMap{}));
    slackHeard = snapshot.slackHeard.value_or(TimestampMap{});
    slackCatchUp = snapshot.slackCatchUp.value_or(SlackCatchUpMap{});
    slackThreadsJoined = RecentIDs(snapshot.slackThreadsJoined.value_or(TextList{}), kThreadsJoinedLimit);
    setLeftOut(std::vector<LeftOut>(snapshot.leftOut.begin(), snapshot.leftOut.end()));
    legacyReadThrough = snapshot.inboxReadThrough;

    const std::size_t accounts = googleAccounts().size();
    for (std::size_t i = 0; i < accounts; ++i) {
        const std::optional<QString> email = googleAccounts()[i].email;
        if (!email) continue;
        std::optional<Timestamp> through;
        if (const auto it = savedReadThrough.find(*email); it != savedReadThrough.end())
            through = it->second;
        else if (accounts == 1)
            through = snapshot.inboxReadThrough;
        mutateGoogleAccounts([&](std::vector<GoogleAccount>& list) { list[i].readThrough = through; });
    }

    promiseChecks = snapshot.promiseChecks.value_or(PromiseCheckMap{});
    slackQuestions.clear();
    for (SlackQuestion& q : snapshot.slackQuestions.value_or(SlackQuestionList{}))
        slackQuestions.insert_or_assign(questionKey(q), std::move(q));
    promiseMailChecked =
        RecentIDs(snapshot.promiseMailChecked.value_or(TextList{}), kPromiseMailCheckedLimit);
    ruleJudged.clear();
    for (RuleJudged& r : snapshot.ruleJudged.value_or(RuleJudgedList{}))
        ruleJudged.insert_or_assign(r.id, std::move(r));
    answerMailChecked = RecentIDs(snapshot.answerMailChecked.value_or(TextList{}), kAnswerMailCheckedLimit);
    recapsRead = RecentIDs(snapshot.recapsRead.value_or(TextList{}), kRecapsReadLimit);
    settledAsked = RecentIDs(snapshot.settledAsked.value_or(TextList{}), kSettledAskedLimit);
    settledChecks = snapshot.settledChecks.value_or(TimestampMap{});
    meetingFindings = snapshot.meetingFindings.value_or(MeetingFindingsMap{});
    mailLookedBack = RecentIDs(snapshot.mailLookedBack.value_or(TextList{}), kMailLookedBackLimit);
    followUpWaits = snapshot.followUpWaits.value_or(FollowUpWaitMap{});
    graph = snapshot.graph.value_or(GraphSyncState{});
    connectionSync = snapshot.connectionSync.value_or(ConnectionSyncState{});
    setWorkstreamMap(std::move(snapshot.workstreams));
    setThreadBriefs(snapshot.threadBriefs.value_or(ThreadBriefs{}));

    // Copies held back while their card was busy go through the usual intake
    // again, from an empty hold.
    setDeferredIncoming({});
    if (snapshot.heldLoops)
        for (Loop& loop : *snapshot.heldLoops)
            takeIncomingLoop(std::move(loop));
    setHoldsToRelease(snapshot.holdsToRelease.value_or(HoldStillOutList{}));
}

} // namespace brx
