#include "model/AppModel.h"

#include "model/SortOrders.h"

namespace brx {

namespace {

template <class T> std::vector<T> valuesOf(const TextMap<T>& map) {
    std::vector<T> out;
    out.reserve(map.size());
    for (const auto& [key, value] : map)
        out.push_back(value);
    return out;
}

// A held copy is saved unless it is a sample, or a coding agent's card that
// is not a hand-off (those come back from the agent itself).
bool keepsHeldCopy(const Loop& loop) {
    if (loop.isDemo)
        return false;
    const bool agent = loop.source == Loop::Source::claudeCode || loop.source == Loop::Source::codex ||
                       loop.source == Loop::Source::cursor;
    return !agent || loop.kind == Loop::Kind::handoff;
}

} // namespace

Snapshot AppModel::makeSnapshot() const {
    Snapshot s;
    s.loops.assign(loops().begin(), loops().end());
    s.processedMessageIDs = processedIDs.order();
    LossyList<Loop> held;
    for (const auto& [id, loop] : deferredIncoming())
        if (keepsHeldCopy(loop))
            held.push_back(loop);
    sortStably(held, idOrder);
    s.heldLoops = std::move(held);
    s.sentIDs = sentByBrenvix.order();
    s.readingNow = TextList(readingNow.begin(), readingNow.end());
    s.inboxReadThrough = legacyReadThrough;
    s.readThrough = savedReadThrough;
    s.promiseChecks = promiseChecks;
    if (!slackQuestions.empty())
        s.slackQuestions = sortedStably(valuesOf(slackQuestions), askedOrder);
    s.promiseMailChecked = promiseMailChecked.order();
    if (!ruleJudged.empty())
        s.ruleJudged = sortedStably(valuesOf(ruleJudged), receivedOrder);
    s.answerMailChecked = answerMailChecked.order();
    s.recapsRead = recapsRead.order();
    s.settledAsked = settledAsked.order();
    s.settledChecks = settledChecks;
    s.meetingFindings = meetingFindings;
    s.mailLookedBack = mailLookedBack.order();
    s.followUpWaits = followUpWaits;
    s.graph = graph;
    s.connectionSync = connectionSync;
    s.aliasesRechecked = aliasesRechecked;
    s.meetingStarts = meetingStarts;
    s.meetingMoves = meetingMoves();
    s.slackHeard = slackHeard;
    s.slackCatchUp = slackCatchUp;
    s.slackThreadsJoined = slackThreadsJoined.order();
    s.leftOut.assign(leftOut().begin(), leftOut().end());
    s.workstreams = workstreamMap();
    s.threadBriefs = threadBriefs();
    s.holdsToRelease = holdsToRelease();
    return s;
}

} // namespace brx
