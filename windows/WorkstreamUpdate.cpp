/*
 * Reconciles a stored map with the open items and answers questions about the result. Items
 * unknown to the map are filed by key first; what remains comes back as `unfiled`, for the caller
 * to send to the AI model or hand to fileByRules. The remaining functions read `placed` to find a
 * stream's items and order them by whose move it is. They work on their arguments alone, with the
 * time passed in.
 */
#include "windows/WorkstreamUpdate.h"

#include "ui/GistLine.h"
#include "foundation/Text.h"
#include "windows/WorkstreamAnswers.h"
#include "windows/WorkstreamRules.h"

#include <algorithm>
#include <set>

namespace brx::workstreams {

Update bringUpToDate(WorkstreamMap map, const LoopList& items) {
    Update out;
    const std::set<QString> unsure(map.unsure.begin(), map.unsure.end());
    std::set<QString> open;
    for (const Loop& loop : items) {
        open.insert(loop.id);
        // Unsure items count as known, so they are not offered to the model again on each build.
        if (map.placed.count(loop.id) || unsure.count(loop.id)) continue;
        if (const std::optional<QString> stream = streamFor(loop, map))
            file(loop, *stream, map);
        else
            out.unfiled.push_back(loop);
    }
    // `open` now has the ids of all given items, so entries filed in the loop above survive. An
    // item that leaves and comes back later is new again.
    std::erase_if(map.placed, [&open](const auto& entry) { return !open.count(entry.first); });
    std::erase_if(map.unsure, [&open](const QString& id) { return !open.count(id); });
    if (map.streams.size() > streamsKept) {
        std::set<QString> holding;
        for (const auto& [item, stream] : map.placed) holding.insert(stream);
        // With 203 streams the surplus is 3, and the first three without an open item go; if just
        // two are empty, 201 stay. New streams are added at the back, so the front holds the
        // oldest. The count is captured by reference, so copies of the predicate share it.
        size_t surplus = map.streams.size() - streamsKept;
        std::erase_if(map.streams, [&](const WorkstreamMap::Stream& s) {
            if (surplus == 0 || holding.count(s.id)) return false;
            --surplus;
            return true;
        });
    }
    out.map = std::move(map);
    return out;
}

void fileByRules(WorkstreamMap& map, const LoopList& unfiled, Timestamp now) {
    // The rules build a map of their own, which is then carried over stream by stream. An empty
    // `unfiled` gives no streams and changes nothing.
    const WorkstreamMap rules = groupByRules(clusters(unfiled), now);
    for (const WorkstreamMap::Stream& s : rules.streams) {
        const WorkstreamMap::Area* ruleArea = rules.areaByID(s.areaID);
        QString areaID = s.areaID;
        const auto namesake = std::find_if(map.areas.begin(), map.areas.end(), [ruleArea](const auto& a) {
            return ruleArea && a.name == ruleArea->name;
        });
        if (namesake != map.areas.end())
            areaID = namesake->id;
        else if (ruleArea && !map.areaByID(ruleArea->id))
            map.areas.push_back(*ruleArea);
        // The rules chose their ids without knowing this map, so a new one is made against the ids
        // in use here. The loop below translates: it matches on the old id and stores the new one.
        const QString id = makeID(QStringLiteral("ws"), s.name, streamIDs(map));
        map.streams.push_back({id, s.name, areaID, s.keys});
        for (const Loop& loop : unfiled) {
            const auto placed = rules.placed.find(loop.id);
            if (placed != rules.placed.end() && placed->second == s.id) map.placed[loop.id] = id;
        }
    }
}

std::map<QString, std::vector<QString>> sampleLines(const WorkstreamMap& map, const LoopList& items) {
    std::map<QString, std::vector<QString>> out;
    for (const Loop& loop : items) {
        const auto placed = map.placed.find(loop.id);
        if (placed == map.placed.end()) continue;
        // The entry is created here, after the check, so streams without an open item have none.
        std::vector<QString>& lines = out[placed->second];
        if (lines.size() < samplesPerStream) lines.push_back(cutText(gist::gistText(loop), sampleLimit));
    }
    return out;
}

// The first match wins: a follow-up is "them" even while snoozed. A snooze that ends exactly at
// `now` is over. Once work has started, the item is the agent's until the agent's turn makes it
// the user's again.
Ball ball(const Loop& loop, Timestamp now) {
    if (loop.kind == Loop::Kind::followUp) return Ball::them;
    if (loop.snoozedUntil && *loop.snoozedUntil > now) return Ball::quiet;
    if (loop.reminderPending()) return Ball::quiet;
    if (!loop.workStartedAt) return Ball::you;
    if (loop.isCodingAgentTurn()) return Ball::you;
    return Ball::agent;
}

LoopList streamItems(const WorkstreamMap& map, const LoopList& items, const QString& streamID, Timestamp now) {
    // The pointers refer into `items`, which outlives them. Balls them, you, quiet, you come out
    // as items 2, 4, 1, 3.
    std::vector<std::pair<Ball, const Loop*>> held;
    for (const Loop& loop : items) {
        const auto placed = map.placed.find(loop.id);
        if (placed != map.placed.end() && placed->second == streamID) held.emplace_back(ball(loop, now), &loop);
    }
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    LoopList out;
    for (const auto& [b, loop] : held) out.push_back(*loop);
    return out;
}

Ball streamBall(const WorkstreamMap& map, const LoopList& items, const QString& streamID, Timestamp now) {
    // The list is sorted by ball, so its first item has the smallest.
    const LoopList held = streamItems(map, items, streamID, now);
    return held.empty() ? Ball::quiet : ball(held.front(), now);
}

} // namespace brx::workstreams
