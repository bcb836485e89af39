#pragma once

// The steps that keep a stored workstream map current with the open items,
// apart from asking the AI model: which items are new, filing them by their
// keys, dropping what left the list, filing the rest by rules, the sample
// lines of a placement request, and whose move an item or a workstream is.

#include "foundation/Timestamp.h"
#include "model/records/WorkstreamMap.h"
#include "windows/WorkstreamKeys.h"

#include <map>
#include <vector>

namespace brx::workstreams {

// A placement request carries at most this many new items.
inline constexpr size_t placementBatch = 12;
// Sample lines per workstream in a placement request, and their length.
inline constexpr size_t samplesPerStream = 2;
inline constexpr qsizetype sampleLimit = 70;
// Above this many workstreams the oldest without an open item go.
inline constexpr size_t streamsKept = 200;

struct Update {
    WorkstreamMap map;
    LoopList unfiled; // new items no key placed, in order
};

// The map brought up to date with the items to group: new items (neither
// placed nor unsure) filed by their keys where a workstream holds one; the
// ids of items no longer open dropped from `placed` and `unsure`; past 200
// workstreams, the oldest with no open item dropped.
Update bringUpToDate(WorkstreamMap map, const LoopList& items);

// The unfiled items grouped by rules at `now` into new workstreams of the
// map, under its area of the same name where it has one. The map keeps its
// own build time, builder and counters.
void fileByRules(WorkstreamMap& map, const LoopList& unfiled, Timestamp now);

// For each workstream with placed open items: the gists of its first two,
// each cut to 70 characters.
std::map<QString, std::vector<QString>> sampleLines(const WorkstreamMap& map, const LoopList& items);

// Whose move something is, in this order: the user's, an agent's, someone
// else's, or set aside for now.
enum class Ball { you = 0, agent = 1, them = 2, quiet = 3 };

Ball ball(const Loop& loop, Timestamp now);

// The items placed in the workstream, the user's moves first; items of the
// same ball keep their order.
LoopList streamItems(const WorkstreamMap& map, const LoopList& items, const QString& streamID, Timestamp now);

// The smallest ball of the workstream's items; quiet without any (the
// model's streamBall asks it of the model's map).
Ball streamBall(const WorkstreamMap& map, const LoopList& items, const QString& streamID, Timestamp now);

} // namespace brx::workstreams
