#pragma once

// The workstream map without the AI model: grouping the clusters by fixed
// rules (by coding-agent project, by person, or as the user's own life), and
// the user's two edits of a map, moving an item and merging two workstreams,
// which carry the items' keys along so that later items follow the choice.

#include "foundation/Timestamp.h"
#include "model/records/WorkstreamMap.h"
#include "windows/WorkstreamKeys.h"

#include <QString>
#include <vector>

namespace brx::workstreams {

// Each word (split at spaces) with its first character upper-case and the
// rest lower-case, in the root locale.
QString capitalised(const QString& text);

// A map built by "rules" at `now`: clusters whose first items share a group
// key form one workstream, each under an area named after its company,
// repository or project, "Personal" or "Other". Every item is placed.
WorkstreamMap groupByRules(const std::vector<Cluster>& clusters, Timestamp now);

// The user files the item into the workstream: its strong and "person:"
// keys leave every other workstream for that one, and the move is counted.
void move(const Loop& loop, const QString& streamID, WorkstreamMap& map);

// The first workstream merged into the second: keys and items go over, the
// first leaves the map with every area no workstream names any more, and the
// merge is counted. Nothing happens for the same id or an unknown one.
void merge(const QString& fromID, const QString& intoID, WorkstreamMap& map);

} // namespace brx::workstreams
