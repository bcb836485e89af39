#pragma once

// Reading the context graph: one entity with its keys and the count and
// date of its items, the companies, people and deals linked with it, and
// its latest item of each source. Reads only; each throws the database's
// failure.

#include "context/ContextDatabase.h"
#include "context/ContextEntities.h"
#include "context/ContextParticipants.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brx::context {

// A row of item columns (id, key, source, at, until, title, gist, people,
// ref) as a hit with `score`; a source number outside 1 to 12 reads as a
// connector's.
ContextHit hitFromRow(sqlite3_stmt* row, double score);

// The entity with its keys in key order; with `withCounts` also the number
// and latest time of its items. None when there is no such entity.
std::optional<ContextEntity> entityRecord(ContextDatabase& db, std::int64_t id, bool withCounts);

// Which way a link is followed from the entity.
enum class LinkDirection { outgoing, incoming };
// The entities linked with `id` by `kind` that way: the first 100 found,
// with counts, those with the most items first.
std::vector<ContextEntity> linkedEntities(ContextDatabase& db, std::int64_t id, ContextLinkKind kind,
                                          LinkDirection direction);

// The entity with the companies, people and deals linked with it and its
// latest item of each source, latest first; none without the entity.
std::optional<ContextNeighbours> neighbourhood(ContextDatabase& db, std::int64_t id);

} // namespace brx::context
